#include "platform/ui/layout/solver/solver.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

namespace ui::layout {
namespace {

constexpr double kTolerance = 1e-6;

// Six variables a system names as it likes: for a view, left/width; for two views, a.left, a.width,
// b.left, b.width; and so on.
using Variables = std::array<Variable, 6>;

struct SystemCase {
    const char* name;
    std::function<void(Solver&, const Variables&)> build;
    std::vector<double> expected;
};

void PrintTo(const SystemCase& system, std::ostream* os) {
    *os << system.name;
}

class SolvedSystem : public ::testing::TestWithParam<SystemCase> {};

TEST_P(SolvedSystem, ReachesTheWorkedOutValues) {
    const SystemCase& system = GetParam();
    Solver solver;
    Variables v;
    system.build(solver, v);
    solver.updateVariables();
    for (std::size_t i = 0; i < system.expected.size(); ++i) {
        EXPECT_NEAR(v[i].value(), system.expected[i], kTolerance) << "variable " << i;
    }
}

const SystemCase kSystems[] = {
    {"Equalities",
     [](Solver& s, const Variables& v) {
         s.addConstraint(v[0] == 10);
         s.addConstraint(v[1] == v[0] + 5);
         s.addConstraint(v[2] * 2 == v[1] - v[0]);
     },
     {10, 15, 2.5}},
    {"LowerBoundBeatsWeakTarget",
     [](Solver& s, const Variables& v) {
         s.addConstraint(v[0] >= 10);
         s.addConstraint((v[0] == 5) | 250);
     },
     {10}},
    {"UpperBoundBeatsStrongTarget",
     [](Solver& s, const Variables& v) {
         s.addConstraint(v[0] <= 20);
         s.addConstraint((v[0] == 30) | 999);
     },
     {20}},
    {"InequalityLeftSlackWhenTargetFits",
     [](Solver& s, const Variables& v) {
         s.addConstraint(v[0] >= 10);
         s.addConstraint((v[0] == 42) | 250);
     },
     {42}},
    {"RequiredBeats999",
     [](Solver& s, const Variables& v) {
         s.addConstraint((v[0] == 50) | 999);
         s.addConstraint(v[0] == 5);
     },
     {5}},
    {"One999BeatsMany750",
     [](Solver& s, const Variables& v) {
         for (int i = 0; i < 40; ++i) {
             s.addConstraint((v[0] == 0) | 750);
         }
         s.addConstraint((v[0] == 100) | 999);
     },
     {100}},
    {"One750BeatsMany250",
     [](Solver& s, const Variables& v) {
         s.addConstraint((v[0] == 50) | 750);
         for (int i = 0; i < 40; ++i) {
             s.addConstraint((v[0] == 10 + i) | 250);
         }
     },
     {50}},
    {"EqualPrioritiesFollowTheMajority",
     [](Solver& s, const Variables& v) {
         s.addConstraint((v[0] == 0) | 750);
         s.addConstraint((v[0] == 0) | 750);
         s.addConstraint((v[0] == 10) | 750);
     },
     {0}},
    {"ChainOfViewsLeftToRight",
     [](Solver& s, const Variables& v) {
         // a: left v0, width v1; b: left v2, width v3; superview 320 wide, 20 insets, 8 apart.
         s.addConstraint(v[0] == 20);
         s.addConstraint(v[1] == 80);
         s.addConstraint(v[2] == v[0] + v[1] + 8);
         s.addConstraint(v[2] + v[3] == 320 - 20);
     },
     {20, 80, 108, 192}},
    {"EqualWidthsSplitARow",
     [](Solver& s, const Variables& v) {
         // Three tiles with 1 point between them and at both ends of a 304-point row.
         s.addConstraint(v[0] == 1);
         s.addConstraint(v[1] == v[0] + v[3] + 1);
         s.addConstraint(v[2] == v[1] + v[4] + 1);
         s.addConstraint(v[2] + v[5] == 303);
         s.addConstraint(v[3] == v[4]);
         s.addConstraint(v[4] == v[5]);
     },
     {1, 102, 203, 100, 100, 100}},
    {"CentredInSuperview",
     [](Solver& s, const Variables& v) {
         // child left v0, width v1 centred in a 320-wide superview, shifted by +8.
         s.addConstraint(v[1] == 100);
         s.addConstraint(v[0] + v[1] * 0.5 == 320 * 0.5 + 8);
     },
     {118, 100}},
    {"WidthMultiplier",
     [](Solver& s, const Variables& v) {
         s.addConstraint(v[0] == 1.1 * v[1]);
         s.addConstraint(v[0] + v[1] == 210);
     },
     {110, 100}},
    {"SquareFromHeight",
     [](Solver& s, const Variables& v) {
         s.addConstraint(v[0] == v[1]);
         s.addConstraint(v[1] == 40);
     },
     {40, 40}},
    {"HuggingDecidesWhichLabelStretches",
     [](Solver& s, const Variables& v) {
         // Two labels (widths v0, v1, natural 100 and 60) fill 300; the one hugging harder keeps its size.
         s.addConstraint(v[0] + v[1] == 300);
         for (auto [width, natural, hugging] : {std::tuple{v[0], 100.0, 250.0}, {v[1], 60.0, 251.0}}) {
             s.addConstraint((width <= natural) | hugging);
             s.addConstraint((width >= natural) | 750);
         }
     },
     {240, 60}},
    {"CompressionResistanceYieldsTo999",
     [](Solver& s, const Variables& v) {
         s.addConstraint((v[0] <= 100) | 250);
         s.addConstraint((v[0] >= 100) | 750);
         s.addConstraint((v[0] == 80) | 999);
     },
     {80}},
    {"CompressionResistanceBeats250Pin",
     [](Solver& s, const Variables& v) {
         s.addConstraint((v[0] <= 100) | 250);
         s.addConstraint((v[0] >= 100) | 750);
         s.addConstraint((v[0] == 80) | 250);
     },
     {100}},
    {"IdenticalDuplicatesTolerated",
     [](Solver& s, const Variables& v) {
         s.addConstraint(v[0] == 10);
         s.addConstraint(v[0] == 10);
         s.addConstraint(v[0] + v[1] == 30);
         s.addConstraint(v[1] == 30 - v[0]);
     },
     {10, 20}},
};

INSTANTIATE_TEST_SUITE_P(Systems, SolvedSystem, ::testing::ValuesIn(kSystems),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Solver, UnsatisfiableRequiredConstraintLeavesSolverUnchanged) {
    Solver solver;
    Variable x("x");
    Variable y("y");
    const Constraint pin = x == 10;
    solver.addConstraint(pin);
    solver.addConstraint(y >= x + 5);
    solver.addConstraint((y == 0) | 250);
    for (const Constraint& conflict : {Constraint(x == 20), x <= 5, y <= 12, x + y == 14}) {
        EXPECT_THROW(solver.addConstraint(conflict), UnsatisfiableConstraint);
        EXPECT_FALSE(solver.hasConstraint(conflict));
        solver.updateVariables();
        EXPECT_NEAR(x.value(), 10, kTolerance);
        EXPECT_NEAR(y.value(), 15, kTolerance);
    }
    solver.removeConstraint(pin);
    solver.addConstraint(x == 20);
    solver.updateVariables();
    EXPECT_NEAR(y.value(), 25, kTolerance);
}

TEST(Solver, ReportsDuplicateAndUnknownUses) {
    Solver solver;
    Variable x("x");
    const Constraint pin = x == 10;
    solver.addConstraint(pin);
    EXPECT_THROW(solver.addConstraint(pin), DuplicateConstraint);
    EXPECT_THROW(solver.removeConstraint(x == 10), UnknownConstraint);
    solver.removeConstraint(pin);
    EXPECT_THROW(solver.removeConstraint(pin), UnknownConstraint);

    EXPECT_THROW(solver.addEditVariable(x, kPriorityRequired), RequiredEditVariable);
    EXPECT_THROW(solver.suggestValue(x, 3), UnknownEditVariable);
    EXPECT_THROW(solver.removeEditVariable(x), UnknownEditVariable);
    solver.addEditVariable(x, 999);
    EXPECT_THROW(solver.addEditVariable(x, 500), DuplicateEditVariable);
    EXPECT_TRUE(solver.hasEditVariable(x));
    solver.removeEditVariable(x);
    EXPECT_FALSE(solver.hasEditVariable(x));
}

TEST(Solver, CopiesOfAConstraintShareIdentity) {
    Solver solver;
    Variable x;
    const Constraint original = x == 10;
    const Constraint copy = original; // NOLINT(performance-unnecessary-copy-initialization)
    solver.addConstraint(original);
    EXPECT_TRUE(solver.hasConstraint(copy));
    const Constraint weaker = original | 250;
    EXPECT_FALSE(solver.hasConstraint(weaker));
    EXPECT_EQ(weaker.priority(), 250);
    solver.removeConstraint(copy);
    EXPECT_FALSE(solver.hasConstraint(original));
}

} // namespace
} // namespace ui::layout

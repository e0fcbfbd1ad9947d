/*
 * Checks the layout solver in three ways: against hand-worked systems, on its error reporting, and
 * on its incremental operations. Those operations are removing and re-adding constraints,
 * replacing a constant in place, edit variables, and reset, each compared with known values or
 * with a fresh solver given the same constraints. Three randomised tests draw systems from
 * RandomSystem, whose generated required constraints hold together at a random point. They check
 * that every required constraint still in the solver holds, and that the miss per priority matches
 * a fresh solve. buildRow and expectFreshRow share one three-view row between the tests that
 * change its leading constant.
 */
#include "platform/ui/layout/solver/solver.h"
#include "tests/ui/solver/view_column.h"

#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <tuple>

namespace ui::layout {
namespace {

// Absolute tolerance for every comparison here, since solved values are floating point and exact
// equality is not expected.
constexpr double kTolerance = 1e-6;

// Six variables a system names as it likes: for a view, left/width; for two views, a.left, a.width,
// b.left, b.width; and so on.
using Variables = std::array<Variable, 6>;

// build adds the case's constraints over a Variables array; expected lists values only for the
// first expected.size() variables, so the remaining of the six go unchecked.
struct SystemCase {
    const char* name;
    std::function<void(Solver&, const Variables&)> build;
    std::vector<double> expected;
};

void PrintTo(const SystemCase& system, std::ostream* os) {
    *os << system.name;
}

class SolvedSystem : public ::testing::TestWithParam<SystemCase> {};

// Each case in kSystems is built, solved once with updateVariables, and its variables compared in
// index order.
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
         // v0 = 10, v1 = 15, and 2 * v2 = 15 - 10 = 5, so v2 = 2.5.
         s.addConstraint(v[2] * 2 == v[1] - v[0]);
     },
     {10, 15, 2.5}},
    {"LowerBoundBeatsWeakTarget",
     [](Solver& s, const Variables& v) {
         s.addConstraint(v[0] >= 10);
         // The required lower bound wins: x stops at 10, the feasible point nearest the weak
         // target 5.
         s.addConstraint((v[0] == 5) | 250);
     },
     {10}},
    {"UpperBoundBeatsStrongTarget",
     [](Solver& s, const Variables& v) {
         s.addConstraint(v[0] <= 20);
         // Even 999 is below required, so x is held at the bound 20.
         s.addConstraint((v[0] == 30) | 999);
     },
     {20}},
    {"InequalityLeftSlackWhenTargetFits",
     [](Solver& s, const Variables& v) {
         s.addConstraint(v[0] >= 10);
         // 42 already satisfies x >= 10, so the optional target is met in full and the inequality
         // keeps slack.
         s.addConstraint((v[0] == 42) | 250);
     },
     {42}},
    {"RequiredBeats999",
     [](Solver& s, const Variables& v) {
         s.addConstraint((v[0] == 50) | 999);
         // The required pin is added after the 999 one and still wins, so the order of adding does
         // not decide it.
         s.addConstraint(v[0] == 5);
     },
     {5}},
    {"One999BeatsMany750",
     [](Solver& s, const Variables& v) {
         // Forty 750 constraints pulling to 0 cannot outweigh one 999: priorities are settled one
         // level after another, not summed across levels.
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
             // Targets 10 to 49 at 250 only act within what the 750 target leaves free, and it
             // leaves nothing.
             s.addConstraint((v[0] == 10 + i) | 250);
         }
     },
     {50}},
    {"EqualPrioritiesFollowTheMajority",
     [](Solver& s, const Variables& v) {
         s.addConstraint((v[0] == 0) | 750);
         s.addConstraint((v[0] == 0) | 750);
         // Within one priority the misses are summed: at x = t between 0 and 10 the total is 2t +
         // (10 - t) = 10 + t, smallest at t = 0.
         s.addConstraint((v[0] == 10) | 750);
     },
     {0}},
    {"ChainOfViewsLeftToRight",
     [](Solver& s, const Variables& v) {
         // a: left v0, width v1; b: left v2, width v3; superview 320 wide, 20 insets, 8 apart.
         s.addConstraint(v[0] == 20);
         s.addConstraint(v[1] == 80);
         s.addConstraint(v[2] == v[0] + v[1] + 8);
         // v2 = 20 + 80 + 8 = 108 and v3 = 300 - 108 = 192.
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
         // With equal widths w: v1 = w + 2, v2 = 2w + 3, and v2 + w = 303 gives w = 100, v1 = 102,
         // v2 = 203.
         s.addConstraint(v[4] == v[5]);
     },
     {1, 102, 203, 100, 100, 100}},
    {"CentredInSuperview",
     [](Solver& s, const Variables& v) {
         // child left v0, width v1 centred in a 320-wide superview, shifted by +8.
         s.addConstraint(v[1] == 100);
         // v0 + 100 * 0.5 = 168, so v0 = 118.
         s.addConstraint(v[0] + v[1] * 0.5 == 320 * 0.5 + 8);
     },
     {118, 100}},
    {"WidthMultiplier",
     [](Solver& s, const Variables& v) {
         s.addConstraint(v[0] == 1.1 * v[1]);
         // 1.1 * v1 + v1 = 210 gives v1 = 100 and v0 = 110.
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
         // The naturals sum to 160 while the row needs 300, so 140 points must stretch a label
         // past its <= natural constraint. Breaking the 250 hug costs less than breaking the 251
         // one, so label 0 takes all of it: 100 + 140 = 240.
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
         // The 999 pin at 80 beats the 750 minimum of 100; the 250 maximum of 100 is satisfied at
         // 80 anyway.
         s.addConstraint((v[0] == 80) | 999);
     },
     {80}},
    {"CompressionResistanceBeats250Pin",
     [](Solver& s, const Variables& v) {
         s.addConstraint((v[0] <= 100) | 250);
         s.addConstraint((v[0] >= 100) | 750);
         // Now the pin is only 250, so the 750 minimum keeps x at 100, which also satisfies the
         // 250 maximum.
         s.addConstraint((v[0] == 80) | 250);
     },
     {100}},
    {"IdenticalDuplicatesTolerated",
     [](Solver& s, const Variables& v) {
         // The same equality added twice as two separate constraints, and the fourth line merely
         // restates the third, must not count as a conflict: v0 = 10, v1 = 20.
         s.addConstraint(v[0] == 10);
         s.addConstraint(v[0] == 10);
         s.addConstraint(v[0] + v[1] == 30);
         s.addConstraint(v[1] == 30 - v[0]);
     },
     {10, 20}},
};

// Each case is reported under its own name, so the names must be unique and valid as gtest test
// names.
INSTANTIATE_TEST_SUITE_P(Systems, SolvedSystem, ::testing::ValuesIn(kSystems),
                         [](const auto& info) { return std::string(info.param.name); });

// Baseline: x is pinned to 10, y >= 15, and a weak pull to 0 leaves y at its bound of 15.
TEST(Solver, UnsatisfiableRequiredConstraintLeavesSolverUnchanged) {
    Solver solver;
    Variable x("x");
    Variable y("y");
    const Constraint pin = x == 10;
    solver.addConstraint(pin);
    solver.addConstraint(y >= x + 5);
    solver.addConstraint((y == 0) | 250);
    // Each conflict breaks a required constraint: x == 20 and x <= 5 break the pin, y <= 12 breaks
    // y >= 15, and x + y == 14 needs y = 4. Each must throw and leave the earlier solution intact.
    for (const Constraint& conflict : {Constraint(x == 20), x <= 5, y <= 12, x + y == 14}) {
        EXPECT_THROW(solver.addConstraint(conflict), UnsatisfiableConstraint);
        EXPECT_FALSE(solver.hasConstraint(conflict));
        solver.updateVariables();
        EXPECT_NEAR(x.value(), 10, kTolerance);
        EXPECT_NEAR(y.value(), 15, kTolerance);
    }
    solver.removeConstraint(pin);
    // Once the pin is removed, x == 20 is accepted, and the weak pull keeps y at its new bound 20
    // + 5 = 25.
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
    // A constraint built anew with the same content is a different constraint: the solver matches
    // by identity, not by equality of terms.
    EXPECT_THROW(solver.removeConstraint(x == 10), UnknownConstraint);
    solver.removeConstraint(pin);
    EXPECT_THROW(solver.removeConstraint(pin), UnknownConstraint);

    // Edit variables cannot be required.
    EXPECT_THROW(solver.addEditVariable(x, kPriorityRequired), RequiredEditVariable);
    // x is not yet an edit variable, so suggesting or removing is an error.
    EXPECT_THROW(solver.suggestValue(x, 3), UnknownEditVariable);
    EXPECT_THROW(solver.removeEditVariable(x), UnknownEditVariable);
    solver.addEditVariable(x, 999);
    EXPECT_THROW(solver.addEditVariable(x, 500), DuplicateEditVariable);
    EXPECT_TRUE(solver.hasEditVariable(x));
    solver.removeEditVariable(x);
    EXPECT_FALSE(solver.hasEditVariable(x));
}

// Copying a Constraint keeps its identity, so either copy can be queried or removed. Applying |
// priority produces a new constraint with its own identity.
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

TEST(Solver, RemovingAndAddingAgainGivesTheSameSolution) {
    Solver solver;
    Variable left("left");
    Variable width("width");
    Variable right("right");
    // Solved: left = 20 from the 999 pin. right <= 320 caps width at 300, so the 750 target of 400
    // misses by 100; width >= 90 holds; the 250 constraints yield.
    const std::vector<Constraint> constraints = {
        left >= 0,           right == left + width, right <= 320,
        (left == 20) | 999,  (width == 400) | 750,  (width <= 120) | 250,
        (width >= 90) | 750, (right == 300) | 250,
    };
    for (const Constraint& constraint : constraints) {
        solver.addConstraint(constraint);
    }
    solver.updateVariables();
    const std::array<double, 3> before = {left.value(), width.value(), right.value()};
    EXPECT_NEAR(before[0], 20, kTolerance);
    EXPECT_NEAR(before[1], 300, kTolerance);
    // Each constraint in turn is removed and added back, and the solution must return to the
    // original one every time, whatever the order of the bookkeeping.
    for (const Constraint& constraint : constraints) {
        solver.removeConstraint(constraint);
        solver.addConstraint(constraint);
        solver.updateVariables();
        EXPECT_NEAR(left.value(), before[0], kTolerance);
        EXPECT_NEAR(width.value(), before[1], kTolerance);
        EXPECT_NEAR(right.value(), before[2], kTolerance);
    }
}

// A chain of three views in a 320-wide row; returns the lefts and widths.
std::vector<Variable> buildRow(Solver& solver, double leading, std::vector<Constraint>& constraints) {
    // Laid out as left, width pairs: v0 and v1 for the first view, v2 and v3 for the second, v4
    // and v5 for the third.
    std::vector<Variable> v(6);
    // Written to the out parameter so callers can later remove or replace them; constraints[0] is
    // the leading pin. With leading 20 the third view sits at 156 and is 154 wide. With leading
    // 180 it sits at 316 and would be -6 wide, so the 750 minimum of 50 must yield to the required
    // constraints.
    constraints = {v[0] == leading,         v[1] == 60,
                   v[2] == v[0] + v[1] + 8, v[3] == v[1],
                   v[4] == v[2] + v[3] + 8, v[4] + v[5] == 320 - 10,
                   (v[5] >= 50) | 750};
    for (const Constraint& constraint : constraints) {
        solver.addConstraint(constraint);
    }
    return v;
}

// The row's variables hold what a fresh solver gives a row with that leading edge.
void expectFreshRow(const std::vector<Variable>& v, double leading) {
    // The fresh row has its own variables and is compared by index, which relies on buildRow
    // returning them in the same order each time.
    Solver fresh;
    std::vector<Constraint> freshConstraints;
    const std::vector<Variable> expected = buildRow(fresh, leading, freshConstraints);
    fresh.updateVariables();
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(v[i].value(), expected[i].value(), kTolerance)
            << "leading " << leading << " variable " << i;
    }
}

TEST(Solver, ChangedConstantMatchesAFreshSolve) {
    Solver solver;
    std::vector<Constraint> constraints;
    const std::vector<Variable> v = buildRow(solver, 20, constraints);
    // Moves the leading pin by removing it and adding a new one; 180 forces the optional minimum
    // width to fail, and 20 returns to the starting row.
    for (double leading : {30.0, 5.0, 180.0, 20.0}) {
        solver.removeConstraint(constraints[0]);
        constraints[0] = v[0] == leading;
        solver.addConstraint(constraints[0]);
        solver.updateVariables();
        expectFreshRow(v, leading);
    }
}

// A long column, and thousands of changes to it as an animation makes: the bookkeeping the solver
// sheds and builds anew on the way must leave it solving as a fresh one does.
TEST(Solver, LongColumnStaysInPlaceThroughManyChanges) {
    // The inset cycles through kTopInset + 0 to 6, set on every change after the first, but the
    // column is solved and checked only at changes 0, 250, 500, 750 and 1000. At 250, for example,
    // 250 % 7 = 5, so view i must sit at kTopInset + 5 + i * (30 + kSpacing).
    testing::ViewColumn column(200);
    Solver solver;
    column.addTo(solver);
    for (int change = 0; change <= 1000; ++change) {
        const double inset = testing::kTopInset + change % 7;
        // Change 0 leaves the column as built, and it is checked against kTopInset.
        if (change > 0) {
            column.setTopInset(solver, inset);
        }
        if (change % 250 != 0) {
            continue;
        }
        solver.updateVariables();
        for (std::size_t i = 0; i < column.views().size(); ++i) {
            const testing::ViewColumn::View& view = column.views()[i];
            const std::string context = "change " + std::to_string(change) + " view " + std::to_string(i);
            EXPECT_NEAR(view.x.value(), 20, kTolerance) << context;
            EXPECT_NEAR(view.width.value(), 280, kTolerance) << context;
            EXPECT_NEAR(view.height.value(), 30, kTolerance) << context;
            EXPECT_NEAR(view.y.value(), inset + double(i) * (30 + testing::kSpacing), kTolerance) << context;
        }
    }
}

// Same terms, relation and priority with a new constant and an empty right side. The tests pass
// the negated target, so replacing the constant of v0 == 20 with -30 describes v0 == 30.
Constraint withConstant(const Constraint& constraint, double constant) {
    return {Expression(constraint.expression().terms(), constant), constraint.relation(), Expression(),
            constraint.priority()};
}

TEST(Solver, ReplacedConstantMatchesAFreshSolve) {
    Solver solver;
    std::vector<Constraint> constraints;
    const std::vector<Variable> v = buildRow(solver, 20, constraints);
    for (double leading : {30.0, 5.0, 180.0, 20.0}) {
        const Constraint replacement = withConstant(constraints[0], -leading);
        // A successful replacement swaps identities: the old constraint is gone and the
        // replacement is in. constraints[0] is updated so the next round replaces the current one.
        ASSERT_TRUE(solver.replaceConstant(constraints[0], replacement));
        EXPECT_FALSE(solver.hasConstraint(constraints[0]));
        EXPECT_TRUE(solver.hasConstraint(replacement));
        constraints[0] = replacement;
        solver.updateVariables();
        expectFreshRow(v, leading);
    }
}

TEST(Solver, AReplacementThatCannotHoldLeavesTheOldConstant) {
    Solver solver;
    Variable x;
    Variable y;
    const Constraint floor = x >= 5;
    const Constraint pin = x == 10;
    const Constraint tie = y == x + 1;
    for (const Constraint& constraint : {floor, pin, tie}) {
        solver.addConstraint(constraint);
    }
    // x == 2 breaks the required x >= 5, so the replacement throws and the pin stays, still giving
    // x = 10 and y = 11.
    EXPECT_THROW(solver.replaceConstant(pin, x == 2), UnsatisfiableConstraint);
    EXPECT_TRUE(solver.hasConstraint(pin));
    solver.updateVariables();
    EXPECT_NEAR(x.value(), 10, kTolerance);
    EXPECT_NEAR(y.value(), 11, kTolerance);

    // Differing terms or priority are not a constant change: replaceConstant returns false without
    // throwing and leaves the pin in.
    EXPECT_FALSE(solver.replaceConstant(pin, x == y));         // other terms
    EXPECT_FALSE(solver.replaceConstant(pin, (x == 7) | 500)); // another priority
    EXPECT_TRUE(solver.hasConstraint(pin));
    // A new x == 10 is not the pin's identity, and tie is already in the solver.
    EXPECT_THROW(solver.replaceConstant(x == 10, x == 7), UnknownConstraint);
    EXPECT_THROW(solver.replaceConstant(pin, tie), DuplicateConstraint);
}

TEST(Solver, EditVariablesFollowSuggestedValues) {
    Solver solver;
    Variable x("x");
    Variable y("y");
    Variable w("w");
    solver.addConstraint(x >= 0);
    solver.addConstraint(x <= 100);
    solver.addConstraint(y == 2 * x + 10);
    solver.addConstraint((x == 5) | 250);
    solver.addConstraint((w == 30) | 750);
    // The 999 edit on x outranks the 250 pull to 5, but not the required range [0, 100]. So a
    // suggestion of 150 gives x = 100 and y = 210, and -20 gives x = 0 and y = 10.
    solver.addEditVariable(x, 999);
    solver.addEditVariable(w, 250);

    struct Step {
        double suggestion, x, y;
    };
    for (const Step& step :
         {Step{50, 50, 110}, Step{150, 100, 210}, Step{-20, 0, 10}, Step{42.5, 42.5, 95}}) {
        solver.suggestValue(x, step.suggestion);
        solver.suggestValue(w, step.suggestion);
        solver.updateVariables();
        EXPECT_NEAR(x.value(), step.x, kTolerance) << "suggested " << step.suggestion;
        EXPECT_NEAR(y.value(), step.y, kTolerance) << "suggested " << step.suggestion;
        EXPECT_NEAR(w.value(), 30, kTolerance) << "a 250 edit loses to a 750 constraint";
    }
    // Without its edit, x falls back to the weak 250 target of 5.
    solver.removeEditVariable(x);
    solver.updateVariables();
    EXPECT_NEAR(x.value(), 5, kTolerance);
}

TEST(Solver, ResetForgetsEverything) {
    Solver solver;
    Variable x;
    const Constraint pin = x == 10;
    solver.addConstraint(pin);
    solver.addEditVariable(x, 500);
    // After reset, neither the constraint nor the edit variable is known, and x can be given a new
    // value freely.
    solver.reset();
    EXPECT_FALSE(solver.hasConstraint(pin));
    EXPECT_FALSE(solver.hasEditVariable(x));
    solver.addConstraint(x == 20);
    solver.updateVariables();
    EXPECT_NEAR(x.value(), 20, kTolerance);
}

// Random systems of required constraints that hold at a chosen point (so together they are
// satisfiable), mixed with optional ones and with required ones that may conflict.
class RandomSystem {
public:
    // Draws 3 to 10 variables, each with a hidden value in [-200, 200]. The mt19937 is seeded, so
    // each seed reproduces its system under a given standard library.
    explicit RandomSystem(unsigned seed)
        : _random(seed) {
        const int count = pick(3, 10);
        for (int i = 0; i < count; ++i) {
            _variables.emplace_back();
            _truth.push_back(uniform(-200, 200));
        }
    }

    // The expression is evaluated at the hidden values. The constraint is either an equality there
    // or an inequality with 0 to 50 of slack on the side those values satisfy, so all such
    // constraints hold together at that point. Example: 2a - b with a = 10 and b = -5 gives 25, so
    // e <= 25 + s holds there.
    [[nodiscard]] Constraint satisfiedRequired() {
        const Expression e = randomExpression();
        const double atTruth = valueAtTruth(e);
        switch (pick(0, 2)) {
        case 0:
            return e == atTruth;
        case 1:
            return e <= atTruth + uniform(0, 50);
        default:
            return e >= atTruth - uniform(0, 50);
        }
    }

    // The target ignores the hidden values, so these constraints may conflict with the rest.
    [[nodiscard]] Constraint anyRequired() {
        const Expression e = randomExpression();
        const double target = uniform(-300, 300);
        return pick(0, 1) == 0 ? e == target : e >= target;
    }

    // Priorities run from 999 down to 1, never required, so adding these is expected never to
    // throw.
    [[nodiscard]] Constraint optional() {
        static constexpr std::array<double, 5> kPriorities = {999, 750, 500, 250, 1};
        const Expression e = randomExpression();
        const double target = uniform(-300, 300);
        const double priority = kPriorities[pick(0, kPriorities.size() - 1)];
        return pick(0, 1) == 0 ? (e == target) | priority : (e <= target) | priority;
    }

    // The returned reference stays valid because _variables only grows in the constructor.
    [[nodiscard]] const Variable& anyVariable() { return _variables[pick(0, _variables.size() - 1)]; }

    // Both bounds are inclusive, so pick(0, 3) has four outcomes.
    [[nodiscard]] int pick(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(_random);
    }
    [[nodiscard]] double uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(_random);
    }

private:
    // One to three terms with constant 0; the same variable may be drawn more than once, and each
    // draw adds its own term.
    [[nodiscard]] Expression randomExpression() {
        static constexpr std::array<double, 7> kCoefficients = {-2, -1, -0.5, 0.5, 1, 1.5, 2};
        std::vector<Term> terms;
        const int count = pick(1, 3);
        for (int i = 0; i < count; ++i) {
            terms.push_back({anyVariable(), kCoefficients[pick(0, kCoefficients.size() - 1)]});
        }
        return {std::move(terms), 0};
    }

    [[nodiscard]] double valueAtTruth(const Expression& e) const {
        double value = e.constant();
        for (const Term& term : e.terms()) {
            // Finds the term's variable by identity; every term comes from randomExpression, so it
            // is always among _variables.
            const auto index =
                std::find_if(_variables.begin(), _variables.end(),
                             [&](const Variable& v) { return v.identity() == term.variable.identity(); }) -
                _variables.begin();
            value += term.coefficient * _truth[index];
        }
        return value;
    }

    std::mt19937 _random;
    std::vector<Variable> _variables;
    std::vector<double> _truth;
};

void expectHolds(const Constraint& constraint, const std::string& context) {
    // Optional constraints may legitimately miss, so only required ones are checked.
    if (constraint.priority() < kPriorityRequired) {
        return;
    }
    // Checked against zero, as the constraint's expression compared with 0. For LessOrEqual, a
    // value of 3e-7 passes while 1e-5 fails.
    const double value = constraint.expression().value();
    switch (constraint.relation()) {
    case Relation::Equal:
        EXPECT_NEAR(value, 0, kTolerance) << context;
        break;
    case Relation::LessOrEqual:
        EXPECT_LE(value, kTolerance) << context;
        break;
    case Relation::GreaterOrEqual:
        EXPECT_GE(value, -kTolerance) << context;
        break;
    }
}

TEST(Solver, RandomRequiredSystemsHold) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        RandomSystem system(seed);
        Solver solver;
        std::vector<Constraint> added;
        // Optional constraints must always be accepted. A required one may be refused, and must
        // then be absent from the solver.
        const auto tryAdd = [&](const Constraint& constraint, bool mustSucceed) {
            try {
                solver.addConstraint(constraint);
                added.push_back(constraint);
            } catch (const UnsatisfiableConstraint&) {
                EXPECT_FALSE(mustSucceed) << "seed " << seed;
                EXPECT_FALSE(solver.hasConstraint(constraint));
            }
        };
        const int count = system.pick(5, 30);
        for (int i = 0; i < count; ++i) {
            switch (system.pick(0, 3)) {
            case 0:
                tryAdd(system.optional(), true);
                break;
            case 1:
                tryAdd(system.anyRequired(), false);
                break;
            default:
                tryAdd(system.satisfiedRequired(), false);
                break;
            }
        }
        const std::string context = "seed " + std::to_string(seed);
        const auto expectAllHold = [&](const std::string& step) {
            solver.updateVariables();
            for (const Constraint& constraint : added) {
                // Skips constraints that were removed, so one list serves every stage.
                if (solver.hasConstraint(constraint)) {
                    expectHolds(constraint, context + step);
                }
            }
        };
        expectAllHold(" after adding");

        const Variable& dragged = system.anyVariable();
        // The suggestions in [-400, 400] may pull against required constraints at either edit
        // priority, and those constraints must still hold.
        solver.addEditVariable(dragged, system.pick(0, 1) == 0 ? 999 : 250);
        for (int i = 0; i < 5; ++i) {
            solver.suggestValue(dragged, system.uniform(-400, 400));
            expectAllHold(" while editing");
        }
        solver.removeEditVariable(dragged);

        std::vector<Constraint> removed;
        // Removes every other constraint (indices 0, 2, 4 and so on). Adding them back must
        // succeed, because the solver once held them all together.
        for (std::size_t i = 0; i < added.size(); i += 2) {
            solver.removeConstraint(added[i]);
            removed.push_back(added[i]);
        }
        expectAllHold(" after removing");
        for (const Constraint& constraint : removed) {
            EXPECT_NO_THROW(solver.addConstraint(constraint))
                << context << ": it held together with the rest before";
        }
        expectAllHold(" after adding again");
    }
}

// Optional constraints and required ones that hold at the system's chosen point, half and half; the
// ones the solver takes.
std::vector<Constraint> addOptionalAndSatisfiable(RandomSystem& system, Solver& solver) {
    // Each constraint is either optional or holds at the hidden point; the result lists those the
    // solver accepted, in the order added.
    std::vector<Constraint> added;
    const int count = system.pick(5, 30);
    for (int i = 0; i < count; ++i) {
        const Constraint constraint = system.pick(0, 1) == 0 ? system.optional() : system.satisfiedRequired();
        try {
            solver.addConstraint(constraint);
            added.push_back(constraint);
        } catch (const UnsatisfiableConstraint&) {
        }
    }
    return added;
}

// Random systems again: constants moved in place, every required constraint holding after each move
// or, when a move cannot hold, the old constraint still in.
TEST(Solver, RandomSystemsHoldThroughReplacedConstants) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        RandomSystem system(seed);
        Solver solver;
        std::vector<Constraint> added = addOptionalAndSatisfiable(system, solver);
        const std::string context = "seed " + std::to_string(seed);
        for (int move = 0; move < 10 && !added.empty(); ++move) {
            // A reference into added, which is not resized in this loop, so a successful
            // replacement updates the entry in place.
            Constraint& moved = added[system.pick(0, int(added.size()) - 1)];
            const Constraint replacement =
                withConstant(moved, moved.expression().constant() + system.uniform(-60, 60));
            try {
                ASSERT_TRUE(solver.replaceConstant(moved, replacement)) << context;
                moved = replacement;
            } catch (const UnsatisfiableConstraint&) {
                EXPECT_TRUE(solver.hasConstraint(moved)) << context;
            }
            solver.updateVariables();
            for (const Constraint& constraint : added) {
                // Whether or not the move succeeded, every listed constraint must still be in the
                // solver, and each required one must hold.
                EXPECT_TRUE(solver.hasConstraint(constraint)) << context;
                expectHolds(constraint, context + " move " + std::to_string(move));
            }
        }
    }
}

// How far the optional constraints miss, summed per priority, highest first: what the solver minimises,
// one priority after the other. Solutions that tie on it are equally good.
std::map<double, double, std::greater<>> missByPriority(const std::vector<Constraint>& constraints) {
    // Missing an equality costs |value|, LessOrEqual only its positive part, and GreaterOrEqual
    // only its negative part. Example: x <= 10 at 250 with an expression value of 4 adds 4 to the
    // 250 entry; the map lists the highest priority first.
    std::map<double, double, std::greater<>> miss;
    for (const Constraint& constraint : constraints) {
        if (constraint.priority() >= kPriorityRequired) {
            continue;
        }
        const double value = constraint.expression().value();
        switch (constraint.relation()) {
        case Relation::Equal:
            miss[constraint.priority()] += std::abs(value);
            break;
        case Relation::LessOrEqual:
            miss[constraint.priority()] += std::max(0.0, value);
            break;
        case Relation::GreaterOrEqual:
            miss[constraint.priority()] += std::max(0.0, -value);
            break;
        }
    }
    return miss;
}

// After each removal the solver must reach the optimum a fresh solver finds for what is left: a
// lower priority held back only by a removed higher one is free to improve again.
TEST(Solver, RandomSystemsKeepTheOptimumThroughRemovals) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        RandomSystem system(seed);
        Solver solver;
        std::vector<Constraint> added = addOptionalAndSatisfiable(system, solver);
        while (added.size() > 1) {
            const auto removed = added.begin() + system.pick(0, int(added.size()) - 1);
            solver.removeConstraint(*removed);
            added.erase(removed);
            // The incremental solver's miss is taken before the fresh solver overwrites the same
            // variables.
            solver.updateVariables();
            const auto miss = missByPriority(added);
            Solver fresh;
            for (const Constraint& constraint : added) {
                fresh.addConstraint(constraint);
            }
            fresh.updateVariables(); // the same variables: they now hold the fresh solution
            const auto freshMiss = missByPriority(added);
            // Both maps come from the same constraints, so they have the same priorities and at()
            // always finds each one.
            for (const auto& [priority, value] : freshMiss) {
                ASSERT_NEAR(miss.at(priority), value, kTolerance)
                    << "seed " << seed << ", priority " << priority << ", " << added.size() << " left";
            }
        }
    }
}

} // namespace
} // namespace ui::layout

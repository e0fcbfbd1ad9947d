#pragma once

#include <QString>
#include <QVarLengthArray>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

// An incremental linear constraint solver (the Cassowary algorithm): required constraints must hold;
// optional ones are satisfied as well as their priorities allow, a higher priority always winning over
// any number of lower ones. Priorities run from 1 to 1000; 1000 is required.
namespace ui::layout {

inline constexpr double kPriorityRequired = 1000;

class Variable {
public:
    Variable();
    explicit Variable(const QString& name);

    [[nodiscard]] const QString& name() const;
    [[nodiscard]] double value() const;

    // Compare identities; `a == b` between variables makes a constraint, as between expressions.
    [[nodiscard]] const void* identity() const { return _data.get(); }

private:
    friend class Solver;
    struct Data;
    std::shared_ptr<Data> _data;
};

struct Term {
    Variable variable;
    double coefficient = 1;
};

// constant + sum(coefficient * variable)
class Expression {
public:
    // Layout builds an expression for every edge it names, and most name one to three variables:
    // that many are held without an allocation.
    using Terms = QVarLengthArray<Term, 3>;

    Expression(double constant = 0);      // NOLINT(google-explicit-constructor): reads like arithmetic
    Expression(const Variable& variable); // NOLINT(google-explicit-constructor)
    Expression(std::span<const Term> terms, double constant);
    Expression(Terms&& terms, double constant);

    [[nodiscard]] std::span<const Term> terms() const { return {_terms.data(), std::size_t(_terms.size())}; }
    [[nodiscard]] double constant() const { return _constant; }
    [[nodiscard]] double value() const;

private:
    Terms _terms;
    double _constant = 0;
};

Expression operator+(const Expression& a, const Expression& b);
Expression operator-(const Expression& a, const Expression& b);
Expression operator*(const Expression& e, double factor);
Expression operator*(double factor, const Expression& e);
Expression operator-(const Expression& e);

enum class Relation { LessOrEqual, Equal, GreaterOrEqual };

// `expression relation 0` at a priority. Copies share identity: a copy removes what its original added.
class Constraint {
public:
    Constraint(const Expression& lhs, Relation relation, const Expression& rhs,
               double priority = kPriorityRequired);

    [[nodiscard]] const Expression& expression() const; // lhs - rhs
    [[nodiscard]] Relation relation() const;
    [[nodiscard]] double priority() const;
    // The same terms, relation and priority; the constant may differ.
    [[nodiscard]] bool sameButConstant(const Constraint& other) const;
    [[nodiscard]] bool operator==(const Constraint& other) const { return _data == other._data; }
    [[nodiscard]] const void* identity() const { return _data.get(); }

private:
    struct Data;
    std::shared_ptr<Data> _data;
};

Constraint operator==(const Expression& lhs, const Expression& rhs);
Constraint operator<=(const Expression& lhs, const Expression& rhs);
Constraint operator>=(const Expression& lhs, const Expression& rhs);
Constraint operator|(const Constraint& constraint, double priority); // same terms, another priority

// The failures the solver can raise.
struct DuplicateConstraint : std::logic_error {
    using std::logic_error::logic_error;
};
struct UnsatisfiableConstraint : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct UnknownConstraint : std::logic_error {
    using std::logic_error::logic_error;
};
struct DuplicateEditVariable : std::logic_error {
    using std::logic_error::logic_error;
};
struct UnknownEditVariable : std::logic_error {
    using std::logic_error::logic_error;
};
struct RequiredEditVariable : std::logic_error {
    using std::logic_error::logic_error;
};

class Solver {
public:
    Solver();
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // Throws DuplicateConstraint, or UnsatisfiableConstraint (the solver is then unchanged).
    void addConstraint(const Constraint& constraint);
    // Throws UnknownConstraint.
    void removeConstraint(const Constraint& constraint);
    [[nodiscard]] bool hasConstraint(const Constraint& constraint) const;
    // Puts `replacement`, the same constraint but for its constant, in the place of `constraint`
    // without rebuilding the tableau; false, with nothing changed, when it differs in more than the
    // constant (or `constraint` is an edit variable's). Throws UnknownConstraint, DuplicateConstraint,
    // or UnsatisfiableConstraint (`constraint` then stays, with its old constant).
    bool replaceConstant(const Constraint& constraint, const Constraint& replacement);

    // An edit variable takes suggested values at a priority below required.
    // Throws DuplicateEditVariable or RequiredEditVariable.
    void addEditVariable(const Variable& variable, double priority);
    // Throws UnknownEditVariable.
    void removeEditVariable(const Variable& variable);
    [[nodiscard]] bool hasEditVariable(const Variable& variable) const;
    // Throws UnknownEditVariable.
    void suggestValue(const Variable& variable, double value);

    // Writes the current solution into every variable's value().
    void updateVariables();
    void reset();

private:
    class Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace ui::layout

// A term holds a shared pointer and a number, neither of which points into itself: moving one is a
// byte copy, which keeps moving an expression's inline terms cheap.
Q_DECLARE_TYPEINFO(ui::layout::Term, Q_RELOCATABLE_TYPE);

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kartova::ui::layout {

/// An unknown of the linear system. A cheap handle: copies name the same unknown. The solver
/// writes the solved value back on updateVariables().
class Variable {
public:
    Variable() : data_(std::make_shared<Data>()) {}
    explicit Variable(std::string name) : data_(std::make_shared<Data>()) { data_->name = std::move(name); }

    double value() const { return data_->value; }
    void setValue(double value) const { data_->value = value; }
    const std::string& name() const { return data_->name; }
    const void* id() const { return data_.get(); }
    friend bool operator==(const Variable& a, const Variable& b) { return a.data_ == b.data_; }

    /// N unknowns made in one allocation (the four edges of a view, say).
    template <std::size_t N>
    static std::array<Variable, N> group() {
        return group(std::make_shared<Data[]>(N), std::make_index_sequence<N>());
    }

private:
    friend class Solver;
    struct Data;
    explicit Variable(std::shared_ptr<Data> data) : data_(std::move(data)) {}
    template <std::size_t... I>
    static std::array<Variable, sizeof...(I)> group(const std::shared_ptr<Data[]>& block, std::index_sequence<I...>) {
        return {Variable(std::shared_ptr<Data>(block, &block[I]))...};
    }

    struct Data {
        std::string name;
        double value = 0;
        // The first solver to use the unknown keeps its symbol here, saving it a lookup.
        std::uint64_t solver = 0;
        std::uint32_t symbol = 0;
    };
    std::shared_ptr<Data> data_;
};

struct Term {
    Variable variable;
    double coefficient = 1;
};

/// Σ coefficient × variable + constant.
struct Expression {
    std::vector<Term> terms;
    double constant = 0;

    Expression() = default;
    Expression(double c) : constant(c) {}  // NOLINT: numbers read as expressions
    Expression(const Variable& v) : terms{{v, 1}} {}  // NOLINT
    Expression(const Term& t) : terms{t} {}  // NOLINT

    double value() const;
};

Term operator*(double coefficient, const Variable& v);
Term operator*(const Variable& v, double coefficient);
Expression operator+(Expression a, const Expression& b);
Expression operator-(Expression a, const Expression& b);
Expression operator*(double factor, Expression e);

enum class Relation { lessOrEqual, equal, greaterOrEqual };

/// Weights of constraints. Required ones are hard; the rest are minimised in the objective with
/// their weight, so a stronger one always outweighs a few weaker ones.
namespace strength {
inline constexpr double required = 1001001000.0;
/// The view layer's priorities (1...1000, 1000 required) as weights: 2^(p/50), so 750 outweighs
/// a thousand constraints of 250 while neighbouring priorities still differ.
double fromPriority(double priority);
}  // namespace strength

/// `expression relation 0` with a strength. A handle: copies name the same constraint. The
/// constant of the expression may change while the constraint is in a solver, through
/// Solver::changeConstant only.
class Constraint {
public:
    Constraint(Expression expression, Relation relation, double strength = strength::required);

    const Expression& expression() const { return data_->expression; }
    Relation relation() const { return data_->relation; }
    double strength() const { return data_->strength; }
    bool isRequired() const { return data_->strength >= strength::required; }
    const void* id() const { return data_.get(); }
    friend bool operator==(const Constraint& a, const Constraint& b) { return a.data_ == b.data_; }

private:
    friend class Solver;
    struct Data {
        Expression expression;
        Relation relation;
        double strength;
        // The first solver holding the constraint keeps its place here, saving it a lookup.
        std::uint64_t solver = 0;
        std::uint32_t index = 0;
    };
    std::shared_ptr<Data> data_;
};

/// `lhs relation rhs`, i.e. lhs − rhs relation 0.
Constraint makeConstraint(const Expression& lhs, Relation relation, const Expression& rhs,
                          double strength = strength::required);

/// An incremental linear constraint solver in the Cassowary style: a simplex tableau kept in
/// basic feasible solved form. Adding and removing constraints, changing a constraint's constant
/// and suggesting values for edit variables each re-solve from the current tableau rather than
/// from scratch. Required constraints are hard; an unsatisfiable one is refused (and the tableau
/// left as it was), never thrown.
class Solver {
public:
    Solver();
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    /// False when the constraint is already in, or is required and cannot hold with the others
    /// (it is then not added).
    bool addConstraint(const Constraint& constraint);
    bool removeConstraint(const Constraint& constraint);
    bool hasConstraint(const Constraint& constraint) const;
    std::size_t constraintCount() const;

    /// Sets the constant of the constraint's expression and re-solves incrementally. Returns false
    /// when a required constraint can no longer hold; it is then removed from the solver (with its
    /// new constant) and the rest solved without it. Unknown constraints only get the constant.
    bool changeConstant(const Constraint& constraint, double constant);

    /// Edit variables take suggested values with a non-required strength.
    bool addEditVariable(const Variable& variable, double strength);
    bool removeEditVariable(const Variable& variable);
    bool hasEditVariable(const Variable& variable) const;
    bool suggestValue(const Variable& variable, double value);

    /// Writes the current solution into the variables.
    void updateVariables();
    void reset();

    /// Takes in every constraint and unknown of `other`, whose tableau is already solved, without
    /// solving again; `other` is left empty. False, with both left as they were, when the two
    /// hold an unknown or a constraint in common, or `other` has edit variables.
    bool absorb(Solver& other);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kartova::ui::layout

#include "ui/layout/Solver.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace kartova::ui::layout {

double Expression::value() const {
    double v = constant;
    for (const auto& t : terms) v += t.coefficient * t.variable.value();
    return v;
}

Term operator*(double coefficient, const Variable& v) { return {v, coefficient}; }
Term operator*(const Variable& v, double coefficient) { return {v, coefficient}; }

Expression operator+(Expression a, const Expression& b) {
    a.terms.insert(a.terms.end(), b.terms.begin(), b.terms.end());
    a.constant += b.constant;
    return a;
}

Expression operator-(Expression a, const Expression& b) {
    for (const auto& t : b.terms) a.terms.push_back({t.variable, -t.coefficient});
    a.constant -= b.constant;
    return a;
}

Expression operator*(double factor, Expression e) {
    for (auto& t : e.terms) t.coefficient *= factor;
    e.constant *= factor;
    return e;
}

double strength::fromPriority(double priority) {
    if (priority >= 1000) return required;
    return std::pow(2.0, std::max(priority, 0.0) / 50.0);
}

Constraint::Constraint(Expression expression, Relation relation, double strength)
    : data_(std::make_shared<Data>(Data{std::move(expression), relation, std::clamp(strength, 0.0, strength::required)})) {}

Constraint makeConstraint(const Expression& lhs, Relation relation, const Expression& rhs, double strength) {
    return Constraint(lhs - rhs, relation, strength);
}

namespace {

constexpr double kEpsilon = 1e-8;
bool nearZero(double v) { return std::fabs(v) < kEpsilon; }

struct Symbol {
    enum class Type : std::uint8_t { invalid, external, slack, error, dummy };
    std::uint64_t id = 0;
    Type type = Type::invalid;

    bool valid() const { return type != Type::invalid; }
    bool restricted() const { return type == Type::slack || type == Type::error; }
    friend bool operator==(const Symbol& a, const Symbol& b) { return a.id == b.id; }
    friend bool operator<(const Symbol& a, const Symbol& b) { return a.id < b.id; }
};

struct SymbolHash {
    std::size_t operator()(const Symbol& s) const { return std::hash<std::uint64_t>()(s.id); }
};

// constant + Σ coefficient × symbol, cells sorted by symbol id.
class Row {
public:
    using Cell = std::pair<Symbol, double>;

    Row() = default;
    explicit Row(double constant) : constant_(constant) {}

    double constant() const { return constant_; }
    const std::vector<Cell>& cells() const { return cells_; }
    double add(double v) { return constant_ += v; }

    void insert(const Symbol& s, double coefficient) {
        auto it = find(s);
        if (it != cells_.end() && it->first == s) {
            it->second += coefficient;
            if (nearZero(it->second)) cells_.erase(it);
        } else if (!nearZero(coefficient)) {
            cells_.insert(it, {s, coefficient});
        }
    }

    // Adds `other` × coefficient by merging the two sorted cell lists.
    void insert(const Row& other, double coefficient) {
        constant_ += other.constant_ * coefficient;
        std::vector<Cell> merged;
        merged.reserve(cells_.size() + other.cells_.size());
        auto a = cells_.begin();
        auto b = other.cells_.begin();
        while (a != cells_.end() || b != other.cells_.end()) {
            if (b == other.cells_.end() || (a != cells_.end() && a->first < b->first)) {
                merged.push_back(*a++);
            } else if (a == cells_.end() || b->first < a->first) {
                const double c = b->second * coefficient;
                if (!nearZero(c)) merged.emplace_back(b->first, c);
                ++b;
            } else {
                const double c = a->second + b->second * coefficient;
                if (!nearZero(c)) merged.emplace_back(a->first, c);
                ++a;
                ++b;
            }
        }
        cells_ = std::move(merged);
    }

    void remove(const Symbol& s) {
        auto it = find(s);
        if (it != cells_.end() && it->first == s) cells_.erase(it);
    }

    void reverseSign() {
        constant_ = -constant_;
        for (auto& c : cells_) c.second = -c.second;
    }

    // Solves `0 = row` for `s`: the row becomes s's definition (without s).
    void solveFor(const Symbol& s) {
        auto it = find(s);
        const double coefficient = -1.0 / it->second;
        cells_.erase(it);
        constant_ *= coefficient;
        for (auto& c : cells_) c.second *= coefficient;
    }

    // The row defines lhs; make it define rhs instead.
    void solveFor(const Symbol& lhs, const Symbol& rhs) {
        insert(lhs, -1.0);
        solveFor(rhs);
    }

    double coefficientFor(const Symbol& s) const {
        auto it = std::lower_bound(cells_.begin(), cells_.end(), s,
                                   [](const Cell& c, const Symbol& k) { return c.first < k; });
        return it != cells_.end() && it->first == s ? it->second : 0.0;
    }

    // Replaces s by its definition.
    bool substitute(const Symbol& s, const Row& definition) {
        auto it = find(s);
        if (it == cells_.end() || !(it->first == s)) return false;
        const double coefficient = it->second;
        cells_.erase(it);
        insert(definition, coefficient);
        return true;
    }

private:
    std::vector<Cell>::iterator find(const Symbol& s) {
        return std::lower_bound(cells_.begin(), cells_.end(), s,
                                [](const Cell& c, const Symbol& k) { return c.first < k; });
    }

    double constant_ = 0;
    std::vector<Cell> cells_;
};

struct Tag {
    Symbol marker;
    Symbol other;
    // Coefficient of the marker in the row as built from the expression (before any sign flip).
    double markerCoefficient = 1;
};

}  // namespace

struct Solver::Impl {
    struct ConstraintEntry {
        Constraint constraint;
        Tag tag;
    };
    struct VariableEntry {
        Variable variable;
        Symbol symbol;
    };
    struct EditEntry {
        Constraint constraint;
    };

    std::unordered_map<const void*, ConstraintEntry> constraints;
    std::unordered_map<const void*, VariableEntry> variables;
    std::unordered_map<const void*, EditEntry> edits;
    std::unordered_map<Symbol, Row, SymbolHash> rows;
    std::vector<Symbol> infeasible;
    Row objective;
    std::unique_ptr<Row> artificial;
    std::uint64_t nextId = 1;

    Symbol makeSymbol(Symbol::Type type) { return {nextId++, type}; }

    Symbol symbolFor(const Variable& v) {
        auto it = variables.find(v.id());
        if (it != variables.end()) return it->second.symbol;
        const Symbol s = makeSymbol(Symbol::Type::external);
        variables.emplace(v.id(), VariableEntry{v, s});
        return s;
    }

    Row createRow(const Constraint& constraint, Tag& tag) {
        const Expression& expr = constraint.expression();
        Row row(expr.constant);
        for (const auto& term : expr.terms) {
            if (nearZero(term.coefficient)) continue;
            const Symbol s = symbolFor(term.variable);
            auto it = rows.find(s);
            if (it != rows.end()) {
                row.insert(it->second, term.coefficient);
            } else {
                row.insert(s, term.coefficient);
            }
        }
        const double weight = constraint.strength();
        const bool required = constraint.isRequired();
        switch (constraint.relation()) {
            case Relation::lessOrEqual:
            case Relation::greaterOrEqual: {
                const double coefficient = constraint.relation() == Relation::lessOrEqual ? 1.0 : -1.0;
                tag.marker = makeSymbol(Symbol::Type::slack);
                tag.markerCoefficient = coefficient;
                row.insert(tag.marker, coefficient);
                if (!required) {
                    tag.other = makeSymbol(Symbol::Type::error);
                    row.insert(tag.other, -coefficient);
                    objective.insert(tag.other, weight);
                }
                break;
            }
            case Relation::equal:
                if (required) {
                    tag.marker = makeSymbol(Symbol::Type::dummy);
                    tag.markerCoefficient = 1.0;
                    row.insert(tag.marker, 1.0);
                } else {
                    tag.marker = makeSymbol(Symbol::Type::error);
                    tag.other = makeSymbol(Symbol::Type::error);
                    tag.markerCoefficient = -1.0;
                    row.insert(tag.marker, -1.0);
                    row.insert(tag.other, 1.0);
                    objective.insert(tag.marker, weight);
                    objective.insert(tag.other, weight);
                }
                break;
        }
        if (row.constant() < 0.0) row.reverseSign();
        return row;
    }

    static Symbol chooseSubject(const Row& row, const Tag& tag) {
        for (const auto& [s, c] : row.cells()) {
            if (s.type == Symbol::Type::external) return s;
        }
        if (tag.marker.restricted() && row.coefficientFor(tag.marker) < 0.0) return tag.marker;
        if (tag.other.restricted() && row.coefficientFor(tag.other) < 0.0) return tag.other;
        return {};
    }

    static bool allDummies(const Row& row) {
        return std::all_of(row.cells().begin(), row.cells().end(),
                           [](const Row::Cell& c) { return c.first.type == Symbol::Type::dummy; });
    }

    static Symbol anyPivotableSymbol(const Row& row) {
        for (const auto& [s, c] : row.cells()) {
            if (s.restricted()) return s;
        }
        return {};
    }

    void substitute(const Symbol& s, const Row& definition) {
        for (auto& [basic, row] : rows) {
            if (row.substitute(s, definition) && basic.type != Symbol::Type::external && row.constant() < 0.0) {
                infeasible.push_back(basic);
            }
        }
        objective.substitute(s, definition);
        if (artificial) artificial->substitute(s, definition);
    }

    void pivot(const Symbol& leaving, const Symbol& entering) {
        auto node = rows.extract(leaving);
        Row row = std::move(node.mapped());
        row.solveFor(leaving, entering);
        substitute(entering, row);
        rows.emplace(entering, std::move(row));
    }

    // Primal simplex on `goal` (the objective or the artificial one).
    bool optimize(const Row& goal) {
        for (int guard = 0; guard < 100000; ++guard) {
            Symbol entering;
            for (const auto& [s, c] : goal.cells()) {
                if (s.type != Symbol::Type::dummy && c < 0.0) {
                    entering = s;
                    break;
                }
            }
            if (!entering.valid()) return true;
            Symbol leaving;
            double ratio = std::numeric_limits<double>::max();
            for (const auto& [basic, row] : rows) {
                if (basic.type == Symbol::Type::external) continue;
                const double c = row.coefficientFor(entering);
                if (c < 0.0) {
                    const double r = -row.constant() / c;
                    if (r < ratio || (r == ratio && basic < leaving)) {
                        ratio = r;
                        leaving = basic;
                    }
                }
            }
            if (!leaving.valid()) return false;  // unbounded: cannot happen with weighted errors
            pivot(leaving, entering);
        }
        return false;
    }

    // Dual simplex: restores feasibility after constants changed. False when it cannot.
    bool dualOptimize() {
        while (!infeasible.empty()) {
            const Symbol leaving = infeasible.back();
            infeasible.pop_back();
            auto it = rows.find(leaving);
            if (it == rows.end() || nearZero(it->second.constant()) || it->second.constant() >= 0.0) continue;
            Symbol entering;
            double ratio = std::numeric_limits<double>::max();
            for (const auto& [s, c] : it->second.cells()) {
                if (c > 0.0 && s.type != Symbol::Type::dummy) {
                    const double r = objective.coefficientFor(s) / c;
                    if (r < ratio) {
                        ratio = r;
                        entering = s;
                    }
                }
            }
            if (!entering.valid()) {
                infeasible.clear();
                return false;
            }
            pivot(leaving, entering);
        }
        return true;
    }

    bool addWithArtificialVariable(const Row& row) {
        const Symbol art = makeSymbol(Symbol::Type::slack);
        rows.emplace(art, row);
        artificial = std::make_unique<Row>(row);
        optimize(*artificial);
        const bool success = nearZero(artificial->constant());
        artificial.reset();
        if (!success) return false;  // the caller restores the tableau
        auto it = rows.find(art);
        if (it != rows.end()) {
            if (it->second.cells().empty()) {
                rows.erase(it);
                return true;
            }
            const Symbol entering = anyPivotableSymbol(it->second);
            if (!entering.valid()) return false;
            pivot(art, entering);
        }
        for (auto& [basic, r] : rows) r.remove(art);
        objective.remove(art);
        return true;
    }

    bool add(const Constraint& constraint) {
        if (constraints.count(constraint.id())) return false;
        Tag tag;
        Row row = createRow(constraint, tag);
        Symbol subject = chooseSubject(row, tag);
        if (!subject.valid() && allDummies(row)) {
            if (!nearZero(row.constant())) return false;
            subject = tag.marker;
        }
        if (!subject.valid()) {
            // Only required constraints get here (others always have a negative error term).
            auto savedRows = rows;
            auto savedObjective = objective;
            if (!addWithArtificialVariable(row)) {
                rows = std::move(savedRows);
                objective = std::move(savedObjective);
                infeasible.clear();
                return false;
            }
        } else {
            row.solveFor(subject);
            substitute(subject, row);
            rows.emplace(subject, std::move(row));
        }
        constraints.emplace(constraint.id(), ConstraintEntry{constraint, tag});
        optimize(objective);
        return true;
    }

    void removeMarkerEffects(const Symbol& marker, double weight) {
        auto it = rows.find(marker);
        if (it != rows.end()) {
            objective.insert(it->second, -weight);
        } else {
            objective.insert(marker, -weight);
        }
    }

    std::optional<Symbol> markerLeavingRow(const Symbol& marker) const {
        const double dmax = std::numeric_limits<double>::max();
        double r1 = dmax, r2 = dmax;
        std::optional<Symbol> first, second, third;
        for (const auto& [basic, row] : rows) {
            const double c = row.coefficientFor(marker);
            if (c == 0.0) continue;
            if (basic.type == Symbol::Type::external) {
                third = basic;
            } else if (c < 0.0) {
                const double r = -row.constant() / c;
                if (r < r1) {
                    r1 = r;
                    first = basic;
                }
            } else {
                const double r = row.constant() / c;
                if (r < r2) {
                    r2 = r;
                    second = basic;
                }
            }
        }
        if (first) return first;
        if (second) return second;
        return third;
    }

    bool remove(const Constraint& constraint) {
        auto found = constraints.find(constraint.id());
        if (found == constraints.end()) return false;
        const Tag tag = found->second.tag;
        constraints.erase(found);
        if (tag.marker.type == Symbol::Type::error) removeMarkerEffects(tag.marker, constraint.strength());
        if (tag.other.type == Symbol::Type::error) removeMarkerEffects(tag.other, constraint.strength());
        auto it = rows.find(tag.marker);
        if (it != rows.end()) {
            rows.erase(it);
        } else if (auto leaving = markerLeavingRow(tag.marker)) {
            auto node = rows.extract(*leaving);
            Row row = std::move(node.mapped());
            row.solveFor(*leaving, tag.marker);
            substitute(tag.marker, row);
        }
        optimize(objective);
        return true;
    }

    // Shifts the tableau as if the constraint's expression constant grew by `delta`: the marker
    // takes the change (marker_new = marker_old − delta / k). Returns false when a row defining a
    // dummy (a redundant required equality) would stop holding.
    bool shiftConstant(const Tag& tag, double delta) {
        const double shift = delta / tag.markerCoefficient;
        bool dummyConflict = false;
        auto it = rows.find(tag.marker);
        if (it != rows.end()) {
            it->second.add(-shift);
            if (tag.marker.type == Symbol::Type::dummy && !nearZero(it->second.constant())) dummyConflict = true;
            if (tag.marker.restricted() && it->second.constant() < 0.0) infeasible.push_back(tag.marker);
            return !dummyConflict;
        }
        for (auto& [basic, row] : rows) {
            const double c = row.coefficientFor(tag.marker);
            if (c == 0.0) continue;
            row.add(c * shift);
            if (basic.type == Symbol::Type::dummy && !nearZero(row.constant())) dummyConflict = true;
            if (basic.type != Symbol::Type::external && row.constant() < 0.0) infeasible.push_back(basic);
        }
        return !dummyConflict;
    }

    void collectInfeasible() {
        infeasible.clear();
        for (const auto& [basic, row] : rows) {
            if (basic.restricted() && row.constant() < 0.0 && !nearZero(row.constant())) infeasible.push_back(basic);
        }
    }

    bool changeConstant(const Constraint& constraint, double constant) {
        auto& expr = constraint.data_->expression;
        const double delta = constant - expr.constant;
        auto found = constraints.find(constraint.id());
        if (found == constraints.end() || delta == 0.0) {
            expr.constant = constant;
            return true;
        }
        const Tag tag = found->second.tag;
        bool ok = shiftConstant(tag, delta) && dualOptimize();
        if (ok) {
            expr.constant = constant;
            return true;
        }
        // Undo on the (equivalent) current tableau, restore feasibility, then try the new
        // constant the slow way, which refuses it cleanly when it cannot hold.
        infeasible.clear();
        shiftConstant(tag, -delta);
        collectInfeasible();
        dualOptimize();
        remove(constraint);
        expr.constant = constant;
        return add(constraint);
    }
};

Solver::Solver() : impl_(std::make_unique<Impl>()) {}
Solver::~Solver() = default;

bool Solver::addConstraint(const Constraint& constraint) { return impl_->add(constraint); }
bool Solver::removeConstraint(const Constraint& constraint) { return impl_->remove(constraint); }
bool Solver::hasConstraint(const Constraint& constraint) const { return impl_->constraints.count(constraint.id()) > 0; }
std::size_t Solver::constraintCount() const { return impl_->constraints.size(); }

bool Solver::changeConstant(const Constraint& constraint, double constant) {
    return impl_->changeConstant(constraint, constant);
}

bool Solver::addEditVariable(const Variable& variable, double strength) {
    if (impl_->edits.count(variable.id())) return false;
    Constraint c(Expression(variable), Relation::equal, std::min(strength, strength::required - 1));
    if (!impl_->add(c)) return false;
    impl_->edits.emplace(variable.id(), Impl::EditEntry{c});
    return true;
}

bool Solver::removeEditVariable(const Variable& variable) {
    auto it = impl_->edits.find(variable.id());
    if (it == impl_->edits.end()) return false;
    impl_->remove(it->second.constraint);
    impl_->edits.erase(it);
    return true;
}

bool Solver::hasEditVariable(const Variable& variable) const { return impl_->edits.count(variable.id()) > 0; }

bool Solver::suggestValue(const Variable& variable, double value) {
    auto it = impl_->edits.find(variable.id());
    if (it == impl_->edits.end()) return false;
    // variable − value = 0: the expression's constant is −value.
    return impl_->changeConstant(it->second.constraint, -value);
}

void Solver::updateVariables() {
    for (auto& [id, entry] : impl_->variables) {
        auto it = impl_->rows.find(entry.symbol);
        entry.variable.setValue(it == impl_->rows.end() ? 0.0 : it->second.constant());
    }
}

void Solver::reset() { impl_ = std::make_unique<Impl>(); }

}  // namespace kartova::ui::layout

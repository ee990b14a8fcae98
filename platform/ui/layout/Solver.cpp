#include "ui/layout/Solver.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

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
    : data_(std::make_shared<Data>(Data{std::move(expression), relation, std::clamp(strength, 0.0, strength::required), 0, 0})) {}

Constraint makeConstraint(const Expression& lhs, Relation relation, const Expression& rhs, double strength) {
    return Constraint(lhs - rhs, relation, strength);
}

namespace {

constexpr double kEpsilon = 1e-8;
// Up to this many cells, adding a row to another inserts cell by cell instead of merging.
constexpr std::size_t kShortRow = 8;
// Room a new row gets beyond its cells, for the symbols later substitutions bring in without
// moving it to a bigger buffer.
constexpr std::size_t kRowSlack = 4;
bool nearZero(double v) { return std::fabs(v) < kEpsilon; }

// Symbols are numbered densely from 1, so per-symbol state lives in a vector indexed by id.
struct Symbol {
    enum class Type : std::uint8_t { invalid, external, slack, error, dummy };
    std::uint32_t id = 0;
    Type type = Type::invalid;

    bool valid() const { return type != Type::invalid; }
    bool restricted() const { return type == Type::slack || type == Type::error; }
    friend bool operator==(const Symbol& a, const Symbol& b) { return a.id == b.id; }
    friend bool operator<(const Symbol& a, const Symbol& b) { return a.id < b.id; }
};

struct NoTracking {
    void operator()(const Symbol&) const {}
};

// constant + Σ coefficient × symbol, cells sorted by symbol id.
// Trivially copyable, so inserting into and erasing from a row moves memory in bulk.
struct Cell {
    Symbol first;
    double second;
};

// The cell buffers of one solver's rows. A screen's solve makes and drops thousands of them, and
// the general allocator's slow paths cost more than the cells' arithmetic: here they are cut from
// large blocks, recycled by size class (4, 8, 16, ... cells) and all released with the solver.
class CellArena {
public:
    CellArena() = default;
    CellArena(const CellArena&) = delete;
    CellArena& operator=(const CellArena&) = delete;
    // The blocks wait for the thread's next solver: handing them back to the system and faulting
    // fresh pages in for every solve costs more than the solve's own work.
    ~CellArena() {
        auto* spare = spareBlocks();
        if (!spare) return;
        for (auto& block : blocks_) {
            if (spare->size() >= kSpareBlocks) break;
            spare->push_back(std::move(block));
        }
    }

    Cell* allocate(std::size_t n) {
        const unsigned k = sizeClass(n);
        if (k >= kClasses) return static_cast<Cell*>(::operator new(n * sizeof(Cell)));
        if (FreeCell* head = free_[k]) {
            free_[k] = head->next;
            return reinterpret_cast<Cell*>(head);
        }
        const std::size_t bytes = (kSmallest << k) * sizeof(Cell);
        if (blocks_.empty() || used_ + bytes > kBlockBytes) {
            auto* spare = spareBlocks();
            if (!spare || spare->empty()) {
                blocks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(kBlockBytes));
            } else {
                blocks_.push_back(std::move(spare->back()));
                spare->pop_back();
            }
            used_ = 0;
        }
        auto* cells = reinterpret_cast<Cell*>(blocks_.back().get() + used_);
        used_ += bytes;
        return cells;
    }

    void deallocate(Cell* cells, std::size_t n) {
        const unsigned k = sizeClass(n);
        if (k >= kClasses) {
            ::operator delete(cells);
            return;
        }
        auto* node = reinterpret_cast<FreeCell*>(cells);
        node->next = free_[k];
        free_[k] = node;
    }

private:
    struct FreeCell {
        FreeCell* next;
    };
    static_assert(sizeof(FreeCell) <= sizeof(Cell));
    static constexpr std::size_t kSmallest = 4;
    static constexpr unsigned kClasses = 10;  // up to 2048 cells; longer rows go to the heap
    static constexpr std::size_t kBlockBytes = std::size_t(64) << 10;
    static_assert((kSmallest << (kClasses - 1)) * sizeof(Cell) <= kBlockBytes);
    static constexpr std::size_t kSpareBlocks = 32;

    using Block = std::unique_ptr<unsigned char[]>;
    // The thread's spare blocks; none once the thread's objects are being destroyed (a solver
    // that outlives them frees its blocks itself).
    static std::vector<Block>* spareBlocks() {
        thread_local bool gone = false;
        struct Spare {
            std::vector<Block> blocks;
            ~Spare() { gone = true; }
        };
        thread_local Spare spare;
        return gone ? nullptr : &spare.blocks;
    }

    static unsigned sizeClass(std::size_t n) {
        return n <= kSmallest ? 0u : unsigned(std::bit_width((n - 1) / kSmallest));
    }

    std::vector<Block> blocks_;
    std::size_t used_ = 0;
    FreeCell* free_[kClasses] = {};
};

// Rows of a solver take their buffers from its arena; rows made without one (the objective at
// first) use the heap. The arena goes with the buffer on moves, copies and swaps.
struct CellAllocator {
    using value_type = Cell;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    template <typename U>
    struct rebind {
        static_assert(std::is_same_v<U, Cell>);
        using other = CellAllocator;
    };

    CellArena* arena = nullptr;

    Cell* allocate(std::size_t n) { return arena ? arena->allocate(n) : std::allocator<Cell>().allocate(n); }
    void deallocate(Cell* cells, std::size_t n) {
        if (arena) {
            arena->deallocate(cells, n);
        } else {
            std::allocator<Cell>().deallocate(cells, n);
        }
    }
    friend bool operator==(const CellAllocator& a, const CellAllocator& b) { return a.arena == b.arena; }
};

using Cells = std::vector<Cell, CellAllocator>;

class Row {
public:
    using Cell = layout::Cell;

    Row() = default;
    Row(double constant, CellArena& arena) : constant_(constant), cells_(CellAllocator{&arena}) {}

    double constant() const { return constant_; }
    const Cells& cells() const { return cells_; }
    double add(double v) { return constant_ += v; }
    void reserve(std::size_t cells) { cells_.reserve(cells); }

    void insert(const Symbol& s, double coefficient) {
        auto it = find(s);
        if (it != cells_.end() && it->first == s) {
            it->second += coefficient;
            if (nearZero(it->second)) cells_.erase(it);
        } else if (!nearZero(coefficient)) {
            cells_.insert(it, {s, coefficient});
        }
    }

    // Adds `other` × coefficient. `added` hears of every symbol the row did not have before.
    // A short `other` (the usual definition of one symbol) goes in cell by cell; a long one is
    // merged into `scratch`, whose buffer is then swapped in (the old one is kept for the next
    // merge, so rows rarely allocate). Both compute every cell the same way.
    template <typename Added = NoTracking>
    void insert(const Row& other, double coefficient, Cells& scratch, const Added& added = {}) {
        constant_ += other.constant_ * coefficient;
        if (other.cells_.size() <= kShortRow) {
            auto from = cells_.begin();
            for (const auto& [s, v] : other.cells_) {
                auto it = std::lower_bound(from, cells_.end(), s, [](const Cell& c, const Symbol& k) { return c.first < k; });
                if (it != cells_.end() && it->first == s) {
                    const double c = it->second + v * coefficient;
                    if (nearZero(c)) {
                        it = cells_.erase(it);
                    } else {
                        it->second = c;
                        ++it;
                    }
                } else {
                    const double c = v * coefficient;
                    if (!nearZero(c)) {
                        it = cells_.insert(it, {s, c}) + 1;
                        added(s);
                    }
                }
                from = it;
            }
            return;
        }
        scratch.clear();
        scratch.reserve(cells_.size() + other.cells_.size());
        auto a = cells_.begin();
        auto b = other.cells_.begin();
        while (a != cells_.end() || b != other.cells_.end()) {
            if (b == other.cells_.end() || (a != cells_.end() && a->first < b->first)) {
                scratch.push_back(*a++);
            } else if (a == cells_.end() || b->first < a->first) {
                const double c = b->second * coefficient;
                if (!nearZero(c)) {
                    scratch.emplace_back(b->first, c);
                    added(b->first);
                }
                ++b;
            } else {
                const double c = a->second + b->second * coefficient;
                if (!nearZero(c)) scratch.emplace_back(a->first, c);
                ++a;
                ++b;
            }
        }
        cells_.swap(scratch);
    }

    void remove(const Symbol& s) {
        auto it = find(s);
        if (it != cells_.end() && it->first == s) cells_.erase(it);
    }

    // A cell past every cell the row has (a symbol of higher id).
    void append(const Symbol& s, double coefficient) { cells_.push_back({s, coefficient}); }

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
    template <typename Added = NoTracking>
    bool substitute(const Symbol& s, const Row& definition, Cells& scratch, const Added& added = {}) {
        auto it = find(s);
        if (it == cells_.end() || !(it->first == s)) return false;
        const double coefficient = it->second;
        cells_.erase(it);
        insert(definition, coefficient, scratch, added);
        return true;
    }

private:
    Cells::iterator find(const Symbol& s) {
        return std::lower_bound(cells_.begin(), cells_.end(), s,
                                [](const Cell& c, const Symbol& k) { return c.first < k; });
    }

    double constant_ = 0;
    Cells cells_;
};

// Ids of the rows that hold one symbol. Most symbols sit in a few rows, so short lists live
// inline and only longer ones allocate.
class HolderList {
public:
    HolderList() = default;
    HolderList(const HolderList&) = delete;
    HolderList& operator=(const HolderList&) = delete;
    // A longer list's buffer belongs to the solver's arena and goes with it.
    ~HolderList() = default;

    std::size_t size() const { return size_; }
    std::uint32_t* begin() { return data(); }
    std::uint32_t* end() { return data() + size_; }
    const std::uint32_t* begin() const { return data(); }
    const std::uint32_t* end() const { return data() + size_; }
    std::uint32_t& operator[](std::size_t i) { return data()[i]; }

    void push_back(std::uint32_t id, CellArena& arena) {
        if (size_ == capacity_) grow(arena);
        data()[size_++] = id;
    }
    // Only ever shrinks: drops the tail.
    void resize(std::size_t size) { size_ = std::uint32_t(size); }
    void clear() { size_ = 0; }
    void swap(HolderList& other) noexcept {
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        Storage held;
        std::memcpy(&held, &storage_, sizeof held);
        std::memcpy(&storage_, &other.storage_, sizeof held);
        std::memcpy(&other.storage_, &held, sizeof held);
    }

private:
    static constexpr std::uint32_t kInline = 4;
    union Storage {
        std::uint32_t inline_[kInline] = {};
        std::uint32_t* heap;
    };

    bool onHeap() const { return capacity_ > kInline; }
    std::uint32_t* data() { return onHeap() ? storage_.heap : storage_.inline_; }
    const std::uint32_t* data() const { return onHeap() ? storage_.heap : storage_.inline_; }
    // Buffers are whole cells of the arena, four ids to a cell.
    static constexpr std::uint32_t kIdsPerCell = sizeof(Cell) / sizeof(std::uint32_t);
    static_assert(sizeof(Cell) % sizeof(std::uint32_t) == 0 && alignof(Cell) >= alignof(std::uint32_t));

    void grow(CellArena& arena) {
        const std::uint32_t capacity = std::max(capacity_ * 2, 16u);
        auto* heap = reinterpret_cast<std::uint32_t*>(arena.allocate(capacity / kIdsPerCell));
        std::copy_n(data(), size_, heap);
        if (onHeap()) arena.deallocate(reinterpret_cast<Cell*>(storage_.heap), capacity_ / kIdsPerCell);
        storage_.heap = heap;
        capacity_ = capacity;
    }

    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = kInline;
    Storage storage_;
};

struct Tag {
    Symbol marker;
    Symbol other;
    // Coefficient of the marker in the row as built from the expression (before any sign flip).
    double markerCoefficient = 1;
};

}  // namespace

struct Solver::Impl {
    // First, so that it goes last: every row below holds cells from it.
    CellArena arena;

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
    // Per symbol: its row when it is basic, and which basic rows hold it. Substitutions and
    // ratio tests visit only those rows instead of the whole tableau.
    struct Slot {
        Symbol::Type type = Symbol::Type::invalid;
        bool basic = false;
        std::uint32_t savedIn = 0;
        std::uint32_t visited = 0;
        Row row;
        // Ids of basic symbols whose rows may hold this one: every holder is listed, stale and
        // repeated entries are dropped when the list is read.
        HolderList holders;
    };
    // Slots in fixed chunks: growing never moves them, and a large screen needs no single big
    // block (which the allocator would map and unmap afresh for every solve).
    class SlotTable {
    public:
        SlotTable() { add(Symbol::Type::invalid); }
        std::size_t size() const { return size_; }
        Slot& operator[](std::uint32_t id) { return chunks_[id >> kChunkBits][id & kChunkMask]; }
        const Slot& operator[](std::uint32_t id) const { return chunks_[id >> kChunkBits][id & kChunkMask]; }
        void add(Symbol::Type type) {
            if ((size_ & kChunkMask) == 0) chunks_.push_back(std::make_unique<Slot[]>(kChunkMask + 1));
            (*this)[std::uint32_t(size_++)].type = type;
        }

    private:
        static constexpr unsigned kChunkBits = 8;
        static constexpr std::uint32_t kChunkMask = (1u << kChunkBits) - 1;
        std::vector<std::unique_ptr<Slot[]>> chunks_;
        std::size_t size_ = 0;
    };
    // A slot as it was before a tentative change, to put back if the change is refused.
    struct SavedSlot {
        std::uint32_t id;
        bool basic;
        Row row;
    };

    // The constraints in the tableau. Each knows its index when this solver is the first to hold
    // it; the places of the others are in `sharedConstraints`.
    std::vector<ConstraintEntry> constraints;
    std::unordered_map<const void*, std::uint32_t> sharedConstraints;
    static constexpr std::uint32_t kAbsent = std::numeric_limits<std::uint32_t>::max();

    ~Impl() {
        // Give up the claims, so a later solver finds them through the fast path again.
        for (auto& entry : constraints) {
            if (entry.constraint.data_->solver == id) entry.constraint.data_->solver = 0;
        }
        for (auto& entry : variables) {
            if (entry.variable.data_->solver == id) entry.variable.data_->solver = 0;
        }
    }

    std::uint32_t indexOf(const Constraint& constraint) const {
        const Constraint::Data& data = *constraint.data_;
        if (data.solver == id) return data.index;
        if (sharedConstraints.empty()) return kAbsent;
        auto it = sharedConstraints.find(constraint.id());
        return it == sharedConstraints.end() ? kAbsent : it->second;
    }

    // Records a new place of a constraint already held, where its place is kept.
    void placeConstraint(const Constraint& constraint, std::uint32_t index) {
        Constraint::Data& data = *constraint.data_;
        if (data.solver == id) {
            data.index = index;
        } else {
            sharedConstraints[constraint.id()] = index;
        }
    }

    // A constraint not yet held: claimed when no other solver has, else kept in the map (an entry
    // there stays the place even after the claiming solver has gone).
    void insertConstraint(const Constraint& constraint, const Tag& tag) {
        const auto index = std::uint32_t(constraints.size());
        constraints.push_back({constraint, tag});
        Constraint::Data& data = *constraint.data_;
        if (data.solver == 0) {
            data.solver = id;
            data.index = index;
        } else {
            sharedConstraints.emplace(constraint.id(), index);
        }
    }

    // Removes the entry at `index`: the last one takes its place.
    void eraseConstraint(std::uint32_t index) {
        Constraint::Data& data = *constraints[index].constraint.data_;
        if (data.solver == id) {
            data.solver = 0;
        } else {
            sharedConstraints.erase(&data);
        }
        if (index + 1 != constraints.size()) {
            constraints[index] = std::move(constraints.back());
            placeConstraint(constraints[index].constraint, index);
        }
        constraints.pop_back();
    }
    // Every unknown in the tableau, in the order it joined. Unknowns first seen by another solver
    // are found through `sharedVariables`; the others carry their symbol themselves.
    std::vector<VariableEntry> variables;
    std::unordered_map<const void*, Symbol> sharedVariables;
    const std::uint64_t id = nextId();
    std::unordered_map<const void*, EditEntry> edits;
    SlotTable slots;
    std::vector<Symbol> infeasible;
    Row objective;
    // False while the objective may hold a negative coefficient the primal simplex would pivot
    // on. Most additions only give it positive weights, so the scan for one is skipped then.
    bool objectiveOptimal = true;
    std::unique_ptr<Row> artificial;
    Cells scratch{CellAllocator{&arena}};
    std::vector<Symbol> termSymbols;
    bool journaling = false;
    std::uint32_t journalEpoch = 0;
    std::vector<SavedSlot> journal;
    std::uint32_t visit = 0;

    static std::uint64_t nextId() {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }

    Symbol makeSymbol(Symbol::Type type) {
        const Symbol s{std::uint32_t(slots.size()), type};
        slots.add(type);
        return s;
    }
    Symbol symbolOf(std::uint32_t id) const { return {id, slots[id].type}; }

    Row* rowFor(const Symbol& s) {
        Slot& slot = slots[s.id];
        return slot.basic ? &slot.row : nullptr;
    }

    void save(std::uint32_t id) {
        if (!journaling) return;
        Slot& slot = slots[id];
        if (slot.savedIn == journalEpoch) return;
        slot.savedIn = journalEpoch;
        journal.push_back({id, slot.basic, slot.row});
    }

    void beginJournal() {
        journaling = true;
        ++journalEpoch;
        journal.clear();
    }

    void commitJournal() {
        journaling = false;
        journal.clear();
    }

    void rollbackJournal() {
        journaling = false;
        for (auto& saved : journal) {
            Slot& slot = slots[saved.id];
            slot.basic = saved.basic;
            slot.row = std::move(saved.row);
            if (slot.basic) {
                for (const auto& [s, c] : slot.row.cells()) addHolder(s, saved.id);
            }
        }
        journal.clear();
    }

    void addHolder(const Symbol& held, std::uint32_t holder) {
        slots[held.id].holders.push_back(holder, arena);
    }

    void setBasic(const Symbol& s, Row row) {
        save(s.id);
        Slot& slot = slots[s.id];
        slot.row = std::move(row);
        slot.basic = true;
        for (const auto& [cell, c] : slot.row.cells()) addHolder(cell, s.id);
    }

    Row takeRow(const Symbol& s) {
        save(s.id);
        Slot& slot = slots[s.id];
        slot.basic = false;
        Row row = std::move(slot.row);
        slot.row = Row();
        return row;
    }

    // The basic symbols whose rows hold `s`; drops stale and repeated entries from the list.
    // Walks over it must not depend on its order: ties are broken by symbol id, and rows that
    // turn infeasible are queued in id order (see sortInfeasibleFrom).
    const HolderList& holdersOf(const Symbol& s) {
        forEachHolder(s, [](std::uint32_t, Slot&, double) {});
        return slots[s.id].holders;
    }

    // Calls f(id, slot, coefficient of s) for each basic row that holds `s`, tidying the list.
    template <typename F>
    void forEachHolder(const Symbol& s, const F& f) {
        auto& list = slots[s.id].holders;
        ++visit;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::uint32_t id = list[i];
            Slot& slot = slots[id];
            if (slot.visited == visit || !slot.basic) continue;
            const double c = slot.row.coefficientFor(s);
            if (c == 0.0) continue;
            slot.visited = visit;
            list[kept++] = id;
            f(id, slot, c);
        }
        list.resize(kept);
    }

    void sortInfeasibleFrom(std::size_t first) {
        std::sort(infeasible.begin() + std::ptrdiff_t(first), infeasible.end());
    }

    Symbol symbolFor(const Variable& v) {
        Variable::Data& data = *v.data_;
        if (data.solver == id) return {data.symbol, Symbol::Type::external};
        // Looked up even when unclaimed: the solver that claimed it may have gone since.
        if (!sharedVariables.empty()) {
            auto it = sharedVariables.find(v.id());
            if (it != sharedVariables.end()) return it->second;
        }
        const Symbol s = makeSymbol(Symbol::Type::external);
        variables.push_back({v, s});
        if (data.solver == 0) {
            data.solver = id;
            data.symbol = s.id;
        } else {
            sharedVariables.emplace(v.id(), s);
        }
        return s;
    }

    // The row is kept with a non-negative constant. Its constant is summed first, in the order
    // the row would sum it, so a row that would come out negative is built negated from the
    // start instead of being flipped afterwards (rounding is symmetric: the cells are the same).
    Row createRow(const Constraint& constraint, Tag& tag) {
        const Expression& expr = constraint.expression();
        termSymbols.clear();
        double constant = expr.constant;
        std::size_t cells = 2;  // the marker and the other error symbol
        for (const auto& term : expr.terms) {
            if (nearZero(term.coefficient)) continue;
            const Symbol s = symbolFor(term.variable);
            termSymbols.push_back(s);
            if (const Row* definition = rowFor(s)) {
                constant += definition->constant() * term.coefficient;
                cells += definition->cells().size();
            } else {
                ++cells;
            }
        }
        const double sign = constant < 0.0 ? -1.0 : 1.0;
        // One allocation, with some room for what later substitutions add.
        Row row(sign * expr.constant, arena);
        row.reserve(cells + kRowSlack);
        std::size_t next = 0;
        for (const auto& term : expr.terms) {
            if (nearZero(term.coefficient)) continue;
            const Symbol s = termSymbols[next++];
            if (const Row* definition = rowFor(s)) {
                row.insert(*definition, sign * term.coefficient, scratch);
            } else {
                row.insert(s, sign * term.coefficient);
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
                row.insert(tag.marker, sign * coefficient);
                if (!required) {
                    tag.other = makeSymbol(Symbol::Type::error);
                    row.insert(tag.other, -sign * coefficient);
                    objective.insert(tag.other, weight);
                }
                break;
            }
            case Relation::equal:
                if (required) {
                    tag.marker = makeSymbol(Symbol::Type::dummy);
                    tag.markerCoefficient = 1.0;
                    row.insert(tag.marker, sign);
                } else {
                    tag.marker = makeSymbol(Symbol::Type::error);
                    tag.other = makeSymbol(Symbol::Type::error);
                    tag.markerCoefficient = -1.0;
                    row.insert(tag.marker, -sign);
                    row.insert(tag.other, sign);
                    objective.insert(tag.marker, weight);
                    objective.insert(tag.other, weight);
                }
                break;
        }
        return row;
    }

    // Of the row's unknowns, the one fewest rows hold: it is substituted into each of them.
    Symbol chooseSubject(const Row& row, const Tag& tag) const {
        Symbol best;
        std::size_t fewest = std::numeric_limits<std::size_t>::max();
        for (const auto& [s, c] : row.cells()) {
            if (s.type != Symbol::Type::external) continue;
            const std::size_t holders = slots[s.id].holders.size();
            if (holders < fewest) {
                best = s;
                fewest = holders;
                if (holders == 0) break;
            }
        }
        if (best.valid()) return best;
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

    // Replaces `s` by its definition in every row that holds it; `s` is about to become basic
    // or to leave the tableau, so afterwards no row holds it.
    void substitute(const Symbol& s, const Row& definition) {
        holdersOf(s);
        HolderList holders;
        holders.swap(slots[s.id].holders);
        const std::size_t firstInfeasible = infeasible.size();
        for (const std::uint32_t id : holders) {
            save(id);
            Slot& slot = slots[id];
            slot.row.substitute(s, definition, scratch, [&](const Symbol& added) { addHolder(added, id); });
            if (slot.type != Symbol::Type::external && slot.row.constant() < 0.0) infeasible.push_back(symbolOf(id));
        }
        sortInfeasibleFrom(firstInfeasible);
        holders.clear();
        slots[s.id].holders.swap(holders);  // keeps the buffer
        if (objective.substitute(s, definition, scratch)) objectiveOptimal = false;
        if (artificial) artificial->substitute(s, definition, scratch);
    }

    void pivot(const Symbol& leaving, const Symbol& entering) {
        Row row = takeRow(leaving);
        row.solveFor(leaving, entering);
        substitute(entering, row);
        setBasic(entering, std::move(row));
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
            forEachHolder(entering, [&](std::uint32_t id, const Slot& slot, double c) {
                if (slot.type == Symbol::Type::external || c >= 0.0) return;
                const double r = -slot.row.constant() / c;
                if (r < ratio || (r == ratio && id < leaving.id)) {
                    ratio = r;
                    leaving = symbolOf(id);
                }
            });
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
            const Row* row = rowFor(leaving);
            if (!row || nearZero(row->constant()) || row->constant() >= 0.0) continue;
            Symbol entering;
            double ratio = std::numeric_limits<double>::max();
            for (const auto& [s, c] : row->cells()) {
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
        setBasic(art, row);
        artificial = std::make_unique<Row>(row);
        optimize(*artificial);
        const bool success = nearZero(artificial->constant());
        artificial.reset();
        if (!success) return false;  // the caller restores the tableau
        if (const Row* artRow = rowFor(art)) {
            if (artRow->cells().empty()) {
                takeRow(art);
                return true;
            }
            const Symbol entering = anyPivotableSymbol(*artRow);
            if (!entering.valid()) return false;
            pivot(art, entering);
        }
        for (const std::uint32_t id : holdersOf(art)) {
            save(id);
            slots[id].row.remove(art);
        }
        slots[art.id].holders.clear();
        objective.remove(art);
        return true;
    }

    bool add(const Constraint& constraint) {
        if (indexOf(constraint) != kAbsent) return false;
        Tag tag;
        Row row = createRow(constraint, tag);
        Symbol subject = chooseSubject(row, tag);
        if (!subject.valid() && allDummies(row)) {
            if (!nearZero(row.constant())) return false;
            subject = tag.marker;
        }
        if (!subject.valid()) {
            // Only required constraints get here (others always have a negative error term).
            // The rows this touches are saved as they are first changed, to put back on refusal.
            Row savedObjective = objective;
            beginJournal();
            if (!addWithArtificialVariable(row)) {
                rollbackJournal();
                objective = std::move(savedObjective);
                objectiveOptimal = false;
                infeasible.clear();
                return false;
            }
            commitJournal();
        } else {
            row.solveFor(subject);
            substitute(subject, row);
            setBasic(subject, std::move(row));
        }
        insertConstraint(constraint, tag);
        optimizeObjective();
        return true;
    }

    void optimizeObjective() {
        if (objectiveOptimal) return;
        objectiveOptimal = optimize(objective);
    }

    void removeMarkerEffects(const Symbol& marker, double weight) {
        objectiveOptimal = false;
        if (const Row* row = rowFor(marker)) {
            objective.insert(*row, -weight, scratch);
        } else {
            objective.insert(marker, -weight);
        }
    }

    // The row to pivot the removed constraint's marker in with. A row that defines a dummy
    // (a redundant required equality, held at zero by the others) fixes the marker outright:
    // moving the marker any way would break that equality, and pivoting on it moves nothing,
    // so it goes first. Then the ratio rule: restricted rows the marker lowers, restricted rows
    // it raises, and last unrestricted ones.
    std::optional<Symbol> markerLeavingRow(const Symbol& marker) {
        const double dmax = std::numeric_limits<double>::max();
        double r1 = dmax, r2 = dmax;
        std::optional<Symbol> fixed, first, second, third;
        forEachHolder(marker, [&](std::uint32_t id, const Slot& slot, double c) {
            if (slot.type == Symbol::Type::dummy) {
                if (!fixed || id < fixed->id) fixed = symbolOf(id);
            } else if (slot.type == Symbol::Type::external) {
                if (!third || id < third->id) third = symbolOf(id);
            } else if (c < 0.0) {
                const double r = -slot.row.constant() / c;
                if (r < r1 || (r == r1 && first && id < first->id)) {
                    r1 = r;
                    first = symbolOf(id);
                }
            } else {
                const double r = slot.row.constant() / c;
                if (r < r2 || (r == r2 && second && id < second->id)) {
                    r2 = r;
                    second = symbolOf(id);
                }
            }
        });
        if (fixed) return fixed;
        if (first) return first;
        if (second) return second;
        return third;
    }

    bool remove(const Constraint& constraint) {
        const std::uint32_t index = indexOf(constraint);
        if (index == kAbsent) return false;
        const Tag tag = constraints[index].tag;
        eraseConstraint(index);
        if (tag.marker.type == Symbol::Type::error) removeMarkerEffects(tag.marker, constraint.strength());
        if (tag.other.type == Symbol::Type::error) removeMarkerEffects(tag.other, constraint.strength());
        if (rowFor(tag.marker)) {
            takeRow(tag.marker);
        } else if (auto leaving = markerLeavingRow(tag.marker)) {
            Row row = takeRow(*leaving);
            row.solveFor(*leaving, tag.marker);
            substitute(tag.marker, row);
        }
        optimizeObjective();
        return true;
    }

    // Shifts the tableau as if the constraint's expression constant grew by `delta`: the marker
    // takes the change (marker_new = marker_old − delta / k). Returns false when a row defining a
    // dummy (a redundant required equality) would stop holding.
    bool shiftConstant(const Tag& tag, double delta) {
        const double shift = delta / tag.markerCoefficient;
        bool dummyConflict = false;
        if (Row* row = rowFor(tag.marker)) {
            row->add(-shift);
            if (tag.marker.type == Symbol::Type::dummy && !nearZero(row->constant())) dummyConflict = true;
            if (tag.marker.restricted() && row->constant() < 0.0) infeasible.push_back(tag.marker);
            return !dummyConflict;
        }
        const std::size_t firstInfeasible = infeasible.size();
        forEachHolder(tag.marker, [&](std::uint32_t id, Slot& slot, double c) {
            slot.row.add(c * shift);
            if (slot.type == Symbol::Type::dummy && !nearZero(slot.row.constant())) dummyConflict = true;
            if (slot.type != Symbol::Type::external && slot.row.constant() < 0.0) infeasible.push_back(symbolOf(id));
        });
        sortInfeasibleFrom(firstInfeasible);
        return !dummyConflict;
    }

    void collectInfeasible() {
        infeasible.clear();
        for (std::uint32_t id = 1; id < slots.size(); ++id) {
            const Slot& slot = slots[id];
            if (slot.basic && symbolOf(id).restricted() && slot.row.constant() < 0.0 && !nearZero(slot.row.constant())) {
                infeasible.push_back(symbolOf(id));
            }
        }
    }

    bool holds(const Variable& v) const {
        const Variable::Data& data = *v.data_;
        return data.solver == id || (!sharedVariables.empty() && sharedVariables.count(v.id()) > 0);
    }

    // Takes over `o`'s tableau: its symbols are numbered after this one's, so rows, holders and
    // tags keep their order and only shift. The two share no symbol, so the rows side by side
    // are the solved form of both sets of constraints, and the sum of two optimal objectives over
    // separate symbols is optimal: nothing is pivoted.
    bool absorb(Impl& o) {
        if (!o.edits.empty() || o.artificial || o.journaling || !o.infeasible.empty()) return false;
        for (const auto& entry : o.variables) {
            if (holds(entry.variable)) return false;
        }
        for (const auto& entry : o.constraints) {
            if (indexOf(entry.constraint) != kAbsent) return false;
        }
        const std::uint32_t shift = std::uint32_t(slots.size()) - 1;
        const auto moved = [shift](const Symbol& sym) { return sym.valid() ? Symbol{sym.id + shift, sym.type} : sym; };
        for (std::uint32_t from = 1; from < o.slots.size(); ++from) {
            const Slot& source = o.slots[from];
            slots.add(source.type);
            Slot& target = slots[from + shift];
            target.basic = source.basic;
            if (source.basic) {
                Row row(source.row.constant(), arena);
                row.reserve(source.row.cells().size() + kRowSlack);
                for (const auto& [sym, c] : source.row.cells()) row.append(moved(sym), c);
                target.row = std::move(row);
            }
            for (const std::uint32_t holder : source.holders) target.holders.push_back(holder + shift, arena);
        }
        for (const auto& [sym, c] : o.objective.cells()) objective.append(moved(sym), c);
        objectiveOptimal = objectiveOptimal && o.objectiveOptimal;
        for (const auto& entry : o.variables) {
            const Symbol sym = moved(entry.symbol);
            variables.push_back({entry.variable, sym});
            Variable::Data& data = *entry.variable.data_;
            if (data.solver == o.id || data.solver == 0) {
                data.solver = id;
                data.symbol = sym.id;
            } else {
                sharedVariables.emplace(entry.variable.id(), sym);
            }
        }
        for (const auto& entry : o.constraints) {
            Tag tag = entry.tag;
            tag.marker = moved(tag.marker);
            tag.other = moved(tag.other);
            Constraint::Data& data = *entry.constraint.data_;
            if (data.solver == o.id) data.solver = 0;  // claimed again below, by this solver
            insertConstraint(entry.constraint, tag);
        }
        optimizeObjective();
        return true;
    }

    bool changeConstant(const Constraint& constraint, double constant) {
        auto& expr = constraint.data_->expression;
        const double delta = constant - expr.constant;
        const std::uint32_t index = indexOf(constraint);
        if (index == kAbsent || delta == 0.0) {
            expr.constant = constant;
            return true;
        }
        const Tag tag = constraints[index].tag;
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
bool Solver::hasConstraint(const Constraint& constraint) const { return impl_->indexOf(constraint) != Impl::kAbsent; }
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
    for (auto& entry : impl_->variables) {
        const auto* row = impl_->rowFor(entry.symbol);
        entry.variable.setValue(row ? row->constant() : 0.0);
    }
}

void Solver::reset() { impl_ = std::make_unique<Impl>(); }

bool Solver::absorb(Solver& other) {
    if (&other == this || !impl_->absorb(*other.impl_)) return false;
    other.reset();
    return true;
}

}  // namespace kartova::ui::layout

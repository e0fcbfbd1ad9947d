#include "platform/ui/layout/solver/solver.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <unordered_map>
#include <utility>

namespace ui::layout {

struct Variable::Data {
    QString name;
    double value = 0;
};

Variable::Variable()
    : _data(std::make_shared<Data>()) {}

Variable::Variable(const QString& name)
    : _data(std::make_shared<Data>(Data{name, 0})) {}

const QString& Variable::name() const {
    return _data->name;
}

double Variable::value() const {
    return _data->value;
}

Expression::Expression(double constant)
    : _constant(constant) {}

Expression::Expression(const Variable& variable)
    : _terms{Term{variable, 1}} {}

Expression::Expression(std::span<const Term> terms, double constant)
    : _terms(terms.begin(), terms.end())
    , _constant(constant) {}

Expression::Expression(Terms&& terms, double constant)
    : _terms(std::move(terms))
    , _constant(constant) {}

double Expression::value() const {
    double result = _constant;
    for (const Term& term : _terms) {
        result += term.coefficient * term.variable.value();
    }
    return result;
}

// a + factor * b, in at most one allocation: the layout engine builds an expression for every constraint.
static Expression sum(const Expression& a, const Expression& b, double factor) {
    Expression::Terms terms;
    terms.reserve(qsizetype(a.terms().size() + b.terms().size()));
    terms.append(a.terms().data(), qsizetype(a.terms().size()));
    for (const Term& term : b.terms()) {
        terms.push_back(Term{term.variable, term.coefficient * factor});
    }
    return {std::move(terms), a.constant() + b.constant() * factor};
}

Expression operator+(const Expression& a, const Expression& b) {
    return sum(a, b, 1);
}

Expression operator*(const Expression& e, double factor) {
    Expression::Terms terms(e.terms().begin(), e.terms().end());
    for (Term& term : terms) {
        term.coefficient *= factor;
    }
    return {std::move(terms), e.constant() * factor};
}

Expression operator*(double factor, const Expression& e) {
    return e * factor;
}

Expression operator-(const Expression& e) {
    return e * -1;
}

Expression operator-(const Expression& a, const Expression& b) {
    return sum(a, b, -1);
}

struct Constraint::Data {
    Expression expression;
    Relation relation;
    double priority;
};

Constraint::Constraint(const Expression& lhs, Relation relation, const Expression& rhs, double priority)
    : _data(std::make_shared<Data>(Data{lhs - rhs, relation, std::clamp(priority, 1.0, kPriorityRequired)})) {
}

const Expression& Constraint::expression() const {
    return _data->expression;
}

Relation Constraint::relation() const {
    return _data->relation;
}

double Constraint::priority() const {
    return _data->priority;
}

bool Constraint::sameButConstant(const Constraint& other) const {
    const std::span<const Term> x = expression().terms();
    const std::span<const Term> y = other.expression().terms();
    return relation() == other.relation() && priority() == other.priority() &&
           std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const Term& s, const Term& t) {
               return s.variable.identity() == t.variable.identity() && s.coefficient == t.coefficient;
           });
}

Constraint operator==(const Expression& lhs, const Expression& rhs) {
    return {lhs, Relation::Equal, rhs};
}

Constraint operator<=(const Expression& lhs, const Expression& rhs) {
    return {lhs, Relation::LessOrEqual, rhs};
}

Constraint operator>=(const Expression& lhs, const Expression& rhs) {
    return {lhs, Relation::GreaterOrEqual, rhs};
}

Constraint operator|(const Constraint& constraint, double priority) {
    return {constraint.expression(), constraint.relation(), Expression(), priority};
}

namespace {

constexpr double kEpsilon = 1e-8;
// Smaller coefficients are taken for round-off left by earlier pivots and never pivoted on: dividing
// by one would blow the row up.
constexpr double kPivotTolerance = 1e-6;
// A required constraint missed by less than this (in points) counts as holding.
constexpr double kSatisfiedTolerance = 1e-6;

[[nodiscard]] bool nearZero(double value) {
    return std::abs(value) < kEpsilon;
}

[[nodiscard]] bool isRequired(double priority) {
    return priority >= kPriorityRequired;
}

// A column of the tableau. Slack and error symbols are kept non-negative; dummies mark required
// equalities and must stay zero; externals are the user's variables and unrestricted.
class Symbol {
public:
    enum class Kind : std::uint8_t { Invalid, External, Slack, Error, Dummy };

    Symbol() = default;
    Symbol(std::uint64_t id, Kind kind)
        : _key(id << 3 | static_cast<std::uint64_t>(kind)) {}

    [[nodiscard]] Kind kind() const { return static_cast<Kind>(_key & 7); }
    [[nodiscard]] bool valid() const { return kind() != Kind::Invalid; }
    [[nodiscard]] bool external() const { return kind() == Kind::External; }
    [[nodiscard]] bool dummy() const { return kind() == Kind::Dummy; }
    [[nodiscard]] bool pivotable() const { return kind() == Kind::Slack || kind() == Kind::Error; }
    [[nodiscard]] std::uint64_t key() const { return _key; }
    [[nodiscard]] std::uint64_t id() const { return _key >> 3; }
    // One of 64 bits, for a row's quick test whether it may hold this symbol.
    [[nodiscard]] std::uint64_t bit() const { return std::uint64_t(1) << ((_key >> 3) & 63); }

    [[nodiscard]] bool operator==(const Symbol& other) const { return _key == other._key; }
    [[nodiscard]] bool operator<(const Symbol& other) const { return _key < other._key; }

private:
    std::uint64_t _key = 0;
};

// The bits a flat map hashes: never zero for a valid symbol or an object's address.
[[nodiscard]] std::uint64_t keyBits(Symbol symbol) {
    return symbol.key();
}
[[nodiscard]] std::uint64_t keyBits(const void* identity) {
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(identity));
}

// A hash map from Key to T with open addressing: the tableau looks symbols up for every cell it
// moves, and a node per entry costs more than the work around it. T must be cheap to make empty.
template <typename Key, typename T> class FlatMap {
public:
    [[nodiscard]] T* find(Key key) {
        if (_slots.empty()) {
            return nullptr;
        }
        const std::uint64_t bits = keyBits(key);
        for (std::size_t i = homeOfKey(bits);; i = next(i)) {
            if (_slots[i].key == bits) {
                return &_slots[i].value;
            }
            if (_slots[i].key == kEmpty) {
                return nullptr;
            }
        }
    }
    [[nodiscard]] const T* find(Key key) const { return const_cast<FlatMap*>(this)->find(key); }

    T& operator[](Key key) { return slotFor(keyBits(key)); }

    // Backward-shift deletion: the entries after it move up, so no tombstones build up.
    void erase(Key key) {
        if (_slots.empty()) {
            return;
        }
        const std::uint64_t bits = keyBits(key);
        std::size_t hole = homeOfKey(bits);
        for (; _slots[hole].key != bits; hole = next(hole)) {
            if (_slots[hole].key == kEmpty) {
                return;
            }
        }
        --_size;
        for (std::size_t i = next(hole); _slots[i].key != kEmpty; i = next(i)) {
            const std::size_t wanted = homeOfKey(_slots[i].key);
            // Move it into the hole unless its home lies cyclically in (hole, i].
            if ((i > hole && (wanted <= hole || wanted > i)) || (i < hole && wanted <= hole && wanted > i)) {
                _slots[hole] = std::move(_slots[i]);
                hole = i;
            }
        }
        _slots[hole] = Slot();
    }

    void clear() {
        _slots.clear();
        _size = 0;
    }

private:
    static constexpr std::uint64_t kEmpty = 0;

    struct Slot {
        std::uint64_t key = kEmpty;
        T value{};
    };

    T& slotFor(std::uint64_t bits) {
        if ((_size + 1) * 4 > _slots.size() * 3) {
            grow();
        }
        std::size_t i = homeOfKey(bits);
        for (; _slots[i].key != kEmpty; i = next(i)) {
            if (_slots[i].key == bits) {
                return _slots[i].value;
            }
        }
        ++_size;
        _slots[i].key = bits;
        return _slots[i].value;
    }

    [[nodiscard]] std::size_t homeOfKey(std::uint64_t bits) const {
        return std::size_t((bits * 0x9E3779B97F4A7C15ULL) >> _shift);
    }
    [[nodiscard]] std::size_t next(std::size_t i) const { return (i + 1) & (_slots.size() - 1); }

    void grow() {
        std::vector<Slot> old = std::move(_slots);
        const std::size_t capacity = old.empty() ? 128 : old.size() * 2;
        _slots = std::vector<Slot>(capacity);
        _shift = 64 - std::countr_zero(capacity);
        _size = 0;
        for (Slot& slot : old) {
            if (slot.key != kEmpty) {
                slotFor(slot.key) = std::move(slot.value);
            }
        }
    }

    std::vector<Slot> _slots;
    std::size_t _size = 0;
    int _shift = 64;
};

template <typename T> using SymbolMap = FlatMap<Symbol, T>;

// Entries kept contiguous and found by their key (the member kKey) through a flat index: no
// allocation per entry. Erasing one moves the last into its place, so a pointer to an entry lasts
// only until the next change.
template <typename Key, typename Entry, Key Entry::*kKey> class DenseTable {
public:
    [[nodiscard]] Entry* find(Key key) {
        const std::size_t* found = _index.find(key);
        return found == nullptr ? nullptr : &_entries[*found];
    }
    [[nodiscard]] const Entry* find(Key key) const { return const_cast<DenseTable*>(this)->find(key); }
    [[nodiscard]] const std::size_t* position(Key key) const { return _index.find(key); }
    [[nodiscard]] bool contains(Key key) const { return _index.find(key) != nullptr; }

    Entry& emplace(Entry entry) {
        _index[entry.*kKey] = _entries.size();
        _entries.push_back(std::move(entry));
        return _entries.back();
    }

    void erase(Key key) {
        const std::size_t* found = _index.find(key);
        if (found == nullptr) {
            return;
        }
        const std::size_t position = *found;
        _index.erase(key);
        if (position + 1 != _entries.size()) {
            _entries[position] = std::move(_entries.back());
            _index[_entries[position].*kKey] = position;
        }
        _entries.pop_back();
    }

    void reserve(std::size_t entries) { _entries.reserve(entries); }
    void clear() {
        _entries.clear();
        _index.clear();
    }

    [[nodiscard]] std::size_t size() const { return _entries.size(); }
    [[nodiscard]] Entry& operator[](std::size_t position) { return _entries[position]; }
    [[nodiscard]] Entry& back() { return _entries.back(); }
    [[nodiscard]] auto begin() { return _entries.begin(); }
    [[nodiscard]] auto end() { return _entries.end(); }
    [[nodiscard]] auto begin() const { return _entries.cbegin(); }
    [[nodiscard]] auto end() const { return _entries.cend(); }

private:
    std::vector<Entry> _entries;
    FlatMap<Key, std::size_t> _index;
};

// Up to this many cells, copying a merge's result back costs less than the allocation a swap of
// buffers leads to.
constexpr std::size_t kCopiedBackCells = 32;

// constant + sum(coefficient * symbol), cells sorted by symbol. As a tableau row it is the value of
// its basic symbol; as a new constraint it equals zero.
class Row {
public:
    struct Cell {
        Symbol symbol;
        double coefficient;
    };

    explicit Row(double constant = 0)
        : _constant(constant) {}

    [[nodiscard]] double constant() const { return _constant; }
    [[nodiscard]] const std::vector<Cell>& cells() const { return _cells; }
    void reserve(std::size_t cells) { _cells.reserve(cells); }

    [[nodiscard]] double coefficientFor(Symbol symbol) const {
        if ((_mask & symbol.bit()) == 0) {
            return 0;
        }
        auto it = find(symbol);
        return it != _cells.end() && it->symbol == symbol ? it->coefficient : 0;
    }

    void add(double value) { _constant += value; }

    void insert(Symbol symbol, double coefficient) {
        auto it = find(symbol);
        if (it != _cells.end() && it->symbol == symbol) {
            it->coefficient += coefficient;
            if (nearZero(it->coefficient)) {
                _cells.erase(it);
            }
        } else if (!nearZero(coefficient)) {
            _cells.insert(it, Cell{symbol, coefficient});
            _mask |= symbol.bit();
        }
    }

    // this += factor * other, without `skip`; the symbols this row did not hold before go to `added`,
    // if given.
    void insert(const Row& other, double factor, std::vector<Symbol>* added = nullptr, Symbol skip = {}) {
        _constant += other._constant * factor;
        // Rows merge all the time, through one scratch buffer.
        static thread_local std::vector<Cell> merged;
        merged.clear();
        merged.reserve(_cells.size() + other._cells.size());
        _mask = 0;
        auto mine = _cells.begin();
        auto theirs = other._cells.begin();
        while (mine != _cells.end() || theirs != other._cells.end()) {
            if (theirs == other._cells.end() || (mine != _cells.end() && mine->symbol < theirs->symbol)) {
                if (!(mine->symbol == skip)) {
                    _mask |= mine->symbol.bit();
                    merged.push_back(*mine);
                }
                ++mine;
                continue;
            }
            double coefficient = theirs->coefficient * factor;
            const bool held = mine != _cells.end() && mine->symbol == theirs->symbol;
            if (held) {
                coefficient += mine++->coefficient;
            }
            if (!nearZero(coefficient)) {
                _mask |= theirs->symbol.bit();
                merged.push_back(Cell{theirs->symbol, coefficient});
                if (!held && added != nullptr) {
                    added->push_back(theirs->symbol);
                }
            }
            ++theirs;
        }
        // A short row takes its cells back into its own buffer when they fit: swapping would hand it
        // the scratch's long buffer and leave a short one for the next long row (an objective level),
        // which would then allocate. A long row swaps: copying it back would cost more.
        if (merged.size() <= kCopiedBackCells && merged.size() <= _cells.capacity()) {
            _cells.assign(merged.begin(), merged.end());
        } else {
            _cells.swap(merged);
        }
    }

    void remove(Symbol symbol) {
        auto it = find(symbol);
        if (it != _cells.end() && it->symbol == symbol) {
            _cells.erase(it);
        }
    }

    void reverseSign() { scale(-1); }

    // From `0 = this` to `symbol = this'`.
    void solveFor(Symbol symbol) {
        auto it = find(symbol);
        const double coefficient = it->coefficient;
        _cells.erase(it);
        scale(-1 / coefficient);
    }

    // From `lhs = this` to `rhs = this'`.
    void solveFor(Symbol lhs, Symbol rhs) {
        insert(lhs, -1);
        solveFor(rhs);
    }

    // Replaces symbol by row; tells whether symbol occurred. New symbols go to `added`, if given.
    bool substitute(Symbol symbol, const Row& row, std::vector<Symbol>* added = nullptr) {
        if ((_mask & symbol.bit()) == 0) {
            return false;
        }
        auto it = find(symbol);
        if (it == _cells.end() || !(it->symbol == symbol)) {
            return false;
        }
        insert(row, it->coefficient, added, symbol); // drops symbol in the same pass
        return true;
    }

private:
    [[nodiscard]] std::vector<Cell>::iterator find(Symbol symbol) {
        return std::lower_bound(_cells.begin(), _cells.end(), symbol,
                                [](const Cell& cell, Symbol s) { return cell.symbol < s; });
    }
    [[nodiscard]] std::vector<Cell>::const_iterator find(Symbol symbol) const {
        return std::lower_bound(_cells.begin(), _cells.end(), symbol,
                                [](const Cell& cell, Symbol s) { return cell.symbol < s; });
    }

    void scale(double factor) {
        _constant *= factor;
        for (Cell& cell : _cells) {
            cell.coefficient *= factor;
        }
    }

    double _constant;
    std::vector<Cell> _cells;
    std::uint64_t _mask = 0; // bits of the symbols the cells hold, and maybe of some removed since
};

// The rows of the tableau by basic symbol. Kept contiguous, and in a large table with a column index:
// for each symbol, the basics of the rows that may hold it, so a pivot visits only the rows it
// changes. The index is kept loosely: a row that drops a symbol or leaves the table stays listed
// until the next look-up of that symbol, or until the index, grown to four times what the rows hold,
// is built anew: a rebuild lists every cell of every row, so it must stay rare.
class RowTable {
public:
    struct Entry {
        Symbol basic;
        Row row;
    };

    [[nodiscard]] Row* find(Symbol basic) {
        Entry* entry = _entries.find(basic);
        return entry == nullptr ? nullptr : &entry->row;
    }
    [[nodiscard]] const Row* find(Symbol basic) const {
        const Entry* entry = _entries.find(basic);
        return entry == nullptr ? nullptr : &entry->row;
    }

    void emplace(Symbol basic, Row row) {
        _entries.emplace(Entry{basic, std::move(row)});
        if (!_indexed && _entries.size() >= kIndexFrom) {
            _indexed = true;
            rebuildColumns();
            return;
        }
        // In the table first: a rebuild on the way lists it whole.
        for (const Row::Cell& cell : _entries.back().row.cells()) {
            list(cell.symbol, basic);
        }
    }

    Row take(Symbol basic) {
        Row row = std::move(_entries.find(basic)->row);
        erase(basic);
        return row;
    }

    void erase(Symbol basic) {
        _entries.erase(basic);
        if (_indexed && _entries.size() < kIndexFrom / 2) {
            dropColumns();
        }
    }

    // The rows that hold symbol, in table order (the order a walk over every row would meet them).
    // The list lives until the next call.
    [[nodiscard]] const std::vector<Entry*>& holding(Symbol symbol) { return rowsHolding(symbol, false); }

    // The same, for a symbol about to leave every row: its column goes.
    [[nodiscard]] const std::vector<Entry*>& leaving(Symbol symbol) { return rowsHolding(symbol, true); }

    // Replaces symbol by row wherever it occurs; calls changed(basic, row) for each row it changed.
    template <typename Changed> void substitute(Symbol symbol, const Row& row, const Changed& changed) {
        for (Entry* entry : leaving(symbol)) {
            _added.clear();
            entry->row.substitute(symbol, row, &_added);
            for (const Symbol added : _added) {
                list(added, entry->basic);
            }
            changed(entry->basic, entry->row);
        }
    }

    // Drops symbol from every row.
    void remove(Symbol symbol) {
        for (Entry* entry : leaving(symbol)) {
            entry->row.remove(symbol);
        }
    }

    void clear() {
        _entries.clear();
        dropColumns();
    }

    [[nodiscard]] auto begin() { return _entries.begin(); }
    [[nodiscard]] auto end() { return _entries.end(); }
    [[nodiscard]] auto begin() const { return _entries.begin(); }
    [[nodiscard]] auto end() const { return _entries.end(); }

private:
    const std::vector<Entry*>& rowsHolding(Symbol symbol, bool dropColumn) {
        _holding.clear();
        _positions.clear();
        if (!_indexed) {
            for (Entry& entry : _entries) {
                if (entry.row.coefficientFor(symbol) != 0) {
                    _holding.push_back(&entry);
                }
            }
            return _holding;
        }
        std::uint32_t* head = _columns.find(symbol);
        if (head == nullptr) {
            return _holding;
        }
        std::size_t listed = 0;
        for (std::uint32_t link = *head; link != kNoLink; link = _links[link].next) {
            ++listed;
            const std::size_t* position = _entries.position(_links[link].basic);
            if (position != nullptr && _entries[*position].row.coefficientFor(symbol) != 0) {
                _positions.push_back(*position);
            }
        }
        std::sort(_positions.begin(), _positions.end());
        _positions.erase(std::unique(_positions.begin(), _positions.end()), _positions.end());
        for (const std::size_t position : _positions) {
            _holding.push_back(&_entries[position]);
        }
        if (dropColumn) {
            unlistAll(symbol);
        } else if (_positions.size() != listed) { // some were stale: list only the rows that hold it
            unlistAll(symbol);
            for (const std::size_t position : _positions) {
                list(symbol, _entries[position].basic);
            }
        }
        return _holding;
    }

    // A column is a list of links in one pool, so listing a row under a symbol allocates nothing in
    // the steady state. Link 0 ends a list.
    struct Link {
        Symbol basic;
        std::uint32_t next;
    };
    static constexpr std::uint32_t kNoLink = 0;
    static constexpr std::size_t kFirstRebuild = 4096;
    // Below this many rows a walk over all of them, most turned away by their masks, costs less than
    // keeping the index; it is kept from here on, and dropped again below half as many.
    static constexpr std::size_t kIndexFrom = 1024;

    void list(Symbol symbol, Symbol basic) {
        if (!_indexed) {
            return;
        }
        std::uint32_t link = _freeLinks;
        if (link != kNoLink) {
            _freeLinks = _links[link].next;
        } else {
            if (_links.size() >= _rebuildAt) {
                rebuildColumns();
            }
            link = std::uint32_t(_links.size());
            _links.emplace_back();
        }
        std::uint32_t& head = _columns[symbol];
        _links[link] = Link{basic, head};
        head = link;
    }

    void dropColumns() {
        _indexed = false;
        _columns.clear();
        _links.resize(1);
        _freeLinks = kNoLink;
        _rebuildAt = kFirstRebuild;
    }

    // Lists every row under the symbols it holds now, dropping what was listed before.
    void rebuildColumns() {
        _columns.clear();
        _links.resize(1);
        _freeLinks = kNoLink;
        _rebuildAt = std::numeric_limits<std::size_t>::max();
        for (const Entry& entry : _entries) {
            for (const Row::Cell& cell : entry.row.cells()) {
                list(cell.symbol, entry.basic);
            }
        }
        _rebuildAt = std::max(kFirstRebuild, 4 * _links.size());
    }

    void unlistAll(Symbol symbol) {
        if (!_indexed) {
            return;
        }
        std::uint32_t* head = _columns.find(symbol);
        if (head == nullptr) {
            return;
        }
        for (std::uint32_t link = *head; link != kNoLink;) {
            const std::uint32_t next = _links[link].next;
            _links[link].next = _freeLinks;
            _freeLinks = link;
            link = next;
        }
        _columns.erase(symbol);
    }

    DenseTable<Symbol, Entry, &Entry::basic> _entries;
    SymbolMap<std::uint32_t> _columns; // first link of each symbol's column
    std::deque<Link> _links = std::deque<Link>(1);
    std::uint32_t _freeLinks = kNoLink;
    std::size_t _rebuildAt = kFirstRebuild;
    bool _indexed = false;
    std::vector<std::size_t> _positions; // scratch of holding()
    std::vector<Entry*> _holding;        // scratch of holding()
    std::vector<Symbol> _added;          // scratch of substitute()
};

// The sum of errors to minimise, one row per priority, compared from the highest priority down: no
// amount of error at a lower priority outweighs any error at a higher one.
class Objective {
public:
    Row& level(double priority) {
        _settled = false;
        Level& level = findLevel(priority);
        level.mayImprove = true;
        return level.row;
    }

    // A new error symbol weighs in with 1: a positive weight never makes the optimum improvable.
    void addWeight(double priority, Symbol fresh) { findLevel(priority).row.insert(fresh, 1); }

    void pruneEmptyLevels() {
        std::erase_if(_levels, [](const Level& level) { return level.row.cells().empty(); });
    }

    void substitute(Symbol symbol, const Row& row) {
        for (Level& level : _levels) {
            if (level.row.substitute(symbol, row)) {
                level.mayImprove = true;
                _settled = false;
            }
        }
    }

    void remove(Symbol symbol) {
        _settled = false;
        for (Level& level : _levels) {
            level.row.remove(symbol);
        }
    }

    // A symbol whose weight is below zero, so that raising it lowers the objective. Once none is
    // found, none is looked for again until the weights change in a way that could make one; a level
    // found without negative weights is passed over until a substitution changes it.
    [[nodiscard]] Symbol improvingSymbol() {
        if (_settled) {
            return {};
        }
        for (auto level = _levels.begin(); level != _levels.end(); ++level) {
            if (!level->mayImprove) {
                continue;
            }
            bool negative = false;
            for (const Row::Cell& cell : level->row.cells()) {
                if (cell.coefficient < -kPivotTolerance && !cell.symbol.dummy()) {
                    if (zeroAbove(level, cell.symbol)) {
                        return cell.symbol;
                    }
                    negative = true; // held back by a higher level, which may change
                }
            }
            level->mayImprove = negative;
        }
        _settled = true;
        return {};
    }

    // Orders weight(a) / da against weight(b) / db.
    [[nodiscard]] bool ratioLess(Symbol a, double da, Symbol b, double db) const {
        for (const Level& level : _levels) {
            const double ra = level.row.coefficientFor(a) / da;
            const double rb = level.row.coefficientFor(b) / db;
            if (std::abs(ra - rb) > kEpsilon) {
                return ra < rb;
            }
        }
        return false;
    }

    // The value of the single-level objective used to find a feasible start.
    [[nodiscard]] double firstLevelValue() const {
        return _levels.empty() ? 0 : _levels.front().row.constant();
    }

    void clear() {
        _levels.clear();
        _settled = false;
    }

private:
    struct Level {
        double priority;
        Row row;
        // False while the level holds no negative weight, as the last look found; removals and
        // positive weights keep it so.
        bool mayImprove = true;
    };

    Level& findLevel(double priority) {
        auto it = std::find_if(_levels.begin(), _levels.end(),
                               [priority](const Level& level) { return level.priority <= priority; });
        if (it == _levels.end() || it->priority != priority) {
            it = _levels.insert(it, Level{priority, Row()});
        }
        return *it;
    }

    [[nodiscard]] bool zeroAbove(std::vector<Level>::const_iterator end, Symbol symbol) const {
        return std::all_of(_levels.begin(), end, [symbol](const Level& level) {
            return std::abs(level.row.coefficientFor(symbol)) < kPivotTolerance;
        });
    }

    std::vector<Level> _levels; // highest priority first
    bool _settled = false;      // no improving symbol since the last look
};

struct InternalSolverError : std::logic_error {
    using std::logic_error::logic_error;
};

} // namespace

class Solver::Impl {
public:
    Impl() {
        // Enough for a screen's worth without growing.
        _variables.reserve(256);
        _constraints.reserve(256);
    }

    void addConstraint(const Constraint& constraint) {
        if (_constraints.contains(constraint.identity())) {
            throw DuplicateConstraint("constraint already added");
        }
        const std::uint64_t firstNewId = _nextId;
        Tag tag;
        Row row = createRow(constraint, tag);
        Symbol subject = chooseSubject(row, tag);
        if (!subject.valid() && allDummies(row)) {
            if (std::abs(row.constant()) >= kSatisfiedTolerance) {
                rejectVariables(constraint);
                throw UnsatisfiableConstraint("required constraint cannot hold");
            }
            subject = tag.marker;
        }
        if (subject.valid()) {
            row.solveFor(subject);
            if (subject.id() >= firstNewId) {
                // New with this constraint: no row holds it yet, only the objective may weigh it.
                _objective.substitute(subject, row);
            } else {
                substitute(subject, row);
            }
            _rows.emplace(subject, std::move(row));
        } else if (!addWithArtificialVariable(row)) {
            rejectVariables(constraint);
            optimize(_objective);
            throw UnsatisfiableConstraint("required constraint cannot hold");
        }
        _constraints.emplace(ConstraintEntry{constraint.identity(), constraint, tag});
        acceptVariables(constraint);
        optimize(_objective);
    }

    void removeConstraint(const Constraint& constraint) {
        const ConstraintEntry* entry = _constraints.find(constraint.identity());
        if (entry == nullptr) {
            throw UnknownConstraint("constraint not added");
        }
        const Tag tag = entry->tag;
        _constraints.erase(constraint.identity());
        removeErrorWeights(tag, constraint.priority());
        if (_rows.find(tag.marker) != nullptr) {
            _rows.erase(tag.marker);
        } else {
            const Symbol leaving = markerLeavingRow(tag.marker);
            if (leaving.valid()) {
                Row pivot = takeRow(leaving);
                pivot.solveFor(leaving, tag.marker);
                substitute(tag.marker, pivot);
            }
        }
        releaseVariables(constraint);
        optimize(_objective);
    }

    [[nodiscard]] bool hasConstraint(const Constraint& constraint) const {
        return _constraints.contains(constraint.identity());
    }

    // The constraint's marker stands for its constant: with the constant moved by d, the old marker
    // equals the new one plus d / m, m the marker's coefficient in the constraint's row. Replacing it
    // so throughout the tableau and restoring feasibility is the same as removing and adding.
    bool replaceConstant(const Constraint& constraint, const Constraint& replacement) {
        const ConstraintEntry* entry = _constraints.find(constraint.identity());
        if (entry == nullptr) {
            throw UnknownConstraint("constraint not added");
        }
        if (_constraints.contains(replacement.identity())) {
            throw DuplicateConstraint("constraint already added");
        }
        if (!constraint.sameButConstant(replacement) ||
            std::any_of(_edits.begin(), _edits.end(),
                        [&](const auto& edit) { return edit.second.constraint == constraint; })) {
            return false;
        }
        const Tag tag = entry->tag;
        const double shift = (replacement.expression().constant() - constraint.expression().constant()) /
                             markerCoefficient(constraint);
        try {
            if (!shiftMarker(tag.marker, shift)) {
                throw InternalSolverError("required equalities no longer agree");
            }
            dualOptimize();
        } catch (const InternalSolverError&) {
            // No feasible point: back to the constant it had.
            _infeasible.clear();
            shiftMarker(tag.marker, -shift);
            for (const auto& [basic, row] : _rows) {
                markIfInfeasible(basic, row);
            }
            dualOptimize();
            throw UnsatisfiableConstraint("required constraint cannot hold");
        }
        _constraints.erase(constraint.identity());
        _constraints.emplace(ConstraintEntry{replacement.identity(), replacement, tag});
        return true;
    }

    void addEditVariable(const Variable& variable, double priority) {
        if (_edits.contains(variable.identity())) {
            throw DuplicateEditVariable("edit variable already added");
        }
        if (isRequired(priority)) {
            throw RequiredEditVariable("edit variables take a priority below required");
        }
        const double current = currentValue(variable);
        const Constraint constraint(variable, Relation::Equal, current, priority);
        addConstraint(constraint);
        _edits.emplace(variable.identity(),
                       EditEntry{constraint, _constraints.find(constraint.identity())->tag, current});
    }

    void removeEditVariable(const Variable& variable) {
        auto edit = _edits.find(variable.identity());
        if (edit == _edits.end()) {
            throw UnknownEditVariable("not an edit variable");
        }
        const Constraint constraint = edit->second.constraint;
        _edits.erase(edit);
        removeConstraint(constraint);
    }

    [[nodiscard]] bool hasEditVariable(const Variable& variable) const {
        return _edits.contains(variable.identity());
    }

    // The edit constraint reads `variable - constant - plus + minus = 0`, so moving its constant by
    // delta is the same as replacing `plus` by `plus + delta` throughout the tableau.
    void suggestValue(const Variable& variable, double value) {
        auto edit = _edits.find(variable.identity());
        if (edit == _edits.end()) {
            throw UnknownEditVariable("not an edit variable");
        }
        const double delta = value - edit->second.constant;
        edit->second.constant = value;
        const Tag tag = edit->second.tag;
        if (Row* row = _rows.find(tag.marker)) {
            row->add(-delta);
            markIfInfeasible(tag.marker, *row);
        } else if (Row* other = _rows.find(tag.other)) {
            other->add(delta);
            markIfInfeasible(tag.other, *other);
        } else {
            for (RowTable::Entry* entry : _rows.holding(tag.marker)) {
                entry->row.add(entry->row.coefficientFor(tag.marker) * delta);
                markIfInfeasible(entry->basic, entry->row);
            }
        }
        dualOptimize();
    }

    void updateVariables() {
        for (VariableEntry& entry : _variables) {
            const Row* row = _rows.find(entry.symbol);
            entry.variable._data->value = row == nullptr ? 0 : row->constant();
        }
    }

    void reset() {
        _variables.clear();
        _constraints.clear();
        _edits.clear();
        _rows.clear();
        _objective.clear();
        _infeasible.clear();
    }

private:
    // The symbols a constraint added: its marker identifies its row; errors and slacks measure it.
    struct Tag {
        Symbol marker;
        Symbol other;
    };

    struct VariableEntry {
        const void* identity;
        Variable variable;
        Symbol symbol;
        int uses = 0;
    };

    struct ConstraintEntry {
        const void* identity;
        Constraint constraint;
        Tag tag;
    };

    struct EditEntry {
        Constraint constraint;
        Tag tag;
        double constant;
    };

    [[nodiscard]] Symbol newSymbol(Symbol::Kind kind) { return {_nextId++, kind}; }

    // The coefficient createRow gives the marker, before any change of sign.
    [[nodiscard]] static double markerCoefficient(const Constraint& constraint) {
        switch (constraint.relation()) {
        case Relation::Equal:
            return isRequired(constraint.priority()) ? 1 : -1;
        case Relation::LessOrEqual:
            return 1;
        case Relation::GreaterOrEqual:
            break;
        }
        return -1;
    }

    // marker_old = marker_new + shift, throughout the tableau. False when a row of dummies, which
    // ties required equalities together, moved off zero: they no longer agree.
    bool shiftMarker(Symbol marker, double shift) {
        const auto agrees = [](Symbol basic, const Row& row) {
            return !basic.dummy() || std::abs(row.constant()) < kSatisfiedTolerance;
        };
        if (Row* row = _rows.find(marker)) {
            row->add(-shift);
            markIfInfeasible(marker, *row);
            return agrees(marker, *row);
        }
        bool agree = true;
        for (RowTable::Entry* entry : _rows.holding(marker)) {
            entry->row.add(entry->row.coefficientFor(marker) * shift);
            markIfInfeasible(entry->basic, entry->row);
            agree = agree && agrees(entry->basic, entry->row);
        }
        return agree;
    }

    [[nodiscard]] Symbol variableSymbol(const Variable& variable) {
        if (const VariableEntry* entry = _variables.find(variable.identity())) {
            return entry->symbol;
        }
        return _variables
            .emplace(VariableEntry{variable.identity(), variable, newSymbol(Symbol::Kind::External)})
            .symbol;
    }

    void acceptVariables(const Constraint& constraint) {
        for (const Term& term : constraint.expression().terms()) {
            ++_variables.find(term.variable.identity())->uses;
        }
    }

    // Forgets variables a rejected constraint brought in; it never reached the tableau.
    void rejectVariables(const Constraint& constraint) {
        for (const Term& term : constraint.expression().terms()) {
            const VariableEntry* entry = _variables.find(term.variable.identity());
            if (entry != nullptr && entry->uses == 0) {
                _variables.erase(term.variable.identity());
            }
        }
    }

    // A variable no constraint mentions any more is free and leaves the tableau.
    void releaseVariables(const Constraint& constraint) {
        for (const Term& term : constraint.expression().terms()) {
            VariableEntry* entry = _variables.find(term.variable.identity());
            if (--entry->uses == 0) {
                _rows.erase(entry->symbol);
                _variables.erase(term.variable.identity());
            }
        }
    }

    [[nodiscard]] double currentValue(const Variable& variable) const {
        const VariableEntry* entry = _variables.find(variable.identity());
        if (entry == nullptr) {
            return variable.value();
        }
        const Row* row = _rows.find(entry->symbol);
        return row == nullptr ? 0 : row->constant();
    }

    // The constraint in terms of the current parametric symbols, plus its slack, error or dummy
    // symbols, with a constant of at least zero.
    [[nodiscard]] Row createRow(const Constraint& constraint, Tag& tag) {
        const Expression& expression = constraint.expression();
        Row row(expression.constant());
        row.reserve(expression.terms().size() + 2); // and a marker, maybe an error
        for (const Term& term : expression.terms()) {
            const Symbol symbol = variableSymbol(term.variable);
            if (nearZero(term.coefficient)) {
                continue;
            }
            if (const Row* basic = _rows.find(symbol)) {
                row.insert(*basic, term.coefficient);
            } else {
                row.insert(symbol, term.coefficient);
            }
        }
        const double priority = constraint.priority();
        const bool required = isRequired(priority);
        if (constraint.relation() == Relation::Equal) {
            if (required) {
                tag.marker = newSymbol(Symbol::Kind::Dummy);
                row.insert(tag.marker, 1);
            } else {
                tag.marker = newSymbol(Symbol::Kind::Error);
                tag.other = newSymbol(Symbol::Kind::Error);
                row.insert(tag.marker, -1);
                row.insert(tag.other, 1);
                _objective.addWeight(priority, tag.marker);
                _objective.addWeight(priority, tag.other);
            }
        } else {
            // e <= 0 becomes e + slack = 0; e >= 0 becomes e - slack = 0.
            const double direction = constraint.relation() == Relation::LessOrEqual ? 1 : -1;
            tag.marker = newSymbol(Symbol::Kind::Slack);
            row.insert(tag.marker, direction);
            if (!required) {
                tag.other = newSymbol(Symbol::Kind::Error);
                row.insert(tag.other, -direction);
                _objective.addWeight(priority, tag.other);
            }
        }
        if (row.constant() < 0) {
            row.reverseSign();
        }
        return row;
    }

    // An unrestricted variable, else one of the constraint's own new restricted symbols whose
    // coefficient is negative (so the solved row keeps a constant of at least zero).
    [[nodiscard]] static Symbol chooseSubject(const Row& row, const Tag& tag) {
        for (const Row::Cell& cell : row.cells()) {
            if (cell.symbol.external() && std::abs(cell.coefficient) >= kPivotTolerance) {
                return cell.symbol;
            }
        }
        for (const Symbol symbol : {tag.marker, tag.other}) {
            if (symbol.valid() && symbol.pivotable() && row.coefficientFor(symbol) < 0) {
                return symbol;
            }
        }
        return {};
    }

    [[nodiscard]] static bool allDummies(const Row& row) {
        return std::all_of(row.cells().begin(), row.cells().end(),
                           [](const Row::Cell& cell) { return cell.symbol.dummy(); });
    }

    // Finds a feasible basis for a row no symbol can be solved for directly, by minimising an
    // artificial variable standing for it. False when the row cannot reach zero.
    bool addWithArtificialVariable(const Row& row) {
        const Symbol artificial = newSymbol(Symbol::Kind::Slack);
        _rows.emplace(artificial, row);
        Objective objective;
        objective.level(0) = row;
        _artificial = &objective;
        optimize(objective);
        _artificial = nullptr;
        if (std::abs(objective.firstLevelValue()) >= kSatisfiedTolerance) {
            _rows.erase(artificial); // still basic: dropping its row drops the constraint
            return false;
        }
        if (_rows.find(artificial) != nullptr) {
            Row pivot = _rows.take(artificial);
            if (const Symbol entering = enteringForArtificial(pivot); entering.valid()) {
                pivot.solveFor(artificial, entering);
                substitute(entering, pivot);
                _rows.emplace(entering, std::move(pivot));
            }
        }
        _rows.remove(artificial);
        _objective.remove(artificial);
        return true;
    }

    // The largest slack or error coefficient, else the largest dummy one: a row of dummies only ties
    // required equalities together and must stay in the tableau so that removing one of them keeps
    // the other. Invalid when every coefficient is round-off.
    [[nodiscard]] static Symbol enteringForArtificial(const Row& row) {
        Symbol best;
        double bestMagnitude = kPivotTolerance;
        for (const bool pivotable : {true, false}) {
            for (const Row::Cell& cell : row.cells()) {
                if (cell.symbol.pivotable() == pivotable && std::abs(cell.coefficient) >= bestMagnitude) {
                    best = cell.symbol;
                    bestMagnitude = std::abs(cell.coefficient);
                }
            }
            if (best.valid()) {
                return best;
            }
        }
        return best;
    }

    void removeErrorWeights(const Tag& tag, double priority) {
        if (isRequired(priority)) {
            return;
        }
        for (const Symbol symbol : {tag.marker, tag.other}) {
            if (!symbol.valid() || symbol.kind() != Symbol::Kind::Error) {
                continue;
            }
            Row& level = _objective.level(priority);
            if (const Row* row = _rows.find(symbol)) {
                level.insert(*row, -1);
            } else {
                level.insert(symbol, -1);
            }
        }
        _objective.pruneEmptyLevels();
    }

    // The row to pivot a removed constraint's marker into while keeping every restricted row
    // feasible; an unrestricted row only when no restricted one holds the marker. A row whose basic
    // is a dummy ties required equalities together and holds dummies only; it comes first, since
    // pivoting elsewhere would bring other symbols into it and move a required equality off zero.
    [[nodiscard]] Symbol markerLeavingRow(Symbol marker) {
        Symbol byDecrease;
        Symbol byIncrease;
        Symbol unrestricted;
        double decreaseRatio = 0;
        double increaseRatio = 0;
        std::size_t unrestrictedSize = 0;
        for (const RowTable::Entry* entry : _rows.holding(marker)) {
            const Symbol basic = entry->basic;
            const Row& row = entry->row;
            const double coefficient = row.coefficientFor(marker);
            if (std::abs(coefficient) < kPivotTolerance) {
                continue;
            }
            if (basic.dummy()) {
                return basic;
            }
            if (basic.external()) {
                // The shortest row makes the cheapest substitution everywhere else.
                if (!unrestricted.valid() || row.cells().size() < unrestrictedSize) {
                    unrestricted = basic;
                    unrestrictedSize = row.cells().size();
                }
            } else if (coefficient < 0) {
                const double ratio = -row.constant() / coefficient;
                if (!byDecrease.valid() || ratio < decreaseRatio) {
                    decreaseRatio = ratio;
                    byDecrease = basic;
                }
            } else {
                const double ratio = row.constant() / coefficient;
                if (!byIncrease.valid() || ratio < increaseRatio) {
                    increaseRatio = ratio;
                    byIncrease = basic;
                }
            }
        }
        if (byDecrease.valid()) {
            return byDecrease;
        }
        return byIncrease.valid() ? byIncrease : unrestricted;
    }

    [[nodiscard]] Row takeRow(Symbol basic) { return _rows.take(basic); }

    void substitute(Symbol symbol, const Row& row) {
        _rows.substitute(symbol, row,
                         [this](Symbol basic, const Row& changed) { markIfInfeasible(basic, changed); });
        _objective.substitute(symbol, row);
        if (_artificial != nullptr) {
            _artificial->substitute(symbol, row);
        }
    }

    // Round-off below zero is not worth a pivot, and may have none to offer.
    void markIfInfeasible(Symbol basic, const Row& row) {
        if (!basic.external() && row.constant() < -kEpsilon) {
            _infeasible.push_back(basic);
        }
    }

    void pivot(Symbol leaving, Symbol entering) {
        Row row = takeRow(leaving);
        row.solveFor(leaving, entering);
        substitute(entering, row);
        _rows.emplace(entering, std::move(row));
    }

    // Primal simplex: from a feasible tableau to the optimum of objective.
    void optimize(Objective& objective) {
        for (Symbol entering = objective.improvingSymbol(); entering.valid();
             entering = objective.improvingSymbol()) {
            Symbol leaving;
            double best = 0;
            for (const RowTable::Entry* entry : _rows.holding(entering)) {
                const Symbol basic = entry->basic;
                const Row& row = entry->row;
                if (basic.external()) {
                    continue;
                }
                const double coefficient = row.coefficientFor(entering);
                if (coefficient > -kPivotTolerance) {
                    continue;
                }
                const double ratio = -row.constant() / coefficient;
                if (!leaving.valid() || ratio < best || (ratio == best && basic < leaving)) {
                    best = ratio;
                    leaving = basic;
                }
            }
            if (!leaving.valid()) {
                throw InternalSolverError("objective is unbounded");
            }
            pivot(leaving, entering);
        }
    }

    // Dual simplex: from an optimal tableau with some negative restricted rows back to feasibility.
    void dualOptimize() {
        while (!_infeasible.empty()) {
            const Symbol leaving = _infeasible.back();
            _infeasible.pop_back();
            const Row* row = _rows.find(leaving);
            if (row == nullptr || row->constant() >= -kEpsilon) {
                continue;
            }
            Symbol entering;
            double enteringCoefficient = 0;
            for (const Row::Cell& cell : row->cells()) {
                if (cell.coefficient > kPivotTolerance && !cell.symbol.dummy() &&
                    (!entering.valid() ||
                     _objective.ratioLess(cell.symbol, cell.coefficient, entering, enteringCoefficient))) {
                    entering = cell.symbol;
                    enteringCoefficient = cell.coefficient;
                }
            }
            if (!entering.valid()) {
                throw InternalSolverError("dual optimisation failed");
            }
            pivot(leaving, entering);
        }
    }

    DenseTable<const void*, VariableEntry, &VariableEntry::identity> _variables;
    DenseTable<const void*, ConstraintEntry, &ConstraintEntry::identity> _constraints;
    std::unordered_map<const void*, EditEntry> _edits;
    RowTable _rows;
    Objective _objective;
    Objective* _artificial = nullptr;
    std::vector<Symbol> _infeasible;
    std::uint64_t _nextId = 1;
};

Solver::Solver()
    : _impl(std::make_unique<Impl>()) {}

Solver::~Solver() = default;

void Solver::addConstraint(const Constraint& constraint) {
    _impl->addConstraint(constraint);
}

void Solver::removeConstraint(const Constraint& constraint) {
    _impl->removeConstraint(constraint);
}

bool Solver::replaceConstant(const Constraint& constraint, const Constraint& replacement) {
    return _impl->replaceConstant(constraint, replacement);
}

bool Solver::hasConstraint(const Constraint& constraint) const {
    return _impl->hasConstraint(constraint);
}

void Solver::addEditVariable(const Variable& variable, double priority) {
    _impl->addEditVariable(variable, priority);
}

void Solver::removeEditVariable(const Variable& variable) {
    _impl->removeEditVariable(variable);
}

bool Solver::hasEditVariable(const Variable& variable) const {
    return _impl->hasEditVariable(variable);
}

void Solver::suggestValue(const Variable& variable, double value) {
    _impl->suggestValue(variable, value);
}

void Solver::updateVariables() {
    _impl->updateVariables();
}

void Solver::reset() {
    _impl->reset();
}

} // namespace ui::layout

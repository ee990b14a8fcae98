#pragma once

#include "objectdb/Notifications.hpp"
#include "objectdb/Object.hpp"
#include "objectdb/Predicate.hpp"

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::db {

/// Walks a collection that answers operator[] by position (results, lists): elements load one
/// at a time, on access.
template <class Collection, class T>
class IndexIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = T;
    IndexIterator(const Collection* collection, std::size_t index) : collection_(collection), index_(index) {}
    T operator*() const { return (*collection_)[index_]; }
    IndexIterator& operator++() {
        ++index_;
        return *this;
    }
    bool operator==(const IndexIterator& other) const { return index_ == other.index_; }

private:
    const Collection* collection_;
    std::size_t index_;
};

namespace detail {
struct ResultsState;
}

/// A lazy, live query over one record type: all records of the type, the elements of a list,
/// or the records linking to one record; filtered, sorted and made distinct. Nothing runs
/// until it is read: count() has SQLite count the rows (no record or id is read), access to
/// the first rows reads only their ids, any other access (or a walk from begin()) reads every
/// matching id once; elements load a page of rows at a time in one read as they are accessed
/// (each row alone inside a write), and ids, counts and pages are read again
/// after each commit, so a result follows later commits. A result whose predicate failed (unknown property, bad text) is
/// empty and reports error().
class ResultsCore {
public:
    ResultsCore() = default;
    explicit ResultsCore(std::shared_ptr<detail::ResultsState> state) : state_(std::move(state)) {}

    std::size_t count() const;
    std::size_t size() const { return count(); }
    bool isEmpty() const { return count() == 0; }
    /// The element at `index`; throws std::out_of_range past the end.
    Object at(std::size_t index) const;
    Object first() const;  // empty handle when empty
    Object last() const;
    std::optional<std::size_t> indexOf(const Object& object) const;
    /// Reads every matching id now (a walk over all elements needs them all).
    void loadAll() const;

    ResultsCore filter(const Predicate& predicate) const;
    template <class... A>
    ResultsCore filter(std::string_view format, const A&... args) const {
        return filter(Predicate::format(format, args...));
    }
    /// Sorts by the keys in order; ties keep the previous order (storage or list order).
    ResultsCore sorted(std::vector<SortDescriptor> keys) const;
    ResultsCore sorted(std::string keyPath, bool ascending = true) const {
        return sorted(std::vector<SortDescriptor>{{std::move(keyPath), ascending}});
    }
    /// Keeps the first record of each combination of values of the key paths.
    ResultsCore distinct(std::vector<std::string> keyPaths) const;

    std::optional<Value> min(std::string_view property) const;
    std::optional<Value> max(std::string_view property) const;
    /// Integer sum for integer properties, double otherwise; 0 when empty.
    Value sum(std::string_view property) const;
    std::optional<double> average(std::string_view property) const;

    /// Writes one scalar property of every record of the result (write transaction needed).
    void setValue(std::string_view property, const Value& value) const;
    /// Deletes every record of the result (write transaction needed).
    void deleteAll() const;

    /// Delivers the initial state and then one CollectionChange per commit that changes the
    /// result (see Database for the delivery thread).
    NotificationToken observe(std::function<void(const ResultsCore&, const CollectionChange&)> callback) const;

    const std::string& error() const;
    /// Ranges over the records of its type themselves (not a list's elements or a record's
    /// backlinks) and keeps every one that matches (no distinct): filtering it further selects
    /// the same records, in the same order, as the same predicates over the type would.
    bool isFilteredType() const;
    const ObjectSchema* objectSchema() const;
    Database* database() const;
    const std::shared_ptr<detail::ResultsState>& state() const { return state_; }

private:
    std::shared_ptr<detail::ResultsState> state_;
};

/// The typed view of a result: elements are T handles.
template <class T>
class Results {
public:
    Results() = default;
    explicit Results(ResultsCore core) : core_(std::move(core)) {}

    std::size_t count() const { return core_.count(); }
    std::size_t size() const { return core_.count(); }
    bool isEmpty() const { return core_.isEmpty(); }
    T operator[](std::size_t i) const { return T(core_.at(i)); }
    T at(std::size_t i) const { return T(core_.at(i)); }
    std::optional<T> first() const { return wrap(core_.first()); }
    std::optional<T> last() const { return wrap(core_.last()); }
    std::optional<std::size_t> indexOf(const Object& o) const { return core_.indexOf(o); }

    Results filter(const Predicate& p) const { return Results(core_.filter(p)); }
    template <class... A>
    Results filter(std::string_view format, const A&... args) const {
        return Results(core_.filter(Predicate::format(format, args...)));
    }
    Results sorted(std::vector<SortDescriptor> keys) const { return Results(core_.sorted(std::move(keys))); }
    Results sorted(std::string keyPath, bool ascending = true) const {
        return Results(core_.sorted(std::move(keyPath), ascending));
    }
    Results distinct(std::vector<std::string> keyPaths) const { return Results(core_.distinct(std::move(keyPaths))); }

    std::optional<Value> min(std::string_view p) const { return core_.min(p); }
    std::optional<Value> max(std::string_view p) const { return core_.max(p); }
    Value sum(std::string_view p) const { return core_.sum(p); }
    std::optional<double> average(std::string_view p) const { return core_.average(p); }
    void setValue(std::string_view p, const Value& v) const { core_.setValue(p, v); }
    void deleteAll() const { core_.deleteAll(); }

    NotificationToken observe(std::function<void(const Results&, const CollectionChange&)> callback) const {
        return core_.observe(
            [cb = std::move(callback)](const ResultsCore& r, const CollectionChange& c) { cb(Results(r), c); });
    }

    const std::string& error() const { return core_.error(); }
    const ResultsCore& core() const { return core_; }

    using iterator = IndexIterator<Results, T>;
    iterator begin() const {
        core_.loadAll();
        return iterator(this, 0);
    }
    iterator end() const { return iterator(this, count()); }

private:
    static std::optional<T> wrap(Object o) {
        if (o.isNull()) return std::nullopt;
        return T(std::move(o));
    }
    ResultsCore core_;
};

template <class T>
Results<T> Object::backlinks(std::string_view name) const {
    return Results<T>(backlinksCore(name));
}

}  // namespace kartova::db

#pragma once

#include "objectdb/Object.hpp"
#include "objectdb/Results.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>

namespace kartova::db {

/// A list property of one record: links, strings or integers, in order. On an unmanaged
/// record it is a plain in-memory list; on a managed one it loads on first access (and again
/// after each commit) and changes need a write transaction.
class ListCore {
public:
    ListCore() = default;
    ListCore(std::shared_ptr<detail::ObjectState> owner, int propertyIndex)
        : owner_(std::move(owner)), property_(propertyIndex) {}

    std::size_t count() const;
    std::size_t size() const { return count(); }
    bool isEmpty() const { return count() == 0; }
    /// Elements of a list of links.
    Object objectAt(std::size_t index) const;
    /// Elements of a list of strings or integers.
    Value valueAt(std::size_t index) const;

    void append(const Object& object) const { insert(count(), object); }
    void appendValue(const Value& value) const { insertValue(count(), value); }
    void insert(std::size_t index, const Object& object) const;
    void insertValue(std::size_t index, const Value& value) const;
    void remove(std::size_t index) const;
    void removeAll() const;
    std::optional<std::size_t> indexOf(const Object& object) const;

    /// The linked records as a result in list order (lists of links only).
    ResultsCore asResults() const;
    ResultsCore filter(const Predicate& predicate) const { return asResults().filter(predicate); }
    ResultsCore sorted(std::vector<SortDescriptor> keys) const { return asResults().sorted(std::move(keys)); }

    NotificationToken observe(std::function<void(const CollectionChange&)> callback) const;

    const Property& property() const;
    const std::shared_ptr<detail::ObjectState>& owner() const { return owner_; }
    int propertyIndex() const { return property_; }

private:
    std::shared_ptr<detail::ObjectState> owner_;
    int property_ = -1;
};

/// The typed view of a list: T is a record class, std::string or std::int64_t.
template <class T>
class List {
public:
    static constexpr bool kRecords = std::is_base_of_v<Object, T>;

    List() = default;
    explicit List(ListCore core) : core_(std::move(core)) {}

    std::size_t count() const { return core_.count(); }
    std::size_t size() const { return core_.count(); }
    bool isEmpty() const { return core_.isEmpty(); }
    T operator[](std::size_t i) const {
        if constexpr (kRecords) {
            return T(core_.objectAt(i));
        } else {
            return detail::fromValue<T>(core_.valueAt(i));
        }
    }
    std::optional<T> first() const {
        if (isEmpty()) return std::nullopt;
        return (*this)[0];
    }
    void append(const T& v) const {
        if constexpr (kRecords) {
            core_.append(v);
        } else {
            core_.appendValue(Value(v));
        }
    }
    void insert(std::size_t i, const T& v) const {
        if constexpr (kRecords) {
            core_.insert(i, v);
        } else {
            core_.insertValue(i, Value(v));
        }
    }
    void remove(std::size_t i) const { core_.remove(i); }
    void removeAll() const { core_.removeAll(); }
    std::optional<std::size_t> indexOf(const Object& o) const { return core_.indexOf(o); }

    Results<T> asResults() const { return Results<T>(core_.asResults()); }
    Results<T> filter(const Predicate& p) const { return Results<T>(core_.filter(p)); }
    template <class... A>
    Results<T> filter(std::string_view format, const A&... args) const {
        return Results<T>(core_.filter(Predicate::format(format, args...)));
    }
    Results<T> sorted(std::vector<SortDescriptor> keys) const { return Results<T>(core_.sorted(std::move(keys))); }
    NotificationToken observe(std::function<void(const CollectionChange&)> cb) const {
        return core_.observe(std::move(cb));
    }
    const ListCore& core() const { return core_; }

    using iterator = IndexIterator<List, T>;
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, count()); }

private:
    ListCore core_;
};

template <class T>
List<T> Object::list(std::string_view name) const {
    return List<T>(listCore(name));
}

}  // namespace kartova::db

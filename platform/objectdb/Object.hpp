#pragma once

#include "foundation/Json.hpp"
#include "objectdb/Notifications.hpp"
#include "objectdb/Schema.hpp"
#include "objectdb/Value.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace kartova::db {

class Database;
class ListCore;
class ResultsCore;
template <class T>
class List;
template <class T>
class Results;

namespace detail {
struct ObjectState;
}

/// A handle on one record. Copies share the record: a change through one copy is seen by all.
/// An unmanaged record lives only in memory (a plain value); Database::add makes it managed,
/// after which reads come from its database (cached, reloaded after each commit) and writes
/// need a write transaction. A managed record whose row was deleted is invalidated: reads
/// give the property defaults and writes throw.
///
/// Typed record classes derive from Record<T> and read their properties by name:
///     std::string productName() const { return get<std::string>("productName"); }
class Object {
public:
    /// An empty handle (no record); only isNull() may be asked.
    Object() = default;
    /// A new unmanaged record of the given type, every property at its default.
    explicit Object(const ObjectSchema& schema);
    explicit Object(std::shared_ptr<detail::ObjectState> state) : state_(std::move(state)) {}

    bool isNull() const { return state_ == nullptr; }
    const ObjectSchema& objectSchema() const;
    bool isManaged() const;
    bool isInvalidated() const;
    /// The database of a managed record, else nullptr.
    Database* database() const;
    /// Both handles denote the same record (same row of the same file, or the same unmanaged
    /// record).
    bool isSameObject(const Object& other) const;

    // --- Scalars -----------------------------------------------------------------------
    /// A scalar property's value (null for an absent optional). Throws Error for an unknown
    /// or non-scalar property.
    Value value(std::string_view name) const;
    Value value(int propertyIndex) const;
    /// Writes a scalar property; the value is converted to the property's type (Error when it
    /// cannot be). Managed records need a write transaction.
    void setValue(std::string_view name, const Value& value);
    void setValue(int propertyIndex, const Value& value);
    /// Writes a scalar property from text ("12", "1.5", "true"/"1", ISO dates or seconds);
    /// empty text clears an optional property. Throws Error when the text does not convert.
    void setValueFromText(std::string_view name, std::string_view text);

    template <class T>
    T get(std::string_view name) const;
    template <class T>
    void set(std::string_view name, const T& value) {
        setValue(name, Value(value));
    }

    // --- Links and lists ------------------------------------------------------------------
    /// The record a to-one link points at; an empty handle when the link is nil.
    Object linkedObject(std::string_view name) const;
    template <class T>
    std::optional<T> link(std::string_view name) const {
        Object o = linkedObject(name);
        if (o.isNull()) return std::nullopt;
        return T(std::move(o));
    }
    /// Sets or clears (empty handle) a to-one link. An unmanaged target is added to the
    /// database when this record is managed.
    void setLink(std::string_view name, const Object& target);
    /// A list property (of links, strings or integers).
    ListCore listCore(std::string_view name) const;
    template <class T>
    List<T> list(std::string_view name) const;
    /// The records whose link or list property points at this record (a backlinks property).
    ResultsCore backlinksCore(std::string_view name) const;
    template <class T>
    Results<T> backlinks(std::string_view name) const;

    // --- Dictionaries ---------------------------------------------------------------------
    /// Every stored property by name: links as nested dictionaries (null when nil), lists as
    /// arrays, dates as seconds since 1970, data as base64 text. Cycles stop at a record
    /// already being written (given as its primary key, or null).
    Json toDictionary() const;

    /// Delivers ObjectChange after each commit that deletes or writes this record (managed
    /// records only; see Database for the delivery thread).
    NotificationToken observe(std::function<void(const ObjectChange&)> callback) const;

    const std::shared_ptr<detail::ObjectState>& state() const { return state_; }

protected:
    std::shared_ptr<detail::ObjectState> state_;
};

/// Base of a typed record class T with `static const ObjectSchema& schema()`.
template <class T>
class Record : public Object {
public:
    /// A new unmanaged record.
    Record() : Object(T::schema()) {}
    /// A typed view of a record handle (of type T or a type that extends T).
    explicit Record(Object object) : Object(std::move(object)) {}
};

// --- Implementation of the typed getter ----------------------------------------------------

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
    using type = T;
};

template <class T>
T fromValue(const Value& v) {
    if constexpr (IsOptional<T>::value) {
        if (v.isNull()) return std::nullopt;
        return fromValue<typename IsOptional<T>::type>(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        return v.asBool();
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(v.asInt().value_or(0));
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(v.asDouble().value_or(0.0));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return v.asString();
    } else if constexpr (std::is_same_v<T, Date>) {
        auto d = v.getIf<Date>();
        return d ? *d : Date{};
    } else if constexpr (std::is_same_v<T, Blob>) {
        auto b = v.getIf<Blob>();
        return b ? *b : Blob{};
    } else if constexpr (std::is_same_v<T, Value>) {
        return v;
    } else {
        static_assert(sizeof(T) == 0, "unsupported property type");
    }
}
}  // namespace detail

template <class T>
T Object::get(std::string_view name) const {
    return detail::fromValue<T>(value(name));
}

}  // namespace kartova::db

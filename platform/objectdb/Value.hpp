#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kartova::db {

/// A point in time, stored as seconds since 1970-01-01T00:00:00Z.
struct Date {
    double secondsSince1970 = 0;
    auto operator<=>(const Date&) const = default;
};

using Blob = std::vector<std::uint8_t>;

/// One stored scalar: nothing (null), Boolean, 64-bit integer, double (float properties too),
/// string, date or bytes. Construction is explicit per type so that literals never pick a
/// surprising alternative (an int literal is an integer, never a Boolean).
class Value {
public:
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, Date, Blob>;

    Value() = default;
    Value(std::nullopt_t) {}
    Value(bool v) : v_(v) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) Value(I v) : v_(static_cast<std::int64_t>(v)) {}
    Value(double v) : v_(v) {}
    Value(float v) : v_(static_cast<double>(v)) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(std::string_view v) : v_(std::string(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(Date v) : v_(v) {}
    Value(Blob v) : v_(std::move(v)) {}
    template <class T>
    Value(const std::optional<T>& v) {
        if (v) *this = Value(*v);
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(v_);
    }
    template <class T>
    const T* getIf() const {
        return std::get_if<T>(&v_);
    }

    /// Numeric views: Booleans and integers widen, doubles truncate; nullopt for other kinds.
    std::optional<std::int64_t> asInt() const;
    std::optional<double> asDouble() const;
    bool asBool() const;  // false for null
    /// The string, or "" for any other kind.
    const std::string& asString() const;

    const Storage& storage() const { return v_; }
    bool operator==(const Value& other) const = default;

    /// A short human-readable form (logs, error messages).
    std::string description() const;

private:
    Storage v_;
};

}  // namespace kartova::db

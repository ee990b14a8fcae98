#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kartova::net {

/// HTTP header fields in the order they were set. Names compare without regard to case; the
/// spelling of the first setter is kept.
class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields);

    /// Replaces every field of that name with one field.
    void set(std::string_view name, std::string value);
    /// Adds a field, keeping earlier ones of the same name (a response may repeat a header).
    void add(std::string name, std::string value);
    void remove(std::string_view name);
    void clear() { fields_.clear(); }

    /// The first value of the field, or nullptr.
    const std::string* find(std::string_view name) const;
    /// The first value of the field, or `fallback`.
    std::string value(std::string_view name, std::string_view fallback = {}) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }

    bool empty() const { return fields_.empty(); }
    std::size_t size() const { return fields_.size(); }
    auto begin() const { return fields_.begin(); }
    auto end() const { return fields_.end(); }

    friend bool operator==(const HttpHeaders&, const HttpHeaders&) = default;

private:
    std::vector<Field> fields_;
};

/// ASCII case-insensitive equality, as header names and media types compare.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace kartova::net

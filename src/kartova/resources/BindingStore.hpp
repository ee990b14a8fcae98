#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kartova {

/// A text key path and a literal text shown after its resolved text.
struct CompositePlaceholder {
    std::optional<std::string> localizableText;
    std::optional<std::string> fixedText;
    friend bool operator==(const CompositePlaceholder&, const CompositePlaceholder&) = default;
};

/// The binding values kept beside objects (views, layers, controllers, bar items), one slot per
/// key, and the objects' registrations for the theme and language notifications. Objects are
/// held weakly: the entry of a released object is dropped. Main thread.
namespace BindingStore {

using Value = std::variant<std::string, std::uint64_t, std::vector<std::string>, CompositePlaceholder>;

enum class Update { themes, language };

void set(const void* object, const std::weak_ptr<const void>& owner, std::string_view key, Value value);
void remove(const void* object, std::string_view key);
std::optional<Value> value(const void* object, std::string_view key);
/// The slot's text; none when the slot is empty or holds no text.
std::optional<std::string> text(const void* object, std::string_view key);
std::optional<std::uint64_t> number(const void* object, std::string_view key);
std::optional<std::vector<std::string>> texts(const void* object, std::string_view key);

/// Registers the object once per notification; `respond` runs at each post on the posting thread.
void registerFor(const void* object, const std::weak_ptr<const void>& owner, Update update,
                 std::function<void()> respond);
/// Ends the object's registrations for that notification.
void unregister(const void* object, Update update);
bool isRegistered(const void* object, Update update);

/// Not empty and not only white space and line breaks.
bool hasText(std::string_view text);

std::size_t objectCount();

}  // namespace BindingStore

}  // namespace kartova

#pragma once

#include "foundation/Json.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova::foundation {

/// A persistent key-value store of small settings (the platform's "standard defaults").
///
/// Every value keeps its kind: a Boolean reads back as a Boolean, an integer as an integer and so
/// on. Writes take effect in memory at once; the file is rewritten atomically on a background
/// queue, on synchronize() and when the store is destroyed, so the last write is never lost at a
/// normal exit. A missing file starts empty; a corrupt one starts empty with one log line.
/// Thread-safe.
class UserDefaults {
public:
    using Data = std::vector<std::uint8_t>;

    enum class Kind { absent, boolean, integer, real, string, data, json };

    /// The application's store: <library>/Preferences/standard.json. Reset between tests through
    /// resetSharedInstances(), which reopens it under the current library folder.
    static UserDefaults& standard();

    /// A store over its own file (created on the first save).
    explicit UserDefaults(std::filesystem::path file);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    /// false when absent; integers and reals count as true when non-zero.
    bool boolForKey(std::string_view key) const;
    /// 0 when absent; a Boolean reads as 1/0, a real truncated.
    std::int64_t integerForKey(std::string_view key) const;
    /// 0 when absent; a Boolean reads as 1/0.
    double doubleForKey(std::string_view key) const;
    /// none unless a string is stored.
    std::optional<std::string> stringForKey(std::string_view key) const;
    /// none unless data is stored.
    std::optional<Data> dataForKey(std::string_view key) const;
    /// Any stored value except data, as Json (a Boolean as true/false, a string as a string...).
    std::optional<Json> jsonForKey(std::string_view key) const;

    Kind kindForKey(std::string_view key) const;
    bool contains(std::string_view key) const { return kindForKey(key) != Kind::absent; }
    std::vector<std::string> keys() const;

    void setBool(std::string_view key, bool value);
    void setInteger(std::string_view key, std::int64_t value);
    void setDouble(std::string_view key, double value);
    void setString(std::string_view key, std::string value);
    void setData(std::string_view key, Data value);
    /// Stores any Json value; a null removes the key.
    void setJson(std::string_view key, const Json& value);
    void removeObjectForKey(std::string_view key);

    /// Writes pending changes to the file now; false when the write failed.
    bool synchronize();

    std::filesystem::path file() const;

private:
    struct State;
    std::shared_ptr<State> state_;

    void reopen(std::filesystem::path file);
};

}  // namespace kartova::foundation

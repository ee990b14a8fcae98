#pragma once

#include "foundation/Json.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kartova {

/// The read cache in front of the settings stores: the last value read or saved under each
/// whole dotted key, shared by all four stores. Every thread may use it (readers on the main
/// thread, the resource downloader empties it from its own queue), so one lock guards the map.
/// Entries are immutable and shared: a reader takes its entry and looks at it after the lock is
/// released, so no value is copied while the lock is held.
class PrecachedData {
public:
    using Entry = std::shared_ptr<const Json>;

    /// The entry under `key`; null when there is none.
    Entry find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    /// Stores `value` under `key` and gives back the entry it replaced (null when none).
    Entry exchange(std::string_view key, Entry value);
    void set(std::string_view key, Json value);
    void erase(std::string_view key);
    /// Puts `previous` back under `key` (erasing it when null), but only while `key` still holds
    /// `expected`: a later save from another thread is never undone.
    void restore(std::string_view key, const Entry& expected, Entry previous);
    /// Empties the cache as a whole.
    void removeAll();
    std::size_t size() const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    mutable std::mutex mutex_;
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
};

}  // namespace kartova

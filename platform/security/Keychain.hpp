#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kartova::security {

/// When an item may be read, kept with each item. Linux has no lock screen and no device
/// migration, so every level reads alike here; the level is stored so callers see what they wrote.
enum class Accessibility {
    whenUnlocked,
    afterFirstUnlock,
    always,
    whenPasscodeSetThisDeviceOnly,
    whenUnlockedThisDeviceOnly,
    afterFirstUnlockThisDeviceOnly,
    alwaysThisDeviceOnly,
};

std::string_view toString(Accessibility accessibility);
std::optional<Accessibility> accessibilityFromString(std::string_view text);

/// What is stored beside an item's value.
struct KeychainItemAttributes {
    Accessibility accessibility = Accessibility::whenUnlocked;
    bool isData = false;  // written with setData rather than set
    /// Cloud keychain synchronisation and access groups have no effect on Linux; they are kept as
    /// attributes of the item so callers can check what they asked for.
    bool synchronizable = false;
    std::optional<std::string> accessGroup;

    bool operator==(const KeychainItemAttributes&) const = default;
};

/// A keyed store of secrets (strings and raw bytes) in an owner-only folder
/// (<library>/Keychain, 0700, one 0600 file). It keeps the items in memory and writes the whole
/// file atomically after every change. Thread-safe; reads never wait for file I/O.
/// Values are never logged.
class Keychain {
public:
    using Data = std::vector<std::uint8_t>;

    /// The process-wide keychain over <library>/Keychain, made on first use.
    static Keychain& shared();
    /// Drops the shared keychain so the next shared() reads the current library folder again.
    static void resetShared();

    Keychain();
    explicit Keychain(std::filesystem::path folder);
    Keychain(const Keychain&) = delete;
    Keychain& operator=(const Keychain&) = delete;

    /// Stores `value` under `key`, replacing any item there. True when the change reached disk;
    /// on false it still holds in memory for this process (and the error is logged).
    bool set(std::string_view value, std::string_view key,
             Accessibility accessibility = Accessibility::whenUnlocked);
    bool setData(std::span<const std::uint8_t> value, std::string_view key,
                 Accessibility accessibility = Accessibility::whenUnlocked);

    /// The item's value as text; nothing when absent or when its bytes are not UTF-8.
    std::optional<std::string> get(std::string_view key) const;
    /// The item's bytes, whether it was written as text or data.
    std::optional<Data> getData(std::string_view key) const;
    std::optional<KeychainItemAttributes> attributes(std::string_view key) const;

    /// Deletes the item. False when there was none or the change could not be saved.
    bool remove(std::string_view key);
    /// Deletes every item. True when the empty keychain reached disk.
    bool clear();

    /// Applied to items written from now on. Off by default.
    void setSynchronizable(bool synchronizable);
    bool synchronizable() const;
    /// Applied to items written from now on. None by default.
    void setAccessGroup(std::optional<std::string> group);
    std::optional<std::string> accessGroup() const;

    const std::filesystem::path& folder() const { return folder_; }

private:
    struct Item {
        std::string value;
        KeychainItemAttributes attributes;
    };

    using ItemMap = std::map<std::string, Item, std::less<>>;

    static std::optional<ItemMap> decodeItems(std::string_view bytes);
    bool store(std::string_view key, std::string_view bytes, bool isData, Accessibility accessibility);
    void load();
    bool persist();

    const std::filesystem::path folder_;
    const std::filesystem::path file_;

    mutable std::mutex mutex_;  // guards the members below it up to ioMutex_
    ItemMap items_;
    bool synchronizable_ = false;
    std::optional<std::string> accessGroup_;
    std::uint64_t generation_ = 0;  // bumped by every change

    std::mutex ioMutex_;  // one writer at a time; taken before mutex_, never after
    std::uint64_t savedGeneration_ = 0;
};

}  // namespace kartova::security

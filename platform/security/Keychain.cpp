#include "security/Keychain.hpp"

#include "foundation/FileLocations.hpp"
#include "foundation/Json.hpp"
#include "foundation/Log.hpp"
#include "foundation/SharedInstances.hpp"
#include "foundation/Utf8.hpp"
#include "security/PrivateFolder.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <memory>

namespace kartova::security {

namespace {

constexpr std::array kAccessibilityNames{
    std::pair{Accessibility::whenUnlocked, std::string_view("whenUnlocked")},
    std::pair{Accessibility::afterFirstUnlock, std::string_view("afterFirstUnlock")},
    std::pair{Accessibility::always, std::string_view("always")},
    std::pair{Accessibility::whenPasscodeSetThisDeviceOnly, std::string_view("whenPasscodeSetThisDeviceOnly")},
    std::pair{Accessibility::whenUnlockedThisDeviceOnly, std::string_view("whenUnlockedThisDeviceOnly")},
    std::pair{Accessibility::afterFirstUnlockThisDeviceOnly, std::string_view("afterFirstUnlockThisDeviceOnly")},
    std::pair{Accessibility::alwaysThisDeviceOnly, std::string_view("alwaysThisDeviceOnly")},
};

constexpr int kFormat = 1;
constexpr std::string_view kFileName = "items.cbor";

struct SharedSlot {
    std::mutex mutex;
    std::unique_ptr<Keychain> instance;
};

SharedSlot& sharedSlot() {
    static SharedSlot slot;
    return slot;
}

std::string_view asText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::string_view toString(Accessibility accessibility) {
    for (const auto& [value, name] : kAccessibilityNames) {
        if (value == accessibility) return name;
    }
    return "whenUnlocked";
}

std::optional<Accessibility> accessibilityFromString(std::string_view text) {
    for (const auto& [value, name] : kAccessibilityNames) {
        if (name == text) return value;
    }
    return std::nullopt;
}

std::optional<Keychain::ItemMap> Keychain::decodeItems(std::string_view bytes) {
    try {
        const auto root = Json::from_cbor(bytes);
        if (!root.is_object() || root.value("format", 0) != kFormat || !root.contains("items") ||
            !root["items"].is_object()) {
            return std::nullopt;
        }
        ItemMap items;
        for (const auto& [key, entry] : root["items"].items()) {
            if (!entry.is_object() || !entry.contains("value") || !entry["value"].is_binary()) return std::nullopt;
            const auto accessibility = accessibilityFromString(entry.value("accessibility", std::string()));
            if (!accessibility) return std::nullopt;
            const auto& bytes = entry["value"].get_binary();
            Item item;
            item.value.assign(bytes.begin(), bytes.end());
            item.attributes.accessibility = *accessibility;
            item.attributes.isData = entry.value("data", false);
            item.attributes.synchronizable = entry.value("synchronizable", false);
            if (entry.contains("accessGroup")) item.attributes.accessGroup = entry["accessGroup"].get<std::string>();
            items.emplace(key, std::move(item));
        }
        return items;
    } catch (const Json::exception&) {
        return std::nullopt;  // wrong types inside a well-formed file count as damage too
    }
}

Keychain& Keychain::shared() {
    auto& slot = sharedSlot();
    std::lock_guard lock(slot.mutex);
    if (!slot.instance) {
        slot.instance = std::make_unique<Keychain>();
        // Registered on first use; a reset drops the instance and the next use registers again.
        foundation::registerSharedInstanceReset("security.Keychain", [] { Keychain::resetShared(); });
    }
    return *slot.instance;
}

void Keychain::resetShared() {
    std::unique_ptr<Keychain> old;
    {
        auto& slot = sharedSlot();
        std::lock_guard lock(slot.mutex);
        old = std::move(slot.instance);
    }
}

Keychain::Keychain() : Keychain(foundation::FileLocations::library() / "Keychain") {}

Keychain::Keychain(std::filesystem::path folder)
    : folder_(std::move(folder)), file_(folder_ / kFileName) {
    load();
}

void Keychain::load() {
    if (auto ec = detail::ensurePrivateFolder(folder_)) {
        foundation::log(foundation::LogLevel::error,
                        "Keychain: cannot prepare folder " + folder_.string() + ": " + ec.message());
        return;
    }
    auto contents = detail::readPrivateFile(file_);
    if (contents.error) {
        foundation::log(foundation::LogLevel::error, "Keychain: cannot read " + file_.string() + ": " +
                                                         contents.error.message() + "; starting empty");
        return;
    }
    if (!contents.bytes) return;

    // Parser messages may quote stored bytes, so none of them is passed on.
    auto items = decodeItems(*contents.bytes);
    if (!items) {
        foundation::log(foundation::LogLevel::warning,
                        "Keychain: " + file_.string() + " is damaged; starting empty");
        return;
    }
    std::lock_guard lock(mutex_);
    items_ = std::move(*items);
}

bool Keychain::persist() {
    std::lock_guard io(ioMutex_);
    std::string bytes;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        // A later writer may already have saved this change along with its own.
        if (savedGeneration_ == generation_) return true;
        generation = generation_;
        Json items = Json::object();
        for (const auto& [key, item] : items_) {
            Json entry = {
                {"value", Json::binary(std::vector<std::uint8_t>(item.value.begin(), item.value.end()))},
                {"data", item.attributes.isData},
                {"accessibility", toString(item.attributes.accessibility)},
                {"synchronizable", item.attributes.synchronizable},
            };
            if (item.attributes.accessGroup) entry["accessGroup"] = *item.attributes.accessGroup;
            items[key] = std::move(entry);
        }
        const Json root = {{"format", kFormat}, {"items", std::move(items)}};
        const auto encoded = Json::to_cbor(root);
        bytes.assign(encoded.begin(), encoded.end());
    }
    if (auto ec = detail::writePrivateFile(file_, bytes)) {
        foundation::log(foundation::LogLevel::error,
                        "Keychain: cannot save " + file_.string() + ": " + ec.message());
        return false;
    }
    savedGeneration_ = generation;
    return true;
}

bool Keychain::store(std::string_view key, std::string_view bytes, bool isData, Accessibility accessibility) {
    {
        std::lock_guard lock(mutex_);
        Item item{std::string(bytes), {accessibility, isData, synchronizable_, accessGroup_}};
        if (auto it = items_.find(key); it != items_.end()) {
            it->second = std::move(item);
        } else {
            items_.emplace(std::string(key), std::move(item));
        }
        ++generation_;
    }
    return persist();
}

bool Keychain::set(std::string_view value, std::string_view key, Accessibility accessibility) {
    return store(key, value, false, accessibility);
}

bool Keychain::setData(std::span<const std::uint8_t> value, std::string_view key, Accessibility accessibility) {
    return store(key, asText(value), true, accessibility);
}

std::optional<std::string> Keychain::get(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = items_.find(key);
    if (it == items_.end() || !foundation::isValidUtf8(it->second.value)) return std::nullopt;
    return it->second.value;
}

std::optional<Keychain::Data> Keychain::getData(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = items_.find(key);
    if (it == items_.end()) return std::nullopt;
    return Data(it->second.value.begin(), it->second.value.end());
}

std::optional<KeychainItemAttributes> Keychain::attributes(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = items_.find(key);
    if (it == items_.end()) return std::nullopt;
    return it->second.attributes;
}

bool Keychain::remove(std::string_view key) {
    {
        std::lock_guard lock(mutex_);
        auto it = items_.find(key);
        if (it == items_.end()) return false;
        items_.erase(it);
        ++generation_;
    }
    return persist();
}

bool Keychain::clear() {
    {
        std::lock_guard lock(mutex_);
        items_.clear();
        ++generation_;
    }
    return persist();
}

void Keychain::setSynchronizable(bool synchronizable) {
    std::lock_guard lock(mutex_);
    synchronizable_ = synchronizable;
}

bool Keychain::synchronizable() const {
    std::lock_guard lock(mutex_);
    return synchronizable_;
}

void Keychain::setAccessGroup(std::optional<std::string> group) {
    std::lock_guard lock(mutex_);
    accessGroup_ = std::move(group);
}

std::optional<std::string> Keychain::accessGroup() const {
    std::lock_guard lock(mutex_);
    return accessGroup_;
}

}  // namespace kartova::security

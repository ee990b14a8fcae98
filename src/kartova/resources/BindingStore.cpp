#include "kartova/resources/BindingStore.hpp"

#include "foundation/NotificationCenter.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ThemeManager.hpp"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace kartova::BindingStore {

namespace {

struct Entry {
    std::weak_ptr<const void> owner;
    std::map<std::string, Value, std::less<>> values;
    std::optional<foundation::NotificationObserver> themes;
    std::optional<foundation::NotificationObserver> language;
};

std::unordered_map<const void*, Entry>& entries() {
    static std::unordered_map<const void*, Entry> table;
    return table;
}

// How many entries the last walk over the table kept.
std::size_t& entriesAfterPurge() {
    static std::size_t count = 0;
    return count;
}

const bool registeredReset = [] {
    foundation::registerSharedInstanceReset("kartova.BindingStore", [] {
        entries().clear();
        entriesAfterPurge() = 0;
    });
    return true;
}();

// Drops entries of released objects (and their notification registrations).
void purge() {
    std::erase_if(entries(), [](const auto& item) { return item.second.owner.expired(); });
    entriesAfterPurge() = entries().size();
}

// A walk over every entry at each registration would make a screen of n bound views cost n^2
// (3,000 store pins on a map). Walking once the table has doubled since the last walk keeps
// each registration's share constant and the dead entries at most as many as the live ones. A
// new object at a released one's address needs no walk: entryFor starts its entry afresh.
void purgeWhenGrown() {
    constexpr std::size_t kSmallTable = 64;
    if (entries().size() >= std::max(kSmallTable, 2 * entriesAfterPurge())) purge();
}

Entry* find(const void* object) {
    const auto found = entries().find(object);
    if (found == entries().end() || found->second.owner.expired()) return nullptr;
    return &found->second;
}

Entry& entryFor(const void* object, const std::weak_ptr<const void>& owner) {
    purgeWhenGrown();
    auto& entry = entries()[object];
    if (entry.owner.expired()) entry = Entry{owner, {}, {}, {}};
    return entry;
}

}  // namespace

bool hasText(std::string_view text) { return text.find_first_not_of(" \t\n\r\v\f") != std::string_view::npos; }

void set(const void* object, const std::weak_ptr<const void>& owner, std::string_view key, Value value) {
    entryFor(object, owner).values.insert_or_assign(std::string(key), std::move(value));
}

void remove(const void* object, std::string_view key) {
    if (Entry* entry = find(object)) {
        if (const auto found = entry->values.find(key); found != entry->values.end()) entry->values.erase(found);
    }
}

std::optional<Value> value(const void* object, std::string_view key) {
    const Entry* entry = find(object);
    if (entry == nullptr) return std::nullopt;
    const auto found = entry->values.find(key);
    if (found == entry->values.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> text(const void* object, std::string_view key) {
    auto stored = value(object, key);
    if (!stored) return std::nullopt;
    if (auto* text = std::get_if<std::string>(&*stored)) return std::move(*text);
    return std::nullopt;
}

std::optional<std::uint64_t> number(const void* object, std::string_view key) {
    auto stored = value(object, key);
    if (!stored) return std::nullopt;
    if (auto* number = std::get_if<std::uint64_t>(&*stored)) return *number;
    return std::nullopt;
}

std::optional<std::vector<std::string>> texts(const void* object, std::string_view key) {
    auto stored = value(object, key);
    if (!stored) return std::nullopt;
    if (auto* texts = std::get_if<std::vector<std::string>>(&*stored)) return std::move(*texts);
    return std::nullopt;
}

void registerFor(const void* object, const std::weak_ptr<const void>& owner, Update update,
                 std::function<void()> respond) {
    auto& entry = entryFor(object, owner);
    auto& slot = update == Update::themes ? entry.themes : entry.language;
    if (slot) return;
    const auto name = update == Update::themes ? ThemeManager::themesUpdateNotification
                                               : LocalizeManager::languageUpdateNotification;
    slot = foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(name), [owner, respond = std::move(respond)](const foundation::Notification&) {
            if (!owner.expired()) respond();
        });
}

void unregister(const void* object, Update update) {
    if (Entry* entry = find(object)) (update == Update::themes ? entry->themes : entry->language).reset();
}

bool isRegistered(const void* object, Update update) {
    const Entry* entry = find(object);
    return entry != nullptr && (update == Update::themes ? entry->themes : entry->language).has_value();
}

std::size_t objectCount() {
    purge();
    return entries().size();
}

}  // namespace kartova::BindingStore

#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include "kartova/storage/CatalogFilesRemover.hpp"
#include "kartova/util/QuilloPlistManager.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/SharedInstances.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace kartova::Manager {

namespace {

using PlistError = QuilloPlistManagerError;
using Keys = std::span<const std::string>;

std::string listName(DataStorageIdentificators defaultsIdent) { return std::string(toString(defaultsIdent)); }

// Booleans and integers are both numbers in a property list; they read as each other the way
// the platform's number bridging does (an integer is a Boolean only when it is 0 or 1).
std::optional<std::int64_t> integerValue(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The range test is false for NaN; 2^63 itself is out of range.
        if (std::trunc(number) == number && number >= -9223372036854775808.0 && number < 9223372036854775808.0) {
            return static_cast<std::int64_t>(number);
        }
    }
    return std::nullopt;
}

std::optional<bool> booleanValue(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) {
        const double number = value.get<double>();
        if (number == 0.0 || number == 1.0) return number == 1.0;
    }
    return std::nullopt;
}

// A miss of the cache: the value at the dotted path of the list.
std::optional<Json> readList(std::string_view key, DataStorageIdentificators defaultsIdent, bool debugPrint) {
    return QuilloPlistManager::shared().getValue(std::string(key), listName(defaultsIdent), nullptr, debugPrint);
}

void logError(PlistError error, std::string_view message) {
    Utilities::printError(toString(error), Json::object(), message);
}

std::optional<PlistError> addNew(const Json& value, const std::string& key, const std::string& list) {
    std::optional<PlistError> result;
    QuilloPlistManager::shared().addNew(value, key, list, [&](std::optional<PlistError> error) { result = error; });
    return result;
}

std::optional<PlistError> overwrite(const Json& value, const std::string& key, const std::string& list) {
    std::optional<PlistError> result;
    QuilloPlistManager::shared().save(value, key, list, [&](std::optional<PlistError> error) { result = error; });
    return result;
}

// Adds the top-level entry, or overwrites it when it exists. True when the list was written.
// `addFailureMessage` names how a failed add is logged; without it such a failure is silent.
bool writeTopLevel(const Json& value, const std::string& key, const std::string& list,
                   const std::optional<std::string>& addFailureMessage) {
    const auto added = addNew(value, key, list);
    if (!added) return true;
    if (*added == PlistError::keyValuePairAlreadyExists) {
        const auto saved = overwrite(value, key, list);
        if (saved) logError(*saved, "Remove for " + list);
        return !saved;
    }
    if (addFailureMessage) logError(*added, *addFailureMessage);
    return false;
}

// The top-level entry named by the first key, when the list opens and the entry is a dictionary.
std::optional<Json> findDict(Keys keysArray, DataStorageIdentificators defaultsIdent) {
    auto entry = QuilloPlistManager::shared().getValue(keysArray.front(), listName(defaultsIdent));
    if (!entry || !entry->is_object()) return std::nullopt;
    return entry;
}

// Fresh nested dictionaries along the keys, the value under the last one.
Json createDict(Keys keyArray, const Json& objectToSave) {
    Json result = objectToSave;
    for (auto key = keyArray.rbegin(); key != keyArray.rend(); ++key) {
        Json level = Json::object();
        level[*key] = std::move(result);
        result = std::move(level);
    }
    return result;
}

// Sets the value along the keys inside `dict`, keeping the other members of each level; a level
// that is missing or not a dictionary is made anew.
void remplace(Keys keysArray, const Json& value, Json& dict) {
    if (keysArray.size() == 1) {
        dict[keysArray.front()] = value;
        return;
    }
    Json& next = dict[keysArray.front()];
    if (next.is_object()) {
        remplace(keysArray.subspan(1), value, next);
    } else {
        next = createDict(keysArray.subspan(1), value);
    }
}

// Null has no property-list form, at any depth: such a value can never be written.
bool isPropertyListValue(const Json& value) {
    if (value.is_null()) return false;
    if (value.is_structured()) {
        for (const auto& member : value) {
            if (!isPropertyListValue(member)) return false;
        }
    }
    return true;
}

// A dotted key: rewrite the whole top-level entry with the value set inside it.
bool saveBy(Keys keysArray, const Json& objectToSave, DataStorageIdentificators defaultsIdent,
            const std::string& addFailureMessage) {
    const auto inner = keysArray.subspan(1);
    Json entry;
    if (auto found = findDict(keysArray, defaultsIdent)) {
        entry = std::move(*found);
        remplace(inner, objectToSave, entry);
    } else {
        entry = createDict(inner, objectToSave);
    }
    return writeTopLevel(entry, keysArray.front(), listName(defaultsIdent), addFailureMessage);
}

void removeAll(DataStorageIdentificators defaultsIdent) {
    const auto list = listName(defaultsIdent);
    QuilloPlistManager::shared().removeAllKeyValuePairs(list, [&](std::optional<PlistError> error) {
        if (error) logError(*error, "Remove for " + list);
    });
}

}  // namespace

PrecachedData& precachedData() {
    static PrecachedData* cache = [] {
        auto* made = new PrecachedData();
        foundation::registerSharedInstanceReset("Manager.precachedData", [made] { made->removeAll(); });
        return made;
    }();
    return *cache;
}

std::optional<Json> defaultsGetAny(std::string_view key, DataStorageIdentificators defaultsIdent) {
    if (const auto cached = precachedData().find(key)) return *cached;
    auto value = readList(key, defaultsIdent, true);
    if (value) precachedData().set(key, *value);
    return value;
}

std::string defaultsGetString(std::string_view key, DataStorageIdentificators defaultsIdent, bool debugPrint) {
    auto& cache = precachedData();
    if (const auto cached = cache.find(key)) {
        if (!cached->is_string()) return {};
        if (!cached->get_ref<const std::string&>().empty()) return cached->get<std::string>();
    }
    auto value = readList(key, defaultsIdent, debugPrint);
    std::string text = value && value->is_string() ? std::move(value->get_ref<std::string&>()) : std::string();
    cache.set(key, text);
    return text;
}

std::int64_t defaultsGetInt(std::string_view key, DataStorageIdentificators defaultsIdent) {
    auto& cache = precachedData();
    auto cached = cache.find(key);
    if (!cached || integerValue(*cached) == kDefaultsNoInteger) {
        const auto value = readList(key, defaultsIdent, true);
        if (const auto number = value ? integerValue(*value) : std::nullopt) {
            cache.set(key, *value);
            return *number;
        }
        cache.erase(key);
        return kDefaultsNoInteger;
    }
    return integerValue(*cached).value_or(kDefaultsNoInteger);
}

bool defaultsGetBool(std::string_view key, DataStorageIdentificators defaultsIdent, bool returnTrueAsError) {
    auto& cache = precachedData();
    if (const auto cached = cache.find(key)) return booleanValue(*cached).value_or(returnTrueAsError);
    const auto value = readList(key, defaultsIdent, true);
    const bool flag = value ? booleanValue(*value).value_or(false) : false;
    cache.set(key, flag);
    return flag;
}

void defaultsSave(Json object, std::string_view key, DataStorageIdentificators defaultsIdent) {
    auto& cache = precachedData();
    // Cached before anything is written, so readers during the write already see the new value.
    const auto entry = std::make_shared<const Json>(std::move(object));
    auto previous = cache.exchange(key, entry);

    const auto keys = Utilities::splitKeyPath(key);
    const auto list = listName(defaultsIdent);
    const auto addFailure = "defaultsSave object key: " + Utilities::debugDescription(Json(keys)) + " in " + list;
    const bool written = keys.size() == 1 ? writeTopLevel(*entry, keys.front(), list, addFailure)
                                          : saveBy(keys, *entry, defaultsIdent, addFailure);
    if (written) return;
    // A value no list can hold is refused: put back what was there, unless another save has
    // replaced our entry meanwhile. A storable value the list could not take (a list missing
    // from the bundle, a full disk) still holds for this run, as the shopper chose it; the
    // failure is logged and the next start reads the list as it is.
    if (!isPropertyListValue(*entry)) cache.restore(key, entry, std::move(previous));
}

void defaultsAddOneToInt(std::string_view key, DataStorageIdentificators defaultsIdent) {
    std::optional<std::int64_t> current;
    if (const auto cached = precachedData().find(key)) current = integerValue(*cached);
    if (!current) {
        if (const auto stored = readList(key, defaultsIdent, true)) current = integerValue(*stored);
    }
    std::int64_t next = 1;
    if (current) {
        // Saturates instead of overflowing.
        next = *current == std::numeric_limits<std::int64_t>::max() ? *current : *current + 1;
    }
    defaultsSave(Json(next), key, defaultsIdent);
}

void defaultsRemove(std::string_view key, DataStorageIdentificators defaultsIdent) {
    precachedData().erase(key);
    // The whole key names a top-level entry; a failure (often: nothing there) is not reported.
    QuilloPlistManager::shared().removeValueKeyPair(std::string(key), listName(defaultsIdent), nullptr);
}

void clearPlatformDefaults(bool removeDataBaseInfo) {
    removeAll(DataStorageIdentificators::data);
    precachedData().removeAll();
    if (removeDataBaseInfo) {
        removeAllCatalogFiles();
        removeAll(DataStorageIdentificators::downloaded);
    }
}

}  // namespace kartova::Manager

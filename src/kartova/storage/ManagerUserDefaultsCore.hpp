#pragma once

#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/PrecachedData.hpp"

#include "foundation/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The settings stores: four property lists addressed by dotted key paths ("a.b.c" is entry a of
// the list, key b of the dictionary there, key c of the dictionary inside), read through one
// in-memory cache keyed by the whole key text. Every function may be called from any thread;
// the files are read and written on the calling thread.
namespace kartova::Manager {

/// What the integer getter answers when no integer is stored. Missing texts read as "" and
/// missing Booleans as false; callers test for these values.
inline constexpr std::int64_t kDefaultsNoInteger = -999;

/// The read cache shared by all four stores (the store is not part of the cache key). Other
/// subsystems empty it as a whole when they replace what the stores hold.
PrecachedData& precachedData();

/// The value under `key`: from the cache, else read from the list and cached when found.
std::optional<Json> defaultsGetAny(std::string_view key, DataStorageIdentificators defaultsIdent);

/// The text under `key`, "" when none. A cached non-text answers ""; a missing or empty cached
/// text is read again from the list (logging a missing path when `debugPrint` is set) and what
/// was read is cached ("" for nothing or a non-text).
std::string defaultsGetString(std::string_view key, DataStorageIdentificators defaultsIdent, bool debugPrint);

/// The integer under `key`, kDefaultsNoInteger when none. A missing or -999 cache entry is read
/// again: an integer found is cached, anything else drops the entry. A cached non-integer is
/// not read again.
std::int64_t defaultsGetInt(std::string_view key, DataStorageIdentificators defaultsIdent);

/// The Boolean under `key`. Only a missing cache entry is read again; what was read is cached
/// (false for nothing or a non-Boolean). A cached non-Boolean answers `returnTrueAsError`.
bool defaultsGetBool(std::string_view key, DataStorageIdentificators defaultsIdent, bool returnTrueAsError);

/// Caches `object` under the whole key, then writes it: a key without "." as a top-level entry
/// (replacing one of that name), a dotted key into the nested dictionaries along its path
/// (creating missing levels, replacing levels that are not dictionaries, keeping the other
/// members). Failures are logged, not returned; a failed write puts the cache entry back as it
/// was, so the cache never holds a value the list does not.
void defaultsSave(Json object, std::string_view key, DataStorageIdentificators defaultsIdent);

/// Saves the cached (else stored) integer under `key` plus one; 1 when there is none.
void defaultsAddOneToInt(std::string_view key, DataStorageIdentificators defaultsIdent);

/// Drops the cache entry and removes the list's top-level entry named by the whole key: a dotted
/// key removes no nested value from the file.
void defaultsRemove(std::string_view key, DataStorageIdentificators defaultsIdent);

/// Empties "Data" and the whole cache; with `removeDataBaseInfo` also deletes the catalogue files
/// (through the installed CatalogFilesRemover) and empties "Downloaded". "StaticData" and
/// "Platform" are kept.
void clearPlatformDefaults(bool removeDataBaseInfo);

}  // namespace kartova::Manager

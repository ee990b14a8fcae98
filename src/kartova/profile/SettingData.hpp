#pragma once

#include "foundation/Json.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace kartova {

/// The kind of a settings row, as the platform configuration names it.
enum class SettingType {
    url,             // "url": opens the row's web address
    changePassword,  // "change_password": opens the change-password screen
    version,         // "version": shows the application's version
    logout,          // "logout": asks, then signs the shopper out
};

std::string_view toString(SettingType type);
/// Exact match of one of the four texts; none otherwise.
std::optional<SettingType> settingTypeFromString(std::string_view text);

/// One configured settings row: its kind, its name and the whole configuration object.
struct SettingData {
    std::optional<SettingType> type;
    std::optional<std::string> identifier;
    /// The row's configuration object ("data" holds a web row's address).
    Json params = Json::object();

    /// From one object of the "settingsData" section.
    static SettingData fromJSON(const Json& object);
};

/// What a settings row shows: its title from the language files ("Profile.SettingsScreen."
/// and the identifier; a version row adds the version) and its identifier.
struct SettingCellViewModel {
    std::string title;
    std::optional<std::string> identifier;

    /// None when the setting has no identifier or the language files have no title for it.
    static std::optional<SettingCellViewModel> make(const SettingData& settingData);
};

}  // namespace kartova

#include "kartova/profile/SettingData.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/common/DebugPrint.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/text/Bidi.hpp"

#include <array>
#include <utility>

namespace kartova {

namespace {

constexpr std::array<std::pair<SettingType, std::string_view>, 4> kTypes{{
    {SettingType::url, "url"},
    {SettingType::changePassword, "change_password"},
    {SettingType::version, "version"},
    {SettingType::logout, "logout"},
}};

constexpr std::string_view kTitlePrefix = "Profile.SettingsScreen.";

}  // namespace

std::string_view toString(SettingType type) {
    for (const auto& [value, text] : kTypes) {
        if (value == type) return text;
    }
    return {};
}

std::optional<SettingType> settingTypeFromString(std::string_view text) {
    for (const auto& [value, name] : kTypes) {
        if (name == text) return value;
    }
    return std::nullopt;
}

SettingData SettingData::fromJSON(const Json& object) {
    SettingData data;
    if (!object.is_object()) return data;
    data.params = object;
    if (const auto found = object.find("identifier"); found != object.end() && found->is_string()) {
        data.identifier = found->get<std::string>();
    }
    if (const auto found = object.find("type"); found != object.end() && found->is_string()) {
        data.type = settingTypeFromString(found->get<std::string>());
    }
    return data;
}

std::optional<SettingCellViewModel> SettingCellViewModel::make(const SettingData& settingData) {
    if (!settingData.identifier) return std::nullopt;
    auto title = LocalizeManager::LocalizedStringBy(std::string(kTitlePrefix) + *settingData.identifier, nullptr);
    if (!title) return std::nullopt;
    if (settingData.type == SettingType::version) {
        // In a right-to-left title the number and the address keep their own order: the
        // address's closing slash would otherwise stand at the line's far end.
        const bool rightToLeft = Utilities::isRTL();
        const auto run = [rightToLeft](const std::string& text) { return rightToLeft ? ui::leftToRightIsolate(text) : text; };
        *title += " " + run(ExtractedLogic::shortVersionNumber());
        if (debugPrintEnabled()) *title += " " + run(Constants::URL_API());
    }
    return SettingCellViewModel{std::move(*title), settingData.identifier};
}

}  // namespace kartova

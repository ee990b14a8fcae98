#include "kartova/common/ActiveSlots.hpp"
#include "kartova/resources/RMUtilities.hpp"
#include "kartova/resources/ResourceLog.hpp"
#include "kartova/resources/ResourceManagerCustomizationLayer.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "ui/core/DeviceProfile.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kartova {

namespace {

std::vector<std::string> sectionValues(std::string_view section, const Json* listDict) {
    std::vector<std::string> names;
    if (listDict == nullptr) return names;
    const Json* object = RMUtilities::getDictionaryValue(*listDict, RMUtilities::splitKeyPath(section));
    if (object == nullptr) return names;
    for (const auto& [key, value] : object->items()) {
        // Only texts name files.
        if (value.is_string()) names.push_back(value.get<std::string>());
    }
    return names;
}

bool isHostAllowed(unsigned char c) {
    if (std::isalnum(c)) return true;
    return std::string_view("!$&'()*+,-.:;=[]_~").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string percentEscaped(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string result;
    for (unsigned char c : name) {
        if (isHostAllowed(c)) {
            result += static_cast<char>(c);
        } else {
            result += '%';
            result += kHex[c >> 4];
            result += kHex[c & 0xF];
        }
    }
    return result;
}

std::string resourcesBaseURL() {
    const auto resources = ActiveSlots::resourceManagerCustomizationLayer();
    return resources ? resources->resourcesBaseURL() : std::string();
}

std::string addPrefix(std::string_view name, std::string_view prefixKey, const Json* listDict) {
    if (ThemeManager::isFullAddress(name)) return std::string(name);
    const auto prefix = ThemeManager::stringBy(prefixKey, listDict);
    if (!prefix) return std::string(name);
    const auto encoded = RMUtilities::stringByReplacingFirstOccurrenceOfString(percentEscaped(name), "%3F", "?");
    return resourcesBaseURL() + *prefix + encoded;
}

std::string lowercased(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::string lastPathComponent(std::string_view address) {
    address = address.substr(0, address.find_first_of("?#"));
    return std::string(address.substr(address.rfind('/') + 1));
}

}  // namespace

bool ThemeManager::isFullAddress(std::string_view text) {
    // "http(s)://" and then two or more runs of word characters or "-", joined by single "." or
    // "/". Matched by hand: the standard expression engine recurses per character, and theme
    // values are outside input of any length.
    std::string_view rest;
    if (text.starts_with("https://")) {
        rest = text.substr(8);
    } else if (text.starts_with("http://")) {
        rest = text.substr(7);
    } else {
        return false;
    }
    const auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; };
    std::size_t runs = 0;
    bool inRun = false;
    for (const char c : rest) {
        if (isWord(c)) {
            if (!inRun) ++runs;
            inRun = true;
        } else if ((c == '.' || c == '/') && inRun) {
            inRun = false;
        } else {
            return false;
        }
    }
    return inRun && runs >= 2;
}

std::vector<std::string> ThemeManager::getRemoteFontNames(const Json* listDict) {
    return sectionValues(remoteFonts, listDict);
}

std::vector<std::string> ThemeManager::getRemoteImageNames(const Json* listDict) {
    return sectionValues(remoteImages, listDict);
}

std::vector<std::string> ThemeManager::getRemoteDrawableNames(const Json* listDict) {
    return sectionValues(remoteDrawable, listDict);
}

std::string ThemeManager::addPrefixThemeFont(std::string_view name, const Json* listDict) {
    return addPrefix(name, fontRemoteURL, listDict);
}

std::string ThemeManager::addPrefixThemeDrawable(std::string_view name, const Json* listDict) {
    return addPrefix(name, drawableRemoteURL, listDict);
}

std::string ThemeManager::addPrefixThemeImage(std::string_view name, const Json* listDict) {
    if (isFullAddress(name)) return std::string(name);
    if (!stringBy(imageRemoteURL, listDict)) return std::string(name);
    return changeScaleToImageURL(addPrefix(name, imageRemoteURL, listDict));
}

std::string ThemeManager::changeScaleToImageURL(std::string_view url) {
    if (RMUtilities::resourceType(url) == RMUtilities::ResourceType::drawable) return std::string(url);
    const auto scale = static_cast<int>(std::trunc(ui::Screen::main().scale()));
    if (scale == 1) return std::string(url);
    const std::string_view component = url.substr(url.rfind('/') == std::string_view::npos ? 0 : url.rfind('/') + 1);
    const auto dot = component.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == component.size()) return std::string(url);
    const std::string extension = "." + std::string(component.substr(dot + 1));
    const std::string replacement = "@" + std::to_string(scale) + "x" + extension;
    std::string result(url);
    for (auto at = result.rfind(extension); at != std::string::npos;
         at = at == 0 ? std::string::npos : result.rfind(extension, at - 1)) {
        result.replace(at, extension.size(), replacement);
    }
    return result;
}

std::optional<std::string> ThemeManager::checkFilenameInRemoteFonts(std::string_view name, const Json* listDict) {
    const auto wanted = lowercased(name);
    for (const auto& value : getRemoteFontNames(listDict)) {
        if (lowercased(value).find(wanted) == std::string::npos) continue;
        if (isFullAddress(value)) return lastPathComponent(value);
        return value;
    }
    return std::nullopt;
}

std::optional<std::string> ThemeManager::generateURLForThemeFont(std::string_view fontName, const Json* listDict) {
    auto candidate = addPrefixThemeFont(fontName, listDict);
    if (RMUtilities::resourceType(candidate) != RMUtilities::ResourceType::font) {
        const auto file = checkFilenameInRemoteFonts(fontName, listDict);
        if (!file) {
            resourceLog("The URL of Font didn't have extension: " + candidate);
            return std::nullopt;
        }
        candidate = addPrefixThemeFont(*file, listDict);
    }
    if (candidate.find("://") == std::string::npos) {
        resourceLog("Couldn't get URL: " + candidate);
        return std::nullopt;
    }
    return candidate;
}

std::optional<std::string> ThemeManager::generateURLForThemeImage(std::string_view imageKey, const Json* listDict) {
    const auto value = stringBy(imageKey, listDict);
    if (!value) return std::nullopt;
    return generateURLForThemeImageNamed(*value, listDict);
}

std::optional<std::string> ThemeManager::generateURLForThemeImageNamed(std::string_view imageName,
                                                                       const Json* listDict) {
    const auto active = ThemeManager::listDict();
    const std::string name(imageName);
    if (const auto drawable = stringBy(std::string(remoteDrawable) + "." + name, listDict)) {
        auto address = addPrefixThemeDrawable(*drawable, active.get());
        if (address.find("://") == std::string::npos) return std::nullopt;
        return address;
    }
    const auto image = stringBy(std::string(remoteImages) + "." + name, listDict);
    if (!image) return std::nullopt;
    auto address = addPrefixThemeImage(*image, active.get());
    if (address.find("://") == std::string::npos) return std::nullopt;
    return address;
}

}  // namespace kartova

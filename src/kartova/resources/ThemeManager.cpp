#include "kartova/resources/ThemeManager.hpp"

#include "kartova/util/ColorExtensions.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/JsonReader.hpp"
#include "foundation/NotificationCenter.hpp"
#include "kartova/resources/RMUtilities.hpp"
#include "kartova/resources/RemoteResourceManager.hpp"
#include "kartova/resources/ResourceLog.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/util/FileContents.hpp"
#include "kartova/util/ResourcesFileManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "render/FontRegistry.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <unordered_map>

namespace kartova {

namespace {

struct ThemeState {
    std::mutex mutex;
    std::vector<RegisteredTheme> registry;
    std::shared_ptr<const Json> listDict;
    std::string activeThemeName;
};

ThemeState& themeState() {
    static ThemeState instance;
    return instance;
}

void addLocked(ThemeState& s, RegisteredTheme theme) {
    const auto found = std::find_if(s.registry.begin(), s.registry.end(),
                                    [&](const RegisteredTheme& entry) { return entry.themeName == theme.themeName; });
    const std::string name = theme.themeName;
    if (found == s.registry.end()) {
        s.registry.push_back(std::move(theme));
        resourceLog(name + " theme registered");
        return;
    }
    s.registry.erase(found);
    s.registry.push_back(std::move(theme));
    resourceLog(name + " theme updated");
}

}  // namespace

// One hex parser for the whole system: the colour extensions own it.
ui::Color colorFromThemeText(std::string_view text, ui::Color defaultColor) {
    return ColorExtensions::fromText(text, defaultColor);
}

ui::Color colorFromHexString(std::string_view text) { return ColorExtensions::fromHexString(text); }

std::vector<RegisteredTheme> RegisteredThemes::themes() {
    auto& s = themeState();
    std::lock_guard lock(s.mutex);
    return s.registry;
}

std::optional<RegisteredTheme> RegisteredThemes::theme(std::string_view themeName) {
    auto& s = themeState();
    std::lock_guard lock(s.mutex);
    for (const auto& entry : s.registry) {
        if (entry.themeName == themeName) return entry;
    }
    return std::nullopt;
}

void RegisteredThemes::add(RegisteredTheme theme) {
    auto& s = themeState();
    std::lock_guard lock(s.mutex);
    addLocked(s, std::move(theme));
}

void RegisteredThemes::setActive(const RegisteredTheme& theme) {
    resourceLog("Will set theme: " + theme.themeName);
    add(theme);
}

void RegisteredThemes::removeAll() {
    auto& s = themeState();
    std::lock_guard lock(s.mutex);
    s.registry.clear();
}

std::shared_ptr<const Json> ThemeManager::listDict() {
    auto& s = themeState();
    std::lock_guard lock(s.mutex);
    return s.listDict;
}

std::string ThemeManager::activeThemeName() {
    auto& s = themeState();
    std::lock_guard lock(s.mutex);
    return s.activeThemeName;
}

void ThemeManager::registerTheme(std::string_view jsonName, bool isDefault) {
    const ResourcesFileManager files(SearchPathDirectory::documentDirectory,
                                     ResourcesFileManager::ResourceListsDirecoties::themes);
    const auto path = files.filePath(jsonName);
    if (!path) {
        resourceLog("Can't register theme " + std::string(jsonName) + " file doen't exist");
        return;
    }
    auto& s = themeState();
    std::lock_guard lock(s.mutex);
    RegisteredTheme theme{std::string(jsonName), path->string(), isDefault, false, 0,
                          static_cast<int>(s.registry.size())};
    addLocked(s, std::move(theme));
}

std::shared_ptr<const Json> ThemeManager::getCurrentThemeJSONDict(const RegisteredTheme& theme) {
    std::string bytes;
    if (!readFileContents(theme.themePath, bytes)) {
        if (auto document = RMUtilities::parsedDocument(bytes)) return document;
    }
    resourceLog("Can't read json '" + theme.themeName + "' at: " + theme.themePath);
    return nullptr;
}

std::optional<std::string> ThemeManager::registerFont(
    std::span<const std::uint8_t> bytes,
    const std::function<void(bool success, std::optional<std::string> postScriptName)>& completion) {
    auto name = render::FontRegistry::shared().registerFontData(bytes);
    if (!name) {
        if (completion) completion(false, std::nullopt);
        resourceLog("Failed register font from data");
        return std::nullopt;
    }
    resourceLog("Font registered, " + (name->empty() ? std::string("Empty name") : *name));
    if (completion) completion(true, name);
    return name;
}

void ThemeManager::switchTheme(const RegisteredTheme& theme, bool changeTheme) {
    auto body = [theme, changeTheme] {
        std::shared_ptr<const Json> dict;
        for (const auto& list : ResourceManager::shared().orderedThemeNames()) {
            if (list.name == theme.themeName) {
                dict = list.dict;
                break;
            }
        }
        {
            auto& s = themeState();
            std::lock_guard lock(s.mutex);
            RemoteResourceManager::cacheManager().removeAllObjects();
            s.listDict = std::move(dict);
        }
        RegisteredThemes::setActive(theme);
        {
            auto& s = themeState();
            std::lock_guard lock(s.mutex);
            s.activeThemeName = theme.themeName;
        }
        if (changeTheme) foundation::NotificationCenter::defaultCenter().post(std::string(themesUpdateNotification));
    };
    if (dispatch::isMainThread()) {
        body();
    } else {
        dispatch::DispatchQueue::main().async(std::move(body));
    }
}

std::optional<ui::Color> ThemeManager::UIColorBy(std::string_view keyPath, const Json* listDict) {
    auto& cache = RemoteResourceManager::cacheManager();
    if (const auto cached = cache.color(keyPath)) return cached;
    if (listDict == nullptr) return std::nullopt;
    const Json* value = Utilities::getValue(*listDict, RMUtilities::splitKeyPath(keyPath), true);
    if (value == nullptr || !value->is_string()) {
        std::string flat(keyPath);
        flat.erase(std::remove(flat.begin(), flat.end(), '.'), flat.end());
        resourceLog("Couldn't get UIColor from: " + flat);
        return std::nullopt;
    }
    const auto color = colorFromThemeText(value->get_ref<const std::string&>(), ui::Color::clear());
    cache.set(std::string(keyPath), color);
    return color;
}

std::optional<std::string> ThemeManager::stringBy(std::string_view keyPath, const Json* listDict) {
    if (listDict == nullptr) return std::nullopt;
    const Json* value = Utilities::getValue(*listDict, RMUtilities::splitKeyPath(keyPath), false);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<std::map<std::string, std::string>> ThemeManager::dictionaryBy(std::string_view keyPath,
                                                                             const Json* listDict) {
    if (listDict == nullptr) return std::nullopt;
    const Json* value = Utilities::getValue(*listDict, RMUtilities::splitKeyPath(keyPath), false);
    if (value == nullptr || !value->is_object()) return std::nullopt;
    std::map<std::string, std::string> result;
    for (const auto& [key, item] : value->items()) {
        if (!item.is_string()) return std::nullopt;
        result.emplace(key, item.get<std::string>());
    }
    return result;
}

void ThemeManager::reset() {
    auto& s = themeState();
    std::lock_guard lock(s.mutex);
    s.registry.clear();
    s.listDict.reset();
    s.activeThemeName.clear();
    RemoteResourceManager::cacheManager().removeAllObjects();
}

ui::KeyboardAppearance ThemeManager::ShelfView::getKeyboardColor() {
    const auto theme = ThemeManager::listDict();
    if (!theme || !theme->is_object()) {
        Utilities::print("Couldn't access plist");
        return ui::KeyboardAppearance::defaultAppearance;
    }
    const Json* value = Utilities::getValue(*theme, Utilities::splitKeyPath(keyboardColor), true);
    if (value == nullptr || !value->is_string()) return ui::KeyboardAppearance::defaultAppearance;
    const auto& text = value->get_ref<const std::string&>();
    if (text == "light") return ui::KeyboardAppearance::light;
    if (text == "dark") return ui::KeyboardAppearance::dark;
    return ui::KeyboardAppearance::defaultAppearance;
}

}  // namespace kartova

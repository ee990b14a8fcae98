#include "kartova/resources/ResourceManager.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/PlatformHooks.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/RemoteFileDownloader.hpp"
#include "kartova/resources/RemoteResourceManager.hpp"
#include "kartova/resources/ResourceLog.hpp"
#include "kartova/resources/ResourceManagerCustomizationLayer.hpp"
#include "kartova/resources/ResourcePreoloader.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "render/FontRegistry.hpp"
#include "ui/images/Image.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace kartova {

namespace {

std::vector<ResourceList> sortedByOrder(std::vector<ResourceList> lists) {
    std::stable_sort(lists.begin(), lists.end(),
                     [](const ResourceList& a, const ResourceList& b) { return a.order < b.order; });
    return lists;
}

// Documents come only from the configured resources server.
bool isResourceAddress(std::string_view address) {
    const auto base = ExtractedLogic::currentEnvironment().resourcesBaseURL;
    if (base.empty() || address.size() <= base.size() + 1 || !address.starts_with(base) ||
        address[base.size()] != '/') {
        return false;
    }
    // No way back out of the base path.
    const auto path = address.substr(base.size());
    return path.find("/../") == std::string_view::npos && path.find("/./") == std::string_view::npos &&
           path.find('\\') == std::string_view::npos;
}

const bool registeredReset = [] {
    foundation::registerSharedInstanceReset("kartova.resources", [] {
        ResourceManager::shared().reset();
        ThemeManager::reset();
        LocalizeManager::reset();
    });
    return true;
}();

}  // namespace

void resourceLog(std::string_view message) {
    if (!ResourceManager::debugEnabled()) return;
    std::string line = "[ResourceManager] ";
    line += message;
    Utilities::writeLogLine(line);
}

ResourceManager::ResourceManager() : preloader_(std::make_shared<ResourcePreoloader>()) {}

std::shared_ptr<ResourcePreloading> ResourceManager::preloaderInstance() const {
    std::lock_guard lock(mutex_);
    return preloader_;
}

ResourceManager& ResourceManager::shared() {
    static ResourceManager instance;
    return instance;
}

bool ResourceManager::debugEnabled() {
    static const bool enabled = true;
    return enabled;
}

RemoteFileDownloader& ResourceManager::fileDownloaderInstance() const { return RemoteFileDownloader::shared(); }

void ResourceManager::setPreloader(std::shared_ptr<ResourcePreloading> preloader) {
    std::lock_guard lock(mutex_);
    preloader_ = std::move(preloader);
}

void ResourceManager::downloadTheme(const std::string& listName, std::int64_t order, bool mandatory,
                                    Completion completion) {
    if (!isResourceAddress(listName)) {
        resourceLog("Refused a theme address outside the resources server: " + listName);
        completion(false);
        return;
    }
    dispatch::DispatchQueue::global(dispatch::QoS::userInitiated).async([this, listName, order, mandatory, completion] {
        fileDownloaderInstance().getFilePath(
            Directories::themes, listName, std::nullopt,
            [this, order, mandatory, completion](bool success, std::optional<std::string>,
                                                 std::optional<std::string> fileName, std::string) {
                if (fileName) registerAndAddTheme(RMUtilities::removeExtensionOfFilename(*fileName, "json"), order, mandatory);
                completion(success);
            });
    });
}

void ResourceManager::downloadLanguage(const std::string& listName, std::int64_t order, Completion completion) {
    if (!isResourceAddress(listName)) {
        resourceLog("Refused a language address outside the resources server: " + listName);
        completion(false);
        return;
    }
    dispatch::DispatchQueue::global(dispatch::QoS::userInitiated).async([this, listName, order, completion] {
        fileDownloaderInstance().getFilePath(
            Directories::languages, listName, std::nullopt,
            [this, order, completion](bool success, std::optional<std::string>, std::optional<std::string> fileName,
                                      std::string) {
                if (fileName) registerAndAddLanguage(RMUtilities::removeExtensionOfFilename(*fileName, "json"), order);
                completion(success);
            });
    });
}

void ResourceManager::addList(std::vector<ResourceList>& lists, ResourceList list) {
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(lists.begin(), lists.end(),
                                    [&](const ResourceList& entry) { return entry.name == list.name; });
    if (found != lists.end()) lists.erase(found);
    lists.push_back(std::move(list));
}

void ResourceManager::registerAndAddTheme(const std::string& listName, std::int64_t order, bool mandatory) {
    ThemeManager::registerTheme(listName, false);
    const auto theme = RegisteredThemes::theme(listName);
    if (!theme) return;
    auto dict = ThemeManager::getCurrentThemeJSONDict(*theme);
    if (!dict) return;
    addList(orderedThemeNames_, ResourceList{listName, order, std::move(dict), mandatory});
}

void ResourceManager::registerAndAddLanguage(const std::string& listName, std::int64_t order) {
    LocalizeManager::registerLanguage(listName, listName, order == 0);
    const auto language = RegisteredLanguages::getLanguage(listName);
    if (!language) return;
    auto dict = LocalizeManager::getCurrentJSONDict(*language);
    if (!dict) return;
    addList(orderedLanguageNames_, ResourceList{listName, order, std::move(dict), order == 0});
}

void ResourceManager::remplaceAllVariablesInLists(bool isTheme, const Completion& completion) {
    const auto lists = isTheme ? getAllThemeLists() : getAllLanguageLists();
    std::vector<std::shared_ptr<const Json>> documents;
    documents.reserve(lists.size());
    for (const auto& list : lists) documents.push_back(list.dict);
    const auto resolved = RMUtilities::resolvedDocuments(documents);
    std::vector<std::pair<std::shared_ptr<const Json>, std::shared_ptr<const Json>>> replacements;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        if (lists[i].dict) replacements.emplace_back(lists[i].dict, resolved[i]);
    }
    {
        std::lock_guard lock(mutex_);
        auto& target = isTheme ? orderedThemeNames_ : orderedLanguageNames_;
        for (auto& list : target) {
            for (const auto& [before, after] : replacements) {
                // A list registered again meanwhile keeps its newer document.
                if (list.dict == before) list.dict = after;
            }
        }
    }
    if (completion) completion(true);
}

void ResourceManager::loadThemeLists(std::vector<std::string> mandatoryLists, std::vector<std::string>, bool resetCache,
                                     Completion completion) {
    dispatch::runOnMain([this, empty = mandatoryLists.empty(), resetCache, completion = std::move(completion)]() mutable {
        if (empty) {
            if (completion) completion(true);
            return;
        }
        std::shared_ptr<ResourcePreloading> preloader;
        {
            std::lock_guard lock(mutex_);
            loadThemeListWithPreloadCompletion_ = std::move(completion);
            preloader = preloader_;
        }
        if (resetCache) {
            RemoteResourceManager::cacheManager().removeAllObjects();
            RemoteResourceManager::removeAllCachedFiles();
        }
        if (preloader) preloader->prepare(this);
        remplaceAllVariablesInLists(true, [this, preloader](bool) {
            setMandatoryAsActivetheme();
            if (preloader) {
                preloader->downloadMandatoryResources();
            } else {
                didFinishDownloadingMandatoryResources();
            }
        });
    });
}

void ResourceManager::loadLanguageLists(std::vector<std::string> listNames, Completion completion) {
    dispatch::runOnMain([this, empty = listNames.empty(), completion = std::move(completion)] {
        // From now on the platform configuration reads its texts here.
        PlatformHooks::setLocalizedTextProvider(
            [](std::string_view keyPath) { return ResourceManager::shared().LocalizedStringBy(keyPath); });
        if (!empty) remplaceAllVariablesInLists(false, {});
        if (completion) completion(true);
    });
}

void ResourceManager::setMandatoryAsActivetheme() {
    std::vector<ResourceList> mandatory;
    for (auto& list : getAllThemeLists()) {
        if (list.isMandatory) mandatory.push_back(std::move(list));
    }
    if (mandatory.empty()) return;
    const auto theme = RegisteredThemes::theme(mandatory.front().name);
    if (!theme) return;
    ThemeManager::switchTheme(*theme, true);
}

void ResourceManager::setFirstLanguageAsActive() {
    const auto lists = getAllLanguageLists();
    if (lists.empty()) return;
    const auto language = RegisteredLanguages::getLanguage(lists.front().name);
    if (!language) return;
    LocalizeManager::switchLanguage(*language, true);
}

void ResourceManager::didFinishDownloadingMandatoryResources() {
    resourceLog("Download and load of mandatory resources finished");
    Completion completion;
    {
        std::lock_guard lock(mutex_);
        completion = loadThemeListWithPreloadCompletion_;
    }
    if (completion) completion(true);
}

void ResourceManager::didFinishDownloadingNoMandatoryResources() {
    resourceLog("Download and load of no mandatory resources finished");
}

void ResourceManager::didProgress(float) {}

void ResourceManager::didFail() {
    resourceLog(
        "❌❌❌ There is listed remote resources that where not downloaded, this will prevent launch in Production.");
    Completion completion;
    {
        std::lock_guard lock(mutex_);
        completion = loadThemeListWithPreloadCompletion_;
    }
    // The phase still ends, but as a failure: the caller decides whether to go on.
    if (completion) completion(false);
}

std::vector<ResourceList> ResourceManager::orderedThemeNames() const {
    std::lock_guard lock(mutex_);
    return orderedThemeNames_;
}

std::vector<ResourceList> ResourceManager::orderedLanguageNames() const {
    std::lock_guard lock(mutex_);
    return orderedLanguageNames_;
}

std::vector<ResourceList> ResourceManager::getAllThemeLists() const { return sortedByOrder(orderedThemeNames()); }

std::vector<ResourceList> ResourceManager::getAllLanguageLists() const {
    return sortedByOrder(orderedLanguageNames());
}

ui::Color ResourceManager::UIColorBy(std::string_view keyPath) const {
    const auto active = ThemeManager::listDict();
    if (auto color = ThemeManager::UIColorBy(keyPath, active.get())) return *color;
    for (const auto& list : getAllThemeLists()) {
        if (auto color = ThemeManager::UIColorBy(keyPath, list.dict.get())) return *color;
    }
    return colorFromHexString("#00ff00");
}

namespace {

std::optional<std::string> textInList(std::string_view keyPath, const ResourceList& list) {
    if (!list.dict) return std::nullopt;
    const Json* value = Utilities::getValue(*list.dict, RMUtilities::splitKeyPath(keyPath), false);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

}  // namespace

std::string ResourceManager::LocalizedStringBy(std::string_view keyPath) const {
    const auto active = LocalizeManager::listDict();
    if (auto text = LocalizeManager::LocalizedStringBy(keyPath, active.get())) return std::move(*text);
    for (const auto& list : getAllLanguageLists()) {
        if (auto text = textInList(keyPath, list)) return std::move(*text);
    }
    return {};
}

std::string ResourceManager::stringBy(std::string_view keyPath) const {
    const auto active = ThemeManager::listDict();
    if (auto text = ThemeManager::stringBy(keyPath, active.get())) return std::move(*text);
    for (const auto& list : getAllThemeLists()) {
        if (auto text = textInList(keyPath, list)) return std::move(*text);
    }
    return {};
}

std::optional<std::map<std::string, std::string>> ResourceManager::dictionaryBy(std::string_view keyPath) const {
    const auto active = ThemeManager::listDict();
    if (auto dict = ThemeManager::dictionaryBy(keyPath, active.get())) return dict;
    for (const auto& list : getAllThemeLists()) {
        if (auto dict = ThemeManager::dictionaryBy(keyPath, list.dict.get())) return dict;
    }
    return std::nullopt;
}

std::vector<ResourceList> ResourceManager::listsWithoutActiveTheme() const {
    auto lists = getAllThemeLists();
    if (lists.empty()) return lists;
    std::string active = ThemeManager::activeThemeName();
    if (!RegisteredThemes::theme(active)) {
        active.clear();
        if (const auto resources = ActiveSlots::resourceManagerCustomizationLayer()) {
            const auto platformTheme = resources->getDefaultThemeName();
            if (RegisteredThemes::theme(platformTheme)) active = platformTheme;
        }
    }
    // Without a registered active theme no list is skipped.
    if (active.empty()) return lists;
    std::erase_if(lists, [&](const ResourceList& list) { return list.name == active; });
    return lists;
}

ui::Font ResourceManager::UIFontBy(std::string_view keyPath, const FontCompletion& completion) const {
    // A font that arrives later (the theme's own file, downloaded) still reaches the caller:
    // the active theme's look-up forwards it too, not only the other lists'.
    ThemeManager::FontCompletion forward;
    if (completion) {
        forward = [completion](bool success, std::optional<ui::Font> font) {
            if (font) completion(success, font);
        };
    }
    const auto active = ThemeManager::listDict();
    if (auto font = ThemeManager::UIFontBy(keyPath, active.get(), forward)) return *font;
    for (const auto& list : listsWithoutActiveTheme()) {
        // A found font has been handed to the completion already.
        if (auto font = ThemeManager::UIFontBy(keyPath, list.dict.get(), forward)) return *font;
    }
    resourceLog("Couldn't get the font for: " + std::string(keyPath));
    const auto fallback = render::FontRegistry::shared().hasFont("LooksLikeSpht") ? ui::Font::named("LooksLikeSpht", 20)
                                                                                   : ui::Font::system(17);
    if (completion) completion(false, fallback);
    return fallback;
}

std::shared_ptr<const ui::Image> ResourceManager::UIImageBy(std::string_view keyPath, bool errorImageEnabled,
                                                            const ImageCompletion& completion) const {
    ThemeManager::ImageCompletion forward;
    if (completion) {
        forward = [completion](bool, std::shared_ptr<const ui::Image> image) {
            if (image) completion(true, std::move(image));
        };
    }
    // The active theme's picture that is still coming down reaches the caller when it arrives,
    // as the other lists' pictures do.
    const auto active = ThemeManager::listDict();
    if (auto image = ThemeManager::UIImageBy(keyPath, active.get(), forward)) {
        if (completion) completion(true, image);
        return image;
    }
    for (const auto& list : listsWithoutActiveTheme()) {
        if (auto image = ThemeManager::UIImageBy(keyPath, list.dict.get(), forward)) {
            if (completion) completion(true, image);
            return image;
        }
    }
    resourceLog("Couldn't get the image for: " + std::string(keyPath));
    if (errorImageEnabled) {
        auto image = errorImage();
        if (completion) completion(true, image);
        return image;
    }
    if (completion) completion(false, nullptr);
    return nullptr;
}

ui::TextAttributes ResourceManager::attributedParameters(std::string_view elementKey) const {
    const std::string key(elementKey);
    ui::TextAttributes attributes;
    attributes.font = UIFontBy(key + ".font");
    attributes.foregroundColor = UIColorBy(key + ".textColor");
    return attributes;
}

std::shared_ptr<const ui::Image> ResourceManager::errorImage() const {
    return ui::Image::filled({100, 100}, colorFromHexString("#00ff00"), 1);
}

void ResourceManager::reset() {
    std::lock_guard lock(mutex_);
    orderedThemeNames_.clear();
    orderedLanguageNames_.clear();
    loadThemeListWithPreloadCompletion_ = nullptr;
    preloader_ = std::make_shared<ResourcePreoloader>();
}

}  // namespace kartova

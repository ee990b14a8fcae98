#include "kartova/resources/ResourceManagerCustomizationLayer.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include <atomic>
#include <memory>

namespace kartova {

namespace {

constexpr std::string_view kBaseTheme = "Kartova";

std::string platformSetting(std::string_view key) {
    return Manager::defaultsGetString(key, DataStorageIdentificators::platform, false);
}

std::string_view trimmed(std::string_view text, std::string_view blanks) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

constexpr std::string_view kWhiteSpaceAndNewlines = " \t\n\r\v\f";

std::string firstLanguage() {
    const auto languages = platformSetting("languages");
    return languages.substr(0, languages.find(','));
}

// Runs `phaseEnd` once every download of the phase has reported; at once (next main turn) for none.
template <class Download>
void runPhase(const std::vector<std::string>& addresses, Download download, std::function<void()> phaseEnd) {
    if (addresses.empty()) {
        dispatch::DispatchQueue::main().async(std::move(phaseEnd));
        return;
    }
    auto remaining = std::make_shared<std::atomic<std::size_t>>(addresses.size());
    auto end = std::make_shared<std::function<void()>>(std::move(phaseEnd));
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        download(addresses[i], static_cast<std::int64_t>(i), [remaining, end](bool) {
            if (remaining->fetch_sub(1) == 1) (*end)();
        });
    }
}

}  // namespace

std::string DefaultResourceManagerCustomizationLayer::getDefaultThemeName() {
    const auto name = platformSetting("platformName");
    if (trimmed(name, kWhiteSpaceAndNewlines).empty()) return std::string(kBaseTheme);
    return name;
}

std::string DefaultResourceManagerCustomizationLayer::getDefaultLanguageName() {
    const auto name = platformSetting("platformName");
    if (trimmed(name, kWhiteSpaceAndNewlines).empty()) return {};
    return name + "-" + firstLanguage();
}

std::vector<std::string> DefaultResourceManagerCustomizationLayer::getThemeList() {
    return {getDefaultThemeName(), std::string(kBaseTheme)};
}

std::vector<std::string> DefaultResourceManagerCustomizationLayer::getLangList() {
    auto name = getDefaultLanguageName();
    if (trimmed(name, " \t").empty()) return {};
    std::vector<std::string> names{std::move(name), "Standard-" + firstLanguage()};
    for (auto& additional : getAdditionalLanguageNames()) names.push_back(std::move(additional));
    return names;
}

void DefaultResourceManagerCustomizationLayer::loadThemesFromRemoteResources(const std::vector<std::string>& plistNames) {
    {
        std::lock_guard lock(mutex_);
        themesLoaded_ = false;
    }
    std::vector<std::string> addresses;
    for (const auto& name : plistNames) addresses.push_back(linkForRemoteTheme(name));
    runPhase(
        addresses,
        [](const std::string& address, std::int64_t order, ResourceManager::Completion done) {
            ResourceManager::shared().downloadTheme(address, order, true, std::move(done));
        },
        [this, plistNames] {
            ResourceManager::shared().loadThemeLists(plistNames, {}, false, [this](bool) {
                ResourceManager::shared().setMandatoryAsActivetheme();
                remoteLoaderHandler(ResourceManager::themesLoaded);
            });
        });
}

void DefaultResourceManagerCustomizationLayer::loadLanguagesFromRemoteResources(
    const std::vector<std::string>& listNames) {
    {
        std::lock_guard lock(mutex_);
        languagesLoaded_ = false;
    }
    std::vector<std::string> addresses;
    for (const auto& name : listNames) addresses.push_back(linkForRemoteLanguage(name));
    runPhase(
        addresses,
        [](const std::string& address, std::int64_t order, ResourceManager::Completion done) {
            ResourceManager::shared().downloadLanguage(address, order, std::move(done));
        },
        [this, listNames] {
            ResourceManager::shared().loadLanguageLists(listNames, [this](bool) {
                ResourceManager::shared().setFirstLanguageAsActive();
                remoteLoaderHandler(ResourceManager::languagesLoaded);
            });
        });
}

void DefaultResourceManagerCustomizationLayer::remoteLoaderHandler(std::string_view notification) {
    {
        std::lock_guard lock(mutex_);
        if (notification == ResourceManager::languagesLoaded) {
            languagesLoaded_ = true;
        } else if (notification == ResourceManager::themesLoaded) {
            themesLoaded_ = true;
        }
        if (!themesLoaded_ || !languagesLoaded_) return;
        themesLoaded_ = false;
        languagesLoaded_ = false;
    }
    auto post = [] { foundation::NotificationCenter::defaultCenter().post(std::string(ResourceManager::RemoteResourcesLoaded)); };
    if (dispatch::isMainThread()) {
        post();
    } else {
        dispatch::DispatchQueue::main().async(std::move(post));
    }
}

std::string DefaultResourceManagerCustomizationLayer::resourcesBaseURL() {
    return ExtractedLogic::currentEnvironment().resourcesBaseURL;
}

std::vector<std::string> DefaultResourceManagerCustomizationLayer::getAdditionalLanguageNames() {
    return PlatformAdditionalLanguages();
}

std::vector<std::string> DefaultResourceManagerCustomizationLayer::getAdditionalThemeNames() {
    return {std::string(kBaseTheme)};
}

std::string DefaultResourceManagerCustomizationLayer::linkForRemoteTheme(std::string_view theme) {
    return resourcesBaseURL() + "/Themes/" + std::string(theme) + ".json";
}

std::string DefaultResourceManagerCustomizationLayer::linkForRemoteLanguage(std::string_view language) {
    return resourcesBaseURL() + "/Languages/" + std::string(language) + ".json";
}

std::string DefaultResourceManagerCustomizationLayer::linkForRemoteImage(std::string_view) { return {}; }

bool DefaultResourceManagerCustomizationLayer::themesLoaded() const {
    std::lock_guard lock(mutex_);
    return themesLoaded_;
}

bool DefaultResourceManagerCustomizationLayer::languagesLoaded() const {
    std::lock_guard lock(mutex_);
    return languagesLoaded_;
}

}  // namespace kartova

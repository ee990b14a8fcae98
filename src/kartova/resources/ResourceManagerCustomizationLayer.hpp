#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

/// Which theme and language documents the application loads, and from where.
class ResourceManagerCustomizationLayerProtocol {
public:
    virtual ~ResourceManagerCustomizationLayerProtocol() = default;

    virtual std::vector<std::string> getLangList() = 0;
    virtual std::vector<std::string> getThemeList() = 0;
    /// Both return at once; "RemoteResourcesLoaded" follows when both phases have ended.
    virtual void loadLanguagesFromRemoteResources(const std::vector<std::string>& listNames) = 0;
    virtual void loadThemesFromRemoteResources(const std::vector<std::string>& plistNames) = 0;
    virtual std::string getDefaultThemeName() = 0;
    virtual std::string resourcesBaseURL() = 0;
};

/// The layer every retailer uses: the platform's own theme and "Kartova", the platform's first
/// language, its standard file and the additional languages.
class DefaultResourceManagerCustomizationLayer : public ResourceManagerCustomizationLayerProtocol {
public:
    std::string getDefaultLanguageName();
    std::string getDefaultThemeName() override;
    std::vector<std::string> getThemeList() override;
    std::vector<std::string> getLangList() override;

    /// A load resets the flag of its kind; an empty name list ends its phase at once (on the
    /// next main-queue turn, so the pair of loads always starts before either phase ends).
    void loadThemesFromRemoteResources(const std::vector<std::string>& plistNames) override;
    void loadLanguagesFromRemoteResources(const std::vector<std::string>& listNames) override;
    /// Records the end of a phase; once both have ended, posts "RemoteResourcesLoaded" on the
    /// main thread and clears both flags, so the next load announces itself once again.
    void remoteLoaderHandler(std::string_view notification);

    std::string resourcesBaseURL() override;
    std::vector<std::string> getAdditionalLanguageNames();
    std::vector<std::string> getAdditionalThemeNames();
    std::string linkForRemoteTheme(std::string_view theme);
    std::string linkForRemoteLanguage(std::string_view language);
    std::string linkForRemoteImage(std::string_view filename);

    bool themesLoaded() const;
    bool languagesLoaded() const;

private:
    mutable std::mutex mutex_;
    bool themesLoaded_ = false;
    bool languagesLoaded_ = false;
};

}  // namespace kartova

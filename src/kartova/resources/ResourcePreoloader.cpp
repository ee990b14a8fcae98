#include "kartova/resources/ResourcePreoloader.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "kartova/resources/RemoteResourceManager.hpp"
#include "kartova/resources/ResourceLog.hpp"
#include "kartova/resources/ThemeManager.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>
#include <set>

namespace kartova {

std::string shortestDecimal(double value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

void ResourcePreoloader::prepare(PreloadDelegate* delegate) {
    mandatoryLoaded = false;
    noMandatoryLoaded = false;
    preloadDelegate = delegate;
}

void ResourcePreoloader::downloadMandatoryResources() {
    if (mandatoryLoaded) return;
    resourceLog("Starting Preload Mandatory");
    dateMandatoryStart = std::chrono::steady_clock::now();
    downloadResources(true);
}

void ResourcePreoloader::downloadNoMandatoryResources() {
    if (noMandatoryLoaded) return;
    resourceLog("Starting Preload No Mandatory");
    dateNoMandatoryStart = std::chrono::steady_clock::now();
    downloadResources(false);
}

std::vector<std::string> ResourcePreoloader::resourcesUrls(bool mandatory) const {
    std::vector<std::string> urls;
    for (const auto& list : ResourceManager::shared().getAllThemeLists()) {
        if (list.isMandatory != mandatory) continue;
        for (auto& url : getDownloadURLs(list)) urls.push_back(std::move(url));
    }
    return urls;
}

std::vector<std::string> ResourcePreoloader::getDownloadURLs(const ResourceList& plist) {
    const Json* dict = plist.dict.get();
    std::vector<std::string> urls;
    for (const auto& name : ThemeManager::getRemoteImageNames(dict)) urls.push_back(ThemeManager::addPrefixThemeImage(name, dict));
    for (const auto& name : ThemeManager::getRemoteFontNames(dict)) urls.push_back(ThemeManager::addPrefixThemeFont(name, dict));
    for (const auto& name : ThemeManager::getRemoteDrawableNames(dict)) {
        urls.push_back(ThemeManager::addPrefixThemeDrawable(name, dict));
    }
    return urls;
}

void ResourcePreoloader::downloadResources(bool mandatory) {
    auto urls = resourcesUrls(mandatory);
    if (urls.empty()) {
        downloadFinished(mandatory);
        return;
    }
    batchDownload(std::move(urls), mandatory);
}

void ResourcePreoloader::batchDownload(std::vector<std::string> urls, bool mandatory) {
    auto counter = std::make_shared<std::size_t>(0);
    auto shared = std::make_shared<const std::vector<std::string>>(std::move(urls));
    for (const auto& url : *shared) {
        RemoteResourceManager::cacheDataFrom(url, [this, alive = std::weak_ptr(alive_), counter, shared, mandatory](bool) {
            if (alive.expired()) return;
            ++*counter;
            if (*counter == shared->size()) {
                removeNotNeededResources(*shared);
                checkAllNeededResourcesAreDiskCached(mandatory, [this, mandatory](std::vector<std::string> missing) {
                    if (missing.empty()) {
                        downloadFinished(mandatory);
                    } else if (preloadDelegate != nullptr) {
                        preloadDelegate->didFail();
                    }
                });
                return;
            }
            downloadProgress(static_cast<float>(*counter) / static_cast<float>(shared->size()));
        });
    }
}

void ResourcePreoloader::removeNotNeededResources(const std::vector<std::string>& newUrls) {
    const auto folder = RemoteResourceManager::resourcesFolder();
    if (!folder) return;
    std::set<std::string> wanted;
    for (const auto& url : newUrls) wanted.insert(RemoteResourceManager::cacheFileName(url));
    std::vector<std::string> stale;
    std::error_code error;
    // Only the cache's own files: other entries of the folder (panorama videos) are not ours.
    for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
        const auto name = entry.path().filename().string();
        std::error_code ignored;
        if (!entry.is_regular_file(ignored) || !RemoteResourceManager::isCacheFileName(name)) continue;
        if (!wanted.contains(name)) stale.push_back(name);
    }
    std::sort(stale.begin(), stale.end());
    for (const auto& name : stale) RemoteResourceManager::removeCacheFor(name);
}

void ResourcePreoloader::checkAllNeededResourcesAreDiskCached(
    bool mandatory, const std::function<void(std::vector<std::string>)>& completion) const {
    std::vector<std::string> missing;
    const auto folder = RemoteResourceManager::resourcesFolder();
    for (auto& url : resourcesUrls(mandatory)) {
        std::error_code error;
        if (!folder || !std::filesystem::exists(*folder / RemoteResourceManager::cacheFileName(url), error)) {
            missing.push_back(std::move(url));
        }
    }
    completion(std::move(missing));
}

void ResourcePreoloader::downloadProgress(float progress) {
    dispatch::runOnMain([this, alive = std::weak_ptr(alive_), progress] {
        if (alive.expired()) return;
        if (preloadDelegate != nullptr) preloadDelegate->didProgress(progress);
    });
}

void ResourcePreoloader::downloadFinished(bool mandatory) {
    dispatch::runOnMain([this, alive = std::weak_ptr(alive_), mandatory] {
        if (alive.expired()) return;
        downloadProgress(1.0F);
        const auto& start = mandatory ? dateMandatoryStart : dateNoMandatoryStart;
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(now - start.value_or(now)).count();
        resourceLog(std::string(mandatory ? "Preload Mandatory Resources Finished in "
                                          : "Preload No Mandatory Resources Finished in ") +
                    shortestDecimal(elapsed));
        if (mandatory) {
            mandatoryLoaded = true;
            if (preloadDelegate != nullptr) preloadDelegate->didFinishDownloadingMandatoryResources();
        } else {
            noMandatoryLoaded = true;
            if (preloadDelegate != nullptr) preloadDelegate->didFinishDownloadingNoMandatoryResources();
        }
    });
}

}  // namespace kartova

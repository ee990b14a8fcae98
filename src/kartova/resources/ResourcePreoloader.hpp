#pragma once

#include "kartova/resources/ResourceList.hpp"
#include "kartova/resources/ResourceManager.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// Fetches every remote image, font and drawable that the mandatory theme lists name into the
/// disk cache, removes the cache files no list names any more, checks that each named file is
/// on disk and tells its delegate. Main thread.
class ResourcePreoloader final : public ResourcePreloading {
public:
    ResourcePreoloader() = default;
    ResourcePreoloader(const ResourcePreoloader&) = delete;
    ResourcePreoloader& operator=(const ResourcePreoloader&) = delete;

    bool mandatoryLoaded = false;
    bool noMandatoryLoaded = false;
    std::optional<std::chrono::steady_clock::time_point> dateMandatoryStart;
    std::optional<std::chrono::steady_clock::time_point> dateNoMandatoryStart;
    PreloadDelegate* preloadDelegate = nullptr;

    void prepare(PreloadDelegate* delegate) override;
    /// Starts the mandatory phase unless it already ended well.
    void downloadMandatoryResources() override;
    /// The same over the other theme lists.
    void downloadNoMandatoryResources();

    std::vector<std::string> resourcesUrls(bool mandatory) const;
    static std::vector<std::string> getDownloadURLs(const ResourceList& plist);
    void downloadResources(bool mandatory);
    void batchDownload(std::vector<std::string> urls, bool mandatory);
    /// Deletes the cache files that none of `newUrls` names.
    static void removeNotNeededResources(const std::vector<std::string>& newUrls);
    void checkAllNeededResourcesAreDiskCached(bool mandatory,
                                              const std::function<void(std::vector<std::string>)>& completion) const;
    void downloadProgress(float progress);
    void downloadFinished(bool mandatory);

private:
    // Downloads answer long after they start; a preloader replaced meanwhile (a reset of the
    // resource manager) must not hear them. Expires with the preloader.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

/// "2.0", "0.75": the shortest text that reads back as the same value, with a decimal point.
std::string shortestDecimal(double value);

}  // namespace kartova

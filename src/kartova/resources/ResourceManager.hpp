#pragma once

#include "foundation/Json.hpp"
#include "kartova/resources/RMUtilities.hpp"
#include "kartova/resources/ResourceList.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/UiForward.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

class RemoteFileDownloader;

/// How the preloader of the themes' remote resources reports back.
class PreloadDelegate {
public:
    virtual ~PreloadDelegate() = default;
    virtual void didFinishDownloadingMandatoryResources() = 0;
    virtual void didFinishDownloadingNoMandatoryResources() = 0;
    virtual void didProgress(float percentage) = 0;
    virtual void didFail() = 0;
};

/// Fetches the remote images, fonts and drawables the mandatory themes name, then reports to
/// its delegate.
class ResourcePreloading {
public:
    virtual ~ResourcePreloading() = default;
    /// Clears the loaded flags and sets the delegate for the next run.
    virtual void prepare(PreloadDelegate* delegate) = 0;
    virtual void downloadMandatoryResources() = 0;
};

/// The process-wide holder of the loaded theme and language documents. Downloads and
/// registrations run on background queues; the arrays are guarded and handed out as copies.
/// Loading, linking, activation and the preload callbacks run on the main thread.
class ResourceManager final : public PreloadDelegate {
public:
    using Directories = ResourceDirectories;
    using Completion = std::function<void(bool)>;

    static constexpr std::string_view RemoteResourcesLoaded = "RemoteResourcesLoaded";
    static constexpr std::string_view themesLoaded = "KartovaCoreDownloadedAllThemes";
    static constexpr std::string_view languagesLoaded = "KartovaCoreDownloadedAllLanguages";

    static ResourceManager& shared();
    /// Whether the "[ResourceManager]" lines are written.
    static bool debugEnabled();

    RemoteFileDownloader& fileDownloaderInstance() const;
    /// The preloader of the themes' remote resources (a ResourcePreoloader unless replaced).
    std::shared_ptr<ResourcePreloading> preloaderInstance() const;
    /// Replaces the preloader; null: the theme phase has no remote resources and ends at once.
    void setPreloader(std::shared_ptr<ResourcePreloading> preloader);

    // --- Loading ----------------------------------------------------------------------------
    /// Downloads one theme document (its full address) and registers the copy on disk, also
    /// after a failed download. `completion` gets the download's success on a background queue.
    void downloadTheme(const std::string& listName, std::int64_t order, bool mandatory, Completion completion);
    void downloadLanguage(const std::string& listName, std::int64_t order, Completion completion);
    /// Registers Themes/<listName>.json and puts its list in place of one of the same name.
    void registerAndAddTheme(const std::string& listName, std::int64_t order, bool mandatory);
    void registerAndAddLanguage(const std::string& listName, std::int64_t order);

    /// Ends the theme phase on the main thread: link pass, activation, preload; `completion`
    /// runs from the preload callbacks. An empty name list completes at once.
    void loadThemeLists(std::vector<std::string> mandatoryLists, std::vector<std::string> otherLists, bool resetCache,
                        Completion completion);
    /// Ends the language phase on the main thread: link pass, then `completion`.
    void loadLanguageLists(std::vector<std::string> listNames, Completion completion);
    /// Resolves the "$" links of every list of one kind against the documents of that kind.
    void remplaceAllVariablesInLists(bool isTheme, const Completion& completion);
    void setMandatoryAsActivetheme();
    void setFirstLanguageAsActive();

    void didFinishDownloadingMandatoryResources() override;
    void didFinishDownloadingNoMandatoryResources() override;
    void didProgress(float percentage) override;
    void didFail() override;

    // --- Lists ------------------------------------------------------------------------------
    /// Registration order.
    std::vector<ResourceList> orderedThemeNames() const;
    std::vector<ResourceList> orderedLanguageNames() const;
    /// Sorted by order, stable.
    std::vector<ResourceList> getAllThemeLists() const;
    std::vector<ResourceList> getAllLanguageLists() const;

    // --- Look-ups: active document first, then the lists in order, then the fallback --------
    /// "#00ff00" when nothing has the key.
    ui::Color UIColorBy(std::string_view keyPath) const;
    /// "" when nothing has the key.
    std::string LocalizedStringBy(std::string_view keyPath) const;
    std::string stringBy(std::string_view keyPath) const;
    std::optional<std::map<std::string, std::string>> dictionaryBy(std::string_view keyPath) const;
    using FontCompletion = std::function<void(bool success, std::optional<ui::Font> font)>;
    using ImageCompletion = std::function<void(bool success, std::shared_ptr<const ui::Image> image)>;
    /// Never fails: "LooksLikeSpht" 20 (the system font when that is not installed) with
    /// (false, font) on a miss. `completion` hears found fonts with true, also later ones.
    ui::Font UIFontBy(std::string_view keyPath, const FontCompletion& completion = {}) const;
    /// A miss gives the error image (true) when enabled, else none (false).
    std::shared_ptr<const ui::Image> UIImageBy(std::string_view keyPath, bool errorImageEnabled,
                                               const ImageCompletion& completion = {}) const;
    /// The green 100 x 100 placeholder of a missing image, at scale 1.
    std::shared_ptr<const ui::Image> errorImage() const;
    /// The font and text colour of an element for attributed texts.
    ui::TextAttributes attributedParameters(std::string_view elementKey) const;

    /// Back to a fresh state (tests).
    void reset();

private:
    ResourceManager();
    std::vector<ResourceList> listsWithoutActiveTheme() const;
    void addList(std::vector<ResourceList>& lists, ResourceList list);

    mutable std::mutex mutex_;
    std::vector<ResourceList> orderedThemeNames_;
    std::vector<ResourceList> orderedLanguageNames_;
    Completion loadThemeListWithPreloadCompletion_;
    std::shared_ptr<ResourcePreloading> preloader_;
};

}  // namespace kartova

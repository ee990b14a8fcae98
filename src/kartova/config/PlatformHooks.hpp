#pragma once

#include "foundation/Json.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kartova {

/// The services of other subsystems that the platform configuration hands values to or asks.
/// Each owner installs its hook when it starts (nullptr uninstalls); until then the
/// configuration does without, as each hook says. Every function is thread-safe; hooks are
/// called without any lock held.
class PlatformHooks {
public:
    PlatformHooks() = delete;

    /// The event manager's analytics routing text hand-off. Called synchronously while the
    /// "platformData" section is built, with "" when the document has no text. Without it the
    /// text is dropped.
    using AnalyticConfigHandler = std::function<void(const std::string& text)>;
    static void setAnalyticConfigHandler(AnalyticConfigHandler handler);

    /// The metadata manager's hand-off of the product attribute metadata (a JSON array of
    /// objects, empty when the document has none), called on "calculate_queue". Without it the
    /// list is dropped.
    using MetaDataHandler = std::function<void(const Json& metaData)>;
    static void setMetaDataHandler(MetaDataHandler handler);

    /// The image downloader: fetches `url` (no size limit, cache on) and calls `onImage` once,
    /// on any thread, only when an image arrived. Without it no placeholder is fetched.
    using ImageDownloader =
        std::function<void(const std::string& url, std::function<void(std::shared_ptr<const ui::Image>)> onImage)>;
    static void setImageDownloader(ImageDownloader downloader);

    /// The catalogue format name of the active database manager. Without one: "v3", the
    /// format of the default manager.
    using CatalogFormatProvider = std::function<std::string()>;
    static void setCatalogFormatProvider(CatalogFormatProvider provider);

    /// The resource manager's text of a language key path ("" when no language has it).
    /// Without it every key reads as "".
    using LocalizedTextProvider = std::function<std::string(std::string_view keyPath)>;
    static void setLocalizedTextProvider(LocalizedTextProvider provider);

    /// The resource manager's theme image at a key path, error image allowed; nullptr when the
    /// theme has none. Without it there is none.
    using ThemeImageProvider = std::function<std::shared_ptr<const ui::Image>(std::string_view keyPath)>;
    static void setThemeImageProvider(ThemeImageProvider provider);

    // --- Calls made by the configuration ----------------------------------------------------
    static void handleAnalyticConfigData(const std::string& text);
    static void handleMetaData(const Json& metaData);
    /// True when a downloader took the request.
    static bool downloadImage(const std::string& url, std::function<void(std::shared_ptr<const ui::Image>)> onImage);
    static std::string currentRemoteRealmVersion();
    static std::string localizedString(std::string_view keyPath);
    static std::shared_ptr<const ui::Image> themeImage(std::string_view keyPath);
};

}  // namespace kartova

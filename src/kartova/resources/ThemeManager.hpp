#pragma once

#include "foundation/Json.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/util/ViewExtensions.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextInput.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

/// One theme file on disk.
struct RegisteredTheme {
    std::string themeName;
    std::string themePath;
    bool isDefault = false;
    bool isActive = false;
    int appID = 0;
    int themeID = 0;
};

/// The registry of the theme files found on disk: one entry per name, a re-registered name
/// moves to the end. Guarded: registrations arrive from several download queues at once.
class RegisteredThemes {
public:
    RegisteredThemes() = delete;

    /// A snapshot of the registry in registration order.
    static std::vector<RegisteredTheme> themes();
    static std::optional<RegisteredTheme> theme(std::string_view themeName);
    static void add(RegisteredTheme theme);
    static void setActive(const RegisteredTheme& theme);
    static void removeAll();
};

/// The active theme and the look-ups in one theme document. Static only; the nested key holders
/// of the catalogue stay reachable (ThemeManager::NavigationBar::statusbarColor).
class ThemeManager : public ThemeManagerKeys {
public:
    ThemeManager() = delete;

    static constexpr std::string_view themesUpdateNotification = "ThemesUpdateNotification";

    // Key paths of the "Remote" section and of top-level images other screens use.
    static constexpr std::string_view remoteFonts = "Remote.Fonts";
    static constexpr std::string_view remoteImages = "Remote.Images";
    static constexpr std::string_view remoteDrawable = "Remote.Drawable";
    static constexpr std::string_view fontRemoteURL = "Remote.FontRemoteURL";
    static constexpr std::string_view imageRemoteURL = "Remote.ImageRemoteURL";
    static constexpr std::string_view drawableRemoteURL = "Remote.DrawableRemoteURL";
    static constexpr std::string_view retailerLogoImage = "RetailerLogoImage";
    static constexpr std::string_view locationCellImage = "LocationCellImage";
    static constexpr std::string_view defaultPlaceholderImage = "DefaultPlaceholderImage";

    /// The shelf's keys, and the keyboard appearance its search field takes from the theme.
    struct ShelfView : ThemeManagerKeys::ShelfView {
        /// "light" or "dark" (exactly) under the keyboard key of the active theme alone; every
        /// other case, including no active theme, gives the default appearance.
        static ui::KeyboardAppearance getKeyboardColor();
    };

    /// The document of the active theme; null before the first switch.
    static std::shared_ptr<const Json> listDict();
    /// The name of the theme last switched to ("" before).
    static std::string activeThemeName();

    /// Registers Themes/<name>.json of the documents folder when it exists.
    static void registerTheme(std::string_view jsonName, bool isDefault);
    /// The theme file parsed, when its top level is an object.
    static std::shared_ptr<const Json> getCurrentThemeJSONDict(const RegisteredTheme& theme);

    /// Registers font file bytes with the text renderer; the font's PostScript name, or none
    /// when the bytes are no font. The completion, when given, hears the same.
    static std::optional<std::string> registerFont(
        std::span<const std::uint8_t> bytes,
        const std::function<void(bool success, std::optional<std::string> postScriptName)>& completion = {});

    /// Makes `theme` active: empties the value cache, takes the document of the loaded list of
    /// that name (none when no list has it) and, with `changeTheme`, posts
    /// "ThemesUpdateNotification". Runs on the main thread: at once there, else queued.
    static void switchTheme(const RegisteredTheme& theme, bool changeTheme);

    // --- Look-ups in one document (none for a null document or a miss) ------------------
    /// A text at the key path read as "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA"; any other text
    /// gives the clear colour. Found colours are remembered per key path until the next switch.
    static std::optional<ui::Color> UIColorBy(std::string_view keyPath, const Json* listDict);
    static std::optional<std::string> stringBy(std::string_view keyPath, const Json* listDict);
    /// A dictionary whose keys and values are all texts.
    static std::optional<std::map<std::string, std::string>> dictionaryBy(std::string_view keyPath,
                                                                          const Json* listDict);

    using FontCompletion = std::function<void(bool success, std::optional<ui::Font> font)>;
    using ImageCompletion = std::function<void(bool success, std::shared_ptr<const ui::Image> image)>;

    /// A font value "name|size" (size adjusted to the screen): an installed font at once, else the
    /// theme's remote font file from the disk cache or, later through `completion`, the server.
    /// A found font is also passed to `completion` with true; a miss gives (false, none).
    static std::optional<ui::Font> UIFontBy(std::string_view keyPath, const Json* listDict,
                                            const FontCompletion& completion = {});
    /// An image value "name" or "name|he|ar...": the "<name>_<language>" variant for a listed
    /// interface language, else the name; a bundle image first, then the theme's remote image
    /// (disk cache, else downloaded and passed to `completion` later).
    static std::shared_ptr<const ui::Image> UIImageBy(std::string_view keyPath, const Json* listDict,
                                                      const ImageCompletion& completion = {});
    /// "light" (exactly) in the active theme gives light content; other texts dark content.
    static ui::StatusBarStyle getStatusBarStyle(std::string_view keyPath);
    /// The shadow named in the active theme; none on any miss.
    static ShadowType getShadowStyle(std::string_view keyPath);

    // --- Addresses of the "Remote" section -----------------------------------------------
    static std::vector<std::string> getRemoteFontNames(const Json* listDict);
    static std::vector<std::string> getRemoteImageNames(const Json* listDict);
    static std::vector<std::string> getRemoteDrawableNames(const Json* listDict);
    /// A full address unchanged; else base address + the kind's prefix + the escaped name (images:
    /// the screen-scale variant). Without a prefix the name is returned as it is.
    static std::string addPrefixThemeFont(std::string_view name, const Json* listDict);
    static std::string addPrefixThemeDrawable(std::string_view name, const Json* listDict);
    static std::string addPrefixThemeImage(std::string_view name, const Json* listDict);
    /// "x.png" becomes "x@2x.png" on a 2x screen; drawables and scale 1 stay.
    static std::string changeScaleToImageURL(std::string_view url);
    /// The first font file of the section whose name contains the font name (any case).
    static std::optional<std::string> checkFilenameInRemoteFonts(std::string_view name, const Json* listDict);
    static std::optional<std::string> generateURLForThemeFont(std::string_view fontName, const Json* listDict);
    /// The address of the image value at `imageKey`.
    static std::optional<std::string> generateURLForThemeImage(std::string_view imageKey, const Json* listDict);
    /// The address of an image name: its "Remote.Drawable" entry, else its "Remote.Images" entry.
    static std::optional<std::string> generateURLForThemeImageNamed(std::string_view imageName,
                                                                    const Json* listDict);
    /// Whether a text is a plain full http(s) address.
    static bool isFullAddress(std::string_view text);

    /// Back to the start: no active theme, empty registry and cache.
    static void reset();
};

/// "#" followed by 3, 4, 6 or 8 hexadecimal digits (alpha last); `defaultColor` otherwise.
ui::Color colorFromThemeText(std::string_view text, ui::Color defaultColor);
/// Lenient: blanks trimmed, one "#" skipped, the leading hex digits as 0xRRGGBB; black when none.
ui::Color colorFromHexString(std::string_view text);

}  // namespace kartova

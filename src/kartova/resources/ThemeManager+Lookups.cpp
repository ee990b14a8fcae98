#include "foundation/FileLocations.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/resources/RMUtilities.hpp"
#include "kartova/resources/RemoteResourceManager.hpp"
#include "kartova/resources/ResourceLog.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "render/FontRegistry.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"
#include "ui/images/ImageDirection.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <charconv>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kartova {

namespace {

std::string withoutDots(std::string_view keyPath) {
    std::string flat(keyPath);
    std::erase(flat, '.');
    return flat;
}

const Json* walk(std::string_view keyPath, const Json& dict, bool debugPrint) {
    return Utilities::getValue(dict, RMUtilities::splitKeyPath(keyPath), debugPrint);
}

double deviceAdjustment() {
    switch (DeviceClass::screen()) {
        case DeviceTypes::iphonePlus:
        case DeviceTypes::iphoneXSMAX:
            return 2;
        case DeviceTypes::iphone5:
            return -2;
        case DeviceTypes::iphone6:
        case DeviceTypes::iphoneX:
            return 0;
    }
    return 0;
}

// A font by name when the renderer knows it.
std::optional<ui::Font> installedFont(std::string_view name, double size) {
    if (name.empty() || !render::FontRegistry::shared().hasFont(name)) return std::nullopt;
    return ui::Font::named(std::string(name), size);
}

std::span<const std::uint8_t> themeFileBytes(std::string_view data) {
    return {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
}

// A bundle image: "<name>.png" in the SDK's resources, in the screen's scale when the bundle has
// it ("<name>@2x.png" on a 2x screen), else a larger one, as an asset catalogue picks them; names
// that are no plain file name are refused.
std::shared_ptr<const ui::Image> bundleImage(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos) {
        return nullptr;
    }
    const auto folder = foundation::FileLocations::bundleResources();
    const int scale = std::clamp(static_cast<int>(std::ceil(ui::Screen::main().scale())), 1, 3);
    std::vector<std::string> files;
    for (int s = scale; s <= 3; ++s) {
        files.push_back(std::string(name) + (s == 1 ? "" : "@" + std::to_string(s) + "x") + ".png");
    }
    if (scale > 1) files.push_back(std::string(name) + ".png");
    files.push_back(std::string(name));
    for (const auto& file : files) {
        std::error_code error;
        const auto path = folder / file;
        if (std::filesystem::is_regular_file(path, error)) {
            if (auto image = ui::Image::fromFile(path)) return image;
        }
    }
    return nullptr;
}

// A remote image's pixels at the screen's scale: a picture made for the screen ("@2x") keeps
// every pixel and takes its size in points. Downloaded and disk-cached copies end up alike.
std::shared_ptr<const ui::Image> scaleResizedImage(const std::shared_ptr<const ui::Image>& image) {
    if (!image) return nullptr;
    const double scale = ui::Screen::main().scale();
    if (image->scale() == scale) return image;
    return std::make_shared<ui::Image>(image->pixelWidth(), image->pixelHeight(), image->pixels(), scale);
}

std::shared_ptr<const ui::Image> getRemoteImage(std::string_view imageName, std::string_view keyPath,
                                                const Json* listDict, const ThemeManager::ImageCompletion& completion) {
    const auto address = ThemeManager::generateURLForThemeImageNamed(imageName, listDict);
    if (!address) {
        resourceLog("Couldn't create URL for image for key : " + std::string(keyPath));
        if (completion) completion(false, nullptr);
        return nullptr;
    }
    if (auto image = RemoteResourceManager::takeDecodedDownload(*address)) {
        if (completion) completion(true, image);
        return image;
    }
    if (const auto data = RemoteResourceManager::getCachedData(*address)) {
        if (auto image = ui::Image::decode(themeFileBytes(*data), ui::Screen::main().scale())) {
            if (completion) completion(true, image);
            return image;
        }
    }
    RemoteResourceManager::downloadImage(
        *address, [completion, key = std::string(keyPath), address = *address](
                      bool success, std::shared_ptr<const ui::Image> image) {
            if (!success) resourceLog("Couldn't download image with path for key : " + key + ", url: " + address);
            if (completion) completion(success, std::move(image));
        });
    return nullptr;
}

std::shared_ptr<const ui::Image> getImageLocalOrRemote(std::string_view imageName, const Json* listDict,
                                                       std::string_view keyPath,
                                                       const ThemeManager::ImageCompletion& completion) {
    // A chevron, an arrow or a back picture turns with its image view's direction, whether the
    // bundle or the theme's server holds it.
    if (auto asset = ui::assetImageNamed(bundleImage(imageName), imageName)) {
        if (completion) completion(true, asset);
        return asset;
    }
    // The image found at once reaches the caller both ways; the completion caches it.
    auto inner = [completion, key = std::string(keyPath), name = std::string(imageName)](
                     bool success, std::shared_ptr<const ui::Image> image) {
        auto rescaled = success ? ui::assetImageNamed(scaleResizedImage(image), name) : nullptr;
        if (rescaled) {
            RemoteResourceManager::cacheManager().set(key, std::shared_ptr<const ui::Image>(rescaled));
            if (completion) completion(true, std::move(rescaled));
        } else if (completion) {
            completion(false, nullptr);
        }
    };
    return ui::assetImageNamed(scaleResizedImage(getRemoteImage(imageName, keyPath, listDict, inner)), imageName);
}

// The PostScript name each theme font's address was registered as. A theme names one font under
// many keys: without it, each key's first look-up read and hashed the font's file again.
class ThemeFontNames {
public:
    std::optional<std::string> find(const std::string& address) const {
        std::lock_guard lock(mutex_);
        const auto found = names_.find(address);
        if (found == names_.end()) return std::nullopt;
        return found->second;
    }
    void keep(const std::string& address, const std::string& postScriptName) {
        std::lock_guard lock(mutex_);
        names_.insert_or_assign(address, postScriptName);
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> names_;
};

ThemeFontNames& themeFontNames() {
    static auto* names = new ThemeFontNames;
    return *names;
}

std::optional<double> parseNumber(std::string_view text) {
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<ui::Font> ThemeManager::UIFontBy(std::string_view keyPath, const Json* listDict,
                                               const FontCompletion& completion) {
    auto& cache = RemoteResourceManager::cacheManager();
    if (auto font = cache.font(keyPath)) {
        if (completion) completion(true, font);
        return font;
    }
    if (listDict == nullptr) {
        if (completion) completion(false, std::nullopt);
        resourceLog("Couldn't access list");
        return std::nullopt;
    }
    const Json* value = walk(keyPath, *listDict, true);
    if (value == nullptr || !value->is_string()) {
        resourceLog("Couldn't get Font from: " + withoutDots(keyPath));
        if (completion) completion(false, std::nullopt);
        return std::nullopt;
    }
    const auto& text = value->get_ref<const std::string&>();
    const auto name = text.substr(0, text.find('|'));
    const auto sizeText = text.substr(text.rfind('|') == std::string::npos ? 0 : text.rfind('|') + 1);
    const auto parsed = parseNumber(sizeText);
    if (!parsed) {
        if (completion) completion(false, std::nullopt);
        return std::nullopt;
    }
    const double size = static_cast<float>(*parsed) + deviceAdjustment();
    if (auto font = installedFont(name, size)) {
        if (completion) completion(true, font);
        cache.set(std::string(keyPath), *font);
        return font;
    }
    const auto address = generateURLForThemeFont(name, listDict);
    if (!address) {
        resourceLog("Couldn't create URL for font with path:  " + std::string(keyPath) + ", for imageName : " + name);
        if (completion) completion(false, std::nullopt);
        return std::nullopt;
    }
    // Registered for another key already (and still registered: a reset drops it).
    if (const auto known = themeFontNames().find(*address)) {
        if (auto font = installedFont(*known, size)) {
            cache.set(std::string(keyPath), *font);
            if (completion) completion(true, font);
            return font;
        }
    }
    if (const auto data = RemoteResourceManager::getCachedData(*address)) {
        if (const auto postScriptName = registerFont(themeFileBytes(*data))) {
            themeFontNames().keep(*address, *postScriptName);
            if (auto font = installedFont(*postScriptName, size)) {
                cache.set(std::string(keyPath), *font);
                if (completion) completion(true, font);
                return font;
            }
            resourceLog("Couldn't init font: " + name + " for key: " + std::string(keyPath));
            if (completion) completion(false, std::nullopt);
            return std::nullopt;
        }
    }
    RemoteResourceManager::downloadFont(
        *address, [completion, name, size, key = std::string(keyPath), address = *address](
                      bool success, std::optional<std::string> postScriptName) {
            if (success && postScriptName) themeFontNames().keep(address, *postScriptName);
            const auto font = success && postScriptName ? installedFont(*postScriptName, size) : std::nullopt;
            if (font) {
                RemoteResourceManager::cacheManager().set(key, *font);
                if (completion) completion(true, font);
                return;
            }
            if (completion) completion(false, std::nullopt);
            resourceLog("Couldn't download font: " + name + " for key: " + key);
        });
    return std::nullopt;
}

std::shared_ptr<const ui::Image> ThemeManager::UIImageBy(std::string_view keyPath, const Json* listDict,
                                                         const ImageCompletion& completion) {
    if (auto image = RemoteResourceManager::cacheManager().image(keyPath)) {
        if (completion) completion(true, image);
        return image;
    }
    if (listDict == nullptr) {
        if (completion) completion(false, nullptr);
        return nullptr;
    }
    const Json* value = walk(keyPath, *listDict, true);
    if (value == nullptr || !value->is_string()) {
        resourceLog("Couldn't find Image name in path: " + withoutDots(keyPath));
        if (completion) completion(false, nullptr);
        return nullptr;
    }
    const auto& text = value->get_ref<const std::string&>();
    std::vector<std::string> pieces;
    for (std::size_t start = 0;;) {
        const auto bar = text.find('|', start);
        pieces.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    if (pieces.size() < 2) return getImageLocalOrRemote(text, listDict, keyPath, completion);

    const auto& base = pieces.front();
    const auto language = PlatformActiveUILanguageCode();
    if (std::find(pieces.begin() + 1, pieces.end(), language) == pieces.end()) {
        resourceLog("Couldn't find current language:  " + language + " for localized image " + base +
                    ", in path: " + withoutDots(keyPath));
        return getImageLocalOrRemote(base, listDict, keyPath, completion);
    }
    // The language's own image, else the base image.
    auto fallback = [completion, base, key = std::string(keyPath), dict = listDict](
                        bool success, std::shared_ptr<const ui::Image> image) {
        if (success && image) {
            if (completion) completion(true, std::move(image));
            return;
        }
        getImageLocalOrRemote(base, dict, key, completion);
    };
    return getImageLocalOrRemote(base + "_" + language, listDict, keyPath, fallback);
}

ui::StatusBarStyle ThemeManager::getStatusBarStyle(std::string_view keyPath) {
    const auto dict = listDict();
    if (!dict) {
        resourceLog("Couldn't access list");
        return ui::StatusBarStyle::defaultStyle;
    }
    const Json* value = walk(keyPath, *dict, true);
    if (value == nullptr || !value->is_string()) {
        resourceLog("Couldn't get StatusbarColor from: " + withoutDots(keyPath));
        return ui::StatusBarStyle::defaultStyle;
    }
    return value->get_ref<const std::string&>() == "light" ? ui::StatusBarStyle::lightContent
                                                           : ui::StatusBarStyle::darkContent;
}

ShadowType ThemeManager::getShadowStyle(std::string_view keyPath) {
    const auto dict = listDict();
    if (!dict) {
        resourceLog("Couldn't access plist");
        return ShadowType::none;
    }
    const Json* value = walk(keyPath, *dict, true);
    if (value == nullptr || !value->is_string()) {
        resourceLog("Couldn't get Shadow Color from: " + withoutDots(keyPath));
        return ShadowType::none;
    }
    return shadowTypeFromString(value->get_ref<const std::string&>()).value_or(ShadowType::none);
}

}  // namespace kartova

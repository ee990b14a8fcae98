#include "kartova/config/PlatformHooks.hpp"

#include "foundation/SharedInstances.hpp"

#include <nlohmann/json.hpp>

#include <mutex>
#include <utility>

namespace kartova {
namespace {

struct Hooks {
    std::mutex mutex;
    PlatformHooks::AnalyticConfigHandler analytics;
    PlatformHooks::MetaDataHandler metaData;
    PlatformHooks::ImageDownloader images;
    PlatformHooks::CatalogFormatProvider catalogFormat;
    PlatformHooks::LocalizedTextProvider texts;
    PlatformHooks::ThemeImageProvider themeImages;
};

Hooks& hooks() {
    static Hooks* instance = [] {
        auto* made = new Hooks;
        foundation::registerSharedInstanceReset("kartova.PlatformHooks", [made] {
            std::lock_guard lock(made->mutex);
            made->analytics = nullptr;
            made->metaData = nullptr;
            made->images = nullptr;
            made->catalogFormat = nullptr;
            made->texts = nullptr;
            made->themeImages = nullptr;
        });
        return made;
    }();
    return *instance;
}

template <class F>
void install(F Hooks::*slot, F value) {
    auto& h = hooks();
    F previous;  // released after the lock
    std::lock_guard lock(h.mutex);
    previous = std::exchange(h.*slot, std::move(value));
}

// A copy, so the hook runs without the lock (it may install hooks itself).
template <class F>
F installed(F Hooks::*slot) {
    auto& h = hooks();
    std::lock_guard lock(h.mutex);
    return h.*slot;
}

}  // namespace

void PlatformHooks::setAnalyticConfigHandler(AnalyticConfigHandler handler) {
    install(&Hooks::analytics, std::move(handler));
}
void PlatformHooks::setMetaDataHandler(MetaDataHandler handler) { install(&Hooks::metaData, std::move(handler)); }
void PlatformHooks::setImageDownloader(ImageDownloader downloader) { install(&Hooks::images, std::move(downloader)); }
void PlatformHooks::setCatalogFormatProvider(CatalogFormatProvider provider) {
    install(&Hooks::catalogFormat, std::move(provider));
}
void PlatformHooks::setLocalizedTextProvider(LocalizedTextProvider provider) {
    install(&Hooks::texts, std::move(provider));
}
void PlatformHooks::setThemeImageProvider(ThemeImageProvider provider) {
    install(&Hooks::themeImages, std::move(provider));
}

void PlatformHooks::handleAnalyticConfigData(const std::string& text) {
    if (const auto handler = installed(&Hooks::analytics)) handler(text);
}

void PlatformHooks::handleMetaData(const Json& metaData) {
    if (const auto handler = installed(&Hooks::metaData)) handler(metaData);
}

bool PlatformHooks::downloadImage(const std::string& url,
                                  std::function<void(std::shared_ptr<const ui::Image>)> onImage) {
    const auto downloader = installed(&Hooks::images);
    if (!downloader) return false;
    downloader(url, std::move(onImage));
    return true;
}

std::string PlatformHooks::currentRemoteRealmVersion() {
    const auto provider = installed(&Hooks::catalogFormat);
    return provider ? provider() : std::string("v3");
}

std::string PlatformHooks::localizedString(std::string_view keyPath) {
    const auto provider = installed(&Hooks::texts);
    return provider ? provider(keyPath) : std::string();
}

std::shared_ptr<const ui::Image> PlatformHooks::themeImage(std::string_view keyPath) {
    const auto provider = installed(&Hooks::themeImages);
    return provider ? provider(keyPath) : nullptr;
}

}  // namespace kartova

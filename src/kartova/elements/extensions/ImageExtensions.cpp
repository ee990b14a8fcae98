#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/ImageLoadState.hpp"

#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/extensions/ThreadExtensions.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "reactive/Disposable.hpp"
#include "reactive/Scheduler.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/animation/FadeTransition.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/Layer.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

namespace ImageExtensions {

ImagePtr grayscaleImage(const ui::Image& image) { return image.greyscale(); }

ImagePtr resizeWith(const ui::Image& image, double percentage) {
    const auto size = image.size();
    const ui::Size target{size.width * percentage, size.height * percentage};
    if (std::lround(target.width * image.scale()) <= 0 || std::lround(target.height * image.scale()) <= 0) return nullptr;
    return image.scaled(target, image.scale());
}

ImagePtr resizeImage(const ImagePtr& image, double newWidth) {
    if (!image) return image;
    const auto size = image->size();
    if (size.width <= 0 || size.height <= 0) return image;
    const double ratio = newWidth / std::max(size.width, size.height);
    const ui::Size target{size.width * ratio, size.height * ratio};
    if (std::lround(target.width) <= 0 || std::lround(target.height) <= 0) return image;
    return image->scaled(target, 1);
}

ImagePtr imageWithColor(const ui::Color& color, ui::Size size) {
    if (size.width <= 0 || size.height <= 0) return nullptr;
    return ui::Image::filled(size, color, ui::Screen::main().scale());
}

ImagePtr imageWithInsets(const ui::Image& image, ui::EdgeInsets insets) {
    const double scale = image.scale();
    const auto px = [scale](double points) { return static_cast<int>(std::lround(points * scale)); };
    const int left = px(insets.left);
    const int top = px(insets.top);
    const int width = image.pixelWidth() + left + px(insets.right);
    const int height = image.pixelHeight() + top + px(insets.bottom);
    if (width <= 0 || height <= 0) return std::make_shared<ui::Image>(0, 0, std::vector<std::uint8_t>{}, scale);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    const auto& source = image.pixels();
    for (int y = 0; y < image.pixelHeight(); ++y) {
        const int ty = y + top;
        if (ty < 0 || ty >= height) continue;
        for (int x = 0; x < image.pixelWidth(); ++x) {
            const int tx = x + left;
            if (tx < 0 || tx >= width) continue;
            const auto from = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.pixelWidth()) + x) * 4;
            const auto to = (static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) + tx) * 4;
            std::copy_n(source.begin() + static_cast<long>(from), 4, rgba.begin() + static_cast<long>(to));
        }
    }
    return std::make_shared<ui::Image>(width, height, std::move(rgba), scale);
}

}  // namespace ImageExtensions

namespace ImageViewExtensions {
namespace {

// Keys of the state attached to an image view.
const char kPreloaderKey = 0;
const char kLoadKey = 0;

/// The load a view waits for: its address and a number that tells it from earlier loads of the
/// same address; disposing `download` cancels it.
struct LoadTag {
    std::string url;
    std::uint64_t generation = 0;
    rx::DisposablePtr download;
};

std::uint64_t nextGeneration() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

/// Starts a new load on the view: the earlier one is cancelled and forgotten.
std::uint64_t beginLoad(ui::ImageView& view, const std::string& url) {
    const auto generation = nextGeneration();
    if (auto* attached = view.attached(&kLoadKey)) {
        if (auto* tag = std::any_cast<LoadTag>(attached); tag && tag->download) tag->download->dispose();
    }
    view.attach(&kLoadKey, LoadTag{url, generation, nullptr});
    return generation;
}

LoadTag* currentLoad(ui::ImageView& view) {
    auto* attached = view.attached(&kLoadKey);
    return attached ? std::any_cast<LoadTag>(attached) : nullptr;
}

}  // namespace

void animateChangeOfImages(ui::ImageView& view, const std::shared_ptr<const ui::Image>& newImage, double duration) {
    if (!newImage) return;
    if (!view.image()) {
        view.setImage(newImage);
        return;
    }
    ui::FadeTransition fade(duration);
    fade.timingFunction = ui::MediaTimingFunction::easeOut();
    view.layer().addAnimation(fade, "animateContents");
    view.setImage(newImage);
}

std::optional<std::string> currentImageURL(ui::ImageView& view) {
    if (auto* tag = currentLoad(view)) return tag->url;
    return std::nullopt;
}

bool isWaitingForImage(ui::ImageView& view) {
    const auto* tag = currentLoad(view);
    return tag && tag->download && !tag->download->isDisposed();
}

void cancelImageLoad(ui::ImageView& view) {
    if (auto* tag = currentLoad(view); tag && tag->download) tag->download->dispose();
    view.detach(&kLoadKey);
    hidePreloaderView(view);
}

void loadImage(const std::shared_ptr<ui::ImageView>& view, const std::string& url, const LoadOptions& options,
               std::function<void()> completion) {
    if (!view) return;
    if (!options.disableCache) {
        if (auto cached = KVImageDownloader::cache().object(url)) {
            ThreadExtensions::syncOnMain([&] {
                beginLoad(*view, url);
                hidePreloaderView(*view);
                view->setImage(cached);
                if (completion) completion();
            });
            return;
        }
    }
    std::uint64_t generation = 0;
    ThreadExtensions::syncOnMain([&] {
        generation = beginLoad(*view, url);
        if (options.showPreloader) {
            showPreloaderView(*view);
        } else if (options.placeholderImage) {
            view->setImage(options.placeholderImage);
        }
    });

    std::weak_ptr<ui::ImageView> weakView = view;
    const auto finish = [weakView, generation, options, completion](std::shared_ptr<const ui::Image> image) {
        auto strong = weakView.lock();
        if (!strong) return;
        auto* tag = currentLoad(*strong);
        if (tag == nullptr || tag->generation != generation) return;  // a newer load owns the view
        tag->download = nullptr;
        if (image) {
            strong->setImage(std::move(image));
        } else {
            // A failure must not leave the previous item's picture in a reused view.
            strong->setImage(options.failureImage ? options.failureImage : options.placeholderImage);
        }
        hidePreloaderView(*strong);
        if (completion) completion();
    };
    auto disposable = KVImageDownloader::downloadImage(url, std::nullopt, !options.disableCache)
                          .observeOn(rx::QueueScheduler::main())
                          .startWithResult([finish](const auto& result) {
                              if (result.isSuccess()) {
                                  finish(result.value().image);
                              } else {
                                  finish(nullptr);
                              }
                          });
    ThreadExtensions::syncOnMain([&] {
        auto* tag = currentLoad(*view);
        // Keep the download cancellable while this load is the view's current one.
        if (tag && tag->generation == generation && disposable && !disposable->isDisposed()) tag->download = disposable;
    });
}

std::shared_ptr<ui::View> preloaderView(ui::ImageView& view) {
    auto* attached = view.attached(&kPreloaderKey);
    if (!attached) return nullptr;
    auto* preloader = std::any_cast<std::shared_ptr<ui::View>>(attached);
    return preloader ? *preloader : nullptr;
}

void showPreloaderView(ui::ImageView& view) {
    if (preloaderView(view)) return;
    auto preloader = CustomizationLayer::current()->createPreloaderView();
    if (!preloader) return;
    preloader->setFrame(view.bounds());
    preloader->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    preloader->removeFromSuperview();
    view.addSubview(preloader);
    view.attach(&kPreloaderKey, preloader);
}

void hidePreloaderView(ui::ImageView& view) {
    auto preloader = preloaderView(view);
    if (!preloader) return;
    // Detach at once so a new load adds a fresh one rather than finding the fading one.
    view.detach(&kPreloaderKey);
    ui::View::animate(0.2, [preloader] { preloader->setAlpha(0); },
                      [preloader](bool) { preloader->removeFromSuperview(); });
}

void layoutPreloaderView(ui::ImageView& view) {
    if (auto preloader = preloaderView(view)) preloader->setFrame(view.bounds());
}

}  // namespace ImageViewExtensions

}  // namespace kartova

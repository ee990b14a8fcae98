#include "kartova/productinfo/ProductPanoramicViewModel.hpp"

#include "kartova/productinfo/ProductPanoramaManager.hpp"

#include "dispatch/Timer.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/images/Image.hpp"

#include <fstream>
#include <iterator>

namespace kartova {

ProductPanoramicViewModel::~ProductPanoramicViewModel() {
    if (playTimer) playTimer->invalidate();
}

void ProductPanoramicViewModel::setCurrentIndex(int index) {
    currentIndex_ = index;
    if (index < 0 || static_cast<std::size_t>(index) >= imagesURL.size()) return;
    const auto frame = image(imagesURL[static_cast<std::size_t>(index)]);
    const auto view = delegate.lock();
    if (frame && view) view->setImage(frame, 1.0);
}

void ProductPanoramicViewModel::loadPanorama(const std::string& productId) {
    std::weak_ptr<ProductPanoramicViewModel> weakSelf = weak_from_this();
    const auto failed = [weakSelf] {
        const auto self = weakSelf.lock();
        const auto view = self ? self->delegate.lock() : nullptr;
        if (!view) return;
        view->hideLoading();
        view->loadingFailed();
    };
    using Producer = ProductPanoramaManager::Producer;
    ProductPanoramaManager::shared()
        .loadPanorama(productId)
        .observeOn(rx::QueueScheduler::main())
        .on(Producer::Hooks{
            .started =
                [weakSelf] {
                    const auto self = weakSelf.lock();
                    if (const auto view = self ? self->delegate.lock() : nullptr) view->showLoading();
                },
            .value =
                [weakSelf](const ProductPanoramaManager::ProductPanoramaDetails& details) {
                    const auto self = weakSelf.lock();
                    if (!self) return;
                    const auto view = self->delegate.lock();
                    if (details.paths.firstImage && view) view->setImage(details.paths.firstImage, kPreviewAlpha);
                    if (details.paths.imagesPath) {
                        if (view) {
                            view->hideLoading();
                            view->panoramaLoaded();
                        }
                        self->imagesURL = *details.paths.imagesPath;
                        self->setCurrentIndex(0);
                    }
                },
            .failed = [failed](const KovaError&) { failed(); },
            .interrupted = failed,
        })
        .start();
}

void ProductPanoramicViewModel::rotate(PlayDirection direction) {
    const int n = static_cast<int>(imagesURL.size());
    const int i = currentIndex_;
    if (direction == PlayDirection::right) {
        setCurrentIndex(i < n - 1 ? i + 1 : 0);
    } else {
        setCurrentIndex(i >= 1 ? i - 1 : n - 1);
    }
}

void ProductPanoramicViewModel::play(PlayDirection direction) {
    pause();
    std::weak_ptr<ProductPanoramicViewModel> weakSelf = weak_from_this();
    playTimer = dispatch::Timer::scheduled(kPlayInterval, true, [weakSelf, direction](dispatch::Timer& timer) {
        if (const auto self = weakSelf.lock()) {
            self->rotate(direction);
        } else {
            timer.invalidate();
        }
    });
    if (playingChanged) playingChanged();
}

void ProductPanoramicViewModel::pause() {
    if (!playTimer) return;
    playTimer->invalidate();
    playTimer.reset();
    if (playingChanged) playingChanged();
}

std::shared_ptr<ui::Image> ProductPanoramicViewModel::image(const std::filesystem::path& from) {
    std::ifstream file(from, std::ios::binary);
    if (!file) return nullptr;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return nullptr;
    return ui::Image::decode(bytes);
}

}  // namespace kartova

#pragma once

#include "ui/core/UiForward.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kartova::dispatch {
class Timer;
}

namespace kartova {

enum class PlayDirection { left = 0, right = 1 };

/// How the view model updates its view.
class ProductPanoramicViewModelProtocol {
public:
    virtual ~ProductPanoramicViewModelProtocol() = default;
    virtual void showLoading() = 0;
    virtual void hideLoading() = 0;
    virtual void loadingFailed() = 0;
    virtual void setImage(std::shared_ptr<const ui::Image> image, double alpha) = 0;
    virtual void panoramaLoaded() = 0;
};

/// The frames of one product in order, the index shown and the play timer. Each step reads and
/// decodes one frame file; only the frame on screen is held. Main thread.
class ProductPanoramicViewModel : public std::enable_shared_from_this<ProductPanoramicViewModel> {
public:
    static constexpr double kPlayInterval = 0.06;
    static constexpr double kPreviewAlpha = 0.3;

    ~ProductPanoramicViewModel();

    std::weak_ptr<ProductPanoramicViewModelProtocol> delegate;
    std::vector<std::filesystem::path> imagesURL;
    std::shared_ptr<dispatch::Timer> playTimer;
    /// Told each time the turning starts or stops, so the controls can show which is in effect.
    std::function<void()> playingChanged;

    bool isPlaying() const { return playTimer != nullptr; }

    int currentIndex() const { return currentIndex_; }
    /// Every assignment shows the frame at the index (when it exists and decodes).
    void setCurrentIndex(int index);

    /// Starts loading the product's frames; returns at once.
    void loadPanorama(const std::string& productId);
    /// Turns on a repeating timer, one step per tick.
    void play(PlayDirection direction);
    /// One step, wrapping at both ends.
    void rotate(PlayDirection direction);
    void pause();
    static std::shared_ptr<ui::Image> image(const std::filesystem::path& from);

private:
    int currentIndex_ = 0;
};

}  // namespace kartova

#pragma once

#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace kartova {


/// The one start-up error bar laid over the top of the window while the SDK starts: the splash
/// layer's error text on its colours, with a tap that retries the failed step. Hidden by fading
/// it out; it stays transparent and inert until shown again. Main thread only.
class MessageBar {
public:
    static constexpr ui::Float kSideOffset = 30;
    // The text's scroll when it does not fit.
    static constexpr ui::Float kFadeLength = 30;
    static constexpr ui::Float kTrailingBuffer = 50;
    static constexpr ui::Float kLeadingBuffer = 5;
    static constexpr double kFadeSeconds = 0.5;
    /// Height of the bar below the status bar, as a share of the screen's height.
    static constexpr double kHeightShare = 0.053;

    /// Fills the bar from scratch, reports the error to analytics and fades it in over the key
    /// window's root screen (nothing shows without one). `tapHandler` runs on each tap.
    static void showSplashScreenErrorMessage(std::function<void()> tapHandler,
                                             std::optional<AnalyticsEvent::Screen> analyticsContext = std::nullopt);
    /// Fades the bar out when it is in a window's views; its taps stop at once.
    static void hide();
    /// Takes the splash layer's background again and re-lays out the label and its tap area.
    static void restyle();
    /// The bar (made on first use).
    static MessageBar& bar();

    ui::View& containerView() const { return *container_; }
    /// The scrolling text, led by the splash layer's image.
    MarqueeLabel& messageLabel() const { return *label_; }
    ui::View& clickableView() const { return *clickable_; }
    bool hasTapHandler() const { return static_cast<bool>(tapHandler_); }
    void messageBarTapped();

private:
    MessageBar();
    void configure();
    void layout();

    std::shared_ptr<ui::View> container_;
    std::shared_ptr<MarqueeLabel> label_;
    std::shared_ptr<ui::View> clickable_;
    std::function<void()> tapHandler_;
    std::optional<AnalyticsEvent::Screen> analyticsContext_;
};

}  // namespace kartova

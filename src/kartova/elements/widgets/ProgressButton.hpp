#pragma once

#include "ui/controls/Button.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// A button that fills with progress behind its title, changes its title with a fade, and makes
/// its title pulse once the progress is finished. The public operations may be called from any
/// thread: off the main thread they queue their work on the main queue.
class ProgressButton : public ui::Button {
public:
    /// The key of the title's pulse on the title label's layer.
    static constexpr const char* kBounceAnimationKey = "ProgressButton.bounce";

    explicit ProgressButton(const ui::Rect& frame = {});

    const char* typeName() const override { return "ProgressButton"; }

    /// The last progress set, at most 1.
    float progress() const { return progress_; }
    /// The fill: a subview behind the title and the image.
    const std::shared_ptr<ui::View>& progressView() const { return progressView_; }
    /// Whether the title pulses after finishDownloading() (true).
    bool isBounceTextAnimationEnabled = true;

    /// Makes a new, invisible fill as tall as the button, at its leading edge.
    virtual void initProgressView();
    /// Fills the width × min(progress, 1) from the leading edge (over 0.3 s when animated), in
    /// the theme's colour; ends a running pulse.
    virtual void changeProgress(float progress, bool animated);
    /// Until the next changeProgress, which puts the theme's colour back.
    virtual void changeProgressColor(ui::Color color);
    /// Fades the fill out and hides it, then starts the pulse.
    virtual void finishDownloading();
    /// Sets the title; animated, the old title fades out and the new one in. `color` becomes the
    /// background. `completion` runs when done, whether or not the animations finished. A later
    /// change asked for while the old title fades out replaces this one, which then never shows
    /// (its completion still runs).
    virtual void changeTitle(const std::string& title, std::optional<ui::Color> color, bool animated,
                             std::function<void()> completion = nullptr);
    virtual void stopBounceTextAnimation();
    virtual void startBounceTextAnimation();

protected:
    /// Runs `work` with this button on the main thread: at once there, else queued (dropped when
    /// the button is gone by then).
    void onMain(std::function<void(ProgressButton&)> work);
    /// A fresh fill view replacing the old one, title and image kept in front.
    void installProgressView(const ui::Rect& frame);

private:
    void showTitle(std::optional<ui::Color> color, std::function<void()> completion);
    void hideTitle(std::function<void()> completion);

    float progress_ = 0;
    std::shared_ptr<ui::View> progressView_;
    std::uint64_t titleChanges_ = 0;
};

}  // namespace kartova

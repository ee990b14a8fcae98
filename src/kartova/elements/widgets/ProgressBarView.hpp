#pragma once

#include "ui/views/View.hpp"

#include <memory>
#include <optional>

namespace kartova::dispatch {
class Timer;
}

namespace kartova {

/// An indeterminate progress line: a line half as wide as the bar slides to the right, 2 points
/// per tick of a repeating timer, and re-enters from the left once past the right edge. The line
/// keeps the size it got when first used. Main thread.
class ProgressBarView : public ui::View {
public:
    using ui::View::View;
    ~ProgressBarView() override;

    /// Seconds between two moves of the line.
    double speed = 0.005;

    /// The moving line, made on first use from the bar's bounds (blue until a colour is set).
    ui::View& lineView();
    const std::optional<ui::Color>& lineColor() const { return lineColor_; }
    void setLineColor(std::optional<ui::Color> color);

    /// Moves the line one step.
    void moveLineView();
    /// (Re)starts the timer with interval `speed`; one timer at most.
    void startAnimation();
    /// Stops the timer, if any.
    void stopAnimation();
    bool isAnimating() const;

private:
    std::shared_ptr<dispatch::Timer> animationTimer_;
    std::shared_ptr<ui::View> lineView_;
    std::optional<ui::Color> lineColor_;
};

}  // namespace kartova

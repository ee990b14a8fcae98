#pragma once

#include "ui/views/View.hpp"

#include <memory>
#include <optional>

namespace kartova::dispatch {
class Timer;
}

namespace kartova {

/// An indeterminate progress indicator: a line half as wide as the bar slides across it step by
/// step on a repeating timer and re-enters from the leading edge once it has left the bar.
/// Main thread only.
class ProgressBarView : public ui::View {
public:
    ProgressBarView();
    explicit ProgressBarView(const ui::Rect& frame);
    ~ProgressBarView() override;

    const char* typeName() const override { return "ProgressBarView"; }

    /// Seconds between two moves of the line.
    double speed = 0.005;

    std::optional<ui::Color> lineColor() const { return lineColor_; }
    void setLineColor(std::optional<ui::Color> color);
    /// The moving line, made on first use from the bar's bounds at that moment.
    const std::shared_ptr<ui::View>& lineView();
    bool isAnimating() const;

    /// (Re)starts the timer; one timer runs at most.
    void startAnimation();
    void stopAnimation();
    /// One step: 2 points on; past the end, back in from the leading edge.
    void moveLineView();

private:
    std::shared_ptr<dispatch::Timer> animationTimer_;
    std::shared_ptr<ui::View> lineView_;
    std::optional<ui::Color> lineColor_;
};

}  // namespace kartova

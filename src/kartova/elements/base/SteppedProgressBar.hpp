#pragma once

#include "ui/views/View.hpp"

#include <memory>
#include <vector>

namespace kartova {

/// The stepped progress of an order: one dot per step joined by a line, the steps up to the
/// current one filled with the selected colour. Its shape layers are rebuilt on the next draw
/// after a change.
class SteppedProgressBar : public ui::View {
public:
    SteppedProgressBar();
    const char* typeName() const override { return "SteppedProgressBar"; }

    ui::Color backgroundShapeColor() const { return backgroundShapeColor_; }
    void setBackgroundShapeColor(ui::Color color);
    ui::Color selectedBackgoundColor() const { return selectedBackgoundColor_; }
    void setSelectedBackgoundColor(ui::Color color);
    int numberOfPoints() const { return numberOfPoints_; }
    void setNumberOfPoints(int points);
    /// Counts from 1; 0 selects none.
    int currentIndex() const { return currentIndex_; }
    void setCurrentIndex(int index);

    bool needsRedraw() const { return needsRedraw_; }
    void markNeedsRedraw();
    /// The step dots after the last draw, in order.
    const std::vector<std::shared_ptr<ui::Layer>>& stepLayers() const { return steps_; }
    void layoutSubviews() override;

private:
    void rebuild();
    ui::Color backgroundShapeColor_ = ui::Color::rgb255(200, 200, 200);
    ui::Color selectedBackgoundColor_ = ui::Color::rgb255(0, 122, 255);
    int numberOfPoints_ = 4;
    int currentIndex_ = 0;
    bool needsRedraw_ = true;
    std::vector<std::shared_ptr<ui::Layer>> steps_;
};

}  // namespace kartova

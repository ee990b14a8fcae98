#pragma once

#include "ui/core/Color.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace kartova {

/// Lies over the camera picture: a dark half-transparent frame along the edges and a thin red
/// line across the middle that blinks for as long as the view lives. Passes touches on.
class CameraBlinkingLaserView : public ui::View {
public:
    /// An empty frame builds the frame view and the line from the view's own frame.
    explicit CameraBlinkingLaserView(const ui::Rect& frame = {});
    const char* typeName() const override { return "CameraBlinkingLaserView"; }

    /// Takes the frame and draws the line again (one line layer, never two); the blink starts
    /// over.
    void resize(const ui::Rect& frame);
    ui::View* hitTest(const ui::Point& point, const ui::Event* event) override;

    /// Fades the layer in and out without end, `duration` seconds each way.
    void startBlinkingAnimation(ui::Layer& layer, double duration);

    bool isBlinkingNow = false;
    std::shared_ptr<ui::ShapeLayer> blinkingLayer;
    std::shared_ptr<ui::View> borderView;
    double thicknessBoarder = 15.0;
    ui::Color colorBoarder = ui::Color::black().withAlpha(0.5);
    double spacingOfLine = 2.0;
    ui::Color colorLine = ui::Color::redColor();
    double thicknessLine = 0.5;

    /// Where the line lies in a frame view of that size.
    ui::Rect lineRect(const ui::Size& frameSize) const;

private:
    void initBorderView(const ui::Rect& frame);
    void initBlinkingLayer();
    void updateBlinkingLayer();
};

/// A transparent view with a red outline layer for a detected code. The reader keeps it hidden:
/// outlining codes is not done.
class DiscoveredBarCodeView : public ui::View {
public:
    explicit DiscoveredBarCodeView(const ui::Rect& frame = {});
    const char* typeName() const override { return "DiscoveredBarCodeView"; }
    ui::View* hitTest(const ui::Point& point, const ui::Event* event) override;
    const std::shared_ptr<ui::ShapeLayer>& borderLayer() const { return borderLayer_; }

private:
    std::shared_ptr<ui::ShapeLayer> borderLayer_;
    std::optional<std::vector<ui::Point>> corners_;
};

}  // namespace kartova

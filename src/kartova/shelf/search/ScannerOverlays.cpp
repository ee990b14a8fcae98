#include "kartova/shelf/search/ScannerOverlays.hpp"

#include "ui/animation/Animation.hpp"
#include "ui/layers/Path.hpp"
#include "ui/layers/ShapeLayers.hpp"

namespace kartova {

CameraBlinkingLaserView::CameraBlinkingLaserView(const ui::Rect& frame) : ui::View(frame) {
    const bool empty = frame.origin.x == 0 && frame.origin.y == 0 && frame.size.width == 0 && frame.size.height == 0;
    initBorderView(empty ? this->frame() : frame);
    initBlinkingLayer();
}

ui::View* CameraBlinkingLaserView::hitTest(const ui::Point&, const ui::Event*) { return nullptr; }

ui::Rect CameraBlinkingLaserView::lineRect(const ui::Size& size) const {
    const double border = borderView ? borderView->layer().borderWidth() : thicknessBoarder;
    return {border + spacingOfLine, size.height / 2, size.width - 2 * border - 2 * spacingOfLine, thicknessLine};
}

void CameraBlinkingLaserView::initBorderView(const ui::Rect& frame) {
    borderView = ui::View::make<ui::View>(ui::Rect{0, 0, frame.size.width, frame.size.height});
    borderView->layer().setBorderWidth(thicknessBoarder);
    borderView->layer().setBorderColor(colorBoarder);
    borderView->setUserInteractionEnabled(false);
    insertSubview(borderView, 0);
}

void CameraBlinkingLaserView::initBlinkingLayer() {
    blinkingLayer = ui::ShapeLayer::create();
    blinkingLayer->setPath(ui::Path::rect(lineRect(borderView->bounds().size)));
    blinkingLayer->setStrokeColor(colorLine);
    blinkingLayer->setFillColor(colorLine);
    borderView->layer().addSublayer(blinkingLayer);
    startBlinkingAnimation(*blinkingLayer, 0.3);
}

void CameraBlinkingLaserView::resize(const ui::Rect& frame) {
    setFrame(frame);
    if (!blinkingLayer) return;
    blinkingLayer->setFrame(bounds());
    blinkingLayer->setPosition(center());
    updateBlinkingLayer();
}

void CameraBlinkingLaserView::updateBlinkingLayer() {
    blinkingLayer->setPath(ui::Path::rect(lineRect(borderView->bounds().size)));
    blinkingLayer->setStrokeColor(colorLine);
    blinkingLayer->setFillColor(colorLine);
    blinkingLayer->removeFromSuperlayer();
    borderView->layer().addSublayer(blinkingLayer);
    startBlinkingAnimation(*blinkingLayer, 0.3);
}

void CameraBlinkingLaserView::startBlinkingAnimation(ui::Layer& layer, double duration) {
    isBlinkingNow = true;
    auto blink = ui::BasicAnimation::make("opacity");
    blink->fromValue = 0.0;
    blink->toValue = 1.0;
    blink->duration = duration;
    blink->autoreverses = true;
    blink->repeatCount = ui::kRepeatForever;
    layer.addAnimation(*blink, "opacity");
}

DiscoveredBarCodeView::DiscoveredBarCodeView(const ui::Rect& frame) : ui::View(frame) {
    borderLayer_ = ui::ShapeLayer::create();
    borderLayer_->setStrokeColor(ui::Color::redColor());
    borderLayer_->setLineWidth(2.0);
    borderLayer_->setFillColor(ui::Color::clear());
    layer().addSublayer(borderLayer_);
}

ui::View* DiscoveredBarCodeView::hitTest(const ui::Point&, const ui::Event*) { return nullptr; }

}  // namespace kartova

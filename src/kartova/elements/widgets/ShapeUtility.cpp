#include "kartova/elements/widgets/ShapeUtility.hpp"

#include "ui/layers/Path.hpp"
#include "ui/layers/ShapeLayers.hpp"

#include <numbers>

namespace kartova {

namespace {

std::shared_ptr<ui::ShapeLayer> strokedLayer(const ui::Rect& frame, ui::Float lineWidth, const ui::Color& strokeColor) {
    auto layer = ui::ShapeLayer::create();
    layer->setFrame(frame);
    layer->setStrokeColor(strokeColor);
    layer->setFillColor(std::nullopt);
    layer->setLineWidth(lineWidth);
    return layer;
}

}  // namespace

std::shared_ptr<ui::ShapeLayer> ShapeUtility::createCheckmarkLayer(const ui::Size& size, ui::Float padding,
                                                                   ui::Float lineWidth, const ui::Color& strokeColor) {
    auto layer = strokedLayer({0, 0, size.width, size.height}, lineWidth, strokeColor);
    layer->setLineJoin(ui::LineJoin::round);
    layer->setLineCap(ui::LineCap::round);
    const ui::Float w = size.width - 2 * padding;
    const ui::Float h = size.height - 2 * padding;
    ui::Path path;
    path.moveTo({padding, h * 0.5 + padding});
    path.lineTo({w / 2.2 + padding, h * 0.9 + padding});
    path.lineTo({w + padding, padding});
    layer->setPath(path);
    return layer;
}

std::shared_ptr<ui::ShapeLayer> ShapeUtility::createExclamationMarkLayer(const ui::Size& size, ui::Float lineWidth,
                                                                         const ui::Color& strokeColor) {
    const ui::Float w = size.width;
    const ui::Float h = size.height;
    const ui::Rect frame{0, 0, w, h};
    const ui::Float barEnd = h - h * 0.2 - h * 0.07 - h * 0.1;
    const ui::Float dotStart = barEnd + h * 0.1;

    auto bar = strokedLayer(frame, lineWidth, strokeColor);
    bar->setPath(ui::Path().moveTo({w * 0.5, h * 0.2}).lineTo({w * 0.5, barEnd}));
    auto dot = strokedLayer(frame, lineWidth, strokeColor);
    dot->setPath(ui::Path().moveTo({w * 0.5, dotStart}).lineTo({w * 0.5, dotStart + h * 0.07}));

    // The container draws nothing itself: no path, and no fill should one be given later.
    auto container = ui::ShapeLayer::create();
    container->setFillColor(std::nullopt);
    container->addSublayer(bar);
    container->addSublayer(dot);
    return container;
}

std::shared_ptr<ui::ShapeLayer> ShapeUtility::createCircleLayer(const ui::Rect& frame, ui::Float lineWidth,
                                                                const ui::Color& strokeColor, bool insideFrame) {
    ui::Size size = frame.size;
    if (insideFrame) size = {size.width - lineWidth, size.height - lineWidth};
    auto layer = strokedLayer({0, 0, size.width, size.height}, lineWidth, strokeColor);
    const ui::Float radius = layer->bounds().size.width / 2;
    layer->setPath(ui::Path::arc(layer->position(), radius, 0, 2 * std::numbers::pi, true));
    return layer;
}

std::shared_ptr<ui::ShapeLayer> ShapeUtility::createSquareLayer(const ui::Size& size, ui::Float lineWidth,
                                                                const ui::Color& strokeColor) {
    auto layer = strokedLayer({0, 0, size.width, size.height}, lineWidth, strokeColor);
    const ui::Float side = size.width;
    layer->setPath(ui::Path().moveTo({0, 0}).lineTo({side, 0}).lineTo({side, side}).lineTo({0, side}).close());
    return layer;
}

}  // namespace kartova

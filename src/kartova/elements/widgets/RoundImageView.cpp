#include "kartova/elements/widgets/RoundImageView.hpp"

#include "ui/layers/Path.hpp"
#include "ui/layers/ShapeLayers.hpp"

#include <cmath>
#include <utility>

namespace kartova {

void roundToCenteredCircle(ui::View& view) {
    const auto frame = view.frame();
    const double ratio = frame.size.width / frame.size.height;
    if (std::isnan(ratio)) return;
    const auto b = view.bounds();
    if (ratio == 1) {
        // A mask set while the view was not square stays; the corner radius rounds it as well.
        view.layer().setCornerRadius(frame.size.width * 0.5);
        view.layer().setMasksToBounds(true);
        return;
    }
    const ui::Rect box = ratio > 1 ? ui::Rect{(b.size.width - b.size.height) * 0.5, b.origin.y, b.size.height, b.size.height}
                                   : ui::Rect{b.origin.x, (b.size.height - b.size.width) * 0.5, b.size.width, b.size.width};
    auto mask = ui::ShapeLayer::create();
    mask->setPath(ui::Path::ovalIn(box));
    view.layer().setMask(mask);
}

// --- RoundingImageView ---------------------------------------------------------------------------

void RoundingImageView::setImage(std::shared_ptr<const ui::Image> image) {
    ui::ImageView::setImage(std::move(image));
    layoutIfNeeded();
}

void RoundingImageView::setBounds(const ui::Rect& bounds) {
    ui::ImageView::setBounds(bounds);
    layoutIfNeeded();
}

void SimpleRoundImageView::layoutSubviews() {
    RoundingImageView::layoutSubviews();
    layer().setCornerRadius(frame().size.width * 0.5);
    layer().setMasksToBounds(true);
}

void RoundImageView::layoutSubviews() {
    RoundingImageView::layoutSubviews();
    roundToCenteredCircle(*this);
}

// --- RoundView -----------------------------------------------------------------------------------

RoundView::RoundView() = default;

RoundView::RoundView(const ui::Rect& frame) : ui::View(frame) {}

void RoundView::addSubview(const std::shared_ptr<ui::View>& view) {
    ui::View::addSubview(view);
    layoutIfNeeded();
}

void RoundView::setBounds(const ui::Rect& bounds) {
    ui::View::setBounds(bounds);
    layoutIfNeeded();
}

void RoundView::layoutSubviews() {
    ui::View::layoutSubviews();
    roundToCenteredCircle(*this);
}

// --- RoundButton ---------------------------------------------------------------------------------

RoundButton::RoundButton() : ui::Button(ButtonType::custom) {}

RoundButton::RoundButton(const ui::Rect& frame) : ui::Button(frame) {}

void RoundButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    roundToCenteredCircle(*this);
}

}  // namespace kartova

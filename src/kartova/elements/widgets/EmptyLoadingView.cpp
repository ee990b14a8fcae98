#include "kartova/elements/widgets/EmptyLoadingView.hpp"

#include "ui/controls/ActivityIndicatorView.hpp"

namespace kartova {

EmptyLoadingView::EmptyLoadingView(const ui::Rect& frame)
    : ui::View(frame), indicator_(ui::View::make<ui::ActivityIndicatorView>(ui::ActivityIndicatorView::Style::white)) {
    setBackgroundColor(ui::Color::white());
    addSubview(indicator_);
}

void EmptyLoadingView::layoutSubviews() {
    ui::View::layoutSubviews();
    // Only what changed is set again: each setting asks this view for another layout pass.
    if (!indicator_->isAnimating()) indicator_->startAnimating();
    // The middle of this view in its own coordinates, wherever its owner placed it.
    if (indicator_->center() != bounds().center()) indicator_->setCenter(bounds().center());
    if (indicator_->style() != ui::ActivityIndicatorView::Style::whiteLarge) {
        indicator_->setStyle(ui::ActivityIndicatorView::Style::whiteLarge);
    }
    indicator_->setColor(ui::Color::black());
}

}  // namespace kartova

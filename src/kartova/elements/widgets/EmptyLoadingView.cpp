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
    indicator_->startAnimating();
    // The middle of this view in its own coordinates, wherever its owner placed it.
    indicator_->setCenter(bounds().center());
    indicator_->setStyle(ui::ActivityIndicatorView::Style::whiteLarge);
    indicator_->setColor(ui::Color::black());
}

}  // namespace kartova

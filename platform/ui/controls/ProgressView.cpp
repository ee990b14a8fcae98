#include "ui/controls/ProgressView.hpp"

#include <algorithm>

namespace kartova::ui {

ProgressView::ProgressView() : bar_(std::make_shared<View>()) {
    addSubview(bar_);
    recolor();
}

void ProgressView::setProgress(float progress) {
    progress_ = std::clamp(progress, 0.0F, 1.0F);
    setNeedsLayout();
}

void ProgressView::setProgressTintColor(std::optional<Color> color) {
    progressTint_ = color;
    recolor();
}

void ProgressView::setTrackTintColor(std::optional<Color> color) {
    trackTint_ = color;
    recolor();
}

void ProgressView::recolor() {
    bar_->setBackgroundColor(progressTint_.value_or(tintColor()));
    setBackgroundColor(trackTint_.value_or(Color::rgb255(229, 229, 234)));
}

void ProgressView::layoutSubviews() {
    View::layoutSubviews();
    const auto b = bounds();
    const auto filled = b.size.width * progress_;
    // The bar fills from the leading edge: the right one in a right-to-left layout.
    const bool mirrored = effectiveUserInterfaceLayoutDirection() == LayoutDirection::rightToLeft;
    bar_->setFrame({mirrored ? b.size.width - filled : 0, 0, filled, b.size.height});
}

}  // namespace kartova::ui

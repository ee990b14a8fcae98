#include "ui/controls/PageControl.hpp"

#include <algorithm>

namespace kartova::ui {

PageControl::PageControl() : PageControl(Rect{}) {}
PageControl::PageControl(const Rect& frame) : Control(frame) {}

void PageControl::setNumberOfPages(long pages) {
    pages_ = std::max(0L, pages);
    current_ = std::clamp(current_, 0L, std::max(0L, pages_ - 1));
    rebuild();
}

void PageControl::setCurrentPage(long page) {
    current_ = std::clamp(page, 0L, std::max(0L, pages_ - 1));
    recolor();
}

void PageControl::setHidesForSinglePage(bool hides) {
    hidesForSinglePage_ = hides;
    rebuild();
}

void PageControl::setPageIndicatorTintColor(std::optional<Color> color) {
    dotTint_ = color;
    recolor();
}

void PageControl::setCurrentPageIndicatorTintColor(std::optional<Color> color) {
    currentTint_ = color;
    recolor();
}

Size PageControl::sizeForNumberOfPages(long pages) const {
    if (pages <= 0) return {0, kHeight};
    return {static_cast<Float>(pages) * kDotSize + static_cast<Float>(pages - 1) * kDotSpacing, kHeight};
}

void PageControl::rebuild() {
    while (static_cast<long>(dots_.size()) > pages_) {
        dots_.back()->removeFromSuperview();
        dots_.pop_back();
    }
    while (static_cast<long>(dots_.size()) < pages_) {
        auto dot = View::make<View>(Rect{0, 0, kDotSize, kDotSize});
        dot->layer().setCornerRadius(kDotSize / 2);
        dot->setUserInteractionEnabled(false);
        addSubview(dot);
        dots_.push_back(std::move(dot));
    }
    for (auto& dot : dots_) dot->setHidden(hidesForSinglePage_ && pages_ == 1);
    recolor();
    setNeedsLayout();
    invalidateIntrinsicContentSize();
}

void PageControl::recolor() {
    const Color other = dotTint_.value_or(Color::white(1, 0.3));
    const Color current = currentTint_.value_or(Color::white());
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        dots_[i]->setBackgroundColor(static_cast<long>(i) == current_ ? current : other);
    }
}

void PageControl::layoutSubviews() {
    Control::layoutSubviews();
    Float total = 0;
    for (const auto& dot : dots_) total += dot->bounds().width();
    if (!dots_.empty()) total += kDotSpacing * static_cast<Float>(dots_.size() - 1);
    // Pages run the reading way: right to left the first page's dot is the rightmost.
    const bool mirrored = effectiveUserInterfaceLayoutDirection() == LayoutDirection::rightToLeft;
    Float x = bounds().midX() - total / 2;
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        auto& dot = dots_[mirrored ? dots_.size() - 1 - i : i];
        const Size s = dot->bounds().size;
        dot->setFrame({x, bounds().midY() - s.height / 2, s.width, s.height});
        x += s.width + kDotSpacing;
    }
}

void PageControl::endTracking(const Touch* touch, const Event* event) {
    Control::endTracking(touch, event);
    if (!touch || !bounds().contains(touch->locationIn(this))) return;
    const bool mirrored = effectiveUserInterfaceLayoutDirection() == LayoutDirection::rightToLeft;
    const bool leadingHalf = (touch->locationIn(this).x < bounds().midX()) != mirrored;
    const long target = current_ + (leadingHalf ? -1 : 1);
    if (target < 0 || target >= pages_) return;
    setCurrentPage(target);
    sendActionsForControlEvents(valueChanged);
}

}  // namespace kartova::ui

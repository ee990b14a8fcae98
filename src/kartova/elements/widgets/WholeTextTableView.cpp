#include "kartova/elements/widgets/WholeTextTableView.hpp"

#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"
#include "ui/views/ScrollView.hpp"

#include <algorithm>
#include <functional>

namespace kartova {

namespace {

constexpr double kShown = 0.01;
// Less than this across the edge is a rounding of frames, not a cut.
constexpr double kTolerance = 0.5;
constexpr double kIconSide = 48;

// Where a label's glyphs lie in its bounds: its text is drawn centred top to bottom.
ui::Rect inkOf(const ui::Label& label) {
    const auto bounds = label.bounds();
    const double used = std::min(bounds.height(), label.textRectForBounds(bounds, label.numberOfLines()).height());
    return {bounds.minX(), bounds.minY() + (bounds.height() - used) / 2, bounds.width(), used};
}

}  // namespace

WholeTextTableView::WholeTextTableView(const ui::Rect& frame) : ui::TableView(frame) {}

void WholeTextTableView::layoutSubviews() {
    ui::TableView::layoutSubviews();
    // The rows lay their texts out after the table has placed them; see them where they will be drawn.
    for (const auto& row : std::vector<std::shared_ptr<ui::View>>(subviews())) row->layoutIfNeeded();
    guard_.update(*this);
}

void WholeTextTableView::didScroll() {
    ui::TableView::didScroll();
    setNeedsLayout();
}

std::vector<const ui::View*> SlicedTextGuard::heldBack() const {
    std::vector<const ui::View*> views;
    for (const auto& held : held_) {
        if (const auto view = held.view.lock()) views.push_back(view.get());
    }
    return views;
}

void SlicedTextGuard::update(ui::ScrollView& page) {
    // What was held back shows again unless something else has made it transparent since.
    for (const auto& held : held_) {
        if (const auto view = held.view.lock(); view && view->alpha() < kShown) view->setAlpha(held.alpha);
    }
    held_.clear();
    const double edge = page.bounds().maxY();
    const std::function<void(const std::shared_ptr<ui::View>&)> visit = [&](const std::shared_ptr<ui::View>& view) {
        if (view->isHidden() || view->alpha() < kShown) return;
        ui::Rect ink;
        const auto* label = dynamic_cast<const ui::Label*>(view.get());
        // A field is held back whole, its text with it; so is an icon (a chevron, a badge), which
        // reads as cut where a picture reads as passing under the bar. A button keeps its ground
        // (and takes taps on what shows of it); only its title waits.
        const bool icon = dynamic_cast<const ui::ImageView*>(view.get()) != nullptr &&
                          std::max(view->bounds().width(), view->bounds().height()) <= kIconSide &&
                          !dynamic_cast<const ui::Button*>(view->superview());
        const bool button = icon || dynamic_cast<const ui::TextField*>(view.get()) != nullptr;
        if (label && !label->text().empty()) {
            ink = inkOf(*label);
        } else if (button) {
            ink = view->bounds();
        } else {
            for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(view->subviews())) visit(sub);
            return;
        }
        if (ink.height() <= 0) return;
        const auto seen = view->convertRectTo(ink, &page);
        if (seen.minY() < edge - kTolerance && seen.maxY() > edge + kTolerance) {
            held_.push_back({view, view->alpha()});
            view->setAlpha(0);
        }
    };
    for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(page.subviews())) visit(sub);
}

}  // namespace kartova

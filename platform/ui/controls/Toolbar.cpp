#include "ui/controls/Toolbar.hpp"

namespace kartova::ui {

Toolbar::Toolbar() : Toolbar(Rect{}) {}
Toolbar::Toolbar(const Rect& frame) : View(frame) { setBackgroundColor(Color::white(0.97)); }

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool /*animated*/) {
    for (auto& v : itemViews_) v->removeFromSuperview();
    itemViews_.clear();
    items_ = std::move(items);
    for (auto& item : items_) {
        if (auto v = item->view()) {
            addSubview(v);
            itemViews_.push_back(std::move(v));
        }
    }
    setNeedsLayout();
}

void Toolbar::setBarTintColor(std::optional<Color> color) {
    barTint_ = color;
    setBackgroundColor(color.value_or(Color::white(0.97)));
}

void layoutBarItems(const std::vector<std::shared_ptr<BarButtonItem>>& items, const Rect& area, Float spacing) {
    Float used = 0;
    int flexible = 0;
    int placed = 0;
    for (const auto& item : items) {
        if (item->isFlexibleSpace()) {
            ++flexible;
            continue;
        }
        if (placed++ > 0) used += spacing;
        if (item->isFixedSpace()) {
            used += item->width();
        } else if (auto v = item->view()) {
            used += item->width() > 0 ? item->width() : v->bounds().width();
        }
    }
    const Float share = flexible > 0 ? std::max<Float>(0, area.width() - used) / flexible : 0;
    Float x = area.minX();
    bool first = true;
    for (const auto& item : items) {
        if (item->isFlexibleSpace()) {
            x += share;
            continue;
        }
        if (!first) x += spacing;
        first = false;
        if (item->isFixedSpace()) {
            x += item->width();
            continue;
        }
        auto v = item->view();
        if (!v) continue;
        const Size s{item->width() > 0 ? item->width() : v->bounds().width(), v->bounds().height()};
        v->setFrame({x, area.midY() - s.height / 2, s.width, s.height});
        x += s.width;
    }
}

void Toolbar::layoutSubviews() {
    View::layoutSubviews();
    layoutBarItems(items_, bounds().insetBy(kEdgeMargin, 0), kItemSpacing);
}

}  // namespace kartova::ui

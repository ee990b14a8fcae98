#include "kartova/orders/ActionsViewLayout.hpp"

#include "kartova/orders/Action.hpp"
#include "ui/views/CollectionView.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

ActionsViewItemSizeAndSpacingLayoutDelegate* ActionsViewLayout::actionDelegate() const {
    auto* view = collectionView();
    if (!view) return nullptr;
    return dynamic_cast<ActionsViewItemSizeAndSpacingLayoutDelegate*>(view->dataSource());
}

long ActionsViewLayout::itemCount() const {
    auto* view = collectionView();
    return view && view->numberOfSections() > 0 ? view->numberOfItems(0) : 0;
}

ui::Rect ActionsViewLayout::frame() const {
    auto* view = collectionView();
    return view ? view->frame() : ui::Rect{};
}

long ActionsViewLayout::minimumNumberOfVisibleActions() const {
    const auto* delegate = actionDelegate();
    auto range = delegate ? const_cast<ActionsViewItemSizeAndSpacingLayoutDelegate*>(delegate)->rangeOfVisibleActions(*collectionView())
                          : std::nullopt;
    return range ? range->first : 1;
}

long ActionsViewLayout::capacity() const {
    auto* delegate = actionDelegate();
    auto range = delegate ? delegate->rangeOfVisibleActions(*collectionView()) : std::nullopt;
    const long minimum = range ? range->first : 1;
    const long upper = range ? range->first + range->second : 4;
    return upper - minimum;
}

long ActionsViewLayout::maximumNumberOfVisibleActions() const { return std::min(itemCount(), capacity()); }

ui::EdgeInsets ActionsViewLayout::prefferedInsets() const {
    if (auto* delegate = actionDelegate()) {
        if (auto insets = delegate->insets(*collectionView())) return *insets;
    }
    const long n = itemCount();
    const long c = capacity();
    if (n >= c || c <= 0) return {};
    const ui::Float side = squeezingRate * static_cast<ui::Float>(c - n) * frame().size.width / static_cast<ui::Float>(c) * 0.5;
    return {0, side, 0, side};
}

ui::Rect ActionsViewLayout::insetRect() const {
    const auto f = frame();
    const auto insets = prefferedInsets();
    return {f.origin.x + insets.left, f.origin.y + insets.top, f.size.width - insets.left - insets.right,
            f.size.height - insets.top - insets.bottom};
}

ui::Size ActionsViewLayout::equalItemSize() const {
    const long count = std::min(itemCount(), maximumNumberOfVisibleActions());
    if (count <= 0) return {};
    const ui::Float side = insetRect().size.width / static_cast<ui::Float>(count);
    return {side, side};
}

namespace {
ui::Size wantedSize(const ActionsViewLayout& layout) {
    if (auto* delegate = layout.actionDelegate()) {
        if (auto size = delegate->sizeForItems(*layout.collectionView())) return *size;
    }
    return layout.equalItemSize();
}
}  // namespace

ui::Float ActionsViewLayout::limitedActionWidth() const {
    const long m = maximumNumberOfVisibleActions();
    if (m <= 0) return 0;
    const ui::Float width = insetRect().size.width;
    const auto size = wantedSize(*this);
    return static_cast<ui::Float>(m) * size.width < width ? size.width : width / static_cast<ui::Float>(m);
}

ui::Float ActionsViewLayout::limitedActionHeight() const {
    const ui::Float height = insetRect().size.height;
    const auto size = wantedSize(*this);
    return size.height < height ? size.height : height;
}

long ActionsViewLayout::visibleActions() const {
    const long m = std::min(itemCount(), maximumNumberOfVisibleActions());
    if (m <= 1) return 1;
    const ui::Float width = insetRect().size.width;
    const ui::Float w = limitedActionWidth();
    long visible = 1;
    for (long i = 1; i <= m; ++i) {
        if (width - static_cast<ui::Float>(i) * w >= 0) visible = i;
    }
    return visible;
}

ui::Float ActionsViewLayout::spacing() const {
    const long v = visibleActions();
    const ui::Float w = limitedActionWidth();
    const ui::Float width = insetRect().size.width;
    const ui::Float spread = v <= 1 ? 0 : (width - static_cast<ui::Float>(v) * w) / static_cast<ui::Float>(v - 1);
    if (v != maximumNumberOfVisibleActions()) return spread;
    if (auto* delegate = actionDelegate()) {
        if (auto wanted = delegate->spacing(*collectionView())) {
            if ((*wanted + w) * static_cast<ui::Float>(itemCount() - 1) + w < width) return *wanted;
        }
    }
    return spread;
}

ui::Size ActionsViewLayout::collectionViewContentSize() const {
    auto* view = collectionView();
    if (!view) return {};
    const auto bounds = view->bounds();
    const long n = itemCount();
    if (n <= visibleActions() || n == 0) return {bounds.size.width, bounds.size.height};
    const auto insets = prefferedInsets();
    const ui::Float w = limitedActionWidth();
    return {w + static_cast<ui::Float>(n - 1) * (w + spacing()) + insets.left + insets.right, bounds.size.height};
}

std::optional<ui::CollectionViewLayoutAttributes> ActionsViewLayout::layoutAttributesForItem(const ui::IndexPath& indexPath) const {
    const ui::Float w = limitedActionWidth();
    const ui::Float h = limitedActionHeight();
    const ui::Float s = spacing();
    const auto insets = prefferedInsets();
    const auto rect = insetRect();
    auto attributes = ui::CollectionViewLayoutAttributes::forCell(indexPath, {0, 0, w, h});
    ui::Float x = static_cast<ui::Float>(indexPath.item) * (w + s) + insets.left;
    const long v = visibleActions();
    const ui::Float rowWidth = w + static_cast<ui::Float>(v - 1) * (w + s);
    if (rowWidth < rect.size.width) {
        if (horizontalAlignment == HorizontalAlignment::center) x += (rect.size.width - rowWidth) * 0.5;
        if (horizontalAlignment == HorizontalAlignment::right) x += rect.size.width - rowWidth;
    }
    ui::Float top = 0;
    switch (verticalAlignment) {
        case VerticalAlignment::center: top = rect.midY() - h * 0.5; break;
        case VerticalAlignment::top: top = rect.minY(); break;
        case VerticalAlignment::bottom: top = rect.maxY() - h; break;
    }
    attributes.frame = {x, top, w, h};
    return attributes;
}

std::vector<ui::CollectionViewLayoutAttributes> ActionsViewLayout::layoutAttributesForElements(const ui::Rect& /*rect*/) const {
    std::vector<ui::CollectionViewLayoutAttributes> all;
    const long n = itemCount();
    for (long item = 0; item < n; ++item) {
        if (auto attributes = layoutAttributesForItem({item, 0})) all.push_back(*attributes);
    }
    return all;
}

bool ActionsViewLayout::shouldInvalidateLayout(const ui::Rect& newBounds) const {
    auto* view = collectionView();
    return !view || !(newBounds == view->bounds());
}

ui::Point ActionsViewLayout::targetContentOffset(const ui::Point& proposed, const ui::Point& velocity) const {
    if (!snapAfterScrollToTargetOffset || itemCount() == 0) return proposed;
    const ui::Float step = spacing() + limitedActionWidth();
    if (step <= 0) return proposed;
    const ui::Float ratio = proposed.x / step;
    ui::Float k = 0;
    if (velocity.x > 0) k = std::ceil(ratio);
    else if (velocity.x < 0) k = std::floor(ratio);
    else k = std::round(ratio);
    return {k * step, proposed.y};
}

}  // namespace kartova

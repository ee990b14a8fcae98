#include "kartova/elements/reusable/ScaledScrollLayout.hpp"

#include "kartova/elements/reusable/ReusebleScrollView.hpp"
#include "kartova/util/Utilities.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

ui::Float ScaledScrollLayout::pitch() const {
    return std::round(configurator.itemSize.width * configurator.minScale) + configurator.cellHorizontalSpace;
}

void ScaledScrollLayout::prepare() {
    manageLayouts();
    prepareAttributes();
}

void ScaledScrollLayout::manageLayouts() { ReusebleScrollLayout::manageLayouts(); }

ReusebleCellAttributePtr ScaledScrollLayout::layoutAttributesForItem(int at, bool needUpdatePosition) {
    auto attribute = findAttribute(at);
    if (!attribute) {
        attribute = ReusebleCellAttribute::make(at);
        listOfAttributes.push_back(attribute);
    }
    if (!megaIndex && needUpdatePosition) updatePosition(at);
    return attribute;
}

void ScaledScrollLayout::prepareAttributes() {
    if (!reusebleScrollView) return;
    const ui::Float height = reusebleScrollView->frame().size.height;
    const auto& c = configurator;
    for (std::size_t i = 0; i < listOfAttributes.size(); ++i) {
        auto& attribute = *listOfAttributes[i];
        attribute.index = static_cast<int>(i);
        attribute.frame.size = {std::round(c.itemSize.width * c.minScale), std::round(c.minScale * c.itemSize.height)};
        attribute.frame.origin.y = height / 2 - attribute.frame.size.height / 2;
        initialPosition(static_cast<int>(i));
        modify(attribute);
    }
    if (megaIndex) {
        updateMegaPositions();
    } else {
        for (int i = 0; i < static_cast<int>(listOfAttributes.size()); ++i) updatePosition(i);
    }
}

void ScaledScrollLayout::chainX(int at) {
    auto attribute = findAttribute(at);
    if (!attribute || !reusebleScrollView) return;
    const ui::Rect viewFrame = reusebleScrollView->frame();
    if (at >= 1) {
        if (auto previous = findAttribute(at - 1)) {
            const ui::Float right = previous->frame.maxX();
            if (std::abs(right - attribute->frame.origin.x) != configurator.cellHorizontalSpace) {
                attribute->frame.origin.x = right + configurator.cellHorizontalSpace;
            }
        }
    } else {
        attribute->frame.origin.x = viewFrame.size.width / 2 - attribute->frame.size.width / 2;
    }
    const ui::Float offset = megaIndex == at ? configurator.megaOffsetY : configurator.normalOffsetY;
    attribute->frame.origin.y = viewFrame.size.height / 2 - attribute->frame.size.height / 2 + offset;
}

void ScaledScrollLayout::initialPosition(int at) { chainX(at); }

void ScaledScrollLayout::updatePosition(int at) {
    if (at >= itemsCount) return;
    chainX(at);
}

ui::Float ScaledScrollLayout::scaleAttributes(ui::Float distanceFromMainPosition, bool megaScale) const {
    if (!reusebleScrollView) return configurator.minScale;
    const ui::Float top = megaScale ? configurator.megaScale : configurator.maxScale;
    const ui::Float half = reusebleScrollView->bounds().size.width / 2;
    if (distanceFromMainPosition >= half) return configurator.minScale;
    const ui::Float f = distanceFromMainPosition / half;
    return top - f * (top - configurator.minScale);
}

void ScaledScrollLayout::modify(ReusebleCellAttribute& attribute) {
    if (!reusebleScrollView) return;
    const bool mega = megaIndex == attribute.index;
    const ui::Float distance = std::abs(reusebleScrollView->bounds().size.width / 2 -
                                        (attribute.frame.midX() - reusebleScrollView->contentOffset().x));
    const ui::Float s = mega ? configurator.megaScale : scaleAttributes(distance, false);
    if (configurator.minScale + 0.05 < s) targetIndex = attribute.index;
    const ui::Size base = megaIndex ? configurator.itemMegaSize : configurator.itemSize;
    attribute.originalFrame.size = base;
    attribute.frame.size = {std::round(s * base.width), std::round(s * base.height)};
    attribute.scale = ReusebleCellAttribute::kUnsetScale;
    if (attribute.index == insertIndex) {
        attribute.alpha = 1.0;
        attribute.scale = 0.0;
    } else if (attribute.index == removeIndex) {
        attribute.alpha = 1.0;
        attribute.scale = 0.001;
    }
}

void ScaledScrollLayout::updateMegaPositions() {
    if (!reusebleScrollView || !megaIndex) return;
    const int m = *megaIndex;
    if (static_cast<int>(listOfAttributes.size()) < m + 1) {
        Utilities::print("updateMegaPositions megaAttributeIndex bigger than listOfAttributes count");
        listOfAttributes.clear();
        itemsCount = 0;
        manageLayouts();
        // A mega index beyond the data source's items cannot be laid out: the row stays normal.
        if (static_cast<int>(listOfAttributes.size()) < m + 1) return;
        prepareAttributes();  // ends by laying the mega row out on the rebuilt list
        return;
    }
    auto mega = layoutAttributesForItem(m, true);
    mega->frame.origin.x =
        reusebleScrollView->contentOffset().x + reusebleScrollView->frame().size.width / 2 - mega->frame.size.width / 2;
    const int count = static_cast<int>(listOfAttributes.size());
    const ui::Float space = configurator.cellHorizontalSpace;
    for (int i = m + 1; i < count; ++i) {
        auto current = findAttribute(i);
        auto previous = findAttribute(i - 1);
        if (current && previous) current->frame.origin.x = previous->frame.maxX() + space;
    }
    for (int i = m; i >= 1; --i) {
        auto current = findAttribute(i);
        auto previous = findAttribute(i - 1);
        if (current && previous) previous->frame.origin.x = current->frame.minX() - space - previous->frame.size.width;
    }
}

std::vector<ReusebleCellAttributePtr>* ScaledScrollLayout::layoutAttributesForElements(const ui::Rect& /*rect*/,
                                                                                     bool calculateAll) {
    if (listOfAttributes.empty()) return &listOfAttributes;
    const auto window = getVisibleIndexes(std::nullopt);
    const int first = calculateAll ? 0 : window.firstNeededImageIndex;
    const int last = calculateAll ? itemsCount - 1 : window.lastNeededImageIndex;
    for (int i = first; i <= last && i < static_cast<int>(listOfAttributes.size()); ++i) {
        auto attribute = layoutAttributesForItem(i, true);
        modify(*attribute);
        updatePosition(i);
        const bool hidden = i < window.firstVisibleImageIndex || i > window.lastVisibleImageIndex;
        attribute->alpha = hidden ? 0.0 : 1.0;
        attribute->isHidden = hidden;
        if (i == insertIndex) {
            attribute->alpha = 1.0;
            attribute->scale = 0.0;
        } else if (i == removeIndex) {
            attribute->alpha = 1.0;
            attribute->scale = 0.001;
        }
    }
    if (megaIndex) updateMegaPositions();
    return &listOfAttributes;
}

ReusebleVisibleIndexes ScaledScrollLayout::getVisibleIndexes(std::optional<ui::Point> targetOffset) {
    if (!reusebleScrollView) return {};
    const int c = indexOfScalledOffset(targetOffset.value_or(reusebleScrollView->contentOffset()));
    return {c - 1, std::max(c - 1, 0), c + 1, std::min(itemsCount - 1, c + 1)};
}

int ScaledScrollLayout::indexOfScalledOffset(const ui::Point& proposedContentOffset) {
    const int count = static_cast<int>(listOfAttributes.size());
    const float q = static_cast<float>(proposedContentOffset.x / pitch());
    if (!std::isfinite(q)) return std::min(count - 1, 0);
    const auto k = static_cast<long long>(std::round(q));
    return static_cast<int>(std::min<long long>(count - 1, std::max<long long>(k, 0)));
}

ui::Point ScaledScrollLayout::offsetForScalledIndex(int index) {
    if (index < 1) return {0, 0};
    const auto& c = configurator;
    const ui::Float w = c.itemSize.width;
    const ui::Float space = c.cellHorizontalSpace;
    if (megaIndex == index) {
        const ui::Float megaW = std::round(w * c.megaScale);
        return {megaW + (index - 1) * pitch() - (w * (1 - c.minScale) / 2 - space), 0};
    }
    const ui::Float maxW = std::round(w * c.maxScale);
    return {maxW + (index - 1) * pitch() - (w * (1 - c.minScale) / 2 - w * (1 - c.maxScale) / 2 - space), 0};
}

ui::Size ScaledScrollLayout::calculateScalledContentSize() {
    if (!reusebleScrollView) return {0, 0};
    const int n = dataSourceCount();
    const ui::Rect frame = reusebleScrollView->frame();
    if (n == 1) return frame.size;
    const auto& c = configurator;
    const ui::Float w = c.itemSize.width;
    const ui::Float maxW = std::round(w * c.maxScale);
    const ui::Float minW = std::round(w * c.minScale);
    const ui::Float margin = std::round((frame.size.width - maxW) / 2);
    const ui::Float width = maxW + 2 * margin + (n - 1) * c.cellHorizontalSpace + (n - 1) * minW +
                            std::round(w * (1 - c.minScale) / 2 - w * (1 - c.maxScale) / 2) - 1;
    return {width, frame.size.height};
}

}  // namespace kartova

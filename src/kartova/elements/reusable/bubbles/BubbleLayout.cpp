#include "kartova/elements/reusable/bubbles/BubbleLayout.hpp"

#include "kartova/elements/reusable/ReusebleScrollView.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

double BubbleLayout::step() const {
    return std::round(configurator.itemSize.width) + configurator.cellHorizontalSpace;
}

int BubbleLayout::indexOfScalledOffset(const ui::Point& proposedContentOffset) {
    const double quotient = proposedContentOffset.x / step();
    // A zero step (a strip of no width) puts every offset on the first bubble.
    const long long rounded =
        std::isfinite(quotient) ? static_cast<long long>(std::round(static_cast<float>(quotient))) : 0;
    return static_cast<int>(std::min<long long>(std::max<long long>(0, rounded), itemsCount - 1));
}

ReusebleVisibleIndexes BubbleLayout::getVisibleIndexes(std::optional<ui::Point> targetOffset) {
    if (!reusebleScrollView) return {};
    const int c = indexOfScalledOffset(targetOffset.value_or(reusebleScrollView->contentOffset()));
    targetIndex = c;
    return {c, std::max(0, c - 2), c + 4, std::min(itemsCount - 1, c + 6)};
}

ui::Point BubbleLayout::offsetForScalledIndex(int index) {
    if (index < 1) return {0, 0};
    return {index * step(), 0};
}

ui::Point BubbleLayout::targetContentOffset(const ui::Point& /*forProposedContentOffset*/,
                                            const ui::Point& /*withScrollingVelocity*/,
                                            const ui::Point& targetContentOffset) {
    return offsetForScalledIndex(indexOfScalledOffset(targetContentOffset));
}

ui::Size BubbleLayout::calculateScalledContentSize() {
    if (!reusebleScrollView) return {0, 0};
    const auto frame = reusebleScrollView->frame();
    const int n = reusebleScrollView->dataSource ? reusebleScrollView->dataSource->numberOfItems() : 0;
    const double width = n >= 6 ? n * (configurator.itemSize.width + configurator.cellHorizontalSpace)
                                : frame.size.width;
    return {std::max(width, frame.size.width), frame.size.height};
}

void BubbleLayout::placeOnCurve(ReusebleCellAttribute& attribute) const {
    const auto& engine = *reusebleScrollView;
    const double middle = engine.contentOffset().x + engine.frame().size.width / 2;
    const double d = std::abs(middle - attribute.frame.midX());
    const double rise = roundValue * d;
    attribute.frame.origin.y = engine.frame().size.height - configurator.itemSize.height - rise * rise;
}

void BubbleLayout::initialPosition(int at, int first) {
    if (!reusebleScrollView) return;
    auto attribute = layoutAttributesForItem(at, true);
    attribute->originalFrame.size = configurator.itemSize;
    attribute->frame.size = configurator.itemSize;
    attribute->alpha = 1.0;
    attribute->scale = 1.0;
    const double s = configurator.cellHorizontalSpace;
    const int previous = at - 1;
    if (previous < 0 || previous >= itemsCount) {
        attribute->frame.origin.x = s / 2;
    } else {
        const double right = layoutAttributesForItem(previous, true)->frame.maxX();
        if (std::abs(right - attribute->frame.origin.x) == s) {
            // Already a gap away from its neighbour.
        } else if (reusebleScrollView->isScrolling) {
            attribute->frame.origin.x = right + s;
        } else if (at == first) {
            // At rest the first visible bubble stands half a gap from the visible area's edge.
            attribute->frame.origin.x = reusebleScrollView->contentOffset().x + s / 2;
        } else {
            attribute->frame.origin.x = right + s;
        }
    }
    placeOnCurve(*attribute);
}

void BubbleLayout::initialPositionForLessCount(int at) {
    if (!reusebleScrollView) return;
    auto attribute = layoutAttributesForItem(at, true);
    attribute->originalFrame.size = configurator.itemSize;
    attribute->frame.size = configurator.itemSize;
    attribute->alpha = 1.0;
    attribute->scale = 1.0;
    const double w = configurator.itemSize.width;
    const double s = configurator.cellHorizontalSpace;
    const int previous = at - 1;
    if (previous >= 0 && previous < itemsCount) {
        attribute->frame.origin.x = layoutAttributesForItem(previous, true)->frame.maxX() + s;
    } else {
        const double content = calculateScalledContentSize().width;
        const int n = itemsCount;
        attribute->frame.origin.x = (content - (n * w + (n - 1) * s)) / 2;
    }
    placeOnCurve(*attribute);
}

void BubbleLayout::prepare() {
    manageLayouts();
    prepareAttributes();
}

void BubbleLayout::prepareAttributes() {
    const int first = getVisibleIndexes(std::nullopt).firstVisibleImageIndex;
    for (std::size_t i = 0; i < listOfAttributes.size(); ++i) {
        auto& attribute = *listOfAttributes[i];
        attribute.index = static_cast<int>(i);
        attribute.frame.size = configurator.itemSize;
        initialPosition(static_cast<int>(i), first);
    }
}

void BubbleLayout::updateAttribute(int atIndex) {
    const int first = reusebleScrollView ? indexOfScalledOffset(reusebleScrollView->contentOffset()) : 0;
    targetIndex = first;
    initialPosition(atIndex, first);
}

std::vector<ReusebleCellAttributePtr>* BubbleLayout::layoutAttributesForElements(const ui::Rect& /*rect*/,
                                                                               bool /*calculateAll*/) {
    const auto window = getVisibleIndexes(std::nullopt);
    if (itemsCount == 0) return &listOfAttributes;
    for (int i = window.firstNeededImageIndex; i <= window.lastNeededImageIndex; ++i) {
        if (itemsCount <= 4) {
            initialPositionForLessCount(i);
        } else {
            initialPosition(i, window.firstVisibleImageIndex);
        }
    }
    return &listOfAttributes;
}

}  // namespace kartova

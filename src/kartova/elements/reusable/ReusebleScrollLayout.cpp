#include "kartova/elements/reusable/ReusebleScrollLayout.hpp"

#include "kartova/elements/reusable/ReusebleScrollView.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

int ReusebleScrollLayout::dataSourceCount() const {
    if (!reusebleScrollView || !reusebleScrollView->dataSource) return 0;
    return std::max(0, reusebleScrollView->dataSource->numberOfItems());
}

void ReusebleScrollLayout::prepare() {
    manageLayouts();
    prepareAttributes();
}

void ReusebleScrollLayout::manageLayouts() {
    const int count = dataSourceCount();
    if (count == itemsCount) return;
    if (count > itemsCount) {
        for (int i = itemsCount; i < count; ++i) listOfAttributes.push_back(ReusebleCellAttribute::make(i));
    } else {
        listOfAttributes.clear();
        for (int i = 0; i < count; ++i) listOfAttributes.push_back(ReusebleCellAttribute::make(i));
    }
    itemsCount = count;
}

void ReusebleScrollLayout::prepareAttributes() {
    for (std::size_t i = 0; i < listOfAttributes.size(); ++i) {
        auto& attribute = *listOfAttributes[i];
        attribute.index = static_cast<int>(i);
        attribute.frame.size = configurator.itemSize;
        initialPosition(static_cast<int>(i));
    }
}

void ReusebleScrollLayout::initialPosition(int at) {
    if (!reusebleScrollView) return;
    auto attribute = layoutAttributesForItem(at, true);
    attribute->originalFrame.size = configurator.itemSize;
    const ui::Rect viewFrame = reusebleScrollView->frame();
    const int previous = at - 1;
    if (previous < 0 || previous >= itemsCount) {
        attribute->frame.origin.x = viewFrame.size.width / 2 - attribute->frame.size.width / 2;
    } else {
        const ui::Float right = layoutAttributesForItem(previous, true)->frame.maxX();
        if (std::abs(right - attribute->frame.origin.x) != configurator.cellHorizontalSpace) {
            attribute->frame.origin.x = right + configurator.cellHorizontalSpace;
        }
    }
    attribute->frame.origin.y = viewFrame.size.height / 2 - attribute->frame.size.height / 2;
}

ReusebleCellAttributePtr ReusebleScrollLayout::findAttribute(int index) const {
    // At most one attribute per index exists, and prepareAttributes() puts attribute i at
    // position i: try there before searching.
    if (index >= 0 && static_cast<std::size_t>(index) < listOfAttributes.size() &&
        listOfAttributes[static_cast<std::size_t>(index)]->index == index) {
        return listOfAttributes[static_cast<std::size_t>(index)];
    }
    for (const auto& attribute : listOfAttributes) {
        if (attribute->index == index) return attribute;
    }
    return nullptr;
}

ReusebleCellAttributePtr ReusebleScrollLayout::layoutAttributesForItem(int at, bool /*needUpdatePosition*/) {
    if (auto found = findAttribute(at)) return found;
    auto created = ReusebleCellAttribute::make(at);
    listOfAttributes.push_back(created);
    updateAttribute(at);
    return created;
}

void ReusebleScrollLayout::updateAttribute(int /*atIndex*/) {}

void ReusebleScrollLayout::insertCell(int atIndex) {
    if (findAttribute(atIndex)) return;
    listOfAttributes.push_back(ReusebleCellAttribute::make(atIndex));
    itemsCount = static_cast<int>(listOfAttributes.size());
}

ReusebleVisibleIndexes ReusebleScrollLayout::getVisibleIndexes(std::optional<ui::Point> targetOffset) {
    if (!reusebleScrollView) return {};
    const ui::Point offset = targetOffset.value_or(reusebleScrollView->contentOffset());
    const int c = indexOfScalledOffset(offset);
    return {c, std::max(0, c - 2), c + 2, std::min(itemsCount - 1, c + 4)};
}

ReusebleVisibleIndexes ReusebleScrollLayout::fetchAllIndexes(std::optional<ui::Point> /*targetOffset*/) {
    return {0, 0, std::max(0, itemsCount - 1), std::max(0, itemsCount - 1)};
}

std::vector<ReusebleCellAttributePtr>* ReusebleScrollLayout::layoutAttributesForElements(const ui::Rect& /*rect*/,
                                                                                       bool calculateAll) {
    const auto window = getVisibleIndexes(std::nullopt);
    const int first = calculateAll ? 0 : window.firstNeededImageIndex;
    const int last = calculateAll ? itemsCount - 1 : window.lastNeededImageIndex;
    for (int i = first; i <= last; ++i) initialPosition(i);
    return &listOfAttributes;
}

int ReusebleScrollLayout::indexOfScalledOffset(const ui::Point& proposedContentOffset) {
    const double w = std::round(configurator.itemSize.width);
    const double quotient = proposedContentOffset.x / w;
    if (w == 0 || !std::isfinite(quotient)) return std::min(itemsCount - 1, 0);
    const auto q = static_cast<long long>(std::round(static_cast<float>(quotient)));
    return static_cast<int>(std::min<long long>(itemsCount - 1, std::max<long long>(0, q)));
}

ui::Point ReusebleScrollLayout::offsetForScalledIndex(int index) {
    if (index < 1) return {0, 0};
    const double w = std::round(configurator.itemSize.width);
    return {(index - 1) * (w + configurator.cellHorizontalSpace), 0};
}

void ReusebleScrollLayout::updateScalledTargetIndex(const ui::Point& /*offset*/, const ui::Point& velocity,
                                                    const ui::Point& /*target*/) {
    // Neither the current offset nor the proposed target counts: every fling moves by exactly
    // one item from the current target, and a slow release snaps back to it.
    const int n = static_cast<int>(listOfAttributes.size());
    if (velocity.x >= 0.1) {
        targetIndex = targetIndex + 1 < n ? targetIndex + 1 : n - 1;
    } else if (velocity.x <= -0.1) {
        targetIndex = std::max(0, targetIndex - 1);
    }
    previusIndex = targetIndex;
}

ui::Point ReusebleScrollLayout::targetContentOffset(const ui::Point& forProposedContentOffset,
                                                    const ui::Point& withScrollingVelocity,
                                                    const ui::Point& targetContentOffset) {
    updateScalledTargetIndex(forProposedContentOffset, withScrollingVelocity, targetContentOffset);
    return offsetForScalledIndex(targetIndex);
}

ui::Size ReusebleScrollLayout::calculateScalledContentSize() {
    if (!reusebleScrollView) return {0, 0};
    const int n = dataSourceCount();
    const ui::Rect frame = reusebleScrollView->frame();
    return {frame.size.width + (n - 1) * (configurator.itemSize.width + configurator.cellHorizontalSpace),
            frame.size.height};
}

}  // namespace kartova

// Inserting, removing and scrolling to an item.
#include "kartova/elements/reusable/ReusebleScrollView.hpp"

#include "kartova/elements/extensions/ThreadExtensions.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/Utilities.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

void ReusebleScrollView::insertCell(int atIndex, bool animated) {
    const int i = atIndex;
    if (layout->targetIndex > i) {
        scrollToIndex(std::min(itemsCount - 1, i + 1), animated, false, false);
    } else {
        scrollToIndex(std::max(i - 1, 0), animated, false, false);
    }
    updateVisibleCells(false);
    updateAttributesInVisibleCells(false);
    Manager::generateFeedback(FeedbackType::success);
    layout->removeIndex = -1;
    if (!animated) {
        reloadData(true);
        updateAttributesInVisibleCells(true);
        if (dataSource) dataSource->didAddView(i);
        return;
    }
    layout->insertIndex = i;
    const int before = static_cast<int>(layout->listOfAttributes.size());
    auto alive = alive_;
    // The structure changes below, so the data source hears of it even when an animation is cut
    // short.
    const auto tell = [this, alive, i](bool /*finished*/) {
        if (*alive && dataSource) dataSource->didAddView(i);
    };
    if (i == before) {
        layout->manageLayouts();
        itemsCount = layout->itemsCount;
        recomputeContentSize();
        attributesForBounds(true);
        configureViews(true);
        layout->insertIndex = -1;
        attributesForBounds(true);
        ui::View::animate(0.25, 0, ui::animationNoOptions,
                          [this] {
                              attributesForBounds(true);
                              configureViews(true);
                          },
                          tell);
        return;
    }
    if (before > 0) addCell(i);
    layout->prepare();
    attributesForBounds(false);
    recomputeContentSize();
    itemsCount = layout->itemsCount;
    ui::View::animate(0.25, 0, ui::animationBeginFromCurrentState, [this] { prepareToInsert(); },
                      [this, alive, tell](bool /*finished*/) {
                          if (!*alive) return;
                          configureViews(true);
                          layout->insertIndex = -1;
                          attributesForBounds(true);
                          ui::View::animate(0.25, 0, ui::animationNoOptions,
                                            [this] { scrollViewDidScroll(*this); }, tell);
                      });
}

void ReusebleScrollView::addCell(int index) {
    auto placeholder = dequeueReusableCell("Cell", index);
    addSubview(placeholder);
    placeholder->applyAttribute(*layout->layoutAttributesForItem(index, true));
    insertVisible(placeholder);
}

void ReusebleScrollView::prepareToInsert() {
    const int count = static_cast<int>(layout->listOfAttributes.size());
    for (const auto& c : visibleCells) {
        if (c->index >= layout->insertIndex && c->index + 1 < count) {
            c->applyAttribute(*layout->layoutAttributesForItem(c->index + 1, true));
        }
    }
}

void ReusebleScrollView::removeCell(int atIndex, bool /*animated*/, RemoveCompletion completion) {
    const int r = atIndex;
    Manager::generateFeedback(FeedbackType::heavy);
    layout->insertIndex = -1;
    layout->removeIndex = r;
    attributesForBounds(false);
    auto alive = alive_;
    ui::View::animate(
        0.4, 0, ui::animationBeginFromCurrentState, [this] { prepareToRemove(); },
        [this, alive, r, completion](bool finished) {
            if (!*alive) return;
            if (r < 0 || r >= static_cast<int>(layout->listOfAttributes.size())) {
                // Nothing stood at the index: nothing was removed.
                layout->removeIndex = -1;
                attributesForBounds(false);
                configureViews(true);
                if (completion) completion(false);
                return;
            }
            if (!finished) {
                // Finished by the next end of a scrolling animation.
                if (completion) completion(false);
                return;
            }
            layout->removeIndex = -1;
            removeCellAtIndex(r);
            layout->listOfAttributes.erase(layout->listOfAttributes.begin() + r);
            layout->prepare();
            attributesForBounds(false);
            ui::View::animate(
                0.2, 0, ui::animationNoOptions,
                [this, r] {
                    updateAttributesAfterRemove(r);
                    attributesForBounds(false);
                    if (scrollDelegate) scrollDelegate->scrollViewDidScroll(*this);
                    configureViews(true);
                },
                [this, alive, r, completion](bool /*finished*/) {
                    if (!*alive) return;
                    // The item is gone whether or not the slide ran to its end (the slide's
                    // own layout pass re-animates the cells it moved, which cuts it short).
                    layout->removeIndex = -1;
                    attributesForBounds(false);
                    configureViews(true);
                    itemsCount = layout->itemsCount;
                    recomputeContentSize();
                    if (dataSource) dataSource->didRemoveView(r);
                    if (completion) completion(true);
                });
        });
}

void ReusebleScrollView::removeCellAtIndex(int index) {
    if (auto removed = cell(index)) {
        removed->removeFromSuperview();
        eraseFrom(visibleCells, removed.get());
    }
}

void ReusebleScrollView::prepareToRemove() {
    for (const auto& c : visibleCells) {
        if (c->index == 0 && itemsCount == 0 && layout->removeIndex != 0) continue;
        c->applyAttribute(*layout->layoutAttributesForItem(c->index, true));
    }
}

void ReusebleScrollView::updateAttributesAfterRemove(int index) {
    const int count = static_cast<int>(layout->listOfAttributes.size());
    if (count == 0) return;
    for (const auto& c : visibleCells) {
        if (c->index < index) continue;
        const int moved = std::clamp(c->index - 1, 0, count - 1);
        c->applyAttribute(*layout->layoutAttributesForItem(moved, true));
    }
}

void ReusebleScrollView::finishPendingRemoval() {
    const int r = layout->removeIndex;
    if (r == -1) return;
    layout->removeIndex = -1;
    if (r < 0 || r >= static_cast<int>(layout->listOfAttributes.size())) return;
    removeCellAtIndex(r);
    layout->listOfAttributes.erase(layout->listOfAttributes.begin() + r);
    layout->prepare();
    attributesForBounds(false);
    configureViews(true);
    itemsCount = layout->itemsCount;
    recomputeContentSize();
    if (dataSource) dataSource->didRemoveView(r);
}

void ReusebleScrollView::scrollToIndex(int index, bool animated, bool needReload, bool needBySteps) {
    auto alive = alive_;
    ThreadExtensions::asyncOnMain([this, alive, index, animated, needReload, needBySteps] {
        if (*alive) performScrollToIndex(index, animated, needReload, needBySteps);
    });
}

void ReusebleScrollView::performScrollToIndex(int index, bool animated, bool needReload, bool needBySteps) {
    isDecelerateWithAnimation = false;
    const ui::Point target = layout->offsetForScalledIndex(index);
    const ui::Float distance = std::abs(contentOffset().x - target.x);
    if (needBySteps && distance > kStepDistance) {
        scrollBySteps(distance / kStepDistance, kStepDistance, animated, index);
    } else {
        setContentOffset(target, animated);
    }
    if (animated) return;
    if (needReload) reloadData(true);
    scrollViewDidScroll(*this);
}

void ReusebleScrollView::scrollBySteps(double total, ui::Float offsetStep, bool animated, int index) {
    const ui::Point target = layout->offsetForScalledIndex(index);
    const ui::Point current = contentOffset();
    ui::Point next = target;
    if (!(total >= 0 && total < 1)) {
        const ui::Float direction = target.x >= current.x ? 1 : -1;
        next = {current.x + direction * offsetStep, current.y};
    }
    setContentOffset(next, animated);
    const double remaining = total - 1;
    auto alive = alive_;
    Utilities::delay(0.25, [this, alive, remaining, offsetStep, animated, index] {
        if (!*alive) return;
        layout->prepareAttributes();
        isDecelerateWithAnimation = true;
        if (remaining >= 0) scrollBySteps(remaining, offsetStep, animated, index);
    });
}

}  // namespace kartova

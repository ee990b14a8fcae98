#include "kartova/elements/reusable/bubbles/BubbleView.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/elements/reusable/bubbles/CommentBubbleFrameCell.hpp"
#include "kartova/elements/reusable/bubbles/ImageBubbleFrameCell.hpp"
#include "kartova/elements/reusable/bubbles/KovaRatingBubbleFrameCell.hpp"
#include "kartova/elements/reusable/bubbles/TextBubbleFrameCell.hpp"
#include "kartova/elements/reusable/bubbles/UserReactionBubbleFrameCell.hpp"
#include "kartova/elements/extensions/ThreadExtensions.hpp"

#include <algorithm>

namespace kartova {

namespace {

// Show animation's end scale: the bubble settles just under full size.
constexpr double kBubbleShownScale = 0.9940146675109863;
// Alpha of a faded-out bubble.
constexpr double kBubbleHiddenAlpha = 0.001;
// A strip too small for bubbles fades its cells out over this time.
constexpr double kBubbleCollapseTime = 0.1;
constexpr unsigned kBubbleAnimationOptions = ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState;

}  // namespace

BubbleView::BubbleView() : BubbleView(ui::Rect{}) {}

BubbleView::BubbleView(const ui::Rect& frame) : ui::View(frame), productID(emptyStringID) {
    initBubbleEngineView();
}

BubbleView::~BubbleView() {
    cancelPendingSteps();
    if (bubbleEngine) {
        bubbleEngine->dataSource = nullptr;
        bubbleEngine->scrollDelegate = nullptr;
    }
}

void BubbleView::setState(BubblesViewState state) {
    state_ = state;
    // The engine takes no touches and does not scroll while bubbles come and go.
    const bool settled = state == BubblesViewState::shown || state == BubblesViewState::hidden;
    if (bubbleEngine) {
        bubbleEngine->setUserInteractionEnabled(settled);
        bubbleEngine->setScrollEnabled(settled);
    }
}

bool BubbleView::isShownAndVisible() const {
    if (!bubbleEngine) return false;
    return std::any_of(bubbleEngine->visibleCells.begin(), bubbleEngine->visibleCells.end(),
                       [](const auto& cell) { return !cell->isHidden(); });
}

void BubbleView::initBubbleEngineView() {
    const double w = frame().size.width;
    const double h = frame().size.height;
    if (bubbleEngine) {
        bubbleEngine->setFrame({0, 0, w, h});
        double size = std::min(w / 5 - 16, h);
        if (size <= 0) size = 0;
        bubbleLayout->configurator.cellHorizontalSpace = w / 5 - size;
        bubbleLayout->configurator.itemSize = {size, size};
        if (size == 0) {
            auto cells = bubbleEngine->visibleCells;
            ui::View::animate(kBubbleCollapseTime, [cells] {
                for (const auto& cell : cells) cell->setAlpha(0);
            });
            return;
        }
        bubbleEngine->setContentSize(bubbleLayout->calculateScalledContentSize());
        // Faded-out bubbles stay hidden, and a running show or hide owns the cells' looks: only
        // a shown strip is laid out again.
        if (state_ != BubblesViewState::shown) return;
        bubbleLayout->layoutAttributesForElements(bubbleEngine->bounds(), false);
        bubbleEngine->updateAttributesInVisibleCells(false);
        return;
    }
    // A view made before it has a size gets no negative bubbles; its first layout pass sizes them.
    const double size = std::max(0.0, w / 5 - bubbleLayout->configurator.cellHorizontalSpace);
    bubbleLayout->configurator.itemSize = {size, size};
    bubbleEngine = std::make_shared<ReusebleScrollView>(ui::Rect{0, 0, w, h}, bubbleLayout, true);
    bubbleEngine->registerCell<BrenmoorRatingBubbleFrameCell>(ratingBubbleCellName);
    bubbleEngine->registerCell<FavoriteBubbleFrameCell>("FavoriteBubbleFrameCell");
    bubbleEngine->registerCell<CommentBubbleFrameCell>("CommentBubbleFrameCell");
    bubbleEngine->registerCell<ImageBubbleFrameCell>("ImageBubbleFrameCell");
    bubbleEngine->registerCell<TextBubbleFrameCell>("TextBubbleFrameCell");
    bubbleEngine->registerCell<UserReactionBubbleFrameCell>("UserReactionBubbleFrameCell");
    bubbleEngine->scrollDelegate = this;
    bubbleEngine->dataSource = this;
    bubbleEngine->setAlwaysBounceHorizontal(true);
    // Bubbles drawn above the strip stay visible.
    bubbleEngine->setClipsToBounds(false);
    setClipsToBounds(false);
    bubbleEngine->setBackgroundColor(ui::Color::clear());
    ThreadExtensions::syncOnMain([this] { bubbleEngine->reloadData(true); });
    bubbleEngine->scrollWithOutAnimation = true;
    addSubview(bubbleEngine);
    setState(state_);
}

void BubbleView::layoutSubviews() {
    ui::View::layoutSubviews();
    initBubbleEngineView();
}

// --- Data source ----------------------------------------------------------------------------

int BubbleView::numberOfItems() { return static_cast<int>(bubbles.size()); }

std::shared_ptr<ReusebleCell> BubbleView::cellForItemAt(ReusebleScrollView& scaleView, int index) {
    if (index < 0 || index >= static_cast<int>(bubbles.size())) return std::make_shared<ReusebleCell>();
    const auto& bubble = bubbles[static_cast<std::size_t>(index)];
    if (auto favourite = std::dynamic_pointer_cast<FavoriteBubble>(bubble)) {
        auto cell = scaleView.dequeueReusableCell("FavoriteBubbleFrameCell", index);
        if (auto* typed = dynamic_cast<FavoriteBubbleFrameCell*>(cell.get())) typed->setBubble(favourite);
        return cell;
    }
    if (auto comment = std::dynamic_pointer_cast<CommentBubble>(bubble)) {
        auto cell = scaleView.dequeueReusableCell("CommentBubbleFrameCell", index);
        if (auto* typed = dynamic_cast<CommentBubbleFrameCell*>(cell.get())) typed->setBubble(comment);
        return cell;
    }
    if (auto rating = std::dynamic_pointer_cast<KovaRatingBubble>(bubble)) {
        auto cell = scaleView.dequeueReusableCell(ratingBubbleCellName, index);
        if (auto* typed = dynamic_cast<KovaRatingBubbleFrameCell*>(cell.get())) typed->setBubble(rating);
        return cell;
    }
    if (auto reaction = std::dynamic_pointer_cast<UserReactionBubble>(bubble)) {
        auto cell = scaleView.dequeueReusableCell("UserReactionBubbleFrameCell", index);
        if (auto* typed = dynamic_cast<UserReactionBubbleFrameCell*>(cell.get())) typed->setBubble(reaction);
        return cell;
    }
    if (auto image = std::dynamic_pointer_cast<ImageBubble>(bubble)) {
        auto cell = scaleView.dequeueReusableCell("ImageBubbleFrameCell", index);
        if (auto* typed = dynamic_cast<ImageBubbleFrameCell*>(cell.get())) typed->setBubble(image);
        return cell;
    }
    if (auto text = std::dynamic_pointer_cast<TextBubble>(bubble)) {
        auto cell = scaleView.dequeueReusableCell("TextBubbleFrameCell", index);
        if (auto* typed = dynamic_cast<TextBubbleFrameCell*>(cell.get())) {
            typed->setBubble(text);
            return cell;
        }
        return std::make_shared<ReusebleCell>();
    }
    return std::make_shared<ReusebleCell>();
}

void BubbleView::didAddView(int /*atIndex*/) {}
void BubbleView::didRemoveView(int /*atIndex*/) {}

void BubbleView::reusebleViewDidSelect(ReusebleScrollView& /*view*/, int atIndex) {
    if (delegate) delegate->bubbleViewDidSelectBubble(atIndex);
}

// --- Sequences ------------------------------------------------------------------------------

std::uint64_t BubbleView::beginSequence() {
    cancelPendingSteps();
    return ++sequence_;
}

void BubbleView::cancelPendingSteps() {
    if (animationDelay_) animationDelay_(true);
    animationDelay_ = nullptr;
}

std::vector<std::shared_ptr<ReusebleCell>> BubbleView::sortedVisibleCells() const {
    auto cells = bubbleEngine ? bubbleEngine->visibleCells : std::vector<std::shared_ptr<ReusebleCell>>{};
    std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a->index < b->index; });
    return cells;
}

void BubbleView::refreshVisibleCells() {
    if (bubbleEngine) bubbleEngine->updateAttributesInVisibleCells(false);
}

void BubbleView::showBubbles(const std::optional<std::vector<KovaBubblePtr>>& withNewBubbles,
                             BubblesViewAnimation /*withAnimation*/) {
    if (!bubbleEngine) return;
    bubbleEngine->setContentOffset({0, 0}, false);
    if (withNewBubbles) {
        const bool same = withNewBubbles->size() == bubbles.size() &&
                          std::equal(bubbles.begin(), bubbles.end(), withNewBubbles->begin(),
                                     [](const auto& a, const auto& b) { return bubblesEqual(a, b); });
        if (same && state_ == BubblesViewState::shown) return;
        bubbles = *withNewBubbles;
    }
    showBubbles(true);
    bubbleEngine->setContentSize(bubbleLayout->calculateScalledContentSize());
}

void BubbleView::showBubbles(bool /*animated*/) {
    if (!bubbleEngine || state_ == BubblesViewState::showing) return;
    const auto sequence = beginSequence();
    setState(BubblesViewState::showing);
    setHidden(true);
    ThreadExtensions::syncOnMain([this] { bubbleEngine->reloadData(true); });
    bubbleLayout->layoutAttributesForElements(bubbleEngine->bounds(), false);
    refreshVisibleCells();
    for (const auto& cell : bubbleEngine->visibleCells) cell->setAlpha(0);
    setHidden(false);
    showBubble(sequence, 0);
}

void BubbleView::showBubble(std::uint64_t sequence, std::size_t position) {
    const auto cells = sortedVisibleCells();
    if (position >= cells.size()) {
        setState(BubblesViewState::shown);
        return;
    }
    const auto cell = cells[position];
    const auto attribute = bubbleLayout->layoutAttributesForItem(cell->index, false);
    ui::View::animate(
        bubbleAnimateTime, 0, kBubbleAnimationOptions,
        [cell, attribute] {
            attribute->scale = kBubbleShownScale;
            cell->applyAttribute(*attribute);
        },
        [attribute](bool) { attribute->alpha = 1.0; });
    if (state_ == BubblesViewState::showing) {
        const std::weak_ptr<ui::View> weak = weak_from_this();
        const std::size_t count = cells.size();
        cancelPendingSteps();
        animationDelay_ = Utilities::delay(bubbleAnimateDelayTime, [weak, sequence, position, count] {
            if (auto strong = std::static_pointer_cast<BubbleView>(weak.lock())) {
                strong->continueShowing(sequence, position, count);
            }
        });
        return;
    }
    refreshVisibleCells();
    setState(BubblesViewState::shown);
}

void BubbleView::continueShowing(std::uint64_t sequence, std::size_t position, std::size_t count) {
    if (!isCurrent(sequence)) return;
    animationDelay_ = nullptr;
    if (position + 1 < count && state_ == BubblesViewState::showing) {
        showBubble(sequence, position + 1);
        return;
    }
    // The layout's current attributes: a cell whose animation was cut short ends in its final look.
    refreshVisibleCells();
    setState(BubblesViewState::shown);
}

void BubbleView::hideBubbles(bool animated, std::function<void()> completion) {
    if (!bubbleEngine) {
        if (completion) completion();
        return;
    }
    if (!completion && state_ == BubblesViewState::hidden) return;
    const auto sequence = beginSequence();
    bubbleEngine->setContentOffset(bubbleEngine->contentOffset(), false);
    setState(BubblesViewState::hiding);
    if (animated) {
        hideBubble(sequence, 0, std::move(completion));
        return;
    }
    setHidden(true);
    deleteAll();
    setState(BubblesViewState::hidden);
    setHidden(false);
    if (completion) completion();
}

void BubbleView::hideBubble(std::uint64_t sequence, std::size_t position, std::function<void()> completion) {
    const auto cells = sortedVisibleCells();
    if (position >= cells.size()) {
        setState(BubblesViewState::hidden);
        if (completion) completion();
        return;
    }
    const auto cell = cells[position];
    const auto attribute = bubbleLayout->layoutAttributesForItem(cell->index, false);
    ui::View::animate(bubbleAnimateTime, 0, kBubbleAnimationOptions, [cell, attribute] {
        attribute->alpha = kBubbleHiddenAlpha;
        cell->applyAttribute(*attribute);
    });
    if (state_ != BubblesViewState::hiding) {
        deleteAll();
        return;
    }
    const std::weak_ptr<ui::View> weak = weak_from_this();
    const std::size_t count = cells.size();
    cancelPendingSteps();
    animationDelay_ = Utilities::delay(bubbleAnimateDelayTime, [weak, sequence, position, count, completion] {
        if (auto strong = std::static_pointer_cast<BubbleView>(weak.lock())) {
            strong->continueHiding(sequence, position, count, completion);
        }
    });
}

void BubbleView::continueHiding(std::uint64_t sequence, std::size_t position, std::size_t count,
                                std::function<void()> completion) {
    if (!isCurrent(sequence)) return;
    animationDelay_ = nullptr;
    if (position + 1 < count) {
        if (state_ == BubblesViewState::hiding) {
            hideBubble(sequence, position + 1, std::move(completion));
        } else {
            deleteAll();
        }
        return;
    }
    // The faded cells stay in the engine until the next show replaces them.
    setState(BubblesViewState::hidden);
    if (completion) completion();
}

void BubbleView::deleteAll() {
    if (bubbleEngine) {
        for (const auto& cell : bubbleEngine->visibleCells) {
            if (cell->superview()) cell->removeFromSuperview();
        }
        bubbleEngine->visibleCells.clear();
        bubbleEngine->recycleCells.clear();
    }
    setState(BubblesViewState::hidden);
}

}  // namespace kartova

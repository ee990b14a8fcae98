#include "kartova/elements/reusable/ReusebleScrollView.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/elements/extensions/ThreadExtensions.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/gestures/GestureRecognizer.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

namespace {

// True when the two rectangles share no area nor edge: their intersection has no size at all.
bool reusebleScrollViewMisses(const ui::Rect& frame, const ui::Rect& area) {
    const ui::Rect meet = frame.intersection(area);
    return meet.isNull() || (meet.size.width == 0 && meet.size.height == 0);
}

}  // namespace

ReusebleScrollView::ReusebleScrollView(const ui::Rect& frame, std::shared_ptr<ReusebleScrollLayout> viewLayout,
                                       bool managingRTL)
    : ui::ScrollView(frame), layout(std::move(viewLayout)), isManagingRTL(managingRTL) {
    if (!layout) layout = std::make_shared<ReusebleScrollLayout>();
    layout->reusebleScrollView = this;
    setDelegate(this);
    initGestures();
    setTransform(isRTL() ? ui::AffineTransform::scale(-1, 1) : ui::AffineTransform::scale(1, 1));
}

ReusebleScrollView::ReusebleScrollView(const ui::Rect& frame) : ReusebleScrollView(frame, nullptr, true) {}

ReusebleScrollView::~ReusebleScrollView() {
    *alive_ = false;
    if (layout && layout->reusebleScrollView == this) layout->reusebleScrollView = nullptr;
    setDelegate(nullptr);
}

bool ReusebleScrollView::isRTL() const { return isManagingRTL && Utilities::isRTL(); }

void ReusebleScrollView::awakeFromNib() {
    ui::ScrollView::awakeFromNib();
    layout->reusebleScrollView = this;
    setDelegate(this);
    setAlwaysBounceHorizontal(true);
    setTransform(isRTL() ? ui::AffineTransform::scale(-1, 1) : ui::AffineTransform::scale(1, 1));
}

void ReusebleScrollView::initGestures() {
    if (!longPressGesture) {
        longPressGesture = std::make_shared<ui::LongPressGestureRecognizer>(
            [this](ui::GestureRecognizer& recognizer) { longPressHandler(recognizer); });
        longPressGesture->setMinimumPressDuration(0.3);
        longPressGesture->setAllowableMovement(5.0);
        longPressGesture->setCancelsTouchesInView(false);
        addGestureRecognizer(longPressGesture);
    }
    if (!tapGesture) {
        tapGesture = std::make_shared<ui::TapGestureRecognizer>(
            [this](ui::GestureRecognizer& recognizer) { tapHandler(recognizer); });
        addGestureRecognizer(tapGesture);
    }
}

// --- Registration and cells ------------------------------------------------------------------

void ReusebleScrollView::registerCellFactory(const std::string& identifier, CellFactory make,
                                             std::function<bool(const ReusebleCell&)> isInstance) {
    registeredCells_[identifier] = Registration{std::move(make), std::move(isInstance)};
}

void ReusebleScrollView::registerNib(const std::string& nibName, const std::string& withReuseIdentifier) {
    registeredCellsWithNib_[withReuseIdentifier] = nibName;
}

std::shared_ptr<ReusebleCell> ReusebleScrollView::getReusebleView(const std::string& identifier) {
    if (auto nib = registeredCellsWithNib_.find(identifier); nib != registeredCellsWithNib_.end()) {
        // A nib without a cell as its first view falls through to the class registration.
        if (auto fromNib = ui::ScreenRegistry::shared().loadNib<ReusebleCell>(nib->second, std::any(this))) {
            fromNib->identificator = identifier;
            return fromNib;
        }
    }
    if (auto registered = registeredCells_.find(identifier); registered != registeredCells_.end()) {
        auto made = registered->second.make();
        made->identificator = identifier;
        return made;
    }
    return std::make_shared<ReusebleCell>();
}

void ReusebleScrollView::applyAttributeWithoutAnimation(ReusebleCell& target, int index) {
    ui::View::performWithoutAnimation(
        [&] { target.applyAttribute(*layout->layoutAttributesForItem(index, true)); });
}

std::shared_ptr<ReusebleCell> ReusebleScrollView::dequeueReusableCell(const std::string& withReuseIdentifier,
                                                                      int forIndex) {
    cellIdentForIndex_[forIndex] = withReuseIdentifier;
    if (auto shown = cell(forIndex, withReuseIdentifier)) {
        auto registered = registeredCells_.find(withReuseIdentifier);
        if (registered == registeredCells_.end() || !registered->second.isInstance(*shown)) {
            auto made = getReusebleView(withReuseIdentifier);
            made->index = forIndex;
            applyAttributeWithoutAnimation(*made, forIndex);
            return made;
        }
        shown->index = forIndex;
        eraseFrom(recycleCells, shown.get());
        return shown;
    }
    auto recycled = findReusebleCell(withReuseIdentifier);
    if (!recycled) {
        auto made = getReusebleView(withReuseIdentifier);
        made->index = forIndex;
        applyAttributeWithoutAnimation(*made, forIndex);
        return made;
    }
    recycled->index = forIndex;
    eraseFrom(recycleCells, recycled.get());
    // Whatever the previous item left goes before the data source fills the cell anew.
    recycled->prepareForReuse();
    return recycled;
}

void ReusebleScrollView::eraseFrom(std::vector<std::shared_ptr<ReusebleCell>>& cells, const ReusebleCell* target) {
    cells.erase(std::remove_if(cells.begin(), cells.end(), [&](const auto& c) { return c.get() == target; }),
                cells.end());
}

void ReusebleScrollView::insertVisible(const std::shared_ptr<ReusebleCell>& target) {
    if (std::find(visibleCells.begin(), visibleCells.end(), target) == visibleCells.end()) {
        visibleCells.push_back(target);
    }
}

// --- Lookups ---------------------------------------------------------------------------------

std::shared_ptr<ReusebleCell> ReusebleScrollView::cell(int withIndex, std::optional<std::string_view> identifier) const {
    for (const auto& c : visibleCells) {
        if (c->index == withIndex && (!identifier || c->identificator == *identifier)) return c;
    }
    return nullptr;
}

std::shared_ptr<ReusebleCell> ReusebleScrollView::cell(const ui::Point& withPoint) const {
    for (const auto& c : visibleCells) {
        if (c->frame().contains(withPoint)) return c;
    }
    return nullptr;
}

std::shared_ptr<ReusebleCell> ReusebleScrollView::findReusebleCell(std::string_view byIdentificator) const {
    for (const auto& c : recycleCells) {
        if (c->identificator == byIdentificator) return c;
    }
    return nullptr;
}

bool ReusebleScrollView::isDisplayingView(int forIndex) const { return cell(forIndex) != nullptr; }

// --- Layout pass -----------------------------------------------------------------------------

void ReusebleScrollView::applyMirror(ReusebleCell& target) const {
    // Cells read left to right in a right-to-left interface whether or not the view mirrors.
    target.setTransform(passIsRTL_ ? ui::AffineTransform::scale(-1, 1) : ui::AffineTransform::scale(1, 1));
}

void ReusebleScrollView::configureViews(bool notify) {
    passIsRTL_ = Utilities::isRTL();
    const auto window = layout->getVisibleIndexes(std::nullopt);
    const int first = window.firstNeededImageIndex;
    const int last = std::min(itemsCount, window.lastNeededImageIndex);
    if (centerIndex != layout->targetIndex) {
        std::vector<int> seen;
        const auto walked = visibleCells;
        for (const auto& c : walked) {
            if (std::find(seen.begin(), seen.end(), c->index) != seen.end()) {
                c->removeFromSuperview();
                eraseFrom(visibleCells, c.get());
            } else {
                seen.push_back(c->index);
            }
            if (c->index < first || c->index > last) {
                if (std::find(recycleCells.begin(), recycleCells.end(), c) == recycleCells.end()) {
                    recycleCells.push_back(c);
                }
                if (c->superview()) c->removeFromSuperview();
            }
        }
        if (notify) {
            centerIndex = layout->targetIndex;
            if (scrollDelegate) scrollDelegate->reusebleViewDidChangeCenter(*this, centerIndex);
        }
    }
    for (const auto& recycled : recycleCells) eraseFrom(visibleCells, recycled.get());
    if (first <= last && first >= 0 && last >= 0) {
        for (int i = first; i <= last; ++i) showIndex(i);
    }
    if (auto centre = cell(centerIndex)) {
        bringSubviewToFront(centre.get());
    } else {
        configureVisibleViews();
    }
}

void ReusebleScrollView::showIndex(int i) {
    const auto attribute = layout->layoutAttributesForItem(i, false);
    const ui::Point offset = contentOffset();
    const ui::Size size = frame().size;
    if (isDisplayingView(i)) {
        std::shared_ptr<ReusebleCell> shown;
        if (auto known = cellIdentForIndex_.find(i); known != cellIdentForIndex_.end()) {
            shown = dequeueReusableCell(known->second, i);
        } else if (dataSource) {
            shown = dataSource->cellForItemAt(*this, i);
        } else {
            shown = dequeueReusableCell("cell", i);
        }
        if (!shown) return;
        shown->applyAttribute(*attribute);
        applyMirror(*shown);
        const ui::Rect margin{offset.x - kHiddenMargin, offset.y - kHiddenMargin, size.width + 2 * kHiddenMargin,
                              size.height + 2 * kHiddenMargin};
        shown->setHidden(reusebleScrollViewMisses(shown->frame(), margin));
        return;
    }
    auto fresh = dataSource ? dataSource->cellForItemAt(*this, i) : dequeueReusableCell("cell", i);
    if (!fresh || i >= itemsCount) return;
    fresh->setHidden(true);
    if (!fresh->superview()) addSubview(fresh);
    insertVisible(fresh);
    fresh->applyAttribute(*attribute);
    applyMirror(*fresh);
    fresh->setHidden(reusebleScrollViewMisses(fresh->frame(), ui::Rect{offset, size}));
}

void ReusebleScrollView::configureVisibleViews() {
    if (!dataSource) return;
    const auto shown = visibleCells;
    for (const auto& c : shown) {
        if (auto refreshed = dataSource->cellForItemAt(*this, c->index)) refreshed->setHidden(false);
    }
}

void ReusebleScrollView::updateVisibleCells(bool /*needHide*/) {
    layout->layoutAttributesForElements(ui::Rect{}, false);
    for (const auto& c : visibleCells) c->applyAttribute(*layout->layoutAttributesForItem(c->index, true));
}

void ReusebleScrollView::updateAttributesInVisibleCells(bool recalculate) {
    for (const auto& c : visibleCells) {
        if (recalculate) layout->updateAttribute(c->index);
        c->applyAttribute(*layout->layoutAttributesForItem(c->index, true));
    }
}

// --- Data ------------------------------------------------------------------------------------

void ReusebleScrollView::recomputeContentSize() { setContentSize(layout->calculateScalledContentSize()); }

void ReusebleScrollView::attributesForBounds(bool calculateAll) {
    layout->layoutAttributesForElements(bounds(), calculateAll);
}

void ReusebleScrollView::reloadData(bool updateUI) {
    ThreadExtensions::syncOnMain([&] {
        for (const auto& c : visibleCells) c->removeFromSuperview();
        if (updateUI) makeNormal(0.2);
        layout->itemsCount = 0;
        layout->listOfAttributes.clear();
        visibleCells.clear();
        recycleCells.clear();
        layout->prepare();
        itemsCount = layout->itemsCount;
        recomputeContentSize();
        configureViews(true);
        setAlwaysBounceHorizontal(true);
    });
}

void ReusebleScrollView::updateData(bool animated) {
    layout->prepare();
    itemsCount = layout->itemsCount;
    recomputeContentSize();
    cellIdentForIndex_.clear();
    configureViews(true);
    setAlwaysBounceHorizontal(true);
    if (layout->megaIndex) makeMega(animated ? 0.2 : 0, *layout->megaIndex);
}

// --- Scroll events ---------------------------------------------------------------------------

void ReusebleScrollView::scrollViewDidScroll(ui::ScrollView& /*scrollView*/) {
    if (ignoreConfigureView) return;
    attributesForBounds(false);
    layer().removeAllAnimations();
    const auto block = [this] {
        configureViews(true);
        if (scrollDelegate) scrollDelegate->scrollViewDidScroll(*this);
    };
    double duration = 0;
    if (!scrollWithOutAnimation) {
        if (isDecelerateWithAnimation) {
            duration = 0.01;
        } else if (isDecelerating()) {
            duration = 0.05;
        }
    }
    if (duration > 0) {
        ui::View::animate(duration, 0, ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState, block);
    } else {
        ui::View::performWithoutAnimation(block);
    }
    isScrolling = true;
}

void ReusebleScrollView::scrollViewWillBeginDragging(ui::ScrollView& /*scrollView*/) {
    if (scrollDelegate) scrollDelegate->scrollViewWillBeginDragging(*this);
}

void ReusebleScrollView::scrollViewWillEndDragging(ui::ScrollView& /*scrollView*/, ui::Point velocity,
                                                   ui::Point& targetOffset) {
    targetOffset = layout->targetContentOffset(contentOffset(), velocity, targetOffset);
    if (scrollDelegate) scrollDelegate->scrollViewWillEndDragging(*this, velocity, targetOffset);
}

void ReusebleScrollView::scrollViewDidEndDragging(ui::ScrollView& /*scrollView*/, bool willDecelerate) {
    if (scrollDelegate) scrollDelegate->scrollViewDidEndDragging(*this, willDecelerate);
}

void ReusebleScrollView::scrollViewWillBeginDecelerating(ui::ScrollView& /*scrollView*/) {
    if (scrollDelegate) scrollDelegate->scrollViewWillBeginDecelerating(*this);
}

void ReusebleScrollView::scrollViewDidEndDecelerating(ui::ScrollView& /*scrollView*/) {
    if (scrollDelegate) scrollDelegate->scrollViewDidEndDecelerating(*this);
    isScrolling = false;
}

void ReusebleScrollView::scrollViewDidEndScrollingAnimation(ui::ScrollView& /*scrollView*/) {
    finishPendingRemoval();
    if (scrollDelegate) scrollDelegate->scrollViewDidEndScrollingAnimation(*this);
    isScrolling = false;
}

}  // namespace kartova

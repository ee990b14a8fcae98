#include "kartova/basket/RAReorderableLayout.hpp"

#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "dispatch/Timer.hpp"
#include "render/ImageContext.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"

namespace kartova {

// ---- The picture of a tile ------------------------------------------------------------------------

RACellFakeView::RACellFakeView(ui::CollectionViewCell& source) : ui::View(source.frame()) {
    cell = source.shared_from_this();
    layer().setShadowColor(ui::Color::black());
    layer().setShadowOffset({0, 0});
    layer().setShadowOpacity(0);
    layer().setShadowRadius(5.0);
    cellFakeImageView = ui::View::make<ui::ImageView>(bounds());
    cellFakeHightedView = ui::View::make<ui::ImageView>(bounds());
    for (const auto& view : {cellFakeImageView, cellFakeHightedView}) {
        view->setContentMode(ui::ContentMode::scaleAspectFill);
        view->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    }
    source.setHighlighted(true);
    cellFakeHightedView->setImage(getCellImage());
    source.setHighlighted(false);
    cellFakeImageView->setImage(getCellImage());
    addSubview(cellFakeImageView);
    addSubview(cellFakeHightedView);
}

std::shared_ptr<const ui::Image> RACellFakeView::getCellImage() const {
    const auto source = cell.lock();
    if (!source) return nullptr;
    const auto size = source->bounds().size;
    render::ImageContext context(size, false, ui::Screen::main().scale() * 2);
    context.drawHierarchy(*source, {0, 0, size.width, size.height});
    return context.image();
}

void RACellFakeView::changeBoundsIfNeeded(const ui::Rect& next) {
    if (bounds() == next) return;
    const std::weak_ptr<ui::View> weak = shared_from_this();
    ui::View::animate(0.3, 0, ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState, [weak, next] {
        if (const auto view = weak.lock()) view->setBounds(next);
    });
}

void RACellFakeView::pushFowardView() {
    const std::weak_ptr<ui::View> weak = shared_from_this();
    const auto center = originalCenter;
    ui::View::animate(
        0.3, 0, ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState,
        [this, weak, center] {
            if (!weak.lock()) return;
            if (center) setCenter(*center);
            setTransform(ui::AffineTransform::scale(1.5, 1.5));
            cellFakeHightedView->setAlpha(0);
        },
        [this, weak](bool) {
            if (weak.lock()) cellFakeHightedView->removeFromSuperview();
        });
}

void RACellFakeView::pushBackView(bool animated, std::function<void()> completion) {
    const auto target = cellFrame;
    if (!animated) {
        setTransform(ui::AffineTransform::identity());
        if (target) setFrame(*target);
        if (completion) completion();
        return;
    }
    const std::weak_ptr<ui::View> weak = shared_from_this();
    const unsigned options =
        ui::animationCurveEaseInOut | ui::animationBeginFromCurrentState | ui::animationAllowUserInteraction;
    ui::View::animateWithSpring(
        0.25, 0, 0.5, 0.5, options,
        [weak] {
            if (const auto view = weak.lock()) view->setTransform(ui::AffineTransform::identity());
        },
        [completion](bool) {
            if (completion) completion();
        });
    ui::View::animate(0.25, 0, options, [weak, target] {
        if (const auto view = weak.lock(); view && target) view->setFrame(*target);
    });
}

// ---- The layout ---------------------------------------------------------------------------------------

RAReorderableLayout::RAReorderableLayout() = default;

RAReorderableLayout::~RAReorderableLayout() {
    invalidateDisplayLink();
    for (const auto& recognizer : {std::static_pointer_cast<ui::GestureRecognizer>(longPress),
                                   std::static_pointer_cast<ui::GestureRecognizer>(panGesture)}) {
        if (!recognizer) continue;
        recognizer->setDelegate(nullptr);
        if (auto* view = recognizer->view()) view->removeGestureRecognizer(recognizer.get());
    }
    if (cellFakeView) cellFakeView->removeFromSuperview();
    if (visibleFakeView) visibleFakeView->removeFromSuperview();
}

RAReorderableLayoutDelegate* RAReorderableLayout::delegate() const {
    return collectionView() ? dynamic_cast<RAReorderableLayoutDelegate*>(collectionView()->delegate()) : nullptr;
}

RAReorderableLayoutDataSource* RAReorderableLayout::dataSource() const {
    return collectionView() ? dynamic_cast<RAReorderableLayoutDataSource*>(collectionView()->dataSource()) : nullptr;
}

void RAReorderableLayout::collectionViewDidChange() {
    BasketGridLayout::collectionViewDidChange();
    setUpGestureRecognizers();
}

void RAReorderableLayout::setUpGestureRecognizers() {
    auto* grid = collectionView();
    if (!grid || longPress || panGesture) return;
    longPress = std::make_shared<ui::LongPressGestureRecognizer>([this](ui::GestureRecognizer& r) { handleLongPress(r); });
    panGesture = std::make_shared<ui::PanGestureRecognizer>([this](ui::GestureRecognizer& r) { handlePanGesture(r); });
    longPress->setDelegate(this);
    panGesture->setDelegate(this);
    longPress->setMinimumPressDuration(0.2);
    for (const auto& recognizer : grid->gestureRecognizers()) {
        if (auto other = std::dynamic_pointer_cast<ui::LongPressGestureRecognizer>(recognizer)) other->requireToFail(longPress);
    }
    grid->addGestureRecognizer(longPress);
    grid->addGestureRecognizer(panGesture);
    // A lifted tile's drag is not a scroll: the grid scrolls only once no drag can begin.
    if (const auto& scroll = grid->panGestureRecognizer()) scroll->requireToFail(panGesture);
}

void RAReorderableLayout::prepare() {
    BasketGridLayout::prepare();
    auto* source = dataSource();
    if (!source || !collectionView()) return;
    trigerInsets = source->edgeTriggerInsets(*collectionView());
    trigerPadding = source->edgeTriggerPadding(*collectionView());
    scrollSpeedValue = source->edgeScrollSpeed(*collectionView());
}

std::vector<ui::CollectionViewLayoutAttributes> RAReorderableLayout::layoutAttributesForElements(const ui::Rect& rect) const {
    auto attributes = BasketGridLayout::layoutAttributesForElements(rect);
    if (!cellFakeView || !cellFakeView->indexPath) return attributes;
    for (auto& item : attributes) {
        if (item.category != ui::ElementCategory::cell || item.indexPath != *cellFakeView->indexPath) continue;
        auto* source = dataSource();
        item.alpha = source && collectionView() ? source->liftedItemAlphaInSection(*collectionView(), item.indexPath.section)
                                                : 0;
    }
    return attributes;
}

std::optional<ui::CollectionViewLayoutAttributes> RAReorderableLayout::initialLayoutAttributesForAppearingItem(
    const ui::IndexPath& indexPath) const {
    auto attributes = BasketGridLayout::initialLayoutAttributesForAppearingItem(indexPath);
    if (attributes) attributes->alpha = 1.0;
    return attributes;
}

std::optional<ui::CollectionViewLayoutAttributes> RAReorderableLayout::finalLayoutAttributesForDisappearingItem(
    const ui::IndexPath& indexPath) const {
    auto attributes = BasketGridLayout::finalLayoutAttributesForDisappearingItem(indexPath);
    if (attributes) attributes->alpha = 1.0;
    return attributes;
}

bool RAReorderableLayout::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    auto* grid = collectionView();
    if (!grid) return false;
    if (const auto at = grid->indexPathForItem(recognizer.locationIn(grid))) {
        if (auto* owner = delegate(); owner && !owner->allowMoveAt(*grid, *at)) return false;
    }
    using State = ui::GestureRecognizer::State;
    if (&recognizer == longPress.get()) {
        const auto state = grid->panGestureRecognizer()->state();
        return state == State::possible || state == State::failed;
    }
    if (&recognizer == panGesture.get()) {
        const auto state = longPress->state();
        return state != State::possible && state != State::failed;
    }
    return true;
}

bool RAReorderableLayout::shouldRecognizeSimultaneously(ui::GestureRecognizer& recognizer, ui::GestureRecognizer& other) {
    auto* grid = collectionView();
    if (&recognizer == longPress.get()) return grid && &other == grid->panGestureRecognizer().get();
    if (&recognizer == panGesture.get()) return &other == longPress.get();
    return false;
}

ui::View* RAReorderableLayout::getSuperview(ui::View* forView) const {
    ui::View* at = forView ? forView : collectionView();
    while (at && at->superview()) at = at->superview();
    return at;
}

void RAReorderableLayout::handleLongPress(ui::GestureRecognizer& recognizer) {
    auto* grid = collectionView();
    if (!grid) return;
    const auto location = recognizer.locationIn(grid);
    const auto indexPath = cellFakeView && cellFakeView->indexPath ? cellFakeView->indexPath : grid->indexPathForItem(location);
    if (!indexPath) return;
    using State = ui::GestureRecognizer::State;
    switch (recognizer.state()) {
        case State::began: break;
        case State::ended:
        case State::cancelled: cancelDrag(indexPath); return;
        default: return;
    }
    if (auto* owner = delegate()) owner->willBeginDraggingItemAt(*grid, *this, *indexPath);
    grid->setScrollsToTop(false);
    auto* cell = grid->cellForItem(*indexPath);
    if (!cell) return;
    auto* root = getSuperview(nullptr);
    cellFakeView = ui::View::make<RACellFakeView>(*cell);
    cellFakeView->indexPath = indexPath;
    cellFakeView->originalCenter = cell->center();
    if (const auto attributes = layoutAttributesForItem(*indexPath)) cellFakeView->cellFrame = attributes->frame;
    cellFakeView->setHidden(true);
    root->addSubview(cellFakeView);

    const auto rect = root->convertRectFrom(cellFakeView->cellFrame.value_or(cell->frame()), grid);
    visibleFakeView = ui::View::make<RACellFakeView>(*cell);
    visibleFakeView->setFrame(rect);
    visibleFakeView->cellFrame = rect;
    visibleFakeView->originalCenter = rect.center();
    const std::weak_ptr<ui::View> floating = visibleFakeView;
    ui::View::animate(0.1, 0, ui::animationCurveEaseIn | ui::animationAllowUserInteraction, [floating] {
        if (const auto view = floating.lock()) view->setTransform(ui::AffineTransform::scale(1.3, 1.3));
    });
    root->addSubview(visibleFakeView);

    fakeCellCenter = cellFakeView->center();
    fakeVisibleCellCenter = visibleFakeView->center();
    invalidateLayout();
    cellFakeView->pushFowardView();
    if (auto* owner = delegate()) owner->didLiftItemAt(*grid, *this, *indexPath);
}

void RAReorderableLayout::handlePanGesture(ui::GestureRecognizer& recognizer) {
    auto* grid = collectionView();
    auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&recognizer);
    if (!grid || !pan) return;
    const auto translation = pan->translationIn(grid);
    using State = ui::GestureRecognizer::State;
    if (cellFakeView && visibleFakeView && fakeCellCenter && fakeVisibleCellCenter) {
        switch (recognizer.state()) {
            case State::began:
                cellFakeView->setCenter(*fakeCellCenter);
                visibleFakeView->setCenter(*fakeVisibleCellCenter);
                break;
            case State::changed: {
                auto moved = cellFakeView->center();
                cellFakeView->setCenter({moved.x + translation.x, moved.y + translation.y});
                auto floating = visibleFakeView->center();
                visibleFakeView->setCenter({floating.x + translation.x, floating.y + translation.y});
                // Released now, would this drag throw the item out of the grid?
                auto* root = getSuperview(nullptr);
                const auto frame = visibleFakeView->frame();
                const double gridTop = grid->superview() ? root->convertRectFrom(grid->frame(), grid).origin.y
                                                         : grid->frame().origin.y;
                needDeleteItem = frame.center().y <= gridTop ||
                                 frame.origin.x >= LayoutConstants::mainScreenWidth() - 8.0 ||
                                 translation.x >= minimumVectorSpeed || translation.y <= -minimumVectorSpeed;
                beginScrollIfNeeded();
                moveItemIfNeeded();
                break;
            }
            case State::ended:
            case State::cancelled: invalidateDisplayLink(); break;
            default: break;
        }
    }
    pan->setTranslation({0, 0}, grid);
}

void RAReorderableLayout::setUpDisplayLink() {
    if (displayLink) return;
    displayLink = dispatch::DisplayLink::create([this](dispatch::DisplayLink&) { continuousScroll(); });
}

void RAReorderableLayout::invalidateDisplayLink() {
    if (displayLink) displayLink->invalidate();
    displayLink.reset();
}

void RAReorderableLayout::beginScrollIfNeeded() {
    auto* grid = collectionView();
    if (!grid || !cellFakeView) return;
    const auto frame = cellFakeView->frame();
    const bool vertical = scrollDirection() == ui::ScrollDirection::vertical;
    const double offset = vertical ? grid->contentOffset().y : grid->contentOffset().x;
    const double length = vertical ? grid->bounds().size.height : grid->bounds().size.width;
    const double start = vertical ? frame.origin.y : frame.origin.x;
    const double end = vertical ? frame.maxY() : frame.maxX();
    const double startZone = offset + (vertical ? trigerPadding.top + trigerInsets.top : trigerPadding.left + trigerInsets.left);
    const double endZone =
        offset + length - (vertical ? trigerPadding.bottom + trigerInsets.bottom : trigerPadding.right + trigerInsets.right);
    if (start <= startZone || end >= endZone) {
        setUpDisplayLink();
    } else {
        invalidateDisplayLink();
    }
}

void RAReorderableLayout::continuousScroll() {
    auto* grid = collectionView();
    if (!grid || !cellFakeView) return;
    const bool vertical = scrollDirection() == ui::ScrollDirection::vertical;
    const auto content = grid->contentSize();
    const auto insets = grid->contentInset();
    const double total = vertical ? content.height + insets.top + insets.bottom : content.width + insets.left + insets.right;
    const double length = vertical ? grid->bounds().size.height : grid->bounds().size.width;
    // The content offset is left alone: a drag never scrolls the basket.
    if (total <= length) return;
    moveItemIfNeeded();
}

void RAReorderableLayout::moveItemIfNeeded() {
    auto* grid = collectionView();
    if (!grid || !cellFakeView || !visibleFakeView || !cellFakeView->indexPath) return;
    const auto source = *cellFakeView->indexPath;
    const auto target = grid->indexPathForItem(cellFakeView->center());
    if (!target || *target == source) return;
    auto* owner = delegate();
    if (owner && !owner->mayShiftItem(*grid, source, *target)) return;
    if (!owner) return;
    owner->willShiftItem(*grid, source, *target);
    const auto attributes = layoutAttributesForItem(*target);
    if (!attributes) return;
    grid->performBatchUpdates([&] {
        cellFakeView->indexPath = *target;
        cellFakeView->cellFrame = attributes->frame;
        cellFakeView->changeBoundsIfNeeded({0, 0, attributes->frame.size.width, attributes->frame.size.height});
        // The floating copy lives in the root view: its landing place is measured there too.
        visibleFakeView->cellFrame = getSuperview(nullptr)->convertRectFrom(attributes->frame, grid);
        visibleFakeView->indexPath = *target;
        grid->deleteItems({source});
        grid->insertItems({*target});
        owner->didShiftItem(*grid, source, *target);
    });
}

void RAReorderableLayout::cancelDrag(const std::optional<ui::IndexPath>& indexPath) {
    auto* grid = collectionView();
    if (!grid || !cellFakeView) return;
    if (needDeleteItem) {
        grid->setScrollsToTop(true);
        fakeCellCenter.reset();
        invalidateDisplayLink();
        cellFakeView->removeFromSuperview();
        visibleFakeView->removeFromSuperview();
        cellFakeView.reset();
        visibleFakeView.reset();
        invalidateLayout();
        if (auto* owner = delegate(); owner && indexPath) owner->didRemoveItemAtIndex(*grid, *this, *indexPath);
        needDeleteItem = false;
        return;
    }
    if (auto* owner = delegate(); owner && indexPath) owner->willDropItemAt(*grid, *this, *indexPath);
    grid->setScrollsToTop(true);
    fakeCellCenter.reset();
    invalidateDisplayLink();
    const std::weak_ptr<RACellFakeView> floating = visibleFakeView;
    const std::weak_ptr<bool> alive = alive_;
    visibleFakeView->pushBackView(true, [this, floating, alive] {
        if (const auto view = floating.lock()) view->removeFromSuperview();
        if (alive.lock()) invalidateLayout();
    });
    const std::weak_ptr<RACellFakeView> tracking = cellFakeView;
    const auto dropped = indexPath;
    cellFakeView->pushBackView(true, [this, tracking, dropped, alive] {
        const auto view = tracking.lock();
        if (!view) return;
        if (!alive.lock()) {
            view->removeFromSuperview();
            return;
        }
        view->removeFromSuperview();
        if (cellFakeView == view) cellFakeView.reset();
        invalidateLayout();
        auto* grid = collectionView();
        if (auto* owner = delegate(); owner && grid && dropped) owner->didDropItemAt(*grid, *this, *dropped);
    });
}

}  // namespace kartova

#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/basket/BasketView.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/shelf/strip/ShelfIndicatorView.hpp"
#include "kartova/shelfparts/tile/ShelfIndicatorViewCustomizationLayerProtocol.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include "ui/layout/LayoutConstraint.hpp"

// The strip's share of the screen: every call the screen makes into the product strip and its
// tiles goes through here.

namespace kartova {

void ShelfViewController::setUpStrip() {
    currentCategoryID = Manager::DBGetRootCategory().categoryId();
    auto strip = shelfView.lock();
    if (!strip) return;
    strip->visibleItems = static_cast<ui::Float>(shelfVisibleItemsForNormalState());
    strip->setup(dataManager);
}

void ShelfViewController::fillStrip() {
    if (auto strip = shelfView.lock()) strip->reloadData(true);
}

void ShelfViewController::centreStrip() {
    auto strip = shelfView.lock();
    if (!strip) return;
    strip->canDragItem = true;
    showRootShelf();
    if (auto gestures = shelfFakeGesturesView.lock()) {
        gestures->addGestureRecognizer(strip->dragPanGesture());
        gestures->addGestureRecognizer(strip->panGestureRecognizer());
        gestures->addGestureRecognizer(strip->tapGesture());
        gestures->addGestureRecognizer(strip->longPressGesture());
    }
    strip->centerProductIndex = 1;
    strip->shelfDelegate = this;
    strip->dragAndDropDelegate = this;
    setupIndicatorView();
    strip->setHidden(false);
    strip->scrollToIndex(1, false, false, Constants::animationDuration);
    strip->scrollToIndex(strip->centerProductIndex, false, false, Constants::animationDuration);
}

void ShelfViewController::setupIndicatorView() {
    auto strip = shelfView.lock();
    auto indicator = std::make_shared<ShelfIndicatorView>(ui::Rect{});
    shelfIndicatorView = indicator;
    if (strip) strip->shelfIndicatorDelegate = indicator.get();
    auto& root = view();
    if (auto rich = richContentView.lock(); rich && rich->superview() == &root) {
        root.insertSubviewBelow(indicator, rich.get());
    } else {
        root.addSubview(indicator);
    }
    indicator->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The indicator layer places the track below the navigation bar and sizes it.
    const auto layer = ShelfIndicatorView::activeLayer();
    const auto insets = layer->shelfIndicatorEdgeInsets();
    const double top =
        (fakeNavigationBar ? fakeNavigationBar->frame().maxY() : LayoutConstants::navigationBarHeight()) + insets.top;
    ui::LayoutConstraint::activate({indicator->topAnchor().constraintEqualTo(root.topAnchor(), top),
                                    indicator->leadingAnchor().constraintEqualTo(root.leadingAnchor(), insets.left),
                                    root.trailingAnchor().constraintEqualTo(indicator->trailingAnchor(), insets.right),
                                    indicator->heightAnchor().constraintEqualToConstant(layer->indicatorViewHeight())});
    indicator->setHidden(
        Manager::defaultsGetBool(Platform::Data::Maintenance::enabled, DataStorageIdentificators::platform, false));
}

std::shared_ptr<ProductView> ShelfViewController::getCenterShelfView() const {
    auto strip = shelfView.lock();
    return strip ? strip->viewFor(strip->centerProductIndex) : nullptr;
}

void ShelfViewController::layoutStripAfterFirstShowing() {
    if (auto strip = shelfView.lock()) {
        strip->calculateItemSize();
        strip->updateLayouts(true);
    }
}

void ShelfViewController::hideStripPromoContainer() {
    if (auto strip = shelfView.lock()) strip->hidePromoContainer();
}

void ShelfViewController::reloadStripAndScroll(std::int64_t index, bool twice) {
    auto strip = shelfView.lock();
    if (!strip) return;
    strip->reloadData(true);
    strip->scrollToIndex(static_cast<int>(index), false, false, Constants::animationDuration);
    if (twice) strip->scrollToIndex(strip->centerProductIndex, false, false, Constants::animationDuration);
}

void ShelfViewController::refreshStrip() {
    auto strip = shelfView.lock();
    if (!strip) return;
    if (!strip->needReload) {
        strip->setContentSize(strip->contentSizeForStripScrollView());
        strip->reloadDataInVisibleViews();
    } else {
        strip->reloadData(true);
        strip->needReload = false;
    }
}

ui::Rect ShelfViewController::stripFrame() const {
    auto strip = shelfView.lock();
    return strip ? strip->frame() : ui::Rect{};
}

std::int64_t ShelfViewController::stripCenterIndex() const {
    auto strip = shelfView.lock();
    return strip ? strip->centerProductIndex : 1;
}

void ShelfViewController::setStripCanEditItem(bool canEdit) {
    if (auto strip = shelfView.lock()) strip->canEditItem = canEdit;
}

std::pair<double, double> ShelfViewController::stripTileSize() const {
    auto strip = shelfView.lock();
    if (!strip) return {0, 1};
    return {strip->viewSize().height, strip->kMaxMagnification};
}

void ShelfViewController::clearStripDraggedViews() {
    if (auto strip = shelfView.lock()) strip->clearAllDraggetViews();
}

void ShelfViewController::rebindCenterTile() {
    auto product = getCentralProduct();
    auto tile = getCenterShelfView();
    if (!product || !tile) return;
    auto basket = cartView.lock();
    tile->setProduct(*product, false, basket ? basket->focusedBasket() : std::nullopt, false, false);
}

std::optional<Product> ShelfViewController::stripShowPromoContainer() {
    auto strip = shelfView.lock();
    return strip ? strip->showPromoContainer() : std::nullopt;
}

std::string ShelfViewController::stripFutureProductId() const {
    auto strip = shelfView.lock();
    return strip ? strip->futureProductId() : std::string();
}

bool ShelfViewController::stripIsDraggingHorisontally() const {
    auto strip = shelfView.lock();
    return strip && strip->isDraggingHorisontally();
}

void ShelfViewController::stripMakeCenterViewBigger() {
    if (auto strip = shelfView.lock()) strip->makeCenterViewBigger();
}

bool ShelfViewController::shelfCanDragItem(const Product& product) {
    // A tile dragged to the basket is the first drag too.
    dataManager.readProductIdsSoon();
    return shelfCanDragItem(dataManager.indexOfProductWithPrdID(product.productId()));
}

void ShelfViewController::didBeginMoveItemWithIndex(int index, const DragCopy& draggetView) {
    didBeginMoveItemWithIndex(static_cast<std::int64_t>(index), draggetView);
}

void ShelfViewController::didMoveItemWithIndex(int index, const DragCopy& draggetView, double withProgress) {
    didMoveItemWithIndex(static_cast<std::int64_t>(index), draggetView, withProgress);
}

void ShelfViewController::didEndMoveItemWithIndex(int index, const DragCopy& draggetView, bool fromButton) {
    didEndMoveItemWithIndex(static_cast<std::int64_t>(index), draggetView, fromButton);
}

void ShelfViewController::didCancellMoveItemIndex(int index, const DragCopy& draggetView) {
    didCancellMoveItemIndex(static_cast<std::int64_t>(index), draggetView);
}

}  // namespace kartova

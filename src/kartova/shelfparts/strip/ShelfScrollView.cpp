#include "kartova/shelfparts/strip/ShelfScrollView.hpp"

#include "kartova/shelfparts/MultiShelfHelper.hpp"

#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/carts/CartsServiceProtocol.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "kartova/query/ProductSortingTypes.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "ui/controls/AnimatedImageView.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

namespace {

// Set while an animated content swap places the strip; the end of a scrolling animation is not
// handled meanwhile.
bool shelfScrollViewTransitionInProgress = false;

// Round in single precision with halves away from zero, as the strip's index rule asks.
int shelfScrollViewRoundIndex(double value) {
    const float single = static_cast<float>(value);
    if (!std::isfinite(single)) return 0;
    return static_cast<int>(std::round(single));
}

ui::Float shelfScrollViewMainScreenWidth() { return ui::Screen::main().bounds().size.width; }
ui::Float shelfScrollViewMainScreenHeight() { return ui::Screen::main().bounds().size.height; }

std::optional<Cart> shelfScrollViewActiveCart() {
    auto activation = ActivationService::current();
    return activation ? activation->findActive() : std::nullopt;
}

// Tiles take their transition ids while the multi-shelf screen says its transition runs.
bool shelfScrollViewHeroEnabled() { return MultiShelfHelper::isHeroEnabled(); }

bool shelfScrollViewScalesDownPromoContainer() {
    const auto layer = ShelfCustomizationLayer::current();
    return layer && layer->scaleDownPromoContainerOnFinishScroll();
}

ProductView* shelfScrollViewTileOf(ui::View* hit, const ui::View* strip) {
    for (ui::View* view = hit; view && view != strip; view = view->superview()) {
        if (auto* tile = dynamic_cast<ProductView*>(view)) return tile;
    }
    return nullptr;
}

}  // namespace

ui::Float ShelfScrollView::minAriaModifire = ShelfScrollView::kDefaultMinAriaModifire;

std::optional<ShelfScrollVector> shelfScrollVectorFromRawValue(int rawValue) {
    if (rawValue == 0) return ShelfScrollVector::fromLeftToRight;
    if (rawValue == 1) return ShelfScrollVector::fromRightToLeft;
    return std::nullopt;
}

ShelfScrollView::ShelfScrollView() : ShelfScrollView(ui::Rect{}) {}

ShelfScrollView::ShelfScrollView(const ui::Rect& frame) : ui::ScrollView(frame) { initFields(); }

ShelfScrollView::~ShelfScrollView() {
    *alive_ = false;
    setDelegate(nullptr);
    if (panGestureRecognizer() && panGestureRecognizer()->delegate() == this) panGestureRecognizer()->setDelegate(nullptr);
    if (dragPanGesture_) dragPanGesture_->setDelegate(nullptr);
}

void ShelfScrollView::initFields() {
    deviceWidth_ = shelfScrollViewMainScreenWidth();
    kObjectXDistance_ = deviceWidth_ / 3;
    setDelegate(this);
}

// --- Set-up, sizing and layout ---------------------------------------------------------------

void ShelfScrollView::setup(ShelfViewControllerDataManager& with) {
    shelfData = &with;
    calculateItemSize();
    setDecelerationRate(ui::ScrollView::kDecelerationNormal);
    setDelegate(this);
    setTransform(Utilities::isRTL() ? ui::AffineTransform::scale(-1, 1) : ui::AffineTransform{});
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setBounces(true);
    setAlwaysBounceHorizontal(true);
    reloadData(true);
    updateLayouts(false);
    tapGesture_ = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer& g) { handleTap(g); });
    dragPanGesture_ = std::make_shared<ui::PanGestureRecognizer>([this](ui::GestureRecognizer& g) { dragHandler(g); });
    dragPanGesture_->setDelegate(this);
    longPressGesture_ =
        std::make_shared<ui::LongPressGestureRecognizer>([this](ui::GestureRecognizer& g) { longPressHandler(g); });
    longPressGesture_->setMinimumPressDuration(0.5);
    if (panGestureRecognizer()) panGestureRecognizer()->setDelegate(this);
    scrollingEnabled_ = true;
}

void ShelfScrollView::calculateItemSize() {
    const ui::Float width = 0.55 * bounds().size.width;
    viewSize_ = ui::Size{width, std::min(width, frame().size.height)};
    padding = 0.02 * bounds().size.width;
    initialContentOffset_.x = 0.5 * frame().size.width;
    kObjectXDistance_ = 0.75 * viewSize_.width;
    centerPositionY_ = 0.5 * frame().size.height;
}

void ShelfScrollView::layoutSubviews() {
    ui::ScrollView::layoutSubviews();
    if (frame().size.height != previousHeight_) {
        calculateItemSize();
        updateLayouts(true);
    }
}

void ShelfScrollView::updateLayouts(bool needReloadLayout) {
    if (productCount() <= 0) return;
    const ui::Size size = frame().size;
    previousHeight_ = size.height;
    yLocation_ = size.height / 2 - viewSize_.height / 2;
    initialContentOffset_.x = size.width / 2;
    kObjectXDistance_ = 0.75 * viewSize_.width;
    centerPositionY_ = size.height / 2;
    if (needReloadLayout) {
        setContentSize(contentSizeForStripScrollView());
        // The host hears nothing of a re-centring after a size change.
        auto* host = shelfDelegate;
        shelfDelegate = nullptr;
        scrollToIndex(centerProductIndex, false, false, Constants::animationDuration);
        shelfDelegate = host;
    }
}

ui::Size ShelfScrollView::contentSizeForStripScrollView() const {
    const int n = productCount();
    if (n > 1) return {2 * initialContentOffset_.x + kObjectXDistance_ * (n - 1), 0};
    return {frame().size.width, 0};
}

ui::Rect ShelfScrollView::baseFrame(int index) const {
    return {initialContentOffset_.x - viewSize_.width / 2 + kObjectXDistance_ * index, yLocation_, viewSize_.width,
            viewSize_.height};
}

int ShelfScrollView::productCount() const {
    if (!shelfData || !shelfData->products) return 0;
    return static_cast<int>(shelfData->products->size());
}

std::optional<Product> ShelfScrollView::productAt(int index) const {
    if (!shelfData || index < 0 || index >= productCount()) return std::nullopt;
    return shelfData->getProduct(index);
}

// --- Reloading and tiles ---------------------------------------------------------------------

void ShelfScrollView::stopDeceleration() {
    const ui::Point offset = contentOffset();
    setContentOffset({offset.x - 1, offset.y - 1});
    setContentOffset(offset);
}

void ShelfScrollView::layOutNow(bool changeCenter) {
    // Layout requests never queue: each runs at once, so two never overlap.
    configureViews(changeCenter);
}

void ShelfScrollView::reloadData(bool changeCenter) {
    // A new layout counts the shelf as the catalogue now holds it.
    if (shelfData) shelfData->followCatalogueCommits();
    stopDeceleration();
    for (auto& tile : visibleViews_) tile->removeFromSuperview();
    for (auto& tile : recycledViews_) tile->removeFromSuperview();
    visibleViews_.clear();
    recycledViews_.clear();
    calculateItemSize();
    const int n = productCount();
    if (n > 0) {
        scrollingEnabled_ = false;
        setContentSize(contentSizeForStripScrollView());
        ui::Point start = initialContentOffset_;
        if (n <= 2) start.x += kObjectXDistance_;
        setContentOffset(start);
        layOutNow(changeCenter);
        scrollingEnabled_ = true;
    } else {
        scrollingEnabled_ = false;
        setContentSize(contentSizeForStripScrollView());
        setContentOffset(initialContentOffset_);
        layOutNow(changeCenter);
    }
}

void ShelfScrollView::reloadDataInVisibleViews() {
    if (followCatalogueCommits()) return;
    setContentSize(contentSizeForStripScrollView());
    const auto tiles = visibleViews_;
    const int count = productCount();
    for (const auto& tile : tiles) {
        // A tile the list still reaches is bound from the list below, with the basket; one past
        // its end keeps its product, read by key again (a catalogue update may have replaced
        // the row).
        if (tile->prdID != emptyStringID && tile->index >= count) {
            if (auto product = Manager::DBGetProductByID(tile->prdID)) {
                tile->setProduct(*product, false, std::nullopt, false, false);
            }
        }
        tile->setAlpha(1);
        configureImage(*tile, static_cast<int>(tile->index), false);
    }
}

bool ShelfScrollView::followCatalogueCommits() {
    if (!shelfData) return false;
    // What the shopper sees in the centre, read before the list takes in the commits.
    const auto centred = productAt(centerProductIndex);
    const int countBefore = productCount();
    if (!shelfData->followCatalogueCommits()) return false;
    int centre = centerProductIndex;
    if (centred && centred->isManaged() && shelfData->products) {
        if (const auto at = shelfData->products->indexAmongReadRows(*centred)) centre = static_cast<int>(*at);
    }
    // Commits that left the count and the centred product where they were (a basket's write,
    // say) need no new layout: the tiles reload in place, and a scroll under way goes on.
    if (productCount() == countBefore && centre == centerProductIndex) return false;
    // The commits may have moved the centred product or shrunk the shelf under the tiles: the
    // strip is laid out again on the new count, around that product while it is still there.
    reloadData(true);
    centre = std::max(0, std::min(centre, productCount() - 1));
    auto* host = shelfDelegate;
    shelfDelegate = nullptr;
    scrollToIndex(centre, false, false, Constants::animationDuration);
    shelfDelegate = host;
    return true;
}

std::shared_ptr<ProductView> ShelfScrollView::visibleView(int index) const {
    for (const auto& tile : visibleViews_) {
        if (tile->index == index) return tile;
    }
    return nullptr;
}

std::shared_ptr<ProductView> ShelfScrollView::blankTile() const {
    return ui::View::make<ProductView>(ui::Rect{0, 0, viewSize_.width, viewSize_.height});
}

std::shared_ptr<ProductView> ShelfScrollView::viewFor(int index) const {
    if (auto tile = visibleView(index)) return tile;
    return blankTile();
}

ShelfScrollView::VisibleIndexes ShelfScrollView::getVisibleIndexes() const {
    const int n = productCount();
    const int c = getCenterIndex(contentOffset());
    VisibleIndexes indexes;
    indexes.firstVisibleImageIndex = c;
    indexes.firstNeededImageIndex = std::max(0, c - 2);
    indexes.lastVisibleImageIndex = c + 2;
    indexes.lastNeededImageIndex = std::min(n - 1, c + 4);
    return indexes;
}

void ShelfScrollView::configureViews(bool changeCenter) {
    const int n = productCount();
    const VisibleIndexes indexes = getVisibleIndexes();
    if (changeCenter) {
        const int newCenter = (indexes.firstVisibleImageIndex + indexes.lastVisibleImageIndex) / 2;
        if (newCenter != centerProductIndex) {
            for (auto& tile : visibleViews_) tile->clearHeroIds();
            for (auto& tile : visibleViews_) {
                if (tile->index < indexes.firstNeededImageIndex || tile->index > indexes.lastNeededImageIndex) {
                    recycledViews_.push_back(tile);
                    tile->removeFromSuperview();
                }
            }
            visibleViews_.erase(std::remove_if(visibleViews_.begin(), visibleViews_.end(),
                                               [&](const auto& tile) {
                                                   return std::find(recycledViews_.begin(), recycledViews_.end(),
                                                                    tile) != recycledViews_.end();
                                               }),
                                visibleViews_.end());
        }
        centerProductIndex = std::max(0, std::min(newCenter, n - 1));
        setAccessibilityIdentifiersForProductViews();
    }
    if (indexes.firstNeededImageIndex > indexes.lastNeededImageIndex || indexes.firstNeededImageIndex < 0 ||
        indexes.lastNeededImageIndex < 0) {
        return;
    }
    for (int i = indexes.firstNeededImageIndex; i <= indexes.lastNeededImageIndex; ++i) {
        if (auto shown = visibleView(i)) {
            configureView(*shown);
            continue;
        }
        auto tile = dequeueRecycledView(i);
        tile->setHidden(true);
        configureImage(*tile, i, true);
        if (swapBoundTiles_) swapBoundTiles_->push_back(tile);
        tile->setBackgroundColor(ui::Color::clear());
        addSubview(tile);
        visibleViews_.push_back(tile);
        configureView(*tile);
        tile->clearHeroIds();
    }
    // Tiles added after the centre must not cover it.
    if (auto centre = visibleView(centerProductIndex)) bringSubviewToFront(centre.get());
}

std::shared_ptr<ProductView> ShelfScrollView::dequeueRecycledView(int forIndex) {
    if (!recycledViews_.empty()) {
        auto tile = recycledViews_.back();
        recycledViews_.pop_back();
        tile->prepareToReuse();
        tile->index = forIndex;
        return tile;
    }
    auto tile = ui::View::make<ProductView>();
    tile->index = forIndex;
    return tile;
}

void ShelfScrollView::configureView(ProductView& tile) {
    const int c = centerProductIndex;
    tile.setAlpha(1);
    if (tile.index == c) {
        if (!isDrag_) currentView_ = std::static_pointer_cast<ProductView>(tile.shared_from_this());
        tile.centerView = true;
        tile.animatedUpdate = tile.mustBeBigger;
        tile.mustBeBigger = false;
        tile.setHidden(false);
        bringSubviewToFront(&tile);
    } else {
        tile.centerView = false;
        if (tile.index >= c - 2 && tile.index <= c + 2) tile.setHidden(false);
    }
    if (isDrag_ && currentView_.get() == &tile) return;
    const ui::Rect base = baseFrame(static_cast<int>(tile.index));
    const auto magnified = getMaginificationForFrame(base, tile.mustBeBigger, tile.customMagnitificationValue);
    tile.setFrame(magnified.first, base);
}

void ShelfScrollView::configureImage(ProductView& tile, int forIndex, bool update) {
    tile.index = forIndex;
    const bool heldByDrag = isDrag_ && currentView_.get() == &tile;
    if (forIndex >= productCount()) {
        if (!heldByDrag) tile.setFrame(baseFrame(forIndex));
        return;
    }
    if (update) {
        if (!heldByDrag) {
            tile.setFrame(baseFrame(forIndex));
            tile.setCenter({tile.center().x, centerPositionY_});
        }
        if (tile.promoContainer) tile.promoContainer->setTransform(ui::AffineTransform{});
        if (tile.favoriteContainer) tile.favoriteContainer->setTransform(ui::AffineTransform{});
    }
    tile.setProduct(shelfData->getProduct(forIndex), true, shelfScrollViewActiveCart(), false,
                    shelfScrollViewHeroEnabled());
}

void ShelfScrollView::setAccessibilityIdentifiersForProductViews() {
    const int c = centerProductIndex;
    const bool storeBuild = StoreLinks::isFromAppStore();
    for (auto& tile : visibleViews_) {
        const auto index = tile->index;
        const bool named = index == c || index == c - 1 || index == c + 1;
        if (!named) {
            tile->setAccessibilityElement(false);
            tile->setAccessibilityIdentifier("");
            continue;
        }
        if (storeBuild) continue;
        tile->setAccessibilityElement(true);
        // The names follow the mirrored right-to-left look.
        tile->setAccessibilityIdentifier(index == c ? "shelfElement_center"
                                                    : (index == c - 1 ? "shelfElement_right" : "shelfElement_left"));
    }
}

// --- Promotion badge of the centre tile ---------------------------------------------------------

std::optional<Product> ShelfScrollView::showPromoContainer() {
    auto product = productAt(centerProductIndex);
    if (!product || product->isInvalidated()) return std::nullopt;
    if (product->productInventoryPromotionCount() > 0) viewFor(centerProductIndex)->showPromoContainer();
    return product;
}

void ShelfScrollView::hidePromoContainer() {
    if (!shelfScrollViewScalesDownPromoContainer()) return;
    auto tile = viewFor(centerProductIndex);
    std::weak_ptr<bool> alive = alive_;
    tile->hidePromoContainer([this, alive, tile](bool) {
        if (alive.expired()) return;
        auto now = viewFor(centerProductIndex);
        if (now->frame().origin == tile->frame().origin && tile->promoContainer) {
            tile->promoContainer->setHidden(true);
            tile->promoContainer->setTransform(ui::AffineTransform::scale(0, 0));
        }
    });
}

// --- Magnification and scrolling -------------------------------------------------------------

std::pair<ui::Rect, ui::Float> ShelfScrollView::getMaginificationForFrame(
    const ui::Rect& frameRect, bool mustBeBigger, std::optional<ui::Float> withCustomMagnitification) const {
    ui::Float magnification = withCustomMagnitification.value_or(kMaxMagnification);
    if (mustBeBigger) magnification += 0.5;
    const ui::Float x = frameRect.origin.x;
    const ui::Float y = frameRect.origin.y;
    const ui::Float width = frameRect.size.width;
    const ui::Float screenX = x + width / 2 - contentOffset().x;
    if (screenX + width / 2 <= 0 || screenX - width / 2 >= frame().size.width) return {frameRect, magnification};
    const ui::Float reach = std::abs(deviceWidth_ / 2 - (viewSize_.width / 2 + padding));
    const ui::Float distance = std::abs(deviceWidth_ / 2 - screenX);
    const ui::Float falloff = reach > 0 ? 0.17 * distance / reach : 0;
    const ui::Float screenHeight = shelfScrollViewMainScreenHeight();
    const ui::Float heightTerm = screenHeight > 0 ? 1 - bounds().size.height / (0.324 * screenHeight) : 0;
    const ui::Float scale = magnification * (1 - falloff) - heightTerm;
    const ui::Float newWidth = scale * viewSize_.width;
    const ui::Float newHeight = scale * viewSize_.height;
    return {ui::Rect{x - (newWidth - width) / 2, y + (viewSize_.height - newHeight) / 2, newWidth, newHeight}, scale};
}

void ShelfScrollView::makeCenterViewBigger() {
    auto tile = viewFor(centerProductIndex);
    if (!tile->isGIF) return;
    tile->GIFStarted = true;
    if (!tile->GIFReady) return;
    if (tile->imageView) tile->imageView->startAnimating();
    tile->centerView = true;
    tile->animatedUpdate = tile->mustBeBigger;
    tile->mustBeBigger = true;
    const ui::Rect base = baseFrame(static_cast<int>(tile->index));
    const auto magnified = getMaginificationForFrame(base, true, tile->customMagnitificationValue);
    ui::View::animate(0.25, 0, ui::animationBeginFromCurrentState,
                      [tile, magnified, base] { tile->setFrame(magnified.first, base); });
}

void ShelfScrollView::returnCenterViewToNormal() {
    auto tile = viewFor(centerProductIndex);
    tile->GIFStarted = false;
    if (tile->imageView) tile->imageView->stopAnimating();
}

int ShelfScrollView::getCenterIndex(const ui::Point& byPoint) const {
    if (kObjectXDistance_ <= 0) return std::min(productCount() - 1, -1);
    const int k = shelfScrollViewRoundIndex(byPoint.x / kObjectXDistance_) - 1;
    return std::min(productCount() - 1, k);
}

void ShelfScrollView::scrollToIndex(int index, bool animated, bool custom, double customDuration) {
    const ui::Point target{kObjectXDistance_ * index, 0};
    centerProductIndex = index;
    if (shelfDelegate) shelfDelegate->shelfWillBeginScroll(*this, index, scrollByTap);
    if (!animated) {
        setContentOffset(target);
        shelfScrollViewTransitionInProgress = false;
        layOutNow(false);
        return;
    }
    if (!custom) {
        setContentOffset(target, true);
        shelfScrollViewTransitionInProgress = false;
        return;
    }
    // Passing by the destination first lays out the tiles it needs.
    const ui::Point from = contentOffset();
    setContentOffset(target);
    setContentOffset(from);
    const ui::Point landing = (productCount() == 1 && !(target == ui::Point{0, 0})) ? ui::Point{0, 0} : target;
    std::weak_ptr<bool> alive = alive_;
    ui::View::animate(customDuration, 0, ui::animationBeginFromCurrentState | ui::animationCurveEaseInOut,
                      [this, alive, landing] {
                          if (alive.expired()) return;
                          scrollViewDidScroll(*this);
                          setContentOffset(landing);
                      });
}

void ShelfScrollView::interpolateScrollToIndex(int index, double /*customDuration*/) {
    centerProductIndex = index;
    const ui::Float x = kObjectXDistance_ * index;
    if (contentOffset().x == x) return;
    if (shelfDelegate) shelfDelegate->shelfWillBeginScroll(*this, index, false);
    setUserInteractionEnabled(true);
    setContentOffset({x, 0}, true);
}

std::string ShelfScrollView::futureProductId() const {
    if (!shelfData || featureCenter_ >= productCount()) return "";
    return shelfData->getProductID(featureCenter_);
}

void ShelfScrollView::updateRemoveButton() {
    removeEnabled = false;
    const auto cart = shelfScrollViewActiveCart();
    if (!cart) return;
    const auto product = productAt(centerProductIndex);
    if (!product || product->isInvalidated()) return;
    auto manager = CartsManager::current();
    auto service = manager ? manager->service() : nullptr;
    if (!service) return;
    const auto line = service->fetchCartProduct(*cart, product->productId(), true);
    removeEnabled = line && line->quantity() != 0;
}

// --- Platform scroll events --------------------------------------------------------------------

void ShelfScrollView::scrollViewDidScroll(ui::ScrollView& /*scrollView*/) {
    if (scrollingEnabled_) layOutNow(true);
    if (scrollByTap) returnCenterViewToNormal();
    if (!isDrag_ && shelfDelegate) shelfDelegate->shelfDidScroll(*this);
    if (shelfIndicatorDelegate) {
        const ui::Float width = contentSize().width;
        shelfIndicatorDelegate->update(contentOffset().x / width, bounds().size.width / width,
                                       isDraggingHorisontally_);
    }
}

void ShelfScrollView::scrollViewWillBeginDragging(ui::ScrollView& /*scrollView*/) {
    isDraggingHorisontally_ = true;
    isScroll_ = true;
    if (tapGesture_) tapGesture_->setEnabled(false);
    if (shelfDelegate) shelfDelegate->shelfDidBeginScroll(*this);
    returnCenterViewToNormal();
}

void ShelfScrollView::scrollViewWillBeginDecelerating(ui::ScrollView& /*scrollView*/) {
    if (shelfDelegate) shelfDelegate->shelfDidBeginScroll(*this);
    isScroll_ = true;
}

void ShelfScrollView::scrollViewWillEndDragging(ui::ScrollView& /*scrollView*/, ui::Point velocity,
                                                ui::Point& targetOffset) {
    isDraggingHorisontally_ = false;
    if (!(isDrag_ && scrollByTap)) {
        int index = centerProductIndex;
        if (velocity.x != 0) index = getCenterIndex({targetOffset.x + frame().size.width / 2, 0});
        // A projected rest before the first tile still settles on it.
        index = std::max(0, index);
        featureCenter_ = index;
        // A release without speed travels to no target (as on the phone): the strip is told no
        // deceleration follows and snaps to the centre tile itself.
        targetOffset = velocity.x == 0 ? contentOffset() : ui::Point{kObjectXDistance_ * index, 0};
    }
    if (shelfDelegate) shelfDelegate->shelfWillEndScroll(*this);
}

void ShelfScrollView::scrollViewDidEndDragging(ui::ScrollView& /*scrollView*/, bool willDecelerate) {
    if (willDecelerate || !panGestureRecognizer() || !panGestureRecognizer()->isEnabled()) return;
    if (tapGesture_) tapGesture_->setEnabled(true);
    scrollToIndex(centerProductIndex, true, false, Constants::animationDuration);
    isScroll_ = false;
}

void ShelfScrollView::scrollViewDidEndDecelerating(ui::ScrollView& /*scrollView*/) {
    if (tapGesture_) tapGesture_->setEnabled(true);
    Manager::generateFeedback(FeedbackType::light);
    std::weak_ptr<bool> alive = alive_;
    Utilities::delay(0.1, [this, alive] {
        if (alive.expired()) return;
        if (shelfDelegate) {
            shelfDelegate->shelfUnlockDrag();
            shelfDelegate->shelfDidEndScroll(*this);
        }
    });
    isScroll_ = false;
    const bool aligned = contentOffset() == ui::Point{kObjectXDistance_ * centerProductIndex, 0};
    if (!(!isDrag_ && aligned)) scrollToIndex(centerProductIndex, true, true, 0.2);
}

void ShelfScrollView::scrollViewDidEndScrollingAnimation(ui::ScrollView& /*scrollView*/) {
    isScroll_ = false;
    if (shelfScrollViewTransitionInProgress) return;
    const int target = scrollByTap ? featureCenter_ : centerProductIndex;
    if (!scrollByTap) {
        if (shelfDelegate) shelfDelegate->shelfDidEndScroll(*this);
    } else {
        if (didendDelay) didendDelay(true);
        std::weak_ptr<bool> alive = alive_;
        didendDelay = Utilities::delay(0.125, [this, alive] {
            if (alive.expired()) return;
            if (shelfDelegate) shelfDelegate->shelfDidEndScroll(*this);
        });
    }
    if (tapGesture_) tapGesture_->setEnabled(true);
    updateRemoveButton();
    scrollToIndex(target, true, true, 0.15);
    auto centre = visibleView(centerProductIndex);
    if (centre) bringSubviewToFront(centre.get());
    scrollByTap = false;
    setUserInteractionEnabled(true);
}

// --- Content swaps and insertion ---------------------------------------------------------------

void ShelfScrollView::makeTransitionToProductsWithScrollIndex(std::shared_ptr<ShelfProvider> shelfProvider,
                                                              int startItemIndex, ShelfScrollVector withVector,
                                                              bool animated, bool addToBackStack) {
    if (!shelfData || !shelfProvider) return;
    if (shelfDelegate) {
        shelfDelegate->shouldResetFilters();
        if (shelfProvider->type != ShelfProviderType::Category && shelfProvider->type != ShelfProviderType::SmartShelf) {
            shelfDelegate->resetCategoriesTool();
        }
    }
    const bool changed = shelfData->setProducts(shelfProvider, addToBackStack);
    const int n = productCount();
    if (!changed) {
        if (startItemIndex == centerProductIndex) return;
        stopDeceleration();
        std::weak_ptr<bool> alive = alive_;
        Utilities::delay(0.01, [this, alive, startItemIndex, animated] {
            if (alive.expired()) return;
            scrollToIndex(startItemIndex, animated, false, Constants::animationDuration);
        });
        return;
    }
    // An empty content has no last tile: it rests on index 0 rather than before the strip.
    const int lastOrStart = std::max(0, std::min(startItemIndex, n - 1));
    if (!animated) {
        reloadData(true);
        scrollToIndex(lastOrStart, false, false, Constants::animationDuration);
        return;
    }
    shelfScrollViewTransitionInProgress = true;
    // Each tile is bound to the new list once: by the layout that adds it, or after the layouts.
    swapBoundTiles_.emplace();
    stopDeceleration();
    if (n >= 3) {
        int pre = 1;
        if (startItemIndex != 0) {
            pre = withVector == ShelfScrollVector::fromRightToLeft ? startItemIndex + 1 : startItemIndex - 1;
        }
        pre = std::max(0, pre);
        scrollToIndex(pre, false, false, Constants::animationDuration);
        bindTilesKeptBySwap();
        interpolateScrollToIndex(startItemIndex < n ? startItemIndex : 0, Constants::animationDuration);
        return;
    }
    swapBoundTiles_.reset();
    stopDeceleration();
    reloadData(true);
    scrollToIndex(lastOrStart, false, false, Constants::animationDuration);
}

void ShelfScrollView::bindTilesKeptBySwap() {
    const auto bound = swapBoundTiles_ ? std::move(*swapBoundTiles_) : std::vector<std::shared_ptr<ProductView>>{};
    swapBoundTiles_.reset();
    // Commits that moved the shelf lay the strip out anew on them.
    if (followCatalogueCommits()) return;
    setContentSize(contentSizeForStripScrollView());
    const auto tiles = visibleViews_;
    for (const auto& tile : tiles) {
        tile->setAlpha(1);
        if (std::find(bound.begin(), bound.end(), tile) != bound.end()) continue;
        configureImage(*tile, static_cast<int>(tile->index), false);
    }
}

bool ShelfScrollView::scrollToProduct(const Product& product, bool animated) {
    if (!shelfData || !shelfData->products) return false;
    const auto at = shelfData->indexOfProductWithPrdID(product.productId());
    // A product that is not on the shelf leaves the strip where it is.
    if (at < 0) return false;
    const int index = static_cast<int>(at);
    const bool moved = centerProductIndex != index;
    scrollToIndex(index, animated, false, Constants::animationDuration);
    return moved;
}

int ShelfScrollView::insertProduct(const std::string& productID, ShelfInsertPosition atPosition) {
    const int c = centerProductIndex;
    if (tapGesture_) tapGesture_->setEnabled(false);
    const std::string centreId = shelfData ? shelfData->getProductID(c) : std::string(emptyStringID);
    const int insertion = atPosition == ShelfInsertPosition::left ? c : c + 1;
    const int step = atPosition == ShelfInsertPosition::left ? -1 : 1;
    auto tile = viewFor(insertion);
    const ui::Rect room = baseFrame(insertion + step);
    std::weak_ptr<bool> alive = alive_;
    ui::View::animate(
        0.3, 0, ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState | ui::animationCurveEaseOut,
        [tile, room] { tile->setFrame(room); },
        [this, alive, productID, insertion, centreId, atPosition](bool) {
            if (alive.expired()) return;
            if (tapGesture_) tapGesture_->setEnabled(true);
            if (shelfData) {
                auto ids = shelfData->currentDataType().productIds();
                ids.insert(ids.begin() + std::clamp<std::ptrdiff_t>(insertion, 0, static_cast<std::ptrdiff_t>(ids.size())),
                           productID);
                auto fetched = Manager::fetchProductsWithIDs(ids, getDescriptor({ProductSortingTypes::byRank}), false);
                if (fetched && fetched->size() > 0 && shelfData->shelfProvider()) {
                    std::vector<Product> products(fetched->begin(), fetched->end());
                    auto position = [&ids](const Product& product) {
                        const auto at = std::find(ids.begin(), ids.end(), product.productId());
                        return at == ids.end() ? std::ptrdiff_t{0} : at - ids.begin();
                    };
                    std::stable_sort(products.begin(), products.end(), [&](const Product& a, const Product& b) {
                        return position(a) < position(b);
                    });
                    const auto& current = *shelfData->shelfProvider();
                    auto provider = std::make_shared<ShelfProvider>(current.type, std::move(products),
                                                                    current.categoryId, nullptr, std::nullopt,
                                                                    current.title, current.searchText);
                    shelfData->setProducts(provider, true);
                }
                setContentSize(contentSizeForStripScrollView());
                centerProductIndex = std::max(0, static_cast<int>(shelfData->indexOfProductWithPrdID(centreId)));
                if (!isScroll_) scrollToIndex(centerProductIndex, false, false, Constants::animationDuration);
            }
            zoomInAnimationForProduct(atPosition);
        });
    return insertion;
}

void ShelfScrollView::zoomInAnimationForProduct(ShelfInsertPosition atPosition) {
    const int n = productCount();
    const int step = atPosition == ShelfInsertPosition::left ? -1 : 1;
    const int inserted = centerProductIndex + step;
    if (inserted < 0 || inserted >= n) return;
    const ui::Rect base = baseFrame(inserted);
    const ui::Rect magnified = getMaginificationForFrame(base, false, std::nullopt).first;
    const ui::Point start = atPosition == ShelfInsertPosition::right
                                ? ui::Point{magnified.origin.x + magnified.size.width / 2,
                                            magnified.origin.y + magnified.size.height / 2}
                                : ui::Point{magnified.origin.x - magnified.size.width / 2,
                                            magnified.origin.y - magnified.size.height / 2};
    const auto cart = shelfScrollViewActiveCart();
    for (int next = inserted + 1; next <= inserted + 2 && next < n; ++next) {
        if (auto live = visibleView(next)) {
            live->setProduct(shelfData->getProduct(next), true, cart, false, shelfScrollViewHeroEnabled());
            live->setHidden(false);
        }
    }
    auto tile = viewFor(inserted);
    tile->setProduct(shelfData->getProduct(inserted), true, cart, false, shelfScrollViewHeroEnabled());
    tile->setFrame(ui::Rect{start, ui::Size{0, 0}}, base);
    ui::View::animateWithSpring(
        1.6, 0, 0.44, 0,
        ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState | ui::animationCurveEaseIn,
        [tile, magnified, base] { tile->setFrame(magnified, base); });
}

// --- Gestures: drag gate, taps and long press ---------------------------------------------------

bool ShelfScrollView::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    if (&recognizer != dragPanGesture_.get()) {
        if (panGestureRecognizer()) panGestureRecognizer()->setEnabled(true);
        return true;
    }
    const ui::Point translation = dragPanGesture_->translationIn(this);
    const ui::Point location = dragPanGesture_->locationIn(this);
    const int c = centerProductIndex;
    auto centre = viewFor(c);
    auto lower = viewFor(c - 1);
    auto upper = viewFor(c + 1);
    if (translation.y <= 0 || std::abs(translation.y) < std::abs(translation.x)) {
        isDrag_ = false;
        if (panGestureRecognizer()) panGestureRecognizer()->setEnabled(true);
        return false;
    }
    if (centre->frame().contains(location)) {
        draggedIndex = c;
    } else if (lower->frame().contains(location)) {
        draggedIndex = c - 1;
    } else if (upper->frame().contains(location)) {
        draggedIndex = c + 1;
    }
    isDrag_ = true;
    // The strip stays put while a tile is dragged; the end of the drag lets it scroll again.
    if (panGestureRecognizer()) panGestureRecognizer()->setEnabled(false);
    return true;
}

bool ShelfScrollView::shouldRecognizeSimultaneously(ui::GestureRecognizer& recognizer, ui::GestureRecognizer& other) {
    if (shelfDelegate) return shelfDelegate->gestureRecognizer(recognizer, other);
    return true;
}

void ShelfScrollView::handleTap(ui::GestureRecognizer& gesture) {
    const ui::Point location = gesture.locationIn(this);
    const ui::Float width = frame().size.width;
    const ui::Float height = frame().size.height;
    const ui::Float centre = contentOffset().x + width / 2;
    const ui::Float screenWidth = shelfScrollViewMainScreenWidth();
    const ui::Float button = 0.21 * screenWidth;
    const ui::Float space = 0.2 * screenWidth;
    const ui::Float lowZoneStart = centre - space / 2 - button - 8;
    const ui::Float lowZoneEnd = centre - space + 8;
    const ui::Float highZoneStart = centre + space - 8;
    const ui::Float highZoneEnd = centre + space / 2 + button + 16;
    const bool inLowZone = location.x > lowZoneStart && location.x < lowZoneEnd;
    const bool inHighZone = location.x > highZoneStart && location.x < highZoneEnd;
    // The strip is mirrored right to left, so the buttons swap zones in its own coordinates.
    const bool rtl = Utilities::isRTL();
    const bool inPlusZone = rtl ? inLowZone : inHighZone;
    const bool inMinusZone = rtl ? inHighZone : inLowZone;
    const bool inBand = location.y > height / 2 - button / 1.5 && location.y < height / 2 + button / 1.5;
    if (inBand && inPlusZone && !ignorePlusMinus) {
        if (shelfDelegate) shelfDelegate->didTapToAddButton();
        return;
    }
    if (inBand && inMinusZone && !ignorePlusMinus) {
        if (removeEnabled && shelfDelegate) shelfDelegate->didTapToRemoveButton();
        return;
    }
    const int c = centerProductIndex;
    const int n = productCount();
    ProductView* hit = shelfScrollViewTileOf(hitTest(location), this);
    if (location.x > lowZoneEnd && location.x < highZoneStart) {
        if (hit && hit->index == c) {
            if (auto product = productAt(c); product && shelfDelegate) shelfDelegate->shelfDidSelectProduct(*product, *this);
        }
        return;
    }
    // Outside the buttons the index follows x in the strip's own coordinates, mirrored or not.
    const bool highSide = location.x > highZoneStart;
    if (!highSide && !(location.x < lowZoneEnd)) return;
    const int fallback = highSide ? c + 1 : c - 1;
    if (hit && hit->index != c) {
        const int index = static_cast<int>(hit->index);
        if (shelfDelegate) shelfDelegate->shelfWillChangeProductByTap(*this);
        scrollByTap = true;
        featureCenter_ = index;
        scrollToIndex(index, true, false, 0.3);
        if (index >= 0 && index < n && shelfDelegate) {
            shelfDelegate->shelfDidChangeProductByTap(shelfData->getProduct(index), *this, highSide && index > c);
        }
        return;
    }
    if (hit) {
        if (auto product = productAt(c); product && shelfDelegate) shelfDelegate->shelfDidSelectProduct(*product, *this);
        return;
    }
    if (fallback < 0 || fallback >= n) return;
    if (shelfDelegate) shelfDelegate->shelfDidChangeProductByTap(shelfData->getProduct(fallback), *this, fallback > c);
    scrollByTap = true;
    featureCenter_ = fallback;
    scrollToIndex(fallback, true, false, 0.3);
}

void ShelfScrollView::animateScrollLayout() {
    std::weak_ptr<bool> alive = alive_;
    ui::View::animate(0.25, 0, ui::animationBeginFromCurrentState | ui::animationAllowUserInteraction,
                      [this, alive] {
                          if (!alive.expired()) scrollViewDidScroll(*this);
                      });
}

void ShelfScrollView::longPressHandler(ui::GestureRecognizer& gesture) {
    using State = ui::GestureRecognizer::State;
    switch (gesture.state()) {
        case State::began: {
            ProductView* hit = shelfScrollViewTileOf(hitTest(gesture.locationIn(this)), this);
            if (!hit || !hit->centerView) return;
            if (shelfDelegate) shelfDelegate->longPressed(*hit);
            auto tile = std::static_pointer_cast<ProductView>(hit->shared_from_this());
            zommedView_ = tile;
            tile->customMagnitificationValue = kMaxMagnification + kViewMagnitificationModificator;
            animateScrollLayout();
            return;
        }
        case State::ended:
        case State::cancelled:
        case State::failed:
            if (auto tile = zommedView_.lock()) tile->customMagnitificationValue.reset();
            animateScrollLayout();
            return;
        default: return;
    }
}

// --- Drag to basket --------------------------------------------------------------------------

void ShelfScrollView::toggle(ui::GestureRecognizer& recognizer) {
    // Switching a recogniser off and on cancels its gesture; the cancel comes back through the
    // handler, which must not toggle again.
    if (toggling_) return;
    toggling_ = true;
    recognizer.setEnabled(false);
    recognizer.setEnabled(true);
    toggling_ = false;
}

void ShelfScrollView::dragHandler(ui::GestureRecognizer& gesture) {
    using State = ui::GestureRecognizer::State;
    auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&gesture);
    if (!pan) return;
    if (!isDrag_) {
        cancelDrag();
        toggle(gesture);
        return;
    }
    const int n = productCount();
    const ui::Point translation = pan->translationIn(this);
    switch (gesture.state()) {
        case State::began: {
            const ui::Point location = pan->locationIn(this);
            if (ProductView* hit = shelfScrollViewTileOf(hitTest(location), this)) {
                Utilities::print("Start drag at index = " + std::to_string(hit->index));
                draggedIndex = static_cast<int>(hit->index);
            }
            if (baseFrame(n).contains(location) || baseFrame(-1).contains(location)) {
                toggle(gesture);
                return;
            }
            didBeginDraging();
            break;
        }
        case State::changed: {
            const ui::Point finger = pan->locationIn(superview());
            const ui::Point velocity = pan->velocityIn(this);
            std::weak_ptr<bool> alive = alive_;
            ui::View::animate(0.15, 0, ui::animationCurveEaseOut | ui::animationAllowUserInteraction,
                              [this, alive, translation, finger, velocity] {
                                  if (!alive.expired()) didDragView(translation, finger, velocity);
                              });
            break;
        }
        case State::ended:
            didEndDragView(CartEvent::Gesture::drag);
            break;
        default:
            cancelDrag();
            // A cancelled pan ends the drag as a release does, so the strip scrolls again.
            isDrag_ = false;
            if (panGestureRecognizer()) panGestureRecognizer()->setEnabled(true);
            break;
    }
    pan->setTranslation({0, 0}, this);
}

void ShelfScrollView::didBeginDraging() {
    const int n = productCount();
    if (n <= 0 || !canDragItem) {
        isDrag_ = false;
        cancelDrag();
        return;
    }
    draggedIndex = std::clamp(draggedIndex == kNoIndex ? centerProductIndex : draggedIndex, 0, n - 1);
    const Product product = shelfData->getProduct(draggedIndex);
    canEditItem = shelfDelegate ? shelfDelegate->shelfCanDragItem(product) : false;
    if (!canEditItem) {
        if (draggedIndex != centerProductIndex) {
            isDrag_ = false;
            scrollToIndex(draggedIndex, true, true, 0.3);
            isDrag_ = true;
        } else {
            isDrag_ = false;
            cancelDrag();
        }
        return;
    }
    isDrag_ = true;
    ++dragGeneration_;
    currentView_ = viewFor(draggedIndex);
    currentView_->isDrag = true;
    if (movedView_) {
        const auto leftovers = movedView_->subviews();
        for (const auto& sub : leftovers) sub->removeFromSuperview();
    }
    ProductView& tile = *currentView_;
    if (tile.cartProduct && !tile.cartProduct->isInvalidated()) {
        const std::int64_t count = tile.itemsCount ? tile.cartProduct->quantity() + 1 : 1;
        tile.updateTitles(count);
        removeEnabled = count != 0;
    } else {
        tile.updateTitles(0);
        removeEnabled = false;
    }
    auto copy = ui::View::make<ui::ImageView>();
    copy->setImage(tile.imageView ? tile.imageView->image() : nullptr);
    const ui::Size copySize = viewFor(centerProductIndex)->frame().size;
    copy->setFrame({0, 0, copySize.width, copySize.height});
    copy->setBackgroundColor(ui::Color::clear());
    copy->setContentMode(ui::ContentMode::scaleAspectFit);
    ui::View* parent = superview();
    if (parent) copy->setCenter(convertPointTo(tile.center(), parent));
    minY_ = copy->frame().minY();
    draggedViews_.push_back(copy);
    if (parent) {
        if (ui::View* anchor = parent->viewWithTag(kDragCopyAnchorTag); anchor && anchor->superview() == parent) {
            parent->insertSubviewAbove(copy, anchor);
        } else {
            // Without the anchor the copy goes over everything in the parent.
            parent->addSubview(copy);
        }
    }
    movedView_ = copy;
    tile.setTransform(ui::AffineTransform{});
    if (draggedIndex == centerProductIndex) {
        const ui::Rect base = baseFrame(draggedIndex);
        tile.setFrame(getMaginificationForFrame(base, tile.mustBeBigger, std::nullopt).first, base);
        tile.setTransform(ui::AffineTransform::scale(0.5, 0.5));
    } else {
        isDrag_ = false;
        scrollToIndex(draggedIndex, true, true, 0.3);
        isDrag_ = true;
    }
    if (dragAndDropDelegate) dragAndDropDelegate->didBeginMoveItemWithIndex(draggedIndex, copy);
}

void ShelfScrollView::didDragView(const ui::Point& translatedPoint, const ui::Point& fingerLocation,
                                  const ui::Point& velocity) {
    if (!movedView_) {
        if (currentView_) currentView_->setTransform(ui::AffineTransform{});
        return;
    }
    auto copy = movedView_;
    moveItem_ = false;
    const bool buttonMode = fingerLocation == ui::Point{0, 0};
    const ui::Rect copyFrame = copy->frame();
    ui::Float top = 0;
    ui::Float progress = 0;
    if (buttonMode) {
        top = copyFrame.minY() + translatedPoint.y;
        progress = std::abs(minY_ / top);
        if (progress > 1) progress = std::abs(top / minY_);
    } else {
        top = fingerLocation.y - copyFrame.size.width / 2;
        progress = std::abs(top / minY_);
        if (progress > 1) progress = std::abs(minY_ / top);
    }
    if (!std::isfinite(progress)) progress = 0;
    if (progress >= 0 && progress <= 1 &&
        viewSize_.width * kMaxMagnification * progress >= shelfScrollViewMainScreenWidth() / 6) {
        copy->setTransform(ui::AffineTransform::scale(progress, progress));
    }
    if (dragAndDropDelegate) dragAndDropDelegate->didMoveItemWithIndex(draggedIndex, copy, progress);
    if (buttonMode) {
        copy->setCenter({copy->center().x + translatedPoint.x, copy->center().y + translatedPoint.y});
    } else {
        copy->setCenter(fingerLocation);
    }
    moveItem_ = top >= minY_ + minAriaModifire;
    // Only a quick move down toward the basket counts as a throw; sideways drift never does.
    if (!buttonMode && velocity.y >= kFlingDropVelocity) moveItem_ = top >= minY_;
    if (progress >= 0.1 && currentView_ && superview()) {
        const ui::Point home = convertPointTo(currentView_->center(), superview());
        const ui::Point at = copy->center();
        const ui::Float distance = std::hypot(at.x - home.x, at.y - home.y);
        const ui::Float k = distance > 0 ? std::max<ui::Float>(1, std::abs(65 / distance)) : 2;
        const ui::Float scale = std::max(shelfMinimumTransform, std::min<ui::Float>(1, 2 - k));
        currentView_->setTransform(ui::AffineTransform::scale(scale, scale));
    }
}

void ShelfScrollView::didEndDragView(std::optional<CartEvent::Gesture> gesture) {
    if (movedView_) {
        if (moveItem_) {
            auto copy = movedView_;
            if (!dragAndDropDelegate) {
                copy->removeFromSuperview();
            } else {
                // The drop's own inputs of its add event; a hand drag also names the shelf as where
                // it came from (a played drag's caller named its place before playing it).
                if (auto events = KovaEventManager::current()) {
                    if (gesture == CartEvent::Gesture::drag) events->addToCartSubject().sendLocation(CartEvent::Location::shelf);
                    events->addToCartSubject().sendGesture(gesture);
                }
                if (draggedIndex == kNoIndex) draggedIndex = centerProductIndex;
                dragAndDropDelegate->didEndMoveItemWithIndex(draggedIndex, copy,
                                                             gesture != CartEvent::Gesture::drag);
            }
            // The copy stays in draggedViews for the host's fly-in until the clean-up.
            movedView_.reset();
            canDragItem = true;
            auto tile = currentView_ ? currentView_ : blankTile();
            const ui::Rect base = baseFrame(centerProductIndex);
            const ui::Rect magnified = getMaginificationForFrame(base, tile->mustBeBigger, std::nullopt).first;
            ui::View::animate(Constants::animationDuration, [tile, magnified, base] {
                tile->setTransform(ui::AffineTransform{});
                tile->setFrame(magnified, base);
            });
        } else {
            cancelDrag();
        }
        if (currentView_) currentView_->isDrag = false;
        currentView_.reset();
        isDrag_ = false;
    }
    draggedIndex = kNoIndex;
    if (panGestureRecognizer()) panGestureRecognizer()->setEnabled(true);
    isDrag_ = false;
}

void ShelfScrollView::cancelDrag() {
    if (!movedView_) return;
    auto copy = movedView_;
    // The copy goes back and away: no later cancel or move may report it again.
    movedView_.reset();
    auto tile = currentView_ ? currentView_ : blankTile();
    tile->isDrag = false;
    if (draggedIndex == kNoIndex) draggedIndex = centerProductIndex;
    if (dragAndDropDelegate) dragAndDropDelegate->didCancellMoveItemIndex(draggedIndex, copy);
    if (tile->itemsCount) {
        tile->updateTitles(*tile->itemsCount);
        removeEnabled = *tile->itemsCount > 0;
    }
    const ui::Rect base = baseFrame(draggedIndex);
    const ui::Rect target = getMaginificationForFrame(base, false, std::nullopt).first;
    ui::View* parent = superview();
    const ui::Point home = parent ? convertPointTo(target.center(), parent) : target.center();
    const ui::Float centreY = parent ? convertPointTo(ui::Point{0, bounds().size.height / 2}, parent).y
                                     : bounds().size.height / 2;
    const std::uint64_t generation = dragGeneration_;
    std::weak_ptr<bool> alive = alive_;
    constexpr unsigned options =
        ui::animationCurveEaseOut | ui::animationBeginFromCurrentState | ui::animationAllowUserInteraction;
    ui::View::animate(
        0.2, 0, options,
        [tile, copy, target, base, home, centreY] {
            tile->setTransform(ui::AffineTransform{});
            tile->setFrame(target, base);
            copy->setBounds({0, 0, target.size.width, target.size.height});
            copy->setCenter({home.x, centreY});
        },
        [this, alive, copy, generation](bool) {
            ui::View::animate(
                0.1, 0, options, [copy] { copy->setAlpha(0); },
                [this, alive, copy, generation](bool) {
                    copy->removeFromSuperview();
                    // A drag that began meanwhile keeps its own lock and index.
                    if (alive.expired() || generation != dragGeneration_) return;
                    canDragItem = true;
                    draggedIndex = kNoIndex;
                });
        });
}

void ShelfScrollView::clearAllDraggetViews() {
    for (auto& copy : draggedViews_) {
        if (copy->superview()) copy->removeFromSuperview();
    }
    draggedViews_.clear();
}

}  // namespace kartova

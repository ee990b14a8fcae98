#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/analytics/BasicEventManager.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/ManagerFeedback.hpp"

#include "foundation/SharedInstances.hpp"
#include "dispatch/Timer.hpp"
#include "ui/app/Application.hpp"
#include "ui/components/BannerPresenter.hpp"

namespace kartova {

namespace {

// The star's first pulse after the rich content starts blinking it.
constexpr double kShelfStarFirstPulse = 0.1;

void shelfScrollingCancel(Utilities::CancelCallback& handle) {
    if (handle) handle(true);
    handle = nullptr;
}

}  // namespace

std::string& ShelfViewController::previousCenterPrdID() {
    static std::string* id = [] {
        auto* made = new std::string(emptyStringID);
        foundation::registerSharedInstanceReset("kartova.ShelfViewController.previousCenterPrdID",
                                                [made] { *made = std::string(emptyStringID); });
        return made;
    }();
    return *id;
}

// --- The centred product ------------------------------------------------------------------------

std::string ShelfViewController::getCentralProductID() const {
    if (!isFirstLaunch) return dataManager.getProductID(stripCenterIndex());
    const auto count = dataManager.itemsCount();
    if (count == 0) return std::string(emptyStringID);
    if (Utilities::isRTL()) return dataManager.getProduct(count - 2).productId();
    return dataManager.getProductID(std::min<std::int64_t>(count - 1, 1));
}

std::optional<Product> ShelfViewController::getCentralProduct() const {
    std::int64_t index = 0;
    if (!isFirstLaunch) {
        index = stripCenterIndex();
    } else {
        const auto count = dataManager.itemsCount();
        if (count == 0) return std::nullopt;
        if (Utilities::isRTL()) {
            index = count - 2;
            if (index < 1) return std::nullopt;
        } else {
            index = std::min<std::int64_t>(count - 1, 1);
        }
    }
    const auto id = dataManager.getProductID(index);
    if (id.empty() || id == emptyStringID) return std::nullopt;
    return Manager::DBGetProductByID(id);
}

std::string ShelfViewController::getLeftProductID() const { return dataManager.getProductID(stripCenterIndex() - 1); }

std::string ShelfViewController::getRightProductID() const { return dataManager.getProductID(stripCenterIndex() + 1); }

// --- Stays --------------------------------------------------------------------------------------

void ShelfViewController::subscribeToNotifications() {
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    activeObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        ui::Application::didBecomeActiveNotification, [weakSelf](const foundation::Notification&) {
            if (auto self = std::static_pointer_cast<ShelfViewController>(weakSelf.lock())) {
                self->startTimeStamp = self->nowMilliseconds();
            }
        });
}

void ShelfViewController::stopTrackingProduct() {
    if (startTimeStamp == 0) return;
    const double stay = nowMilliseconds() - startTimeStamp;
    startTimeStamp = 0;
    const auto centre = getCentralProductID();
    if (auto manager = KovaEventManager::current()) {
        manager->prepareToSend(AnalyticEvent(PlatformApplicationId(), AnalyticEvent::ContextType{}, "", "",
                                             AnalyticEvent::ActionType{}, centre, static_cast<std::int64_t>(stay),
                                             false));
    }
    reportStayOnProductEvent(centre, getLeftProductID(), getRightProductID(), stay);
}

// --- Strip delegate -----------------------------------------------------------------------------

void ShelfViewController::scheduleBubbles(std::optional<Product> product) {
    shelfScrollingCancel(bubblesDelay_);
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    bubblesDelay_ = Utilities::delay(0.2, [weakSelf, product = std::move(product)] {
        if (auto self = std::static_pointer_cast<ShelfViewController>(weakSelf.lock())) self->showBubbles(product, false);
    });
}

void ShelfViewController::hideBannerAndPromotion() {
    ui::BannerPresenter::shared().hide(true);
    if (promoIsShowing) {
        reportPromoMessagesEvent(PromoMessageEvent::EventAction::hide);
        promoIsShowing = false;
    }
}

void ShelfViewController::scrollToRootShelf() {
    ++stripReplaced;
    // An empty list of smart-shelf ids reads as none: the whole personal shelf.
    auto shelf = Manager::DBGetPersonalShelf(false, smartShelfProductIds);
    ShelfProducts products;
    if (shelf) products = *shelf;
    auto provider = createShelfProvider(ShelfProviderType::SmartShelf, std::move(products));
    if (auto strip = shelfView.lock()) {
        strip->makeTransitionToProductsWithScrollIndex(provider, 1, ShelfScrollVector::fromRightToLeft, true, true);
    }
    setStarBlinking(false);
    if (searchField && !searchField->text().empty() && currentState() != ShelfViewControllerState::richContentViewState) {
        searchField->setText("");
    }
    setTitleText(ResourceManager::shared().LocalizedStringBy(keys::text::RichContent::titleText));
    currentCategoryID = Manager::DBGetRootCategory().categoryId();
    showRootShelf();
    showCatName();
}

void ShelfViewController::setStarBlinking(bool blinking) {
    const bool changed = blinking != starBlinking_;
    starBlinking_ = blinking;
    if (!changed) return;
    const bool module = Manager::defaultsGetBool(Platform::Modules::K_Rich_Content_Support,
                                                 DataStorageIdentificators::platform, false);
    if (!(module && blinking)) {
        stopBlinkingStar();
        return;
    }
    // The first pulse comes soon; each pulse then schedules the next one itself.
    if (starButtonTimer) starButtonTimer->invalidate();
    std::weak_ptr<ui::ViewController> weakShelf = weak_from_this();
    starButtonTimer = dispatch::Timer::scheduled(kShelfStarFirstPulse, true, [weakShelf](dispatch::Timer&) {
        if (const auto self = std::static_pointer_cast<ShelfViewController>(weakShelf.lock())) self->starBlinkingAnimation();
    });
}

void ShelfViewController::shelfDidScroll(ShelfScrollView& /*shelf*/) {
    if (isFirstLaunch) {
        filterButtonStates();
        return;
    }
    auto central = getCentralProduct();
    const std::string centredId = central ? central->productId() : std::string(emptyStringID);
    if (centredId == previousCenterPrdID()) return;
    auto shown = stripShowPromoContainer();
    if (!shown) return;
    Product product = *shown;
    if (shown->productId() != centredId) {
        if (auto read = Manager::DBGetProductByID(centredId)) product = *read;
    }
    if (stripFutureProductId() == centredId) scheduleBubbles(std::nullopt);
    hideOutOfStockLabel(true);
    if (currentState_ == ShelfViewControllerState::normalState) Manager::generateFeedback(FeedbackType::light);
    const bool inProductInfo = currentState_ == ShelfViewControllerState::productInfoViewState ||
                               currentState_ == ShelfViewControllerState::productInfoRichContentState;
    if (!inProductInfo) showProductPriceLabelBy(product.productId(), product);
    showProductTitleLabel(product);
    if (inProductInfo) showProductInProductInfo(product);
    previousCenterPrdID() = centredId;
    stopTrackingProduct();
    checkShowPromoSignView(false, product);
}

void ShelfViewController::shelfDidBeginScroll(ShelfScrollView& /*shelf*/) {
    // A shopper who drags the strip may next tap a product deep in the set (a promotion, a rich
    // content's product): its ids are read meanwhile, off the main thread (a large catalogue's
    // take a worker a tenth of a second), and a shelf never dragged reads none.
    dataManager.readProductIdsSoon();
    shelfScrollingCancel(promoDelay_);
    shelfScrollingCancel(gifDelay_);
    shelfScrollingCancel(bubblesDelay_);
    setStarBlinking(false);
    if (currentState_ != ShelfViewControllerState::richContentViewState) returnToNormalState();
    if (stripIsDraggingHorisontally()) {
        if (auto bubbles = bubblesView.lock()) bubbles->hideBubbles(true, nullptr);
    }
    hidePlusMinusButtons(true, false);
    stripShowPromoContainer();
    hideOutOfStockLabel(true);
    hideMaximumQuantityLabel();
    hideBannerAndPromotion();
}

void ShelfViewController::shelfWillBeginScroll(ShelfScrollView& /*shelf*/, int /*atIndex*/, bool /*tapped*/) {
    hideProductInfoSections();
    shelfScrollingCancel(promoDelay_);
    shelfScrollingCancel(gifDelay_);
    shelfScrollingCancel(bubblesDelay_);
    if (stripIsDraggingHorisontally()) {
        if (auto bubbles = bubblesView.lock()) bubbles->hideBubbles(true, nullptr);
    }
    stripShowPromoContainer();
    hideOutOfStockLabel(true);
    checkShowPromoSignView(false, std::nullopt);
}

void ShelfViewController::shelfWillEndScroll(ShelfScrollView& /*shelf*/) {}

void ShelfViewController::shelfDidEndScroll(ShelfScrollView& /*shelf*/) {
    startTimeStamp = nowMilliseconds();
    if (isFirstLaunch) {
        reportShelfChangeEvent(Manager::DBGetRootCategory().categoryId(), ShelfChangeEvent::Context::category,
                               ShelfChangeEvent::Action::launch);
        return;
    }
    if (currentTransitionState_ == ShelfViewControllerTransitionState::multiShelfTransition) return;
    auto product = getCentralProduct();
    if (!product) return;
    showPlusMinusButtons(true, false);
    checkMinusButtonState(false);
    canEditProduct(product);
    showPlusMinusButtons(true, false);
    checkMinusButtonState(false);
    if (currentState_ != ShelfViewControllerState::richContentViewState &&
        currentState_ != ShelfViewControllerState::richContentFullViewState) {
        setStarBlinking(hasRichContents(*product));
    }
    showPromotionPopUps(*product);
    auto bubbles = bubblesView.lock();
    if (!bubbles || bubbles->state() != BubblesViewState::shown) scheduleBubbles(std::nullopt);
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    shelfScrollingCancel(promoDelay_);
    promoDelay_ = Utilities::delay(0.25, [weakSelf] {
        if (auto self = std::static_pointer_cast<ShelfViewController>(weakSelf.lock())) self->hideStripPromoContainer();
    });
    shelfScrollingCancel(gifDelay_);
    gifDelay_ = Utilities::delay(0.5, [weakSelf] {
        if (auto self = std::static_pointer_cast<ShelfViewController>(weakSelf.lock())) self->stripMakeCenterViewBigger();
    });
    showPlusMinusButtons(true, false);
    checkMinusButtonState(false);
    filterButtonStates();
}

void ShelfViewController::shelfWillChangeProductByTap(ShelfScrollView& /*shelf*/) {
    stripShowPromoContainer();
    hideOutOfStockLabel(true);
    hideBannerAndPromotion();
    checkShowPromoSignView(false, std::nullopt);
}

void ShelfViewController::shelfDidChangeProductByTap(const Product& product, ShelfScrollView& /*shelf*/,
                                                     bool scrolledToRight) {
    setStarBlinking(false);
    shelfScrollingCancel(promoDelay_);
    shelfScrollingCancel(gifDelay_);
    shelfScrollingCancel(bubblesDelay_);
    if (auto bubbles = bubblesView.lock()) bubbles->hideBubbles(true, nullptr);
    scheduleBubbles(product);
    stopTrackingProduct();
    Manager::generateFeedback(FeedbackType::light);
    showProductInProductInfo(product);
    if (currentState_ == ShelfViewControllerState::productInfoViewState) {
        if (auto manager = KovaEventManager::current()) {
            manager->changeProductInfo(
                Json{{"product_id", product.productId()}, {"action_type", scrolledToRight ? "right" : "left"}});
        }
    }
}

bool ShelfViewController::hasRichContents(const Product& product) const {
    return !Manager::getRichContentsByProduct(product).empty();
}

void ShelfViewController::shelfDidSelectProduct(const Product& product, ShelfScrollView& /*shelf*/) {
    openProductInfo(product);
}

}  // namespace kartova

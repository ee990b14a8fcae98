#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/carts/DefaultActivationService.hpp"
#include "kartova/carts/DefaultCartsService.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/ManagerCore.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/slots/PreparedBeforeView.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/api/SDKManager.hpp"
#include "kartova/elements/reusable/bubbles/BubbleView.hpp"
#include "kartova/elements/widgets/LinkedLabel.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/Reachability.hpp"

#include "dispatch/MainQueue.hpp"
#include "reactive/Property.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/views/View.hpp"

#include <memory>

namespace kartova {
namespace {

constexpr double shelfSegueDelay = 0.25;
constexpr const char* shelfSegueOfflineText = "Offline mode";

bool shelfSegueSwitch(std::string_view key) {
    return Manager::defaultsGetBool(key, DataStorageIdentificators::platform, false);
}

bool shelfSegueBackendUnavailable() {
    return shelfSegueSwitch(Platform::Data::Maintenance::enabled) || shelfSegueSwitch(Platform::Data::Overload::enabled);
}

// Records the network status the reachability manager reports now; true when online.
bool shelfSegueCheckOnline() {
    const bool online = Reachability::isReachable().value();
    Manager::setLastOfflineStatus(!online);
    return online;
}

void shelfSegueFadeStyling(ui::ViewController& screen) {
    ui::setSharedElementTransitionEnabled(screen, true);
    screen.setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
    ui::sharedElementTransition(screen).modalAnimationType = ui::TransitionAnimationType::fade();
}

}  // namespace

std::shared_ptr<ShelfViewController> ShelfViewController::sharedSelf() {
    return std::static_pointer_cast<ShelfViewController>(shared_from_this());
}

void ShelfViewController::pushAfter(double delay, std::shared_ptr<ui::ViewController> screen,
                                    std::function<void()> afterPush) {
    std::weak_ptr<ShelfViewController> weakSelf = sharedSelf();
    segueDelay_ = Utilities::delay(delay, [weakSelf, screen = std::move(screen), afterPush = std::move(afterPush)] {
        const auto self = weakSelf.lock();
        if (!self) return;
        if (auto* navigation = self->navigationController(); navigation && screen) {
            navigation->pushViewController(screen, true);
        }
        if (afterPush) afterPush();
    });
}

void ShelfViewController::leaveShelfMode() {
    returnToNormalState();
    ui::endEditing(view(), true);
    setupUIForHeroTransitions();
    if (auto* navigation = navigationController()) {
        ui::setSharedElementTransitionEnabled(*navigation, true);
        ui::sharedElementTransition(*navigation).navigationAnimationType =
            ui::TransitionAnimationType::selectBy(ui::TransitionAnimationType::fade(), ui::TransitionAnimationType::fade());
    }
}

void ShelfViewController::leftButtonSegue() {
    if (isTransitioning || shelfSegueBackendUnavailable()) return;
    if (!shelfSegueCheckOnline()) {
        showMessage(nullptr, shelfSegueOfflineText, ui::MessageView::Theme::warning,
                    ui::BannerPresenter::Context::window(ui::BannerPresenter::kStatusBarWindowLevel), ui::BannerPresenter::Duration::seconds(2),
                    false);
        return;
    }
    const bool reversed = userAreaOnTheRight();
    const auto point = reversed ? rightViewTapPoint() : leftViewTapPoint();
    if (!point) {
        Utilities::print("Did not recieve any tap point");
        return;
    }
    const bool onAvatar = reversed ? point->x >= 70 : point->x <= 40;
    leaveShelfMode();
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) {
        Utilities::print("User is nil");
        return;
    }
    if (user->anonymous()) {
        const auto layer = CustomizationLayer::current();
        auto signIn = layer ? layer->customViewControllerForAnonymousToRegister() : nullptr;
        if (!signIn) {
            // Without a sign-in screen an anonymous shopper goes nowhere; the shelf stays usable.
            Utilities::print("Returned nil in custom login screen request");
            return;
        }
        isTransitioning = true;
        setCurrentTransitionState(ShelfViewControllerTransitionState::authentificationTransition);
        hideElementsBeforeTransition(shelfSegueDelay, false);
        shelfSegueFadeStyling(*signIn);
        pushAfter(shelfSegueDelay, std::move(signIn), [] { Utilities::print("Login view was presented"); });
        return;
    }
    if (!onAvatar) return;
    // The profile layer makes the screen and keeps it. Nothing is hidden or locked before the
    // screen is known to exist: without one the shelf stays as it was and every later segue
    // still works.
    std::shared_ptr<ui::ViewController> profile;
    if (const auto layer = DefaultProfileCustomizationLayer::active()) {
        layer->setupProfileViewController();
        profile = layer->profileScreen();
    }
    if (!profile) {
        Utilities::print("No profile screen to open");
        return;
    }
    hideElementsBeforeTransition(shelfSegueDelay, false);
    setCurrentTransitionState(ShelfViewControllerTransitionState::profileTransition);
    isTransitioning = true;
    pushAfter(shelfSegueDelay, std::move(profile));
}

void ShelfViewController::rightButtonSegue() {
    if (isTransitioning) return;
    if (!shelfSegueSwitch(Platform::Modules::K_Homepage_Support)) {
        SDKManager::finishKVFlow();
        return;
    }
    auto home = ui::ScreenRegistry::shared().instantiateViewController(std::string(Constants::storyboardName),
                                                                        "HomePageController");
    if (!home) {
        Utilities::print("No home page screen to open");
        return;
    }
    prepareForRightNavBarSegueAnimation(shelfSegueDelay);
    setCurrentTransitionState(ShelfViewControllerTransitionState::homePageTransition);
    isTransitioning = true;
    const double wait = currentState() == ShelfViewControllerState::normalState ? 0.25 : 0.55;
    pushAfter(wait, std::move(home));
}

void ShelfViewController::prepareForRightNavBarSegueAnimation(double duration) {
    const auto prepare = [this, duration] {
        ui::endEditing(view(), true);
        setupUIForHeroTransitions();
        if (auto* navigation = navigationController()) {
            ui::setSharedElementTransitionEnabled(*navigation, true);
            ui::sharedElementTransition(*navigation).navigationAnimationType = ui::TransitionAnimationType::fade();
        }
        hideElementsBeforeTransition(duration, false);
    };
    if (currentState() == ShelfViewControllerState::normalState) {
        prepare();
        return;
    }
    returnToNormalState();
    std::weak_ptr<ShelfViewController> weakSelf = sharedSelf();
    prepareDelay_ = Utilities::delay(0.3, [weakSelf, duration] {
        const auto self = weakSelf.lock();
        if (!self) return;
        ui::endEditing(self->view(), true);
        self->setupUIForHeroTransitions();
        self->hideElementsBeforeTransition(duration, false);
    });
}

void ShelfViewController::hideElementsBeforeTransition(double duration, bool includeButtons) {
    hidePlusMinusButtons(true, true);
    if (const auto bubbles = bubblesView.lock()) bubbles->hideBubbles(true);
    const auto name = productNameLabel.lock();
    if (duration == 0) {
        if (productPriceView) productPriceView->setAlpha(0);
        if (titleLabel) titleLabel->setAlpha(0);
        if (name) name->setAlpha(0);
    } else {
        if (productPriceView) productPriceView->hideProductPriceLabel(duration);
        hideProductTitleLabel(duration);
        hideNavigationTitleLabel(duration);
    }
    if (promotionSignView) hidePromotionSignView(false);
    if (includeButtons) changeAlphaOfButtonsAndCartView(0, true);
    dontShowPromo = true;
    if (promoIsShowing) {
        hidePromotionMessage();
        reportPromoMessagesEvent(PromoMessageEvent::EventAction::hide);
        promoIsShowing = false;
    }
}

void ShelfViewController::changeAlphaOfButtonsAndCartView(double alpha, bool animated) {
    std::weak_ptr<BasketView> basket = cartView;
    std::weak_ptr<ui::Button> multiShelf = multiShelfButton;
    std::weak_ptr<ui::Button> voice = voiceButton;
    auto apply = [basket, multiShelf, voice, alpha] {
        if (auto view = basket.lock()) view->setAlpha(alpha);
        if (auto button = multiShelf.lock()) button->setAlpha(alpha);
        if (auto button = voice.lock()) button->setAlpha(alpha);
    };
    if (animated) {
        ui::View::animate(0.25, apply);
    } else {
        apply();
    }
}

void ShelfViewController::goToLogin() {
    const auto layer = CustomizationLayer::current();
    auto signIn = layer ? layer->customViewControllerForAnonymousToRegister() : nullptr;
    if (!signIn || isTransitioning) return;
    returnToNormalState();
    hideElementsBeforeTransition(shelfSegueDelay, false);
    shelfSegueFadeStyling(*signIn);
    isTransitioning = true;
    pushAfter(shelfSegueDelay, std::move(signIn), [] { Utilities::print("Login view was presented"); });
}

void ShelfViewController::goToMultiPurchase() {
    if (isTransitioning) return;
    // The buy action switched these off; whatever happens below, they come back.
    struct Restore {
        ShelfViewController& shelf;
        ~Restore() {
            // The panel's buy button comes back with the basket panel itself.
            shelf.view().setUserInteractionEnabled(true);
        }
    } restore{*this};

    if (shelfSegueBackendUnavailable()) return;
    if (!shelfSegueCheckOnline()) {
        // Say why nothing happens.
        showMessage(nullptr, shelfSegueOfflineText, ui::MessageView::Theme::warning,
                    ui::BannerPresenter::Context::window(ui::BannerPresenter::kStatusBarWindowLevel), ui::BannerPresenter::Duration::seconds(2),
                    false);
        return;
    }
    const auto user = Manager::DBGetCurrentUser(false);
    if (!user) return;
    const auto cart = DefaultActivationService().findActive();
    if (!cart) return;
    setupUIForHeroTransitions();
    if (user->anonymous()) {
        segueToLoginView();
        return;
    }
    if (cart->isInvalidated()) return;
    const auto lines = cart->products().filter(db::Predicate::parse("deleted == false")).sorted({{"order", true}});
    if (lines.count() == 0) return;
    if (shelfSegueSwitch(Platform::Modules::K_Basket_Sharing_Support) && cart->status() == "cart") {
        reportCheckoutShareStatus(cart->cartId());
    }
    if (transitionFromLoginToPurchase) {
        transitionFromLoginToPurchase = false;
        std::weak_ptr<ShelfViewController> weakSelf = sharedSelf();
        segueDelay_ = Utilities::delay(0.1, [weakSelf] {
            if (const auto self = weakSelf.lock()) self->segueToMultiPurchase();
        });
    } else {
        segueToMultiPurchase();
    }
}

void ShelfViewController::reportCheckoutShareStatus(std::int64_t cartId) {
    const auto layer = CustomizationLayer::current();
    const auto api = layer ? layer->apiCustomizationLayer() : nullptr;
    const auto carts = api ? api->cartAPILayer() : nullptr;
    if (!carts) return;
    // Checkout does not wait for the share status; a failure is reported, not swallowed.
    shareStatusRequest_ = carts->updateCart(Cart::ShareStatus::checkout, cartId).startWithResult([cartId](const auto& result) {
        if (!result.isSuccess()) {
            Utilities::print("Basket " + std::to_string(cartId) + " share status not sent: " + result.error().message);
        }
    });
}

void ShelfViewController::segueToLoginView() {
    const auto layer = CustomizationLayer::current();
    auto signIn = layer ? layer->customViewControllerForAnonymousToRegister() : nullptr;
    if (!signIn) return;
    returnToNormalState();
    hideElementsBeforeTransition(shelfSegueDelay, false);
    shelfSegueFadeStyling(*signIn);
    isTransitioning = true;
    std::weak_ptr<ShelfViewController> weakSelf = sharedSelf();
    pushAfter(shelfSegueDelay, std::move(signIn), [weakSelf] {
        if (const auto self = weakSelf.lock()) self->segueTargetDefinition = std::string(ShelfConstants::segueToPurchasesAfterwards);
    });
}

void ShelfViewController::segueToMultiPurchase() {
    cancelLayerBasketCalculation();
    const auto layer = CustomizationLayer::current();
    auto checkout = layer ? layer->getPurchaseViewController() : nullptr;
    setCurrentTransitionState(ShelfViewControllerTransitionState::purchaseTransition);
    if (auto* navigation = navigationController()) {
        ui::setSharedElementTransitionEnabled(*navigation, true);
        ui::sharedElementTransition(*navigation).navigationAnimationType = ui::TransitionAnimationType::fade();
    }
    isTransitioning = true;
    std::weak_ptr<ShelfViewController> weakSelf = sharedSelf();
    segueDelay_ = Utilities::delay(Constants::animationDuration, [weakSelf, checkout = std::move(checkout)] {
        const auto self = weakSelf.lock();
        if (!self) return;
        if (const auto bubbles = self->bubblesView.lock()) bubbles->hideBubbles(true);
        self->hideElementsBeforeTransition(0.01, false);
        // The purchase screen's data is made in this turn and the screen is pushed (its view
        // loaded) in the next, so no frame waits on both; the shelf stays in its transition (a
        // second buy is refused) and a shelf gone meanwhile pushes nothing.
        if (auto* ahead = dynamic_cast<PreparedBeforeView*>(checkout.get())) ahead->prepareBeforeView();
        dispatch::MainQueue::shared().async([weakSelf, checkout] {
            const auto shelf = weakSelf.lock();
            if (!shelf) return;
            shelf->view().setUserInteractionEnabled(true);
            if (auto* navigation = shelf->navigationController(); navigation && checkout) {
                navigation->pushViewController(checkout, true);
            }
        });
    });
}

void ShelfViewController::adoptAnonymousBasket() {
    const auto layer = CustomizationLayer::current();
    const auto data = layer ? layer->data() : nullptr;
    const auto configuration = data ? data->getRealmConfig(false) : std::nullopt;
    if (!configuration) return;
    const auto database = db::Database::open(*configuration);
    if (!database) return;
    if (const auto cart = database->object<Cart>(db::Value(ShelfConstants::anonymousBasketId))) {
        DefaultActivationService().setActive(*cart);
        if (const auto basket = cartView.lock()) basket->reloadData(false, false);
    }
}

bool ShelfViewController::finishSegueingForRegisteredUser() {
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user || !segueTargetDefinition) return false;
    if (*segueTargetDefinition != ShelfConstants::segueToPurchasesAfterwards) return false;
    // The road is resumed at most once, whatever the shopper did on the way.
    segueTargetDefinition.reset();
    if (user->anonymous()) return false;

    adoptAnonymousBasket();
    transitionFromLoginToPurchase = true;
    openBasketPanel();
    const auto basket = cartView.lock();
    const auto cart = basket ? basket->focusedBasket() : std::nullopt;
    if (cart && !cart->isInvalidated()) {
        DefaultCartsService service;
        const auto available = CartsManager::current() ? CartsManager::current()->fetchAvailabelProducts(*cart) : std::nullopt;
        const auto lines = cart->products().count();
        if (!service.cartContainsNotInStockProducts(*cart) && available && available->count() == lines) {
            buyProducts();
            return true;
        }
    }
    // The shelf stays, ready to use, with the basket open and its price recalculated.
    view().setUserInteractionEnabled(true);
    if (productPriceView) productPriceView->setAlpha(1);
    if (titleLabel) titleLabel->setAlpha(1);
    showProductTitleLabel(getCentralProduct());
    if (basket) basket->calculatePrice(false, nullptr);
    return true;
}

}  // namespace kartova

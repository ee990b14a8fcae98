#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/config/ServerErrorCode.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/common/PlatformId.hpp"
#include "kartova/util/DeviceExtensions.hpp"
#include "kartova/elements/extensions/LabelExtensions.hpp"
#include "kartova/elements/extensions/TransitionAnimators.hpp"
#include "kartova/elements/widgets/LinkedLabel.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/categories/CategoryController.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "foundation/Date.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controls/Button.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "kartova/multishelf/MultiShelfViewController.hpp"

#include <chrono>

namespace kartova {

namespace {

// The active theme, then the registered ones; a colour missing from all is "#00ff00".
ui::Color shelfViewControllerThemeColour(const char* key) { return ResourceManager::shared().UIColorBy(key); }

ui::Font shelfViewControllerThemeFont(const char* key) { return ResourceManager::shared().UIFontBy(key); }

}  // namespace

ShelfViewController::ShelfViewController()
    : dataManager(ShelfViewControllerDataManager::shared()),
      multiShelfFocusedProduct(emptyStringID),
      interactor(std::make_shared<Interactor>()) {
    applyLabelStyles();
}

ShelfViewController::~ShelfViewController() = default;

void ShelfViewController::applyLabelStyles() {
    nameTextColor = shelfViewControllerThemeColour(keys::theme::ShelfView::productNameLabelTextColor);
    nameFont = shelfViewControllerThemeFont(keys::theme::ShelfView::productNameLabelTextFont);
    brandTextColor = shelfViewControllerThemeColour(keys::theme::ShelfView::brandNameTextColor);
    brandFont = shelfViewControllerThemeFont(keys::theme::ShelfView::brandTextFont);
}

double ShelfViewController::nowMilliseconds() const {
    return foundation::Date::now().secondsSince1970 * 1000.0;
}

// --- Loading ----------------------------------------------------------------------------------

void ShelfViewController::viewDidLoad() {
    buildViews();
    KovaViewController::viewDidLoad();
    if (loadsInParts_) {
        loadsInParts_ = false;
        using Self = ShelfViewController;
        // The basket panel's four steps, the browser, the search input, each panel and the
        // strip's three steps come in parts of their own: together they took more than a frame.
        loadingPartsLeft_ = {&Self::setUpBasketCarousel,
                             &Self::setUpBasketTopBar,
                             &Self::loadBaskets,
                             &Self::loadBasketPages,
                             &Self::configureLayers,
                             &Self::initBarsAndButtons,
                             &Self::initCategoryView,
                             &Self::initSearchInput,
                             &Self::initLabels,
                             &Self::configureProductInfoViewContainer,
                             &Self::setupProductInfoView,
                             &Self::prepareRichContentPages,
                             &Self::loadRichContentPanel,
                             &Self::initRichContentView,
                             &Self::setUpStrip,
                             &Self::fillStrip,
                             &Self::placeStrip,
                             &Self::configureConstraints,
                             &Self::finishLoading};
        std::weak_ptr<ShelfViewController> weakSelf = sharedSelf();
        dispatch::MainQueue::shared().async([weakSelf] {
            if (const auto self = weakSelf.lock()) self->buildNextLoadingPart();
        });
        return;
    }
    configureViewController();
    finishLoading();
}

void ShelfViewController::setUpBasketCarousel() {
    if (const auto panel = cartView.lock()) panel->setUpCarousel();
}

void ShelfViewController::setUpBasketTopBar() {
    if (const auto panel = cartView.lock()) panel->setUpTopBar();
}

void ShelfViewController::loadBaskets() {
    if (const auto panel = cartView.lock()) panel->loadBaskets();
}

void ShelfViewController::loadBasketPages() {
    if (const auto panel = cartView.lock()) panel->loadBasketPages();
}

void ShelfViewController::loadViewInParts() {
    if (isViewLoaded()) return;
    loadsInParts_ = true;
    loadViewIfNeeded();
    loadsInParts_ = false;
}

// One part a turn; the next is queued behind whatever else came meanwhile.
void ShelfViewController::buildNextLoadingPart() {
    if (loadingPartsLeft_.empty()) return;
    const auto part = loadingPartsLeft_.front();
    loadingPartsLeft_.erase(loadingPartsLeft_.begin());
    (this->*part)();
    if (loadingPartsLeft_.empty()) return;
    std::weak_ptr<ShelfViewController> weakSelf = sharedSelf();
    dispatch::MainQueue::shared().async([weakSelf] {
        if (const auto self = weakSelf.lock()) self->buildNextLoadingPart();
    });
}

void ShelfViewController::finishLoadingParts() {
    while (!loadingPartsLeft_.empty()) {
        const auto part = loadingPartsLeft_.front();
        loadingPartsLeft_.erase(loadingPartsLeft_.begin());
        (this->*part)();
    }
}

void ShelfViewController::finishLoading() {
    if (auto manager = KovaEventManager::current()) {
        for (const auto& delegate : manager->delegates()) delegate->sendScreenName(Json{{"screenName", "Smart shelf screen"}});
    }
    setupBackButtonManager();
    subscribeToNotifications();
    tryToShowReviewAppPopup();
    addNotficationListeners();
    if (!StoreLinks::isFromAppStore() && searchField) {
        searchField->setAccessibilityElement(true);
        searchField->setAccessibilityIdentifier("searchField");
    }
    observeNotification(lastingObservers_, "DataBaseDownloadFinished", [this] { didReciveDeltaUpdate(); });
    smartShelfRequest_ = parseSmartShelfProducts().start();
}

void ShelfViewController::configureViewController() {
    configureLayers();
    initUI();
    configureStrip();
    configureConstraints();
}

void ShelfViewController::configureLayers() {
    if (auto layer = CustomizationLayer::current()) customizationLayer = layer->shelfCustomizationLayer();
    // The layer draws on this screen (its price view, plus and minus, bottom bar).
    if (const auto shelfLayer = std::dynamic_pointer_cast<ShelfCustomizationLayer>(customizationLayer)) {
        shelfLayer->setShelf(sharedSelf());
    }
    isIphoneX = DeviceExtensions::isNotched();
    if (isFirstLaunch) {
        startTimeStamp = nowMilliseconds();
        reportShelfChangeEvent(Manager::DBGetRootCategory().categoryId(), ShelfChangeEvent::Context::category,
                               ShelfChangeEvent::Action::launch);
    }
    if (!multiShelfVC && ui::ScreenRegistry::shared().hasScreen("Shelf", "MultiShelfVC")) {
        multiShelfVC = ui::ScreenRegistry::shared().instantiate<MultiShelfViewController>("Shelf", "MultiShelfVC");
    }
}

void ShelfViewController::configureStrip() {
    setUpStrip();
    fillStrip();
    placeStrip();
}

void ShelfViewController::placeStrip() {
    centreStrip();
    setExclusiveTouch();
    if (currentTransitionState_ != ShelfViewControllerTransitionState::multiShelfTransition) hideButtonsLabelsAndBubbles();
}

void ShelfViewController::initUI() {
    initBarsAndButtons();
    initBrowserAndSearch();
    initLabels();
    initPanels();
}

void ShelfViewController::initBarsAndButtons() {
    initBubblesView();
    setupBasketView();
    initNavigationBar();
    configureMultishelfButton();
    // Lasts only until the first initNotifications(), which starts from a clean slate.
    observeNotification(observers_, ThemeManager::themesUpdateNotification, [this] { checkMinusButtonState(true); });
    setPlusMinusButtons();
}

void ShelfViewController::initBrowserAndSearch() {
    initCategoryView();
    initSearchInput();
}

void ShelfViewController::initLabels() {
    setLabels();
    initMultiShelfButtonGesture();
    initOutOfStockLabel();
    setupMaximumQuantityLabel();
}

void ShelfViewController::initPanels() {
    configureProductInfoViewContainer();
    setupProductInfoView();
    initRichContentView();
}

void ShelfViewController::initMultiShelfButtonGesture() {
    auto label = multiShlefCategoryNameLabel.lock();
    if (label) {
        ThemeBindings::set_textColor(*label, std::string(keys::theme::MultiShelf::slidedCatNameLabelTextColor));
        ThemeBindings::set_font(*label, std::string(keys::theme::MultiShelf::slidedCatNameLabelTextFont));
    }
    if (auto nameView = multiShlefCategoryNameView.lock()) {
        ThemeBindings::setT_backgroundColor(*nameView,
                                           std::string(keys::theme::MultiShelf::slidedCatNameLabelBackgroundColor));
    }
}

// --- Appearing --------------------------------------------------------------------------------

void ShelfViewController::viewWillAppear(bool animated) {
    finishLoadingParts();
    KovaViewController::viewWillAppear(animated);
    view().setUserInteractionEnabled(false);
    setInitialShelfData();
    isTransitioning = false;
    applyLabelStyles();
    if (!isFirstLaunch) {
        if (auto basket = cartView.lock()) basket->reloadData(false, false);
    } else {
        setCurrentTransitionState(ShelfViewControllerTransitionState::initialTransition);
        updateConstraints();
    }
    switch (currentTransitionState_) {
        case ShelfViewControllerTransitionState::profileTransition:
        case ShelfViewControllerTransitionState::purchaseTransition: {
            auto layer = CustomizationLayer::current();
            auto data = layer ? layer->data() : nullptr;
            if (data && data->didChangeStore()) {
                data->setDidChangeStore(false);
                resetShelfController();
            }
            break;
        }
        case ShelfViewControllerTransitionState::multiShelfTransition:
            updateCityNameAtTitle();
            if (!isFromProfile) updateUserAvatarAtNavBar(nullptr, false);
            break;
        default: updateData(); break;
    }
    prepareForTransition(currentTransitionState_);
    if (auto label = productAvailabilityLabel.lock()) label->setAlpha(0);
    showMessageForMaintenanceMode(false);
    if (auto label = productNameLabel.lock()) label->setAlpha(0);
    if (startTimeStamp == 0) startTimeStamp = nowMilliseconds();
}

void ShelfViewController::viewDidAppear(bool animated) {
    KovaViewController::viewDidAppear(animated);
    apperanceLogic();
}

void ShelfViewController::apperanceLogic() {
    startWalkThroughTimer();
    isTransitioning = false;
    if (finishSegueingForRegisteredUser()) return;
    // A category change made while the shelf was covered shows in the browser's root.
    if (categoriesVC) categoriesVC->refreshRootCategory();
    if (isFirstLaunch) {
        isFirstLaunch = false;
        layoutStripAfterFirstShowing();
    }
    if (currentTransitionState_ != ShelfViewControllerTransitionState::productPanoramaTransition) {
        if (currentTransitionState_ == ShelfViewControllerTransitionState::multiShelfTransition) {
            view().setUserInteractionEnabled(true);
            if (auto basket = cartView.lock()) basket->setAlpha(1);
            showPlusMinusButtons(true, false);
            checkMinusButtonState(false);
            showProductTitleLabel(getCentralProduct());
            auto self = std::static_pointer_cast<ShelfViewController>(shared_from_this());
            Utilities::delay(0.5, [self] {
                self->hideStripPromoContainer();
                self->showBubbles(std::nullopt, false);
                self->checkShowPromoSignView(false, std::nullopt);
            });
        } else {
            showAllWithAnimation();
        }
    }
    dontShowPromo = false;
    setCurrentTransitionState(ShelfViewControllerTransitionState::initialTransition);
    tryToShowReviewAppPopup();
}

void ShelfViewController::setInitialShelfData() {
    if (alreadySet) return;
    showPersonalShelf();
    alreadySet = true;
}

void ShelfViewController::showPersonalShelf() {
    auto shelf = Manager::DBGetPersonalShelf(false, smartShelfProductIds);
    ShelfProducts products;
    if (shelf) products = *shelf;
    auto provider = createShelfProvider(ShelfProviderType::SmartShelf, std::move(products));
    dataManager.setProducts(provider, true);
    reloadStripAndScroll(1, true);
}

void ShelfViewController::resetShelfController() {
    if (auto basket = cartView.lock()) basket->reloadData(false, true);
    if (categoriesVC) categoriesVC->resetCategoryView();
    resetBackButtonManager();
    showPersonalShelf();
    ContentManager::main().resetIfNeeded();
}

// --- Disappearing -----------------------------------------------------------------------------

void ShelfViewController::viewWillDisappear(bool animated) {
    KovaViewController::viewWillDisappear(animated);
    using T = ShelfViewControllerTransitionState;
    if (currentTransitionState_ == T::productPanoramaTransition) {
        hideButtonsLabelsAndBubbles();
        return;
    }
    if (currentTransitionState_ != T::profileTransition && currentTransitionState_ != T::multiShelfTransition &&
        currentTransitionState_ != T::homePageTransition) {
        hideButtonsLabelsAndBubbles();
    }
    isFromProfile = false;
    returnToNormalState();
    prepareForTransition(currentTransitionState_);
    startTimeStamp = 0;
}

void ShelfViewController::viewDidDisappear(bool animated) {
    KovaViewController::viewDidDisappear(animated);
    stopWalkThroughTimer();
    ui::BannerPresenter::shared().hide(true);
    if (promoIsShowing) {
        reportPromoMessagesEvent(PromoMessageEvent::EventAction::hide);
        promoIsShowing = false;
    }
    if (categoriesVC) categoriesVC->resetToRoot();
    resetBackButtonManager();
}

ui::StatusBarStyle ShelfViewController::preferredStatusBarStyle() const {
    return ThemeManager::getStatusBarStyle(keys::theme::NavigationBar::statusBarColorPath);
}

// --- Delegates and notifications ----------------------------------------------------------

namespace {

// The shelf as the navigation service holds it: weakly, so a closed shelf is not kept alive by
// the process-wide service.
class ShelfDeepLinkAdapter final : public DeepLinkingDelegate {
public:
    explicit ShelfDeepLinkAdapter(const std::shared_ptr<ShelfViewController>& shelf) : shelf_(shelf) {}

    void showProducts(const std::vector<std::string>& products, bool animated) override {
        if (const auto s = shelf_.lock()) s->showProducts(products, animated);
    }
    void showSearchResults(const std::string& text, const std::vector<ProductsFilterType>& filters,
                           bool animated) override {
        if (const auto s = shelf_.lock()) s->showSearchResults(text, filters, animated);
    }
    void addProduct(const std::string& prdID) override {
        if (const auto s = shelf_.lock()) s->addProduct(prdID);
    }
    void showProduct(const std::string& prdID, bool animated, bool needBuy) override {
        if (const auto s = shelf_.lock()) s->showProduct(prdID, animated, needBuy);
    }
    void showCategory(const std::string& categoryId, const std::optional<std::string>& at,
                      const std::vector<ProductsFilterType>& filters, bool animated) override {
        if (const auto s = shelf_.lock()) s->showCategory(categoryId, at, filters, animated);
    }
    void showPromotion(const std::string& link, const std::vector<ProductsFilterType>& filters,
                       bool animated) override {
        if (const auto s = shelf_.lock()) s->showPromotion(link, filters, animated);
    }
    void scrollToRootShelf() override {
        if (const auto s = shelf_.lock()) s->scrollToRootShelf();
    }
    bool returnToNormalState() override {
        const auto s = shelf_.lock();
        return s && s->returnToNormalState();
    }
    void rightButtonSegue() override {
        if (const auto s = shelf_.lock()) s->rightButtonSegue();
    }

private:
    std::weak_ptr<ShelfViewController> shelf_;
};

}  // namespace

std::shared_ptr<DeepLinkingDelegate> ShelfViewController::deepLinkReceiver() {
    if (!deepLinkReceiver_) deepLinkReceiver_ = std::make_shared<ShelfDeepLinkAdapter>(sharedSelf());
    return deepLinkReceiver_;
}

void ShelfViewController::initDelegates() {
    CustomizationLayer::current()->kartovaService().setPushDelegate(deepLinkReceiver());
}

void ShelfViewController::deinitDelegates() {
    if (searchField) searchField->resignFirstResponder();
    if (isViewLoaded()) ui::endEditing(view(), true);
    // Another shelf may have registered meanwhile; only our own registration is ours to clear.
    auto& service = CustomizationLayer::current()->kartovaService();
    if (deepLinkReceiver_ && service.pushDelegate() == deepLinkReceiver_) service.setPushDelegate(nullptr);
}

void ShelfViewController::observeNotification(std::vector<foundation::NotificationObserver>& into,
                                              std::string_view name, std::function<void()> handler) {
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    into.push_back(foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(name), [weakSelf, handler = std::move(handler)](const foundation::Notification&) {
            if (weakSelf.lock()) handler();
        }));
}

// The basket and catalogue observations outlive the screen's disappearance; the others are
// renewed on every appearance.
void ShelfViewController::initNotifications() {
    observers_.clear();
    lastingObservers_.clear();
    observeNotification(observers_, ThemeManager::themesUpdateNotification, [this] { updateStatusBar(); });
    observeNotification(observers_, maintenanceModeChanged, [this] { checkMaintenanceMode(); });
    setShouldRecieveMaintenanceModeNotifications(true);
    observeNotification(observers_, "RatingBubbleNotification", [this] { updateBubbleViewWithRating(); });
    observeNotification(observers_, "UserDataLoaded", [this] { initNavigationBar(); });
    observeNotification(observers_, maintenanceModeChanged, [this] { updateUserDataViewMaintenanceState(); });
    observeNotification(observers_, ui::Window::didBecomeHiddenNotification, [this] { didExitFullScreenMode(); });
    observeNotification(observers_, ui::Window::didBecomeVisibleNotification, [this] { didEnterFullScreenMode(); });
    observeNotification(observers_, ui::Application::didChangeStatusBarFrameNotification, [this] { fixFolderFullSize(); });
    // Another screen asks for the basket drawer as a tap on it would.
    observeNotification(observers_, "OpenCartNotification", [this] {
        if (cartViewTapGesture) {
            cartViewTapGestureHandler(*cartViewTapGesture);
        } else {
            openBasketPanel();
        }
    });
    // An order was placed (maybe from checkout over the shelf): the basket starts a new list.
    observeNotification(lastingObservers_, "PurchasedProductsInList", [this] {
        if (auto basket = cartView.lock()) basket->addNewListOfProducts();
    });
    observeNotification(lastingObservers_, "CartsWereLoaded", [this] {
        if (auto basket = cartView.lock()) basket->reloadData(false, true);
    });
    observeNotification(lastingObservers_, "DataBaseDownloadFinished", [this] { didReciveDeltaUpdate(); });
}

void ShelfViewController::deinitNotifications() { observers_.clear(); }

void ShelfViewController::appWillResignActive() {
    if (currentState_ == ShelfViewControllerState::renameBasketState ||
        currentState_ == ShelfViewControllerState::keyboardState) {
        returnToNormalState();
    }
}

// --- Touches and the multi-shelf button ---------------------------------------------------

void ShelfViewController::showHideMultiShelf() {
    if (isHalvessaRetailer()) return;
    Manager::generateFeedback(FeedbackType::medium);
    showMultiShelf();
}

void ShelfViewController::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    KovaViewController::touchesBegan(touches, event);
    if (promoIsShowing) {
        reportPromoMessagesEvent(PromoMessageEvent::EventAction::hide);
        promoIsShowing = false;
    }
    if (!touches.empty() && touches.front()) {
        const auto location = touches.front()->locationIn(&view());
        if (location.y < stripFrame().minY()) returnToNormalState();
    }
    ui::BannerPresenter::shared().hide(true);
}

}  // namespace kartova

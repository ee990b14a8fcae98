#include "kartova/basket/BasketView.hpp"

#include "kartova/basket/BasketCartCell.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketViewDelegate.hpp"
#include "kartova/basket/BasketViewTopPanel.hpp"
#include "kartova/basket/BasketViewTopPanelWithAnimation.hpp"
#include "kartova/basket/CircleContactsView.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/common/PlatformId.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "dispatch/MainQueue.hpp"
#include "reactive/Disposable.hpp"
#include "recorders/ContactStore.hpp"
#include "ui/text/FirstResponder.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/ShelfScreen.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/gestures/GestureRecognizer.hpp"

#include <algorithm>
#include <string>

namespace kartova {

namespace {

constexpr const char* kBasketPanelOwner = "owner";

bool basketPanelValid(const std::optional<Cart>& cart) { return cart && !cart->isInvalidated(); }

// The controller whose view tree holds `view`, if any.
ShelfScreen* basketPanelShelf(const ui::View& view) {
    for (auto* responder = view.nextResponder(); responder; responder = responder->nextResponder()) {
        if (auto* shelf = dynamic_cast<ShelfScreen*>(responder)) return shelf;
        if (dynamic_cast<ui::ViewController*>(responder)) return nullptr;
    }
    return nullptr;
}

}  // namespace

double BasketView::basketViewWidthMin() { return LayoutConstants::mainScreenWidth() * 0.59; }
double BasketView::basketViewWidthMaxForStrech() { return LayoutConstants::mainScreenWidth() + 2 * basketViewStrechSize; }
double BasketView::basketViewWidthMax() { return LayoutConstants::mainScreenWidth(); }
double BasketView::BasketDetailViewHeight() { return BasketEngineView::basketDetailViewHeight(); }

BasketView::BasketView() = default;

BasketView::~BasketView() {
    if (serverWatch_) serverWatch_->dispose();
    if (basketEngineView) basketEngineView->rootView = nullptr;
}

BasketView* BasketView::of(const ui::View& view) {
    for (const ui::View* at = &view; at; at = at->superview()) {
        if (auto* engine = dynamic_cast<const BasketEngineView*>(at)) return engine->rootView;
        if (auto* panel = dynamic_cast<const BasketView*>(at)) return const_cast<BasketView*>(panel);
    }
    return nullptr;
}

// ---- Set-up --------------------------------------------------------------------------------------

void BasketView::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    if (!superview() || basketEngineView) return;
    rootController = basketPanelShelf(*this);
    setTag(801);
    if (setsUpInSteps_) {
        // The shelf hears of what the steps bring from the first one on.
        if (rootController) setDelegate(rootController->basketPanelDelegate());
        return;
    }
    setupBasketEngineUI();
    initTopPanel();
    initCircleContactsView();
    if (rootController) setDelegate(rootController->basketPanelDelegate());
}

void BasketView::setUpCarousel() { setupBasketEngineUI(BasketEngineView::BasketsLoad::later); }

void BasketView::setUpTopBar() { initTopPanel(); }

void BasketView::loadBaskets() {
    if (basketEngineView) basketEngineView->loadBaskets();
}

void BasketView::loadBasketPages() {
    if (basketEngineView) basketEngineView->loadPages();
    initCircleContactsView();
    setDelegate(delegate_);
}

void BasketView::setupBasketEngineUI() { setupBasketEngineUI(BasketEngineView::BasketsLoad::now); }

void BasketView::setupBasketEngineUI(BasketEngineView::BasketsLoad load) {
    const double width = basketViewWidthMax();
    const double height = BasketDetailViewHeight();
    if (!basketEngineView && superview()) {
        auto engine = ui::View::make<BasketEngineView>(ui::Rect{0, frame().maxY(), width, height}, load);
        basketEngineView = engine;
        engine->rootView = this;
        engine->setClipsToBounds(true);
        engine->setTag(802);
        superview()->insertSubviewAbove(engine, this);
        ThemeBindings::setT_backgroundColor(*engine, std::string(ThemeManagerKeys::BasketView::basketBackGroundColor));
        engine->setTranslatesAutoresizingMaskIntoConstraints(false);
        detailsToCartView = engine->topAnchor().constraintEqualTo(bottomAnchor(), 0);
        detailsToCartView->setActive(true);
        superview()->leadingAnchor().constraintEqualTo(engine->leadingAnchor(), 0)->setActive(true);
        superview()->trailingAnchor().constraintEqualTo(engine->trailingAnchor(), 0)->setActive(true);
        engine->heightAnchor().constraintEqualToConstant(height)->setActive(true);
        engine->layer().setBorderWidth(0);
    }
    setBackgroundColor(ui::Color::clear());
    setClipsToBounds(true);
    setContentMode(ui::ContentMode::center);
}

void BasketView::initTopPanel() {
    if (topPanel) return;
    if (ExtractedLogic::platformID() == PlatformId::halvessa) {
        topPanel = ui::View::make<BasketViewTopPanel>();
    } else {
        topPanel = ui::View::make<BasketViewTopPanelWithAnimation>();
    }
    topPanel->setup(this, this);
    topPanel->setBackgroundColor(ui::Color::clear());
    addSubview(topPanel);
    topPanel->setTranslatesAutoresizingMaskIntoConstraints(false);
    topPanel->leftAnchor().constraintEqualTo(leftAnchor(), 0)->setActive(true);
    topPanel->rightAnchor().constraintEqualTo(rightAnchor(), 0)->setActive(true);
    topPanel->topAnchor().constraintEqualTo(topAnchor(), 0)->setActive(true);
    topPanel->heightAnchor().constraintEqualToConstant(std::max<double>(frame().size.height, basketViewHeight))->setActive(true);
}

void BasketView::initCircleContactsView() {
    if (topPanel && topPanel->leftViewWithButtons) circleContactsView = topPanel->leftViewWithButtons->contactsView;
    reloadCircleViews();
}

void BasketView::setDelegate(BasketViewDelegate* delegate) {
    delegate_ = delegate;
    if (!basketEngineView) return;
    if (const auto page = basketEngineView->getFocusedCell()) {
        if (page->cartNameLabel) page->cartNameLabel->setDelegate(this);
        page->delegate = delegate;
    }
}

void BasketView::setDelegate(std::shared_ptr<BasketViewDelegate> delegate) {
    ownedDelegate_ = std::move(delegate);
    setDelegate(ownedDelegate_.get());
}

// ---- Layout -------------------------------------------------------------------------------------------

void BasketView::layoutSubviews() {
    ui::View::layoutSubviews();
    updatePositions(0);
}

double BasketView::stretchProgress() const {
    return (frame().size.width - basketViewWidthMin()) / (basketViewWidthMaxForStrech() - basketViewWidthMin());
}

void BasketView::updatePositions(double /*progress*/) {
    if (!topPanel || !circleContactsView) return;
    const double p = stretchProgress();
    if (auto* parent = superview()) setCenter({parent->bounds().size.width / 2, center().y});
    if (!topPanel->rightViewWithButtons) return;
    topPanel->updateProgress(p);
    const double a = std::min(std::max(p >= 0.5 ? (p - 0.5) * 5 : 0.0, 0.0), 1.0);
    topPanel->rightViewWithButtons->setAlpha(a);
    if (topPanel->leftViewWithButtons) topPanel->leftViewWithButtons->setAlpha(a);
    updateShareButton();
    const auto state = checkShareButtonEnabledHidden();
    const double f = !state.shared ? 0 : (state.enabled ? 1 : 0.5);
    circleContactsView->setAlpha(a * f);
}

void BasketView::setCollectionViewFrameForPreview(bool previewOpen) {
    const auto page = basketEngineView ? basketEngineView->getFocusedCell() : nullptr;
    if (!page || !page->collectionView) return;
    page->isPreview = previewOpen;
    auto frame = page->collectionView->frame();
    frame.size.height = previewOpen ? page->itemSize + 16
                                    : page->containerViewFrame.size.height - page->topSpacer -
                                          BasketCartCell::collectionInnerPadding;
    page->collectionView->setFrame(frame);
    page->setPreview(previewOpen);
}

// ---- Reloads ------------------------------------------------------------------------------------------

void BasketView::reloadData(bool closeCartPicker, bool animated) {
    ++reloadCount_;
    if (!basketEngineView) return;
    if (closeCartPicker) basketEngineView->openCartPicker(animated);
    std::weak_ptr<bool> alive = alive_;
    basketEngineView->loadUserBaskets(true, true, false, true, [this, alive, closeCartPicker, animated](bool) {
        if (alive.lock() && closeCartPicker) showCartPicker(true, std::nullopt, animated);
    });
}

void BasketView::realodCarts() {
    if (!basketEngineView) return;
    basketEngineView->loadUserBaskets(true, true, true, true, [](bool) { Utilities::print("Baskets Reloaded"); });
}

std::optional<Cart> BasketView::focusedBasket() const {
    if (!basketEngineView) return unsetUpBasket_;
    const auto page = basketEngineView->getFocusedCell();
    return page && basketPanelValid(page->basket()) ? page->basket() : std::nullopt;
}

void BasketView::updateBasketLabel(const std::optional<std::vector<CartProduct>>& products) {
    const auto cart = focusedBasket();
    auto carts = CartsManager::current();
    if (!basketPanelValid(cart) || !topPanel) return;
    const auto count = products ? products->size() : (carts ? carts->productsArray(*cart).size() : 0);
    topPanel->updateItemsLabel(static_cast<std::int64_t>(count));
}

ui::IndexPath BasketView::getProductIndexPathInBasket(const std::string& productID) const {
    const auto cart = focusedBasket();
    auto carts = CartsManager::current();
    if (!basketPanelValid(cart) || !carts) return {0, 0};
    const auto lines = carts->productsArray(*cart);
    const auto line = carts->fetchCartProduct(cart, productID, true);
    if (!line) return {std::max<long>(static_cast<long>(lines.size()) - 1, 0), 0};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].uniqLocalID() == line->uniqLocalID()) return {static_cast<long>(i), 0};
    }
    return {0, 0};
}

void BasketView::updateItems(const std::vector<std::string>& byProductsIds) {
    for (const auto& id : byProductsIds) {
        const auto row = getProductIndexPathInBasket(id).item;
        updateBasketLabel(std::nullopt);
        if (const auto page = basketEngineView ? basketEngineView->getFocusedCell() : nullptr) page->reloadItem(row);
    }
}

std::int64_t BasketView::getProductsCount() const {
    const auto cart = focusedBasket();
    auto carts = CartsManager::current();
    return basketPanelValid(cart) && carts ? static_cast<std::int64_t>(carts->productsArray(*cart).size()) : 0;
}

// ---- Sharing --------------------------------------------------------------------------------------------

BasketView::ShareButtonState BasketView::checkShareButtonEnabledHidden() const {
    const bool module = Manager::defaultsGetBool(Platform::Modules::K_Basket_Sharing_Support,
                                                 DataStorageIdentificators::platform, false);
    const auto page = basketEngineView ? basketEngineView->getFocusedCell() : nullptr;
    if (!page || !page->basket()) return {false, !module, false};
    const Cart& cart = *page->basket();
    if (cart.isInvalidated()) return {false, true, false};
    const std::string phone =
        Manager::defaultsGetString("PhoneNumberWithCodeAndWithoutFormat", DataStorageIdentificators::staticData, false);
    std::string digits;
    for (const char c : phone) {
        if (c >= '0' && c <= '9') digits += c;
    }
    const std::string myPhone = "+" + digits;
    const std::int64_t myId = Manager::defaultsGetInt("KartovaUserId", DataStorageIdentificators::data);
    bool hasOwner = false;
    bool isOwner = false;
    const auto members = cart.usersInCart();
    for (const auto& member : members) {
        if (member.permissionId() != kBasketPanelOwner) continue;
        hasOwner = true;
        if ((member.mobilePhone() && *member.mobilePhone() == myPhone) || member.userId() == myId) isOwner = true;
    }
    const auto user = Manager::DBGetCurrentUser(true);
    const bool enabled = user && !user->anonymous() && (isOwner || !hasOwner);
    return {enabled, !module, members.count() > 1};
}

void BasketView::updateShareButton() {
    if (!topPanel || !topPanel->leftViewWithButtons) return;
    reloadCircleViews();
    topPanel->leftViewWithButtons->updateShareButton();
}

void BasketView::reloadCircleViews() {
    const bool module = Manager::defaultsGetBool(Platform::Modules::K_Basket_Sharing_Support,
                                                 DataStorageIdentificators::platform, false);
    const auto page = basketEngineView ? basketEngineView->getFocusedCell() : nullptr;
    auto circles = std::dynamic_pointer_cast<CircleContactsView>(circleContactsView);
    if (!module || !page || !circles) return;
    const auto cart = page->basket();
    if (!basketPanelValid(cart)) return;
    const auto members = cart->usersInCart();
    ui::View::animate(0.2, 0, ui::animationBeginFromCurrentState, [circles, members] { circles->update(members); });
}

void BasketView::checkPermissionAndShowUsers() {
    if (const auto cart = focusedBasket()) {
        if (const auto activation = ActivationService::current()) activation->setActive(*cart);
    }
    if (!delegate_) return;
    using Status = recorders::AuthorizationStatus;
    switch (recorders::ContactStore::authorizationStatus()) {
        case Status::notDetermined:
        case Status::denied: delegate_->basketAccessAlert(); break;
        case Status::authorized: delegate_->showShareContactView(); break;
        case Status::restricted: break;
    }
}

void BasketView::closeBasketView() {
    if (!delegate_) return;
    // A fresh recogniser attached to no view: the shelf treats it as a tap on the panel.
    const auto tap = std::make_shared<ui::TapGestureRecognizer>();
    delegate_->cartViewTapGestureHandler(*tap);
}

// ---- Cart picker and list buttons ------------------------------------------------------------------------

void BasketView::showCartPicker(bool mustHide, std::optional<bool> /*withPanGesture*/, bool animated) {
    if (!basketEngineView) return;
    const auto page = basketEngineView->getFocusedCell();
    if (!page || !basketPanelValid(page->basket()) || page->isPending()) return;
    auto& scroll = *basketEngineView->scalledCollection;
    const auto events = KovaEventManager::current();
    if (basketEngineView->isCartPickerOpen) {
        scroll.hideButtons(true);
        basketEngineView->closeCartPicker(true, true, false);
        if (events) events->exitCartManagement();
        updateBasketLabel(std::nullopt);
        calculatePrice(false, nullptr);
        if (rootController && rootController->currentState() == ShelfViewControllerState::cartViewState) updateShareButton();
    } else if (mustHide) {
        scroll.hideButtons(true);
        basketEngineView->closeCartPicker(true, animated, false);
    } else {
        updateShareButton();
        basketEngineView->openCartPicker(animated);
        if (events) events->startCartManagement();
        scroll.showButtons(true);
    }
    updateAddNewListOfProductsButtonStatus();
}

void BasketView::updateAddNewListOfProductsButtonStatus() {
    const auto count = getProductsCount();
    std::weak_ptr<bool> alive = alive_;
    dispatch::MainQueue::shared().async([this, alive, count] {
        if (!alive.lock() || !topPanel) return;
        const auto apply = [count](ui::Button* button) {
            if (!button) return;
            button->setAlpha(count > 0 ? 1 : 0.5);
            button->setEnabled(count > 0);
        };
        if (topPanel->rightViewWithButtons) apply(topPanel->rightViewWithButtons->addNewListOfProductsButton.get());
        if (topPanel->leftViewWithButtons) apply(topPanel->leftViewWithButtons->addNewListOfProductsButtonLeftSide.get());
    });
}

void BasketView::showHideLoadShelfButton(std::optional<bool> /*withPanGesture*/) {
    if (!topPanel || !topPanel->rightViewWithButtons || !topPanel->leftViewWithButtons) return;
    if (PlatformLoadToShelfButtonRightSide()) {
        topPanel->rightViewWithButtons->showAddNewListOfProductsButton();
    } else {
        topPanel->leftViewWithButtons->showAddNewListOfProductsButton();
    }
}

namespace {

// Back to one basket: the new empty cart is then the focused page.
void basketPanelZoomInEmptyCart(BasketView& panel, std::weak_ptr<bool> alive) {
    Utilities::delay(0.5, [&panel, alive] {
        if (!alive.lock() || !panel.basketEngineView) return;
        panel.updateAddNewListOfProductsButtonStatus();
        panel.basketEngineView->scalledCollection->hideButtons(true);
        panel.basketEngineView->closeCartPicker(true, true, false);
        if (const auto events = KovaEventManager::current()) events->exitCartManagement();
        panel.calculatePrice(false, nullptr);
    });
}

}  // namespace

void BasketView::addNewListOfProducts(ui::Button& button) {
    if (rootController) ui::endEditing(rootController->shelfScreenController().view(), true);
    if (!basketEngineView) return;
    if (!basketEngineView->isCartPickerOpen) showCartPicker(false, std::nullopt, true);
    basketEngineView->didPressAddBtn(button);
    basketPanelZoomInEmptyCart(*this, alive_);
}

void BasketView::addNewListOfProducts() {
    if (!basketEngineView) return;
    if (!basketEngineView->isCartPickerOpen) showCartPicker(false, std::nullopt, true);
    basketEngineView->addEmptyCartIfNeeded(false);
    basketPanelZoomInEmptyCart(*this, alive_);
}

void BasketView::loadBasketToShelf() {
    const auto cart = focusedBasket();
    auto carts = CartsManager::current();
    if (!basketPanelValid(cart) || !carts) {
        Utilities::print("loadBasketToShelf with error can't get focused basket");
        return;
    }
    std::vector<std::string> ids;
    for (const auto& line : carts->productsArray(*cart)) ids.push_back(line.productId());
    if (ids.empty() || !rootController) return;
    rootController->setTitleText(" ");
    const auto provider = rootController->createShelfProvider(ShelfProviderType::Basket, ids);
    if (const auto strip = rootController->shelfStrip()) {
        strip->makeTransitionToProductsWithScrollIndex(provider, 1, ShelfScrollVector::fromRightToLeft, true, true);
    }
}

}  // namespace kartova

#include "kartova/checkout/views/PurchaseMainViewController.hpp"

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/checkout/views/PurchaseSummuryViewController.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/PageViewController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "kartova/checkout/views/DefaultInfoView.hpp"
#include "kartova/slots/PopupCustomizationProtocol.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
#include "ui/app/Application.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "ui/app/Window.hpp"
#include "ui/text/Label.hpp"

#include <utility>

namespace kartova {

// The finish card's delegate: the pager's reminder choice, held weakly so the card does not
// keep the pager alive.
class PurchaseMainViewController::CalendarChoice : public FinishViewProtocol {
public:
    explicit CalendarChoice(PurchaseMainViewController& owner, std::weak_ptr<bool> alive)
        : owner_(owner), alive_(std::move(alive)) {}
    bool needsAddEventToCalendar() const override { return alive_.lock() && owner_.needsAddEventToCalendar; }
    void saveToCalendar(bool state) override {
        if (alive_.lock()) owner_.needsAddEventToCalendar = state;
    }

private:
    PurchaseMainViewController& owner_;
    std::weak_ptr<bool> alive_;
};

// The finish popup's cancel and drag run the confirm button's steps.
class PurchaseMainViewController::FinishPopupChoice : public PopUpDelegate {
public:
    explicit FinishPopupChoice(PurchaseMainViewController& owner, std::weak_ptr<bool> alive)
        : owner_(owner), alive_(std::move(alive)) {}
    void didPressOk(LoadingButton&) override { checkForChanges(); }
    void didPressCancel(ui::Button&) override { checkForChanges(); }
    void checkForChanges() override {
        if (alive_.lock() && owner_.customLayer && owner_.customLayer->containerFinishView) {
            owner_.confirmFinishViewButtonAction();
        }
    }

private:
    PurchaseMainViewController& owner_;
    std::weak_ptr<bool> alive_;
};

PurchaseMainViewController::PurchaseMainViewController() {
    const auto root = CustomizationLayer::current();
    customLayer = root ? std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(root->purchaseCustomizationLayer())
                       : nullptr;
}

PurchaseMainViewController::~PurchaseMainViewController() {
    *alive_ = false;
    if (customLayer && customLayer->containerFinishView) customLayer->containerFinishView->delegate = nullptr;
    for (auto* disposable : {&pageDisposable_, &finishDisposable_}) {
        if (*disposable) (*disposable)->dispose();
    }
}

void PurchaseMainViewController::viewDidLoad() {
    KovaViewController::viewDidLoad();
    calendarChoice_ = std::make_shared<CalendarChoice>(*this, alive_);
    finishPopupChoice_ = std::make_shared<FinishPopupChoice>(*this, alive_);
    if (customLayer) customLayer->controllVC = std::static_pointer_cast<PurchaseMainViewController>(shared_from_this());
    if (customLayer && !std::exchange(purchasePrepared_, false)) customLayer->createPurchaseObject();
    initPageViewController();
    auto& registry = ui::ScreenRegistry::shared();
    checkoutVC = registry.instantiateViewController(PurchaseCheckoutViewController::storyboardName,
                                                    PurchaseCheckoutViewController::identifier);
    if (!checkoutVC) checkoutVC = std::make_shared<PurchaseCheckoutViewController>();
    // The retailer's summary page, when its subsystem registered one.
    if (registry.hasScreen(PurchaseCheckoutViewController::storyboardName, summaryIdentifier)) {
        summuryVC = registry.instantiateViewController(PurchaseCheckoutViewController::storyboardName, summaryIdentifier);
    }
    // Otherwise the generic summary page.
    if (!summuryVC && registry.hasScreen(PurchaseSummuryViewController::storyboardName, PurchaseSummuryViewController::identifier)) {
        summuryVC = registry.instantiateViewController(PurchaseSummuryViewController::storyboardName,
                                                       PurchaseSummuryViewController::identifier);
    }
    if (!summuryVC) summuryVC = std::make_shared<PurchaseSummuryViewController>();
    if (!customLayer) return;
    // A flow always opens on the checkout page, whatever page the last one ended on.
    if (customLayer->page().value() == DefaultPurchaseCustomizationLayer::Page::summary) customLayer->nextPage();
    if (customLayer->page().value() == DefaultPurchaseCustomizationLayer::Page::none) customLayer->nextPage();
    std::weak_ptr<bool> alive = alive_;
    pageDisposable_ = customLayer->page().signal().observeValues([this, alive](DefaultPurchaseCustomizationLayer::Page) {
        if (alive.lock()) showPage();
    });
    finishDisposable_ = customLayer->isFinishViewShown().signal().observeValues([this, alive](bool shown) {
        if (!alive.lock()) return;
        if (shown) {
            initFinishView();
        } else {
            hideFinishView();
        }
    });
    showPage();
    setShouldRecieveMaintenanceModeNotifications(true);
}

void PurchaseMainViewController::prepareBeforeView() {
    if (isViewLoaded() || purchasePrepared_ || !customLayer) return;
    customLayer->createPurchaseObject();
    purchasePrepared_ = true;
}

void PurchaseMainViewController::viewWillAppear(bool animated) {
    KovaViewController::viewWillAppear(animated);
    loadingViewState = false;
}

void PurchaseMainViewController::viewWillDisappear(bool animated) {
    KovaViewController::viewWillDisappear(animated);
    navigationItem().setHidesBackButton(true, false);
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
}

ui::StatusBarStyle PurchaseMainViewController::preferredStatusBarStyle() const {
    return ThemeManager::getStatusBarStyle(PurchaseTheme::statusBarColorPath);
}

void PurchaseMainViewController::initPageViewController() {
    pageController = std::make_shared<ui::PageViewController>(ui::PageViewController::TransitionStyle::scroll,
                                                              ui::PageViewController::NavigationOrientation::horizontal);
    addChild(pageController);
    pageController->view().setFrame({{0, 0}, view().frame().size});
    view().addSubview(pageController->viewPtr());
    pageController->didMoveToParent(this);
}

void PurchaseMainViewController::showPage() {
    using Page = DefaultPurchaseCustomizationLayer::Page;
    using Direction = ui::PageViewController::NavigationDirection;
    // A turn asked for while a page slides in is made once it has arrived.
    if (pageController->isTransitioning()) return;
    const auto& shown = pageController->viewControllers();
    const auto current = shown.empty() ? nullptr : shown.front();
    std::weak_ptr<bool> alive = alive_;
    const auto resync = [this, alive](bool) {
        if (alive.lock()) showPage();
    };
    switch (customLayer->page().value()) {
        case Page::checkout:
            if (current != checkoutVC) {
                pageController->setViewControllers({checkoutVC}, current ? Direction::reverse : Direction::forward, true,
                                                   resync);
            }
            break;
        case Page::summary:
            if (summuryVC && current != summuryVC) {
                pageController->setViewControllers({summuryVC}, Direction::forward, true, resync);
            }
            break;
        case Page::none: break;
    }
}

void PurchaseMainViewController::initFinishView() {
    if (finishView) return;
    const auto checkout = customLayer ? customLayer->checkoutModel() : nullptr;
    // The number the retailer gave the order that was just started, never a stored older one.
    std::string number;
    if (checkout) number = !checkout->externalOrderId.empty() ? checkout->externalOrderId : checkout->orderId;
    finishView = DefaultFinishView::initFinishView(FinishViewState::success, calendarChoice_, number);
    std::weak_ptr<bool> alive = alive_;
    finishView->confirmButton->addTarget(this, [this, alive](ui::Control&) {
        if (alive.lock()) confirmFinishViewButtonAction();
    }, ui::touchUpInside);
    // The card rises in its popup over the navigation view (the screen's own without one); the
    // popup is made anew for each order, as the one before left the screen when it closed.
    auto* navigation = navigationController();
    auto& host = navigation ? navigation->view() : view();
    // The finish card sits on a white blurred backdrop with a short button row.
    auto container = ui::View::make<PopUpContainerView>(
        std::make_shared<WhiteBlurredBackgroundShortButtonPopupCustomization>(), this, finishView);
    // The card's own confirm button is the popup's one button: no cancel under it.
    container->acceptButton->setHidden(true);
    container->cancelButton->setHidden(true);
    container->delegate = finishPopupChoice_.get();
    container->setFrame(host.bounds());
    host.addSubview(container);
    if (customLayer) customLayer->containerFinishView = container;
    container->animateIn();
}

void PurchaseMainViewController::hideFinishView() {
    finishView.reset();
    if (!customLayer || !customLayer->containerFinishView) return;
    const auto container = std::move(customLayer->containerFinishView);
    customLayer->containerFinishView.reset();
    container->delegate = nullptr;
    container->animateOut();
}

std::shared_ptr<ui::Button> PurchaseMainViewController::initFinishViewConfirmButton(std::function<void()> action) {
    auto button = ui::View::make<ui::Button>();
    ThemeBindings::setS_backgroundColor(*button, "Purchase.FinishView.ConfirmButtonBackgroundColor");
    // The title is read once, when the button is made.
    button->setTitle(ResourceManager::shared().LocalizedStringBy(PurchaseLocalized::confirmButtonTitle),
                     ui::controlStateNormal);
    ThemeBindings::_setTitleColor(*button, "Purchase.FinishView.ConfirmButtonTextColor", ui::controlStateNormal);
    ThemeBindings::set_font(button->titleLabel(), "Purchase.FinishView.ConfirmButtonTextFont");
    std::weak_ptr<bool> alive = alive_;
    button->addTarget(this, [alive, action = std::move(action)](ui::Control&) {
        if (alive.lock() && action) action();
    }, ui::touchUpInside);
    return button;
}

void PurchaseMainViewController::initInfoView() {
    if (!customLayer) return;
    // The SDK's window is the key window while the purchase screen shows.
    auto* window = ui::Application::shared().keyWindow();
    auto* root = window ? dynamic_cast<ui::ViewController*>(window->rootViewController().get()) : nullptr;
    if (!root) return;
    if (!customLayer->infoView) customLayer->infoView = ui::View::make<DefaultInfoView>();
    std::weak_ptr<bool> alive = alive_;
    auto confirm = initFinishViewConfirmButton([this, alive] {
        if (alive.lock()) confirmInfoViewButtonAction();
    });
    customLayer->infoView->setConfirmButton(confirm);
    const auto container = customLayer->initInfoViewContainer(root, customLayer->infoView);
    if (container) {
        // The popup closes by its own confirm button only.
        container->acceptButton->setHidden(true);
        container->cancelButton->setHidden(true);
    }
    if (auto* navigation = navigationController(); navigation && container) {
        container->setFrame(navigation->view().bounds());
        navigation->view().addSubview(container);
    }
}

void PurchaseMainViewController::confirmInfoViewButtonAction() {
    if (customLayer) customLayer->showHideInfoViewContainer(false);
}

void PurchaseMainViewController::confirmFinishViewButtonAction() {
    if (!customLayer) return;
    customLayer->needsAddEventToCalendar = needsAddEventToCalendar;
    customLayer->confirmFinishViewButtonAction();
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace kartova

#include "kartova/checkout/views/PurchaseMainViewController.hpp"

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/checkout/views/PurchaseSummuryViewController.hpp"
#include "kartova/customization/CustomizationLayer.hpp"
#include "kartova/customization/CustomizationLayerProtocol.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/PageViewController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"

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

PurchaseMainViewController::PurchaseMainViewController() {
    const auto root = CustomizationLayer::current();
    customLayer = root ? std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(root->purchaseCustomizationLayer())
                       : nullptr;
}

PurchaseMainViewController::~PurchaseMainViewController() {
    *alive_ = false;
    for (auto* disposable : {&pageDisposable_, &finishDisposable_}) {
        if (*disposable) (*disposable)->dispose();
    }
}

void PurchaseMainViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    calendarChoice_ = std::make_shared<CalendarChoice>(*this, alive_);
    if (customLayer) customLayer->controllVC = std::static_pointer_cast<PurchaseMainViewController>(shared_from_this());
    if (customLayer) customLayer->createPurchaseObject();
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
        } else if (finishView) {
            finishView->removeFromSuperview();
            finishView.reset();
        }
    });
    showPage();
}

void PurchaseMainViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    loadingViewState = false;
}

void PurchaseMainViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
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
    finishView->setFrame(view().bounds());
    std::weak_ptr<bool> alive = alive_;
    finishView->confirmButton->addTarget(this, [this, alive](ui::Control&) {
        if (alive.lock()) confirmFinishViewButtonAction();
    }, ui::touchUpInside);
    view().addSubview(finishView);
}

void PurchaseMainViewController::confirmFinishViewButtonAction() {
    if (!customLayer) return;
    customLayer->needsAddEventToCalendar = needsAddEventToCalendar;
    customLayer->confirmFinishViewButtonAction();
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace kartova

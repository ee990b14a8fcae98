#include "kartova/checkout/views/PurchaseAltProductsViewController.hpp"

#include "kartova/analytics/AddToCartEventSubject.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/checkout/CheckoutCartEvents.hpp"
#include "kartova/checkout/DefaultAlternativeProductsCustomLayer.hpp"
#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/checkout/views/DefaultPurchaseAltProductsTableViewHeader.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/shelf/ShelfAnalytics.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

namespace kartova {

namespace {

std::shared_ptr<DefaultAlternativeProductsCustomLayer> alternativesScreenLayer() {
    const auto root = CustomizationLayer::current();
    const auto purchase =
        root ? std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(root->purchaseCustomizationLayer()) : nullptr;
    // Without the generic purchase layer the screen still works on a layer of its own.
    return purchase ? purchase->alternativeProductLayer : std::make_shared<DefaultAlternativeProductsCustomLayer>();
}

bool alternativesScreenNotched() { return DeviceClass::screen() == DeviceTypes::iphoneX; }

}  // namespace

PurchaseAltProductsViewController::PurchaseAltProductsViewController() : customLayer(alternativesScreenLayer()) {}

PurchaseAltProductsViewController::~PurchaseAltProductsViewController() {
    if (tableView) {
        tableView->setDataSource(nullptr);
        tableView->setDelegate(nullptr);
    }
}

void PurchaseAltProductsViewController::setData(CheckoutAlternatives parameters) {
    customLayer->parameters = std::move(parameters);
    if (const auto self = weak_from_this().lock()) {
        customLayer->controll = std::static_pointer_cast<PurchaseAltProductsViewController>(self);
    }
    if (tableView) tableView->reloadData();
}

void PurchaseAltProductsViewController::close() { customLayer->close(); }

void PurchaseAltProductsViewController::viewDidLoad() {
    KovaViewController::viewDidLoad();
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    // The layer reads this screen's height for its rows, so it must know the screen first.
    if (const auto self = weak_from_this().lock(); self && customLayer->controll.expired()) {
        customLayer->controll = std::static_pointer_cast<PurchaseAltProductsViewController>(self);
    }
    tableView = ui::View::make<ui::TableView>(view().bounds());
    tableView->setShowsVerticalScrollIndicator(false);
    view().addSubview(tableView);
    initFakeNavBar();
    initBackButton();
    ThemeBindings::setT_backgroundColor(view(), PurchaseTheme::backgroundColor);
    customLayer->setupTableView(*tableView);
    customLayer->setupInitialQuantity();
    KARTOVA_OUTLET(tableView);
    KARTOVA_OUTLET(backBtn);
    KARTOVA_OUTLET(fakeNavBarLabel);
    ui::setAccessibilityIdentifiers(*this);
    layoutScreen();
}

void PurchaseAltProductsViewController::initFakeNavBar() {
    const ui::Float height = alternativesScreenNotched() ? 88 : 64;
    const ui::Float width = view().bounds().size.width;
    fakeNavBar = ui::View::make<ui::View>(ui::Rect{0, 0, width, height});
    ThemeBindings::setT_backgroundColor(*fakeNavBar, PurchaseTheme::NavigationBar::fakeNavBarBackgroundColor);
    ViewExtensions::setCardView(*fakeNavBar, 0, 4, {0, 0}, 0.5f, ui::Color::gray());
    view().addSubview(fakeNavBar);
    fakeNavBarLabel = ui::View::make<ui::Label>(ui::Rect{0, height - 44, width, 44});
    ThemeBindings::set_font(*fakeNavBarLabel, PurchaseTheme::NavigationBar::navigationControllerTintFont);
    ThemeBindings::set_textColor(*fakeNavBarLabel, PurchaseTheme::NavigationBar::navigationControllerTintColor);
    ThemeBindings::set_text(*fakeNavBarLabel, PurchaseLocalized::alternativeProducts);
    fakeNavBarLabel->setTextAlignment(ui::TextAlignment::center);
    fakeNavBarLabel->setBackgroundColor(ui::Color::clear());
    fakeNavBar->addSubview(fakeNavBarLabel);
}

void PurchaseAltProductsViewController::initBackButton() {
    const ui::Float top = alternativesScreenNotched() ? 50 : 25.5;
    // The cross stands at the bar's far end, the left one right to left (placed again at each
    // layout).
    const ui::Float width = view().bounds().size.width;
    backBtn = ui::View::make<ui::Button>(ui::Rect{Utilities::isRTL() ? 15 : width - 15 - 33, top, 33, 33});
    ThemeBindings::_setImage(*backBtn, PurchaseTheme::backButtonImage, ui::controlStateNormal);
    backBtn->setTintColor(ui::Color::black());
    ui::setSharedElementId(*backBtn, "cityLabel");
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    backBtn->addTarget(this, [this, weakSelf](ui::Control&) {
        if (weakSelf.lock()) close();
    }, ui::touchUpInside);
    fakeNavBar->addSubview(backBtn);
}

void PurchaseAltProductsViewController::viewDidLayoutSubviews() {
    KovaViewController::viewDidLayoutSubviews();
    layoutScreen();
}

void PurchaseAltProductsViewController::layoutScreen() {
    const auto size = view().bounds().size;
    const ui::Float barHeight = alternativesScreenNotched() ? 88 : 64;
    // The list starts under the status bar, at the layer's distance.
    const ui::Float statusBar = barHeight - 44;
    if (tableView) {
        const ui::Float top = statusBar + tableViewToTopConstraint;
        tableView->setFrame({0, top, size.width, std::max<ui::Float>(0, size.height - top)});
        // The heights follow the screen's: a rotation or a late first size keeps them right.
        if (tableView->rowHeight() != customLayer->productCellHeight()) tableView->setRowHeight(customLayer->productCellHeight());
    }
    if (fakeNavBar) {
        fakeNavBar->setFrame({0, 0, size.width, barHeight});
        view().bringSubviewToFront(fakeNavBar.get());
    }
    if (fakeNavBarLabel) fakeNavBarLabel->setFrame({0, barHeight - 44, size.width, 44});
    if (backBtn) {
        backBtn->setFrame({Utilities::isRTL() ? 15 : size.width - 15 - 33, alternativesScreenNotched() ? 50 : 25.5, 33, 33});
    }
}

void PurchaseAltProductsViewController::viewWillAppear(bool animated) {
    KovaViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
}

void PurchaseAltProductsViewController::viewDidAppear(bool animated) {
    KovaViewController::viewDidAppear(animated);
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
}

void PurchaseAltProductsViewController::viewWillDisappear(bool animated) {
    KovaViewController::viewWillDisappear(animated);
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    // Stops a running scroll where it is.
    if (tableView) tableView->setContentOffset(tableView->contentOffset(), false);
}

void PurchaseAltProductsViewController::viewDidDisappear(bool animated) {
    KovaViewController::viewDidDisappear(animated);
    if (tableView) tableView->setContentOffset({0, 0}, false);
}

ui::StatusBarStyle PurchaseAltProductsViewController::preferredStatusBarStyle() const {
    return ThemeManager::getStatusBarStyle(PurchaseTheme::statusBarColorPath);
}

long PurchaseAltProductsViewController::numberOfRowsInSection(ui::TableView&, long) { return customLayer->numberOfRows(); }

std::shared_ptr<ui::TableViewCell> PurchaseAltProductsViewController::cellForRowAt(ui::TableView& table,
                                                                                  const ui::IndexPath& indexPath) {
    return customLayer->cellForRow(indexPath, table);
}

std::optional<ui::Float> PurchaseAltProductsViewController::heightForHeaderInSection(ui::TableView&, long) {
    return customLayer->productHeaderHeight();
}

std::shared_ptr<ui::View> PurchaseAltProductsViewController::viewForHeaderInSection(ui::TableView& table, long) {
    return customLayer->initHeader(table);
}

void PurchaseAltProductsViewController::didSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    customLayer->didSelect(indexPath, table);
}

void PurchaseAltProductsViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    customLayer->scrollDidScroll(scrollView);
}

void PurchaseAltProductsViewController::reportAddFromCartEvent(const std::string& productID, CartEvent::Location location,
                                                               std::optional<CartEvent::Gesture> gesture) {
    reportCheckoutAddToCartEvent(productID, customLayer->getMainProductCount(), location, gesture);
}

void PurchaseAltProductsViewController::reportRemoveFromCartEvent(const std::string& productID, CartEvent::Location location,
                                                                  std::optional<CartEvent::Gesture> gesture) {
    CartEvent::RemoveEventParams params;
    params.productID = productID;
    params.location = location;
    params.gesture = gesture;
    params.amountOfUnits = ShelfAnalytics::amountInActiveCart(productID);
    const auto event = CartEvent::make(CartEvent::RemoveFromCart{params}, KovaEventInfo::make(AnalyticsEvent::Screen::checkout));
    if (!event) return;
    const auto events = KovaEventManager::current();
    if (!events) return;
    // Straight to the receivers, past the manager's own queue.
    for (const auto& receiver : events->delegates()) {
        if (receiver) receiver->sendEvent(*event);
    }
}

void registerAlternativeProductsScreen(ui::ScreenRegistry& registry) {
    registry.registerScreen(PurchaseAltProductsViewController::storyboardName, PurchaseAltProductsViewController::identifier,
                            ui::ScreenRegistry::factoryOf<PurchaseAltProductsViewController>());
}

}  // namespace kartova

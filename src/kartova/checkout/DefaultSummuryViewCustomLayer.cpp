#include "kartova/checkout/DefaultSummuryViewCustomLayer.hpp"

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutManager.hpp"
#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/checkout/DefaultPurchaseHeaderSummuryViewCustomLayer.hpp"
#include "kartova/checkout/views/DefaultHeaderPurchaseSummury.hpp"
#include "kartova/checkout/views/DefaultPurchaseHeaderSummuryView.hpp"
#include "kartova/checkout/views/DefaultPurchaseSummuryViewDataCell.hpp"
#include "kartova/checkout/views/PurchaseSummuryViewController.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/views/TableView.hpp"

namespace kartova {
namespace {

std::shared_ptr<DefaultPurchaseCustomizationLayer> summaryPurchaseLayer() {
    const auto root = CustomizationLayer::current();
    return root ? std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(root->purchaseCustomizationLayer()) : nullptr;
}

bool summaryHasNotch() {
    const auto model = DeviceClass::screen();
    return model == DeviceTypes::iphoneX || model == DeviceTypes::iphoneXSMAX;
}

}  // namespace

std::shared_ptr<DefaultCheckoutDataModel> DefaultSummuryViewCustomLayer::checkoutModel() const {
    return DefaultCheckoutManager::manager().current();
}

PurchaseSummuryViewController* DefaultSummuryViewCustomLayer::controll() const { return controllVC_.lock().get(); }

void DefaultSummuryViewCustomLayer::initNavBar() {
    if (auto* screen = controll()) screen->initFloatingNavigationBar();
}

void DefaultSummuryViewCustomLayer::initHeader() {
    auto header = ui::View::make<DefaultHeaderPurchaseSummury>(ui::Rect{});
    header->setupHeaderSize(isFloatingNavBar());
    header->setRetailerImage();
    if (header->summuryView && header->summuryView->customLayer) header->summuryView->customLayer->setData(true);
    headerView_ = std::move(header);
}

void DefaultSummuryViewCustomLayer::setup(ui::TableView& tableView) {
    initHeader();
    // The row is registered first: a data source asks for rows as soon as it is set.
    DefaultPurchaseSummuryViewDataCell::registerNib();
    tableView.registerNib(DefaultPurchaseSummuryViewDataCell::reuseIdentifier,
                          DefaultPurchaseSummuryViewDataCell::reuseIdentifier);
    tableView.setBackgroundColor(ui::Color::clear());
    if (auto* screen = controll()) {
        tableView.setDataSource(screen);
        tableView.setDelegate(screen);
    }
    tableView.setScrollEnabled(true);
    tableView.setTableHeaderView(headerView_);
    setTableViewPosition();
}

void DefaultSummuryViewCustomLayer::setTableViewPosition() {
    auto* screen = controll();
    if (!screen || !screen->tableView) return;
    const bool notch = summaryHasNotch();
    const bool floating = isFloatingNavBar();
    ui::Float top = 0;
    ui::Float insetTop = 0;
    ui::Float insetBottom = 0;
    if (floating) {
        top = notch ? -44 : -20;
        insetTop = top;
    } else {
        top = 44;
        insetTop = notch ? 0 : -44;
        insetBottom = notch ? 0 : 44;
    }
    screen->tableViewToTopConstraint = top;
    screen->tableView->setContentInset({insetTop, 0, insetBottom, 0});
    screen->view().setNeedsLayout();
}

ui::Float DefaultSummuryViewCustomLayer::heightForRow(const ui::IndexPath&, ui::TableView&) {
    const auto checkout = checkoutModel();
    const auto method = checkout->shippingDetails ? checkout->shippingDetails->deliveryMethod : DeliveryMethods::none;
    if (method == DeliveryMethods::none) return 120;
    const bool digital = checkout->allProducts && !checkout->allProducts->filter("isDigitalProduct == true").isEmpty();
    if (!digital) return 150;
    return DeviceClass::screen() == DeviceTypes::iphone5 ? 250 : 220;
}

std::shared_ptr<ui::TableViewCell> DefaultSummuryViewCustomLayer::cellForRow(const ui::IndexPath& indexPath,
                                                                              ui::TableView& tableView) {
    const auto cell = tableView.dequeueReusableCell(DefaultPurchaseSummuryViewDataCell::reuseIdentifier, indexPath);
    const auto row = std::dynamic_pointer_cast<DefaultPurchaseSummuryViewDataCell>(cell);
    if (!row) return ui::View::make<ui::TableViewCell>();
    row->setData(*checkoutModel());
    return row;
}

void DefaultSummuryViewCustomLayer::setupBottomBar() {
    if (auto* screen = controll()) screen->setupBottomPanel();
}

void DefaultSummuryViewCustomLayer::scrollViewDidScroll(ui::ScrollView&) {
    if (auto* screen = controll()) screen->showHideNavigationBar();
}

void DefaultSummuryViewCustomLayer::acceptButtonAction() {
    if (const auto purchase = summaryPurchaseLayer()) purchase->placeOrder();
}

}  // namespace kartova

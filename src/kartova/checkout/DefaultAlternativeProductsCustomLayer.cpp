#include "kartova/checkout/DefaultAlternativeProductsCustomLayer.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"
#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/checkout/views/AlternativeProductCell.hpp"
#include "kartova/checkout/views/DefaultPurchaseAltProductsTableViewHeader.hpp"
#include "kartova/checkout/views/PurchaseAltProductsViewController.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "dispatch/MainQueue.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/views/TableView.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

namespace {

constexpr ui::Float alternativesTableTop = 48;
constexpr double alternativesDeleteDelay = 0.5;
constexpr ui::Float alternativesReplaceIconOffset = 10;

bool alternativesNotched() {
    const auto model = DeviceClass::screen();
    return model == DeviceTypes::iphoneX || model == DeviceTypes::iphoneXSMAX;
}

}  // namespace

std::optional<DefaultCheckoutProduct> DefaultAlternativeProductsCustomLayer::getMainProduct() const {
    return parameters ? parameters->product : std::nullopt;
}

std::optional<std::int64_t> DefaultAlternativeProductsCustomLayer::getMainProductMaxCount() const {
    return parameters ? parameters->maxQty : std::nullopt;
}

std::int64_t DefaultAlternativeProductsCustomLayer::getMainProductCount() const {
    if (newCount) return *newCount;
    const auto product = getMainProduct();
    return product && !product->isInvalidated() ? product->orderedCount() : 0;
}

std::string DefaultAlternativeProductsCustomLayer::getMainProductID() const {
    const auto product = getMainProduct();
    return product && !product->isInvalidated() ? product->productID() : std::string();
}

std::vector<Product> DefaultAlternativeProductsCustomLayer::getProducts() const {
    return parameters ? parameters->alternativeProducts : std::vector<Product>{};
}

Product DefaultAlternativeProductsCustomLayer::getProduct(std::int64_t index) const {
    if (!parameters || index < 0 || index >= static_cast<std::int64_t>(parameters->alternativeProducts.size())) {
        return Product();
    }
    return parameters->alternativeProducts[static_cast<std::size_t>(index)];
}

void DefaultAlternativeProductsCustomLayer::setupTableView(ui::TableView& tableView) {
    if (const auto screen = controll.lock()) {
        tableView.setDataSource(screen.get());
        tableView.setDelegate(screen.get());
        screen->tableViewToTopConstraint = alternativesTableTop;
    }
    registerCells(tableView);
    tableView.setRowHeight(productCellHeight());
    ThemeBindings::setT_backgroundColor(tableView, PurchaseTheme::backgroundColor);
}

void DefaultAlternativeProductsCustomLayer::registerCells(ui::TableView& tableView) {
    tableView.registerClass<AlternativeProductCell>(AlternativeProductCell::reuseIdentifier);
}

void DefaultAlternativeProductsCustomLayer::setupInitialQuantity() {
    const auto product = getMainProduct();
    newCount = product && !product->isInvalidated() ? std::optional(product->orderedCount()) : std::nullopt;
}

long DefaultAlternativeProductsCustomLayer::numberOfRows() const {
    return parameters ? static_cast<long>(parameters->alternativeProducts.size()) : 0;
}

ui::Float DefaultAlternativeProductsCustomLayer::productCellHeight() const {
    const auto screen = controll.lock();
    const ui::Float height = screen ? screen->view().frame().size.height : 0;
    return height / (alternativesNotched() ? 7.0 : 5.5);
}

ui::Float DefaultAlternativeProductsCustomLayer::productHeaderHeight() const {
    const auto screen = controll.lock();
    const ui::Float height = screen ? screen->view().frame().size.height : 0;
    return height / (alternativesNotched() ? 6.0 : 4.5);
}

void DefaultAlternativeProductsCustomLayer::reloadVisibleViews(std::int64_t quantity) {
    newCount = quantity;
    const auto screen = controll.lock();
    if (!screen || !screen->tableView) return;
    const auto visible = screen->tableView->indexPathsForVisibleRows();
    if (!visible.empty()) screen->tableView->reloadRows(visible, ui::RowAnimation::none);
}

std::shared_ptr<ui::TableViewCell> DefaultAlternativeProductsCustomLayer::cellForRow(const ui::IndexPath& indexPath,
                                                                                    ui::TableView& tableView) {
    auto cell = tableView.dequeueReusableCell(AlternativeProductCell::reuseIdentifier, indexPath);
    auto row = std::dynamic_pointer_cast<AlternativeProductCell>(cell);
    if (!row) return std::make_shared<ui::TableViewCell>();
    const auto product = getProduct(indexPath.row());
    const std::string id = product.isNull() || product.isInvalidated() ? std::string() : product.productId();
    row->setupCell(std::make_shared<BaseProductCellViewModel>(id, getMainProductCount()));
    return row;
}

void DefaultAlternativeProductsCustomLayer::didSelect(const ui::IndexPath& indexPath, ui::TableView& tableView) {
    auto* row = dynamic_cast<AlternativeProductCell*>(tableView.cellForRow(indexPath));
    if (!row || !row->viewModel) return;
    const auto mainProduct = getMainProduct();
    if (!mainProduct || mainProduct->isInvalidated()) return;
    const auto chosen = row->viewModel->product;
    const auto chosenId = row->viewModel->productId;
    const auto mainId = mainProduct->productID();
    const auto quantity = getMainProductCount();
    const auto screen = controll.lock();
    popScreen();
    if (const auto events = KovaEventManager::current()) {
        events->purchaseReplaceProduct(Json{{"focused_product_id", mainId}, {"new_product_id", chosenId}});
    }
    if (screen) {
        screen->reportRemoveFromCartEvent(mainId, CartEvent::Location::checkoutReplace, std::nullopt);
        screen->reportAddFromCartEvent(chosenId, CartEvent::Location::checkoutReplace, std::nullopt);
    }
    if (const auto checkout = checkoutLayer(); checkout && !chosen.isNull()) {
        checkout->changeProduct(chosen, *mainProduct, quantity);
    }
}

std::shared_ptr<ui::View> DefaultAlternativeProductsCustomLayer::initHeader(ui::TableView& tableView) {
    const auto screen = controll.lock();
    auto header = DefaultPurchaseAltProductsTableViewHeader::initFromNib();
    if (!header) return nullptr;
    header->setFrame({0, 0, tableView.frame().size.width, productHeaderHeight()});
    newCount.reset();
    if (const auto product = getMainProduct(); product && !product->isInvalidated()) {
        header->setData(*product, getMainProductMaxCount(), getMainProductCount());
    }
    ui::setSharedElementId(*header, "header");
    if (screen) screen->header = header;
    return header;
}

void DefaultAlternativeProductsCustomLayer::scrollDidScroll(ui::ScrollView& scrollView) {
    const auto screen = controll.lock();
    if (!screen) return;
    const bool nearTop = scrollView.contentOffset().y <= alternativesReplaceIconOffset;
    std::weak_ptr<DefaultPurchaseAltProductsTableViewHeader> weakHeader = screen->header;
    ui::View::animate(0.15, 0, ui::animationCurveEaseOut | ui::animationBeginFromCurrentState, [weakHeader, nearTop] {
        const auto header = weakHeader.lock();
        if (!header) return;
        if (nearTop) {
            header->showReplaceImageView();
        } else {
            header->hideReplaceImageView();
        }
    });
    ui::endEditing(screen->view(), true);
}

void DefaultAlternativeProductsCustomLayer::close() {
    const auto screen = controll.lock();
    const bool commentChanged = screen && screen->header && screen->header->commentHasChanged;
    // Read before the pop: the list may build a fresh header (and so reset the quantity) as
    // the screen goes.
    const auto quantity = getMainProductCount();
    popScreen();
    changeQty(quantity, false, commentChanged);
    if (const auto events = KovaEventManager::current()) {
        events->purchaseZoomOutProduct(Json{{"product_id", getMainProductID()}});
    }
}

void DefaultAlternativeProductsCustomLayer::changeQty(std::int64_t quantity, bool andPop, bool commentChanged) {
    if (andPop) popScreen();
    const auto checkout = checkoutLayer();
    if (!checkout) return;
    const auto productId = getMainProductID();
    if (checkout->quantityOfProduct(productId) != quantity) {
        checkout->changeQuantityOfProduct(productId, quantity);
        if (andPop) {
            if (const auto events = KovaEventManager::current()) {
                events->purchaseZoomOutProduct(Json{{"product_id", productId}});
            }
        }
    }
    if (commentChanged) checkout->changeComment();
}

void DefaultAlternativeProductsCustomLayer::enterDeleteMode() {
    popScreen();
    const auto productId = getMainProductID();
    const auto checkout = checkoutLayer();
    std::weak_ptr<DefaultCheckoutViewCustomLayer> weakCheckout = checkout;
    // Queued first, so the pop has begun before the delay is counted.
    dispatch::MainQueue::shared().async([weakCheckout, productId] {
        Utilities::delay(alternativesDeleteDelay, [weakCheckout, productId] {
            if (const auto layer = weakCheckout.lock()) layer->enterDeleteMode(productId);
        });
    });
}

std::shared_ptr<DefaultCheckoutViewCustomLayer> DefaultAlternativeProductsCustomLayer::checkoutLayer() const {
    const auto root = CustomizationLayer::current();
    const auto purchase =
        root ? std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(root->purchaseCustomizationLayer()) : nullptr;
    return purchase ? purchase->checkoutLayer : nullptr;
}

void DefaultAlternativeProductsCustomLayer::popScreen() {
    const auto screen = controll.lock();
    if (!screen) return;
    if (auto* navigation = screen->navigationController(); navigation && navigation->topViewController() == screen.get()) {
        navigation->popViewController(true);
    }
}

}  // namespace kartova

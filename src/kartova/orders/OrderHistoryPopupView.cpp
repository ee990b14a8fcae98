#include "kartova/orders/OrderHistoryPopupView.hpp"

#include "kartova/orders/DefaultOrderCustomizationLayer.hpp"
#include "kartova/orders/DefaultOrderHistoryPopupCustomizationLayer.hpp"

namespace kartova {

OrderHistoryPopupView::OrderHistoryPopupView(const ui::Rect& frame) : ui::View(frame) {
    if (auto layer = DefaultOrderCustomizationLayer::active()) customizationLayer = layer->orderPopupCustomizationLayer;
    // Without an order layer (a view drawn on its own) the views share one layer for the process.
    static const auto fallback = std::make_shared<DefaultOrderHistoryPopupCustomizationLayer>();
    if (!customizationLayer) customizationLayer = fallback;
}

std::shared_ptr<OrderHistoryPopupView> OrderHistoryPopupView::create(const ui::Rect& frame) {
    auto view = ui::View::make<OrderHistoryPopupView>(frame);
    view->attach();
    view->setupTableView();
    return view;
}

std::shared_ptr<OrderHistoryPopupView> OrderHistoryPopupView::createFromCoder() {
    auto view = ui::View::make<OrderHistoryPopupView>();
    view->attach();
    return view;
}

void OrderHistoryPopupView::attach() {
    customizationLayer->setCustomizationLayer(std::static_pointer_cast<OrderHistoryPopupView>(shared_from_this()));
}

void OrderHistoryPopupView::layoutSubviews() {
    ui::View::layoutSubviews();
    setupTableView();
}

void OrderHistoryPopupView::setupTableView() {
    if (tableView) {
        tableView->setFrame(bounds());
        return;
    }
    tableView = ui::View::make<ui::TableView>(bounds());
    tableView->setAccessibilityIdentifier("OrderHistoryPopupView_tableView");
    tableView->setShowsVerticalScrollIndicator(false);
    tableView->setShowsHorizontalScrollIndicator(false);
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    customizationLayer->registerCells(*tableView);
    // The order header must be known before the table first asks for it.
    customizationLayer->registerHeaders();
    tableView->setBackgroundColor(ui::Color::clear());
    addSubview(tableView);
    customizationLayer->setupTableView();
}

long OrderHistoryPopupView::numberOfSections(ui::TableView&) { return 4; }

long OrderHistoryPopupView::numberOfRowsInSection(ui::TableView&, long section) {
    if (section != 3) return 1;
    const auto& order = customizationLayer->orderObject;
    return order && !order->isInvalidated() ? static_cast<long>(order->products().count()) : 0;
}

std::shared_ptr<ui::TableViewCell> OrderHistoryPopupView::cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    return customizationLayer->cellForItem(table, indexPath);
}

std::optional<ui::Float> OrderHistoryPopupView::heightForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    return customizationLayer->heightForRowAtIndexPath(table, indexPath);
}

std::optional<ui::Float> OrderHistoryPopupView::heightForHeaderInSection(ui::TableView& table, long section) {
    return customizationLayer->heightForHeaderInSection(table, section);
}

std::optional<ui::Float> OrderHistoryPopupView::heightForFooterInSection(ui::TableView&, long) { return 0; }

std::shared_ptr<ui::View> OrderHistoryPopupView::viewForHeaderInSection(ui::TableView& table, long section) {
    return customizationLayer->viewForHeaderInSection(table, section);
}

std::shared_ptr<ui::View> OrderHistoryPopupView::viewForFooterInSection(ui::TableView&, long) { return nullptr; }

}  // namespace kartova

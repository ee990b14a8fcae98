#include "kartova/orders/OrderHistoryPopupView.hpp"

#include "kartova/elements/widgets/FadingTableView.hpp"
#include "kartova/orders/DefaultOrderCustomizationLayer.hpp"
#include "kartova/orders/DefaultOrderHistoryHeader.hpp"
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
    // The popup is shorter than the order's details: the row under its bottom edge fades out
    // instead of ending in a line cut through its text.
    auto fading = ui::View::make<FadingTableView>(bounds());
    fading->initMask();
    tableView = fading;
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
    auto view = customizationLayer->viewForHeaderInSection(table, section);
    if (auto* header = dynamic_cast<DefaultOrderHistoryHeader*>(view.get()); header && header->orderStatusView) {
        // Kept over the bar's redraws, so every bar of this header draws the steps' images.
        header->orderStatusView->delegate = std::dynamic_pointer_cast<SteppedProgressBarDelegate>(shared_from_this());
    }
    return view;
}

std::shared_ptr<const ui::Image> OrderHistoryPopupView::progressBarImageAtIndex(SteppedProgressBar& bar, int index) {
    return customizationLayer->progressImage(index, bar);
}

std::shared_ptr<ui::View> OrderHistoryPopupView::viewForFooterInSection(ui::TableView&, long) { return nullptr; }

}  // namespace kartova

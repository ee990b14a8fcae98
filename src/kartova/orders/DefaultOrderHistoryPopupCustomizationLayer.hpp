#pragma once

#include "kartova/orders/DefaultOrderHistoryCustomizationLayer.hpp"

#include <memory>

namespace kartova {

class OrderHistoryPopupView;

/// The order details layer fitted into a popup: the same four sections and cells, with the
/// order header over the price summary, titled delivery and product sections and fixed heights.
/// The order layer keeps one for the life of the process; every popup view attaches itself to
/// it and the layer serves the one made last.
class DefaultOrderHistoryPopupCustomizationLayer : public DefaultOrderHistoryCustomizationLayer {
public:
    static constexpr double summaryHeaderHeight = 220;
    static constexpr double titleHeaderHeight = 50;
    static constexpr double deliveryRowHeight = 130;
    static constexpr double productRowHeight = 120;

    DefaultOrderHistoryPopupCustomizationLayer();
    ~DefaultOrderHistoryPopupCustomizationLayer() override;

    /// The popup view served now. It and the layer hold each other; the order layer drops it
    /// when it goes.
    std::shared_ptr<OrderHistoryPopupView> popupView;

    /// Attaches `view`, dropping the one served before.
    virtual void setCustomizationLayer(const std::shared_ptr<OrderHistoryPopupView>& view);
    virtual void setupCellHeights() {}
    /// The popup view's table: no selection, no indicator or separators, clear, 36 points free
    /// below the last row.
    virtual void setupTableView();
    using DefaultOrderHistoryCustomizationLayer::registerCells;
    virtual void registerCells() {}
    /// The order header under `orderTopHeaderId` on the popup view's table.
    virtual void registerHeaders();

    /// Section 0: the table's order header as it comes (no date, number or status filled in);
    /// 1 and 3: a title label as wide as the table and 50 high; none for the others.
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, long section) override;
    double heightForHeaderInSection(ui::TableView& tableView, long section) override;
    /// Section 2: the comment wrapped at the popup's width (none without a comment).
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    /// The base's comment row, its text wrapping in the narrower popup.
    std::shared_ptr<ui::TableViewCell> cellForCommentSection(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    /// Keeps the order and reloads the attached popup view's table.
    void setData(const Order& order) override;
};

}  // namespace kartova

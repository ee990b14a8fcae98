#pragma once

#include "kartova/carts/Order.hpp"
#include "kartova/orders/ConfirmationPopTip.hpp"
#include "ui/core/IndexPath.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class Action;
class SteppedProgressBar;

/// Posted, with no object, once an order's products are in the new basket; the shelf opens its
/// basket for it.
inline constexpr const char* OpenCartNotification = "OpenCartNotification";

/// The replaceable half of the order details: holds the order shown, fills the details table's
/// four sections (price summary, delivery, comment, products), decides the actions an order
/// offers and runs an action's confirmation.
class DefaultOrderHistoryCustomizationLayer {
public:
    std::string orderSummaryId = "DefaultOrderPopupSummaryCell";
    std::string orderDeliveryId = "DefaultOrderHistoryDeliveryCell";
    std::string orderDeliveryStandardId = "DefaultOrderHistoryDeliveryStandardCell";
    std::string orderProductId = "DefaultOrderProductCell";
    std::string orderTopHeaderId = "DefaultOrderHistoryHeader";
    std::string orderTopHeaderNib = "DefaultOrderHistoryHeader";
    std::string orderCommentCellId = "DefaultOrderHistoryCommentCell";

    DefaultOrderHistoryCustomizationLayer();
    virtual ~DefaultOrderHistoryCustomizationLayer();

    std::optional<Order> orderObject;
    /// Shared by every confirmation of this layer (made at the first).
    std::shared_ptr<ConfirmationPopTip> confirmationPopTip;

    /// Only the theme text "true" counts.
    virtual bool shouldUseWhiteBackgroundForOrderDetails() const;
    virtual void registerCells(ui::TableView& tableView);
    virtual long numberOfSections() const { return 4; }
    virtual long numberOfRowsInSection(long section) const;
    virtual std::shared_ptr<ui::TableViewCell> cellForItem(ui::TableView& tableView, const ui::IndexPath& indexPath);
    virtual std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, long section);
    virtual double heightForHeaderInSection(ui::TableView& tableView, long section);
    virtual double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath);
    virtual std::shared_ptr<ui::TableViewCell> cellForCommentSection(ui::TableView& tableView, const ui::IndexPath& indexPath);
    virtual std::shared_ptr<ui::TableViewCell> cellForSummarySection(ui::TableView& tableView, const ui::IndexPath& indexPath);
    /// The key (not the text) of the delivery section's title.
    virtual std::string getOrderDeliveryTitle() const;
    /// Where, when, and how paid, one line each.
    virtual std::string deliveryString(const Order& order) const;
    /// Where (the address, or the pick-up store's address) and when (the slot, or the pick-up
    /// day) of the order's delivery; empty texts where the order does not say.
    static std::pair<std::string, std::string> deliveryPlaceAndTime(const Order& order);
    /// How the order was paid, as the shopper reads it: the card's brand and last digits
    /// ("Visa \u2022\u2022\u2022\u2022 2243"), else the server's wording.
    static std::string paymentText(const Order& order);
    /// A payment card as the shopper reads it wherever it is named: its brand as printed on it
    /// and its last digits behind four dots.
    static std::string cardText(const std::optional<std::string>& type, const std::string& lastDigits);
    virtual std::shared_ptr<ui::TableViewCell> cellForDeliverySection(ui::TableView& tableView, const ui::IndexPath& indexPath);
    virtual std::shared_ptr<ui::TableViewCell> cellForProductSection(ui::TableView& tableView, const ui::IndexPath& indexPath);
    virtual std::shared_ptr<ui::View> createSectionTitleHeader(ui::TableView& tableView, long section);
    virtual void setData(const Order& order);

    /// The actions of an editable order: add to basket, edit, cancel (when the platform
    /// allows it), then the support action. A cancelled order offers neither edit nor cancel.
    std::vector<std::shared_ptr<Action>> ableToDeleteOrEditActions() const;
    /// Any other order: add to basket, the receipt (not on `halvessa`), the support action.
    std::vector<std::shared_ptr<Action>> basicOrderActions() const;
    /// Chat on `halvessa`, else call the service number.
    std::vector<std::shared_ptr<Action>> getSupportServicesActions() const;

    static std::shared_ptr<Action> addToBasketAction(const Order& order);
    static std::shared_ptr<Action> editOrderAction(const Order& order);
    static std::shared_ptr<Action> cancelOrderAction(const Order& order);
    static std::shared_ptr<Action> openRecieptAction(const Order& order);
    static std::shared_ptr<Action> chatWithServiceAction();
    static std::shared_ptr<Action> callServiceNumberAction();

    /// Shows the action's question next to `rect` of `view`; a yes runs the action, a failure
    /// stays on screen for 3 seconds (the cancel error text) before the bubble closes.
    void executeWithConfirmation(const std::shared_ptr<Action>& action, ui::View& view, const ui::Rect& rect,
                                 std::function<void(ConfirmationState)> completion);
    /// A step image of the header's bar (a cancelled order's bar is cut to one point).
    std::shared_ptr<const ui::Image> progressImage(int index, SteppedProgressBar& progressBar);
    /// The theme's style number, 0 (full screen) unless it is a decimal integer.
    int orderHistoryModalPresentationStyle() const;
};

}  // namespace kartova

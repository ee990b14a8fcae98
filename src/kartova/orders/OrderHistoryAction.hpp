#pragma once

#include "kartova/carts/Order.hpp"
#include "kartova/orders/Action.hpp"

#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace kartova {

/// What an order action stands for; the order is the live record of the user database.
struct OrderHistoryActionType {
    enum class Kind { edit, addToCalendar, addToBasket, cancel, openURL, openReciept, callServiceNumber, chatService, none };
    Kind kind = Kind::none;
    std::optional<Order> order;
    std::optional<std::string> url;

    static OrderHistoryActionType make(Kind kind, std::optional<Order> order = std::nullopt) { return {kind, std::move(order), {}}; }
};

/// An action of an order's strip that also carries its command. Both commands of the base do
/// nothing; callers run them on a subclass.
class OrderHistoryAction : public Action {
public:
    OrderHistoryActionType actionType;

    virtual void execute() {}
    /// Runs the confirmed command and reports its success once, on the main thread.
    virtual void executeWithConfirmation(std::function<void(bool)> /*completion*/) {}
};

/// The order actions as every retailer's order screens run them: cancel on the server, copy the
/// order into a new active basket, show the receipt, call the service.
class DefaultOrderHistoryAction : public OrderHistoryAction {
public:
    /// The built-in service number, used when the home page stored none.
    static constexpr const char* defaultServiceNumber = "077-5558020";

    /// The header's button look (font and colours looked up once).
    DefaultOrderHistoryAction();

    void execute() override;
    void executeWithConfirmation(std::function<void(bool)> completion) override;

    virtual void callServiceNumber();
    virtual void openReciept(const Order& order);
    virtual void addToBasket(const Order& order);

    /// The quantity an order line adds: its available quantity read as a decimal, rounded to the
    /// product's sale step when it has one; 1 when missing or unreadable; none for zero or less
    /// (the line is skipped).
    static std::optional<double> basketQuantity(const OrderProduct& line, std::optional<double> saleStep);
    /// The service number's link, "tel://" and the number.
    static std::string serviceNumberLink();
};

}  // namespace kartova

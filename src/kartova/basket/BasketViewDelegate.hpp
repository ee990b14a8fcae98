#pragma once

#include "kartova/analytics/CartEvent.hpp"
#include "ui/core/UiForward.hpp"

#include <string>

namespace kartova {

class Cart;

/// The shelf screen's side of the basket panel: everything that leaves the basket. Held by the
/// panel and by every cart page; called on the main thread.
class BasketViewDelegate {
public:
    virtual ~BasketViewDelegate() = default;
    virtual bool basketIsScrollEnabled() = 0;
    virtual void basketDidSelectProduct(const std::string& productID) = 0;
    virtual void basketDidRemoveProduct(const std::string& productID) = 0;
    virtual void basketNeedUpdateShelf() = 0;
    virtual void basketNeedHidePicker() = 0;
    virtual void reportRemoveFromCartEvent(const std::string& productID, CartEvent::Location location,
                                           CartEvent::Gesture gesture) = 0;
    virtual void didEndChangingCartName() = 0;
    virtual void basketDidClosePickerBasket() = 0;
    virtual void buyProducts() = 0;
    virtual void basketAccessAlert() = 0;
    virtual void showShareContactView() = 0;
    virtual void cartViewTapGestureHandler(ui::GestureRecognizer& gesture) = 0;
    /// Milliseconds since 1970 of the shelf screen's time mark.
    virtual double startTimeStamp() const = 0;
};

/// The shelf screen's side of the carts carousel.
class BasketEngineViewDelegate {
public:
    virtual ~BasketEngineViewDelegate() = default;
    virtual void basketEngineWillChangeActiveBasket(const Cart& basket) = 0;
    virtual void reportRemoveFromCartEvent(const std::string& productID, CartEvent::Location location,
                                           CartEvent::Gesture gesture) = 0;
};

}  // namespace kartova

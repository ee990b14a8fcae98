#pragma once

#include "kartova/carts/Cart.hpp"

#include "ui/views/View.hpp"

#include <cstdint>
#include <functional>
#include <optional>

namespace kartova {

/// The basket panel at the bottom of the shelf. Only what the shelf asks of it so far: reloading
/// its baskets, recalculating the price and the buy button's in-progress look; the panel's
/// pages, cart picker and gestures come with the basket subsystem.
class BasketView : public ui::View {
public:
    BasketView();
    const char* typeName() const override { return "BasketView"; }

    /// Reloads the baskets (closing the cart picker when asked).
    void reloadData(bool closeCartPicker, bool animated);
    /// Recalculates the focused basket's price and the buy button's state.
    void calculatePrice(bool checkDate, std::function<void()> completion);
    /// The buy button shows that basket changes are on their way.
    void setBuyButtonInProgress(bool animated);
    bool buyButtonInProgress() const { return buyButtonInProgress_; }

    /// The basket of the focused cart page; none when no page is focused.
    std::optional<Cart> focusedBasket() const { return focusedBasket_; }
    void setFocusedBasket(std::optional<Cart> basket) { focusedBasket_ = std::move(basket); }

    std::int64_t reloadCount() const { return reloadCount_; }
    std::int64_t priceCalculationCount() const { return priceCalculationCount_; }

private:
    std::optional<Cart> focusedBasket_;
    bool buyButtonInProgress_ = false;
    std::int64_t reloadCount_ = 0;
    std::int64_t priceCalculationCount_ = 0;
};

}  // namespace kartova

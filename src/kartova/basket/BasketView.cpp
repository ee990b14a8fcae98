#include "kartova/basket/BasketView.hpp"

namespace kartova {

BasketView::BasketView() = default;

void BasketView::reloadData(bool /*closeCartPicker*/, bool /*animated*/) { ++reloadCount_; }

void BasketView::calculatePrice(bool /*checkDate*/, std::function<void()> completion) {
    ++priceCalculationCount_;
    buyButtonInProgress_ = false;
    if (completion) completion();
}

void BasketView::setBuyButtonInProgress(bool /*animated*/) { buyButtonInProgress_ = true; }

}  // namespace kartova

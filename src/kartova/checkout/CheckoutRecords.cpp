#include "kartova/checkout/CheckoutRecords.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

Json DefaultCheckoutGiftCard::getParameters() const {
    // Each amount under the key named after it: the header reads them back by those names.
    return {{numberKey, cardNumber}, {currentAmountKey, currentAmount}, {leftAmountKey, leftAmount},
            {usedAmountKey, usedAmount}};
}

}  // namespace kartova

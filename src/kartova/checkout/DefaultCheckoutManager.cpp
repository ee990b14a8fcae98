#include "kartova/checkout/DefaultCheckoutManager.hpp"

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"

namespace kartova {

DefaultCheckoutManager& DefaultCheckoutManager::manager() {
    static DefaultCheckoutManager shared;
    return shared;
}

std::shared_ptr<DefaultCheckoutDataModel> DefaultCheckoutManager::current() const {
    if (!purchaseArray.empty() && purchaseArray.front()) return purchaseArray.front();
    return std::make_shared<DefaultCheckoutDataModel>();
}

}  // namespace kartova

#include "kartova/checkout/DefaultCheckoutManager.hpp"

#include "foundation/SharedInstances.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"

namespace kartova {

DefaultCheckoutManager& DefaultCheckoutManager::manager() {
    static DefaultCheckoutManager* const shared = [] {
        auto* made = new DefaultCheckoutManager;  // never destroyed: checkouts may outlive statics
        foundation::registerSharedInstanceReset("kartova.DefaultCheckoutManager",
                                                [made] { made->purchaseArray.clear(); });
        return made;
    }();
    return *shared;
}

std::shared_ptr<DefaultCheckoutDataModel> DefaultCheckoutManager::current() const {
    if (!purchaseArray.empty() && purchaseArray.front()) return purchaseArray.front();
    return std::make_shared<DefaultCheckoutDataModel>();
}

}  // namespace kartova

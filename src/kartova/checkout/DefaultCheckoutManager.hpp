#pragma once

#include <memory>
#include <vector>

namespace kartova {

class DefaultCheckoutDataModel;

/// The checkouts in progress; the first one is the current checkout.
class DefaultCheckoutManager {
public:
    static DefaultCheckoutManager& manager();

    std::vector<std::shared_ptr<DefaultCheckoutDataModel>> purchaseArray;

    /// The first checkout, or a fresh empty one that is not added to the list.
    std::shared_ptr<DefaultCheckoutDataModel> current() const;
};

}  // namespace kartova

#pragma once

#include <memory>

namespace kartova {

class DefaultCheckoutDataModel;

/// The checkout page's layer, as far as the purchase flow reaches it: the checkout it shows,
/// held weakly, and the reset when the flow ends.
class DefaultCheckoutViewCustomLayer {
public:
    virtual ~DefaultCheckoutViewCustomLayer() = default;

    std::weak_ptr<DefaultCheckoutDataModel> currentPurchase;

    /// Empties the checkout store and lets the checkout go.
    virtual void reset();
};

}  // namespace kartova

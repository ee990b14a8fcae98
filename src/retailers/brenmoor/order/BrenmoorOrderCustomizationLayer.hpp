#pragma once

#include "kartova/orders/DefaultOrderCustomizationLayer.hpp"

namespace kartova {

/// Brenmoor's order layer: everything of the default one (loading and following the orders,
/// selection, the details, steps, status texts and step images), with the variant's cards in
/// the carousels: `BrenmoorOrderCardFrameCell` for an order, `BrenmoorOrderViewEmptyFrameCell`
/// when the shopper has none. The inherited createOrderCell and createEmptyCell dequeue by the
/// identifiers registered here, and hand the order to the card, which keeps a recycled card that
/// already shows that stored order as it is. Made once by the variant's root. Main thread.
class BrenmoorOrderCustomizationLayer : public DefaultOrderCustomizationLayer {
public:
    /// The default registrations, then the variant's cards under the same identifiers.
    void registerCells(OrderViewController& carousel) override;
};

}  // namespace kartova

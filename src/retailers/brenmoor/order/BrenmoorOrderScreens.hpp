#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// The Brenmoor order cards as the home page's recent orders show them: a carousel of the
/// variant's cards in a band of that section's size. "Brenmoor/BrenmoorOrderCardFrameCell" is
/// centred on an order on its way, ".Provided" on a delivered one, ".Canceled" on a cancelled
/// one; "Brenmoor/BrenmoorOrderViewEmptyFrameCell" is a shopper without orders. The orders are
/// the generic carousel's sample ("Orders/OrderViewController"), installed through its fixture
/// when one is registered.
void registerBrenmoorOrderScreens(ui::ScreenRegistry& registry);

}  // namespace kartova

#include "retailers/brenmoor/home/BrenmoorHomeCells.hpp"

#include "kartova/home/cells/HomeCells.hpp"
#include "retailers/brenmoor/home/BrenmoorDeliveryOptionsCell.hpp"
#include "retailers/brenmoor/home/BrenmoorGreetingsCell.hpp"
#include "retailers/brenmoor/home/BrenmoorHomepageOrderHistoryCell.hpp"
#include "retailers/brenmoor/home/BrenmoorStoresCell.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

void registerBrenmoorHomeCellNibs(ui::ScreenRegistry& registry) {
    registerHomeCellNibs(registry);

    // The greeting and the recent orders.
    BrenmoorGreetingsCell::registerNib(registry);
    BrenmoorHomepageOrderHistoryCell::registerNib(registry);

    // The delivery options ("BrenmoorDeliveryOptionsCell").
    BrenmoorDeliveryOptionsCell::registerNib(registry);

    // The nearest store ("BrenmoorStoresCell").
    BrenmoorStoresCell::registerNib(registry);
}

}  // namespace kartova

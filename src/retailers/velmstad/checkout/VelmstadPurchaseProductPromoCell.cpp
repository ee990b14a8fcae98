#include "retailers/velmstad/checkout/VelmstadPurchaseProductPromoCell.hpp"

#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

void VelmstadPurchaseProductPromoCell::registerNib(ui::ScreenRegistry& registry) {
    if (registry.hasNib(nibName)) return;
    registry.registerNib(nibName, [](std::any&) -> std::shared_ptr<ui::View> {
        return ui::View::make<VelmstadPurchaseProductPromoCell>();
    });
}

}  // namespace kartova

#include "kartova/checkout/views/CheckoutAmountsView.hpp"

#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

std::shared_ptr<CheckoutAmountsView> CheckoutAmountsView::loadFromNib() {
    auto& registry = ui::ScreenRegistry::shared();
    if (!registry.hasNib(nibName)) return nullptr;
    return registry.loadNib<CheckoutAmountsView>(nibName);
}

}  // namespace kartova

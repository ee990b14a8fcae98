#include "retailers/velmstad/VelmstadCustomizationLayer.hpp"

#include "retailers/velmstad/checkout/VelmstadPurchaseProductPromoCell.hpp"
#include "retailers/velmstad/leaflet/VelmstadRichContentView.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

std::shared_ptr<RichContentView> VelmstadRichContentCustomizationLayer::getRichContentView() {
    return RichContentView::create<VelmstadRichContentView>(false, false);
}

VelmstadCustomizationLayer::VelmstadCustomizationLayer() {
    richContentCustomizationLayer_ = std::make_shared<VelmstadRichContentCustomizationLayer>();
    registerVelmstadNibs(ui::ScreenRegistry::shared());
}

void registerVelmstadNibs(ui::ScreenRegistry& registry) { VelmstadPurchaseProductPromoCell::registerNib(registry); }

}  // namespace kartova

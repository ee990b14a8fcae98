#include "retailers/velmstad/VelmstadCustomizationLayer.hpp"

#include "retailers/velmstad/leaflet/VelmstadRichContentView.hpp"

namespace kartova {

std::shared_ptr<RichContentView> VelmstadRichContentCustomizationLayer::getRichContentView() {
    return RichContentView::create<VelmstadRichContentView>(false, false);
}

VelmstadCustomizationLayer::VelmstadCustomizationLayer() {
    richContentCustomizationLayer_ = std::make_shared<VelmstadRichContentCustomizationLayer>();
}

}  // namespace kartova

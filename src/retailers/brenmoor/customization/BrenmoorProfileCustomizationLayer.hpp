#pragma once

#include "kartova/customization/ProfileCustomizationLayerProtocol.hpp"

namespace kartova {

/// The Brenmoor profile layer: its address popup comes fully set up.
class BrenmoorProfileCustomizationLayer : public DefaultProfileCustomizationLayer {
public:
    static constexpr const char* addressPopupNibName = "BrenmoorAddressPopup";
    std::shared_ptr<DefaultAddressPopup> getCustomAddressPopupView(std::shared_ptr<KovaAddressPopupViewModel> model) override;
};

}  // namespace kartova

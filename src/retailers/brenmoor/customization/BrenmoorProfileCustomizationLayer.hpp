#pragma once

#include "kartova/customization/ProfileCustomizationLayerProtocol.hpp"

namespace kartova {

/// The Brenmoor profile layer: its address popup comes fully set up, every tab shows its title,
/// and the orders tab follows the favourite stores ahead of addresses and cards.
class BrenmoorProfileCustomizationLayer : public DefaultProfileCustomizationLayer {
public:
    static constexpr const char* addressPopupNibName = "BrenmoorAddressPopup";
    std::shared_ptr<DefaultAddressPopup> getCustomAddressPopupView(std::shared_ptr<KovaAddressPopupViewModel> model) override;
    ProfileBottomBarTextMode bottonTabBarTextMode() override { return ProfileBottomBarTextMode::always; }
    /// stores (by its switch), orders, adresses and creditCard (by theirs); membership is taken
    /// out and any other key is left as it was.
    void cofigurateTabBarOrder() override;
    /// The whole sign-out, ending on the splash.
    void logout() override;

    // The address page's cards.
    /// BrenmoorAddressCardFrameCell.
    ReusebleCellClass<KovaAddressCardCell> getCustomAddressCardView() override;
};

}  // namespace kartova

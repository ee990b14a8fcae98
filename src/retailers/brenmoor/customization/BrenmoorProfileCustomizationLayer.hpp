#pragma once

#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

namespace kartova {

/// The Brenmoor profile layer: its own navigation-bar buttons (menu and edit profile at the
/// leading end, back at the trailing end), its address popup comes fully set up, every tab
/// shows its title, the orders tab follows the favourite stores ahead of addresses and cards,
/// cards are added on the card processor's page, and signing out is the whole sign-out.
class BrenmoorProfileCustomizationLayer : public DefaultProfileCustomizationLayer {
public:
    static constexpr const char* addressPopupNibName = "BrenmoorAddressPopup";
    static constexpr ui::Size buttonsBarSize{110, 44};
    static constexpr ui::Size buttonSize{44, 44};

    /// The back button, one instance for every profile screen.
    std::vector<std::shared_ptr<ui::View>> getCustomRightViewsForNavBar() override;
    /// The bar of the menu and edit-profile buttons, one instance for every profile screen.
    std::vector<std::shared_ptr<ui::View>> getCustomLeftViewsForNavBar() override;
    /// On a profile screen: closes it, or opens its settings when the root layer reverses the
    /// bar's items.
    void performCustomActionOnRightViewTapped(ui::ViewController& vc, const ProfileLayerParams& params) override;
    /// On a profile screen: the button of the bar under the recorded tap point (edit profile
    /// wins on the edge the two share) shrinks and returns with a haptic, then acts.
    void performCustomActionOnLeftViewTapped(ui::ViewController& vc, const ProfileLayerParams& params) override;
    ProfileBottomBarTextMode bottonTabBarTextMode() override { return ProfileBottomBarTextMode::always; }
    /// stores (by its switch), orders, adresses and creditCard (by theirs); membership is taken
    /// out and any other key is left as it was.
    void cofigurateTabBarOrder() override;
    std::shared_ptr<DefaultAddressPopup> getCustomAddressPopupView(std::shared_ptr<KovaAddressPopupViewModel> model) override;
    /// The same card cell as every retailer's.
    ReusebleCellClass<CreditCardCell> getCustomCreditCardView() override;
    /// A new card, always, on the card processor's page pushed over the card page (which hears
    /// of the card); nothing without a navigation stack.
    void addCreditCardAction(CreditCardViewController& vc, const std::optional<UserCreditCard>& cardObject) override;
    /// The whole sign-out: everything local at once, the server told on the side, the host
    /// told when the local part is done, and the splash.
    void logout() override;

    // The address page's cards.
    /// BrenmoorAddressCardFrameCell.
    ReusebleCellClass<KovaAddressCardCell> getCustomAddressCardView() override;

    const std::shared_ptr<ui::View>& buttonsBar();
    const std::shared_ptr<ui::Button>& menuButton();
    const std::shared_ptr<ui::Button>& editProfileButton();
    const std::shared_ptr<ui::Button>& backButton();

private:
    // The buttons' places for the bar's current reading direction.
    void layOutButtons();

    std::shared_ptr<ui::View> buttonsBar_;
    std::shared_ptr<ui::Button> menuButton_;
    std::shared_ptr<ui::Button> editProfileButton_;
    std::shared_ptr<ui::Button> backButton_;
};

}  // namespace kartova

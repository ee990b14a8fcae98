#pragma once

#include "ui/core/UiForward.hpp"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class CreditCardCell;
class CreditCardViewController;
class DefaultAddressPopup;
class KovaAddressCardCell;
class KovaAddressPopupViewModel;
class KovaMembershipCardCell;
class KovaMembershipPopup;
class KovaEditUserPopup;
class KovaOrderViewCell;
class KovaStoreCardCell;
class ProfileViewController;
class UserCreditCard;
template <class Base>
struct ReusebleCellClass;

/// The parameter maps the profile screen and its pages hand to the layer.
using ProfileLayerParams = std::map<std::string, std::any, std::less<>>;

/// How the profile screen's bottom tabs show their titles.
enum class ProfileBottomBarTextMode : int {
    /// Icons only, each inset 6 points from the top and -6 from the bottom.
    hidden = 0,
    /// Only the tab being selected gets its title.
    selectedOnly = 1,
    /// Every tab gets its title.
    always = 2,
};
/// Only 0, 1 and 2 make a mode.
std::optional<ProfileBottomBarTextMode> profileBottomBarTextModeFromRaw(int raw);

/// The keys of the profile screen's tabs in its tab-order map.
struct ProfileTabKeys {
    static constexpr const char* stores = "stores";
    static constexpr const char* adresses = "adresses";
    static constexpr const char* creditCard = "creditCard";
    static constexpr const char* membership = "membership";
    static constexpr const char* orders = "orders";
    static constexpr const char* preferences = "preferences";
};

/// How the profile screen and its account pages look and behave for a retailer: the screen
/// itself, its tab order, its navigation-bar views and their taps, and the popups, cards, hint
/// texts and screens of the pages. Main thread only.
///
/// The slot of the global customization layer holds this interface; callers that need the
/// class's own operations reach the instance through `DefaultProfileCustomizationLayer::active()`.
class ProfileCustomizationLayerProtocol {
public:
    virtual ~ProfileCustomizationLayerProtocol() = default;

    virtual std::vector<std::shared_ptr<ui::View>> getCustomRightViewsForNavBar() = 0;
    virtual std::vector<std::shared_ptr<ui::View>> getCustomLeftViewsForNavBar() = 0;
    virtual void configureAdditionalTabs() = 0;
    /// Writes the tab-order map (`tabBarDict`) of the held profile screen.
    virtual void cofigurateTabBarOrder() = 0;
    virtual ProfileBottomBarTextMode bottonTabBarTextMode() = 0;
    /// A fresh profile screen in `profileVC`.
    virtual void setupProfileViewController() = 0;
    /// The address entry popup for `model`; none when its nib is not registered.
    virtual std::shared_ptr<DefaultAddressPopup> getCustomAddressPopupView(std::shared_ptr<KovaAddressPopupViewModel> model) = 0;
    virtual ReusebleCellClass<KovaAddressCardCell> getCustomAddressCardView() = 0;
    virtual std::string getCustomActiveAdressHintString() = 0;
    virtual std::string getCustomNoDeliveryAddressHintString() = 0;
    virtual std::optional<ReusebleCellClass<KovaStoreCardCell>> getCustomStoreCardView() = 0;
    virtual bool getCustomMembershipIsButtonsNeeded() = 0;
    virtual ProfileLayerParams getCustomMembershipScrollViewSettings() = 0;
    virtual bool shouldShowMembershipPopup() = 0;
    virtual ReusebleCellClass<KovaOrderViewCell> getCustomOrderHistoryCardView() = 0;
    /// The order details screen; it holds the order when `object` is an `Order`.
    virtual std::shared_ptr<ui::ViewController> getOrderHistoryViewController(const std::any& object) = 0;
    virtual ReusebleCellClass<CreditCardCell> getCustomCreditCardView() = 0;
    virtual void sendEventForUnrecognizedController(ui::ViewController& controller) = 0;
    /// The full-screen view shown while an address loads; the same view on every call.
    virtual std::shared_ptr<ui::View> getLoadingView() = 0;

    // Optional: what a tap on the profile screen's navigation-bar views does.
    virtual void performCustomActionOnRightViewTapped(ui::ViewController& /*vc*/, const ProfileLayerParams& /*params*/) {}
    virtual void performCustomActionOnLeftViewTapped(ui::ViewController& /*vc*/, const ProfileLayerParams& /*params*/) {}

    /// Signs the user out. Declared here as well as on the class, because the session handling
    /// reaches it through the slot.
    virtual void logout() = 0;

    // --- The membership page: its card class and a retailer's own popup ---------------------------
    virtual ReusebleCellClass<KovaMembershipCardCell> getCustomMembershipCardView() = 0;
    /// The popup for the parameters ("data", "membershipState"); none: the basic one.
    virtual std::shared_ptr<KovaMembershipPopup> getCustomMembershipPopup(const ProfileLayerParams& params) = 0;

    // The edit-user popup.
    /// The edit-user popup from its nib, filled from the user JSON under "data" (a Json) when
    /// `params` holds one; none when the nib is not registered.
    virtual std::shared_ptr<KovaEditUserPopup> getCustomEditUserPopupView(const ProfileLayerParams& params) = 0;
};

/// The generic profile layer; a retailer layer subclasses it and overrides what it wants.
class DefaultProfileCustomizationLayer : public ProfileCustomizationLayerProtocol {
public:
    static constexpr const char* addressPopupNibName = "DefaultAddressPopupView";

    /// The instance in the profile slot of the global customization layer; none when the slot
    /// is empty or holds another implementation of the interface.
    static std::shared_ptr<DefaultProfileCustomizationLayer> active();

    /// The profile screen made by the last `setupProfileViewController()`.
    std::shared_ptr<ProfileViewController> profileVC;
    /// The same screen for a caller that only shows it; none before the first setup.
    std::shared_ptr<ui::ViewController> profileScreen() const;
    std::shared_ptr<ui::View> loadingView;

    void setupProfileViewController() override;
    /// The menu button (the settings screen).
    std::vector<std::shared_ptr<ui::View>> getCustomRightViewsForNavBar() override;
    /// The back button.
    std::vector<std::shared_ptr<ui::View>> getCustomLeftViewsForNavBar() override;
    /// On a profile screen: pushes its settings screen (when it has a navigation stack).
    void performCustomActionOnRightViewTapped(ui::ViewController& vc, const ProfileLayerParams& params) override;
    /// On a profile screen: closes it.
    void performCustomActionOnLeftViewTapped(ui::ViewController& vc, const ProfileLayerParams& params) override;
    void configureAdditionalTabs() override {}
    ProfileBottomBarTextMode bottonTabBarTextMode() override { return ProfileBottomBarTextMode::hidden; }
    /// stores, adresses and creditCard by their "modules" switches (a missing switch is off),
    /// then orders; membership and preferences are taken out. Nothing without a profile screen.
    void cofigurateTabBarOrder() override;
    std::shared_ptr<DefaultAddressPopup> getCustomAddressPopupView(std::shared_ptr<KovaAddressPopupViewModel> model) override;
    ReusebleCellClass<KovaAddressCardCell> getCustomAddressCardView() override;
    std::string getCustomActiveAdressHintString() override;
    std::string getCustomNoDeliveryAddressHintString() override;
    virtual std::string getCustomPricesWillChangeHintString();
    std::optional<ReusebleCellClass<KovaStoreCardCell>> getCustomStoreCardView() override;
    bool shouldShowMembershipPopup() override { return true; }
    bool getCustomMembershipIsButtonsNeeded() override { return true; }
    /// {"basic": true}.
    ProfileLayerParams getCustomMembershipScrollViewSettings() override;
    ReusebleCellClass<KovaOrderViewCell> getCustomOrderHistoryCardView() override;
    ReusebleCellClass<CreditCardCell> getCustomCreditCardView() override;
    /// Nothing in the system calls it; nothing here.
    virtual void tapOnCreditCard(CreditCardViewController& /*vc*/, const std::optional<UserCreditCard>& /*cardObject*/) {}
    /// A card was picked on the profile's payment cards page; nothing here.
    virtual void selected(const UserCreditCard& /*card*/) {}
    std::shared_ptr<ui::ViewController> getOrderHistoryViewController(const std::any& object) override;
    void sendEventForUnrecognizedController(ui::ViewController& /*controller*/) override {}
    std::shared_ptr<ui::View> getLoadingView() override;
    /// Signing out is left to retailer layers.
    void logout() override {}

    // --- The membership page ---------------------------------------------------------------------
    /// MembershipCardFrameCell.
    ReusebleCellClass<KovaMembershipCardCell> getCustomMembershipCardView() override;
    /// None: the basic popup.
    std::shared_ptr<KovaMembershipPopup> getCustomMembershipPopup(const ProfileLayerParams& /*params*/) override {
        return nullptr;
    }

    // ---- The payment cards page ------------------------------------------------------------
    /// The payment cards page's add button: the card form in the popup container over the page,
    /// filled from `cardObject` when one is given; the page saves what the form holds. Logs
    /// "Popup with error rootVC = nil" and shows nothing without the window's root screen.
    virtual void addCreditCardAction(CreditCardViewController& vc, const std::optional<UserCreditCard>& cardObject);

    // The edit-user popup.
    static constexpr const char* editUserPopupNibName = "BasicEditUserPopupView";
    std::shared_ptr<KovaEditUserPopup> getCustomEditUserPopupView(const ProfileLayerParams& params) override;

protected:
    /// One step of the tab order on the held profile screen: `key` at `position`, or taken out
    /// for none; the other keys stay.
    void writeTabPosition(const char* key, std::optional<int> position);
    /// A "modules" switch of the platform settings; a missing one is off.
    static bool moduleSwitchOn(std::string_view key);
};

}  // namespace kartova

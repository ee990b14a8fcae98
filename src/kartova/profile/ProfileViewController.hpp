#pragma once

#include "kartova/elements/base/KovaProfileViewController.hpp"
#include "kartova/profile/AddressViewController.hpp"
#include "kartova/profile/PopupViewController.hpp"
#include "kartova/profile/CreditCardViewController.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Disposable.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/UiForward.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class MarqueeLabel;
class PageViewController;
class ProfileBottomBar;
class ProfileTabBarItem;

/// The shopper's account home: the header with the avatar, name, phone number and e-mail, the
/// account pages under it switched by its own bottom tab bar, and its fake navigation bar. The
/// profile customization layer makes it and keeps it; the shelf, the multi-shelf and the home
/// page push it; it pops itself (`closeProfile()`). Main thread only.
///
/// The layout (header above the page area, the bar at the bottom) is built in code; the views
/// below are its outlets.
class ProfileViewController : public KovaProfileViewController,
                              public AddressViewControllerDelegate,
                              public CreditCardViewControllerDelegate,
                              public PopupViewControllerDelegate {
public:
    /// The storyboard identifier the profile layer makes the screen by (in the SDK's main
    /// storyboard).
    static constexpr const char* kIdentifier = "ProfileViewController";
    /// Where `settingsViewController()` finds the settings screen.
    static constexpr const char* kSettingsStoryboard = "ProfileSettingsStoryboard";
    static constexpr const char* kSettingsIdentifier = "ProfileSettings";
    /// Posted (no object) whenever the shopper turns to something else: the pages' two-step
    /// delete buttons go back to normal.
    static constexpr const char* kReturnButtonToNormalState = "returnButtonToNormalState";
    /// How long the bar ignores taps after a switch, at the longest.
    static constexpr double kTabSwitchLockSeconds = 0.65;
    static constexpr ui::Float kNavigationBarHeight = 44;

    ProfileViewController();
    ~ProfileViewController() override;
    const char* typeName() const override { return "ProfileViewController"; }

    // --- Outlets ----------------------------------------------------------------------------
    std::shared_ptr<ui::ImageView> userImageView;
    std::shared_ptr<ui::Label> userPhoneLabel;
    std::shared_ptr<ui::Label> userEmailLabel;
    std::shared_ptr<ui::Label> userNameLabel;
    std::shared_ptr<ProfileBottomBar> bottomBar;
    /// The page area, holding the embedded page view.
    std::shared_ptr<ui::View> pageView;
    /// Height of the page area: two thirds of the screen's width, set on every appearance.
    ui::Float bottomPageHeight = 0;
    /// How far the page area ends above the bar's bottom edge (less the safe area): the bar's
    /// item row, 49 after every appearance; the bar slides by it in screen transitions.
    ui::Float bottomPageViewToBottomBar = 0;
    /// Upper bound of the avatar's height: 150 on the smallest phones, else 200.
    ui::Float userImageViewLessThanHeightConstraint = 200;
    std::shared_ptr<ui::Label> shipmentMethodLabel;
    std::shared_ptr<ui::Label> orderNumberLabel;
    std::shared_ptr<ui::Label> orderStatusLabel;
    std::shared_ptr<ui::StackView> orderDetailsStackView;

    // --- State ------------------------------------------------------------------------------
    /// The pending re-enable of the tab bar; called with true it cancels.
    Utilities::CancelCallback userInteractionDelay;
    /// The embedded page view.
    std::shared_ptr<PageViewController> pageControll;
    /// The fake navigation bar's title, made on first use.
    std::shared_ptr<MarqueeLabel> navBarTitleLabel;
    /// The tab last switched to.
    int previusTapIndex = -1;
    /// The tab the first appearance selects when none is selected.
    int firstStartIndex = 0;
    std::vector<std::shared_ptr<ui::View>> rightNavigationItemViews;
    std::vector<std::shared_ptr<ui::View>> leftNavigationItemViews;

    /// Tab key ("stores", "adresses", "creditCard", "membership", "orders", "preferences") to its
    /// position in the bar, 0-based. The profile layer's `cofigurateTabBarOrder()` writes it;
    /// the screen reads it when it lays out its tabs.
    std::map<std::string, int> tabBarDict;
    /// The registered tabs by key, and the bar's tabs, titles and pages in bar order.
    std::map<std::string, std::shared_ptr<ui::ViewController>> viewControllers;
    std::map<std::string, std::string> titles;
    std::map<std::string, std::shared_ptr<ProfileTabBarItem>> tabs;
    std::vector<std::shared_ptr<ProfileTabBarItem>> reorderedTabs;
    std::vector<std::string> reorderedTitles;
    std::vector<std::shared_ptr<ui::ViewController>> reorderVC;

    // --- Screen -----------------------------------------------------------------------------
    /// Leaves the screen: reports the close, clears the tab selection (the next appearance starts
    /// at the first tab), returns the pages' two-step buttons to normal, gives the shelves under
    /// it the avatar and pops.
    virtual void closeProfile();
    /// Rounds the avatar to its laid-out height and bounds its height by the device class.
    virtual void initCustomImageView();
    /// Queues the tab set-up on the main queue (it runs after the rest of loading).
    virtual void configureView();
    /// Themes the header's labels (and, on the one platform that shows them, the order lines).
    virtual void configureLabels();
    /// Refills the header from the current user; a given image becomes the avatar.
    virtual void loadUserData(std::shared_ptr<const ui::Image> image);
    /// Taps on the avatar, the name and the e-mail open the edit form.
    virtual void initGestures();

    // --- Order details in the header --------------------------------------------------------
    /// Shows the order block only while the orders page is on screen, on the platform that has it.
    virtual void setOrderDetailsStackViewHiddenIfNeeded();
    virtual void setupShipmentMethodLabel();
    virtual void setupOrderNumberLabel();
    virtual void setupOrderStatusLabel();

    // --- Navigation bar and the user-information menu ---------------------------------------
    void configureNavigationBar();
    void configureNavigationTitle(const std::string& text);
    void titleWasTapped();
    void leftNavBarItemAction();
    void rightNavBarItemAction();
    /// The edit form in a popup over the screen; with the picture dialog the avatar choice
    /// follows half a second later.
    void openUserInformation(bool withPictureDialog);
    void openUserInfo() { openUserInformation(false); }
    /// A new settings screen; none when its storyboard is not registered.
    std::shared_ptr<ui::ViewController> settingsViewController();

    // --- Bottom tab bar ---------------------------------------------------------------------
    void applyThemesAndStyles();
    void createConfiguredTabBarItems();
    std::shared_ptr<ProfileTabBarItem> createTabBarItem(const std::string& imageKey, const std::string& selectedImageKey);
    /// Registers a tab under `key` (a second registration replaces the first). Profile layers
    /// add their own tabs with it from `configureAdditionalTabs()`.
    void setAndAppendTab(std::shared_ptr<ui::ViewController> vc, const std::string& title,
                         std::shared_ptr<ProfileTabBarItem> tab, const std::string& key);
    void reorderTabs();
    void updateBottomBarSetups();
    void configureHeroTransition();
    void setTab(int index);
    void changeTo(int index);
    void setTitleForTab(int index);
    /// A tapped tab of the bar.
    void tabBarDidSelect(const ProfileTabBarItem& item);
    void sendEventFor(ui::ViewController& controller);

    // --- Edit flow (the popup's delegate) ---------------------------------------------------
    void popupDidClickOn(PopupViewController& popup, LoadingButton& button, ui::ViewController& child) override;
    void popupDidCancelFor(PopupViewController& popup, ui::ViewController& child) override;
    std::string acceptTitleKey() const override { return "PopupViewContoller.AcceptButtonTitle"; }
    std::string cancelTitleKey() const override { return "PopupViewContoller.CancelButtonTitle"; }
    void presentAlertWithSaveQuestion(PopupViewController& popup);

    // --- The pages' reports -----------------------------------------------------------------
    void selectAddress(long index, const UserAddress& address) override;
    void willStartLoadingAddress() override;
    void didEndLoadingAddress(const UserAddress* address, const std::optional<KovaError>& failure) override;
    void selected(const UserCreditCard& card) override;
    void creditCardDidSet(const UserCreditCard& card) override;

    // --- Platform callbacks -----------------------------------------------------------------
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    std::shared_ptr<ProfileViewController> sharedSelf();
    void layoutHeader(const ui::Rect& area);
    // The order lines follow the presented order for as long as the screen lives.
    std::vector<rx::DisposablePtr> orderBindings_;
    std::optional<ui::Font> bottomBarTitleFont_;
};

}  // namespace kartova

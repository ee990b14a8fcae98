#pragma once

#include "kartova/profile/KovaProfileViewController.hpp"

#include <map>
#include <memory>
#include <string>

namespace kartova {

/// The shopper's account home: the header with the avatar, name, phone number and e-mail, the
/// account pages under it switched by its own bottom tab bar, and its fake navigation bar. The
/// profile customization layer makes it and keeps it; the shelf, the multi-shelf and the home
/// page push it; it pops itself (`closeProfile()`). Main thread only.
class ProfileViewController : public KovaProfileViewController {
public:
    /// The storyboard identifier the profile layer makes the screen by (in the SDK's main
    /// storyboard).
    static constexpr const char* kIdentifier = "ProfileViewController";
    /// Where `settingsViewController()` finds the settings screen.
    static constexpr const char* kSettingsStoryboard = "ProfileSettingsStoryboard";
    static constexpr const char* kSettingsIdentifier = "ProfileSettings";

    ProfileViewController();
    ~ProfileViewController() override;
    const char* typeName() const override { return "ProfileViewController"; }

    /// Tab key ("stores", "adresses", "creditCard", "membership", "orders", "preferences") to its
    /// position in the bar, 0-based. The profile layer's `cofigurateTabBarOrder()` writes it;
    /// the screen reads it when it lays out its tabs.
    std::map<std::string, int> tabBarDict;

    /// Leaves the screen: reports the close, clears the tab selection (the next appearance starts
    /// at the first tab), returns the pages' two-step buttons to normal, gives the shelves under
    /// it the avatar and pops.
    virtual void closeProfile();
    /// A new settings screen; none when its storyboard is not registered.
    std::shared_ptr<ui::ViewController> settingsViewController();

    void viewDidLoad() override;
};

}  // namespace kartova

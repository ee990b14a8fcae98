#pragma once

#include "ui/controllers/TabBarController.hpp"

#include <memory>
#include <vector>

namespace kartova {

/// A tab of the profile's bar: the platform's item with the image insets and title offset the
/// bar's text mode gives it.
class ProfileTabBarItem : public ui::TabBarItem {
public:
    ui::EdgeInsets imageInsets;
    /// Moves the title from its place under the image (negative: up).
    ui::Point titlePositionAdjustment;
};

/// The profile screen's tab bar. It grows by the bottom safe-area inset when it is a short bar
/// on a phone with a home indicator, stays on its superview's bottom edge when it is placed, and
/// moves each tab's image and title by the tab's insets. Main thread only.
class ProfileBottomBar : public ui::TabBar {
public:
    ProfileBottomBar();
    const char* typeName() const override { return "ProfileBottomBar"; }

    /// The safe-area insets last seen.
    ui::EdgeInsets oldSafeAreaInsets;

    /// The bar's tabs, in bar order (the bar shows them; the screen owns them).
    void setProfileItems(std::vector<std::shared_ptr<ProfileTabBarItem>> items);
    const std::vector<std::shared_ptr<ProfileTabBarItem>>& profileItems() const { return profileItems_; }
    /// The selected tab; none before the first selection and after a clear.
    ProfileTabBarItem* selectedItem() const;
    void setSelectedItem(const ProfileTabBarItem* item);

    /// Places the bar, keeping it on its superview's bottom edge.
    void setFrame(const ui::Rect& frame);

    void safeAreaInsetsDidChange() override;
    /// The platform's height, grown by the bottom safe area when it is under 50 and the sum
    /// stays under 90 (a home-indicator phone's bar stands above the indicator).
    ui::Size sizeThatFits(const ui::Size& size) const override;
    static ui::Float fittedHeight(ui::Float height, ui::Float bottomInset);
    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<ProfileTabBarItem>> profileItems_;
};

}  // namespace kartova

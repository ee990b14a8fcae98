#pragma once

namespace kartova::ui {
class ScreenRegistry;
}

namespace kartova {

/// Registers the profile's popup screen and small views for drawing, each in the active theme and
/// language with sample data: "Profile/PopupViewController" (the popup over a page, holding the
/// membership form), "Profile/GenderSwitcher", "Profile/MembershipView",
/// "Profile/MembershipPopupCardView", "Profile/PreferencesCardView" and "Profile/MembershipCardView".
void registerProfileViewScreens(ui::ScreenRegistry& registry);

}  // namespace kartova

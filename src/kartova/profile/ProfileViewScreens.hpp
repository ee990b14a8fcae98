#pragma once

#include "kartova/keys/TextKeysPopupViewController.hpp"
#include "kartova/profile/PopupViewController.hpp"
#include "ui/core/UiForward.hpp"

#include <string>

namespace kartova {

/// Registers the profile's popup screen and small views for drawing, each in the active theme and
/// language with sample data: "Profile/PopupViewController" (the popup over a page, holding the
/// membership form), "Profile/GenderSwitcher", "Profile/MembershipView",
/// "Profile/MembershipPopupCardView", "Profile/PreferencesCardView" and "Profile/MembershipCardView".
void registerProfileViewScreens(ui::ScreenRegistry& registry);

/// The drawings' popup delegate: names the popup's buttons as the profile screen does, and closes
/// it on either.
class SamplePopupDelegate : public PopupViewControllerDelegate {
public:
    void popupDidClickOn(PopupViewController& popup, LoadingButton&, ui::ViewController&) override { popup.dismiss(true); }
    void popupDidCancelFor(PopupViewController& popup, ui::ViewController&) override { popup.dismiss(true); }
    std::string acceptTitleKey() const override { return keys::text::PopupViewContoller::acceptButtonTitle; }
    std::string cancelTitleKey() const override { return keys::text::PopupViewContoller::cancelButtonTitle; }
};

}  // namespace kartova

#include "kartova/profile/ProfileViewController.hpp"

#include "foundation/NotificationCenter.hpp"
#include "kartova/analytics/KovaEventManager.hpp"

namespace kartova {

// The edit form is not in this build yet: the header's taps report themselves and return the
// pages' buttons to normal, and nothing opens.
void ProfileViewController::openUserInformation(bool /*withPictureDialog*/) {
    foundation::NotificationCenter::defaultCenter().post(kReturnButtonToNormalState);
    if (const auto events = KovaEventManager::current()) events->openDetails();
}

void ProfileViewController::popupDidClickOn(PopupViewController& popup, LoadingButton& /*button*/,
                                            ui::ViewController& /*child*/) {
    popup.dismiss(true);
}

void ProfileViewController::popupDidCancelFor(PopupViewController& popup, ui::ViewController& /*child*/) {
    popup.dismiss(true);
}

void ProfileViewController::presentAlertWithSaveQuestion(PopupViewController& /*popup*/) {}

}  // namespace kartova

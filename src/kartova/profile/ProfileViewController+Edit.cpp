#include "kartova/profile/ProfileViewController.hpp"

#include "foundation/NotificationCenter.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/carts/AvatarImageService.hpp"
#include "kartova/carts/AvatarImageUtility.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/profile/ProfileEditViewController.hpp"
#include "kartova/profile/ProfileEditViewModel.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/controllers/AlertController.hpp"

namespace kartova {

void ProfileViewController::openUserInformation(bool withPictureDialog) {
    foundation::NotificationCenter::defaultCenter().post(kReturnButtonToNormalState);
    if (const auto events = KovaEventManager::current()) events->openDetails();
    auto form = std::make_shared<ProfileEditViewController>();
    auto popup = std::make_shared<PopupViewController>(form, this);
    if (withPictureDialog) {
        std::weak_ptr<ProfileEditViewController> weakForm = form;
        Utilities::delay(0.5, [weakForm] {
            if (const auto edit = weakForm.lock()) edit->checkCameraPermissions();
        });
    }
    present(popup, true);
    form->loadViewIfNeeded();
    // Filled once the presentation has started.
    form->setupData(ProfileEditViewModel(Manager::DBGetCurrentUser(true)));
}

void ProfileViewController::popupDidClickOn(PopupViewController& popup, LoadingButton& button, ui::ViewController& child) {
    button.dotsStartAnimation();
    auto* form = dynamic_cast<ProfileEditViewController*>(&child);
    if (!form) {
        button.dotsStopAnimation();
        return;
    }
    const auto user = Manager::DBGetCurrentUser(true);
    if (!form->checkIfDataValid(true) || !user) {
        button.dotsStopAnimation();
        return;
    }
    auto shown = std::static_pointer_cast<PopupViewController>(popup.shared_from_this());
    if (!form->wereDetailsChanged) {
        shown->dismiss(true);
        return;
    }
    const auto data = form->getData();
    user->updateProfile(data);
    auto& avatars = AvatarImageService();
    if (!data.avatarImage) {
        // Only the shopper's explicit removal deletes the picture; a form that never showed one
        // of its own (a picture still loading, say) leaves the stored one alone.
        if (form->avatarWasRemoved) {
            avatars.deleteUserAvatarImage().observeOn(rx::UIScheduler::shared()).start();
            loadUserData(Utilities::getPlaceholderForUserPic(data.gender));
        } else {
            loadUserData(nullptr);
        }
        shown->dismiss(true);
        return;
    }
    auto current = avatars.fetchUserAvatarImage();
    if (!current) current = AvatarImageUtility::userImageFromCache();
    if (current && current == data.avatarImage) {
        loadUserData(nullptr);
        shown->dismiss(true);
        return;
    }
    loadUserData(data.avatarImage);
    std::weak_ptr<ProfileViewController> weakSelf = sharedSelf();
    avatars.updateUserAvatarImage(data.avatarImage)
        .observeOn(rx::UIScheduler::shared())
        .start(rx::Observer<rx::Unit, KovaError>({
            .failed =
                [weakSelf, shown](const KovaError& error) {
                    Utilities::printError(error.message, Json::object(), "Avatar upload failed");
                    if (const auto self = weakSelf.lock()) self->loadUserData(AvatarImageUtility::userImageFromCache());
                    shown->dismiss(true);
                },
            .completed = [shown] { shown->dismiss(true); },
        }));
}

void ProfileViewController::popupDidCancelFor(PopupViewController& popup, ui::ViewController& child) {
    auto* form = dynamic_cast<ProfileEditViewController*>(&child);
    if (!form) return;
    if (form->wereDetailsChanged) {
        presentAlertWithSaveQuestion(popup);
    } else {
        popup.dismiss(true);
    }
}

void ProfileViewController::presentAlertWithSaveQuestion(PopupViewController& popup) {
    const auto& texts = ResourceManager::shared();
    auto alert = ui::AlertController::make(texts.LocalizedStringBy("Profile.EditProfile.UnsavedDataAlertTitle"),
                                           texts.LocalizedStringBy("Profile.EditProfile.UnsavedDataAlertMessage"),
                                           ui::AlertController::Style::alert);
    std::weak_ptr<ui::ViewController> weakPopup = popup.shared_from_this();
    alert->addAction(ui::AlertAction::make(texts.LocalizedStringBy("Profile.EditProfile.UnsavedDataAlertCloseAction"),
                                           ui::AlertAction::Style::destructive, [weakPopup](ui::AlertAction&) {
                                               if (const auto shown = weakPopup.lock()) shown->dismiss(true);
                                           }));
    alert->addAction(ui::AlertAction::make(texts.LocalizedStringBy("Profile.EditProfile.UnsavedDataAlertDontCloseAction"),
                                           ui::AlertAction::Style::defaultStyle));
    popup.present(alert, true);
}

}  // namespace kartova

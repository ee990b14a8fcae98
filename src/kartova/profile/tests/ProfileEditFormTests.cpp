// The edit-profile form in the profile's popup: what it shows of the user, its checks, the
// avatar's road through the phone's photo library to the backend, and the view model it reads.
#include "ProfileEditTest.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/carts/AvatarImageService.hpp"
#include "kartova/keys/TextKeysPopupViewController.hpp"
#include "kartova/media/assetpicker/MediaProvider.hpp"
#include "kartova/media/assetpicker/PPAssetManager.hpp"
#include "kartova/media/assetpicker/PPOptionsViewController.hpp"
#include "kartova/profile/AvatarPicking.hpp"
#include "kartova/profile/PopupViewController.hpp"
#include "kartova/profile/ProfileEditViewController.hpp"
#include "kartova/profile/ProfileEditViewModel.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/elements/widgets/RoundImageView.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "support/WallTime.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/core/Color.hpp"
#include "ui/images/Image.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/TableView.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace kartova::test {
namespace {

std::string localizedText(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

class NoSaving : public PopupViewControllerDelegate {
public:
    void popupDidClickOn(PopupViewController&, LoadingButton&, ui::ViewController&) override {}
    void popupDidCancelFor(PopupViewController& popup, ui::ViewController&) override { popup.dismiss(true); }
    std::string acceptTitleKey() const override { return keys::text::PopupViewContoller::acceptButtonTitle; }
    std::string cancelTitleKey() const override { return keys::text::PopupViewContoller::cancelButtonTitle; }
};

class ProfileEditFormTest : public ProfileEditTest {
protected:
    /// The form in its popup over a page, filled from the current user as the profile does it.
    std::shared_ptr<ProfileEditViewController> open() {
        page = show(std::make_shared<ui::ViewController>());
        form = std::make_shared<ProfileEditViewController>();
        popup = std::make_shared<PopupViewController>(form, &delegate);
        page->present(popup, true);
        form->setupData(ProfileEditViewModel(Manager::DBGetCurrentUser(true)));
        settle();
        return form;
    }

    /// The picker sheet the form presented, once its strip has its media.
    PPAssetsActionController& sheet() {
        EXPECT_TRUE(form->assetsPicker);
        return shownSheet(form->assetsPicker);
    }

    NoSaving delegate;
    std::shared_ptr<ui::ViewController> page;
    std::shared_ptr<ProfileEditViewController> form;
    std::shared_ptr<PopupViewController> popup;
};

TEST_F(ProfileEditFormTest, TheViewModelReadsTheProfileWithFourDigitYearsAndExactGenders) {
    offerOptionalFields(true, false, true);
    struct Case {
        std::optional<std::string> stored;
        std::optional<std::string> shown;
    };
    for (const auto& c : {Case{"1990-03-05", "05.03.1990"}, Case{"1935-03-05", "05.03.1935"}, Case{"1990/03/05", ""},
                          Case{"90-03-05", ""}, Case{"1990-03-05T00:00", ""}, Case{std::nullopt, std::nullopt}}) {
        auto user = Manager::DBGetCurrentUser(true);
        localRealmWriter([&] { user->profile()->set("birthDate", db::Value(c.stored)); });
        EXPECT_EQ(ProfileEditViewModel(user).birthdate, c.shown) << c.stored.value_or("none");
    }
    auto user = Manager::DBGetCurrentUser(true);
    const ProfileEditViewModel model(user);
    EXPECT_EQ(model.firstName, "Dana");
    EXPECT_EQ(model.userId, "203948576");
    EXPECT_EQ(model.gender, GenderType::female);
    EXPECT_EQ(model.optionalFields, (ProfileEditOptionalFields{true, false, true}));
    localRealmWriter([&] { user->profile()->set("gender", db::Value(std::optional<std::string>("female"))); });
    EXPECT_EQ(ProfileEditViewModel(user).gender, std::nullopt) << "lower case is no gender";
    // No user: an empty form that still obeys the configuration.
    const ProfileEditViewModel empty(std::nullopt);
    EXPECT_EQ(empty.firstName, std::nullopt);
    EXPECT_EQ(empty.optionalFields, (ProfileEditOptionalFields{true, false, true}));
}

// The read-only phone reads as the profile page writes it, in either language; what the form
// hands back to be saved is the number as the profile holds it.
TEST_F(ProfileEditFormTest, ThePhoneReadsInItsInternationalFormAndIsSavedAsHeld) {
    auto user = Manager::DBGetCurrentUser(true);
    localRealmWriter([&] { user->profile()->set("phone", db::Value(std::optional<std::string>("+972521234567"))); });
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        open();
        EXPECT_EQ(form->phoneLabel->text(), "+972 52-123-4567");
        EXPECT_EQ(form->getData().phone, "+972521234567");
        popup->dismiss(false);
        settle();
    }
}

// The avatar, with its "Change" strip, keeps clear of the first field's floating title in
// either language.
TEST_F(ProfileEditFormTest, TheAvatarKeepsClearOfTheFirstFieldsTitle) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        open();
        form->view().layoutIfNeeded();
        const auto* title = form->firstName->floatingPlaceholderLabel();
        ASSERT_TRUE(title);
        ASSERT_FALSE(title->isHidden());
        const auto avatar = form->avatarImageView->convertRectTo(form->avatarImageView->bounds(), nullptr);
        const auto strip = form->changeAvatarContainerView->convertRectTo(form->changeAvatarContainerView->bounds(), nullptr);
        const auto titleRect = title->convertRectTo(title->bounds(), nullptr);
        EXPECT_GE(titleRect.origin.y - avatar.maxY(), 8);
        EXPECT_GE(titleRect.origin.y - strip.maxY(), 8);
        popup->dismiss(false);
        settle();
    }
}

// On a short screen the popup grows to the form, so its last field shows whole above the
// buttons instead of being cut off by them.
TEST_F(ProfileEditFormTest, OnAShortScreenTheLastFieldShowsAboveTheButtons) {
    offerOptionalFields(true, true, false);
    open();
    popup->view().setFrame({0, 0, 320, 568});
    for (int pass = 0; pass < 3; ++pass) popup->view().layoutIfNeeded();
    ASSERT_FALSE(form->birthdate->isHidden());
    const auto field = form->birthdate->convertRectTo(form->birthdate->bounds(), nullptr);
    const auto accept = popup->acceptButton.lock();
    const auto holder = popup->childVCContainer.lock();
    ASSERT_TRUE(accept && holder);
    const auto button = accept->convertRectTo(accept->bounds(), nullptr);
    const auto place = holder->convertRectTo(holder->bounds(), nullptr);
    EXPECT_LE(field.maxY(), place.maxY()) << "the birth date cut off at the bottom of the form";
    EXPECT_LE(field.maxY(), button.minY()) << "the birth date under the buttons";
    const auto box = popup->containerView.lock();
    ASSERT_TRUE(box);
    EXPECT_GE(box->frame().minY(), 0);
    EXPECT_LE(box->frame().maxY(), 568);
    popup->dismiss(false);
    settle();
}

TEST_F(ProfileEditFormTest, WithoutOptionalFieldsOnlyTheNamesAreAskedAndBlankNamesAreRefused) {
    offerOptionalFields(false, false, false);
    open();
    EXPECT_EQ(form->visibleTextFields, (std::vector{form->firstName, form->lastName}));
    EXPECT_TRUE(form->userId->isHidden());
    EXPECT_TRUE(form->birthdate->isHidden());
    EXPECT_TRUE(form->genderStackView->isHidden());
    EXPECT_EQ(form->lastName->returnKeyType(), ui::ReturnKeyType::done);
    EXPECT_EQ(form->emailLabel->text(), "dana@example.com");
    EXPECT_TRUE(form->checkIfDataValid(true));

    // A name of spaces is no name: the field says so, and editing it again hides the error.
    form->firstName->setText("   ");
    EXPECT_FALSE(form->checkIfDataValid(true));
    EXPECT_TRUE(form->firstName->isShowingError());
    EXPECT_EQ(form->firstName->errorLabel().text(), localizedText("UserEditPopup.EmptyErrorText"));
    EXPECT_FALSE(form->lastName->isShowingError());
    touch().tap(*form->firstName);
    EXPECT_FALSE(form->firstName->isShowingError());
    keyboard().type("Dana");
    // Return moves on, and closes the keyboard after the last visible field.
    keyboard().pressReturn();
    EXPECT_TRUE(form->lastName->isFirstResponder());
    keyboard().pressReturn();
    EXPECT_FALSE(form->lastName->isFirstResponder());
    EXPECT_TRUE(form->checkIfDataValid(true));
}

TEST_F(ProfileEditFormTest, GenderIsRequiredWhenOfferedAndTheIdNumberTakesDigitsOnly) {
    offerOptionalFields(true, true, true);
    auto user = Manager::DBGetCurrentUser(true);
    localRealmWriter([&] { user->profile()->set("gender", db::Value(std::optional<std::string>())); });
    open();
    EXPECT_EQ(form->visibleTextFields.size(), 4u);
    EXPECT_FALSE(form->checkIfDataValid(true));
    EXPECT_EQ(form->genderErrorLabel->alpha(), 1);
    // The gender row is below the fields: the shopper scrolls to it.
    auto& scroll = *form->scrollView;
    scroll.setContentOffset({0, std::max<double>(0, scroll.contentSize().height - scroll.bounds().height())});
    settle();
    touch().tap(*form->maleGenderButton);
    EXPECT_EQ(form->genderErrorLabel->alpha(), 0);
    EXPECT_EQ(form->genderType(), GenderType::male);
    EXPECT_TRUE(form->wereDetailsChanged);
    const auto& resources = ResourceManager::shared();
    EXPECT_EQ(form->maleGenderButton->titleColorForState(ui::controlStateNormal),
              resources.UIColorBy("Profile.ProfileEditViewController.GenderButtonActiveColor"));
    EXPECT_TRUE(form->checkIfDataValid(true));

    struct Case {
        const char* typed;
        bool accepted;
    };
    for (const auto& c : {Case{"12", true}, Case{"1a", false}, Case{" ", true}, Case{"+1", false}, Case{"-1", false},
                          Case{"", true}}) {
        EXPECT_EQ(form->shouldChangeCharacters(*form->userId, {0, 0}, c.typed), c.accepted) << c.typed;
    }
    // Other fields take any text.
    EXPECT_TRUE(form->shouldChangeCharacters(*form->firstName, {0, 0}, "1a"));
}

TEST_F(ProfileEditFormTest, BirthDatesComeBackWithTheirCenturyAndAnUnchangedEditChangesNothing) {
    offerOptionalFields(false, true, false);
    open();
    EXPECT_EQ(form->birthdate->text(), "05.03.1935");
    // Leaving a field as it was is no change; the data read back keeps 1935.
    touch().tap(*form->firstName);
    keyboard().dismiss();
    EXPECT_FALSE(form->wereDetailsChanged);
    auto data = form->getData();
    EXPECT_EQ(data.birthdate, "1935-03-05");
    EXPECT_EQ(data.gender, "FEMALE");
    EXPECT_EQ(data.firstName, "Dana");
    // Trailing blanks are trimmed when the field is left, and that is a change.
    touch().tap(*form->lastName);
    keyboard().type(" ");
    keyboard().dismiss();
    EXPECT_EQ(form->lastName->text(), "de Vries");
    EXPECT_FALSE(form->wereDetailsChanged);
    touch().tap(*form->lastName);
    keyboard().deleteBackward(6);
    keyboard().dismiss();
    EXPECT_EQ(form->lastName->text(), "de");
    EXPECT_TRUE(form->wereDetailsChanged);
    // A date the picker writes is reported in the server's form.
    form->birthdate->setText("05.03.1990");
    EXPECT_EQ(form->getData().birthdate, "1990-03-05");
}

TEST_F(ProfileEditFormTest, EachPermissionAnswerLeadsToItsAlertOrToThePicker) {
    using media::AuthorizationStatus;
    struct Case {
        AuthorizationStatus camera;
        AuthorizationStatus photos;
        AuthorizationStatus answer;
        const char* alertMessage;  // none: no alert
        bool picker;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {AuthorizationStatus::denied, AuthorizationStatus::authorized, AuthorizationStatus::authorized,
         "UserEditPopup.NoPermissionAlertCameraMessage", false, {}},
        {AuthorizationStatus::restricted, AuthorizationStatus::authorized, AuthorizationStatus::authorized,
         "UserEditPopup.NoPermissionAlertCameraMessage", false, {}},
        {AuthorizationStatus::authorized, AuthorizationStatus::denied, AuthorizationStatus::denied,
         "UserEditPopup.NoPermissionAlertPhotosMessage", false, {"photo_library/denied"}},
        {AuthorizationStatus::notDetermined, AuthorizationStatus::notDetermined, AuthorizationStatus::authorized, nullptr,
         true, {"photo_library/approved"}},
        {AuthorizationStatus::authorized, AuthorizationStatus::limited, AuthorizationStatus::limited, nullptr, false,
         {"photo_library/denied"}},
    };
    for (const auto& c : cases) {
        media::CaptureDevice::setAuthorizationStatus(media::MediaType::video, c.camera);
        media::PhotoLibrary::setAuthorizationStatus(c.photos);
        media::PhotoLibrary::setAuthorizationAnswer(c.answer);
        reports().clear();
        open();
        touch().tap(*form->avatarImageView);
        settle();
        const std::string label = c.alertMessage ? c.alertMessage : (c.picker ? "picker" : "nothing");
        EXPECT_EQ(alerts().isShowing(), c.alertMessage != nullptr) << label;
        if (c.alertMessage) {
            EXPECT_EQ(alerts().message(), localizedText(c.alertMessage));
            EXPECT_EQ(alerts().buttonTitles(), (std::vector{localizedText("UserEditPopup.NoPermissionAlertCancel"),
                                                            localizedText("UserEditPopup.NoPermissionAlertOk")}));
            alerts().tap(localizedText("UserEditPopup.NoPermissionAlertCancel"));
            settle();
        }
        EXPECT_EQ(popup->presentedViewController() != nullptr && form->assetsPicker != nullptr, c.picker) << label;
        EXPECT_EQ(reports(), c.reports) << label;
        // The camera itself is never asked for here.
        EXPECT_EQ(media::CaptureDevice::promptCount(media::MediaType::video), 0) << label;
    }
}

TEST_F(ProfileEditFormTest, APictureFromTheLibraryIsShrunkSavedAtTheBackendAndShownAgainNextTime) {
    offerOptionalFields(true, true, true);
    open();
    EXPECT_TRUE(form->isPlaceholderImage);
    touch().tap(*form->changeAvatarButton);
    settle();
    auto& picker = sheet();
    // No avatar yet: no remove option.
    EXPECT_EQ(optionTitles(picker), std::vector{localizedText("UserEditPopup.PickerGalleryTitle")});
    // The shopper selects the newest photo of the strip and confirms it with the first row.
    auto* cell = picker.assetsController().collectionView().cellForItem(ui::IndexPath::forItem(1, 0));
    ASSERT_TRUE(cell);
    touch().tap(*cell);
    settle(0.6);
    auto* confirm = picker.optionsController().tableView().cellForRow(ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(confirm);
    const auto chosen = picker.assetsController().assets()[0]->image();
    touch().tap(*confirm);
    settle();
    EXPECT_EQ(popup->presentedViewController(), nullptr) << "the sheet went away";
    EXPECT_FALSE(form->assetsPicker);
    // Shrunk off the main thread: shown once that work hands it back.
    ASSERT_TRUE(runUntil([&] { return !form->isPlaceholderImage; }, 20));
    settle();
    EXPECT_TRUE(form->wereDetailsChanged);
    const auto data = form->getData();
    ASSERT_TRUE(data.avatarImage);
    EXPECT_EQ(form->avatarImageView->image(), data.avatarImage);
    // Re-encoded as JPEG and a quarter of the size.
    EXPECT_EQ(data.avatarImage->pixelWidth(), static_cast<int>(std::lround(chosen->pixelWidth() * 0.25)));
    EXPECT_EQ(data.avatarImage->pixelHeight(), static_cast<int>(std::lround(chosen->pixelHeight() * 0.25)));

    // The profile's save: the values through the user record, the picture through the avatar
    // service; both reach the backend.
    ASSERT_TRUE(form->checkIfDataValid(true));
    Manager::DBGetCurrentUser(true)->updateProfile(data);
    bool uploaded = false;
    AvatarImageService().updateUserAvatarImage(data.avatarImage).start(rx::Observer<rx::Unit, KovaError>({
        .completed = [&] { uploaded = true; },
    }));
    ASSERT_TRUE(runUntil([&] { return uploaded; }, 20));
    ASSERT_TRUE(serverHas([](const Json& profile) { return profile.value("avatar", "").find("/avatars/") != std::string::npos; }));
    EXPECT_EQ(serverProfile().value("birthDate", ""), "1935-03-05") << "the century survives the save";
    EXPECT_EQ(serverProfile().value("idNumber", ""), "203948576");
    const auto avatarURL = serverProfile().value("avatar", "");
    popup->dismiss(false);
    settle();

    // The next opening loads the stored picture from the backend: it is the shopper's picture,
    // so an unchanged save keeps it, and removing it is offered.
    KVImageDownloader::cache().removeAll();
    AvatarImageService().clearAvatarImageCache();
    Manager::getLocalDB(true)->refresh();
    ASSERT_EQ(Manager::DBGetCurrentUser(true)->profile()->avatar(), avatarURL);
    open();
    EXPECT_FALSE(form->isPlaceholderImage);
    ASSERT_TRUE(runUntil([&] { return form->getData().avatarImage != nullptr; }, 20));
    EXPECT_EQ(form->getData().avatarImage->pixelWidth(), 512) << "the backend's copy, as uploaded";
    EXPECT_FALSE(form->avatarWasRemoved);
    form->checkCameraPermissions();
    settle();
    auto& again = sheet();
    EXPECT_EQ(optionTitles(again),
              (std::vector{localizedText("UserEditPopup.PickerGalleryTitle"), localizedText("UserEditPopup.PickerRemoveTitle")}));
    again.optionsController().options[1].handler();
    settle();
    EXPECT_TRUE(form->isPlaceholderImage);
    EXPECT_TRUE(form->avatarWasRemoved);
    EXPECT_EQ(form->getData().avatarImage, nullptr);
    EXPECT_TRUE(form->wereDetailsChanged);
}

// Shrinking a picked picture (a JPEG round trip and a scaling) is work the main thread must not
// wait for: the pick returns at once, the shrink finishes with the main queue idle, and only the
// main queue's turn shows it. Of two picks, the later one shows: the earlier one's shrunk
// picture, handed back after the second pick was made, is dropped.
TEST_F(ProfileEditFormTest, APickedPictureIsShrunkOffTheMainThreadAndTheLaterPickWins) {
    open();
    ASSERT_TRUE(form->isPlaceholderImage);
    const auto first = ui::Image::filled({400, 300}, ui::Color::redColor(), 1);
    const auto second = ui::Image::filled({200, 160}, ui::Color::blueColor(), 1);
    std::vector<int> shownWidths;
    const auto watch = mainQueue().addTurnObserver([&] {
        if (const auto shown = form->getData().avatarImage) shownWidths.push_back(shown->pixelWidth());
    });

    form->updateAvatarImage(first);
    EXPECT_TRUE(form->isPlaceholderImage) << "not shrunk inside the pick";
    EXPECT_EQ(form->getData().avatarImage, nullptr);
    // The shrink ends while the main queue is not pumped: it ran elsewhere, and waits for its turn.
    ASSERT_TRUE(dispatch::waitUntilBackgroundIdle(wallTime(20)));
    EXPECT_TRUE(form->isPlaceholderImage);

    form->updateAvatarImage(second);
    ASSERT_TRUE(dispatch::waitUntilBackgroundIdle(wallTime(20)));
    EXPECT_TRUE(form->isPlaceholderImage);
    settle();
    mainQueue().removeTurnObserver(watch);
    EXPECT_FALSE(form->isPlaceholderImage);
    const auto shown = form->getData().avatarImage;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->pixelWidth(), 50) << "the second pick, a quarter of its size";
    EXPECT_EQ(shown->pixelHeight(), 40);
    EXPECT_EQ(form->avatarImageView->image(), shown);
    EXPECT_EQ(std::count(shownWidths.begin(), shownWidths.end(), 100), 0) << "the first pick never showed";
    EXPECT_FALSE(shownWidths.empty());
    EXPECT_EQ(shownWidths.back(), 50);

    // The same bytes as shrinking on the spot.
    const auto direct =
        AvatarPicking::shrunkAvatar(*second, form->avatarCompressionQuality, form->avatarResizingPercentage);
    ASSERT_TRUE(direct);
    EXPECT_EQ(shown->pixels(), direct->pixels());

    // A form that went away before its shrink came back is not touched.
    auto gone = std::make_shared<ProfileEditViewController>();
    gone->updateAvatarImage(first);
    const std::weak_ptr<ProfileEditViewController> weak = gone;
    gone.reset();
    EXPECT_TRUE(weak.expired());
    ASSERT_TRUE(dispatch::waitUntilBackgroundIdle(wallTime(20)));
    settle();
}

// The sheet offers pictures only; a confirmed item that gives no picture still closes the sheet
// and leaves the avatar as it was.
TEST_F(ProfileEditFormTest, TheSheetOffersPicturesOnlyAndAnItemWithoutPictureClosesIt) {
    offerOptionalFields(true, true, true);
    open();
    touch().tap(*form->changeAvatarButton);
    settle();
    auto& picker = sheet();
    EXPECT_FALSE(picker.config().showVideos);
    const auto shown = form->avatarImageView->image();
    ASSERT_TRUE(picker.delegate());
    picker.delegate()->assetsPickerDidFinishPicking(picker, MediaList{std::make_shared<AnyPPAsset<int>>(7)});
    settle();
    EXPECT_EQ(popup->presentedViewController(), nullptr) << "the sheet went away";
    EXPECT_FALSE(form->assetsPicker);
    EXPECT_TRUE(form->isPlaceholderImage);
    EXPECT_FALSE(form->wereDetailsChanged);
    EXPECT_EQ(form->avatarImageView->image(), shown);
}

}  // namespace
}  // namespace kartova::test

#pragma once

#include "kartova/analytics/AnalyticsProperties.hpp"
#include "kartova/media/assetpicker/PPAssetsActionController.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class MaterialDesignTextField;
class RoundImageView;
struct ProfileEditViewModel;

/// The form in which the signed-in shopper edits the personal details the profile shows: first
/// and last name, the optional ID number, birth date and gender, and the avatar; e-mail and
/// phone are shown read only. It saves nothing: the profile screen that hosts it in its popup
/// validates it, takes its data and stores it. Main thread.
class ProfileEditViewController : public ui::ViewController,
                                  public ui::TextFieldDelegate,
                                  public PPAssetsActionControllerDelegate {
public:
    /// The name its view is registered under.
    static constexpr const char* nibName = "ProfileEditViewController";

    ProfileEditViewController();
    const char* typeName() const override { return "ProfileEditViewController"; }

    // Outlets (the form's views).
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<MaterialDesignTextField> firstName;
    std::shared_ptr<MaterialDesignTextField> lastName;
    std::shared_ptr<MaterialDesignTextField> userId;
    /// "dd.MM.yyyy".
    std::shared_ptr<MaterialDesignTextField> birthdate;
    std::shared_ptr<ui::Label> genderTitle;
    std::shared_ptr<ui::Button> maleGenderButton;
    std::shared_ptr<ui::Button> femaleGenderButton;
    std::shared_ptr<ui::Label> emailLabel;
    std::shared_ptr<ui::Label> phoneLabel;
    std::shared_ptr<RoundImageView> avatarImageView;
    std::shared_ptr<ui::Button> changeAvatarButton;
    std::shared_ptr<ui::View> changeAvatarContainerView;
    std::shared_ptr<ui::Label> genderErrorLabel;
    std::shared_ptr<ui::StackView> textFieldsStackView;
    std::shared_ptr<ui::StackView> genderButtonsStackView;
    /// Title, buttons and error; hidden as a whole when gender is not offered.
    std::shared_ptr<ui::StackView> genderStackView;

    GenderType genderType() const { return genderType_; }
    /// Recolours the gender buttons (unknown keeps their colours) and hides the gender error.
    virtual void setGenderType(GenderType gender);
    std::shared_ptr<const ui::Image> placeholderForAvatarImage;
    /// The text fields on screen, in tab order.
    std::vector<std::shared_ptr<MaterialDesignTextField>> visibleTextFields;
    std::optional<std::string> textBeforeEditing;
    /// Set once anything was changed; never cleared.
    bool wereDetailsChanged = false;
    /// True while the avatar view shows the placeholder rather than the shopper's picture. A
    /// remote avatar counts as the shopper's picture from the moment its address is known.
    bool isPlaceholderImage = true;
    /// True only after the shopper chose to remove the avatar (and picked none since): the one
    /// case in which the stored avatar is to be deleted.
    bool avatarWasRemoved = false;
    double avatarCompressionQuality = 0.35;
    double avatarResizingPercentage = 0.25;
    /// The picker sheet while it is shown.
    std::shared_ptr<PPAssetsActionController> assetsPicker;

    /// Fills the form; call once the view is loaded.
    virtual void setupData(const ProfileEditViewModel& model);
    /// The form's values. The avatar: a new picture when one was picked, none after a removal,
    /// otherwise the picture that stands (the remote one once loaded, else the current avatar).
    virtual ProfileEditData getData() const;
    /// Every visible field must hold non-blank text, and a gender must be chosen when offered;
    /// with `showError` the faults show. Plays the error haptic on a fault.
    bool checkIfDataValid(bool showError);
    bool checkIfGenderValid(bool showError);

    /// The avatar change's entry: the tap on the avatar, the change button, and the profile's
    /// open-with-the-picture-dialog road.
    void checkCameraPermissions();
    void showPicker();
    void askForChangeCameraPermission();
    void askForChangePhotosPermission();
    /// Shrinks the picture off the main thread, then shows it while the form lives, unless a
    /// later pick or a removal came first; nothing when it cannot be shrunk.
    void updateAvatarImage(std::shared_ptr<const ui::Image> image);
    /// Shows a picture already shrunk as the form keeps it; nothing for none.
    void showShrunkAvatar(std::shared_ptr<const ui::Image> shrunk);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // ui::TextFieldDelegate
    bool textFieldShouldReturn(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason reason) override;

    // PPAssetsActionControllerDelegate
    void assetsPickerDidCancel(PPAssetsActionController& picker) override;
    void assetsPickerDidSnapImage(PPAssetsActionController& picker, std::shared_ptr<const ui::Image> image) override;
    void assetsPickerDidSnapVideo(PPAssetsActionController& picker, const std::string& videoURL) override;
    void assetsPickerDidFinishPicking(PPAssetsActionController& picker, const MediaList& media) override;

private:
    void configureUI();
    void configureTextField(MaterialDesignTextField& field);
    void genderPressed(GenderType gender);
    void removeAvatar();
    /// Dismisses the sheet; then, while the form lives, takes the picture.
    void takePicked(PPAssetsActionController& picker, std::shared_ptr<const ui::Image> image);
    std::shared_ptr<PPAssetsActionControllerDelegate> pickerDelegate();

    GenderType genderType_ = GenderType::unknown;
    /// The number as the profile holds it; the label writes it in its international form.
    std::string phone_;
    /// The picture picked in this form (none: nothing picked, or removed since).
    std::shared_ptr<const ui::Image> pickedAvatar_;
    /// Counts picks and removals, so a shrink that finishes after a newer one is dropped.
    unsigned avatarChanges_ = 0;
    /// The remote avatar once it has loaded.
    std::shared_ptr<const ui::Image> loadedAvatar_;
};

}  // namespace kartova

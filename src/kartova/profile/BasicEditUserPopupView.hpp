#pragma once

#include "foundation/Date.hpp"
#include "kartova/analytics/AnalyticsProperties.hpp"
#include "kartova/media/assetpicker/PPAssetsActionController.hpp"
#include "kartova/profile/KovaEditUserPopup.hpp"
#include "services/IdentitySignInClient.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// Receives the sign-in buttons' actions.
class EditUserPopupViewProtocol {
public:
    virtual ~EditUserPopupViewProtocol() = default;
    virtual void googleSignIn() {}
    virtual void facebookSignIn() {}
};

/// The edit-user popup: first, infix and last name, e-mail, the (hidden) identity number, birth
/// date with a warning under sixteen, gender and a round profile picture, with optional buttons
/// that fill the form from a social sign-in. It exchanges the user's data as one JSON object
/// (see setDataToUI and createJSONFromPopUPFields). Loaded from the nib "BasicEditUserPopupView".
/// Main thread.
class BasicEditUserPopupView : public KovaEditUserPopup,
                               public ui::TextFieldDelegate,
                               public PPAssetsActionControllerDelegate,
                               public EditUserPopupViewProtocol,
                               public services::IdentitySignInDelegate {
public:
    static constexpr const char* nibName = "BasicEditUserPopupView";
    /// The nib, made of this class.
    static void registerNib(ui::ScreenRegistry& registry);
    /// The popup from its nib, filled from the JSON under "data" of `params` when there is one;
    /// none (logged) when the nib does not give this class.
    static std::shared_ptr<KovaEditUserPopup> fromNib(const std::map<std::string, Json>& params);

    BasicEditUserPopupView();
    const char* typeName() const override { return "BasicEditUserPopupView"; }

    /// The six input fields in tab order (tags 1000 to 1005).
    std::vector<std::shared_ptr<ui::MaterialLikeTextField>> textFields;
    /// Set once the shopper changed anything (a field's text, the gender, the picture, a social
    /// fill); never cleared, so no edit is lost without the owner's question.
    bool wasChanged = false;
    std::shared_ptr<PPAssetsActionController> assetsPicker;
    double profileImageCompressionPercentage = 0.25;

    // Outlets.
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::Button> facebookSingIn;
    std::shared_ptr<ui::Button> googleSignInButton;
    std::shared_ptr<ui::Button> maleGender;
    std::shared_ptr<ui::Button> femaleGender;
    std::shared_ptr<ui::Button> notMentionedGender;
    std::shared_ptr<ui::StackView> SexStackView;
    std::shared_ptr<ui::View> delimiter;
    std::shared_ptr<ui::ImageView> userImageView;
    std::shared_ptr<ui::MaterialLikeTextField> firstName;
    std::shared_ptr<ui::MaterialLikeTextField> lastName;
    std::shared_ptr<ui::MaterialLikeTextField> emailAddress;
    std::shared_ptr<ui::MaterialLikeTextField> passportID;
    /// "dd.MM.yyyy".
    std::shared_ptr<ui::MaterialLikeTextField> birthDate;
    std::shared_ptr<ui::MaterialLikeTextField> infixName;
    std::shared_ptr<ui::Label> ageWarningMessageLabel;

    void awakeFromNib() override;
    void layoutSubviews() override;

    // --- The form ------------------------------------------------------------------------------
    /// Names, birth date and e-mail must hold text (white space alone does not count); the
    /// e-mail must look like an address. With `animated` the popup shakes and marks the faults.
    bool validate(bool animated);
    /// Selects the button of the gender (none and unknown: not mentioned).
    void setGender(std::optional<GenderType> gender);
    /// The selected gender; none for not mentioned (or nothing chosen).
    std::optional<GenderType> selectedGender() const;
    /// Shows the warning under the birth date for someone under sixteen; hides it otherwise.
    void checkBirthDate(std::optional<foundation::Date> date);
    void showDatePicker();
    /// The three gender buttons' action.
    void pickGender(ui::Button& sender);

    // --- The user JSON -----------------------------------------------------------------------
    /// Stores the JSON and fills the form from it.
    void setDataToUI(const Json& json);
    /// Writes the form into the user JSON and returns it.
    Json createJSONFromPopUPFields();
    /// Checks the form (animated); when it is valid the user JSON takes the form first.
    void validate(const std::function<void(bool)>& completion);

    // --- The picture ---------------------------------------------------------------------------
    /// The placeholder of the chosen gender (female only for the female button).
    std::shared_ptr<const ui::Image> userImagePlaceholder() const;
    /// None while the placeholder shows; else the picture.
    std::shared_ptr<const ui::Image> getUserImage() const;
    void showImagePicker();
    void checkCameraPermissions();
    void askForChangeCameraPermission();
    void askForChangePhotosPermission();
    void presetAvatarPickerController();
    /// Shrinks a picked picture off the main thread, then shows it while the popup lives, unless
    /// a later pick or a removal came first; a picture that cannot be shrunk changes nothing.
    void setImgToImageView(std::shared_ptr<const ui::Image> image);
    /// Shows a picture already shrunk as the popup keeps it; nothing for none.
    void showShrunkPicture(std::shared_ptr<const ui::Image> shrunk);

    void facebookSignInAction();
    void googleSignInAction();
    void googleSignIn() override;
    void facebookSignIn() override {}

    // ui::TextFieldDelegate
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason reason) override;

    // PPAssetsActionControllerDelegate
    void assetsPickerDidCancel(PPAssetsActionController& picker) override;
    void assetsPickerDidSnapImage(PPAssetsActionController& picker, std::shared_ptr<const ui::Image> image) override;
    void assetsPickerDidSnapVideo(PPAssetsActionController& picker, const std::string& videoURL) override;
    void assetsPickerDidFinishPicking(PPAssetsActionController& picker, const MediaList& media) override;

    // services::IdentitySignInDelegate
    void signInDidSignIn(services::IdentitySignInClient& client, const std::optional<services::IdentityUser>& user,
                         const std::optional<services::IdentitySignInError>& error) override;
    void signInDidDisconnect(services::IdentitySignInClient& client, const std::optional<services::IdentityUser>& user,
                             const std::optional<services::IdentitySignInError>& error) override;

private:
    void buildViews();
    void initGenderStackView();
    void initTextFields();
    void applyTextFieldsThemes();
    void applyPlaceholders();
    void initUserImageView();
    void initSignInButtons();
    void initAgeWarningMessageLabel();
    void initGenderButtons();
    void showAgeWarning(bool show);
    void loadAvatar(const std::string& url);
    void takePicked(PPAssetsActionController& picker, std::shared_ptr<const ui::Image> image);
    void removePicture();
    ui::ViewController* presenter() const;
    template <typename T>
    std::shared_ptr<T> selfAs() {
        return std::shared_ptr<T>(shared_from_this(), static_cast<T*>(this));
    }

    /// Hears the sign-in buttons; the popup itself.
    EditUserPopupViewProtocol* editUserProtocol_ = nullptr;

    std::optional<std::string> textBeforeEditing_;
    /// Counts picks and removals, so a shrink that finishes after a newer one is dropped.
    unsigned pictureChanges_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova

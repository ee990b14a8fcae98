#include "kartova/profile/ProfileEditViewController.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/carts/AvatarImageService.hpp"
#include "kartova/elements/extensions/DatePickerExtensions.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/elements/widgets/RoundImageView.hpp"
#include "kartova/keys/TextKeysProfile.hpp"
#include "kartova/keys/TextKeysProfilePopups.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/media/MediaPickerScreens.hpp"
#include "kartova/profile/AvatarPicking.hpp"
#include "kartova/profile/ProfileEditViewModel.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/user/PhoneNumbers.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/images/Image.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/ScrollView.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace kartova {
namespace {

using EditTheme = ProfileControllerTheme::ProfileEditViewController;
using EditTexts = keys::text::Profile::ProfileEditViewController;

constexpr ui::Float kEditMargin = 8;
// Small enough that the avatar, its gap and four fields fit the popup without scrolling.
constexpr ui::Float kAvatarSide = 64;
constexpr ui::Float kAvatarGap = 8;
constexpr ui::Float kEditFieldHeight = 44;
/// Room under each field for its error line.
constexpr ui::Float kFieldSpacing = 16;
constexpr ui::Float kGenderTitleHeight = 22;
constexpr ui::Float kGenderButtonsHeight = 36;
constexpr ui::Float kGenderErrorHeight = 18;
constexpr ui::Float kLabelHeight = 22;
constexpr ui::Float kEditGap = 12;

std::string localizedEditText(std::string_view key) { return ResourceManager::shared().LocalizedStringBy(key); }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

/// Without white space and line breaks at either end.
std::string trimmedText(std::string_view text) {
    auto begin = text.begin();
    auto end = text.end();
    while (begin != end && isBlank(*begin)) ++begin;
    while (end != begin && isBlank(*(end - 1))) --end;
    return std::string(begin, end);
}

/// Empty after trimming spaces and tabs.
bool isBlankText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

/// Just below required: a hidden arranged view collapses without breaking it.
void fixHeight(ui::View& view, ui::Float height) {
    auto constraint = view.heightAnchor().constraintEqualToConstant(height);
    constraint->setPriority(999);
    ui::LayoutConstraint::activate({constraint});
}

}  // namespace

ProfileEditViewController::ProfileEditViewController()
    : placeholderForAvatarImage(Utilities::getPlaceholderForUserPic(std::nullopt)) {}

void ProfileEditViewController::loadView() {
    ui::ViewController::loadView();
    auto& root = view();
    root.setBackgroundColor(ui::Color::white());
    scrollView = ui::View::make<ui::ScrollView>();
    root.addSubview(scrollView);

    avatarImageView = ui::View::make<RoundImageView>(ui::Rect{0, 0, kAvatarSide, kAvatarSide});
    scrollView->addSubview(avatarImageView);
    // The strip lies over the avatar's lower part, inside its circle.
    changeAvatarContainerView = ui::View::make<ui::View>();
    avatarImageView->addSubview(changeAvatarContainerView);
    changeAvatarButton = ui::View::make<ui::Button>(ui::Button::ButtonType::custom);
    changeAvatarContainerView->addSubview(changeAvatarButton);

    textFieldsStackView = ui::View::make<ui::StackView>();
    textFieldsStackView->setAxis(ui::LayoutConstraintAxis::vertical);
    textFieldsStackView->setSpacing(kFieldSpacing);
    scrollView->addSubview(textFieldsStackView);
    for (auto* field : {&firstName, &lastName, &userId, &birthdate}) {
        *field = MaterialDesignTextField::make();
        textFieldsStackView->addArrangedSubview(*field);
        fixHeight(**field, kEditFieldHeight);
        ui::LayoutConstraint::activate({(*field)->widthAnchor().constraintEqualTo(textFieldsStackView->widthAnchor())});
    }

    genderStackView = ui::View::make<ui::StackView>();
    genderStackView->setAxis(ui::LayoutConstraintAxis::vertical);
    genderStackView->setSpacing(6);
    scrollView->addSubview(genderStackView);
    genderTitle = ui::View::make<ui::Label>();
    genderStackView->addArrangedSubview(genderTitle);
    fixHeight(*genderTitle, kGenderTitleHeight);
    genderButtonsStackView = ui::View::make<ui::StackView>();
    genderButtonsStackView->setAxis(ui::LayoutConstraintAxis::horizontal);
    genderButtonsStackView->setDistribution(ui::StackViewDistribution::fillEqually);
    genderStackView->addArrangedSubview(genderButtonsStackView);
    fixHeight(*genderButtonsStackView, kGenderButtonsHeight);
    maleGenderButton = ui::View::make<ui::Button>(ui::Button::ButtonType::custom);
    femaleGenderButton = ui::View::make<ui::Button>(ui::Button::ButtonType::custom);
    genderButtonsStackView->addArrangedSubview(maleGenderButton);
    genderButtonsStackView->addArrangedSubview(femaleGenderButton);
    genderErrorLabel = ui::View::make<ui::Label>();
    genderStackView->addArrangedSubview(genderErrorLabel);
    fixHeight(*genderErrorLabel, kGenderErrorHeight);

    emailLabel = ui::View::make<ui::Label>();
    phoneLabel = ui::View::make<ui::Label>();
    scrollView->addSubview(emailLabel);
    scrollView->addSubview(phoneLabel);

    const std::pair<ui::View*, const char*> ids[] = {
        {avatarImageView.get(), "avatarImageView"}, {changeAvatarButton.get(), "changeAvatarButton"},
        {firstName.get(), "firstName"},             {lastName.get(), "lastName"},
        {userId.get(), "userId"},                   {birthdate.get(), "birthdate"},
        {maleGenderButton.get(), "maleGenderButton"}, {femaleGenderButton.get(), "femaleGenderButton"},
        {genderErrorLabel.get(), "genderErrorLabel"}, {genderStackView.get(), "genderStackView"},
        {emailLabel.get(), "emailLabel"},           {phoneLabel.get(), "phoneLabel"}};
    for (const auto& [view, name] : ids) view->setAccessibilityIdentifier(std::string("ProfileEditViewController_") + name);
}

void ProfileEditViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    configureUI();
}

void ProfileEditViewController::configureUI() {
    const bool rtl = Utilities::isRTL();
    const auto& resources = ResourceManager::shared();

    avatarImageView->setImage(placeholderForAvatarImage);
    avatarImageView->setUserInteractionEnabled(true);
    avatarImageView->setContentMode(ui::ContentMode::scaleAspectFill);
    avatarImageView->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { checkCameraPermissions(); }));

    textFieldsStackView->setAlignment(rtl ? ui::StackViewAlignment::trailing : ui::StackViewAlignment::leading);
    genderButtonsStackView->setTransform(rtl ? ui::AffineTransform::scale(-1, 1) : ui::AffineTransform{});

    ElementCustomization::setCustomization(*emailLabel, EditTheme::emailLabel);
    ElementCustomization::setCustomization(*phoneLabel, EditTheme::phoneLabel);
    for (auto* label : {emailLabel.get(), phoneLabel.get()}) {
        label->setTextAlignment(rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
        // An address and a phone number read left to right in every language.
        label->setSemanticContentAttribute(ui::SemanticContentAttribute::forceLeftToRight);
        label->setAdjustsFontSizeToFitWidth(true);
    }

    ElementCustomization::setCustomization(*changeAvatarButton, EditTheme::changeAvatarButton, ui::controlStateNormal);
    changeAvatarButton->setTitle(localizedEditText(EditTexts::changeAvatarButtonText));
    changeAvatarButton->titleLabel().setAdjustsFontSizeToFitWidth(true);
    changeAvatarButton->addTarget(this, [this](ui::Control&) { checkCameraPermissions(); }, ui::touchUpInside);
    changeAvatarContainerView->setBackgroundColor(resources.UIColorBy(EditTheme::changeAvatarContainerViewBackgroundColor));
    // Touches on the strip reach the avatar beneath it.
    changeAvatarContainerView->setUserInteractionEnabled(false);

    for (auto* field : {firstName.get(), lastName.get(), userId.get(), birthdate.get()}) configureTextField(*field);
    firstName->setAutocapitalizationType(ui::AutocapitalizationType::words);
    lastName->setAutocapitalizationType(ui::AutocapitalizationType::words);
    for (auto* field : {firstName.get(), lastName.get(), userId.get()}) {
        field->setReturnKeyType(ui::ReturnKeyType::next);
    }
    userId->setKeyboardType(ui::KeyboardType::numberPad);
    firstName->setPlaceholder(localizedEditText(EditTexts::firstNamePlaceholder));
    lastName->setPlaceholder(localizedEditText(EditTexts::lastNamePlaceholder));
    userId->setPlaceholder(localizedEditText(EditTexts::userIdPlaceholder));
    birthdate->setPlaceholder(localizedEditText(EditTexts::birthdatePlaceholder));
    birthdate->addTarget(this, [this](ui::Control&) {
        TextFieldDatePicker::showDatePicker(birthdate, std::nullopt, 0, std::nullopt, "dd.MM.yyyy",
                                            [](std::optional<foundation::Date>) { Utilities::print("showDatePicker completion"); });
    }, ui::editingDidBegin);

    genderTitle->setText(localizedEditText(EditTexts::genderTitle));
    ElementCustomization::setCustomization(*genderTitle, EditTheme::genderTitleLabel);
    genderTitle->setTextAlignment(rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
    const auto inactive = resources.UIColorBy(EditTheme::genderButtonInactiveColor);
    for (auto* button : {maleGenderButton.get(), femaleGenderButton.get()}) {
        const bool male = button == maleGenderButton.get();
        ElementCustomization::setCustomization(*button, male ? EditTheme::maleGenderButton : EditTheme::femaleGenderButton,
                                               ui::controlStateNormal);
        button->setTitle(localizedEditText(male ? EditTexts::maleGenderButtonText : EditTexts::femaleGenderButtonText));
        button->setTitleColor(inactive);
        button->setTransform(rtl ? ui::AffineTransform::scale(-1, 1) : ui::AffineTransform{});
        // The two titles meet at the separator between them.
        const bool right = male == rtl;
        button->setContentHorizontalAlignment(right ? ui::ContentHorizontalAlignment::right
                                                    : ui::ContentHorizontalAlignment::left);
        button->setContentEdgeInsets({0, 12, 0, 12});
        button->addTarget(this, [this, male](ui::Control&) { genderPressed(male ? GenderType::male : GenderType::female); },
                          ui::touchUpInside);
    }
    auto separator = resources.UIColorBy(EditTheme::separatorBorderColor);
    if (resources.stringBy(EditTheme::separatorBorderColor).empty()) separator = ui::Color::white();
    ViewExtensions::addBorder(*maleGenderButton, rtl ? edgeLeft : edgeRight, separator, 1.0);

    ElementCustomization::setCustomization(*genderErrorLabel, EditTheme::genderErrorLabel);
    genderErrorLabel->setText(localizedEditText(EditTexts::genderErrorLabelText));
    genderErrorLabel->setTextAlignment(rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
    genderErrorLabel->setAlpha(0);
}

void ProfileEditViewController::configureTextField(MaterialDesignTextField& field) {
    const bool rtl = Utilities::isRTL();
    // The form's fields: an underline in the line colour, the brand's while editing, and the
    // placeholder floating above a filled field so the shopper sees what each value is.
    const auto& resources = ResourceManager::shared();
    auto& look = *field.controller;
    look.normalColor = resources.UIColorBy("Root.Colors.Line");
    look.activeColor = resources.UIColorBy("Root.Colors.Brand");
    look.floatingPlaceholderNormalColor = resources.UIColorBy("Root.Colors.TextMuted");
    look.floatingPlaceholderActiveColor = resources.UIColorBy("Root.Colors.Brand");
    look.inlinePlaceholderColor = resources.UIColorBy("Root.Colors.TextMuted");
    look.errorColor = resources.UIColorBy("Root.Colors.Error");
    look.isFloatingPlaceholderEnabled = true;
    field.setDelegate(this);
    field.setTextAlignment(rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
    field.setErrorTextAlignment(rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
}

void ProfileEditViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto bounds = view().bounds();
    scrollView->setFrame(bounds);
    const bool rtl = Utilities::isRTL();
    const ui::Float width = bounds.width() - 2 * kEditMargin;
    ui::Float y = kEditMargin;
    // The avatar on the leading side, the read-only e-mail and phone beside it.
    const ui::Float avatarX = rtl ? bounds.width() - kEditMargin - kAvatarSide : kEditMargin;
    avatarImageView->setFrame({avatarX, y, kAvatarSide, kAvatarSide});
    const ui::Float strip = kAvatarSide * 0.3;
    changeAvatarContainerView->setFrame({0, kAvatarSide - strip, kAvatarSide, strip});
    changeAvatarButton->setFrame({kAvatarSide * 0.15, 0, kAvatarSide * 0.7, strip * 0.85});
    const ui::Float labelsWidth = width - kAvatarSide - kEditGap;
    const ui::Float labelsX = rtl ? kEditMargin : kEditMargin + kAvatarSide + kEditGap;
    const ui::Float labelsTop = y + (kAvatarSide - 2 * kLabelHeight - 4) / 2;
    emailLabel->setFrame({labelsX, labelsTop, labelsWidth, kLabelHeight});
    phoneLabel->setFrame({labelsX, labelsTop + kLabelHeight + 4, labelsWidth, kLabelHeight});
    // The first field's floating placeholder rises above the field: the gap is kept above it.
    y += kAvatarSide + kAvatarGap + MaterialDesignTextField::kErrorLineHeight;

    long shown = 0;
    for (const auto& field : {firstName, lastName, userId, birthdate}) shown += field->isHidden() ? 0 : 1;
    const ui::Float fieldsHeight = shown * kEditFieldHeight + std::max<long>(shown - 1, 0) * kFieldSpacing;
    textFieldsStackView->setFrame({kEditMargin, y, width, fieldsHeight});
    y += fieldsHeight + kFieldSpacing;

    if (!genderStackView->isHidden()) {
        const ui::Float genderHeight = kGenderTitleHeight + kGenderButtonsHeight + kGenderErrorHeight + 12;
        genderStackView->setFrame({kEditMargin, y, width, genderHeight});
        y += genderHeight;
    }
    scrollView->setContentSize({bounds.width(), y + kEditMargin});
    // The popup that holds the form grows to it where the screen allows.
    setPreferredContentSize({bounds.width(), y + kEditMargin});
}

void ProfileEditViewController::setupData(const ProfileEditViewModel& model) {
    view();
    firstName->setText(model.firstName.value_or(""));
    lastName->setText(model.lastName.value_or(""));
    userId->setText(model.userId.value_or(""));
    birthdate->setText(model.birthdate.value_or(""));
    emailLabel->setText(model.email.value_or(""));
    phone_ = model.phone.value_or("");
    // Written as the profile page writes it ("+972 52-123-4567"); a number that does not parse as it is.
    phoneLabel->setText(formatPhoneNumber(phone_, PhoneNumberFormat::international).value_or(phone_));
    setGenderType(model.gender.value_or(GenderType::unknown));

    if (model.avatarImageUrl) {
        // The shopper's own picture from here on, also while it loads: only the remove option
        // takes it away.
        isPlaceholderImage = false;
        ImageViewExtensions::LoadOptions options;
        options.placeholderImage = placeholderForAvatarImage;
        std::weak_ptr<ViewController> weak = weak_from_this();
        ImageViewExtensions::loadImage(avatarImageView, *model.avatarImageUrl, options, [this, weak] {
            if (weak.expired() || pickedAvatar_ || avatarWasRemoved) return;
            const auto shown = avatarImageView->image();
            if (shown && shown != placeholderForAvatarImage) loadedAvatar_ = shown;
        });
    }

    visibleTextFields = {firstName, lastName};
    if (model.optionalFields.userIdSupport) visibleTextFields.push_back(userId);
    if (model.optionalFields.birthdateSupport) visibleTextFields.push_back(birthdate);
    userId->setHidden(!model.optionalFields.userIdSupport);
    birthdate->setHidden(!model.optionalFields.birthdateSupport);
    visibleTextFields.back()->setReturnKeyType(ui::ReturnKeyType::done);
    genderStackView->setHidden(!model.optionalFields.genderSupport);
    view().setNeedsLayout();
}

void ProfileEditViewController::setGenderType(GenderType gender) {
    genderType_ = gender;
    if (isViewLoaded() && gender != GenderType::unknown) {
        const auto& resources = ResourceManager::shared();
        const auto active = resources.UIColorBy(EditTheme::genderButtonActiveColor);
        const auto inactive = resources.UIColorBy(EditTheme::genderButtonInactiveColor);
        maleGenderButton->setTitleColor(gender == GenderType::male ? active : inactive);
        femaleGenderButton->setTitleColor(gender == GenderType::female ? active : inactive);
    }
    if (genderErrorLabel) genderErrorLabel->setAlpha(0);
}

void ProfileEditViewController::genderPressed(GenderType gender) {
    setGenderType(gender);
    wereDetailsChanged = true;
}

ProfileEditData ProfileEditViewController::getData() const {
    ProfileEditData data;
    data.firstName = firstName->text();
    data.lastName = lastName->text();
    data.userId = userId->text();
    if (!birthdate->text().empty()) data.birthdate = DateOnlyText::reformat(birthdate->text(), "dd.MM.yyyy", "yyyy-MM-dd");
    data.gender = std::string(toString(genderType_));
    data.email = emailLabel->text();
    data.phone = phone_;
    if (!isPlaceholderImage) {
        if (pickedAvatar_) {
            data.avatarImage = pickedAvatar_;
        } else if (loadedAvatar_) {
            data.avatarImage = loadedAvatar_;
        } else {
            // Still loading, or the download failed: the avatar that stands is kept.
            data.avatarImage = AvatarImageService().fetchUserAvatarImage();
        }
    }
    return data;
}

bool ProfileEditViewController::checkIfDataValid(bool showError) {
    bool valid = true;
    for (const auto& field : visibleTextFields) {
        if (!isBlankText(field->text())) continue;
        valid = false;
        if (showError) {
            field->errorText = localizedEditText(EditUserPopupLocalized::emptyErrorText);
            field->showError();
        }
    }
    valid = checkIfGenderValid(showError) && valid;
    if (!valid) Manager::generateFeedback(FeedbackType::error);
    return valid;
}

bool ProfileEditViewController::checkIfGenderValid(bool showError) {
    if (genderStackView->isHidden() || genderType_ != GenderType::unknown) return true;
    if (showError) genderErrorLabel->setAlpha(1);
    return false;
}

// --- Text fields -------------------------------------------------------------------------------

bool ProfileEditViewController::shouldChangeCharacters(ui::TextField& field, ui::TextRange /*range*/,
                                                       const std::string& replacement) {
    if (&field != userId.get() || replacement.empty()) return true;
    if (trimmedText(replacement).empty()) return true;
    // An ID number is digits only: no sign, no letters.
    return std::all_of(replacement.begin(), replacement.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void ProfileEditViewController::textFieldDidBeginEditing(ui::TextField& field) {
    textBeforeEditing = field.text();
    if (auto* material = dynamic_cast<MaterialDesignTextField*>(&field)) material->hideError();
}

void ProfileEditViewController::textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason /*reason*/) {
    const auto trimmed = trimmedText(field.text());
    field.setText(trimmed);
    if (trimmed == textBeforeEditing.value_or("")) return;
    wereDetailsChanged = true;
    if (trimmed.empty()) {
        if (auto* material = dynamic_cast<MaterialDesignTextField*>(&field)) {
            material->showError(localizedEditText(EditUserPopupLocalized::emptyErrorText));
        }
    }
}

bool ProfileEditViewController::textFieldShouldReturn(ui::TextField& field) {
    const auto it = std::find_if(visibleTextFields.begin(), visibleTextFields.end(),
                                 [&](const auto& visible) { return visible.get() == &field; });
    if (it == visibleTextFields.end()) {
        if (!visibleTextFields.empty()) visibleTextFields.front()->becomeFirstResponder();
    } else if (std::next(it) != visibleTextFields.end()) {
        (*std::next(it))->becomeFirstResponder();
    } else {
        field.resignFirstResponder();
    }
    return true;
}

// --- Avatar ------------------------------------------------------------------------------------

void ProfileEditViewController::checkCameraPermissions() {
    std::weak_ptr<ViewController> weak = weak_from_this();
    AvatarPicking::checkCameraPermissions([this, weak](AvatarPicking::Next next) {
        if (weak.expired()) return;
        switch (next) {
            case AvatarPicking::Next::askForCameraPermission: askForChangeCameraPermission(); break;
            case AvatarPicking::Next::askForPhotosPermission: askForChangePhotosPermission(); break;
            case AvatarPicking::Next::showPicker: showPicker(); break;
            case AvatarPicking::Next::nothing: break;
        }
    });
}

void ProfileEditViewController::askForChangeCameraPermission() { present(AvatarPicking::noPermissionAlert(true), true); }

void ProfileEditViewController::askForChangePhotosPermission() { present(AvatarPicking::noPermissionAlert(false), true); }

std::shared_ptr<PPAssetsActionControllerDelegate> ProfileEditViewController::pickerDelegate() {
    return std::shared_ptr<PPAssetsActionControllerDelegate>(shared_from_this(), this);
}

void ProfileEditViewController::showPicker() {
    std::weak_ptr<ViewController> weak = weak_from_this();
    assetsPicker = makeAvatarPickerSheet(!isPlaceholderImage, [this, weak] {
        if (!weak.expired()) removeAvatar();
    });
    assetsPicker->setDelegate(pickerDelegate());
    // Over the whole screen: inside the popup's view, the popup's keyboard-closing tap would take
    // the touches meant for the sheet's strip.
    assetsPicker->setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
    present(assetsPicker, true);
}

void ProfileEditViewController::removeAvatar() {
    isPlaceholderImage = true;
    avatarWasRemoved = true;
    wereDetailsChanged = true;
    ++avatarChanges_;
    pickedAvatar_ = nullptr;
    loadedAvatar_ = nullptr;
    // A load still running must not bring the picture back.
    ImageViewExtensions::cancelImageLoad(*avatarImageView);
    std::weak_ptr<ViewController> weak = weak_from_this();
    const auto done = [this, weak] {
        if (weak.expired()) return;
        avatarImageView->setImage(Utilities::getPlaceholderForUserPic(std::nullopt));
    };
    if (assetsPicker) {
        assetsPicker->dismiss(true, done);
    } else {
        done();
    }
}

void ProfileEditViewController::takePicked(PPAssetsActionController& picker, std::shared_ptr<const ui::Image> image) {
    std::weak_ptr<ViewController> weak = weak_from_this();
    picker.dismiss(true, [this, weak, image = std::move(image)] {
        if (weak.expired()) return;
        assetsPicker = nullptr;
        if (!image) return;
        updateAvatarImage(image);
        wereDetailsChanged = true;
    });
}

void ProfileEditViewController::updateAvatarImage(std::shared_ptr<const ui::Image> image) {
    const unsigned change = ++avatarChanges_;
    std::weak_ptr<ViewController> weak = weak_from_this();
    AvatarPicking::shrinkAvatar(std::move(image), avatarCompressionQuality, avatarResizingPercentage,
                                [this, weak, change](std::shared_ptr<const ui::Image> shrunk) {
                                    const auto alive = weak.lock();
                                    if (!alive || change != avatarChanges_) return;
                                    showShrunkAvatar(std::move(shrunk));
                                });
}

void ProfileEditViewController::showShrunkAvatar(std::shared_ptr<const ui::Image> shrunk) {
    if (!shrunk) return;
    ImageViewExtensions::cancelImageLoad(*avatarImageView);
    avatarImageView->layer().removeAllAnimations();
    pickedAvatar_ = shrunk;
    avatarWasRemoved = false;
    ui::View::animate(0.2, [this, shrunk] {
        avatarImageView->setImage(shrunk);
        isPlaceholderImage = false;
    });
}

void ProfileEditViewController::assetsPickerDidCancel(PPAssetsActionController& /*picker*/) { assetsPicker = nullptr; }

void ProfileEditViewController::assetsPickerDidSnapImage(PPAssetsActionController& picker,
                                                         std::shared_ptr<const ui::Image> image) {
    takePicked(picker, std::move(image));
}

void ProfileEditViewController::assetsPickerDidSnapVideo(PPAssetsActionController& /*picker*/,
                                                         const std::string& /*videoURL*/) {}

void ProfileEditViewController::assetsPickerDidFinishPicking(PPAssetsActionController& picker, const MediaList& media) {
    // No picture in the first item: the sheet still goes away and the avatar stays.
    takePicked(picker, media.empty() || !media.front() ? nullptr : media.front()->image());
}

}  // namespace kartova

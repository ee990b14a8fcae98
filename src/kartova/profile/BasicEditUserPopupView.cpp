#include "kartova/profile/BasicEditUserPopupView.hpp"

#include "kartova/carts/AvatarImageService.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/common/PlatformId.hpp"
#include "kartova/elements/extensions/DatePickerExtensions.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/util/ViewExtensions.hpp"
#include "kartova/elements/extensions/WindowExtensions.hpp"
#include "kartova/elements/widgets/MaterialLikeTextFields.hpp"
#include "kartova/keys/TextKeysProfilePopups.hpp"
#include "kartova/keys/ThemeKeysProfilePopups.hpp"
#include "kartova/media/MediaPickerScreens.hpp"
#include "kartova/profile/AvatarPicking.hpp"
#include "kartova/profile/ProfileEditViewModel.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/Utilities.hpp"
#include "foundation/NotificationCenter.hpp"
#include "ui/app/Window.hpp"
#include "ui/components/MaterialLikeTextField.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/images/Image.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/ScrollView.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kartova {
namespace {

constexpr const char* kPrefix = "UserEditPopup.";
constexpr ui::Float kMargin = 16;
constexpr ui::Float kPicture = 84;
constexpr ui::Float kSignInSide = 36;
constexpr ui::Float kFieldHeight = 48;
constexpr ui::Float kFieldGap = 14;
constexpr ui::Float kWarningHeight = 34;
constexpr ui::Float kGenderHeight = 44;
/// The most room added between two rows of a popup taller than its form.
constexpr ui::Float kMaxSpread = 24;
/// The youngest age that gets no warning.
constexpr int kAgeLimit = 16;
/// What the platform with this application id cannot change: the e-mail is its user name.
constexpr std::int64_t kFixedEmailApplicationId = 55;

std::string localized(std::string_view key) { return ResourceManager::shared().LocalizedStringBy(key); }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string trimmed(std::string_view text) {
    auto begin = text.begin();
    auto end = text.end();
    while (begin != end && isSpace(*begin)) ++begin;
    while (end != begin && isSpace(*(end - 1))) --end;
    return std::string(begin, end);
}

/// A member read as text: a string as it is, a number or Boolean as its text, anything else "".
std::string textOf(const Json& json, const char* key) {
    if (!json.is_object()) return "";
    const auto it = json.find(key);
    if (it == json.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_boolean()) return it->get<bool>() ? "true" : "false";
    if (it->is_number_integer()) return std::to_string(it->get<std::int64_t>());
    if (it->is_number()) return it->dump();
    return "";
}

/// The application id of the running platform; none when it is unknown and none is stored.
std::optional<std::int64_t> applicationId() {
    const auto platform = ExtractedLogic::platformID();
    if (platform != PlatformId::unknown) return rawValue(platform);
    const auto stored = Manager::defaultsGetInt("platformData.platform_id", DataStorageIdentificators::platform);
    if (stored == rawValue(PlatformId::unknown)) return std::nullopt;
    return stored;
}

std::string key(const char* field, const char* suffix) { return std::string(kPrefix) + field + suffix; }

}  // namespace

// --- Creation ------------------------------------------------------------------------------------

void BasicEditUserPopupView::registerNib(ui::ScreenRegistry& registry) {
    if (registry.hasNib(nibName)) return;
    registry.registerNib(nibName, [](std::any&) -> std::shared_ptr<ui::View> {
        return ui::View::make<BasicEditUserPopupView>();
    });
}

std::shared_ptr<KovaEditUserPopup> BasicEditUserPopupView::fromNib(const std::map<std::string, Json>& params) {
    auto popup = ui::ScreenRegistry::shared().loadNib<BasicEditUserPopupView>(nibName);
    if (!popup) {
        Utilities::print(std::string("Could not init view: ") + nibName + ", from bundle SDK");
        return nullptr;
    }
    if (const auto data = params.find("data"); data != params.end()) popup->setDataToUI(data->second);
    return popup;
}

BasicEditUserPopupView::BasicEditUserPopupView() { buildViews(); }

void BasicEditUserPopupView::buildViews() {
    setBackgroundColor(ui::Color::white());
    scrollView = ui::View::make<ui::ScrollView>();
    addSubview(scrollView);
    userImageView = ui::View::make<ui::ImageView>();
    scrollView->addSubview(userImageView);
    googleSignInButton = ui::View::make<ui::Button>(ui::Button::ButtonType::custom);
    facebookSingIn = ui::View::make<ui::Button>(ui::Button::ButtonType::custom);
    scrollView->addSubview(googleSignInButton);
    scrollView->addSubview(facebookSingIn);
    for (auto* field : {&firstName, &infixName, &lastName, &emailAddress, &passportID, &birthDate}) {
        *field = MaterialLikeTextFields::make();
        scrollView->addSubview(*field);
    }
    ageWarningMessageLabel = ui::View::make<ui::Label>();
    ageWarningMessageLabel->setNumberOfLines(2);
    scrollView->addSubview(ageWarningMessageLabel);
    SexStackView = ui::View::make<ui::StackView>();
    SexStackView->setAxis(ui::LayoutConstraintAxis::horizontal);
    SexStackView->setDistribution(ui::StackViewDistribution::fillEqually);
    // The row reads the choices in the page's direction: male first, at the right in Hebrew.
    SexStackView->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                                  : ui::SemanticContentAttribute::forceLeftToRight);
    scrollView->addSubview(SexStackView);
    maleGender = ui::View::make<ui::Button>(ui::Button::ButtonType::custom);
    femaleGender = ui::View::make<ui::Button>(ui::Button::ButtonType::custom);
    notMentionedGender = ui::View::make<ui::Button>(ui::Button::ButtonType::custom);
    delimiter = ui::View::make<ui::View>();
    SexStackView->addArrangedSubview(maleGender);
    SexStackView->addArrangedSubview(femaleGender);
    SexStackView->addArrangedSubview(notMentionedGender);
    // The separator stands between the female and the not-mentioned button.
    delimiter->setBackgroundColor(ResourceManager::shared().UIColorBy("Root.Colors.Line"));
    scrollView->addSubview(delimiter);

    const std::pair<ui::View*, const char*> ids[] = {
        {userImageView.get(), "userImageView"},   {googleSignInButton.get(), "googleSignInButton"},
        {facebookSingIn.get(), "facebookSingIn"}, {firstName.get(), "firstName"},
        {infixName.get(), "infixName"},           {lastName.get(), "lastName"},
        {emailAddress.get(), "emailAddress"},     {passportID.get(), "passportID"},
        {birthDate.get(), "birthDate"},           {ageWarningMessageLabel.get(), "ageWarningMessageLabel"},
        {maleGender.get(), "maleGender"},         {femaleGender.get(), "femaleGender"},
        {notMentionedGender.get(), "notMentionedGender"}, {delimiter.get(), "delimiter"}};
    for (const auto& [view, name] : ids) view->setAccessibilityIdentifier(std::string("BasicEditUserPopupView_") + name);
}

void BasicEditUserPopupView::awakeFromNib() {
    KovaEditUserPopup::awakeFromNib();
    editUserProtocol_ = this;
    initGenderStackView();
    initTextFields();
    initUserImageView();
    initSignInButtons();
    initAgeWarningMessageLabel();
    applyPlaceholders();
    initGenderButtons();
}

void BasicEditUserPopupView::initGenderStackView() {
    if (Manager::defaultsGetBool("modules.not_mentioned_gender_support", DataStorageIdentificators::platform, false)) return;
    notMentionedGender->setHidden(true);
    delimiter->setHidden(true);
    setNeedsLayout();
}

void BasicEditUserPopupView::initTextFields() {
    textFields = {firstName, infixName, lastName, emailAddress, passportID, birthDate};
    for (std::size_t i = 0; i < textFields.size(); ++i) {
        auto& field = *textFields[i];
        field.animateViewsForTextEntry();
        field.setDelegate(this);
        field.setTag(1000 + static_cast<long>(i));
        field.setReturnKeyType(ui::ReturnKeyType::next);
        field.setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
    }
    passportID->setHidden(true);
    for (auto* field : {firstName.get(), infixName.get(), lastName.get()}) {
        field->setAutocapitalizationType(ui::AutocapitalizationType::words);
    }
    emailAddress->setKeyboardType(ui::KeyboardType::emailAddress);
    textFields.back()->setReturnKeyType(ui::ReturnKeyType::done);
    birthDate->addTarget(this, [this](ui::Control&) { showDatePicker(); }, ui::editingDidBegin);
    applyTextFieldsThemes();
    emailAddress->setEnabled(applicationId() != kFixedEmailApplicationId);
}

void BasicEditUserPopupView::applyTextFieldsThemes() {
    const std::pair<ui::MaterialLikeTextField*, const char*> fields[] = {
        {firstName.get(), "FirstName"},       {lastName.get(), "LastName"},   {infixName.get(), "InfixName"},
        {emailAddress.get(), "EmailAddress"}, {passportID.get(), "PassportID"}, {birthDate.get(), "BirthDate"}};
    for (const auto& [field, name] : fields) {
        ThemeBindings::set_borderActiveColor(*field, key(name, "ActiveBorderColor"));
        ThemeBindings::set_borderInactiveColor(*field, key(name, "InactiveBorderColor"));
        ThemeBindings::set_font(static_cast<ui::TextField&>(*field), key(name, "TextFont"));
        ThemeBindings::set_font(field->placeholderLabel(), key(name, "PlaceholderFont"));
        ThemeBindings::set_textColor(static_cast<ui::TextField&>(*field), key(name, "TextColor"));
        ThemeBindings::set_placeholderColor(*field, key(name, "PlaceholderColor"));
    }
}

void BasicEditUserPopupView::applyPlaceholders() {
    firstName->setPlaceholder(localized(EditUserPopupLocalized::firstNamePlaceholder));
    lastName->setPlaceholder(localized(EditUserPopupLocalized::lastNamePlaceholder));
    infixName->setPlaceholder(localized(EditUserPopupLocalized::infixNamePlaceholder));
    emailAddress->setPlaceholder(localized(EditUserPopupLocalized::emailPlaceholder));
    passportID->setPlaceholder(localized(EditUserPopupLocalized::passportIdPlaceholder));
    birthDate->setPlaceholder(localized(EditUserPopupLocalized::birthdayPlaceholder));
}

void BasicEditUserPopupView::initUserImageView() {
    userImageView->setImage(Utilities::getImage("malePlaceHolder"));
    userImageView->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { showImagePicker(); }));
    userImageView->setUserInteractionEnabled(true);
    userImageView->setContentMode(ui::ContentMode::scaleAspectFill);
    userImageView->setClipsToBounds(true);
}

void BasicEditUserPopupView::initSignInButtons() {
    const bool shown =
        Manager::defaultsGetBool("modules.social_network_login_support", DataStorageIdentificators::platform, false);
    const std::pair<ui::Button*, const char*> buttons[] = {{facebookSingIn.get(), "UserEditPopup.FacebookSingInImage"},
                                                           {googleSignInButton.get(), "UserEditPopup.GoogleSignInImage"}};
    for (const auto& [button, imageKey] : buttons) {
        ThemeBindings::_setBackgroundImage(*button, std::string(imageKey), ui::controlStateNormal);
        button->setBackgroundColor(ui::Color::white());
        button->setHidden(!shown);
    }
    facebookSingIn->addTarget(this, [this](ui::Control&) { facebookSignInAction(); }, ui::touchUpInside);
    googleSignInButton->addTarget(this, [this](ui::Control&) { googleSignInAction(); }, ui::touchUpInside);
}

void BasicEditUserPopupView::initAgeWarningMessageLabel() {
    ThemeBindings::set_textColor(*ageWarningMessageLabel, std::string("UserEditPopup.InfoLabelTextColor"));
    ThemeBindings::set_font(*ageWarningMessageLabel, std::string("UserEditPopup.InfoLabelTextFont"));
    ThemeBindings::set_text(*ageWarningMessageLabel, std::string(EditUserPopupLocalized::ageWarningMessageLabelText));
    ageWarningMessageLabel->setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
    ageWarningMessageLabel->setHidden(true);
}

void BasicEditUserPopupView::initGenderButtons() {
    const std::tuple<ui::Button*, const char*, const char*> buttons[] = {
        {maleGender.get(), "UserEditPopup.MaleGenderImage", "UserEditPopup.MaleGenderColor"},
        {femaleGender.get(), "UserEditPopup.FemaleGenderImage", "UserEditPopup.FemaleGenderColor"},
        {notMentionedGender.get(), "UserEditPopup.NotMentionedGenderImage", "UserEditPopup.NotMentionedGenderColor"}};
    for (const auto& [button, imageKey, colorKey] : buttons) {
        ThemeBindings::_setImage(*button, std::string(imageKey), ui::controlStateNormal);
        button->imageView().setContentMode(ui::ContentMode::scaleAspectFit);
        button->setBackgroundColor(ui::Color::clear());
        ThemeBindings::set_tintColor(*button, std::string(colorKey));
        button->addTarget(this, [this](ui::Control& sender) { pickGender(static_cast<ui::Button&>(sender)); },
                          ui::touchUpInside);
    }
}

// --- Layout --------------------------------------------------------------------------------------

void BasicEditUserPopupView::layoutSubviews() {
    KovaEditUserPopup::layoutSubviews();
    const auto bounds = this->bounds();
    scrollView->setFrame(bounds);
    const bool rtl = Utilities::isRTL();
    const ui::Float width = std::max<ui::Float>(0, bounds.width() - 2 * kMargin);
    // A popup taller than its form spreads the room left over its rows (up to a limit), rather
    // than leaving it all under the gender row, above the buttons.
    std::size_t shownFields = 0;
    ui::Float formHeight = 8 + kPicture + 8 + kGenderHeight + 8;
    for (const auto& field : textFields) {
        if (field->isHidden()) continue;
        ++shownFields;
        formHeight += kFieldHeight + kFieldGap;
        if (field == birthDate && !ageWarningMessageLabel->isHidden()) formHeight += kWarningHeight;
    }
    const ui::Float spread =
        std::clamp<ui::Float>((bounds.height() - formHeight) / static_cast<ui::Float>(shownFields + 2), 0, kMaxSpread);
    ui::Float y = 8;
    userImageView->setFrame({(bounds.width() - kPicture) / 2, y, kPicture, kPicture});
    // The sign-in buttons stand beside the picture, on the trailing side.
    const ui::Float signInX = rtl ? kMargin : bounds.width() - kMargin - kSignInSide;
    googleSignInButton->setFrame({signInX, y + 4, kSignInSide, kSignInSide});
    facebookSingIn->setFrame({signInX, y + 8 + kSignInSide, kSignInSide, kSignInSide});
    y += kPicture + 8 + spread;
    for (const auto& field : textFields) {
        if (field->isHidden()) continue;
        field->setFrame({kMargin, y, width, kFieldHeight});
        y += kFieldHeight + kFieldGap + spread;
        if (field == birthDate && !ageWarningMessageLabel->isHidden()) {
            ageWarningMessageLabel->setFrame({kMargin, y - kFieldGap + 4, width, kWarningHeight});
            y += kWarningHeight;
        }
    }
    SexStackView->setFrame({kMargin, y, width, kGenderHeight});
    if (!delimiter->isHidden()) {
        // Between the second and the third button of the row (mirrored right to left).
        const ui::Float third = width / 3;
        const ui::Float x = rtl ? kMargin + third : kMargin + 2 * third;
        delimiter->setFrame({x, y + 8, 1, kGenderHeight - 16});
    }
    y += kGenderHeight + 8;
    scrollView->setContentSize({bounds.width(), y});
    // Both are rounded at every layout.
    ViewExtensions::roundCorners(*userImageView);
    ViewExtensions::roundCorners(*googleSignInButton);
}

// --- Gender --------------------------------------------------------------------------------------

void BasicEditUserPopupView::pickGender(ui::Button& sender) {
    std::optional<GenderType> gender;
    if (&sender == femaleGender.get()) {
        gender = GenderType::female;
    } else if (&sender == maleGender.get()) {
        gender = GenderType::male;
    } else if (&sender != notMentionedGender.get()) {
        return;
    }
    Manager::generateFeedback(FeedbackType::medium);
    // A gender choice is an edit like any other.
    if (gender != selectedGender() ||
        (!maleGender->isSelected() && !femaleGender->isSelected() && !notMentionedGender->isSelected())) {
        wasChanged = true;
    }
    setGender(gender);
}

void BasicEditUserPopupView::setGender(std::optional<GenderType> gender) {
    ui::Button* chosen = notMentionedGender.get();
    if (gender == GenderType::male) chosen = maleGender.get();
    if (gender == GenderType::female) chosen = femaleGender.get();
    for (auto* button : {maleGender.get(), femaleGender.get(), notMentionedGender.get()}) button->setSelected(button == chosen);
    ui::View::animate(0.3, [this, chosen] {
        for (auto* button : {maleGender.get(), femaleGender.get(), notMentionedGender.get()}) {
            const bool selected = button == chosen;
            button->setAlpha(selected ? 1 : 0.5);
            button->setTransform(selected ? ui::AffineTransform::scale(1.2, 1.2) : ui::AffineTransform{});
        }
    });
    if (isPlaceholderPic) {
        ImageViewExtensions::animateChangeOfImages(*userImageView, userImagePlaceholder(), 0.25);
        ViewExtensions::roundCorners(*userImageView);
    }
}

std::optional<GenderType> BasicEditUserPopupView::selectedGender() const {
    if (maleGender->isSelected()) return GenderType::male;
    if (femaleGender->isSelected()) return GenderType::female;
    return std::nullopt;
}

// --- Birth date ----------------------------------------------------------------------------------

void BasicEditUserPopupView::showDatePicker() {
    TextFieldDatePicker::showDatePicker(birthDate, std::nullopt, 0, std::nullopt, "dd.MM.yyyy",
                                        [](std::optional<foundation::Date>) { Utilities::print("showDatePicker completion"); });
}

void BasicEditUserPopupView::checkBirthDate(std::optional<foundation::Date> date) {
    if (!date) {
        showAgeWarning(false);
        return;
    }
    // Calendar days: the shopper's birthday, and today sixteen years back, both as the device's
    // calendar shows them (a birthday today is old enough).
    const foundation::Calendar local;
    const foundation::Calendar utc{foundation::TimeZone::utc()};
    const auto today = local.components(foundation::Date::now());
    const auto born = utc.components(*date);
    const auto limit = std::tuple{today.year - kAgeLimit, today.month, today.day};
    showAgeWarning(std::tuple{born.year, born.month, born.day} > limit);
}

void BasicEditUserPopupView::showAgeWarning(bool show) {
    auto& label = *ageWarningMessageLabel;
    if (label.isHidden() == !show) return;
    if (show) {
        label.setTransform(ui::AffineTransform::scale(0.01, 0.01));
        label.setAlpha(0);
        label.setHidden(false);
        ui::View::animate(0.2, [&label] {
            label.setTransform({});
            label.setAlpha(1);
        });
    } else {
        label.setAlpha(1);
        ui::View::animate(0.2, [&label] {
            label.setHidden(true);
            label.setAlpha(0);
        });
    }
    setNeedsLayout();
    layoutIfNeeded();
}

namespace {

/// The day a "dd.MM.yyyy" text holds (UTC midnight); none when it holds none.
std::optional<foundation::Date> birthDay(const std::string& text) {
    const auto iso = DateOnlyText::reformat(text, "dd.MM.yyyy", "yyyy-MM-dd");
    if (iso.empty()) return std::nullopt;
    return foundation::DateFormatter("yyyy-MM-dd", foundation::TimeZone::utc(), "en_US_POSIX").parse(iso);
}

}  // namespace

// --- Text fields ---------------------------------------------------------------------------------

void BasicEditUserPopupView::textFieldDidBeginEditing(ui::TextField& field) {
    textBeforeEditing_ = field.text();
    if (&field != birthDate.get()) return;
    std::weak_ptr<ui::View> weak = weak_from_this();
    Utilities::delay(0.01, [weak] {
        const auto self = std::dynamic_pointer_cast<BasicEditUserPopupView>(weak.lock());
        if (!self) return;
        ui::View* kept = self->ageWarningMessageLabel->isHidden() ? static_cast<ui::View*>(self->birthDate.get())
                                                                  : self->ageWarningMessageLabel.get();
        foundation::NotificationCenter::defaultCenter().post(PopUpContainerView::setAdditionalOffsetNotification, kept);
    });
}

bool BasicEditUserPopupView::shouldChangeCharacters(ui::TextField& field, ui::TextRange /*range*/,
                                                    const std::string& replacement) {
    if (&field != birthDate.get()) return true;
    field.setText(replacement);
    checkBirthDate(birthDay(field.text()));
    ui::View* kept = ageWarningMessageLabel->isHidden() ? static_cast<ui::View*>(birthDate.get()) : ageWarningMessageLabel.get();
    foundation::NotificationCenter::defaultCenter().post(PopUpContainerView::setAdditionalOffsetNotification, kept);
    return true;
}

bool BasicEditUserPopupView::textFieldShouldReturn(ui::TextField& field) {
    for (long tag = field.tag() + 1;; ++tag) {
        auto* next = dynamic_cast<ui::MaterialLikeTextField*>(viewWithTag(tag));
        if (!next) break;
        if (next->isHidden() || !next->isEnabled()) continue;
        next->becomeFirstResponder();
        break;
    }
    if (field.tag() - 1000 == static_cast<long>(textFields.size()) - 1) field.resignFirstResponder();
    return false;
}

void BasicEditUserPopupView::textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason /*reason*/) {
    // Only a real change counts, and it stays counted.
    if (field.text() != textBeforeEditing_.value_or(field.text())) wasChanged = true;
    textBeforeEditing_.reset();
}

// --- Validation ----------------------------------------------------------------------------------

bool BasicEditUserPopupView::validate(bool animated) {
    const auto shake = [this] {
        ViewAnimations::shakeFor(*this, 2);
    };
    bool valid = true;
    for (auto* field : {firstName.get(), lastName.get(), birthDate.get(), emailAddress.get()}) {
        // A name of blanks is no name.
        if (!trimmed(field->text()).empty()) continue;
        valid = false;
        if (animated) {
            shake();
            field->showError(localized(EditUserPopupLocalized::emptyErrorText));
        }
    }
    if (!StringExtensions::isEmailAddress(trimmed(emailAddress->text()))) {
        shake();
        emailAddress->showError(localized(EditUserPopupLocalized::emailValidationError));
        return false;
    }
    return valid;
}

void BasicEditUserPopupView::validate(const std::function<void(bool)>& completion) {
    const bool valid = validate(true);
    if (valid) setUserDataJson(createJSONFromPopUPFields());
    if (completion) completion(valid);
}

// --- The user JSON -------------------------------------------------------------------------------

void BasicEditUserPopupView::setDataToUI(const Json& json) {
    setUserDataJson(json.is_object() ? json : Json::object());
    const auto& data = userDataJson();
    const auto avatar = trimmed(textOf(data, "avatar"));
    if (!avatar.empty() && StringExtensions::isValidURL(avatar)) {
        loadAvatar(avatar);
    } else {
        isPlaceholderPic = true;
    }
    firstName->setText(textOf(data, "firstName"));
    lastName->setText(textOf(data, "lastName"));
    emailAddress->setText(textOf(data, "email"));
    passportID->setText(textOf(data, "iuNumber"));
    infixName->setText(textOf(data, "middle_name"));
    // Four-digit years both ways: a 1935 birthday stays 1935.
    birthDate->setText(DateOnlyText::reformat(textOf(data, "birth_date"), "yyyy-MM-dd", "dd.MM.yyyy"));
    for (const auto& field : textFields) field->animateViewsForTextEntry();
    checkBirthDate(birthDay(birthDate->text()));
    std::optional<GenderType> gender;
    if (const auto it = data.find("gender"); it != data.end() && it->is_string()) {
        gender = genderTypeFromString(it->get<std::string>());
    }
    setGender(gender == GenderType::unknown ? std::nullopt : gender);
}

Json BasicEditUserPopupView::createJSONFromPopUPFields() {
    Json json = userDataJson();
    if (!json.is_object()) json = Json::object();
    json["firstName"] = trimmed(firstName->text());
    json["lastName"] = trimmed(lastName->text());
    json["middle_name"] = trimmed(infixName->text());
    json["email"] = trimmed(emailAddress->text());
    json["iuNumber"] = trimmed(passportID->text());
    const auto gender = selectedGender();
    json["gender"] = gender ? Json(std::string(toString(*gender))) : Json(nullptr);
    json["birth_date"] =
        birthDate->text().empty() ? std::string() : DateOnlyText::reformat(trimmed(birthDate->text()), "dd.MM.yyyy", "yyyy-MM-dd");
    json["mobile_phone"] = Manager::defaultsGetString("PhoneNumberFormatted", DataStorageIdentificators::staticData, false);
    if (const auto id = applicationId()) json["app_id"] = *id;
    json["is_active"] = true;
    json["mobile_phone_prefix"] = Manager::defaultsGetString("PhoneCountryCode", DataStorageIdentificators::staticData, false);
    json["permission"] = 1;
    setUserDataJson(json);
    return json;
}

// --- The picture ---------------------------------------------------------------------------------

std::shared_ptr<const ui::Image> BasicEditUserPopupView::userImagePlaceholder() const {
    const bool female = femaleGender->isSelected();
    auto image = ResourceManager::shared().UIImageBy(female ? "FemaleUserPlaceholderImage" : "MaleUserPlaceholderImage", true);
    if (!image || image == ResourceManager::shared().errorImage()) {
        image = Utilities::getImage(female ? "femalePlaceHolder" : "malePlaceHolder");
    }
    return image;
}

std::shared_ptr<const ui::Image> BasicEditUserPopupView::getUserImage() const {
    return isPlaceholderPic ? nullptr : userImageView->image();
}

void BasicEditUserPopupView::loadAvatar(const std::string& url) {
    const auto current = AvatarImageService().fetchUserAvatarImage();
    ImageViewExtensions::LoadOptions options;
    options.showPreloader = true;
    // With a current picture the download bypasses the cache and the current one shows meanwhile.
    options.disableCache = current != nullptr;
    options.placeholderImage = current ? current : userImagePlaceholder();
    ImageViewExtensions::loadImage(userImageView, url, options);
    isPlaceholderPic = false;
}

void BasicEditUserPopupView::showImagePicker() { checkCameraPermissions(); }

void BasicEditUserPopupView::checkCameraPermissions() {
    std::weak_ptr<ui::View> weak = weak_from_this();
    AvatarPicking::checkCameraPermissions([weak](AvatarPicking::Next next) {
        const auto self = std::dynamic_pointer_cast<BasicEditUserPopupView>(weak.lock());
        if (!self) return;
        switch (next) {
            case AvatarPicking::Next::askForCameraPermission: self->askForChangeCameraPermission(); break;
            case AvatarPicking::Next::askForPhotosPermission: self->askForChangePhotosPermission(); break;
            case AvatarPicking::Next::showPicker: self->presetAvatarPickerController(); break;
            case AvatarPicking::Next::nothing: break;
        }
    });
}

ui::ViewController* BasicEditUserPopupView::presenter() const {
    const auto shell = appDelegate();
    const auto window = shell ? shell->window() : nullptr;
    return window ? topViewController(*window) : nullptr;
}

void BasicEditUserPopupView::askForChangeCameraPermission() {
    if (auto* top = presenter()) top->present(AvatarPicking::noPermissionAlert(true), true);
}

void BasicEditUserPopupView::askForChangePhotosPermission() {
    if (auto* top = presenter()) top->present(AvatarPicking::noPermissionAlert(false), true);
}

void BasicEditUserPopupView::presetAvatarPickerController() {
    auto* top = presenter();
    if (!top) return;
    if (assetsPicker) assetsPicker->setDelegate({});
    std::weak_ptr<ui::View> weak = weak_from_this();
    assetsPicker = makeAvatarPickerSheet(!isPlaceholderPic, [weak] {
        if (const auto self = std::dynamic_pointer_cast<BasicEditUserPopupView>(weak.lock())) self->removePicture();
    });
    assetsPicker->setDelegate(selfAs<PPAssetsActionControllerDelegate>());
    assetsPicker->setModalPresentationStyle(ui::ModalPresentationStyle::overCurrentContext);
    top->present(assetsPicker, true);
}

void BasicEditUserPopupView::removePicture() {
    isPlaceholderPic = true;
    wasChanged = true;
    ++pictureChanges_;
    ImageViewExtensions::cancelImageLoad(*userImageView);
    std::weak_ptr<ui::View> weak = weak_from_this();
    const auto done = [weak] {
        if (const auto self = std::dynamic_pointer_cast<BasicEditUserPopupView>(weak.lock())) {
            self->userImageView->setImage(self->userImagePlaceholder());
        }
    };
    if (assetsPicker) {
        assetsPicker->dismiss(true, done);
    } else {
        done();
    }
}

void BasicEditUserPopupView::takePicked(PPAssetsActionController& picker, std::shared_ptr<const ui::Image> image) {
    std::weak_ptr<ui::View> weak = weak_from_this();
    picker.dismiss(true, [weak, image = std::move(image)] {
        const auto self = std::dynamic_pointer_cast<BasicEditUserPopupView>(weak.lock());
        if (!self) return;
        if (self->assetsPicker) self->assetsPicker->setDelegate({});
        self->assetsPicker = nullptr;
        if (image) self->setImgToImageView(image);
    });
}

void BasicEditUserPopupView::setImgToImageView(std::shared_ptr<const ui::Image> image) {
    const unsigned change = ++pictureChanges_;
    std::weak_ptr<ui::View> weak = weak_from_this();
    AvatarPicking::shrinkAvatar(std::move(image), 0.35, profileImageCompressionPercentage,
                                [weak, change](std::shared_ptr<const ui::Image> shrunk) {
                                    const auto self = std::dynamic_pointer_cast<BasicEditUserPopupView>(weak.lock());
                                    if (!self || change != self->pictureChanges_) return;
                                    self->showShrunkPicture(std::move(shrunk));
                                });
}

void BasicEditUserPopupView::showShrunkPicture(std::shared_ptr<const ui::Image> shrunk) {
    userImageView->layer().removeAllAnimations();
    // A picture that cannot be shrunk leaves the picture and its state as they were.
    if (!shrunk) return;
    ImageViewExtensions::cancelImageLoad(*userImageView);
    ui::View::animate(0.2, [this, shrunk] {
        userImageView->setImage(shrunk);
        isPlaceholderPic = false;
    }, [weak = weak_from_this()](bool) {
        if (const auto self = std::dynamic_pointer_cast<BasicEditUserPopupView>(weak.lock())) {
            ViewExtensions::roundCorners(*self->userImageView);
        }
    });
    wasChanged = true;
}

void BasicEditUserPopupView::assetsPickerDidCancel(PPAssetsActionController& /*picker*/) {
    // Closing the sheet undoes no edit made in the form.
    if (assetsPicker) assetsPicker->setDelegate({});
    assetsPicker = nullptr;
}

void BasicEditUserPopupView::assetsPickerDidSnapImage(PPAssetsActionController& picker,
                                                      std::shared_ptr<const ui::Image> image) {
    takePicked(picker, std::move(image));
}

void BasicEditUserPopupView::assetsPickerDidSnapVideo(PPAssetsActionController& /*picker*/, const std::string& /*url*/) {
    Utilities::print("");
}

void BasicEditUserPopupView::assetsPickerDidFinishPicking(PPAssetsActionController& picker, const MediaList& media) {
    // No picture in the first item: the sheet still goes away and the picture stays.
    takePicked(picker, media.empty() || !media.front() ? nullptr : media.front()->image());
}

// --- Social sign-in ------------------------------------------------------------------------------

void BasicEditUserPopupView::facebookSignInAction() {
    if (editUserProtocol_) editUserProtocol_->facebookSignIn();
}

void BasicEditUserPopupView::googleSignInAction() {
    if (editUserProtocol_) editUserProtocol_->googleSignIn();
}

void BasicEditUserPopupView::googleSignIn() {
    auto& client = services::IdentitySignInClient::shared();
    client.shouldFetchBasicProfile = true;
    client.setDelegate(selfAs<services::IdentitySignInDelegate>());
    client.signIn();
}

void BasicEditUserPopupView::signInDidSignIn(services::IdentitySignInClient& /*client*/,
                                             const std::optional<services::IdentityUser>& user,
                                             const std::optional<services::IdentitySignInError>& error) {
    if (error) {
        Utilities::printError(error->message, Json::object(), "sign(_:didSignInFor:withError:)");
        return;
    }
    const auto profile = user ? user->profile : std::nullopt;
    if (!profile || !profile->name || !profile->givenName || !profile->email) return;
    // The given name is the first name; the rest of the full name is the last name (the family
    // name when the provider gives it).
    std::string last = profile->familyName.value_or("");
    if (last.empty()) {
        last = *profile->name;
        if (last.rfind(*profile->givenName, 0) == 0) last = last.substr(profile->givenName->size());
        last = trimmed(last);
    }
    // The fill changes its own members only: the identity number, the birth date, the gender and
    // whatever else the user JSON holds stay.
    Json json = userDataJson();
    if (!json.is_object()) json = Json::object();
    json["firstName"] = *profile->givenName;
    json["lastName"] = last;
    json["email"] = *profile->email;
    firstName->setText(*profile->givenName);
    lastName->setText(last);
    emailAddress->setText(*profile->email);
    for (auto* field : {firstName.get(), lastName.get(), emailAddress.get()}) field->animateViewsForTextEntry();
    if (profile->hasImage()) {
        const auto dimension = static_cast<unsigned>(std::lround(ui::Screen::main().scale() * 200));
        json["avatar"] = profile->imageURL(dimension);
        setUserDataJson(json);
        loadAvatar(json["avatar"].get<std::string>());
    } else {
        setUserDataJson(json);
    }
    wasChanged = true;
}

void BasicEditUserPopupView::signInDidDisconnect(services::IdentitySignInClient& /*client*/,
                                                 const std::optional<services::IdentityUser>& /*user*/,
                                                 const std::optional<services::IdentitySignInError>& error) {
    if (error) Utilities::printError(error->message, Json::object(), "sign(_:didDisconnectWith:withError:)");
}

}  // namespace kartova

#pragma once

#include "kartova/backend/KovaError.hpp"
#include "kartova/signin/CountriesPopUp.hpp"
#include "kartova/signin/KovaLoginScreen.hpp"
#include "reactive/Disposable.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

class MaterialDesignTextField;

/// The walk-through page where the shopper gives a mobile number for the SMS code: an optional
/// country calling code (changed through the country picker) and the number itself, digits only,
/// checked by the phone-number parser as it is typed; the parser's verdict enables Continue.
/// Continue saves the number and asks the backend to send the code; once it is sent the page
/// moves on. A number saved in the registration form is shown again when the page is built anew.
/// Main thread only.
class LoginPhoneScreen : public KovaLoginScreen, public ui::TextFieldDelegate, public CountriesPopUpDelegate {
public:
    /// Typing at the end stops at this many characters.
    static constexpr std::size_t kMaxTypedLength = 13;
    /// What Continue accepts, in characters of the number field.
    static constexpr std::size_t kMinSentLength = 9;
    static constexpr std::size_t kMaxSentLength = 13;

    /// A number as the parser reads it: calling code and national number.
    struct ParsedNumber {
        std::uint64_t countryCode = 0;
        std::uint64_t nationalNumber = 0;
    };

    LoginPhoneScreen();
    const char* typeName() const override { return "LoginPhoneScreen"; }
    LoginScreens screen() const override { return LoginScreens::LoginPhoneScreen; }
    std::optional<AnalyticsContext> analyticsContext() const override {
        return AnalyticsContext{AnalyticsEvent::Screen::phoneAuthentication};
    }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

    void setupUI() override;
    void applyCustomization() override;
    void continueViewDidTouch() override;
    /// Keeps the number in the registration form and goes back.
    void backButtonDidPressed() override;

    ui::Float getConstraintConstant() const override;
    void setConstraintConstant(ui::Float constant) override;

    // Input rules of the number field.
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void numberFieldDidChange();
    /// A visible gap after the operator prefix (after "05x", or after the first two digits).
    void addSpaceAfterPrefixOfPhoneNumber();
    /// Enables Continue exactly when `number` parses.
    void validateNumber(const std::string& number);
    /// Shows the number of the registration form again, when it holds one.
    virtual void updateNumber();
    void validatePhone(const std::string& number);
    /// A calling code ("+" added when missing) into the code field and `countryCode`.
    void selectCountryWith(const std::string& code);
    /// A country of the picker: its calling code, and its three-letter code when it has one
    /// (an unknown country keeps the earlier one); then the number is checked again.
    void selectCountry(const std::string& formattedCountryCode, const std::optional<std::string>& countryISO2);

    // The country picker.
    void select(const Country& country) override;
    void closeCountryPicker() override;

    /// The parser's reading of `text` with the default region; none when it is no valid number.
    static std::optional<ParsedNumber> parse(const std::string& text);

    const std::string& countryCode() const { return countryCode_; }
    const std::string& countryISO3() const { return countryISO3_; }
    bool shouldShowCountryCode() const { return shouldShowCountryCode_; }

    std::shared_ptr<ui::Label> topLabel;
    std::shared_ptr<ui::Label> middleLabel;
    std::shared_ptr<MaterialDesignTextField> numberField;
    std::shared_ptr<ui::StackView> stackView;
    std::shared_ptr<ui::Button> selectCountryButton;
    std::shared_ptr<MaterialDesignTextField> areaCodeText;
    std::shared_ptr<ui::Label> helperTextLabel;
    std::shared_ptr<ui::View> areaCodeView;
    /// Upper-case two-letter region code to three-letter country code.
    std::map<std::string, std::string> countriesISO3Dictionary;
    /// The number restored from the registration form.
    std::optional<std::string> phoneNumber;
    /// The country picker, made by setupUI(); shown in `popupViewController`.
    std::shared_ptr<CountriesPopUp> countriesSelectionPopup;
    std::shared_ptr<ui::ViewController> popupViewController;

    /// Slides the country picker in over the page (the continue bar leaves meanwhile).
    void showCountryPicker();

private:
    void configureNumberField();
    void configureAreaCode();
    /// Makes the countries' list off the main thread, then the picker in a later turn.
    void preparePicker();
    void configurePicker();
    /// Docks the continue bar again, or takes it away while the picker shows.
    void dockContinueView(bool docked);
    void sendPhoneNumber();
    void codeRequestFailed(const KovaError& error);
    void showAlert();
    /// The number into the registration form, in its international (E.164) form.
    void saveNumber();
    void reportPhoneAuthStatusEvent(bool success);
    void setContinueEnabled(bool enabled);

    std::string countryCode_;
    std::string countryISO3_;
    bool shouldShowCountryCode_ = true;
    ui::Float centerConstraint_ = 0;
    rx::DisposablePtr smsRequest_;
};

}  // namespace kartova

#pragma once

#include "kartova/backend/KovaError.hpp"
#include "kartova/elements/widgets/PinCodeTextField.hpp"
#include "kartova/signin/KovaLoginScreen.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Disposable.hpp"
#include "ui/core/UiForward.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

class PinCodeView;

/// The walk-through page for the four-digit code the backend sent by SMS. The code is checked
/// 0.2 s after its fourth digit (any edit before then calls the check off); an accepted code
/// fetches the user token and moves on, a refused one shows the pin view's error look, and a
/// check that never reached the backend shows the connection error instead. A new code is asked
/// for from the phone page, which the send-new-code button and the back button go back to.
/// Main thread only.
class LoginSMSScreen : public KovaLoginScreen, public PinCodeDelegate {
public:
    static constexpr double kCheckDelay = 0.2;
    static constexpr int kCodeLength = 4;

    const char* typeName() const override { return "LoginSMSScreen"; }
    LoginScreens screen() const override { return LoginScreens::LoginSMSScreen; }
    std::optional<AnalyticsContext> analyticsContext() const override {
        return AnalyticsContext{AnalyticsEvent::Screen::smsAuth};
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

    void setupUI() override;
    void applyCustomization() override;
    /// Back asks for a new code, as the send-new-code button does.
    void backButtonDidPressed() override;

    ui::Float getConstraintConstant() const override { return constraintFromCenter_; }
    void setConstraintConstant(ui::Float constant) override;

    void pinCodeDidChangeWithCode(const std::optional<std::string>& code) override;
    void pinCodeDidFillWithCode(const std::string& code) override;

    /// True while a complete code is checked and once it was accepted; the bar is enabled
    /// exactly then.
    bool isValid() const { return isValid_; }
    /// Whether a check waits for its 0.2 s.
    bool hasScheduledCheck() const { return static_cast<bool>(scheduledCheck_); }

    std::shared_ptr<ui::Label> textLabel;
    /// The number the code went to, as the phone page saved it; hidden while none is saved.
    std::shared_ptr<ui::Label> phoneNumberLabel;
    std::shared_ptr<ui::Button> sendNewCodeButton;
    std::shared_ptr<ui::StackView> stackView;
    std::shared_ptr<PinCodeView> pinCodeView;

private:
    void setValid(bool valid);
    void setupTextLabel();
    void setupPhoneNumberLabel();
    /// Shows the saved number again: the page can be made before the phone page saves one.
    void showPhoneNumber();
    void configurePinCodeView();
    void setupSendNewCodeButton();
    /// Clears the code and goes back to the phone page for a new one.
    void scrollToSecondPage();
    void checkCode(const std::string& code);
    void codeChecked(bool accepted);
    /// The check could not reach the backend: the shopper may try the same code again.
    void codeCheckFailed(const KovaError& error);
    void getTokenAndGoNext();
    void cancelScheduledCheck();

    bool isValid_ = false;
    ui::Float constraintFromCenter_ = 0;
    Utilities::CancelCallback scheduledCheck_;
    /// Counts the code's edits: a check runs only for the code as it was when it was scheduled.
    std::uint64_t codeEdits_ = 0;
    rx::DisposablePtr verification_;
    rx::DisposablePtr tokenRequest_;
};

}  // namespace kartova

#pragma once

#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/signin/KovaLoginFormScreen.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// The registration step for the delivery address. It embeds the SDK's address popup (from the
/// profile customization layer, as the address page does) and follows its checks: Continue does
/// nothing while the address is incomplete, checks it with the server once it can be checked,
/// and goes on once it was accepted. Going on stores the address in the registration data and,
/// when the variant ends the registration here, signs up first (only a true answer counts).
/// The next step hears whether deliveries reach the address. Main thread only.
class RegistrationAddressScreen : public KovaLoginFormScreen, public ReadyToValidateDelegate {
public:
    RegistrationAddressScreen() : KovaLoginFormScreen(KeyboardLift::asGiven, true) {}

    enum class AddressState { notAllowChecking, allowChecking, valid };

    const char* typeName() const override { return "RegistrationAddressScreen"; }
    LoginScreens screen() const override { return LoginScreens::RegistrationAddressScreen; }
    bool backButtonEnabled() const override { return true; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void setupUI() override;
    void backButtonDidPressed() override;
    void continueViewDidTouch() override;
    /// "K_FINAL_SCREEN_ADDRESS_UNSUPPORTED": deliveries do not reach the accepted address.
    LoginScreenData fetchDataForNextScreen() override;

    /// The form only ever moves up.
    void setConstraintConstant(ui::Float constant) override;

    // ReadyToValidateDelegate
    void readyToValidate() override { setState(AddressState::allowChecking); }
    void notReadyToValidate() override { setState(AddressState::notAllowChecking); }
    void readyToAutomaticValidation() override { checkAddress(true); }
    void addressWasValidated() override { setState(AddressState::valid); }

    AddressState state() const { return state_; }
    /// Every assignment restyles the Continue bar.
    void setState(AddressState state);
    /// The popup's checks with errors shown, then the server's; the state follows the answer.
    void checkAddress(bool endEditing);
    /// Stores the address and goes on (signing up first where the variant ends here).
    void goNext();
    /// Completing later: the walk-through closes as for a guest; the launch state changes only
    /// when it does.
    void tapSkip();

    std::shared_ptr<ui::Label> topLabel;
    std::shared_ptr<ui::Label> middleLabel;
    std::shared_ptr<ui::View> container;
    std::shared_ptr<ui::Button> skipButton;
    std::shared_ptr<DefaultAddressPopup> addressView;
    /// Whether a check or the sign-up is waiting for its answer.
    bool isBusy() const { return busy_; }

private:
    void initAddressView();
    void checkForData();
    /// The popup's fields into the registration data ("address") and its check state.
    void setUserData();
    void turnOnInteraction(bool endEditing);
    void setBusy(bool busy);
    std::vector<ui::Responder*> formResponders() const override;

    AddressState state_ = AddressState::valid;
    bool busy_ = false;
    /// The password of the sign-up sent from here, for a retry after a refusal.
    std::optional<std::string> retryPassword_;
};

}  // namespace kartova

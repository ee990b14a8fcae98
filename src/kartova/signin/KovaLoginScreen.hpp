#pragma once

#include "kartova/signin/LoginScreens.hpp"
#include "ui/controllers/ViewController.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

class LoginScreensCustomisationDataSource;

/// Base of the sign-in walk-through screens. Each screen is registered in the screen registry
/// under its LoginScreens name (storyboard and identifier); the walk-through's variant builds it
/// from the data the previous screen handed over.
class KovaLoginScreen : public ui::ViewController {
public:
    virtual LoginScreens screen() const = 0;

    virtual LoginScreenData fetchDataForNextScreen() { return {}; }
    virtual LoginScreenData fetchDataForPreviousScreen() { return {}; }
    virtual LoginScreenData fetchDataForForgotPasswordScreen() { return {}; }
    /// Lays the screen out and applies its look switches.
    virtual void setupUI() {}

    // What the variant copies into the screen before setupUI().
    std::string email;
    bool state = false;
    bool enableBackButton = false;
    bool unsupportedAddress = false;
    std::optional<std::string> savedEmail;

    /// The login slot, held weakly.
    std::weak_ptr<LoginScreensCustomisationDataSource> customizationDataSource;
};

}  // namespace kartova

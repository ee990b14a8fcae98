#pragma once

#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>

namespace kartova {

/// Tells the user the session ended and offers the button that leads back into the sign-in.
/// The own session's screen explains it in its own words; an outside session's keeps the view's.
class SessionExpiredViewController : public ui::ViewController {
public:
    explicit SessionExpiredViewController(SessionType sessionType) : sessionType_(sessionType) {}
    const char* typeName() const override { return "SessionExpiredViewController"; }

    SessionType sessionType() const { return sessionType_; }
    /// Hands the button to the view (loading it first); the caller wires its action.
    void setButton(std::shared_ptr<ui::Button> button);
    const std::shared_ptr<ui::Button>& continueButton() const { return continueButton_; }

    void loadView() override;

private:
    SessionType sessionType_;
    std::shared_ptr<ui::Button> continueButton_;
};

/// The session-expired screen's confirm button as the login variants hand it over: themed
/// colours, font and title; `action` runs on each tap.
std::shared_ptr<ui::Button> makeSessionExpiredConfirmButton(std::function<void()> action);

}  // namespace kartova

#pragma once

#include "kartova/customization/LoginViewsCustomizationProtocol.hpp"
#include "ui/controllers/ViewController.hpp"

#include <memory>

namespace kartova::ui {
class Button;
}

namespace kartova {

/// Tells the user the session ended and offers the button that leads on.
class SessionExpiredViewController : public ui::ViewController {
public:
    explicit SessionExpiredViewController(SessionType sessionType) : sessionType_(sessionType) {}
    const char* typeName() const override { return "SessionExpiredViewController"; }

    SessionType sessionType() const { return sessionType_; }
    void addContinueButton(std::shared_ptr<ui::Button> button);
    const std::shared_ptr<ui::Button>& continueButton() const { return continueButton_; }

private:
    SessionType sessionType_;
    std::shared_ptr<ui::Button> continueButton_;
};

}  // namespace kartova

#include "kartova/signin/SessionExpiredViewController.hpp"

#include "kartova/keys/TextKeysWalkThroughShared.hpp"
#include "kartova/keys/ThemeKeysWalkThrough.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/signin/DefaultSessionExpiredView.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/Control.hpp"
#include "ui/text/TextView.hpp"

namespace kartova {

void SessionExpiredViewController::loadView() {
    auto expired = DefaultSessionExpiredView::initSessionExpiredView();
    if (sessionType_ == SessionType::kartovaSession) {
        ThemeBindings::set_text(*expired->descriptionLabel, std::string(keys::text::SessionExpired::kartovaDescriptionText));
    }
    setView(expired);
}

void SessionExpiredViewController::setButton(std::shared_ptr<ui::Button> button) {
    auto* expired = dynamic_cast<DefaultSessionExpiredView*>(&view());
    if (!expired) return;
    continueButton_ = button;
    expired->addContinueButton(std::move(button));
}

std::shared_ptr<ui::Button> makeSessionExpiredConfirmButton(std::function<void()> action) {
    auto button = std::make_shared<ui::Button>(ui::Button::ButtonType::custom);
    ThemeBindings::setT_backgroundColor(*button, std::string(keys::theme::SessionExpiredButton::backgroundColor));
    ThemeBindings::_setTitle(*button, std::string(keys::text::SessionExpired::buttonText), ui::controlStateNormal);
    ThemeBindings::_setTitleColor(*button, std::string(keys::theme::SessionExpiredButton::textColor),
                                  ui::controlStateNormal);
    ThemeBindings::set_font(button->titleLabel(), std::string(keys::theme::SessionExpiredButton::textFont));
    button->setAccessibilityIdentifier("SessionExpiredViewController_continueButton");
    if (action) {
        button->addTarget(button.get(), [action = std::move(action)](ui::Control&) { action(); }, ui::touchUpInside);
    }
    return button;
}

}  // namespace kartova

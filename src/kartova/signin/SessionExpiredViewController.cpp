#include "kartova/signin/SessionExpiredViewController.hpp"

#include "ui/controls/Button.hpp"

namespace kartova {

void SessionExpiredViewController::addContinueButton(std::shared_ptr<ui::Button> button) {
    if (continueButton_) continueButton_->removeFromSuperview();
    continueButton_ = std::move(button);
    if (continueButton_) view().addSubview(continueButton_);
}

}  // namespace kartova

#pragma once

#include "ui/controllers/ViewController.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

/// The notice that the reservation of the chosen time slot has lapsed: picture, title, message
/// and a continue button that closes it. The checkout layer has already cleared the slot and
/// opened the slot popup underneath when it presents this.
class ExpiredTimeSlotViewController : public ui::ViewController {
public:
    static constexpr const char* storyboardName = "ExpiredTimeSlotViewController";
    static constexpr const char* identifier = "ExpiredTimeSlotViewController";

    const char* typeName() const override { return "ExpiredTimeSlotViewController"; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    std::shared_ptr<ui::ImageView> failureImage;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> messageLabel;
    std::shared_ptr<ui::Button> continueButton;

    void configureUI();
    void configureTitleLabel();
    void configureMessageLabel();
    void configureContinueButton();
    void continueButtonPressed();

private:
    void layoutNotice();
};

/// Registers the checkout's popups and notices: the expired-slot notice and a page showing the
/// time-slot popup ("Purchase/PurchaseTimeslotsPopupView").
void registerCheckoutPopupScreens(ui::ScreenRegistry& registry);

}  // namespace kartova

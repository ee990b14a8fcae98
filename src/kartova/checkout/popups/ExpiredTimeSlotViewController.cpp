#include "kartova/checkout/popups/ExpiredTimeSlotViewController.hpp"

#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

namespace kartova {


namespace {
using ExpiredTheme = PurchaseTheme::ExpiredTimeSlotViewController;
using ExpiredTexts = PurchaseLocalized::ExpiredTimeSlotViewController;
}  // namespace

void ExpiredTimeSlotViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    failureImage = ui::View::make<ui::ImageView>();
    titleLabel = ui::View::make<ui::Label>();
    messageLabel = ui::View::make<ui::Label>();
    continueButton = ui::View::make<ui::Button>();
    for (const auto& subview : std::initializer_list<std::shared_ptr<ui::View>>{failureImage, titleLabel, messageLabel,
                                                                                 continueButton}) {
        view().addSubview(subview);
    }
    KARTOVA_OUTLET(failureImage);
    KARTOVA_OUTLET(titleLabel);
    KARTOVA_OUTLET(messageLabel);
    KARTOVA_OUTLET(continueButton);
    ui::setAccessibilityIdentifiers(*this);
    layoutNotice();
    configureUI();
}

void ExpiredTimeSlotViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    layoutNotice();
}

void ExpiredTimeSlotViewController::layoutNotice() {
    const auto size = view().bounds().size;
    const ui::Float side = 24;
    const ui::Float width = size.width - 2 * side;
    const ui::Float picture = std::min<ui::Float>(160, width);
    const ui::Float top = size.height * 0.22;
    failureImage->setFrame({(size.width - picture) / 2, top, picture, picture});
    titleLabel->setFrame({side, top + picture + 32, width, 32});
    messageLabel->setFrame({side, top + picture + 72, width, 88});
    continueButton->setFrame({side + 16, size.height - 110, width - 32, 52});
}

void ExpiredTimeSlotViewController::configureUI() {
    view().setBackgroundColor(ui::Color::white());
    failureImage->setContentMode(ui::ContentMode::scaleToFill);
    ThemeBindings::set_image(*failureImage, ExpiredTheme::failureImage);
    configureTitleLabel();
    configureMessageLabel();
    configureContinueButton();
}

void ExpiredTimeSlotViewController::configureTitleLabel() {
    titleLabel->setNumberOfLines(1);
    titleLabel->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_font(*titleLabel, ExpiredTheme::titleLabelTextFont);
    ThemeBindings::set_textColor(*titleLabel, ExpiredTheme::titleLabelTextColor);
    ThemeBindings::set_text(*titleLabel, ExpiredTexts::titleLabelText);
}

void ExpiredTimeSlotViewController::configureMessageLabel() {
    messageLabel->setNumberOfLines(0);
    messageLabel->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_font(*messageLabel, ExpiredTheme::messageLabelTextFont);
    ThemeBindings::set_textColor(*messageLabel, ExpiredTheme::messageLabelTextColor);
    ThemeBindings::set_text(*messageLabel, ExpiredTexts::messageLabelText);
}

void ExpiredTimeSlotViewController::configureContinueButton() {
    ThemeBindings::setS_backgroundColor(*continueButton, ExpiredTheme::continueButtonBackgroundColor);
    ThemeBindings::_setTitleColor(*continueButton, ExpiredTheme::continueButtonTextColor, ui::controlStateNormal);
    // The button has no font key of its own: it shares the title's.
    ThemeBindings::set_font(continueButton->titleLabel(), ExpiredTheme::titleLabelTextFont);
    ThemeBindings::_setTitle(*continueButton, ExpiredTexts::continueButtonText, ui::controlStateNormal);
    continueButton->layer().setCornerRadius(continueButton->frame().size.height / 2);
    continueButton->setClipsToBounds(true);
    continueButton->addTarget(this, [this](ui::Control&) { continueButtonPressed(); }, ui::touchUpInside);
}

void ExpiredTimeSlotViewController::continueButtonPressed() { dismiss(true); }

}  // namespace kartova

#include "kartova/signin/PinCodeView.hpp"

#include "kartova/elements/widgets/PinCodeTextField.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

PinCodeView::PinCodeView() { setupUI(); }

PinCodeView::PinCodeView(const ui::Rect& frame) : ui::View(frame) { setupUI(); }

void PinCodeView::setupUI() {
    updateFrameForPinCodeTextField();
    updateFrameForMessageLabel();
}

void PinCodeView::updateFrameForPinCodeTextField() {
    if (!pinCodeTextField_) {
        pinCodeTextField_ = ui::View::make<PinCodeTextField>(ui::Rect::zero());
        pinCodeTextField_->setAccessibilityIdentifier("PinCodeView_pinCodeTextField");
        addSubview(pinCodeTextField_);
    }
    const auto size = bounds().size;
    pinCodeTextField_->setFrame(ui::Rect{0, 0, size.width, size.height * 0.58}.integral());
}

void PinCodeView::updateFrameForMessageLabel() {
    if (!messageLabel_) {
        messageLabel_ = ui::View::make<ui::Label>(ui::Rect::zero());
        messageLabel_->setTextAlignment(ui::TextAlignment::center);
        messageLabel_->setAccessibilityIdentifier("PinCodeView_messageLabel");
        addSubview(messageLabel_);
    }
    const auto size = bounds().size;
    const double top = pinCodeTextField_->frame().size.height + 0.17 * size.height;
    messageLabel_->setFrame(ui::Rect{0, top, size.width, size.height * 0.25}.integral());
}

void PinCodeView::layoutSubviews() {
    updateFrameForPinCodeTextField();
    updateFrameForMessageLabel();
}

void PinCodeView::setDigitsNumber(int digits) {
    digitsNumber_ = digits;
    pinCodeTextField_->setDigitsNumber(digits);
}

void PinCodeView::set_digitsColor(std::optional<std::string> keyPath) {
    digitsColorKey_ = std::move(keyPath);
    applyCurrentState();
}

void PinCodeView::setDashesColor(std::optional<ui::Color> color) {
    dashesColor_ = color;
    applyCurrentState();
}

void PinCodeView::setDashesErrorColor(std::optional<ui::Color> color) {
    dashesErrorColor_ = color;
    applyCurrentState();
}

void PinCodeView::setMessageText(std::optional<std::string> text) {
    messageText_ = std::move(text);
    messageLabel_->setText(messageText_.value_or(std::string()));
}

void PinCodeView::set_messageTextColor(std::optional<std::string> keyPath) {
    messageTextColorKey_ = keyPath;
    ThemeBindings::set_textColor(*messageLabel_, std::move(keyPath));
    applyCurrentState();
}

double PinCodeView::fontWidthToDashWidthMultiplier() const {
    return pinCodeTextField_->fontWidthToDashWidthMultiplier();
}

void PinCodeView::setFontWidthToDashWidthMultiplier(double multiplier) {
    pinCodeTextField_->setFontWidthToDashWidthMultiplier(multiplier);
    pinCodeTextField_->setNeedsLayout();
}

std::shared_ptr<PinCodeDelegate> PinCodeView::pinCodeDelegate() const { return pinCodeTextField_->pinCodeDelegate(); }

void PinCodeView::setPinCodeDelegate(const std::shared_ptr<PinCodeDelegate>& delegate) {
    pinCodeTextField_->setPinCodeDelegate(delegate);
}

double PinCodeView::dashesThick() const { return pinCodeTextField_->dashLineThick(); }

void PinCodeView::setDashesThick(double thickness) { pinCodeTextField_->setDashLineThick(thickness); }

void PinCodeView::set_digitsFont(std::optional<std::string> keyPath) {
    ThemeBindings::set_font(*pinCodeTextField_, std::move(keyPath));
}

void PinCodeView::set_messageFont(std::optional<std::string> keyPath) {
    ThemeBindings::set_font(*messageLabel_, std::move(keyPath));
}

void PinCodeView::changeStateTo(PinCodeState newState) {
    if (newState == state_) return;
    state_ = newState;
    applyCurrentState();
}

void PinCodeView::applyCurrentState() {
    if (!pinCodeTextField_ || !messageLabel_) return;
    if (state_ == PinCodeState::normal) {
        updateUIToNormalState();
    } else {
        updateUIToErrorState();
    }
}

namespace {

// A key binds the digits' colour; without one the plain colour (or the field's default) shows,
// and an earlier key binding must not bring its colour back on the next theme update.
void pinCodeViewApplyDigitsColor(PinCodeTextField& field, const std::optional<std::string>& key,
                                 const std::optional<ui::Color>& color) {
    if (key) {
        ThemeBindings::set_textColor(field, key);
        return;
    }
    ThemeBindings::set_textColor(field, std::nullopt);
    field.setTextColor(color.value_or(ui::Color::black()));
}

}  // namespace

void PinCodeView::updateUIToNormalState() {
    pinCodeViewApplyDigitsColor(*pinCodeTextField_, digitsColorKey_, digitsColor);
    pinCodeTextField_->setDashesColor(dashesColor_.value_or(ui::Color::black()));
    messageLabel_->setAlpha(0);
}

void PinCodeView::updateUIToErrorState() {
    pinCodeViewApplyDigitsColor(*pinCodeTextField_, _digitsErrorColor, digitsErrorColor);
    pinCodeTextField_->setDashesColor(dashesErrorColor_.value_or(ui::Color::redColor()));
    messageLabel_->setAlpha(1);
}

void PinCodeView::clear() { pinCodeTextField_->setText(std::string()); }

std::string PinCodeView::text() const { return pinCodeTextField_->text(); }

bool PinCodeView::becomeFirstResponder() { return pinCodeTextField_->becomeFirstResponder(); }

bool PinCodeView::resignFirstResponder() { return pinCodeTextField_->resignFirstResponder(); }

}  // namespace kartova

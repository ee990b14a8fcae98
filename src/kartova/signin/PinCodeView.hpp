#pragma once

#include "ui/core/Color.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

class PinCodeDelegate;
class PinCodeTextField;

enum class PinCodeState { normal, error };

/// The SMS code entry: a pin code field over a message line, with a normal and an error look.
/// The field reports the edits (to `pinCodeDelegate`); the view owns the layout, the colours of
/// the two looks and which look shows. Main thread only.
class PinCodeView : public ui::View {
public:
    PinCodeView();
    explicit PinCodeView(const ui::Rect& frame);
    const char* typeName() const override { return "PinCodeView"; }

    int digitsNumber() const { return digitsNumber_; }
    void setDigitsNumber(int digits);

    // Digit colours: a theme key wins over a plain colour; none of either leaves the field's
    // default text colour.
    std::optional<ui::Color> digitsColor = ui::Color::black();
    std::optional<ui::Color> digitsErrorColor;
    std::optional<ui::Color> messageTextColor = ui::Color::redColor();
    const std::optional<std::string>& _digitsColor() const { return digitsColorKey_; }
    void set_digitsColor(std::optional<std::string> keyPath);
    std::optional<std::string> _digitsErrorColor;

    const std::optional<ui::Color>& dashesColor() const { return dashesColor_; }
    void setDashesColor(std::optional<ui::Color> color);
    const std::optional<ui::Color>& dashesErrorColor() const { return dashesErrorColor_; }
    void setDashesErrorColor(std::optional<ui::Color> color);

    const std::optional<std::string>& messageText() const { return messageText_; }
    void setMessageText(std::optional<std::string> text);
    /// Binds the message's colour to a theme key, then re-applies the current look.
    void set_messageTextColor(std::optional<std::string> keyPath);
    const std::optional<std::string>& _messageTextColor() const { return messageTextColorKey_; }

    double fontWidthToDashWidthMultiplier() const;
    void setFontWidthToDashWidthMultiplier(double multiplier);
    std::shared_ptr<PinCodeDelegate> pinCodeDelegate() const;
    void setPinCodeDelegate(const std::shared_ptr<PinCodeDelegate>& delegate);
    double dashesThick() const;
    void setDashesThick(double thickness);
    void set_digitsFont(std::optional<std::string> keyPath);
    void set_messageFont(std::optional<std::string> keyPath);

    PinCodeState state() const { return state_; }
    /// Applies the look of `newState` unless it already shows.
    void changeStateTo(PinCodeState newState);
    /// Empties the code.
    void clear();
    /// The code typed so far.
    std::string text() const;

    const std::shared_ptr<PinCodeTextField>& pinCodeTextField() const { return pinCodeTextField_; }
    const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }

    /// Places the field (top 58 %) and the message (25 %, 17 % below the field).
    void layoutSubviews() override;
    /// Focus goes to the code field, which opens the number pad.
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool canBecomeFirstResponder() const override { return true; }

private:
    void setupUI();
    void updateFrameForPinCodeTextField();
    void updateFrameForMessageLabel();
    void updateUIToNormalState();
    void updateUIToErrorState();
    void applyCurrentState();

    std::shared_ptr<PinCodeTextField> pinCodeTextField_;
    std::shared_ptr<ui::Label> messageLabel_;
    int digitsNumber_ = 4;
    std::optional<std::string> digitsColorKey_;
    std::optional<ui::Color> dashesColor_ = ui::Color::black();
    std::optional<ui::Color> dashesErrorColor_ = ui::Color::redColor();
    std::optional<std::string> messageText_ = std::string();
    std::optional<std::string> messageTextColorKey_;
    PinCodeState state_ = PinCodeState::normal;
};

}  // namespace kartova

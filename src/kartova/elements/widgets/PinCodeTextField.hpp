#pragma once

#include "foundation/NotificationCenter.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// Hears what the shopper makes of a pin code.
class PinCodeDelegate {
public:
    virtual ~PinCodeDelegate() = default;
    /// The code has all its digits.
    virtual void pinCodeDidFillWithCode(const std::string& code) = 0;
    /// The code changed.
    virtual void pinCodeDidChangeWithCode(const std::optional<std::string>& code) = 0;
};

/// A one-line field for a short numeric code: the digits are spread evenly over the field's
/// width, each over one dash of a dashed line along the bottom edge.
///
/// Only digits get in: other characters typed or pasted are dropped, and a longer paste is cut
/// to `digitsNumber()`. The delegate hears of every edit that changed the code, and then, when
/// the code has all its digits, that it is filled; an edit that leaves the code as it was (a
/// digit too many, a letter) is not reported. Begin editing clears the field. Main thread only.
class PinCodeTextField : public ui::TextField {
public:
    PinCodeTextField();
    explicit PinCodeTextField(const ui::Rect& frame);
    ~PinCodeTextField() override;

    const char* typeName() const override { return "PinCodeTextField"; }

    const std::shared_ptr<ui::Layer>& dashLayer() const { return dashLayer_; }
    const std::shared_ptr<ui::ShapeLayer>& shapeLayer() const { return shapeLayer_; }
    /// Not owned: the screen that owns the field is usually its delegate.
    std::shared_ptr<PinCodeDelegate> pinCodeDelegate() const { return delegate_.lock(); }
    void setPinCodeDelegate(const std::shared_ptr<PinCodeDelegate>& delegate) { delegate_ = delegate; }

    double dashLineThick() const { return dashLineThick_; }
    void setDashLineThick(double thickness);
    int digitsNumber() const { return digitsNumber_; }
    void setDigitsNumber(int digits);
    ui::Color dashesColor() const { return dashesColor_; }
    void setDashesColor(ui::Color color);
    ui::FontWeight fontWeight() const { return fontWeight_; }
    /// Read whenever the font is rebuilt.
    void setFontWeight(ui::FontWeight weight) { fontWeight_ = weight; }
    double fontWidthToDashWidthMultiplier() const { return multiplier_; }
    /// Read at the next layout.
    void setFontWidthToDashWidthMultiplier(double multiplier) { multiplier_ = multiplier; }

    /// Width of "1" in the field's font, to two decimals.
    double fontWidth() const;
    /// The space after each digit but the last, so that the digits and the last dash's widening
    /// fill the width exactly (0 for a field of one digit).
    double spacesBetweenNumbers() const;

    /// Creates the dash line once.
    void setupDashLine();

    /// Always the monospaced-digit system font at the given size and `fontWeight()`.
    void setFont(ui::Font font) override;
    ui::Rect textRectForBounds(const ui::Rect& bounds) const override;
    ui::Rect editingRectForBounds(const ui::Rect& bounds) const override;
    void layoutSubviews() override;
    void insertText(std::string_view text) override;
    void deleteBackward() override;

private:
    void configure();
    void updateFont();
    void updateAttributedText();
    void updateDashLinePath();
    void textFieldDidChange();
    void editThenReport(const std::function<void()>& edit);

    std::shared_ptr<ui::Layer> dashLayer_;
    std::shared_ptr<ui::ShapeLayer> shapeLayer_;
    std::weak_ptr<PinCodeDelegate> delegate_;
    double dashLineThick_ = 1.0;
    int digitsNumber_ = 0;
    ui::Color dashesColor_ = ui::Color::redColor();
    ui::FontWeight fontWeight_ = ui::FontWeight::regular;
    double multiplier_ = 1.0;
    foundation::NotificationObserver changeObserver_;
    /// The text before the edit being made by a key press or a paste.
    std::optional<std::string> textBeforeEdit_;
    ui::Size laidOutSize_;
};

}  // namespace kartova

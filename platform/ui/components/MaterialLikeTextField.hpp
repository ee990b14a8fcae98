#pragma once

#include "ui/components/MaterialLikeTextFieldEffects.hpp"
#include "ui/core/Color.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova::ui {

class Layer;

/// A text field with a floating placeholder, a bottom line that widens while the field is being
/// edited and an error text under it.
///
/// At rest the placeholder lies in the text rectangle; editing (or a filled text) floats it above
/// the text. `showError` shows the error label and a full-width error line; they stay through
/// redraws, size and colour changes, until editing starts again or `hideError()`. In a
/// right-to-left layout a natural alignment places the placeholder on the right, and the error
/// label sits at the right edge. Main thread only.
class MaterialLikeTextField : public MaterialLikeTextFieldEffects {
public:
    struct BorderThickness {
        Float active;
        Float inactive;
        Float error;
    };

    /// `errorText`: what `showError` shows for a blank text (the SDK passes its language text).
    explicit MaterialLikeTextField(std::optional<std::string> errorText = std::nullopt);
    MaterialLikeTextField(const Rect& frame, std::optional<std::string> errorText);

    const char* typeName() const override { return "MaterialLikeTextField"; }

    const std::optional<std::string>& errorText() const { return errorText_; }
    void setErrorText(std::optional<std::string> text);
    const std::optional<Color>& borderErrorColor() const { return borderError_; }
    void setBorderErrorColor(std::optional<Color> color);
    const std::optional<Color>& borderInactiveColor() const { return borderInactive_; }
    void setBorderInactiveColor(std::optional<Color> color);
    const std::optional<Color>& borderActiveColor() const { return borderActive_; }
    void setBorderActiveColor(std::optional<Color> color);
    Color placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(Color color);
    Color errorColor() const { return errorColor_; }
    void setErrorColor(Color color);
    Float placeholderFontScale() const { return placeholderFontScale_; }
    void setPlaceholderFontScale(Float scale);

    static constexpr BorderThickness borderThickness{2, 1, 2};

    virtual Point placeholderInsets() const { return placeholderInsets_; }
    virtual void setPlaceholderInsets(Point insets) { placeholderInsets_ = insets; }
    virtual Point textFieldInsets() const { return textFieldInsets_; }
    virtual void setTextFieldInsets(Point insets) { textFieldInsets_ = insets; }
    /// Only y is used: the gap between the placeholder and the error label.
    virtual Point errorInsets() const { return errorInsets_; }
    virtual void setErrorInsets(Point insets) { errorInsets_ = insets; }

    const std::shared_ptr<Layer>& inactiveBorderLayer() const { return inactiveBorderLayer_; }
    const std::shared_ptr<Layer>& activeBorderLayer() const { return activeBorderLayer_; }
    const std::shared_ptr<Layer>& errorBorderLayer() const { return errorBorderLayer_; }
    /// Where the floated placeholder goes.
    Point activePlaceholderPoint() const { return activePlaceholderPoint_; }

    /// Shows `text` (or `errorText` when it is blank) under the field, in `font` when given, and
    /// the error line over the whole width.
    virtual void showError(const std::string& text, std::optional<Font> font = std::nullopt);
    /// Hides the error label and the error line.
    virtual void hideError();
    bool isShowingError() const { return errorShown_; }

    void animateViewsForTextEntry() override;
    void animateViewsForTextDisplay() override;
    void drawViewsForRect(const Rect& rect) override;
    void textFieldDidBeginEditing() override;

    void setPlaceholder(std::optional<std::string> placeholder) override;
    void setFont(Font font) override;
    Rect textRectForBounds(const Rect& bounds) const override;
    Rect editingRectForBounds(const Rect& bounds) const override;
    void layoutSubviews() override;

    /// The lines' frames and colours (the active and error lines at zero width unless the
    /// field is being edited or shows an error).
    virtual void updateBorder();
    /// The placeholder's text, colour and place; floats it while editing or filled.
    virtual void updatePlaceholder();
    virtual void layoutPlaceholderInTextRect();

private:
    void updateErrorLbl(const std::string& text, const std::optional<Font>& font);
    bool isRightToLeft() const;
    void placeErrorLabel(Float y);

    std::optional<std::string> errorText_;
    std::optional<Color> borderError_ = Color::redColor();
    std::optional<Color> borderInactive_;
    std::optional<Color> borderActive_;
    Color placeholderColor_ = Color::rgb255(0x9e, 0x9e, 0x9e);
    Color errorColor_ = Color::redColor();
    Float placeholderFontScale_ = 0.8;
    Point placeholderInsets_{0, 10};
    Point textFieldInsets_{0, 6};
    Point errorInsets_{0, 5};
    std::shared_ptr<Layer> inactiveBorderLayer_;
    std::shared_ptr<Layer> activeBorderLayer_;
    std::shared_ptr<Layer> errorBorderLayer_;
    Point activePlaceholderPoint_;
    bool errorShown_ = false;
    Size laidOutSize_;
};

}  // namespace kartova::ui

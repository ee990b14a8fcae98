#pragma once

#include "ui/components/MaterialLikeTextField.hpp"
#include "ui/text/TextInputMode.hpp"

#include <optional>
#include <string>

namespace kartova::ui {

/// The material-like field of the address forms: the same floating placeholder, lines and error
/// label, plus
/// - an info-text mode, in which the error label is a help text: it spans the field's width
///   from x 0 and shows from the first start of editing on;
/// - its own error font (or a share of the field's font size);
/// - a keyboard language: the field asks for the first installed keyboard of that language;
/// - lines that grow from the leading edge, which is the right one in a right-to-left layout.
/// The text rectangle keeps clear of the thin line and of a left view of an odd height (by the
/// half point it rounds to). Main thread only.
class MaterialTextField : public MaterialLikeTextField {
public:
    explicit MaterialTextField(std::optional<std::string> errorText = std::nullopt);
    MaterialTextField(const Rect& frame, std::optional<std::string> errorText);

    const char* typeName() const override { return "MaterialTextField"; }

    bool isAlwaysShowingErrorLabelAsInfoText = false;
    /// Language code of the keyboard the field asks for ("he"); none: the platform's choice.
    std::optional<std::string> languageCode;

    /// The error label's font size as a share of the field's, when no error font is set.
    Float errorFontScale() const { return errorFontScale_; }
    void setErrorFontScale(Float scale);
    /// Applied from the next drawing pass on.
    const std::optional<Font>& errorFont() const { return errorFont_; }
    void setErrorFont(std::optional<Font> font);

    /// The installed keyboard of `languageCode`; none when no code is set or none matches.
    std::optional<TextInputMode> textInputMode() const;

    Rect textRectForBounds(const Rect& bounds) const override;
    Rect editingRectForBounds(const Rect& bounds) const override;
    Rect placeholderRectForBounds(const Rect& bounds) const override;

    void drawViewsForRect(const Rect& rect) override;
    void animateViewsForTextEntry() override;
    void animateViewsForTextDisplay() override;
    void hideError() override;
    void updateBorder() override;
    void layoutSubviews() override;
    void layoutErrorInTextRect();

private:
    bool isRightToLeft() const;
    /// Where the editing and error lines start while they have no width.
    Float leadingEdge() const;
    Float errorFontScale_ = 0.75;
    std::optional<Font> errorFont_;
    bool infoShown_ = false;
};

}  // namespace kartova::ui

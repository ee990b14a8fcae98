#include "ui/components/MaterialTextField.hpp"

#include "ui/layers/Layer.hpp"
#include "ui/text/Label.hpp"

#include <cmath>

namespace kartova::ui {

MaterialTextField::MaterialTextField(std::optional<std::string> errorText)
    : MaterialTextField(Rect{}, std::move(errorText)) {}

MaterialTextField::MaterialTextField(const Rect& frame, std::optional<std::string> errorText)
    : MaterialLikeTextField(frame, std::move(errorText)) {}

void MaterialTextField::setErrorFontScale(Float scale) {
    errorFontScale_ = scale;
    setNeedsDisplay();
}

void MaterialTextField::setErrorFont(std::optional<Font> font) {
    errorFont_ = std::move(font);
    setNeedsDisplay();
}

std::optional<TextInputMode> MaterialTextField::textInputMode() const {
    return languageCode ? TextInputMode::firstOfLanguage(*languageCode) : std::nullopt;
}

bool MaterialTextField::isRightToLeft() const {
    return effectiveUserInterfaceLayoutDirection() == LayoutDirection::rightToLeft;
}

Float MaterialTextField::leadingEdge() const { return isRightToLeft() ? frame().width() : 0; }

// --- Rectangles ----------------------------------------------------------------------------

Rect MaterialTextField::textRectForBounds(const Rect& bounds) const {
    const Rect left = leftViewRectForBounds(bounds);
    const Rect text = TextField::textRectForBounds(bounds);
    // A left view of an odd height centres on a half point; the text follows it down.
    const Float half = left.height() / 2;
    return {text.minX(), text.minY() + borderThickness.inactive + (std::round(half) - half), text.width(), text.height()};
}

Rect MaterialTextField::editingRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }

Rect MaterialTextField::placeholderRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds).offsetBy(0, 1); }

// --- Drawing and layout --------------------------------------------------------------------

void MaterialTextField::drawViewsForRect(const Rect& rect) {
    MaterialLikeTextField::drawViewsForRect(rect);
    auto& error = errorLabel();
    error.setFont(errorFont_.value_or(font().withSize(font().pointSize * errorFontScale_)));
    // The label spans the field and its alignment takes it to the text's side.
    const Size fitted = error.sizeThatFits({rect.width(), 1000});
    error.setFrame({error.frame().origin, {rect.width(), fitted.height}});
    layoutErrorInTextRect();
    // A help text, once shown, stays through redraws; an error shows only through showError.
    error.setAlpha(isShowingError() || (isAlwaysShowingErrorLabelAsInfoText && infoShown_) ? 1 : 0);
}

void MaterialTextField::layoutErrorInTextRect() {
    auto& error = errorLabel();
    const Rect t = textRectForBounds(bounds());
    const Float w = error.bounds().width();
    Float x = t.minX();
    TextAlignment alignment = textAlignment();
    switch (textAlignment()) {
        case TextAlignment::natural:
            if (isRightToLeft()) x = t.maxX() - w;
            alignment = isRightToLeft() ? TextAlignment::right : TextAlignment::left;
            break;
        case TextAlignment::right: x = t.maxX() - w; break;
        case TextAlignment::center: x = t.minX() + t.width() / 2 - w / 2; break;
        default: break;
    }
    if (error.textAlignment() != alignment) error.setTextAlignment(alignment);
    if (isAlwaysShowingErrorLabelAsInfoText) x = 0;
    // Under the line, not on it.
    const Rect placed{x, bounds().height() + errorInsets().y, w, error.bounds().height()};
    if (error.frame() != placed) error.setFrame(placed);
}

void MaterialTextField::layoutSubviews() {
    MaterialLikeTextField::layoutSubviews();
    auto& error = errorLabel();
    // The label shows the error text in the error colour, takes the field's full width, and sits
    // under the text rectangle. Only changes are applied, so the pass asks for no other.
    const std::string shown = errorText().value_or("");
    if (!isShowingError() && error.text() != shown) error.setText(shown);
    if (!(error.textColor() == errorColor())) error.setTextColor(errorColor());
    const Size fitted = error.sizeThatFits({frame().width(), 1000});
    const Size wanted{frame().width(), fitted.height};
    if (error.bounds().size != wanted) error.setFrame({error.frame().origin, wanted});
    layoutErrorInTextRect();
}

void MaterialTextField::updateBorder() {
    MaterialLikeTextField::updateBorder();
    // The collapsed lines wait at the leading edge, to grow from there.
    for (const auto& line : {activeBorderLayer(), errorBorderLayer()}) {
        auto f = line->frame();
        if (f.width() == 0 && f.minX() != leadingEdge()) line->setFrame({leadingEdge(), f.minY(), 0, f.height()});
    }
}

// --- Animations ----------------------------------------------------------------------------

void MaterialTextField::animateViewsForTextEntry() {
    MaterialLikeTextField::animateViewsForTextEntry();
    if (isFirstResponder()) hideError();
}

void MaterialTextField::animateViewsForTextDisplay() {
    MaterialLikeTextField::animateViewsForTextDisplay();
    const Float h = frame().height();
    activeBorderLayer()->setFrame({leadingEdge(), h - borderThickness.active, 0, borderThickness.active});
}

void MaterialTextField::hideError() {
    MaterialLikeTextField::hideError();
    if (isAlwaysShowingErrorLabelAsInfoText && isFirstResponder()) infoShown_ = true;
    if (isAlwaysShowingErrorLabelAsInfoText && infoShown_) errorLabel().setAlpha(1);
    const Float h = frame().height();
    errorBorderLayer()->setFrame({leadingEdge(), h - borderThickness.error, 0, borderThickness.error});
}

}  // namespace kartova::ui

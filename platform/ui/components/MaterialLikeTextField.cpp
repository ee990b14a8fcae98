#include "ui/components/MaterialLikeTextField.hpp"

#include "ui/layers/Layer.hpp"
#include "ui/text/Label.hpp"

namespace kartova::ui {

MaterialLikeTextField::MaterialLikeTextField(std::optional<std::string> errorText)
    : MaterialLikeTextField(Rect{}, std::move(errorText)) {}

MaterialLikeTextField::MaterialLikeTextField(const Rect& frame, std::optional<std::string> errorText)
    : MaterialLikeTextFieldEffects(frame),
      errorText_(std::move(errorText)),
      inactiveBorderLayer_(std::make_shared<Layer>()),
      activeBorderLayer_(std::make_shared<Layer>()),
      errorBorderLayer_(std::make_shared<Layer>()) {
    // The placeholder and the error label are placed from the drawn size, so a new size draws again.
    setContentMode(ContentMode::redraw);
}

// --- Settings ------------------------------------------------------------------------------

void MaterialLikeTextField::setErrorText(std::optional<std::string> text) {
    errorText_ = std::move(text);
    updateErrorLbl({}, std::nullopt);
}

void MaterialLikeTextField::setBorderErrorColor(std::optional<Color> color) {
    borderError_ = color;
    updateBorder();
}

void MaterialLikeTextField::setBorderInactiveColor(std::optional<Color> color) {
    borderInactive_ = color;
    updateBorder();
}

void MaterialLikeTextField::setBorderActiveColor(std::optional<Color> color) {
    borderActive_ = color;
    updateBorder();
}

void MaterialLikeTextField::setPlaceholderColor(Color color) {
    placeholderColor_ = color;
    updatePlaceholder();
}

void MaterialLikeTextField::setErrorColor(Color color) {
    errorColor_ = color;
    updateErrorLbl({}, std::nullopt);
}

void MaterialLikeTextField::setPlaceholderFontScale(Float scale) {
    placeholderFontScale_ = scale;
    updatePlaceholder();
}

void MaterialLikeTextField::setPlaceholder(std::optional<std::string> placeholder) {
    MaterialLikeTextFieldEffects::setPlaceholder(std::move(placeholder));
    updatePlaceholder();
}

void MaterialLikeTextField::setFont(Font font) {
    MaterialLikeTextFieldEffects::setFont(std::move(font));
    // The placeholder and the error label take a scaled copy of it when drawn.
    setNeedsDisplay();
}

Rect MaterialLikeTextField::textRectForBounds(const Rect& bounds) const {
    const Point insets = textFieldInsets();
    return bounds.offsetBy(insets.x, insets.y);
}

Rect MaterialLikeTextField::editingRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }

bool MaterialLikeTextField::isRightToLeft() const {
    return effectiveUserInterfaceLayoutDirection() == LayoutDirection::rightToLeft;
}

// --- Drawing and layout --------------------------------------------------------------------

void MaterialLikeTextField::drawViewsForRect(const Rect& rect) {
    auto& placeholder = placeholderLabel();
    auto& error = errorLabel();
    const Point insets = placeholderInsets();
    placeholder.setFrame({insets.x, insets.y, rect.width() - 2 * insets.x, rect.height() - 2 * insets.y});
    const Font scaled = font().withSize(font().pointSize * placeholderFontScale());
    placeholder.setFont(scaled);

    error.setFont(scaled);
    placeErrorLabel(placeholder.frame().maxY() + errorInsets().y);
    // A shown error stays through redraws; only editing or hideError() takes it away.
    error.setAlpha(errorShown_ ? 1 : 0);

    updateBorder();
    updatePlaceholder();

    layer().addSublayer(inactiveBorderLayer_);
    layer().addSublayer(activeBorderLayer_);
    layer().addSublayer(errorBorderLayer_);
    addSubview(placeholderLabelPtr());
    addSubview(errorLabelPtr());
}

void MaterialLikeTextField::placeErrorLabel(Float y) {
    auto& error = errorLabel();
    // Sized to its text on its line, whatever width its last text left it: a longer error than
    // the one before is shown whole, not cut to the earlier one's width.
    const Size size = error.sizeThatFits({});
    error.setFrame({isRightToLeft() ? frame().width() - size.width : 0, y, size.width, size.height});
}

void MaterialLikeTextField::updateBorder() {
    const Float h = frame().height();
    const Float w = frame().width();
    const auto& t = borderThickness;
    inactiveBorderLayer_->setFrame({0, h - t.inactive, w, t.inactive});
    inactiveBorderLayer_->setBackgroundColor(borderInactive_);
    activeBorderLayer_->setFrame({0, h - t.active, 0, t.active});
    activeBorderLayer_->setBackgroundColor(borderActive_);
    errorBorderLayer_->setFrame({0, h - t.error, errorShown_ ? w : 0, t.error});
    errorBorderLayer_->setBackgroundColor(borderError_);
}

void MaterialLikeTextField::updatePlaceholder() {
    auto& placeholder = placeholderLabel();
    placeholder.setText(this->placeholder().value_or(""));
    placeholder.setTextColor(placeholderColor());
    placeholder.sizeToFit();
    layoutPlaceholderInTextRect();
    if (isFirstResponder() || hasNonBlankText(text())) animateViewsForTextEntry();
}

void MaterialLikeTextField::layoutPlaceholderInTextRect() {
    auto& placeholder = placeholderLabel();
    const Rect t = textRectForBounds(bounds());
    const Size size = placeholder.bounds().size;
    Float x = t.minX();
    switch (textAlignment()) {
        case TextAlignment::center: x += t.width() / 2 - size.width / 2; break;
        case TextAlignment::right: x += t.width() - size.width; break;
        case TextAlignment::natural:
            // Natural text starts at the right in a right-to-left layout; the placeholder follows it.
            if (isRightToLeft()) x += t.width() - size.width;
            break;
        default: break;
    }
    placeholder.setFrame({x, t.height() / 2, size.width, size.height});
    activePlaceholderPoint_ = {x, placeholder.frame().minY() - size.height - placeholderInsets().y};
}

void MaterialLikeTextField::layoutSubviews() {
    MaterialLikeTextFieldEffects::layoutSubviews();
    const Size size = bounds().size;
    if (size == laidOutSize_) return;
    laidOutSize_ = size;
    updateBorder();
    updatePlaceholder();
}

// --- Animations ----------------------------------------------------------------------------

void MaterialLikeTextField::animateViewsForTextEntry() {
    auto& placeholder = placeholderLabel();
    const Rect before = placeholder.frame();
    View::performWithoutAnimation([this] { layoutPlaceholderInTextRect(); });
    const Rect floated{activePlaceholderPoint_, placeholder.frame().size};
    if (!hasNonBlankText(text())) {
        // The placeholder springs from where it was up to its floated place.
        View::performWithoutAnimation([&] { placeholder.setFrame(before); });
        View::animateWithSpring(
            0.3, 0, 0.8, 1.0, animationBeginFromCurrentState, [&] { placeholder.setFrame(floated); },
            [weak = weak_from_this()](bool) {
                if (auto self = std::static_pointer_cast<MaterialLikeTextField>(weak.lock())) {
                    self->animationDidComplete(AnimationType::textEntry);
                }
            });
    } else {
        placeholder.setFrame(floated);
    }
    if (isFirstResponder()) {
        const Float h = frame().height();
        activeBorderLayer_->setFrame({0, h - borderThickness.active, frame().width(), borderThickness.active});
    }
}

void MaterialLikeTextField::animateViewsForTextDisplay() {
    if (!hasNonBlankText(text())) {
        View::animateWithSpring(
            0.35, 0, 0.8, 2.0, animationBeginFromCurrentState,
            [this] {
                layoutPlaceholderInTextRect();
                placeholderLabel().setAlpha(1);
            },
            [weak = weak_from_this()](bool) {
                if (auto self = std::static_pointer_cast<MaterialLikeTextField>(weak.lock())) {
                    self->animationDidComplete(AnimationType::textDisplay);
                }
            });
    }
    const Float h = frame().height();
    activeBorderLayer_->setFrame({0, h - borderThickness.active, 0, borderThickness.active});
}

void MaterialLikeTextField::textFieldDidBeginEditing() {
    // Editing again is the shopper's answer to the error.
    hideError();
    MaterialLikeTextFieldEffects::textFieldDidBeginEditing();
}

// --- Error ---------------------------------------------------------------------------------

void MaterialLikeTextField::updateErrorLbl(const std::string& text, const std::optional<Font>& font) {
    auto& error = errorLabel();
    error.setText(hasNonBlankText(text) ? text : errorText_.value_or(""));
    if (font) error.setFont(*font);
    error.setTextColor(errorColor());
    placeErrorLabel(error.frame().minY());
}

void MaterialLikeTextField::showError(const std::string& text, std::optional<Font> font) {
    updateErrorLbl(text, font);
    errorShown_ = true;
    auto& error = errorLabel();
    View::animateWithSpring(
        0.3, 0, 0, 0, animationBeginFromCurrentState, [&error] { error.setAlpha(1); },
        [weak = weak_from_this()](bool) {
            if (auto self = std::static_pointer_cast<MaterialLikeTextField>(weak.lock())) {
                self->animationDidComplete(AnimationType::textEntry);
            }
        });
    const Float h = frame().height();
    errorBorderLayer_->setFrame({0, h - borderThickness.error, frame().width(), borderThickness.error});
}

void MaterialLikeTextField::hideError() {
    errorShown_ = false;
    errorLabel().setAlpha(0);
    const Float h = frame().height();
    errorBorderLayer_->setFrame({0, h - borderThickness.error, 0, borderThickness.error});
}

}  // namespace kartova::ui

#include "kartova/address/MaterialDesignTextField.hpp"

#include "foundation/TextDirection.hpp"
#include "kartova/resources/BindingStore.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/HtmlText.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Button.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kartova {
namespace {

std::string fieldTrimmed(const std::string& text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t from = 0;
    std::size_t to = text.size();
    while (from < to && blank(text[from])) ++from;
    while (to > from && blank(text[to - 1])) --to;
    return text.substr(from, to - from);
}

bool hasNonBlank(const std::string& text) { return !fieldTrimmed(text).empty(); }

}  // namespace

MaterialDesignTextField::MaterialDesignTextField() {
    errorLabel_ = ui::View::make<ui::Label>();
    errorLabel_->setNumberOfLines(0);
    errorLabel_->setUserInteractionEnabled(false);
    errorLabel_->setHidden(true);
    errorLabel_->setFont(ui::Font::system(12));
    addSubview(errorLabel_);
    floating_ = ui::View::make<ui::Label>();
    floating_->setUserInteractionEnabled(false);
    floating_->setHidden(true);
    addSubview(floating_);
    // Typed changes; a text set from code runs the same flow from setText.
    addTarget(this, [this](ui::Control&) { textFieldDidChange(); }, ui::editingChanged);
    // The language can switch while the form is open: the error text follows it.
    languageObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(LocalizeManager::languageUpdateNotification), [this](const foundation::Notification&) {
            resolveErrorText();
            if (errorShown_) errorLabel_->setText(errorText.value_or(""));
        });
}

std::shared_ptr<MaterialDesignTextField> MaterialDesignTextField::make() {
    auto field = ui::View::make<MaterialDesignTextField>();
    field->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                          : ui::SemanticContentAttribute::forceLeftToRight);
    ElementCustomization::setCustomization(*field, elementKey);
    field->setErrorTextKey(std::string(defaultErrorTextKey));
    return field;
}

void MaterialDesignTextField::setErrorTextAlignment(ui::TextAlignment alignment) {
    errorTextAlignment_ = alignment;
    errorLabel_->setTextAlignment(alignment);
}

void MaterialDesignTextField::setErrorTextKey(std::optional<std::string> keyPath) {
    errorTextKey_ = std::move(keyPath);
    resolveErrorText();
}

void MaterialDesignTextField::resolveErrorText() {
    if (!errorTextKey_ || !hasNonBlank(*errorTextKey_)) return;
    const auto dictionary = LocalizeManager::listDict();
    errorText = LocalizeManager::LocalizedStringBy(*errorTextKey_, dictionary.get());
}

void MaterialDesignTextField::showError(std::optional<std::string> text, std::optional<ui::Font> font) {
    if (font) controller->leadingUnderlineLabelFont = font;
    if (text) errorText = std::move(text);
    // Nothing to say leaves the error display.
    if (!errorText) {
        hideError();
        return;
    }
    // The error line hangs under the box: the field's container makes room for it.
    if (!errorShown_ && superview()) superview()->setNeedsLayout();
    errorShown_ = true;
    errorLabel_->setText(*errorText);
    errorLabel_->setFont(controller->leadingUnderlineLabelFont.value_or(ui::Font::system(12)));
    errorLabel_->setTextColor(controller->errorColor.value_or(ui::Color::redColor()));
    errorLabel_->setHidden(false);
    setNeedsLayout();
}

void MaterialDesignTextField::showErrorWithKey(std::optional<std::string> keyPath, std::optional<ui::Font> font,
                                               std::shared_ptr<ui::GestureRecognizer> tap) {
    if (font) controller->leadingUnderlineLabelFont = font;
    errorLabel_->setFont(controller->leadingUnderlineLabelFont.value_or(ui::Font::system(12)));
    if (!keyPath || !hasNonBlank(*keyPath)) return;
    const auto text = ResourceManager::shared().LocalizedStringBy(*keyPath);
    // From an error on, the stored colours follow theme changes, blank ones included.
    std::weak_ptr<ui::View> weak = weak_from_this();
    BindingStore::registerFor(this, weak, BindingStore::Update::themes, [weak] {
        if (const auto held = weak.lock()) ThemeBindings::updateThemes(*held);
    });
    if (tap) {
        errorLabel_->addGestureRecognizer(std::move(tap));
        errorLabel_->setUserInteractionEnabled(true);
        bringSubviewToFront(errorLabel_.get());
    }
    errorText = text;
    if (isHtmlText(text)) {
        setAttributedErrorText(attributedStringFromHtml(text, errorLabel_->font()));
    } else {
        showError();
    }
    // The invalid sign, from the delegate that gives signs, or the default one.
    if (auto* signs = signDelegate()) {
        if (auto sign = signs->validationSignView(false, *this)) {
            setRightViewMode(ui::TextFieldViewMode::always);
            setRightView(std::move(sign));
        } else {
            showDefaultValidationView(false);
        }
    }
}

void MaterialDesignTextField::setAttributedErrorText(const std::optional<ui::AttributedString>& text) {
    if (!text) {
        // Markup that cannot be read empties the line.
        errorLabel_->setText(std::string());
        return;
    }
    if (!errorShown_ && superview()) superview()->setNeedsLayout();
    errorShown_ = true;
    errorLabel_->setAttributedText(*text);
    errorLabel_->setHidden(false);
    setNeedsLayout();
}

void MaterialDesignTextField::hideError() {
    if (errorShown_ && superview()) superview()->setNeedsLayout();
    errorShown_ = false;
    errorLabel_->setText(std::string());
    errorLabel_->setAttributedText(ui::AttributedString());
    errorLabel_->setHidden(true);
    const auto recognizers = errorLabel_->gestureRecognizers();
    for (const auto& recognizer : recognizers) errorLabel_->removeGestureRecognizer(recognizer.get());
    setNeedsLayout();
}

TextFieldValidationTrailingViewDelegate* MaterialDesignTextField::signDelegate() const {
    return dynamic_cast<TextFieldValidationTrailingViewDelegate*>(delegate());
}

void MaterialDesignTextField::validationViewHandler() {
    auto* signs = signDelegate();
    if (!signs || !signs->textFieldShouldShowValidationSign(*this)) return;
    std::weak_ptr<ui::View> weak = weak_from_this();
    signs->textFieldIsValid(*this, [weak](bool valid) {
        if (const auto held = std::dynamic_pointer_cast<MaterialDesignTextField>(weak.lock())) {
            held->showValidationView(valid);
        }
    });
}

void MaterialDesignTextField::showValidationView(bool isValid) {
    auto* signs = signDelegate();
    if (!signs) return;
    if (auto sign = signs->validationSignView(isValid, *this)) {
        setRightViewMode(ui::TextFieldViewMode::always);
        setRightView(std::move(sign));
        return;
    }
    showDefaultValidationView(isValid);
}

void MaterialDesignTextField::showDefaultValidationView(bool isValid) {
    auto sign = ui::View::make<ui::Button>();
    sign->setFrame({0, 0, kSignSide, kSignSide});
    ThemeBindings::_setImage(*sign, std::string(isValid ? validImageKey : invalidImageKey), ui::controlStateNormal);
    sign->setUserInteractionEnabled(false);
    sign->setAccessibilityIdentifier(isValid ? "MaterialDesignTextField_validSign" : "MaterialDesignTextField_invalidSign");
    setRightViewMode(ui::TextFieldViewMode::always);
    setRightView(std::move(sign));
}

void MaterialDesignTextField::removeValidationView() {
    setRightViewMode(ui::TextFieldViewMode::never);
    setRightView(nullptr);
}

void MaterialDesignTextField::textFieldDidChange() {
    auto* signs = signDelegate();
    if (!signs || !signs->textFieldShouldShowValidationSign(*this)) return;
    if (hasNonBlank(text())) {
        validationViewHandler();
        return;
    }
    removeValidationView();
    signs->textFieldIsEmpty(*this);
}

void MaterialDesignTextField::centerPlaceholder() {
    const ui::Float width = bounds().width();
    if (width <= 0) return;
    const std::string plain = fieldTrimmed(placeholder().value_or(""));
    ui::Label probe;
    probe.setFont(controller->inlinePlaceholderFont.value_or(font()));
    probe.setText(plain);
    const ui::Float placeholderWidth = probe.intrinsicContentSize().width;
    probe.setText("a a");
    const ui::Float spaced = probe.intrinsicContentSize().width;
    probe.setText("aa");
    const ui::Float space = std::ceil(std::max<ui::Float>(1, spaced - probe.intrinsicContentSize().width));
    // A placeholder wider than the field gets no padding.
    const long count = std::max(0L, std::lround(((width - placeholderWidth) * 0.5) / space));
    const std::string padding(static_cast<std::size_t>(count), ' ');
    setPlaceholder(Utilities::isRTL() ? padding + plain : plain + padding);
    centredForWidth_ = width;
}

namespace {

// The text's room inside `rect`: the box's insets on both sides, and on each end the larger of
// that inset and what an overlaid control takes there.
ui::Rect materialFieldTextRoom(const ui::Rect& rect, ui::Float inset, ui::Float leftOverlay, ui::Float rightOverlay) {
    const ui::Float left = std::max(inset, leftOverlay);
    const ui::Float right = std::max(inset, rightOverlay);
    return {rect.minX() + left, rect.minY(), std::max<ui::Float>(0, rect.width() - left - right), rect.height()};
}

}  // namespace

ui::Rect MaterialDesignTextField::textRectForBounds(const ui::Rect& bounds) const {
    return materialFieldTextRoom(ui::TextField::textRectForBounds(bounds), horizontalTextInset, leftOverlayWidth, rightOverlayWidth);
}

ui::Rect MaterialDesignTextField::editingRectForBounds(const ui::Rect& bounds) const {
    // The base starts from this field's text rectangle, which already keeps the insets: the text
    // being typed stays where the text at rest stood.
    return ui::TextField::editingRectForBounds(bounds);
}

bool MaterialDesignTextField::becomeFirstResponder() {
    const bool became = ui::TextField::becomeFirstResponder();
    // Editing starts clean: the shopper is fixing what the error said.
    if (became && isFirstResponder()) hideError();
    setNeedsLayout();
    return became;
}

bool MaterialDesignTextField::resignFirstResponder() {
    const bool resigned = ui::TextField::resignFirstResponder();
    setNeedsLayout();
    return resigned;
}

void MaterialDesignTextField::setText(std::string text) {
    ui::TextField::setText(std::move(text));
    if (textAlignment() == ui::TextAlignment::natural) detectRightToLeft(this->text());
    setNeedsLayout();
    textFieldDidChange();
}

void MaterialDesignTextField::detectRightToLeft(const std::string& text) {
    if (!hasNonBlank(text)) return;
    // Digits and signs alone (a phone or a house number) read on the field's own line: they
    // start where its placeholder and its words do.
    const auto direction = !foundation::hasStrongDirection(text) ? effectiveUserInterfaceLayoutDirection()
                           : foundation::startsRightToLeft(text) ? ui::LayoutDirection::rightToLeft
                                                                 : ui::LayoutDirection::leftToRight;
    // Only the text's own reading order follows it (the drawn run takes its first letter's
    // direction); the label keeps the field's direction, so a natural text stands on the
    // field's side, as every other field of the form does.
    writingDirection_ = direction;
}

bool MaterialDesignTextField::pointInside(const ui::Point& point, const ui::Event* event) const {
    if (ui::TextField::pointInside(point, event)) return true;
    return errorShown_ && errorLabel_ && errorLabel_->isUserInteractionEnabled() && !errorLabel_->isHidden() &&
           errorLabel_->frame().contains(point);
}

void MaterialDesignTextField::layoutSubviews() {
    ui::TextField::layoutSubviews();
    // The error line and the floating placeholder hang outside the box.
    if (clipsToBounds()) setClipsToBounds(false);
    if (!underline_) {
        underline_ = ui::View::make<ui::View>();
        underline_->setUserInteractionEnabled(false);
        addSubview(underline_);
    }
    const bool active = isFirstResponder();
    const auto colour = controller ? (active ? controller->activeColor : controller->normalColor) : std::nullopt;
    const ui::Float thickness = active ? kActiveUnderline : kNormalUnderline;
    const ui::Float width = bounds().width();
    if (underline_->isHidden() != !colour) underline_->setHidden(!colour);
    if (colour && !(underline_->backgroundColor() == colour)) underline_->setBackgroundColor(*colour);
    underline_->setFrame({0, bounds().height() - thickness, width, thickness});

    // The error line hangs under the underline, the floating placeholder over the text.
    // Only changes are applied: a layout pass must not ask for another one.
    if (errorLabel_->textAlignment() != errorTextAlignment_) errorLabel_->setTextAlignment(errorTextAlignment_);
    // Two lines' room at least, and all the lines of a longer error: its container leaves it
    // the room.
    const ui::Float errorWidth = std::max<ui::Float>(0, width - 2 * horizontalTextInset);
    const ui::Float errorHeight =
        errorShown_ ? std::max<ui::Float>(2 * kErrorLineHeight - 2, errorLabel_->sizeThatFits({errorWidth, 1000}).height)
                    : 2 * kErrorLineHeight - 2;
    errorLabel_->setFrame({horizontalTextInset, bounds().height() + 2, errorWidth, errorHeight});
    const bool floats = controller && controller->isFloatingPlaceholderEnabled && !text().empty() &&
                        placeholder() && hasNonBlank(*placeholder());
    if (floating_->isHidden() != !floats) floating_->setHidden(!floats);
    if (floats) {
        const auto base = controller->inlinePlaceholderFont.value_or(font());
        const auto small = base.withSize(base.pointSize * controller->floatingPlaceholderScale);
        if (!(floating_->font() == small)) floating_->setFont(small);
        const auto title = fieldTrimmed(*placeholder());
        if (floating_->text() != title) floating_->setText(title);
        const auto tint = (active ? controller->floatingPlaceholderActiveColor : controller->floatingPlaceholderNormalColor)
                              .value_or(ui::Color::gray());
        if (!(floating_->textColor() == tint)) floating_->setTextColor(tint);
        const auto alignment = Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left;
        if (floating_->textAlignment() != alignment) floating_->setTextAlignment(alignment);
        // A filled box keeps its title above the box; over an underline the title sits just
        // above the text line, not far off over a tall field's empty top.
        ui::Float top = -kErrorLineHeight;
        if (!backgroundColor() || backgroundColor()->alpha <= 0) {
            const ui::Float line = font().pointSize * 1.2;
            top = std::max(top, textRectForBounds(bounds()).midY() - line / 2 - kErrorLineHeight);
        }
        floating_->setFrame({horizontalTextInset, top, std::max<ui::Float>(0, width - 2 * horizontalTextInset), kErrorLineHeight});
    }
    // A centred placeholder is padded again for a new width.
    if (width > 0 && width != centredForWidth_ && centredForWidth_ >= 0) centerPlaceholder();
}

}  // namespace kartova

#include "ui/text/TextField.hpp"

#include "foundation/NotificationCenter.hpp"
#include "ui/core/GraphicsContext.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>

namespace kartova::ui {

namespace {

void postNotification(const char* name, const TextField* field) {
    foundation::NotificationCenter::defaultCenter().post(name, field);
}

constexpr Float kRoundedPadding = 7;
constexpr Float kCaretWidth = 2;

// The direction of the text's first letter: right to left for Hebrew and Arabic, none for a text
// of marks only (the dots of a hidden password).
// Digits have no direction of their own: a text of digits and signs reads on the field's line.
std::optional<bool> firstLetterReadsRightToLeft(std::string_view text) {
    for (const unsigned char byte : text) {
        if (byte >= 0xD6 && byte <= 0xDB) return true;
        if (byte < 0x80 && std::isalpha(byte)) return false;
    }
    return std::nullopt;
}

}  // namespace

TextField::TextField() : TextField(Rect{}) {}

TextField::TextField(const Rect& frame) : Control(frame) { setup(); }

TextField::~TextField() {
    // Never leave a dangling first responder behind.
    if (isFirstResponder()) Responder::resetFirstResponder();
}

void TextField::setup() {
    textLabel_ = View::make<Label>();
    textLabel_->setFont(Font::system(17));
    textLabel_->setLineBreakMode(LineBreakMode::byClipping);
    addSubview(textLabel_);
    clearButton_ = View::make<Button>(Button::ButtonType::custom);
    clearButton_->setTitle("\u2715");
    clearButton_->setTitleColor(Color::gray());
    clearButton_->setAccessibilityIdentifier("textField.clear");
    clearButton_->addTarget(this, [this](Control&) { clear(); }, touchUpInside);
    addSubview(clearButton_);
    refreshDisplay();
}

void TextField::setText(std::string text) {
    text_ = std::move(text);
    attributedText_.reset();
    const std::size_t end = utf16Length(text_);
    selection_ = {end, 0};
    refreshDisplay();
}

void TextField::setAttributedText(std::optional<AttributedString> text) {
    std::string plain = text ? text->string() : std::string();
    attributedText_ = std::move(text);
    text_ = std::move(plain);
    selection_ = {utf16Length(text_), 0};
    refreshDisplay();
}

void TextField::setPlaceholder(std::optional<std::string> placeholder) {
    placeholder_ = std::move(placeholder);
    attributedPlaceholder_.reset();
    refreshDisplay();
}

void TextField::setAttributedPlaceholder(std::optional<AttributedString> placeholder) {
    attributedPlaceholder_ = std::move(placeholder);
    placeholder_ = attributedPlaceholder_ ? std::optional<std::string>(attributedPlaceholder_->string()) : std::nullopt;
    refreshDisplay();
}

void TextField::setFont(Font font) {
    textLabel_->setFont(std::move(font));
    invalidateIntrinsicContentSize();
}

void TextField::setTextColor(Color color) {
    textColor_ = color;
    refreshDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment) { textLabel_->setTextAlignment(alignment); }

void TextField::setBorderStyle(TextFieldBorderStyle style) {
    borderStyle_ = style;
    layer().setBorderWidth(style == TextFieldBorderStyle::none ? 0 : (style == TextFieldBorderStyle::roundedRect ? 0.5 : 1));
    layer().setCornerRadius(style == TextFieldBorderStyle::roundedRect ? 5 : 0);
    setNeedsLayout();
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
    clearButtonMode_ = mode;
    refreshDisplay();
}

void TextField::setLeftView(std::shared_ptr<View> view) {
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    if (leftView_) addSubview(leftView_);
    refreshDisplay();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
    leftViewMode_ = mode;
    refreshDisplay();
}

void TextField::setRightView(std::shared_ptr<View> view) {
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    if (rightView_) addSubview(rightView_);
    refreshDisplay();
}

void TextField::setRightViewMode(TextFieldViewMode mode) {
    rightViewMode_ = mode;
    refreshDisplay();
}

void TextField::setSecureTextEntry(bool secure) {
    TextInput::setSecureTextEntry(secure);
    refreshDisplay();
}

bool TextField::shows(TextFieldViewMode mode) const {
    switch (mode) {
        case TextFieldViewMode::never: return false;
        case TextFieldViewMode::whileEditing: return editing_;
        case TextFieldViewMode::unlessEditing: return !editing_;
        case TextFieldViewMode::always: return true;
    }
    return false;
}

void TextField::refreshDisplay() {
    if (!textLabel_) return;
    // A placeholder longer than the field ends in an ellipsis; a typed text is clipped (it
    // scrolls while edited).
    const bool placeholderShown = text_.empty() && placeholder_;
    textLabel_->setLineBreakMode(placeholderShown ? LineBreakMode::byTruncatingTail : LineBreakMode::byClipping);
    if (text_.empty() && placeholder_ && !drawsPlaceholder()) {
        textLabel_->setText("");
    } else if (text_.empty() && placeholder_) {
        if (attributedPlaceholder_) {
            textLabel_->setAttributedText(*attributedPlaceholder_);
        } else {
            textLabel_->setText(*placeholder_);
        }
        // Lighter than a text, yet readable on a white or pale field (3 to 1 on white).
        textLabel_->setTextColor(Color::white(0.56));
    } else if (attributedText_ && attributedText_->string() == text_ && !isSecureTextEntry()) {
        textLabel_->setAttributedText(*attributedText_);
        textLabel_->setTextColor(textColor_);
    } else {
        textLabel_->setText(visibleText());
        textLabel_->setTextColor(textColor_);
    }
    if (leftView_) leftView_->setHidden(!shows(leftViewMode_));
    if (rightView_) rightView_->setHidden(!shows(rightViewMode_));
    clearButton_->setHidden(!(shows(clearButtonMode_) && !text_.empty()));
    setNeedsLayout();
}

std::string TextField::visibleText() const {
    if (!isSecureTextEntry()) return text_;
    std::string dots;
    for (std::size_t i = 0, n = utf16Length(text_); i < n; ++i) dots += "\u2022";
    return dots;
}

// The side views are the leading and the trailing one: right to left, the left view sits at the
// right edge and the right view (and the clear button beside it) at the left, as the text reads.
static bool sideViewsSwap(const View& field) {
    return field.effectiveUserInterfaceLayoutDirection() == LayoutDirection::rightToLeft;
}

Rect TextField::leftViewRectForBounds(const Rect& b) const {
    if (!leftView_) return Rect::zero();
    const Size s = leftView_->bounds().size;
    return {sideViewsSwap(*this) ? b.maxX() - s.width : b.minX(), b.midY() - s.height / 2, s.width, s.height};
}

Rect TextField::rightViewRectForBounds(const Rect& b) const {
    if (!rightView_) return Rect::zero();
    const Size s = rightView_->bounds().size;
    return {sideViewsSwap(*this) ? b.minX() : b.maxX() - s.width, b.midY() - s.height / 2, s.width, s.height};
}

Rect TextField::clearButtonRectForBounds(const Rect& b) const {
    const Float beside = rightView_ && shows(rightViewMode_) ? rightView_->bounds().width() : 0;
    const Float y = b.midY() - kClearButtonSize / 2;
    if (sideViewsSwap(*this)) return {b.minX() + 5 + beside, y, kClearButtonSize, kClearButtonSize};
    return {b.maxX() - 5 - beside - kClearButtonSize, y, kClearButtonSize, kClearButtonSize};
}

Rect TextField::textRectForBounds(const Rect& b) const {
    Float left = b.minX();
    Float right = b.maxX();
    // Each accessory takes its side of the text; a subclass may place one on the other side
    // (a right view at the leading edge), and the text then keeps clear of it there.
    const auto keepClear = [&](const Rect& r) {
        if (r.midX() < b.midX()) {
            left = std::max(left, r.maxX());
        } else {
            right = std::min(right, r.minX());
        }
    };
    if (leftView_ && shows(leftViewMode_)) keepClear(leftViewRectForBounds(b));
    if (rightView_ && shows(rightViewMode_)) keepClear(rightViewRectForBounds(b));
    if (borderStyle_ == TextFieldBorderStyle::roundedRect) {
        left += kRoundedPadding;
        right -= kRoundedPadding;
    } else if (borderStyle_ != TextFieldBorderStyle::none) {
        left += 2;
        right -= 2;
    }
    return {left, b.minY(), std::max<Float>(0, right - left), b.height()};
}

Rect TextField::editingRectForBounds(const Rect& b) const {
    Rect r = textRectForBounds(b);
    if (clearButton_->isHidden()) return r;
    const Rect clear = clearButtonRectForBounds(b);
    if (clear.midX() < r.midX()) {
        const Float left = std::max(r.minX(), clear.maxX());
        return {left, r.minY(), std::max<Float>(0, r.maxX() - left), r.height()};
    }
    r.size.width = std::max<Float>(0, clear.minX() - r.minX());
    return r;
}

void TextField::layoutSubviews() {
    Control::layoutSubviews();
    const Rect b = bounds();
    if (leftView_) leftView_->setFrame(leftViewRectForBounds(b));
    if (rightView_) rightView_->setFrame(rightViewRectForBounds(b));
    clearButton_->setFrame(clearButtonRectForBounds(b));
    const bool placeholderShown = text_.empty() && placeholder_;
    textLabel_->setFrame(placeholderShown ? placeholderRectForBounds(b) : editing_ ? editingRectForBounds(b)
                                                                                 : textRectForBounds(b));
}

Rect TextField::caretRect() const {
    const Rect box = textLabel_->frame();
    // A natural alignment follows the field's direction, as the label draws the text; the text
    // itself reads in its first letter's direction, which decides the end the caret stands at.
    const bool fieldRightToLeft = effectiveUserInterfaceLayoutDirection() == LayoutDirection::rightToLeft;
    const auto letters = isSecureTextEntry() ? std::nullopt : firstLetterReadsRightToLeft(text_);
    // Digits alone run left to right even on a right-to-left line: the next one goes at their
    // right end.
    const bool textRightToLeft = letters.value_or(fieldRightToLeft && text_.empty());
    TextAlignment alignment = textLabel_->textAlignment();
    if (alignment == TextAlignment::natural) alignment = fieldRightToLeft ? TextAlignment::right : TextAlignment::left;
    const Float width =
        text_.empty() ? 0 : std::min(box.width(), std::ceil(textLabel_->sizeThatFits({1e6, box.height()}).width));
    Float start = box.minX();
    if (alignment == TextAlignment::right) start = box.maxX() - width;
    if (alignment == TextAlignment::center) start = box.midX() - width / 2;
    // The next letter goes at the text's end: before its left end when it reads right to left,
    // so the caret stands beside the last letter typed, not over it.
    Float x = textRightToLeft ? start - kCaretWidth : start + width;
    x = std::clamp(x, box.minX(), std::max(box.minX(), box.maxX() - kCaretWidth));
    const Float height = std::min(box.height(), std::ceil(font().pointSize * 1.2));
    return {x, box.midY() - height / 2, kCaretWidth, height};
}

void TextField::draw(const Rect& rect) {
    Control::draw(rect);
    if (!editing_ || !isFirstResponder()) return;
    if (auto* context = GraphicsContext::current()) context->fillRect(caretRect(), tintColor());
}

Size TextField::intrinsicContentSize() const {
    const Size text = textLabel_->intrinsicContentSize();
    Float width = text.width;
    if (leftView_ && shows(leftViewMode_)) width += leftView_->bounds().width();
    if (rightView_ && shows(rightViewMode_)) width += rightView_->bounds().width();
    if (borderStyle_ == TextFieldBorderStyle::roundedRect) width += 2 * kRoundedPadding;
    const Float lineHeight = std::ceil(font().pointSize * 1.2);
    return {width, std::max(text.height, lineHeight) + (borderStyle_ == TextFieldBorderStyle::roundedRect ? 13 : 0)};
}

void TextField::setSelectedRange(TextRange range) {
    const std::size_t length = utf16Length(text_);
    const std::size_t from = std::min(range.location, length);
    selection_ = {from, std::min(range.length, length - from)};
}

void TextField::replace(TextRange range, std::string_view replacement) {
    text_ = replacingRange(text_, range, replacement);
    selection_ = {range.location + utf16Length(replacement), 0};
    refreshDisplay();
    sendActionsForControlEvents(editingChanged);
    postNotification(textDidChangeNotification, this);
}

void TextField::insertText(std::string_view text) {
    if (!editing_) return;
    if (delegate_ && !delegate_->shouldChangeCharacters(*this, selection_, std::string(text))) return;
    replace(selection_, text);
}

void TextField::deleteBackward() {
    if (!editing_) return;
    const TextRange range = selection_.length > 0 ? selection_ : characterBefore(text_, selection_.location);
    if (range.length == 0) return;
    if (delegate_ && !delegate_->shouldChangeCharacters(*this, range, "")) return;
    replace(range, "");
}

void TextField::clear() {
    if (text_.empty()) return;
    if (delegate_ && !delegate_->textFieldShouldClear(*this)) return;
    replace({0, utf16Length(text_)}, "");
}

void TextField::pressReturn() {
    if (!editing_) return;
    auto keepAlive = weak_from_this().lock();
    if (delegate_ && !delegate_->textFieldShouldReturn(*this)) return;
    const bool resigns = hasActions(editingDidEndOnExit);
    sendActionsForControlEvents(editingDidEndOnExit);
    if (resigns) resignFirstResponder();
}

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (delegate_ && !delegate_->textFieldShouldBeginEditing(*this)) return false;
    {
        FocusMove move;
        if (!Responder::becomeFirstResponder()) return false;
    }
    editing_ = true;
    if (clearsOnBeginEditing_ && !text_.empty() && (!delegate_ || delegate_->textFieldShouldClear(*this))) {
        text_.clear();
        selection_ = {0, 0};
    }
    selection_ = {utf16Length(text_), 0};
    refreshDisplay();
    if (delegate_) delegate_->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(editingDidBegin);
    postNotification(textDidBeginEditingNotification, this);
    keyboardForBegin();
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (delegate_ && !delegate_->textFieldShouldEndEditing(*this)) return false;
    if (!canResignFirstResponder()) return false;
    resignForcibly();
    return true;
}

void TextField::resignForcibly() {
    if (!isFirstResponder()) return;
    Responder::resignFirstResponder();
    auto keepAlive = weak_from_this().lock();
    editing_ = false;
    refreshDisplay();
    if (delegate_) delegate_->textFieldDidEndEditing(*this, TextFieldDidEndEditingReason::committed);
    sendActionsForControlEvents(editingDidEnd);
    postNotification(textDidEndEditingNotification, this);
    keyboardForEnd();
}

void TextField::endTracking(const Touch* touch, const Event* event) {
    Control::endTracking(touch, event);
    if (isTouchInside() && !isFirstResponder()) becomeFirstResponder();
}

}  // namespace kartova::ui

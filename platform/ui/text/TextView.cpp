#include "ui/text/TextView.hpp"

#include "foundation/NotificationCenter.hpp"
#include "ui/app/Application.hpp"

#include <algorithm>
#include <cmath>

namespace kartova::ui {

TextView::TextView() : TextView(Rect{}) {}

TextView::TextView(const Rect& frame) : ScrollView(frame) { setup(); }

TextView::~TextView() {
    if (isFirstResponder()) Responder::resetFirstResponder();
}

void TextView::setup() {
    label_ = View::make<Label>();
    label_->setFont(Font::system(12));
    label_->setNumberOfLines(0);
    label_->setLineBreakMode(LineBreakMode::byWordWrapping);
    addSubview(label_);
}

void TextView::setText(std::string text) {
    label_->setText(std::move(text));
    selection_ = {utf16Length(this->text()), 0};
    textChanged();
}

namespace {

void styleLinks(AttributedString& text, const TextAttributes& style) {
    if (style.empty()) return;
    const auto runs = text.runs();
    for (const auto& run : runs) {
        if (run.attributes.link) text.addAttributes(style, run.range);
    }
}

}  // namespace

void TextView::setAttributedText(AttributedString text) {
    styleLinks(text, linkTextAttributes_);
    label_->setAttributedText(std::move(text));
    selection_ = {utf16Length(this->text()), 0};
    textChanged();
}

void TextView::setLinkTextAttributes(TextAttributes attributes) {
    linkTextAttributes_ = std::move(attributes);
    AttributedString text = label_->attributedText();
    styleLinks(text, linkTextAttributes_);
    label_->setAttributedText(std::move(text));
}

void TextView::setFont(Font font) {
    label_->setFont(std::move(font));
    textChanged();
}

void TextView::setEditable(bool editable) {
    editable_ = editable;
    if (!editable && isFirstResponder()) resignFirstResponder();
}

void TextView::setTextContainerInset(EdgeInsets inset) {
    containerInset_ = inset;
    textChanged();
}

Rect TextView::textFrame() const {
    const Float width =
        std::max<Float>(0, bounds().width() - containerInset_.left - containerInset_.right - 2 * kLinePadding);
    const Size fitted = label_->sizeThatFits({width, 0});
    return {containerInset_.left + kLinePadding, containerInset_.top, width, text().empty() ? 0 : fitted.height};
}

void TextView::textChanged() {
    const Rect frame = textFrame();
    label_->setFrame(frame);
    setContentSize({bounds().width(), std::ceil(frame.maxY() + containerInset_.bottom)});
    setNeedsLayout();
}

void TextView::layoutSubviews() {
    ScrollView::layoutSubviews();
    const Rect frame = textFrame();
    if (frame != label_->frame()) {
        label_->setFrame(frame);
        setContentSize({bounds().width(), std::ceil(frame.maxY() + containerInset_.bottom)});
    }
}

Size TextView::sizeThatFits(const Size& size) const {
    const Float width = std::max<Float>(0, size.width - containerInset_.left - containerInset_.right - 2 * kLinePadding);
    const Size text = label_->sizeThatFits({width, 0});
    return {size.width, std::ceil(text.height + containerInset_.top + containerInset_.bottom)};
}

Rect TextView::rectForRange(TextRange range) {
    const Rect frame = label_->frame();
    const TextLayout layout(label_->effectiveAttributedText(), label_->layoutStyle(0), {frame.width(), TextLayout::kUnlimited});
    Rect r = range.length == 0 ? Rect{layout.caretPosition(range.location).x, layout.caretPosition(range.location).y,
                                      1, label_->font().pointSize * 1.2}
                               : layout.boundingRectForRange(range);
    if (r.isNull()) return r;
    return r.offsetBy(frame.minX(), frame.minY());
}

void TextView::scrollRangeToVisible(TextRange range) {
    layoutIfNeeded();
    const Rect r = rectForRange(range);
    if (!r.isNull()) scrollRectToVisible(r, false);
}

void TextView::setSelectedRange(TextRange range) {
    const std::size_t length = utf16Length(text());
    const std::size_t from = std::min(range.location, length);
    const TextRange next{from, std::min(range.length, length - from)};
    if (next == selection_) return;
    selection_ = next;
    if (delegate_) delegate_->textViewDidChangeSelection(*this);
}

void TextView::replace(TextRange range, std::string_view replacement) {
    label_->setText(replacingRange(text(), range, replacement));
    selection_ = {range.location + utf16Length(replacement), 0};
    textChanged();
    if (delegate_) delegate_->textViewDidChange(*this);
    foundation::NotificationCenter::defaultCenter().post(textDidChangeNotification, this);
}

void TextView::insertText(std::string_view text) {
    if (!editing_) return;
    if (delegate_ && !delegate_->shouldChangeText(*this, selection_, std::string(text))) return;
    replace(selection_, text);
}

void TextView::deleteBackward() {
    if (!editing_) return;
    const TextRange range = selection_.length > 0 ? selection_ : characterBefore(text(), selection_.location);
    if (range.length == 0) return;
    if (delegate_ && !delegate_->shouldChangeText(*this, range, "")) return;
    replace(range, "");
}

bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (delegate_ && !delegate_->textViewShouldBeginEditing(*this)) return false;
    {
        FocusMove move;
        if (!Responder::becomeFirstResponder()) return false;
    }
    editing_ = true;
    if (delegate_) delegate_->textViewDidBeginEditing(*this);
    foundation::NotificationCenter::defaultCenter().post(textDidBeginEditingNotification, this);
    keyboardForBegin();
    return true;
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (delegate_ && !delegate_->textViewShouldEndEditing(*this)) return false;
    if (!canResignFirstResponder()) return false;
    resignForcibly();
    return true;
}

void TextView::resignForcibly() {
    if (!isFirstResponder()) return;
    Responder::resignFirstResponder();
    editing_ = false;
    if (delegate_) delegate_->textViewDidEndEditing(*this);
    foundation::NotificationCenter::defaultCenter().post(textDidEndEditingNotification, this);
    keyboardForEnd();
}

std::optional<TextView::Link> TextView::linkAt(const Point& point) {
    layoutIfNeeded();
    const Rect frame = label_->frame();
    const AttributedString text = label_->effectiveAttributedText();
    const TextLayout layout(text, label_->layoutStyle(0), {frame.width(), TextLayout::kUnlimited});
    const Point local{point.x - frame.minX(), point.y - frame.minY()};
    const std::size_t index = layout.characterIndexAt(local);
    if (index >= text.length()) return std::nullopt;
    // The nearest character is not enough: the point has to be on it.
    if (!layout.boundingRectForRange({index, 1}).contains(local)) return std::nullopt;
    TextRange range;
    const auto& attributes = text.attributesAt(index, &range);
    if (!attributes.link) return std::nullopt;
    return Link{*attributes.link, range};
}

void TextView::touchesEnded(const TouchSet& touches, const Event& event) {
    ScrollView::touchesEnded(touches, event);
    if (!editable_ && selectable_ && !touches.empty()) {
        auto keepAlive = weak_from_this().lock();
        if (auto link = linkAt(touches.front()->locationIn(this))) {
            if (!delegate_ || delegate_->shouldInteractWithURL(*this, link->url, link->range)) {
                Application::shared().openURL(link->url);
            }
        }
        return;
    }
    if (editable_ && !isFirstResponder()) becomeFirstResponder();
}

}  // namespace kartova::ui

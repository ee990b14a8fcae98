#include "kartova/signin/CodeInputView.hpp"

#include "ui/text/Label.hpp"

namespace kartova {

CodeInputView::CodeInputView() {
    // The number pad, whatever a caller sets later.
    setKeyboardType(ui::KeyboardType::numberPad);
    setKeyboardAppearance(ui::KeyboardAppearance::dark);
    for (int tag = 1; tag <= kDigits; ++tag) {
        auto label = ui::View::make<ui::Label>();
        label->setTag(tag);
        label->setTextAlignment(ui::TextAlignment::center);
        addSubview(label);
        labelsArray_.push_back(std::move(label));
    }
}

void CodeInputView::setTextColor(const ui::Color& color) {
    for (const auto& label : labelsArray_) label->setTextColor(color);
}

void CodeInputView::setTextFont(const ui::Font& font) {
    for (const auto& label : labelsArray_) label->setFont(font);
}

ui::Label* CodeInputView::labelTagged(int tag) {
    return dynamic_cast<ui::Label*>(viewWithTag(tag));
}

void CodeInputView::updateFrame() {
    const double width = frame().width();
    const double height = frame().height();
    const double labelWidth = width * 0.1;
    // One gap more than the four digits, so the row is centred.
    const double gap = (width - static_cast<double>(labelsArray_.size()) * labelWidth) / 5;
    double x = gap;
    for (const auto& label : labelsArray_) {
        label->setFrame({x, 0, labelWidth, height});
        x += labelWidth + gap;
    }
}

void CodeInputView::layoutSubviews() {
    ui::View::layoutSubviews();
    updateFrame();
}

void CodeInputView::insertText(std::string_view text) {
    if (nextTag_ > kDigits) return;
    currentCode_ += text;
    if (auto* label = labelTagged(nextTag_)) label->setText(std::string(text));
    ++nextTag_;
    auto keepAlive = delegate;
    if (nextTag_ == kDigits + 1 && keepAlive) {
        std::string code;
        for (int tag = 1; tag <= kDigits; ++tag) {
            if (auto* label = labelTagged(tag)) code += label->text();
        }
        keepAlive->codeInputViewDidFinishWithCode(*this, code);
    }
    if (keepAlive) keepAlive->codeInputViewDidChangeCode(*this, currentCode_);
}

void CodeInputView::deleteBackward() {
    if (nextTag_ < 2 || currentCode_.empty()) return;
    currentCode_.pop_back();
    --nextTag_;
    // A space keeps the label's height while it waits for a digit.
    if (auto* label = labelTagged(nextTag_)) label->setText(" ");
    if (auto keepAlive = delegate) keepAlive->codeInputViewDidChangeCode(*this, currentCode_);
}

void CodeInputView::clear() {
    for (const auto& label : labelsArray_) label->setText(" ");
    currentCode_.clear();
    nextTag_ = 1;
}

ui::TextRange CodeInputView::selectedRange() const {
    return {currentCode_.size(), 0};
}

bool CodeInputView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    {
        FocusMove move;
        if (!ui::View::becomeFirstResponder()) return false;
    }
    keyboardForBegin();
    return true;
}

bool CodeInputView::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    resignForcibly();
    return true;
}

void CodeInputView::resignForcibly() {
    if (!isFirstResponder()) return;
    ui::View::resignFirstResponder();
    keyboardForEnd();
}

}  // namespace kartova

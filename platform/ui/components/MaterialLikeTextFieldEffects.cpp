#include "ui/components/MaterialLikeTextFieldEffects.hpp"

#include "ui/text/Label.hpp"

namespace kartova::ui {

namespace {

// Unicode White_Space: what counts as blank in a field's text.
bool materialEffectsIsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

std::optional<MaterialLikeTextFieldEffects::AnimationType> MaterialLikeTextFieldEffects::animationTypeFromRaw(int raw) {
    switch (raw) {
        case 0: return AnimationType::textEntry;
        case 1: return AnimationType::textDisplay;
        default: return std::nullopt;
    }
}

MaterialLikeTextFieldEffects::MaterialLikeTextFieldEffects() : MaterialLikeTextFieldEffects(Rect{}) {}

MaterialLikeTextFieldEffects::MaterialLikeTextFieldEffects(const Rect& frame)
    : TextField(frame), placeholderLabel_(View::make<Label>()), errorLabel_(View::make<Label>()) {}

bool MaterialLikeTextFieldEffects::hasNonBlankText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (!materialEffectsIsWhiteSpace(c)) return true;
        i += length;
    }
    return false;
}

void MaterialLikeTextFieldEffects::setText(std::string text) {
    TextField::setText(std::move(text));
    if (hasNonBlankText(this->text())) {
        animateViewsForTextEntry();
    } else {
        animateViewsForTextDisplay();
    }
}

void MaterialLikeTextFieldEffects::draw(const Rect& rect) {
    drawViewsForRect(rect);
    TextField::draw(rect);
}

void MaterialLikeTextFieldEffects::textFieldDidBeginEditing() { animateViewsForTextEntry(); }

void MaterialLikeTextFieldEffects::textFieldDidEndEditing() { animateViewsForTextDisplay(); }

void MaterialLikeTextFieldEffects::animationDidComplete(AnimationType type) const {
    if (completion_) completion_(type);
}

void MaterialLikeTextFieldEffects::willMoveToSuperview(View* newSuperview) {
    TextField::willMoveToSuperview(newSuperview);
    if (!newSuperview) {
        didEndObserver_ = {};
        didBeginObserver_ = {};
        return;
    }
    auto& center = foundation::NotificationCenter::defaultCenter();
    didEndObserver_ = center.addObserver(textDidEndEditingNotification, static_cast<const TextField*>(this), nullptr,
                                         [this](const foundation::Notification&) { textFieldDidEndEditing(); });
    didBeginObserver_ = center.addObserver(textDidBeginEditingNotification, static_cast<const TextField*>(this), nullptr,
                                           [this](const foundation::Notification&) { textFieldDidBeginEditing(); });
}

}  // namespace kartova::ui

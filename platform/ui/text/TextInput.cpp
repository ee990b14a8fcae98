#include "ui/text/TextInput.hpp"

#include "ui/text/Keyboard.hpp"
#include "ui/views/Responder.hpp"
#include "ui/views/View.hpp"

#include <algorithm>

namespace kartova::ui {

TextInput::FocusMove::FocusMove() { Keyboard::shared().beginFocusMove(); }
TextInput::FocusMove::~FocusMove() { Keyboard::shared().endFocusMove(); }

void TextInput::keyboardForBegin() {
    if (auto* responder = dynamic_cast<Responder*>(this)) Keyboard::shared().show(*responder);
}

void TextInput::keyboardForEnd() {
    auto& keyboard = Keyboard::shared();
    if (keyboard.isFocusMoving()) return;
    // A responder that took the focus while this one ended editing (from its end-of-editing
    // callback) has raised its own keyboard or bar by now: hiding it would leave that bar in
    // no window.
    const auto* owner = keyboard.owner();
    if (owner && owner != dynamic_cast<const Responder*>(this)) return;
    keyboard.hide();
}

std::string replacingRange(const std::string& text, TextRange range, std::string_view replacement) {
    const std::size_t from = utf8OffsetOfUtf16(text, range.location);
    const std::size_t to = utf8OffsetOfUtf16(text, range.end());
    std::string out;
    out.reserve(text.size() - (to - from) + replacement.size());
    out.append(text, 0, from);
    out.append(replacement);
    out.append(text, to, std::string::npos);
    return out;
}

TextRange characterBefore(const std::string& text, std::size_t caret) {
    if (caret == 0) return {0, 0};
    const std::size_t at = utf8OffsetOfUtf16(text, caret);
    std::size_t start = at;
    do {
        --start;
    } while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80);
    const std::size_t units = utf16Length(std::string_view(text).substr(start, at - start));
    return {caret - units, units};
}

}  // namespace kartova::ui

#include "ui/testkit/KeyboardDriver.hpp"

#include "ui/text/TextInput.hpp"
#include "ui/views/Responder.hpp"

namespace kartova::ui {

TextInput* KeyboardDriver::currentInput() { return dynamic_cast<TextInput*>(Responder::currentFirstResponder()); }

bool KeyboardDriver::type(std::string_view text) const {
    for (std::size_t i = 0; i < text.size();) {
        TextInput* input = currentInput();
        if (!input) return false;
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        input->insertText(text.substr(i, n));
        i += n;
    }
    return currentInput() != nullptr || text.empty();
}

bool KeyboardDriver::deleteBackward(int times) const {
    for (int i = 0; i < times; ++i) {
        TextInput* input = currentInput();
        if (!input) return false;
        input->deleteBackward();
    }
    return true;
}

bool KeyboardDriver::paste(std::string_view text) const {
    TextInput* input = currentInput();
    if (!input) return false;
    input->insertText(text);
    return true;
}

bool KeyboardDriver::pressReturn() const {
    TextInput* input = currentInput();
    if (!input) return false;
    input->pressReturn();
    return true;
}

bool KeyboardDriver::dismiss() const {
    Responder* responder = Responder::currentFirstResponder();
    if (!dynamic_cast<TextInput*>(responder)) return false;
    return responder->resignFirstResponder();
}

}  // namespace kartova::ui

#pragma once

#include <string_view>

namespace kartova::ui {

class TextInput;

/// Types into whatever is being edited (the first responder, when it is a text input), one key
/// press at a time through the input's delegate path, as a shopper would. Each call returns
/// false when nothing is being edited.
class KeyboardDriver {
public:
    static TextInput* currentInput();

    /// One key press per character.
    bool type(std::string_view text) const;
    bool deleteBackward(int times = 1) const;
    /// The whole text in one change.
    bool paste(std::string_view text) const;
    bool pressReturn() const;
    /// Ends editing (the keyboard's dismiss key); false when the input refused.
    bool dismiss() const;
};

}  // namespace kartova::ui

#pragma once

#include "ui/core/AttributedString.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace kartova::ui {

class View;

enum class KeyboardType {
    defaultType, asciiCapable, numbersAndPunctuation, url, numberPad, phonePad, namePhonePad, emailAddress,
    decimalPad, twitter, webSearch, asciiCapableNumberPad
};
enum class ReturnKeyType { defaultKey, go, google, join, next, route, search, send, yahoo, done, emergencyCall, continueKey };
enum class AutocapitalizationType { none, words, sentences, allCharacters };
enum class KeyboardAppearance { defaultAppearance, dark, light };

/// What the keyboard talks to: the first responder when it edits text. Each call goes through
/// the input's delegate as a shopper's key press would.
class TextInput {
public:
    virtual ~TextInput() = default;

    /// Inserts at the selection (replacing it), as typing or pasting does.
    virtual void insertText(std::string_view text) = 0;
    /// Deletes the selection, else the character before the caret.
    virtual void deleteBackward() = 0;
    /// The return key.
    virtual void pressReturn() = 0;
    virtual bool hasText() const = 0;
    /// The selection in UTF-16 units (length 0: the caret).
    virtual TextRange selectedRange() const = 0;
    virtual void setSelectedRange(TextRange range) = 0;
    /// Ends editing without asking the delegate whether it may (a forced end-editing).
    virtual void resignForcibly() = 0;

    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    KeyboardAppearance keyboardAppearance() const { return keyboardAppearance_; }
    void setKeyboardAppearance(KeyboardAppearance appearance) { keyboardAppearance_ = appearance; }
    AutocapitalizationType autocapitalizationType() const { return autocapitalization_; }
    void setAutocapitalizationType(AutocapitalizationType type) { autocapitalization_ = type; }
    bool isSecureTextEntry() const { return secure_; }
    virtual void setSecureTextEntry(bool secure) { secure_ = secure; }

protected:
    /// Shows the keyboard for this input, or hides it, unless focus is moving to another input.
    void keyboardForBegin();
    void keyboardForEnd();
    /// Around a become-first-responder that may resign another input.
    struct FocusMove {
        FocusMove();
        ~FocusMove();
        FocusMove(const FocusMove&) = delete;
        FocusMove& operator=(const FocusMove&) = delete;
    };

private:
    KeyboardType keyboardType_ = KeyboardType::defaultType;
    ReturnKeyType returnKeyType_ = ReturnKeyType::defaultKey;
    KeyboardAppearance keyboardAppearance_ = KeyboardAppearance::defaultAppearance;
    AutocapitalizationType autocapitalization_ = AutocapitalizationType::sentences;
    bool secure_ = false;
};

/// Replaces the UTF-16 `range` of `text` (clamped) with `replacement`.
std::string replacingRange(const std::string& text, TextRange range, std::string_view replacement);
/// The range of the character before UTF-16 offset `caret` (two units for a surrogate pair).
TextRange characterBefore(const std::string& text, std::size_t caret);

}  // namespace kartova::ui

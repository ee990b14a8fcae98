#pragma once

#include "ui/controls/Button.hpp"
#include "ui/controls/Control.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextInput.hpp"

#include <optional>
#include <string>

namespace kartova::ui {

class TextField;

enum class TextFieldViewMode { never, whileEditing, unlessEditing, always };
enum class TextFieldBorderStyle { none, line, bezel, roundedRect };
enum class TextFieldDidEndEditingReason { committed, cancelled };

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField& /*field*/) { return true; }
    virtual void textFieldDidBeginEditing(TextField& /*field*/) {}
    virtual bool textFieldShouldEndEditing(TextField& /*field*/) { return true; }
    virtual void textFieldDidEndEditing(TextField& /*field*/, TextFieldDidEndEditingReason /*reason*/) {}
    /// `range` in UTF-16 units of the current text.
    virtual bool shouldChangeCharacters(TextField& /*field*/, TextRange /*range*/, const std::string& /*replacement*/) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField& /*field*/) { return true; }
    virtual bool textFieldShouldReturn(TextField& /*field*/) { return true; }
};

/// One line of editable text.
///
/// Editing begins with becomeFirstResponder: should-begin-editing, (clears-on-begin-editing:
/// should-clear, then the text empties), did-begin-editing, the editing-did-begin event, the
/// did-begin notification, then the keyboard's will-show. Each key press asks
/// should-change-characters; an accepted change updates the text, sends editing-changed and
/// posts the did-change notification. Return asks should-return; when it agrees, the
/// editing-did-end-on-exit event goes out, and the field resigns if anyone listens for it.
/// Resigning asks should-end-editing, then did-end-editing (committed), the editing-did-end
/// event, the did-end notification, and the keyboard hides. Setting text from code fires
/// nothing. The delegate is not owned.
class TextField : public Control, public TextInput {
public:
    static constexpr const char* textDidBeginEditingNotification = "TextFieldTextDidBeginEditingNotification";
    static constexpr const char* textDidChangeNotification = "TextFieldTextDidChangeNotification";
    static constexpr const char* textDidEndEditingNotification = "TextFieldTextDidEndEditingNotification";
    static constexpr Float kClearButtonSize = 19;

    TextField();
    explicit TextField(const Rect& frame);
    ~TextField() override;

    const char* typeName() const override { return "TextField"; }

    const std::string& text() const { return text_; }
    virtual void setText(std::string text);
    /// Styled text: its string becomes the text. Shown while the text is still that string
    /// (an edit or a new plain text shows the plain text again).
    const std::optional<AttributedString>& attributedText() const { return attributedText_; }
    void setAttributedText(std::optional<AttributedString> text);
    const std::optional<std::string>& placeholder() const { return placeholder_; }
    virtual void setPlaceholder(std::optional<std::string> placeholder);
    const std::optional<AttributedString>& attributedPlaceholder() const { return attributedPlaceholder_; }
    void setAttributedPlaceholder(std::optional<AttributedString> placeholder);
    const Font& font() const { return textLabel_->font(); }
    virtual void setFont(Font font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(Color color);
    TextAlignment textAlignment() const { return textLabel_->textAlignment(); }
    void setTextAlignment(TextAlignment alignment);
    TextFieldBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextFieldBorderStyle style);
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool clears) { clearsOnBeginEditing_ = clears; }
    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldViewMode mode);
    const std::shared_ptr<View>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<View> view);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(TextFieldViewMode mode);
    const std::shared_ptr<View>& rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<View> view);
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(TextFieldViewMode mode);
    void setSecureTextEntry(bool secure) override;

    TextFieldDelegate* delegate() const { return delegate_; }
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }
    bool isEditing() const { return editing_; }

    // Overridable geometry, in the field's bounds.
    virtual Rect borderRectForBounds(const Rect& bounds) const { return bounds; }
    virtual Rect textRectForBounds(const Rect& bounds) const;
    virtual Rect editingRectForBounds(const Rect& bounds) const;
    virtual Rect placeholderRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }
    virtual Rect clearButtonRectForBounds(const Rect& bounds) const;
    virtual Rect leftViewRectForBounds(const Rect& bounds) const;
    virtual Rect rightViewRectForBounds(const Rect& bounds) const;

    /// The label drawing the text or the placeholder.
    Label& textLabel() const { return *textLabel_; }
    Button& clearButton() const { return *clearButton_; }
    /// What the clear button does: should-clear, then empties the text like a key press.
    void clear();

    // TextInput.
    void insertText(std::string_view text) override;
    void deleteBackward() override;
    void pressReturn() override;
    bool hasText() const override { return !text_.empty(); }
    TextRange selectedRange() const override { return selection_; }
    void setSelectedRange(TextRange range) override;
    void resignForcibly() override;

    // Responder.
    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    void layoutSubviews() override;
    /// While the field is edited: the caret, in the tint colour, where the next character goes
    /// (after the text, or at the placeholder's start).
    void draw(const Rect& rect) override;
    /// Where the caret stands while editing, in the field's bounds.
    Rect caretRect() const;
    Size intrinsicContentSize() const override;
    std::string visibleText() const override;
    /// A tap starts editing.
    void endTracking(const Touch* touch, const Event* event) override;

protected:
    /// False for subclasses that show the placeholder themselves: the text label then stays
    /// empty while there is no text.
    virtual bool drawsPlaceholder() const { return true; }

private:
    void setup();
    void replace(TextRange range, std::string_view replacement);
    void refreshDisplay();
    bool shows(TextFieldViewMode mode) const;

    std::string text_;
    std::optional<AttributedString> attributedText_;
    TextRange selection_;
    std::optional<std::string> placeholder_;
    std::optional<AttributedString> attributedPlaceholder_;
    Color textColor_ = Color::black();
    TextFieldBorderStyle borderStyle_ = TextFieldBorderStyle::none;
    bool clearsOnBeginEditing_ = false;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::never;
    std::shared_ptr<View> leftView_;
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::never;
    std::shared_ptr<View> rightView_;
    TextFieldViewMode rightViewMode_ = TextFieldViewMode::never;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Button> clearButton_;
    TextFieldDelegate* delegate_ = nullptr;
    bool editing_ = false;
};

}  // namespace kartova::ui

#pragma once

#include "ui/text/Label.hpp"
#include "ui/text/TextInput.hpp"
#include "ui/views/ScrollView.hpp"

#include <optional>
#include <string>

namespace kartova::ui {

class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView& /*view*/) { return true; }
    virtual void textViewDidBeginEditing(TextView& /*view*/) {}
    virtual bool textViewShouldEndEditing(TextView& /*view*/) { return true; }
    virtual void textViewDidEndEditing(TextView& /*view*/) {}
    /// `range` in UTF-16 units of the current text.
    virtual bool shouldChangeText(TextView& /*view*/, TextRange /*range*/, const std::string& /*replacement*/) {
        return true;
    }
    virtual void textViewDidChange(TextView& /*view*/) {}
    virtual void textViewDidChangeSelection(TextView& /*view*/) {}
    /// A tap on a link (the link attribute over `range`, UTF-16): true lets the text view open
    /// the address through the application.
    virtual bool shouldInteractWithURL(TextView& /*view*/, const std::string& /*url*/, TextRange /*range*/) {
        return true;
    }
};

/// Scrolling, multi-line text. Its content is the text set in the bounds' width minus the
/// container inset (8 points above and below by default) and a 5-point line padding each side;
/// the content size follows the text. Editing follows the text field's order with the text
/// view's delegate; return inserts a newline through should-change-text. Setting text from code
/// fires nothing. The delegate is not owned.
///
/// A tap on linked text (the link attribute) of a selectable text view that is not editable
/// asks the delegate whether to interact with the address, and opens it when allowed.
class TextView : public ScrollView, public TextInput {
public:
    static constexpr const char* textDidBeginEditingNotification = "TextViewTextDidBeginEditingNotification";
    static constexpr const char* textDidChangeNotification = "TextViewTextDidChangeNotification";
    static constexpr const char* textDidEndEditingNotification = "TextViewTextDidEndEditingNotification";
    static constexpr Float kLinePadding = 5;

    TextView();
    explicit TextView(const Rect& frame);
    ~TextView() override;

    const char* typeName() const override { return "TextView"; }

    const std::string& text() const { return label_->text(); }
    void setText(std::string text);
    const AttributedString& attributedText() const { return label_->attributedText(); }
    void setAttributedText(AttributedString text);
    const Font& font() const { return label_->font(); }
    void setFont(Font font);
    const Color& textColor() const { return label_->textColor(); }
    void setTextColor(Color color) { label_->setTextColor(color); }
    TextAlignment textAlignment() const { return label_->textAlignment(); }
    void setTextAlignment(TextAlignment alignment) { label_->setTextAlignment(alignment); }
    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }
    EdgeInsets textContainerInset() const { return containerInset_; }
    void setTextContainerInset(EdgeInsets inset);
    /// Merged over every linked run of the text set afterwards, and of the current text.
    const TextAttributes& linkTextAttributes() const { return linkTextAttributes_; }
    void setLinkTextAttributes(TextAttributes attributes);
    TextViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TextViewDelegate* delegate) { delegate_ = delegate; }
    bool isEditing() const { return editing_; }

    /// Where the characters of `range` are, in content coordinates.
    Rect rectForRange(TextRange range);
    /// The link under `point` (bounds coordinates): its address and range; nullopt elsewhere.
    struct Link {
        std::string url;
        TextRange range;
    };
    std::optional<Link> linkAt(const Point& point);
    /// Scrolls the least distance that shows the characters of `range`.
    void scrollRangeToVisible(TextRange range);
    /// The label that draws the text.
    Label& textLabel() const { return *label_; }

    // TextInput.
    void insertText(std::string_view text) override;
    void deleteBackward() override;
    void pressReturn() override { insertText("\n"); }
    bool hasText() const override { return !text().empty(); }
    TextRange selectedRange() const override { return selection_; }
    void setSelectedRange(TextRange range) override;
    void resignForcibly() override;

    bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

    void layoutSubviews() override;
    Size sizeThatFits(const Size& size) const override;
    std::string visibleText() const override { return text(); }

private:
    void setup();
    void replace(TextRange range, std::string_view replacement);
    void textChanged();
    Rect textFrame() const;

    std::shared_ptr<Label> label_;
    TextRange selection_;
    EdgeInsets containerInset_{8, 0, 8, 0};
    bool editable_ = true;
    bool selectable_ = true;
    bool editing_ = false;
    TextViewDelegate* delegate_ = nullptr;
    TextAttributes linkTextAttributes_;
};

}  // namespace kartova::ui

#pragma once

#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextInput.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova {

class CodeInputView;

/// Hears about a code input view's changes. Both calls are optional.
class CodeInputViewDelegate {
public:
    virtual ~CodeInputViewDelegate() = default;
    /// The fourth digit arrived; sent before the change report of that digit.
    virtual void codeInputViewDidFinishWithCode(CodeInputView& /*view*/, const std::string& /*code*/) {}
    virtual void codeInputViewDidChangeCode(CodeInputView& /*view*/, const std::string& /*code*/) {}
};

/// A four-digit code typed straight from the keyboard into a row of labels, without a text
/// field. The labels carry the tags 1 to 4 and are laid out left to right in every language.
/// Main thread only.
class CodeInputView : public ui::View, public ui::TextInput {
public:
    static constexpr int kDigits = 4;

    CodeInputView();
    const char* typeName() const override { return "CodeInputView"; }

    /// The digit labels in their order on screen.
    const std::vector<std::shared_ptr<ui::Label>>& labelsArray() const { return labelsArray_; }
    /// Held strongly, as the view's owner hands it over.
    std::shared_ptr<CodeInputViewDelegate> delegate;
    /// The tag of the label the next digit fills: 1 to 5 (5: all four are filled).
    int nextTag() const { return nextTag_; }
    const std::string& currentCode() const { return currentCode_; }
    int codeLenth = kDigits;

    /// The digit labels' colour and font.
    void setTextColor(const ui::Color& color);
    void setTextFont(const ui::Font& font);
    /// Lays the labels out: each a tenth of the width, equal gaps of a fifth of what is left.
    void updateFrame();
    /// Empties every label and the code, without reports.
    void clear();

    // TextInput
    void insertText(std::string_view text) override;
    void deleteBackward() override;
    void pressReturn() override {}
    bool hasText() const override { return nextTag_ >= 2; }
    ui::TextRange selectedRange() const override;
    void setSelectedRange(ui::TextRange /*range*/) override {}
    void resignForcibly() override;

    bool canBecomeFirstResponder() const override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void layoutSubviews() override;

private:
    ui::Label* labelTagged(int tag);

    std::vector<std::shared_ptr<ui::Label>> labelsArray_;
    int nextTag_ = 1;
    std::string currentCode_;
};

}  // namespace kartova

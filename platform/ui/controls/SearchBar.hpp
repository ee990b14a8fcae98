#pragma once

#include "ui/core/AttributedString.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova::ui {

class Button;
class SearchBar;
class TextField;

/// `range` in UTF-16 units of the bar's current text.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar& /*bar*/) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar& /*bar*/) {}
    virtual bool searchBarShouldEndEditing(SearchBar& /*bar*/) { return true; }
    virtual void searchBarTextDidEndEditing(SearchBar& /*bar*/) {}
    virtual bool searchBarShouldChangeText(SearchBar& /*bar*/, TextRange /*range*/, const std::string& /*replacement*/) {
        return true;
    }
    virtual void searchBarTextDidChange(SearchBar& /*bar*/, const std::string& /*text*/) {}
    virtual void searchBarSearchButtonClicked(SearchBar& /*bar*/) {}
    virtual void searchBarCancelButtonClicked(SearchBar& /*bar*/) {}
};

/// A search field in a bar: the field fills the bar less an 8 pt margin (less the cancel
/// button when it shows) and shows the placeholder while empty.
///
/// The bar is its field's delegate and passes the field's questions and events on to its own
/// delegate: should-begin and did-begin, should-end and did-end, should-change and, for every
/// change the shopper makes (typing, deleting, pasting, the clear button), text-did-change
/// with the new text. The return key (a search key) reports search-clicked and keeps editing.
/// The cancel button reports cancel-clicked and changes nothing else: the delegate decides
/// whether to clear the text or end editing. Setting the text from code reports nothing.
/// The delegate is not owned.
class SearchBar : public View {
public:
    static constexpr Float kHeight = 56;
    static constexpr Float kCancelButtonWidth = 64;

    SearchBar();
    ~SearchBar() override;
    const char* typeName() const override { return "SearchBar"; }

    std::optional<std::string> placeholder() const;
    void setPlaceholder(std::optional<std::string> placeholder);
    const std::string& text() const;
    void setText(std::string text);
    TextField& searchTextField() const { return *field_; }

    SearchBarDelegate* delegate() const { return delegate_; }
    void setDelegate(SearchBarDelegate* delegate) { delegate_ = delegate; }

    bool showsCancelButton() const { return showsCancel_; }
    /// Animated: the field's width change runs over 0.25 s.
    void setShowsCancelButton(bool shows, bool animated = false);
    /// Titled "Cancel"; hidden unless showsCancelButton.
    Button& cancelButton() const { return *cancel_; }

    /// Editing happens in the field.
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    void layoutSubviews() override;
    Size sizeThatFits(const Size& size) const override { return {size.width, kHeight}; }

private:
    class FieldDelegate;

    std::shared_ptr<TextField> field_;
    std::shared_ptr<Button> cancel_;
    std::weak_ptr<View> glass_;
    std::unique_ptr<FieldDelegate> fieldDelegate_;
    SearchBarDelegate* delegate_ = nullptr;
    bool showsCancel_ = false;
};

}  // namespace kartova::ui

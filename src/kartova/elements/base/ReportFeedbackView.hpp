#pragma once

#include "foundation/NotificationCenter.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextView.hpp"
#include "ui/views/ScrollView.hpp"
#include "ui/views/View.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// A feedback form: a picture, a title, a text box with a placeholder and a Done bar above the
/// keyboard and, for a signed-in shopper, a confirm-to-contact check box with its label. It lays
/// itself out once, at its first layout pass, and keeps the text box clear of the keyboard.
/// The owner reads the text and the check box, or sends them with submit(). Main thread only.
class ReportFeedbackView : public ui::View, public ui::TextViewDelegate, public ui::ScrollViewDelegate {
public:
    /// What submit() hands the owner.
    using SubmitHandler = std::function<void(std::optional<std::string> feedbackText, bool confirmToContact)>;

    ReportFeedbackView();
    explicit ReportFeedbackView(const ui::Rect& frame);
    ~ReportFeedbackView() override;

    const char* typeName() const override { return "ReportFeedbackView"; }

    /// What the shopper typed; none while the placeholder shows.
    const std::optional<std::string>& feedbackText() const { return feedbackText_; }
    void setFeedbackText(std::optional<std::string> text) { feedbackText_ = std::move(text); }
    /// True at the start for a signed-in shopper, flipped by each tap on the check box; false for
    /// a guest or when there is no user.
    bool confirmToContact() const { return confirmToContact_.value_or(false); }
    void setConfirmToContact(bool confirm) { confirmToContact_ = confirm; }
    /// Whether the check box row exists (decided once, at creation).
    bool showsConfirmRow() const { return showConfirmRow_.value_or(false); }

    /// Called by submit().
    SubmitHandler onSubmit;
    /// Ends editing so the last typing counts, then hands the text and the check box state to
    /// onSubmit.
    void submit();

    ui::TextView& textView() const { return *textView_; }

    void layoutSubviews() override;

    // Text box.
    void textViewDidBeginEditing(ui::TextView& view) override;
    void textViewDidChange(ui::TextView& view) override;
    void textViewDidChangeSelection(ui::TextView& view) override;
    void textViewDidEndEditing(ui::TextView& view) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

protected:
    virtual void setupUI();
    virtual void layoutViews();
    virtual void setupKeyboardObservers();
    virtual void removeKeyboardObservers();

private:
    void setUp();
    void confirmCheckboxTapped();
    void keyboardWillShow(const foundation::Notification& notification);
    void keyboardWillHide(const foundation::Notification& notification);
    void showPlaceholder();
    bool isRightToLeft() const;

    std::shared_ptr<ui::ImageView> reportImage_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::Label> confirmContactLabel_;
    std::shared_ptr<ui::View> confirmContactCheckbox_;
    std::optional<std::string> feedbackText_;
    std::optional<bool> confirmToContact_;
    std::shared_ptr<ui::Layer> squareWithCheckmarkLayer_;
    std::shared_ptr<ui::Layer> squareLayer_;
    std::optional<bool> showConfirmRow_;
    bool didViewLayout_ = false;
    bool placeholderShowing_ = false;
    ui::Float textViewTextContainerInset_ = 16;
    foundation::NotificationObserver willShowObserver_;
    foundation::NotificationObserver willHideObserver_;
};

}  // namespace kartova

#pragma once

#include "foundation/NotificationCenter.hpp"
#include "ui/text/TextField.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace kartova::ui {

class Label;

/// The base of text fields with animated placeholders: it turns its own begin and end of
/// editing, and text set from code, into calls of the animation and drawing operations that a
/// subclass supplies. It shows no placeholder of its own; `placeholderLabel()` takes its place.
/// Main thread only.
class MaterialLikeTextFieldEffects : public TextField {
public:
    enum class AnimationType { textEntry = 0, textDisplay = 1 };
    static std::optional<AnimationType> animationTypeFromRaw(int raw);

    using AnimationCompletionHandler = std::function<void(AnimationType)>;

    MaterialLikeTextFieldEffects();
    explicit MaterialLikeTextFieldEffects(const Rect& frame);

    const char* typeName() const override { return "MaterialLikeTextFieldEffects"; }

    Label& placeholderLabel() const { return *placeholderLabel_; }
    Label& errorLabel() const { return *errorLabel_; }
    const std::shared_ptr<Label>& placeholderLabelPtr() const { return placeholderLabel_; }
    const std::shared_ptr<Label>& errorLabelPtr() const { return errorLabel_; }

    /// Told which animation ended (none at first).
    virtual const AnimationCompletionHandler& animationCompletionHandler() const { return completion_; }
    virtual void setAnimationCompletionHandler(AnimationCompletionHandler handler) { completion_ = std::move(handler); }

    /// Editing began or a filled text was set.
    virtual void animateViewsForTextEntry() = 0;
    /// Editing ended or a blank text was set.
    virtual void animateViewsForTextDisplay() = 0;
    /// Runs at every draw pass of the field with the rectangle being drawn.
    virtual void drawViewsForRect(const Rect& rect) = 0;

    virtual void textFieldDidBeginEditing();
    virtual void textFieldDidEndEditing();

    /// Stores the text, then runs the entry operation for a text with a non-blank character and
    /// the display operation otherwise.
    void setText(std::string text) override;
    void draw(const Rect& rect) override;
    /// Watches its own begin and end of editing while it has a superview.
    void willMoveToSuperview(View* newSuperview) override;

    /// True when `text` has a character other than white space and line breaks.
    static bool hasNonBlankText(std::string_view text);

protected:
    bool drawsPlaceholder() const override { return false; }
    /// Calls the completion handler, if any.
    void animationDidComplete(AnimationType type) const;

private:
    std::shared_ptr<Label> placeholderLabel_;
    std::shared_ptr<Label> errorLabel_;
    AnimationCompletionHandler completion_;
    foundation::NotificationObserver didEndObserver_;
    foundation::NotificationObserver didBeginObserver_;
};

}  // namespace kartova::ui

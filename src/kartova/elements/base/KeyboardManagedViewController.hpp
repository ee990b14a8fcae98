#pragma once

#include "foundation/NotificationCenter.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace kartova {

/// What moves a form: the vertical offset of the screen's content (negative: moved up).
class VerticalContentConstraintInterface {
public:
    virtual ~VerticalContentConstraintInterface() = default;
    virtual ui::Float getConstraintConstant() const = 0;
    virtual void setConstraintConstant(ui::Float constant) = 0;
};

/// The base of the form screens: while the keyboard is up it moves the content up by one
/// vertical offset so that the bottom of the field being edited (or of `stickToView`) sits
/// `offsetFromKeyboard` above the keyboard, and back to 0 when the keyboard hides. It never moves
/// the content down, and it follows only the text fields of its own view. Subclasses say what
/// moves by overriding the two constraint operations (the base ones move nothing). Main thread.
class KeyboardManagedViewController : public ui::ViewController, public VerticalContentConstraintInterface {
public:
    static constexpr ui::Float kOffsetFromKeyboard = 4;
    static constexpr double kAnimationSeconds = 0.25;

    const char* typeName() const override { return "KeyboardManagedViewController"; }

    /// The field being edited now.
    std::shared_ptr<ui::TextField> activeField() const { return activeField_.lock(); }
    /// The keyboard's size from the last frame change that changed it.
    std::optional<ui::Size> keyboardSize() const { return keyboardSize_; }
    bool keyboardShown() const { return keyboardShown_; }
    const std::shared_ptr<ui::View>& stickToView() const { return stickToView_; }
    /// When set, this view rather than the edited field is kept above the keyboard; setting it
    /// while the keyboard shows places the content at once.
    void setStickToView(std::shared_ptr<ui::View> view);
    ui::Float offsetFromKeyboard = kOffsetFromKeyboard;

    ui::Float getConstraintConstant() const override { return 0; }
    void setConstraintConstant(ui::Float /*constant*/) override {}
    /// Places the content for the keyboard's state; subclasses call it after changing what is
    /// tracked.
    virtual void centerTextField();
    /// Animates the content back to offset 0.
    void normalState();

    void subscribeForKeyboardNotifications();
    void unsubscribeFromKeyboardNotifications();

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void keyboardWasShown();
    void keyboardWillBeHidden();
    void keyboardWillChangeFrame(const foundation::Notification& notification);
    void textFieldDidBeginEditing(const foundation::Notification& notification);
    void textFieldDidEndEditing(const foundation::Notification& notification);
    void textFieldDidChange(const foundation::Notification& notification);
    /// The field of this screen that posted, or null for anyone else's.
    std::shared_ptr<ui::TextField> ownField(const void* object) const;
    void moveContent(ui::Float offset);

    std::weak_ptr<ui::TextField> activeField_;
    std::optional<ui::Size> keyboardSize_;
    bool keyboardShown_ = false;
    std::shared_ptr<ui::View> stickToView_;
    std::vector<foundation::NotificationObserver> observers_;
};

}  // namespace kartova

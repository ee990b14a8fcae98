#pragma once

#include "kartova/elements/base/KeyboardManagedViewController.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/gestures/GestureRecognizer.hpp"

#include <memory>
#include <string>

namespace kartova {

class LoadingButton;
class PopupViewController;

/// Who hears the popup screen's buttons and names their titles. The popup never closes itself:
/// its delegate dismisses it.
class PopupViewControllerDelegate {
public:
    virtual ~PopupViewControllerDelegate() = default;
    /// Accept was tapped (editing in the child has ended).
    virtual void popupDidClickOn(PopupViewController& popup, LoadingButton& button, ui::ViewController& child) = 0;
    /// Cancel was tapped.
    virtual void popupDidCancelFor(PopupViewController& popup, ui::ViewController& child) = 0;
    /// Text keys of the two buttons' titles.
    virtual std::string acceptTitleKey() const = 0;
    virtual std::string cancelTitleKey() const = 0;
};

/// A small presented screen that shows another screen (the child) in a box with an accept and
/// a cancel button, and keeps the field being edited above the keyboard by moving the box's
/// vertical centre. A tap or a drag anywhere ends editing. Main thread only.
class PopupViewController : public KeyboardManagedViewController, private ui::GestureRecognizerDelegate {
public:

    PopupViewController(std::shared_ptr<ui::ViewController> child, PopupViewControllerDelegate* delegate);
    const char* typeName() const override { return "PopupViewController"; }

    /// The box, the child's place in it, and its buttons (held by the view tree).
    std::weak_ptr<ui::View> containerView;
    std::weak_ptr<ui::View> childVCContainer;
    std::weak_ptr<LoadingButton> acceptButton;
    std::weak_ptr<ui::Button> cancelButton;
    /// The child, owned while the popup lives.
    std::shared_ptr<ui::ViewController> childVC;
    /// Not owned.
    PopupViewControllerDelegate* delegate = nullptr;
    /// The box's vertical centre against the screen's; the keyboard handling moves it.
    std::weak_ptr<ui::LayoutConstraint> centerYConstraint;
    /// The box's height: a share of the screen's, grown for a child whose preferred content is
    /// taller (up to the screen less its margins), so a short screen shows its last field.
    std::weak_ptr<ui::LayoutConstraint> heightConstraint;

    /// Makes the child a child screen, puts its view into `childVCContainer` over its bounds.
    virtual void addChildViewController();

    /// The box's offset, less half the height of the screen's input accessory view (the
    /// keyboard's top bar rides above the keyboard and shares the room).
    void setConstraintConstant(ui::Float constant) override;
    ui::Float getConstraintConstant() const override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void fitBoxToChild();

    void acceptButtonWasPressed(LoadingButton& sender);
    void cancelButtonWasPressed(ui::Button& sender);
    /// Ends editing anywhere on the popup.
    void closeKeyboard();

private:
    ui::Float accessoryHalfHeight() const;
    /// The keyboard-closing gestures leave alone what handles its own touches: a field (a tap
    /// there starts editing) and the buttons.
    bool shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;
};

}  // namespace kartova

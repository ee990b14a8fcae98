#pragma once

#include "foundation/NotificationCenter.hpp"
#include "kartova/elements/base/ChangeButtonNameDelegate.hpp"
#include "ui/controls/VisualEffectView.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class LoadingButton;
class PopupCustomizationProtocol;

/// What the popup reports to the screen that opened it. The popup never closes itself: the
/// delegate validates, saves or asks about unsaved changes, then calls animateOut() or
/// backToInitialState().
class PopUpDelegate {
public:
    virtual ~PopUpDelegate() = default;
    /// The cancel button was tapped, or a drag ended past the close threshold.
    virtual void checkForChanges() = 0;
    /// The standard accept button was tapped.
    virtual void didPressOk(LoadingButton& /*sender*/) {}
    /// Never sent by the container (its cancel button sends checkForChanges()); kept for
    /// delegates that route their own buttons through it.
    virtual void didPressCancel(ui::Button& /*sender*/) {}
};

/// The app-wide modal popup: a blurred backdrop and a vertical main stack holding the content
/// view above a row of buttons. It slides up in, can be dragged down to ask for closing, hides
/// the keyboard on a tap, and keeps the field being edited in its own content above the
/// keyboard. The caller adds it to a full-screen view (its navigation controller's) and calls
/// animateIn(). Main thread only.
class PopUpContainerView : public ui::View, public ChangeButtonNameDelegate {
public:
    static constexpr double animationDuration = 0.3;
    /// Space between the row's buttons.
    static constexpr double buttonsSpacing = 15;
    /// Past this share of the stack's height a released drag asks the delegate to close.
    static constexpr double closeThreshold = 0.15;
    /// Past this share the navigation bar comes back during a drag.
    static constexpr double navigationBarThreshold = 0.075;
    static constexpr double returnDuration = 0.25;
    static constexpr double cancelDuration = 0.1;
    static constexpr double blurReframeDuration = 0.2;
    /// Gap between the bottom of the view kept visible and the keyboard.
    static constexpr double offsetFromKeyboard = 4;
    static constexpr double keyboardAnimationDuration = 0.25;
    /// Posted by a content view with the view (as object) whose bottom must stay above the
    /// keyboard.
    static constexpr const char* setAdditionalOffsetNotification = "SetAdditionalOffset";

    /// `customSettings` none: the active customization layer's popup style. `buttons` none:
    /// the style's standard cancel and accept buttons.
    PopUpContainerView(std::shared_ptr<const PopupCustomizationProtocol> customSettings,
                       ui::ViewController* fromViewController, std::shared_ptr<ui::View> viewInPopupWindow,
                       std::optional<std::vector<std::shared_ptr<ui::Button>>> buttons = std::nullopt);
    ~PopUpContainerView() override;
    const char* typeName() const override { return "PopUpContainerView"; }

    std::shared_ptr<ui::VisualEffectView> visualEffectView;
    std::optional<ui::VisualEffectView::BlurStyle> blurEffectStorage;
    std::shared_ptr<ui::PanGestureRecognizer> panGesture;
    std::shared_ptr<ui::View> viewInPopup;
    std::shared_ptr<ui::StackView> stackView;
    std::shared_ptr<ui::StackView> buttonsStackView;
    /// The presenting screen; not owned (it outlives the popup it shows).
    ui::ViewController* superViewController = nullptr;
    ui::NavigationController* navigationController = nullptr;
    /// Absent when the caller supplied its own buttons.
    std::shared_ptr<LoadingButton> acceptButton;
    std::shared_ptr<ui::Button> cancelButton;
    std::shared_ptr<const PopupCustomizationProtocol> customizationLayer;
    /// Not owned.
    PopUpDelegate* delegate = nullptr;

    double initialY = 0;
    ui::Rect maximumFrame;
    ui::Rect maximumStackViewFrame;
    ui::Rect initialStackViewFrame;
    double tabBarHeight = 0;
    bool keyboardShown = false;
    double keyboardHeight = 0;
    double responderMaxY = 0;
    bool shouldFinish = false;
    double navigationHeight = 0;
    double initialNavBarOriginPosition = 0;
    std::shared_ptr<ui::TapGestureRecognizer> tapForKeyboardHide;
    bool statusBarWasInitiallyInCall = false;
    std::shared_ptr<ui::LayoutConstraint> widthAnchorConstraint;
    std::shared_ptr<ui::LayoutConstraint> heightAnchorConstraint;
    /// The button row's width: the stack's less the style's row insets.
    std::shared_ptr<ui::LayoutConstraint> buttonsWidthConstraint;
    double buttonsHeight = 0;
    const bool hidingNavigationBar = true;

    /// A failure line the owner shows above the buttons (the share popup's send errors).
    std::shared_ptr<ui::Label> messageLabel;
    void showMessage(const std::string& message);

    bool isPanEnabled() const { return panEnabled_; }
    /// Turning it off takes the drag-to-close recognizer off the stack for good.
    void setPanEnabled(bool enabled);

    void animateIn();
    /// Slides out, then leaves its superview and stops listening.
    void animateOut();
    bool isClosing() const { return closing_; }
    /// Back to the resting place after a drag the delegate did not close on.
    void backToInitialState();
    void switchTapGesture(bool enabled);
    void showLoading();
    void hideLoading();
    void changeOkButtonTitle(const std::string& text) override;
    void changeCancelButtonTitle(const std::string& text) override;

    /// Made with the container; the keyboard ones act only while it is shown. A host whose
    /// content follows the keyboard itself removes them all, and showing the container does not
    /// bring them back.
    void addObservers();
    void removeObservers();
    bool hasObservers() const { return !observers_.empty(); }
    /// Moves the stack so that `responderMaxY` clears the keyboard, or back to rest.
    void centerPopup();
    void willUpdateStatusBarFrame();

    void handlePanGesture(ui::PanGestureRecognizer& recognizer);
    void didPressOk(LoadingButton& sender);
    void didPressCancel(ui::Button& sender);

    void layoutSubviews() override;

private:
    void setVisualEffect(ui::VisualEffectView::BlurStyle style);
    void setMainStackView();
    void setPopupView();
    void setButtonsStackView(std::optional<std::vector<std::shared_ptr<ui::Button>>> buttons, bool invertedButtons);
    void setInitialProperties();
    void initGestures();
    /// Sizes the content so that it, the spacing and the button row fill the stack.
    void sizeContent(double stackHeight);
    /// `object` when it is a view inside this popup's content, else null.
    ui::View* ownView(const void* object) const;
    void measure(const ui::View& view);
    void keyboardWillChangeFrame(const foundation::Notification& notification);
    void setNavigationBarHidden(bool hidden);

    bool panEnabled_ = true;
    bool closing_ = false;
    /// Between animateIn() and animateOut().
    bool shown_ = false;
    ui::Size builtForSize_;
    std::vector<foundation::NotificationObserver> observers_;
    /// The host removed the observers: its content follows the keyboard itself, for good.
    bool keyboardLeftToContent_ = false;
    void dropObservers();
};

}  // namespace kartova

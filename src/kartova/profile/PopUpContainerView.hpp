#pragma once

#include "ui/views/View.hpp"

#include <memory>

namespace kartova {

namespace ui {
class Button;
class Label;
class ViewController;
}  // namespace ui
class LoadingButton;
class PopupCustomizationProtocol;

/// What the popup's buttons and its own request to close tell its owner.
class PopUpDelegate {
public:
    virtual ~PopUpDelegate() = default;
    virtual void didPressOk(LoadingButton& sender) = 0;
    virtual void didPressCancel(ui::Button& sender) = 0;
    virtual void checkForChanges() = 0;
};

/// The app-wide modal popup: a dimmed screen with a card holding a content view above an accept
/// and a cancel button, and a line for a message under the content. A style, when given, sets
/// the backdrop, the card's corners and the button row's size.
/// Main thread only.
class PopUpContainerView : public ui::View {
public:
    static constexpr double animationDuration = 0.3;

    PopUpContainerView(std::shared_ptr<const PopupCustomizationProtocol> customSettings,
                       ui::ViewController* fromViewController, std::shared_ptr<ui::View> viewInPopupWindow);
    const char* typeName() const override { return "PopUpContainerView"; }

    /// The style it was built with; none for the container's own look.
    std::shared_ptr<const PopupCustomizationProtocol> customSettings;
    /// Not owned.
    PopUpDelegate* delegate = nullptr;
    bool isPanEnabled = false;
    std::shared_ptr<ui::View> cardView;
    std::shared_ptr<ui::View> contentView;
    std::shared_ptr<LoadingButton> acceptButton;
    std::shared_ptr<ui::Button> cancelButton;
    /// Shown under the content when set (a failure the owner reports).
    std::shared_ptr<ui::Label> messageLabel;

    void showMessage(const std::string& message);
    void animateIn();
    /// Fades out, then leaves its superview.
    void animateOut();
    bool isClosing() const { return closing_; }
    void layoutSubviews() override;

private:
    bool closing_ = false;
};

}  // namespace kartova

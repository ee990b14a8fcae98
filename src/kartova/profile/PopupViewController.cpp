#include "kartova/profile/PopupViewController.hpp"

#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/ThemeKeysPopupViewController.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Button.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/TextInput.hpp"
#include "ui/views/View.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kartova {
namespace {

using Theme = keys::theme::PopupViewController;

constexpr ui::Float kScreenMargin = 20;
constexpr ui::Float kInset = 16;
constexpr ui::Float kButtonHeight = 44;
constexpr ui::Float kButtonGap = 12;
/// The box's share of the screen's height.
constexpr double kBoxHeightShare = 0.62;

}  // namespace

PopupViewController::PopupViewController(std::shared_ptr<ui::ViewController> child, PopupViewControllerDelegate* popupDelegate)
    : childVC(std::move(child)), delegate(popupDelegate) {
    // The view layer has no page sheet: the popup is presented over the screen that opens it,
    // which stays visible under a dimmed background.
    setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
}

void PopupViewController::loadView() {
    KeyboardManagedViewController::loadView();
    auto& root = view();
    root.setBackgroundColor(ui::Color::black().withAlpha(0.4));
    root.setAccessibilityIdentifier("PopupViewController_view");
    // The buttons follow the reading direction: accept on the left in a right-to-left language.
    if (Utilities::isRTL()) root.setSemanticContentAttribute(ui::SemanticContentAttribute::forceRightToLeft);

    auto box = ui::View::make<ui::View>();
    box->setBackgroundColor(ui::Color::white());
    box->layer().setCornerRadius(14);
    box->setClipsToBounds(true);
    box->setAccessibilityIdentifier("PopupViewController_containerView");
    // The buttons are placed against the box's own sides: it says its direction itself, as a
    // plain view otherwise takes the shell's left-to-right default.
    box->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                        : ui::SemanticContentAttribute::forceLeftToRight);
    box->setTranslatesAutoresizingMaskIntoConstraints(false);
    root.addSubview(box);

    auto holder = ui::View::make<ui::View>();
    holder->setAccessibilityIdentifier("PopupViewController_childVCContainer");
    holder->setTranslatesAutoresizingMaskIntoConstraints(false);
    box->addSubview(holder);

    auto accept = ui::View::make<LoadingButton>();
    accept->setAccessibilityIdentifier("PopupViewController_acceptButton");
    accept->setTranslatesAutoresizingMaskIntoConstraints(false);
    box->addSubview(accept);
    auto cancel = ui::View::make<ui::Button>();
    cancel->setAccessibilityIdentifier("PopupViewController_cancelButton");
    cancel->setTranslatesAutoresizingMaskIntoConstraints(false);
    box->addSubview(cancel);

    auto centerY = box->centerYAnchor().constraintEqualTo(root.centerYAnchor());
    auto height = box->heightAnchor().constraintEqualTo(root.heightAnchor(), kBoxHeightShare);
    ui::LayoutConstraint::activate({
        box->leadingAnchor().constraintEqualTo(root.leadingAnchor(), kScreenMargin),
        box->trailingAnchor().constraintEqualTo(root.trailingAnchor(), -kScreenMargin),
        height,
        centerY,
        holder->topAnchor().constraintEqualTo(box->topAnchor(), kInset),
        holder->leadingAnchor().constraintEqualTo(box->leadingAnchor(), kInset),
        holder->trailingAnchor().constraintEqualTo(box->trailingAnchor(), -kInset),
        holder->bottomAnchor().constraintEqualTo(accept->topAnchor(), -kButtonGap),
        // Cancel on the leading side, accept on the trailing side (mirrored right to left).
        cancel->leadingAnchor().constraintEqualTo(box->leadingAnchor(), kInset),
        accept->leadingAnchor().constraintEqualTo(cancel->trailingAnchor(), kButtonGap),
        accept->trailingAnchor().constraintEqualTo(box->trailingAnchor(), -kInset),
        accept->widthAnchor().constraintEqualTo(cancel->widthAnchor()),
        accept->heightAnchor().constraintEqualToConstant(kButtonHeight),
        cancel->heightAnchor().constraintEqualToConstant(kButtonHeight),
        accept->bottomAnchor().constraintEqualTo(box->bottomAnchor(), -kInset),
        cancel->bottomAnchor().constraintEqualTo(box->bottomAnchor(), -kInset),
    });

    containerView = box;
    childVCContainer = holder;
    acceptButton = accept;
    cancelButton = cancel;
    centerYConstraint = centerY;
    heightConstraint = height;
}

void PopupViewController::viewDidLoad() {
    KeyboardManagedViewController::viewDidLoad();
    auto& root = view();
    // A tap or a drag anywhere puts the keyboard away.
    const auto closer = [this](ui::GestureRecognizer&) { closeKeyboard(); };
    for (std::shared_ptr<ui::GestureRecognizer> recognizer :
         {std::static_pointer_cast<ui::GestureRecognizer>(std::make_shared<ui::TapGestureRecognizer>(closer)),
          std::static_pointer_cast<ui::GestureRecognizer>(std::make_shared<ui::PanGestureRecognizer>(closer))}) {
        recognizer->setDelegate(this);
        root.addGestureRecognizer(recognizer);
    }

    if (const auto accept = acceptButton.lock()) {
        ElementCustomization::setCustomization(*accept, Theme::acceptButton);
        ThemeBindings::_setTitle(*accept, delegate ? std::optional<std::string>(delegate->acceptTitleKey()) : std::nullopt,
                                 ui::controlStateNormal);
        accept->addTarget(this, [this](ui::Control& sender) { acceptButtonWasPressed(static_cast<LoadingButton&>(sender)); },
                          ui::touchUpInside);
    }
    if (const auto cancel = cancelButton.lock()) {
        ElementCustomization::setCustomization(*cancel, Theme::cancelButton);
        ThemeBindings::_setTitle(*cancel, delegate ? std::optional<std::string>(delegate->cancelTitleKey()) : std::nullopt,
                                 ui::controlStateNormal);
        cancel->addTarget(this, [this](ui::Control& sender) { cancelButtonWasPressed(static_cast<ui::Button&>(sender)); },
                          ui::touchUpInside);
    }
    addChildViewController();
}

void PopupViewController::addChildViewController() {
    const auto holder = childVCContainer.lock();
    if (!childVC || !holder) return;
    addChild(childVC);
    childVC->didMoveToParent(this);
    auto& content = childVC->view();
    holder->addSubview(content.shared_from_this());
    content.setFrame(holder->bounds());
    // The place is sized by constraints solved after this screen's own layout hook: the child
    // follows it through every size change, not only the ones the hook sees.
    content.setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
}

void PopupViewController::viewDidLayoutSubviews() {
    KeyboardManagedViewController::viewDidLayoutSubviews();
    const auto holder = childVCContainer.lock();
    if (childVC && holder && childVC->isViewLoaded()) childVC->view().setFrame(holder->bounds());
    fitBoxToChild();
}

void PopupViewController::fitBoxToChild() {
    const auto height = heightConstraint.lock();
    if (!childVC || !height) return;
    const ui::Float wanted = childVC->preferredContentSize().height;
    if (wanted <= 0) return;
    auto& root = view();
    const ui::Float screen = root.bounds().height();
    const ui::Float share = screen * static_cast<ui::Float>(kBoxHeightShare);
    // Centred on the screen: as far from each edge as the deeper safe inset and the margin.
    const ui::Float room = screen - 2 * (std::max(root.safeAreaInsets().top, root.safeAreaInsets().bottom) + kScreenMargin);
    const ui::Float needed = wanted + 2 * kInset + kButtonGap + kButtonHeight;
    const ui::Float grow = std::clamp<ui::Float>(needed - share, 0, std::max<ui::Float>(room - share, 0));
    if (std::abs(height->constant() - grow) < 0.5) return;
    height->setConstant(grow);
    root.setNeedsLayout();
}

ui::Float PopupViewController::accessoryHalfHeight() const {
    if (!isViewLoaded()) return 0;
    const auto accessory = const_cast<PopupViewController*>(this)->view().inputAccessoryView();
    return accessory ? accessory->frame().height() / 2 : 0;
}

void PopupViewController::setConstraintConstant(ui::Float constant) {
    if (const auto centerY = centerYConstraint.lock()) centerY->setConstant(constant - accessoryHalfHeight());
}

ui::Float PopupViewController::getConstraintConstant() const {
    const auto centerY = centerYConstraint.lock();
    return (centerY ? centerY->constant() : 0) + accessoryHalfHeight();
}

void PopupViewController::acceptButtonWasPressed(LoadingButton& sender) {
    if (!childVC) return;
    if (childVC->isViewLoaded()) ui::endEditing(childVC->view(), true);
    if (delegate) delegate->popupDidClickOn(*this, sender, *childVC);
}

void PopupViewController::cancelButtonWasPressed(ui::Button& /*sender*/) {
    if (childVC && delegate) delegate->popupDidCancelFor(*this, *childVC);
}

bool PopupViewController::shouldReceiveTouch(ui::GestureRecognizer& /*recognizer*/, const ui::Touch& touch) {
    for (const ui::View* view = touch.view(); view; view = view->superview()) {
        if (dynamic_cast<const ui::TextInput*>(view) || dynamic_cast<const ui::Control*>(view)) return false;
    }
    return true;
}

void PopupViewController::closeKeyboard() {
    if (isViewLoaded()) ui::endEditing(view(), true);
}

}  // namespace kartova

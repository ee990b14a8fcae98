#include "kartova/elements/base/PopUpContainerView.hpp"

#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/slots/PopupCustomizationProtocol.hpp"
#include "kartova/util/DeviceExtensions.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/util/ApplicationObservers.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/Utilities.hpp"
#include "foundation/Device.hpp"
#include "ui/app/Application.hpp"
#include "ui/controllers/NavigationBar.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/TabBarController.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/Keyboard.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"
#include "ui/views/Outlets.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace kartova {
namespace {

double statusBarHeight() { return ui::Application::shared().statusBarFrame().height(); }
double screenHeight() { return ui::Screen::main().bounds().height(); }

/// The style's blur as the container shows it; none for a style it has no blur for.
std::optional<ui::VisualEffectView::BlurStyle> blurFor(ui::VisualEffectView::BlurStyle style) {
    using Blur = ui::VisualEffectView::BlurStyle;
    switch (style) {
    case Blur::extraLight:
    case Blur::prominent:
        return Blur::prominent;
    case Blur::light:
    case Blur::regular:
        return Blur::regular;
    case Blur::dark:
        return Blur::dark;
    }
    return std::nullopt;
}

ui::View* findIn(ui::View& root, const void* object) {
    if (static_cast<const void*>(&root) == object) return &root;
    for (const auto& sub : root.subviews()) {
        if (auto* found = findIn(*sub, object)) return found;
    }
    return nullptr;
}

}  // namespace

PopUpContainerView::PopUpContainerView(std::shared_ptr<const PopupCustomizationProtocol> customSettings,
                                       ui::ViewController* fromViewController,
                                       std::shared_ptr<ui::View> viewInPopupWindow,
                                       std::optional<std::vector<std::shared_ptr<ui::Button>>> buttons)
    : stackView(ui::View::make<ui::StackView>()) {
    if (fromViewController) setFrame(fromViewController->view().frame());
    customizationLayer = std::move(customSettings);
    if (!customizationLayer) {
        const auto layer = CustomizationLayer::current();
        customizationLayer = layer ? layer->popupCustomizationLayer() : nullptr;
    }
    // Without any style (no layer active yet) the white blurred one keeps the popup usable.
    if (!customizationLayer) customizationLayer = std::make_shared<WhiteBlurredBackgroundPopupCustomization>();

    if (isStatusBarInCall()) {
        const double h = statusBarHeight();
        auto rect = frame();
        rect.origin.y -= h / 2;
        setFrame(rect);
        maximumFrame = rect;
        maximumFrame.size.height += h / 2;
        statusBarWasInitiallyInCall = true;
    }
    superViewController = fromViewController;
    if (hidingNavigationBar && fromViewController) navigationController = fromViewController->navigationController();

    viewInPopup = std::move(viewInPopupWindow);
    if (viewInPopup) {
        viewInPopup->setClipsToBounds(true);
        viewInPopup->setFrame(frame());
    }
    if (fromViewController) {
        if (auto* tabs = fromViewController->tabBarController()) tabBarHeight = tabs->tabBar().frame().height();
    }
    buttonsHeight = customizationLayer->buttonsHeight();

    setVisualEffect(customizationLayer->bluringStyle());
    setMainStackView();
    setPopupView();
    setButtonsStackView(std::move(buttons), customizationLayer->invertedButtons());

    messageLabel = ui::View::make<ui::Label>();
    messageLabel->setTextColor(ui::Color::fromHex("#C62828").value_or(ui::Color::redColor()));
    messageLabel->setTextAlignment(ui::TextAlignment::center);
    messageLabel->setNumberOfLines(2);
    messageLabel->setHidden(true);
    stackView->addSubview(messageLabel);

    setInitialProperties();
    setBackgroundColor(customizationLayer->popupBackgroundColor());
    // From here on: a call that starts or ends before the popup is shown must already have
    // reframed its stack by the time it slides in.
    addObservers();
    initGestures();
    builtForSize_ = bounds().size;
    KARTOVA_OUTLET(acceptButton);
    KARTOVA_OUTLET(cancelButton);
    KARTOVA_OUTLET(messageLabel);
    DeviceExtensions::setAccessibilityIdentifiers(*this);
}

PopUpContainerView::~PopUpContainerView() { dropObservers(); }

void PopUpContainerView::setVisualEffect(ui::VisualEffectView::BlurStyle style) {
    const auto blur = blurFor(style);
    if (!blur) return;
    visualEffectView = ui::View::make<ui::VisualEffectView>(blur);
    visualEffectView->setFrame(bounds());
    insertSubview(visualEffectView, 0);
}

void PopUpContainerView::setMainStackView() {
    stackView->setAxis(ui::LayoutConstraintAxis::vertical);
    stackView->setAlignment(ui::StackViewAlignment::center);
    stackView->setDistribution(ui::StackViewDistribution::equalSpacing);
    stackView->setSpacing(customizationLayer->spacing());
    const auto insets = customizationLayer->popupInsets();
    const auto rect = frame();
    const double s = statusBarHeight();
    ui::Rect stack{rect.origin.x + insets.left, rect.origin.y + s + insets.top,
                   rect.size.width - insets.left - insets.right,
                   rect.size.height - insets.bottom - 1.5 * s + tabBarHeight};
    if (isStatusBarInCall()) {
        stack.size.height -= s / 2;
        stack.origin.y += s / 2;
        maximumStackViewFrame = stack;
        maximumStackViewFrame.origin.y -= s / 2;
        maximumStackViewFrame.size.height += s;
    }
    initialStackViewFrame = stack;
    stackView->setFrame(stack);
    if (stackView->superview() != this) addSubview(stackView);
}

void PopUpContainerView::sizeContent(double stackHeight) {
    // The row and one spacing come off the content, so content and buttons fit the stack.
    const double content = std::max(0.0, stackHeight - buttonsHeight - customizationLayer->spacing());
    if (heightAnchorConstraint) heightAnchorConstraint->setConstant(content);
}

void PopUpContainerView::setPopupView() {
    if (!viewInPopup) return;
    viewInPopup->setBackgroundColor(customizationLayer->viewsBackgroundColor());
    viewInPopup->layer().setCornerRadius(customizationLayer->viewCornerRadius());
    viewInPopup->setTranslatesAutoresizingMaskIntoConstraints(false);
    const auto stack = stackView->frame();
    heightAnchorConstraint = viewInPopup->heightAnchor().constraintEqualToConstant(stack.height());
    widthAnchorConstraint = viewInPopup->widthAnchor().constraintEqualToConstant(stack.width());
    heightAnchorConstraint->setActive(true);
    widthAnchorConstraint->setActive(true);
    sizeContent(stack.height());
    stackView->insertArrangedSubview(viewInPopup, 0);
}

void PopUpContainerView::setButtonsStackView(std::optional<std::vector<std::shared_ptr<ui::Button>>> buttons,
                                             bool invertedButtons) {
    buttonsStackView = ui::View::make<ui::StackView>();
    const double width = stackView->frame().width();
    std::vector<std::shared_ptr<ui::Button>> row;
    if (buttons) {
        for (const auto& button : *buttons) {
            if (!button) continue;
            button->setFrame({0, 0, width, buttonsHeight});
            row.push_back(button);
        }
    } else {
        acceptButton = customizationLayer->standardAcceptButton();
        cancelButton = customizationLayer->standardCancelButton();
        acceptButton->addTarget(this, [this](ui::Control&) { didPressOk(*acceptButton); }, ui::touchUpInside);
        cancelButton->addTarget(this, [this](ui::Control&) { didPressCancel(*cancelButton); }, ui::touchUpInside);
        row = {cancelButton, acceptButton};
    }
    for (const auto& button : row) {
        button->setTranslatesAutoresizingMaskIntoConstraints(false);
        buttonsStackView->addArrangedSubview(button);
    }
    buttonsStackView->setAxis(ui::LayoutConstraintAxis::horizontal);
    buttonsStackView->setAlignment(ui::StackViewAlignment::fill);
    buttonsStackView->setDistribution(ui::StackViewDistribution::fillEqually);
    buttonsStackView->setSpacing(buttonsSpacing);
    buttonsStackView->setSemanticContentAttribute(invertedButtons ? ui::SemanticContentAttribute::forceRightToLeft
                                                                  : ui::SemanticContentAttribute::forceLeftToRight);
    buttonsStackView->setTranslatesAutoresizingMaskIntoConstraints(false);
    const auto insets = customizationLayer->buttonStackInsets();
    buttonsWidthConstraint =
        buttonsStackView->widthAnchor().constraintEqualToConstant(std::max(0.0, width - insets.left - insets.right));
    buttonsWidthConstraint->setActive(true);
    buttonsStackView->heightAnchor().constraintEqualToConstant(buttonsHeight)->setActive(true);
    stackView->addArrangedSubview(buttonsStackView);
}

void PopUpContainerView::setInitialProperties() {
    if (visualEffectView) {
        blurEffectStorage = visualEffectView->effect();
        visualEffectView->setEffect(std::nullopt);
    }
    stackView->setTransform(ui::AffineTransform::translation(0, screenHeight()));
    stackView->setAlpha(0);
}

void PopUpContainerView::initGestures() {
    panGesture = std::make_shared<ui::PanGestureRecognizer>([this](ui::GestureRecognizer& recognizer) {
        handlePanGesture(static_cast<ui::PanGestureRecognizer&>(recognizer));
    });
    stackView->addGestureRecognizer(panGesture);
    // A tap only puts the keyboard away; it never closes the popup.
    tapForKeyboardHide = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) {
        ui::endEditing(*this, true);
    });
    tapForKeyboardHide->setCancelsTouchesInView(false);
    addGestureRecognizer(tapForKeyboardHide);
}

void PopUpContainerView::setPanEnabled(bool enabled) {
    if (panEnabled_ && !enabled && panGesture) stackView->removeGestureRecognizer(panGesture.get());
    panEnabled_ = enabled;
}

void PopUpContainerView::switchTapGesture(bool enabled) {
    if (tapForKeyboardHide) tapForKeyboardHide->setEnabled(enabled);
}

void PopUpContainerView::showMessage(const std::string& message) {
    messageLabel->setText(message);
    messageLabel->setHidden(message.empty());
    setNeedsLayout();
}

void PopUpContainerView::layoutSubviews() {
    // A caller that frames the popup after making it (or made it without a presenting screen)
    // gets the stack laid out for the new size; the resting place follows.
    if (bounds().size != builtForSize_ && !closing_) {
        builtForSize_ = bounds().size;
        const auto transform = stackView->transform();
        stackView->setTransform(ui::AffineTransform::identity());
        setMainStackView();
        stackView->setTransform(transform);
        sizeContent(initialStackViewFrame.height());
        if (widthAnchorConstraint) widthAnchorConstraint->setConstant(initialStackViewFrame.width());
        if (buttonsWidthConstraint) {
            const auto insets = customizationLayer->buttonStackInsets();
            buttonsWidthConstraint->setConstant(
                std::max(0.0, initialStackViewFrame.width() - insets.left - insets.right));
        }
        if (visualEffectView) visualEffectView->setFrame(bounds());
        if (transform.isIdentity()) initialY = stackView->center().y;
    }
    ui::View::layoutSubviews();
    if (buttonsStackView) {
        // The message sits just above the row, over the content's bottom edge.
        const auto row = buttonsStackView->frame();
        const double width = stackView->bounds().width() - 32;
        messageLabel->setFrame({16, row.minY() - customizationLayer->spacing() - 44, width, 40});
    }
}

void PopUpContainerView::setNavigationBarHidden(bool hidden) {
    if (navigationController) navigationController->setNavigationBarHidden(hidden, true);
}

void PopUpContainerView::animateIn() {
    closing_ = false;
    shown_ = true;
    // An address form retitles the accept button through its container (it cannot be handed
    // over while the container is being made: nothing owns it yet).
    if (auto* address = dynamic_cast<RetitlesHostButtons*>(viewInPopup.get())) {
        address->changeButtonNameDelegate = std::static_pointer_cast<ChangeButtonNameDelegate>(
            std::static_pointer_cast<PopUpContainerView>(shared_from_this()));
    }
    if (acceptButton) ElementCustomization::setCustomization(*acceptButton, "KovaPopup.SaveButton");
    if (cancelButton) ElementCustomization::setCustomization(*cancelButton, "KovaPopup.CloseButton");
    // A container shown again after closing listens again; one whose host removed them (its
    // content follows the keyboard itself) stays deaf.
    if (!keyboardLeftToContent_) addObservers();
    ui::View::animate(animationDuration, [this] {
        if (navigationController) {
            auto& bar = navigationController->navigationBar();
            initialNavBarOriginPosition = bar.frame().origin.y;
            navigationHeight = bar.frame().height() + statusBarHeight();
            auto rect = bar.frame();
            rect.origin.y -= navigationHeight;
            bar.setFrame(rect);
            setNavigationBarHidden(true);
        }
        if (visualEffectView) visualEffectView->setEffect(blurEffectStorage);
        stackView->setAlpha(1);
        stackView->setTransform(ui::AffineTransform::identity());
    });
    initialY = stackView->center().y;
}

void PopUpContainerView::animateOut() {
    if (closing_) return;
    closing_ = true;
    shown_ = false;
    if (navigationController) {
        auto& bar = navigationController->navigationBar();
        auto rect = bar.frame();
        rect.origin.y = initialNavBarOriginPosition;
        bar.setFrame(rect);
        setNavigationBarHidden(false);
    }
    const std::weak_ptr<ui::View> weak = shared_from_this();
    ui::View::animate(animationDuration, [this] {
        auto center = stackView->center();
        center.y = screenHeight() + stackView->bounds().height() / 2;
        stackView->setCenter(center);
        if (visualEffectView) visualEffectView->setAlpha(0);
    }, [weak](bool) {
        const auto view = weak.lock();
        if (!view) return;
        auto& popup = static_cast<PopUpContainerView&>(*view);
        if (popup.visualEffectView) {
            popup.visualEffectView->setEffect(std::nullopt);
            popup.visualEffectView->setAlpha(1);
        }
        popup.dropObservers();
        popup.removeFromSuperview();
    });
}

void PopUpContainerView::backToInitialState() {
    if (visualEffectView) visualEffectView->setFrame(bounds());
    ui::View::animate(returnDuration, [this] {
        auto center = stackView->center();
        center.y = initialY;
        stackView->setCenter(center);
        if (visualEffectView) visualEffectView->setAlpha(1);
        if (navigationController) {
            auto& bar = navigationController->navigationBar();
            auto rect = bar.frame();
            rect.origin.y = initialNavBarOriginPosition - navigationHeight;
            bar.setFrame(rect);
            setNavigationBarHidden(true);
        }
    });
}

void PopUpContainerView::handlePanGesture(ui::PanGestureRecognizer& recognizer) {
    const auto translation = recognizer.translationIn(this);
    const double height = stackView->bounds().height();
    const double progress = height > 0 ? std::clamp(translation.y / height, 0.0, 1.0) : 0.0;
    if (visualEffectView) visualEffectView->setAlpha(1 - progress);
    using State = ui::GestureRecognizer::State;
    switch (recognizer.state()) {
    case State::changed: {
        shouldFinish = progress > closeThreshold;
        auto center = stackView->center();
        center.y = initialY + height * progress;
        stackView->setCenter(center);
        if (navigationController && visualEffectView) {
            const double top =
                std::clamp(translation.y + visualEffectView->frame().origin.y, -navigationHeight, navigationHeight);
            if (progress > navigationBarThreshold) {
                auto& bar = navigationController->navigationBar();
                auto rect = bar.frame();
                rect.origin.y = initialNavBarOriginPosition;
                bar.setFrame(rect);
                setNavigationBarHidden(false);
                const auto size = bounds().size;
                ui::View::animate(blurReframeDuration, [this, top, size] {
                    visualEffectView->setFrame({0, top, size.width, size.height - top});
                });
            } else {
                setNavigationBarHidden(true);
                visualEffectView->setFrame(bounds());
            }
        }
        ui::endEditing(*this, true);
        break;
    }
    case State::ended:
        if (shouldFinish) {
            // Where the finger left it, until the delegate closes it or sends it back.
            if (delegate) delegate->checkForChanges();
        } else {
            backToInitialState();
        }
        break;
    case State::cancelled:
    case State::failed:
        ui::View::animate(cancelDuration, [this] {
            auto center = stackView->center();
            center.y = initialY;
            stackView->setCenter(center);
            if (visualEffectView) visualEffectView->setFrame(bounds());
        });
        break;
    default:
        break;
    }
}

void PopUpContainerView::didPressOk(LoadingButton& sender) {
    Manager::generateFeedback(FeedbackType::light);
    if (delegate) delegate->didPressOk(sender);
}

void PopUpContainerView::didPressCancel(ui::Button& /*sender*/) {
    Manager::generateFeedback(FeedbackType::cancelled);
    if (delegate) delegate->checkForChanges();
}

void PopUpContainerView::showLoading() {
    if (acceptButton) acceptButton->dotsStartAnimation();
}

void PopUpContainerView::hideLoading() {
    if (acceptButton) acceptButton->dotsStopAnimation();
}

void PopUpContainerView::changeOkButtonTitle(const std::string& text) {
    if (acceptButton) acceptButton->setTitle(text);
}

void PopUpContainerView::changeCancelButtonTitle(const std::string& text) {
    if (cancelButton) cancelButton->setTitle(text, ui::controlStateNormal);
}

// Keyboard and status bar.

void PopUpContainerView::addObservers() {
    if (!observers_.empty()) return;
    auto& center = foundation::NotificationCenter::defaultCenter();
    auto on = [&](const char* name, std::function<void(const foundation::Notification&)> handler) {
        observers_.push_back(center.addObserver(name, std::move(handler)));
    };
    // The keyboard moves the stack about its resting centre, which only showing it records: a
    // popup waiting off screen does not follow the keyboard.
    on(ui::Keyboard::willShowNotification, [this](const auto&) {
        if (!shown_) return;
        keyboardShown = true;
        centerPopup();
    });
    on(ui::Keyboard::willHideNotification, [this](const auto&) {
        if (!shown_) return;
        keyboardShown = false;
        centerPopup();
    });
    on(ui::Keyboard::willChangeFrameNotification, [this](const auto& n) {
        if (shown_) keyboardWillChangeFrame(n);
    });
    on(ui::TextField::textDidBeginEditingNotification, [this](const auto& n) {
        // Only this popup's own fields move it; a field elsewhere is none of its business.
        if (!shown_) return;
        auto* view = ownView(n.object());
        if (!dynamic_cast<ui::TextField*>(view)) return;
        measure(*view);
        if (keyboardShown) centerPopup();
    });
    on(ui::Application::willChangeStatusBarFrameNotification, [this](const auto&) { willUpdateStatusBarFrame(); });
    // Turned with the keyboard up, the field is measured against the new bottom edge.
    on(foundation::Device::orientationDidChangeNotification, [this](const auto&) {
        if (keyboardShown) centerPopup();
    });
    on(setAdditionalOffsetNotification, [this](const auto& n) {
        if (!shown_) return;
        auto* view = ownView(n.object());
        if (!view) return;
        measure(*view);
        if (keyboardShown) centerPopup();
    });
}

void PopUpContainerView::removeObservers() {
    keyboardLeftToContent_ = true;
    dropObservers();
}

void PopUpContainerView::dropObservers() {
    for (auto& observer : observers_) observer.remove();
    observers_.clear();
}

ui::View* PopUpContainerView::ownView(const void* object) const {
    if (!object) return nullptr;
    return findIn(*stackView, object);
}

void PopUpContainerView::measure(const ui::View& view) {
    const auto bottom = view.convertPointTo({0, view.bounds().height()}, stackView.get());
    responderMaxY = bottom.y;
}

void PopUpContainerView::keyboardWillChangeFrame(const foundation::Notification& notification) {
    const auto& info = notification.userInfo();
    if (info.is_object() && info.contains(ui::Keyboard::frameEndKey)) {
        const auto& frame = info[ui::Keyboard::frameEndKey];
        if (frame.is_array() && frame.size() == 4 && frame[3].is_number()) keyboardHeight = frame[3].get<double>();
    }
    if (keyboardShown) centerPopup();
}

void PopUpContainerView::centerPopup() {
    const double bottom = frame().maxY();
    const double s = statusBarHeight();
    if (keyboardShown && bottom - keyboardHeight - offsetFromKeyboard - s < responderMaxY) {
        const double y = std::max(bottom - responderMaxY - keyboardHeight - offsetFromKeyboard, -keyboardHeight);
        ui::View::animate(keyboardAnimationDuration, [this, y] {
            auto rect = stackView->frame();
            rect.origin.y = y;
            stackView->setFrame(rect);
            layoutIfNeeded();
        });
    } else {
        ui::View::animate(keyboardAnimationDuration, [this] {
            auto center = stackView->center();
            center.y = initialY;
            stackView->setCenter(center);
            layoutIfNeeded();
        });
    }
}

void PopUpContainerView::willUpdateStatusBarFrame() {
    if (DeviceClass::screen() == DeviceTypes::iphoneX) return;
    const double s = statusBarHeight();
    const bool inCall = isStatusBarInCall();
    // A popup waiting off screen is reframed where it will rest once it slides in.
    const auto transform = stackView->transform();
    stackView->setTransform(ui::AffineTransform::identity());
    auto stack = stackView->frame();
    if (inCall && statusBarWasInitiallyInCall) {
        stack.size.height -= s;
        stack.origin.y += s / 2;
        stackView->setFrame(stack);
        sizeContent(stack.height());
    } else if (inCall) {
        stack.origin.y = initialStackViewFrame.origin.y + s / 2;
        stack.size.height = initialStackViewFrame.height() - s;
        stackView->setFrame(stack);
    } else if (statusBarWasInitiallyInCall) {
        stackView->setFrame(maximumStackViewFrame);
        setFrame(maximumFrame);
        builtForSize_ = bounds().size;
        sizeContent(maximumStackViewFrame.height());
    } else {
        stackView->setFrame(initialStackViewFrame);
    }
    stackView->setTransform(transform);
    if (visualEffectView) visualEffectView->setFrame(bounds());
    layoutIfNeeded();
}

}  // namespace kartova

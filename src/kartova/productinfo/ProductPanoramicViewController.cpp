#include "kartova/productinfo/ProductPanoramicViewController.hpp"

#include "kartova/elements/extensions/TransitionAnimators.hpp"
#include "kartova/util/ViewExtensions.hpp"
#include "kartova/keys/TextKeysProductInfo.hpp"
#include "kartova/keys/ThemeKeysProductInfo.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"

#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace kartova {

namespace {

using PanoramaTheme = keys::theme::ProductPanoramicView;
using PanoramaText = keys::text::ProductPanoramicView;

constexpr double kPanoramaControlSide = 56;
constexpr double kPanoramaControlsCorner = 16;
constexpr double kPanoramaCloseSide = 44;
constexpr double kPanoramaMargin = 16;
constexpr double kPanoramaErrorWidth = 280;

std::shared_ptr<ui::Button> panoramaButton(std::function<void()> action, const void* target) {
    auto button = ui::View::make<ui::Button>();
    button->addTarget(target, [action = std::move(action)](ui::Control&) { action(); }, ui::ControlEvents::touchUpInside);
    return button;
}

}  // namespace

ProductPanoramicViewController::ProductPanoramicViewController(std::string productId, std::function<void()> dismissCallback)
    : productId_(std::move(productId)), dismissCallback_(std::move(dismissCallback)) {}

void ProductPanoramicViewController::buildViews() {
    auto& root = view();
    root.setBackgroundColor(ui::Color::white());
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    const auto self = [weakSelf] { return std::static_pointer_cast<ProductPanoramicViewController>(weakSelf.lock()); };
    const auto act = [self](void (ProductPanoramicViewController::*action)()) {
        return [self, action] {
            if (const auto screen = self()) (screen.get()->*action)();
        };
    };

    productPanoramaHolder = ui::View::make<ui::View>();
    root.addSubview(productPanoramaHolder);
    productPanoramicView = ui::View::make<ProductPanoramicView>();
    productPanoramaHolder->addSubview(productPanoramicView);

    controlsWrapperView = ui::View::make<ui::View>();
    controlsWrapperView->setBackgroundColor(ui::Color::white(0.94));
    root.addSubview(controlsWrapperView);
    rotateLeftButton = panoramaButton(act(&ProductPanoramicViewController::rotateLeft), this);
    playButton = panoramaButton(act(&ProductPanoramicViewController::play), this);
    pauseButton = panoramaButton(act(&ProductPanoramicViewController::pause), this);
    rotateRightButton = panoramaButton(act(&ProductPanoramicViewController::rotateRight), this);
    // Holding a rotate button turns the product continuously that way.
    const auto hold = [](const std::shared_ptr<ui::Button>& button, std::function<void()> action) {
        auto press = std::make_shared<ui::LongPressGestureRecognizer>([action = std::move(action)](ui::GestureRecognizer& g) {
            if (g.state() == ui::GestureRecognizer::State::began) action();
        });
        button->addGestureRecognizer(press);
    };
    hold(rotateLeftButton, act(&ProductPanoramicViewController::continueRotateLeft));
    hold(rotateRightButton, act(&ProductPanoramicViewController::continueRotateRight));
    controlsStackView = ui::View::make<ui::StackView>();
    controlsStackView->setAxis(ui::LayoutConstraintAxis::horizontal);
    controlsStackView->setDistribution(ui::StackViewDistribution::fillEqually);
    // The bar reads the way the language does: in a right-to-left language it is the mirror of
    // the left-to-right one, step forward and play pointing left (their images are flipped too).
    const bool rtl = Utilities::isRTL();
    const auto order = rtl ? std::vector<std::shared_ptr<ui::Button>>{rotateRightButton, pauseButton, playButton, rotateLeftButton}
                           : std::vector<std::shared_ptr<ui::Button>>{rotateLeftButton, playButton, pauseButton, rotateRightButton};
    for (const auto& button : order) {
        button->imageView().setFlipsImageForRightToLeftLayoutDirection(true);
        button->setSemanticContentAttribute(rtl ? ui::SemanticContentAttribute::forceRightToLeft
                                                : ui::SemanticContentAttribute::forceLeftToRight);
        controlsStackView->addArrangedSubview(button);
    }
    controlsWrapperView->addSubview(controlsStackView);

    closeButton = panoramaButton(act(&ProductPanoramicViewController::close), this);
    root.addSubview(closeButton);

    errorView = ui::View::make<ui::View>();
    root.addSubview(errorView);
    errorImageView = ui::View::make<ui::ImageView>();
    errorImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    errorTitleLabel = ui::View::make<ui::Label>();
    errorSubtitleLabel = ui::View::make<ui::Label>();
    for (const auto& label : {errorTitleLabel, errorSubtitleLabel}) {
        label->setTextAlignment(ui::TextAlignment::center);
        label->setNumberOfLines(0);
    }
    errorButton = ui::View::make<ui::Button>();
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{errorImageView, errorTitleLabel, errorSubtitleLabel, errorButton}) {
        errorView->addSubview(part);
    }

    for (const auto& [name, outlet] : std::vector<std::pair<const char*, std::shared_ptr<ui::View>>>{
             {"productPanoramaHolder", productPanoramaHolder}, {"productPanoramicView", productPanoramicView},
             {"rotateLeftButton", rotateLeftButton}, {"playButton", playButton}, {"pauseButton", pauseButton},
             {"rotateRightButton", rotateRightButton}, {"controlsStackView", controlsStackView},
             {"controlsWrapperView", controlsWrapperView}, {"closeButton", closeButton}, {"errorView", errorView},
             {"errorImageView", errorImageView}, {"errorTitleLabel", errorTitleLabel},
             {"errorSubtitleLabel", errorSubtitleLabel}, {"errorButton", errorButton}}) {
        outlets().add("ProductPanoramicViewController", name, outlet);
    }
    ui::setAccessibilityIdentifiers(*this);
}

void ProductPanoramicViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    buildViews();
    setupControls();
    productPanoramicView->delegate = std::dynamic_pointer_cast<ProductPanoramicViewDelegate>(shared_from_this());
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    productPanoramicView->viewModel->playingChanged = [weakSelf] {
        if (const auto self = std::static_pointer_cast<ProductPanoramicViewController>(weakSelf.lock())) self->showPlayingState();
    };
    showPlayingState();
    productPanoramicView->loadPanorama(productId_);
    setupCloseButton();
    errorView->setHidden(true);
    errorView->setAlpha(0);
    ThemeBindings::set_image(*errorImageView, std::string(PanoramaTheme::errorImage));
    setupErrorTitleLabel();
    setupErrorSubtitleLabel();
    setupErrorButton();
    setPanGesture();
}

void ProductPanoramicViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto b = view().bounds();
    const auto insets = view().safeAreaInsets();
    productPanoramaHolder->setFrame(b);
    productPanoramicView->setFrame(productPanoramaHolder->bounds());
    const double controlsWidth = 4 * kPanoramaControlSide;
    controlsWrapperView->setFrame({(b.size.width - controlsWidth) / 2, b.size.height - insets.bottom - kPanoramaMargin - kPanoramaControlSide,
                                   controlsWidth, kPanoramaControlSide});
    controlsStackView->setFrame(controlsWrapperView->bounds());
    const bool rtl = Utilities::isRTL();
    closeButton->setFrame({rtl ? kPanoramaMargin : b.size.width - kPanoramaMargin - kPanoramaCloseSide, insets.top + kPanoramaMargin,
                           kPanoramaCloseSide, kPanoramaCloseSide});
    const double width = std::min(kPanoramaErrorWidth, b.size.width - 2 * kPanoramaMargin);
    errorView->setFrame({(b.size.width - width) / 2, b.size.height / 2 - 150, width, 300});
    errorImageView->setFrame({(width - 96) / 2, 0, 96, 96});
    errorTitleLabel->setFrame({0, 112, width, 32});
    errorSubtitleLabel->setFrame({0, 148, width, 72});
    errorButton->setFrame({(width - 200) / 2, 240, 200, 48});
    ViewExtensions::roundCorners(*errorButton);
}

void ProductPanoramicViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    if (dismissCallback_) dismissCallback_();
}

void ProductPanoramicViewController::setupControls() {
    const std::pair<std::shared_ptr<ui::Button>, const char*> pairs[] = {{rotateLeftButton, PanoramaTheme::rotateLeftButtonImage},
                                                                          {rotateRightButton, PanoramaTheme::rotateRightButtonImage},
                                                                          {playButton, PanoramaTheme::playButtonImage},
                                                                          {pauseButton, PanoramaTheme::pauseButtonImage}};
    for (const auto& [button, imageKey] : pairs) {
        if (!button) continue;
        ThemeBindings::set_tintColor(*button, std::string(PanoramaTheme::controlColor));
        button->setTitle(std::nullopt, ui::controlStateNormal);
        ThemeBindings::_setImage(*button, std::string(imageKey), ui::controlStateNormal);
    }
    controlsStackView->setAlpha(0);
    controlsStackView->setUserInteractionEnabled(false);
    // The bar's rounded background comes and goes with its buttons.
    controlsWrapperView->setAlpha(0);
    controlsWrapperView->layer().setCornerRadius(kPanoramaControlsCorner);
}

void ProductPanoramicViewController::setupCloseButton() {
    ThemeBindings::_setImage(*closeButton, std::string(PanoramaTheme::arrowDownImage), ui::controlStateNormal);
    ThemeBindings::set_tintColor(*closeButton, std::string(PanoramaTheme::controlColor));
    closeButton->imageView().setContentMode(ui::ContentMode::scaleAspectFit);
    closeButton->setTitle(std::nullopt, ui::controlStateNormal);
}

void ProductPanoramicViewController::setupErrorTitleLabel() {
    ThemeBindings::set_text(*errorTitleLabel, std::string(PanoramaText::errorTitleText));
    ThemeBindings::set_font(*errorTitleLabel, std::string(PanoramaTheme::errorTitleFont));
    ThemeBindings::set_textColor(*errorTitleLabel, std::string(PanoramaTheme::errorTitleColor));
}

void ProductPanoramicViewController::setupErrorSubtitleLabel() {
    ThemeBindings::set_text(*errorSubtitleLabel, std::string(PanoramaText::errorSubtitleText));
    ThemeBindings::set_font(*errorSubtitleLabel, std::string(PanoramaTheme::errorSubtitleFont));
    ThemeBindings::set_textColor(*errorSubtitleLabel, std::string(PanoramaTheme::errorSubtitleColor));
}

void ProductPanoramicViewController::setupErrorButton() {
    ThemeBindings::_setTitle(*errorButton, std::string(PanoramaText::errorActionText), ui::controlStateNormal);
    ThemeBindings::_setTitleColor(*errorButton, std::string(PanoramaTheme::errorActionFontColor), ui::controlStateNormal);
    ThemeBindings::set_font(errorButton->titleLabel(), std::string(PanoramaTheme::errorActionFont));
    ThemeBindings::setS_backgroundColor(*errorButton, std::string(PanoramaTheme::errorActionBackgroundColor));
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    errorButton->addTarget(this, [weakSelf](ui::Control&) {
        if (const auto self = std::static_pointer_cast<ProductPanoramicViewController>(weakSelf.lock())) self->close();
    }, ui::ControlEvents::touchUpInside);
}

void ProductPanoramicViewController::setPanGesture() {
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    panGesture = std::make_shared<ui::PanGestureRecognizer>([weakSelf](ui::GestureRecognizer& g) {
        if (const auto self = std::static_pointer_cast<ProductPanoramicViewController>(weakSelf.lock())) {
            self->panGestureHandler(static_cast<ui::PanGestureRecognizer&>(g));
        }
    });
    view().addGestureRecognizer(panGesture);
}

void ProductPanoramicViewController::showControls() {
    std::weak_ptr<ui::StackView> weakBar = controlsStackView;
    std::weak_ptr<ui::View> weakWrapper = controlsWrapperView;
    ui::View::animate(
        kControlsFadeSeconds,
        [weakBar, weakWrapper] {
            if (const auto bar = weakBar.lock()) bar->setAlpha(1);
            if (const auto wrapper = weakWrapper.lock()) wrapper->setAlpha(1);
        },
        [weakBar](bool) { if (const auto bar = weakBar.lock()) bar->setUserInteractionEnabled(true); });
}

// The control in effect, play while the product turns and pause while it stands, sits on a
// ground of the controls' colour, so the bar shows which one holds.
void ProductPanoramicViewController::showPlayingState() {
    const bool playing = productPanoramicView->viewModel->isPlaying();
    for (const auto& [button, inEffect] : {std::pair{playButton, playing}, std::pair{pauseButton, !playing}}) {
        button->setSelected(inEffect);
        button->setBackgroundColor(inEffect ? button->tintColor().withAlpha(0.18) : ui::Color::clear());
        button->layer().setCornerRadius(kPanoramaControlsCorner);
    }
}

// ---- Actions -------------------------------------------------------------------------------------

void ProductPanoramicViewController::rotateLeft() { productPanoramicView->rotateLeft(); }
void ProductPanoramicViewController::rotateRight() { productPanoramicView->rotateRight(); }
void ProductPanoramicViewController::play() { productPanoramicView->play(); }
void ProductPanoramicViewController::pause() { productPanoramicView->pause(); }
void ProductPanoramicViewController::continueRotateLeft() { productPanoramicView->continueRotateLeft(); }
void ProductPanoramicViewController::continueRotateRight() { productPanoramicView->continueRotateRight(); }

void ProductPanoramicViewController::close() {
    productPanoramicView->resetImageView();
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    Utilities::delay(PanoramaViewConstants::resetSeconds, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->dismiss(true);
    });
}

// ---- The panorama's reports ----------------------------------------------------------------------

void ProductPanoramicViewController::imageLoadingFailed() {
    closeButton->setHidden(true);
    productPanoramaHolder->setUserInteractionEnabled(false);
    errorView->setHidden(false);
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    ui::View::animate(
        kControlsFadeSeconds,
        [weakSelf] {
            const auto self = std::static_pointer_cast<ProductPanoramicViewController>(weakSelf.lock());
            if (!self) return;
            self->productPanoramaHolder->setAlpha(0);
            self->errorView->setAlpha(1);
        },
        [weakSelf](bool) {
            const auto self = std::static_pointer_cast<ProductPanoramicViewController>(weakSelf.lock());
            if (self) self->productPanoramicView->setHidden(true);
        });
}

void ProductPanoramicViewController::imageLoaded() {
    showControls();
    productPanoramicView->play();
}

void ProductPanoramicViewController::imageDidReset() { showControls(); }

void ProductPanoramicViewController::panGestureHandler(ui::PanGestureRecognizer& gesture) {
    const double height = view().bounds().size.height;
    const double moved = height > 0 ? gesture.translationIn(&view()).y / height : 0;
    const auto progress = static_cast<float>(std::clamp(moved, 0.0, 1.0));
    if (!interactor) return;
    using State = ui::GestureRecognizer::State;
    switch (gesture.state()) {
        case State::began:
            interactor->hasStarted = true;
            dismiss(true);
            break;
        case State::changed:
            interactor->shouldFinish = progress > kDismissThreshold;
            interactor->updateInteractiveTransition(progress);
            break;
        case State::ended:
            interactor->hasStarted = false;
            if (interactor->shouldFinish) {
                interactor->finishInteractiveTransition();
            } else {
                interactor->cancelInteractiveTransition();
            }
            break;
        case State::cancelled:
            interactor->hasStarted = false;
            interactor->cancelInteractiveTransition();
            break;
        default: break;
    }
}

}  // namespace kartova

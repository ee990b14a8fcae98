#include "kartova/richcontent/RichContentTopView.hpp"

#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/shelfparts/search/VoiceManager.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/BackButtonManager.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/Utilities.hpp"

#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"

namespace kartova {

namespace {

constexpr double kRichBarButtonGap = 8;
constexpr double kRichBarMaximizeFadeSeconds = 0.3;
constexpr double kRichBarSwitchSeconds = 0.25;
constexpr double kRichBarPulseSeconds = 0.4;

// The title at a new width, its leading edge where it is: in a right-to-left bar it grows and
// shrinks at its left, where the maximise button stands.
ui::Rect titleFrameOfWidth(const ui::View& title, double width) {
    auto f = title.frame();
    if (Utilities::isRTL()) f.origin.x = f.maxX() - width;
    f.size.width = width;
    return f;
}

}  // namespace

// Hears the voice manager for the bar, which it outlives only as a dead forwarder.
class RichContentTopView::VoiceListener final : public VoiceManagerDelegate {
public:
    explicit VoiceListener(RichContentTopView* bar) : bar(bar) {}
    RichContentTopView* bar;
    void speechKitDidStop() override {
        if (bar) bar->speechKitDidStop();
    }
    void speechKitDetected(const std::string& words, bool forceShelf) override {
        if (bar) bar->speechKitDetected(words, forceShelf);
    }
    void speechKitActivateAnimation() override {
        if (bar) bar->speechKitActivateAnimation();
    }
    void speechKitDeactivateAnimation() override {
        if (bar) bar->speechKitDeactivateAnimation();
    }
    void speechKitPollVolume(double level) override {
        if (bar) bar->speechKitPollVolume(level);
    }
    void showAlert() override {
        if (bar) bar->showAlert();
    }
};

RichContentTopView::RichContentTopView(const ui::Rect& frame)
    : ui::View(ui::Rect{0, 0, frame.size.width, kHeight}), voiceListener_(std::make_shared<VoiceListener>(this)) {}

RichContentTopView::~RichContentTopView() { voiceListener_->bar = nullptr; }

void RichContentTopView::setupUI() {
    builtWidth_ = frame().size.width;
    // The row reads the language's way: back and the microphone on the reading side, close
    // and maximise at its end, and the back picture turns with the bar.
    setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                   : ui::SemanticContentAttribute::forceLeftToRight);
    setupTopViewUI();
    if (Utilities::isRTL()) layoutForWidth(builtWidth_);
    initVoiceRecognitionManager();
    suscribeToBackButtonNotification();
}

void RichContentTopView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double width = bounds().size.width;
    if (builtWidth_ == 0 || width == builtWidth_) return;
    builtWidth_ = width;
    layoutForWidth(width);
}

ui::Rect RichContentTopView::readingFrame(const ui::Rect& fromLeft) const {
    if (!Utilities::isRTL()) return fromLeft;
    ui::Rect mirrored = fromLeft;
    mirrored.origin.x = bounds().size.width - fromLeft.origin.x - fromLeft.size.width;
    return mirrored;
}

void RichContentTopView::layoutForWidth(double width) {
    const double h = frame().size.height;
    // Laid out from the left edge, then placed the language's way.
    const double side = kRichBarButtonGap + h + kRichBarButtonGap;
    if (backButton) backButton->setFrame(readingFrame({kRichBarButtonGap, 0, h, h}));
    if (microphoneButton) microphoneButton->setFrame(readingFrame({side, 0, h, h}));
    if (shareButton) shareButton->setFrame(readingFrame({side, 0, h, h}));
    if (closeButton) closeButton->setFrame(readingFrame({width - h - kRichBarButtonGap, 0, h, h}));
    if (maximizeMinimizeButton) maximizeMinimizeButton->setFrame(readingFrame({width - 2 * h - 2 * kRichBarButtonGap, 0, h, h}));
    if (titleLabel) {
        const double m = titleInset();
        double titleWidth = std::max(0.0, width - 2 * m);
        // A hidden maximise button leaves its place to the title.
        if (maximizeMinimizeButton && maximizeMinimizeButton->alpha() == 0) {
            titleWidth += maximizeMinimizeButton->frame().size.width + kRichBarButtonGap;
        }
        titleLabel->setFrame(readingFrame({m, 0, titleWidth, h}));
    }
}

void RichContentTopView::setupTopViewUI() {
    ThemeBindings::setT_backgroundColor(*this, std::string(keys::theme::RichContent::topPanelBackgroundColor));
    initBackButton();
    initMicrophoneButton();
    initShareButton();
    initCloseButton();
    initMaximizeMinimizeButton();
    initTitleLabel();
}

void RichContentTopView::suscribeToBackButtonNotification() {
    backButtonObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(BackButtonManager::updateBackButtonStateNotification),
        [this](const foundation::Notification& notification) { updateBackButton(notification); });
}

std::shared_ptr<ui::Button> RichContentTopView::makeButton(const ui::Rect& frame, const char* imageKey,
                                                           void (RichContentTopView::*action)()) {
    auto button = ui::View::make<ui::Button>(frame);
    button->setBackgroundColor(ui::Color::clear());
    ThemeBindings::_setImage(*button, std::string(imageKey), ui::controlStateNormal);
    button->imageView().setContentMode(ui::ContentMode::scaleAspectFit);
    button->addTarget(this, [this, action](ui::Control&) { (this->*action)(); }, ui::touchUpInside);
    addSubview(button);
    return button;
}

void RichContentTopView::initBackButton() {
    if (backButton) return;
    const double h = frame().size.height;
    backButton = makeButton({kRichBarButtonGap, 0, h, h}, keys::theme::BottomBar::backButtonImage, &RichContentTopView::backAction);
    backButton->setTintColor(ui::Color::white());
}

void RichContentTopView::backAction() { BackButtonManager::sharedInstance().goBack(true); }

void RichContentTopView::initMicrophoneButton() {
    if (microphoneButton) return;
    const double h = frame().size.height;
    const double x = backButton ? backButton->frame().maxX() + kRichBarButtonGap : kRichBarButtonGap;
    microphoneButton = makeButton({x, 0, h, h}, keys::theme::BottomBar::microphoneButtonImage, &RichContentTopView::microphoneAction);
    ThemeBindings::set_tintColor(microphoneButton->imageView(), std::string(keys::theme::RichContent::microphoneTintColor));
}

void RichContentTopView::initShareButton() {
    if (shareButton) return;
    const double h = frame().size.height;
    const double x = backButton ? backButton->frame().maxX() + kRichBarButtonGap : kRichBarButtonGap;
    shareButton = makeButton({x, 0, h, h}, keys::theme::RichContent::shareButtonImage, &RichContentTopView::shareRichContent);
    shareButton->setTintColor(ui::Color::white());
    shareButton->setImageEdgeInsets({8, 8, 8, 8});
    shareButton->setAlpha(0);
}

void RichContentTopView::initCloseButton() {
    if (closeButton) return;
    const double h = frame().size.height;
    const double w = frame().size.width;
    closeButton = makeButton({w - h - kRichBarButtonGap, 0, h, h}, keys::theme::RichContent::closeImage, &RichContentTopView::closeButtonAction);
    closeButton->setTintColor(ui::Color::white());
}

void RichContentTopView::initMaximizeMinimizeButton() {
    if (maximizeMinimizeButton) return;
    const double h = frame().size.height;
    const double x = (closeButton ? closeButton->frame().origin.x : frame().size.width) - h - kRichBarButtonGap;
    maximizeMinimizeButton = makeButton({x, 0, h, h}, keys::theme::RichContent::maximizeButtonImage, &RichContentTopView::tapForFullOpen);
    maximizeMinimizeButton->setTintColor(ui::Color::white());
}

double RichContentTopView::titleInset() const {
    if (!microphoneButton) return kRichBarButtonGap;
    // Measured from the reading side's edge.
    const auto& f = microphoneButton->frame();
    return (Utilities::isRTL() ? bounds().size.width - f.origin.x : f.maxX()) + kRichBarButtonGap;
}

void RichContentTopView::initTitleLabel() {
    if (titleLabel) return;
    const double m = titleInset();
    const double h = frame().size.height;
    titleLabel = ui::View::make<MarqueeLabel>(ui::Rect{m, 0, std::max(0.0, frame().size.width - 2 * m), h}, 2.0, 10.0);
    titleLabel->setBackgroundColor(ui::Color::clear());
    titleLabel->setAnimationCurve(ui::AnimationCurve::easeInOut);
    titleLabel->setLeadingBuffer(8);
    titleLabel->setTrailingBuffer(8);
    titleLabel->setSpeed(MarqueeLabel::SpeedLimit::rate(30));
    titleLabel->setType(Utilities::isRTL() ? MarqueeType::rightLeft : MarqueeType::leftRight);
    titleLabel->setTextAlignment(ui::TextAlignment::center);
    titleLabel->setAlpha(0.4);
    ThemeBindings::set_text(*titleLabel, std::string(keys::text::RichContent::titleText));
    ThemeBindings::set_textColor(*titleLabel, std::string(keys::theme::RichContent::topPanelLabelTextColor));
    ThemeBindings::set_font(*titleLabel, std::string(keys::theme::RichContent::topPanelLabelTextFont));
    addSubview(titleLabel);
}

void RichContentTopView::shareRichContent() {
    if (const auto d = delegate.lock()) d->didTapOnShare();
}

void RichContentTopView::tapForFullOpen() {
    if (const auto d = delegate.lock()) d->didTapOnOpenClose();
}

void RichContentTopView::closeButtonAction() {
    if (const auto d = delegate.lock()) d->closeRichContent();
}

void RichContentTopView::updateBackButton(const foundation::Notification& notification) {
    const auto* state = std::any_cast<BackButtonState>(&notification.payload());
    if (!state || !backButton) return;
    switch (*state) {
        case BackButtonState::disabled:
            backButton->setEnabled(false);
            ThemeBindings::_setImage(*backButton, std::string(keys::theme::BottomBar::backButtonImage), ui::controlStateNormal);
            break;
        case BackButtonState::closeDown:
            backButton->setEnabled(true);
            ThemeBindings::_setImage(*backButton, std::string(keys::theme::BottomBar::arrowDownImage), ui::controlStateNormal);
            break;
        case BackButtonState::enabled:
            backButton->setEnabled(true);
            ThemeBindings::_setImage(*backButton, std::string(keys::theme::BottomBar::backButtonImage), ui::controlStateNormal);
            break;
    }
}

void RichContentTopView::changeImageToMaximize() {
    if (maximizeMinimizeButton) {
        ThemeBindings::_setImage(*maximizeMinimizeButton, std::string(keys::theme::RichContent::maximizeButtonImage),
                                 ui::controlStateNormal);
    }
}

void RichContentTopView::changeImageToMinimize() {
    if (maximizeMinimizeButton) {
        ThemeBindings::_setImage(*maximizeMinimizeButton, std::string(keys::theme::RichContent::minimizeButtonImage),
                                 ui::controlStateNormal);
    }
}

void RichContentTopView::microphoneSwitchToShare() {
    if (!microphoneButton || !shareButton) return;
    auto mic = microphoneButton;
    auto share = shareButton;
    ui::View::animate(kRichBarSwitchSeconds, [mic, share] {
        mic->setAlpha(0);
        share->setAlpha(1);
    });
}

void RichContentTopView::shareSwitchToMicrophone() {
    if (!microphoneButton || !shareButton) return;
    auto mic = microphoneButton;
    auto share = shareButton;
    ui::View::animate(kRichBarSwitchSeconds, [mic, share] {
        mic->setAlpha(1);
        share->setAlpha(0);
    });
}

void RichContentTopView::hideMaximizeButton() {
    if (!maximizeMinimizeButton || !titleLabel) return;
    auto button = maximizeMinimizeButton;
    auto title = titleLabel;
    const double width = std::max(0.0, frame().size.width - 2 * titleInset()) + button->frame().size.width + kRichBarButtonGap;
    const auto grown = titleFrameOfWidth(*title, width);
    ui::View::animate(kRichBarMaximizeFadeSeconds, [button, title, grown] {
        button->setAlpha(0);
        title->setFrame(grown);
    });
}

void RichContentTopView::showMaximizeButton() {
    if (!maximizeMinimizeButton || !titleLabel) return;
    auto button = maximizeMinimizeButton;
    auto title = titleLabel;
    const double width = std::max(0.0, frame().size.width - 2 * titleInset());
    const auto shrunk = titleFrameOfWidth(*title, width);
    ui::View::animate(kRichBarMaximizeFadeSeconds, [button, title, shrunk] {
        button->setAlpha(1);
        title->setFrame(shrunk);
    });
}

void RichContentTopView::updateTitle() {
    const auto& focused = ContentManager::main().focusedContent;
    if (!focused || focused->isInvalidated() || !titleLabel) return;
    const auto title = focused->contentTitle();
    if (titleLabel->text() == title) return;
    // The content's own title replaces the bound placeholder.
    ThemeBindings::set_text(*titleLabel, std::nullopt);
    titleLabel->setAlpha(1);
    titleLabel->setText(title);
}

// ---- Likes ---------------------------------------------------------------------------------------

void RichContentTopView::likeUnlikeContent(std::int64_t contentId) {
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) return;
    if (KartovaUser::isFavorite(contentId)) {
        user->removeContentFavorite(contentId);
        didUnlikeContent();
    } else {
        user->addContentFavorite(contentId);
        didLikeContent();
    }
}

void RichContentTopView::updateLikeUI() {
    const auto& focused = ContentManager::main().focusedContent;
    if (!focused || focused->isInvalidated()) return;
    if (!Manager::DBGetCurrentUser(true)) return;
    if (KartovaUser::isFavorite(focused->contentId())) {
        didLikeContent();
    } else {
        didUnlikeContent();
    }
}

// ---- Voice ---------------------------------------------------------------------------------------

void RichContentTopView::initVoiceRecognitionManager() {
    speechRecognitonManager = VoiceManager::create();
    speechRecognitonManager->delegate(voiceListener_);
}

void RichContentTopView::microphoneAction() {
    if (microphoneButtonIsAnimating) return;
    microphoneButtonIsAnimating = true;
    speechRecognitonManager->shortRecognition(VoiceManagerState::richcontent, false);
}

void RichContentTopView::stopRecognizing() {
    if (speechRecognitonManager) speechRecognitonManager->stop();
}

void RichContentTopView::speechKitDetected(const std::string& words, bool /*forceShelf*/) {
    if (speechRecognitonManager && speechRecognitonManager->state() == VoiceManagerState::richcontent) detectRichContent(words);
}

void RichContentTopView::speechKitActivateAnimation() {
    if (speechRecognitonManager && speechRecognitonManager->state() == VoiceManagerState::richcontent) {
        startMicrophoneButtonAnimation();
    }
}

void RichContentTopView::speechKitDeactivateAnimation() {
    if (speechRecognitonManager && speechRecognitonManager->state() == VoiceManagerState::richcontent) {
        stopMicrophoneButtonAnimation();
    }
}

void RichContentTopView::startMicrophoneButtonAnimation() {
    if (!microphoneButton) return;
    auto button = microphoneButton;
    if (!microphoneButtonIsAnimating) {
        if (!button->transform().isIdentity()) {
            ui::View::animate(kRichBarPulseSeconds, [button] { button->setTransform(ui::AffineTransform::identity()); });
        }
        return;
    }
    ThemeBindings::set_tintColor(button->imageView(), std::string(keys::theme::RichContent::microphoneActiveTintColor));
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    ui::View::animate(
        kRichBarPulseSeconds,
        [button] {
            button->setTransform(button->transform().isIdentity() ? ui::AffineTransform::scale(0.7, 0.7)
                                                                  : ui::AffineTransform::identity());
        },
        [weakSelf](bool) {
            if (const auto self = std::static_pointer_cast<RichContentTopView>(weakSelf.lock())) {
                self->startMicrophoneButtonAnimation();
            }
        });
}

void RichContentTopView::stopMicrophoneButtonAnimation() {
    microphoneButtonIsAnimating = false;
    if (!microphoneButton) return;
    auto button = microphoneButton;
    ThemeBindings::set_tintColor(button->imageView(), std::string(keys::theme::RichContent::microphoneTintColor));
    if (!button->transform().isIdentity()) {
        ui::View::animate(kRichBarPulseSeconds, [button] { button->setTransform(ui::AffineTransform::identity()); });
    }
}

void RichContentTopView::detectRichContent(const std::string& words) {
    const auto d = delegate.lock();
    if (!d) return;
    auto& resources = ResourceManager::shared();
    if (const auto found = findSpokenRichContent(words)) {
        d->richContentScrollToIndex(found->page);
        d->showToast(resources.LocalizedStringBy(keys::text::RichContent::toastDidFind) + " :\"" + found->words + "\"",
                     ui::Color::white());
        return;
    }
    d->showToast(resources.LocalizedStringBy(keys::text::RichContent::toastDidntFind) + " \"" + words + "\"",
                 ui::Color::redColor());
}

void RichContentTopView::showAlert() { presentMicrophoneRefusedAlert(true); }

void RichContentTopView::presentMicrophoneRefusedAlert(bool declineCancels) {
    auto* window = ui::Application::shared().keyWindow();
    if (!window) return;
    auto root = std::dynamic_pointer_cast<ui::ViewController>(window->rootViewController());
    if (!root) return;
    ui::ViewController* top = root.get();
    while (top->presentedViewController()) top = top->presentedViewController();
    top->present(makeMicrophoneRefusedAlert(declineCancels), true);
}

}  // namespace kartova

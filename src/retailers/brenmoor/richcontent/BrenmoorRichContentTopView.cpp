#include "retailers/brenmoor/richcontent/BrenmoorRichContentTopView.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/shelfparts/search/VoiceManager.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/BackButtonManager.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"

#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"

namespace kartova {

namespace {

constexpr double kBrenmoorRichBarEdge = 5;
constexpr double kBrenmoorRichBarPressSeconds = 0.2;

}  // namespace

std::shared_ptr<RichContentTopView> BrenmoorRichContentCustomizationLayer::initRichContentTopView(const ui::Rect& frame) {
    return RichContentTopView::create<BrenmoorRichContentTopView>(frame);
}

void BrenmoorRichContentTopView::setIdentifier(ui::View& view, std::string_view identifier) {
    if (StoreLinks::isFromAppStore()) return;
    view.setAccessibilityElement(!identifier.empty());
    view.setAccessibilityIdentifier(std::string(identifier));
}

void BrenmoorRichContentTopView::setupUI() {
    builtWidth_ = frame().size.width;
    // Back stands on the right in every language; in a right-to-left one its picture points
    // that way too.
    setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                   : ui::SemanticContentAttribute::forceLeftToRight);
    ThemeBindings::setT_backgroundColor(*this, std::string(keys::theme::RichContent::topPanelBackgroundColor));
    initMicrophoneButton();
    initBackButton();
    initTitleLabel();
    initCloseButton();
    initVoiceRecognitionManager();
    suscribeToBackButtonNotification();
}

void BrenmoorRichContentTopView::initCloseButton() {
    if (closeButton) return;
    const double h = frame().size.height;
    closeButton = makeButton({kBrenmoorRichBarEdge, 0, h, h}, keys::theme::BottomBar::closeDownImage, &RichContentTopView::closeButtonAction);
    ThemeBindings::set_tintColor(*closeButton, std::string(keys::theme::BottomBar::topViewButtonsColor));
    setIdentifier(*closeButton, Constants::accessibility::contentCloseButton);
}

void BrenmoorRichContentTopView::initBackButton() {
    if (backButton) return;
    const double h = frame().size.height;
    const double w = frame().size.width;
    backButton = makeButton({w - h - kBrenmoorRichBarEdge, 1, h, h}, keys::theme::BottomBar::backButtonWithoutText, &RichContentTopView::backAction);
    ThemeBindings::set_tintColor(*backButton, std::string(keys::theme::BottomBar::topViewButtonsColor));
    setIdentifier(*backButton, Constants::accessibility::backButton);
}

void BrenmoorRichContentTopView::initMicrophoneButton() {
    if (microphoneButton) return;
    const double h = frame().size.height;
    const double w = frame().size.width;
    microphoneButton = makeButton({w - 2 * h - kBrenmoorRichBarEdge, 1, h, h}, keys::theme::RichContent::microphoneButtonImage,
                                  &RichContentTopView::microphoneAction);
    microphoneButton->setImageEdgeInsets({4, 0, 4, 0});
    ThemeBindings::set_tintColor(*microphoneButton, std::string(keys::theme::BottomBar::topViewButtonsColor));
    setIdentifier(*microphoneButton, Constants::accessibility::microphoneButton);
}

void BrenmoorRichContentTopView::microphoneAction() {
    if (microphoneButtonIsAnimating) return;
    speechRecognitonManager->shortRecognition(VoiceManagerState::richcontent, false);
    microphoneButtonIsAnimating = true;
}

void BrenmoorRichContentTopView::initTitleLabel() {
    if (titleLabel) return;
    const double h = frame().size.height;
    const double w = frame().size.width;
    titleLabel = ui::View::make<MarqueeLabel>(ui::Rect{h + kBrenmoorRichBarEdge, 0, std::max(0.0, w - 3 * h - kBrenmoorRichBarEdge), h}, 2.0, 10.0);
    titleLabel->setBackgroundColor(ui::Color::clear());
    titleLabel->setAnimationCurve(ui::AnimationCurve::easeInOut);
    titleLabel->setLeadingBuffer(8);
    titleLabel->setTrailingBuffer(8);
    titleLabel->setAlpha(0.4);
    ThemeBindings::set_text(*titleLabel, std::string(keys::text::RichContent::titleText));
    titleLabel->setSpeed(MarqueeLabel::SpeedLimit::rate(30));
    titleLabel->setType(MarqueeType::rightLeft);
    titleLabel->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_textColor(*titleLabel, std::string(keys::theme::RichContent::topPanelLabelTextColor));
    ThemeBindings::set_font(*titleLabel, std::string(keys::theme::RichContent::topPanelLabelTextFont));
    setIdentifier(*titleLabel, Constants::accessibility::topPanelTitleLabel);
    addSubview(titleLabel);
}

void BrenmoorRichContentTopView::layoutForWidth(double width) {
    const double h = frame().size.height;
    if (backButton) backButton->setFrame({width - h - kBrenmoorRichBarEdge, 1, h, h});
    if (microphoneButton) microphoneButton->setFrame({width - 2 * h - kBrenmoorRichBarEdge, 1, h, h});
    if (titleLabel) titleLabel->setFrame({h + kBrenmoorRichBarEdge, 0, std::max(0.0, width - 3 * h - kBrenmoorRichBarEdge), h});
}

void BrenmoorRichContentTopView::updateBackButton(const foundation::Notification& notification) {
    const auto* state = std::any_cast<BackButtonState>(&notification.payload());
    if (!state || !backButton) return;
    backButton->setEnabled(*state != BackButtonState::disabled);
}

void BrenmoorRichContentTopView::startMicrophoneButtonAnimation() {
    if (!microphoneButton || microphoneButtonIsAnimating) return;
    auto button = microphoneButton;
    ThemeBindings::_setImage(*button, std::string(keys::theme::BottomBar::microphoneButtonFilledImage), ui::controlStateNormal);
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    ui::View::animate(
        kBrenmoorRichBarPressSeconds,
        [button] {
            button->setTransform(button->transform().isIdentity() ? ui::AffineTransform::scale(0.7, 0.7)
                                                                  : ui::AffineTransform::identity());
        },
        [weakSelf, button](bool) {
            const auto self = std::static_pointer_cast<BrenmoorRichContentTopView>(weakSelf.lock());
            if (!self || !self->microphoneButtonIsAnimating || button->transform().isIdentity()) return;
            ui::View::animate(kBrenmoorRichBarPressSeconds, [button] { button->setTransform(ui::AffineTransform::identity()); });
        });
}

void BrenmoorRichContentTopView::stopMicrophoneButtonAnimation() {
    microphoneButtonIsAnimating = false;
    if (!microphoneButton) return;
    auto button = microphoneButton;
    ThemeBindings::_setImage(*button, std::string(keys::theme::BottomBar::microphoneButtonImage), ui::controlStateNormal);
    if (!button->transform().isIdentity()) {
        ui::View::animate(kBrenmoorRichBarPressSeconds, [button] { button->setTransform(ui::AffineTransform::identity()); });
    }
}

void BrenmoorRichContentTopView::showAlert() { presentMicrophoneRefusedAlert(false); }

void BrenmoorRichContentTopView::likeAction() {
    const auto& focused = ContentManager::main().focusedContent;
    if (focused && !focused->isInvalidated()) likeUnlikeContent(focused->contentId());
}

void BrenmoorRichContentTopView::didLikeContent() {
    if (likeButton) ThemeBindings::_setImage(*likeButton, std::string(keys::theme::BottomBar::likeButtonImageSelected), ui::controlStateNormal);
}

void BrenmoorRichContentTopView::didUnlikeContent() {
    if (likeButton) ThemeBindings::_setImage(*likeButton, std::string(keys::theme::BottomBar::likeButtonImage), ui::controlStateNormal);
}

}  // namespace kartova

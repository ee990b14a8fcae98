#include "kartova/shelf/search/VoicePermissionView.hpp"

#include "kartova/util/ViewExtensions.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "speech/AudioSession.hpp"
#include "speech/SpeechRecognizer.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/text/Label.hpp"

#include <initializer_list>

namespace kartova {
namespace {

using VoicePermissionTheme = keys::theme::VoicePermissionView;
using VoicePermissionText = keys::text::VoicePermissionView;

}  // namespace

std::shared_ptr<VoicePermissionView> VoicePermissionView::loadFromNib() {
    // The nib: the microphone on the leading side, the text beside it, the two buttons under
    // the text (accept first) and the arrow at the top edge. Its leading and trailing sides
    // swap right to left, so every frame is placed from the reading side.
    const auto width = ui::Screen::main().bounds().size.width;
    const bool rightToLeft = Utilities::isRTL();
    const auto leading = [&](ui::Float x, ui::Float y, ui::Float w, ui::Float h) {
        return ui::Rect{rightToLeft ? width - x - w : x, y, w, h};
    };
    const auto half = (width - 48) / 2;
    auto view = ui::View::make<VoicePermissionView>();
    view->setFrame({0, 0, width, 190});
    view->setBackgroundColor(ui::Color::white());
    view->arrowImage = ui::View::make<ui::ImageView>(leading(width / 2 - 12, 4, 24, 24));
    view->microphoneImage = ui::View::make<ui::ImageView>(leading(16, 36, 48, 48));
    view->title = ui::View::make<ui::Label>(leading(76, 28, width - 92, 72));
    view->acceptButton = ui::View::make<LoadingButton>(leading(16, 116, half, 44));
    view->cancelButton = ui::View::make<ui::Button>(leading(32 + half, 116, half, 44));
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             view->arrowImage, view->microphoneImage, view->title, view->acceptButton, view->cancelButton}) {
        view->addSubview(part);
    }
    view->awakeFromNib();
    return view;
}

VoicePermissionView::VoicePermissionView() = default;

void VoicePermissionView::awakeFromNib() {
    ui::View::awakeFromNib();
    if (microphoneImage) {
        microphoneImage->setContentMode(ui::ContentMode::scaleToFill);
        ThemeBindings::set_image(*microphoneImage, std::string(VoicePermissionTheme::microphoneImage));
    }
    setupTitle();
    setupAcceptButton();
    setupCancelButton();
    setupArrowImage();
}

void VoicePermissionView::setupTitle() {
    if (!title) return;
    ThemeBindings::set_textColor(*title, std::string(VoicePermissionTheme::titleLabelTextColor));
    ThemeBindings::set_font(*title, std::string(VoicePermissionTheme::titleLabelTextFont));
    ThemeBindings::set_text(*title, std::string(VoicePermissionText::titleLabelText));
    title->setNumberOfLines(0);
    title->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    title->setTextAlignment(ui::TextAlignment::right);
}

void VoicePermissionView::setupAcceptButton() {
    if (!acceptButton) return;
    auto& button = *acceptButton;
    ThemeBindings::_setTitleColor(button, std::string(VoicePermissionTheme::acceptButtonTextColor), ui::controlStateNormal);
    ThemeBindings::set_font(button.titleLabel(), std::string(VoicePermissionTheme::acceptButtonTextFont));
    ThemeBindings::setT_backgroundColor(button, std::string(VoicePermissionTheme::acceptButtonBackgroundColor));
    ThemeBindings::_setTitle(button, std::string(VoicePermissionText::acceptButtonText), ui::controlStateNormal);
    ViewExtensions::roundCorners(button);
    button.addTarget(this, [this](ui::Control&) { acceptButtonPressed(); }, ui::touchUpInside);
}

void VoicePermissionView::setupCancelButton() {
    if (!cancelButton) return;
    auto& button = *cancelButton;
    ThemeBindings::_setTitleColor(button, std::string(VoicePermissionTheme::cancelButtonTextColor), ui::controlStateNormal);
    ThemeBindings::set_font(button.titleLabel(), std::string(VoicePermissionTheme::cancelButtonTextFont));
    ThemeBindings::setT_backgroundColor(button, std::string(VoicePermissionTheme::cancelButtonBackgroundColor));
    ThemeBindings::_setTitle(button, std::string(VoicePermissionText::cancelButtonText), ui::controlStateNormal);
    ViewExtensions::roundCorners(button);
    button.addTarget(this, [this](ui::Control&) { cancelButtonPressed(); }, ui::touchUpInside);
}

void VoicePermissionView::setupArrowImage() {
    if (!arrowImage) return;
    // Themes give any picture here; fitted, it keeps its own proportions instead of being
    // pressed into the strip above the title.
    arrowImage->setContentMode(ui::ContentMode::scaleAspectFit);
    ThemeBindings::set_image(*arrowImage, std::string(VoicePermissionTheme::arrowImage));
    arrowImage->setUserInteractionEnabled(true);
    arrowImage->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { arrowImageTapped(); }));
}

void VoicePermissionView::acceptButtonPressed() {
    if (acceptButton) acceptButton->dotsStartAnimation();
    requestVoicePermission();
}

void VoicePermissionView::requestVoicePermission() {
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    const auto refused = [weakSelf] {
        const auto self = std::static_pointer_cast<VoicePermissionView>(weakSelf.lock());
        if (!self) return;
        if (self->acceptButton) self->acceptButton->dotsStopAnimation();
        self->hideBanner();
    };
    speech::AudioSession::sharedInstance().requestRecordPermission([weakSelf, refused](bool granted) {
        dispatch::MainQueue::shared().async([weakSelf, refused, granted] {
            if (weakSelf.expired()) return;
            if (!granted) {
                refused();
                return;
            }
            speech::SpeechRecognizer::requestAuthorization([weakSelf, refused](speech::SpeechAuthorizationStatus status) {
                dispatch::MainQueue::shared().async([weakSelf, refused, status] {
                    const auto self = std::static_pointer_cast<VoicePermissionView>(weakSelf.lock());
                    if (!self) return;
                    if (status != speech::SpeechAuthorizationStatus::authorized) {
                        refused();
                        return;
                    }
                    const auto receiver = self->delegate.lock();
                    if (!receiver) return;
                    receiver->didPressShelfVoiceButton();
                    ui::BannerPresenter::shared().hide(true);
                });
            });
        });
    });
}

void VoicePermissionView::hideBanner() {
    if (delegate.expired()) return;
    ui::BannerPresenter::shared().hide(true);
}

void VoicePermissionView::cancelButtonPressed() { hideBanner(); }
void VoicePermissionView::arrowImageTapped() { hideBanner(); }
void VoicePermissionView::mainViewTapped() { hideBanner(); }

}  // namespace kartova

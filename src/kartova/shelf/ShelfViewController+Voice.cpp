#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/richcontent/RichContentViewController.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelf/search/ShelfSearchInputLinks.hpp"
#include "kartova/shelfparts/search/ShelfVoiceButton.hpp"
#include "kartova/shelfparts/search/VoiceManager.hpp"
#include "kartova/shelf/search/VoicePermissionView.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "kartova/util/ManagerFeedback.hpp"

#include "speech/AudioSession.hpp"
#include "speech/SpeechRecognizer.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/gestures/GestureRecognizer.hpp"

#include "kartova/util/FormatCharacters.hpp"

#include <memory>
#include <string>

// Voice search on the shelf: the voice button's gestures, the microphone prompt, the screen's
// reactions to the voice manager and the two uses of a transcript (a product search, or a jump
// to a rich content page by its title).

namespace kartova {
namespace {

// How long a transcript waits for the search field before it is dropped.
constexpr int kShelfVoiceFieldRetries = 10;


std::string shelfVoiceLowercased(std::string text) {
    for (auto& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

void ShelfViewController::setupShelfVoiceButton() {
    speechRecognitonManager = VoiceManager::create();
    speechRecognitonManager->delegate(searchInputLinks_);
    if (!voiceButton) return;
    // The round button fills the screen's voice button place.
    shelfVoiceButton = ui::View::make<ShelfVoiceButton>(voiceButton->bounds());
    shelfVoiceButton->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    voiceButton->addSubview(shelfVoiceButton);
    std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    auto tap = std::make_shared<ui::TapGestureRecognizer>([weakSelf](ui::GestureRecognizer&) {
        if (const auto self = weakSelf.lock()) self->didPressShelfVoiceButton();
    });
    auto press = std::make_shared<ui::LongPressGestureRecognizer>([weakSelf](ui::GestureRecognizer& gesture) {
        const auto self = weakSelf.lock();
        if (!self) return;
        if (gesture.state() == ui::GestureRecognizer::State::began) {
            self->startRecognizing(true, true);
        } else if (gesture.state() == ui::GestureRecognizer::State::ended && self->speechRecognitonManager) {
            self->speechRecognitonManager->stop();
        }
    });
    press->setMinimumPressDuration(0.3);
    shelfVoiceButton->addGestureRecognizer(tap);
    shelfVoiceButton->addGestureRecognizer(press);
    shelfVoiceButton->addTarget([weakSelf] {
        if (const auto self = weakSelf.lock()) self->didPressShelfVoiceButton();
    });
}

void ShelfViewController::didPressShelfVoiceButton() { startRecognizing(false, false); }

void ShelfViewController::startRecognizing(bool fromLongPress, bool withImpactFeedback) {
    if (speech::AudioSession::sharedInstance().recordPermission() == speech::AudioSession::RecordPermission::undetermined &&
        speech::SpeechRecognizer::authorizationStatus() == speech::SpeechAuthorizationStatus::notDetermined) {
        showVoicePermissionView();
        return;
    }
    if (withImpactFeedback) Manager::generateFeedback(FeedbackType::warning);
    std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    Utilities::delay(0.1, [weakSelf, fromLongPress] {
        const auto self = weakSelf.lock();
        if (self && self->speechRecognitonManager) {
            self->speechRecognitonManager->shortRecognition(VoiceManagerState::shelf, fromLongPress);
        }
    });
    if (isProductNotFound) showRootShelf();
}

void ShelfViewController::stopRecognizing() {
    if (speechRecognitonManager) speechRecognitonManager->stop();
    richContentMicSleepState();
    if (shelfVoiceButton) shelfVoiceButton->deactivate();
}

void ShelfViewController::detectProduct(const std::string& words) { detectProductAttempt(words, kShelfVoiceFieldRetries); }

void ShelfViewController::detectProductAttempt(const std::string& words, int retriesLeft) {
    if (words.empty()) return;
    const auto cleaned = withoutFormatCharacters(words);
    if (cleaned.empty()) return;
    if (!searchField) {
        // The field comes with the screen's set-up; a transcript does not wait for it forever.
        if (retriesLeft <= 0) return;
        std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
        Utilities::delay(0.3, [weakSelf, cleaned, retriesLeft] {
            if (const auto self = weakSelf.lock()) self->detectProductAttempt(cleaned, retriesLeft - 1);
        });
        return;
    }
    double delay = 0;
    if (currentState() != ShelfViewControllerState::normalState) {
        returnToNormalState();
        delay = 0.5;
    }
    searchField->setText(cleaned);
    searchField->setRightViewMode(ui::TextFieldViewMode::always);
    std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    const auto applyBar = [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) return;
        self->setCurrentBottomBarState(BottomBarState::voiceSearchState);
        self->changeBottomBarState();
    };
    if (delay > 0) {
        Utilities::delay(delay, applyBar);
    } else {
        applyBar();
    }
    detectWord(shelfVoiceLowercased(cleaned), true, false, {}, true, false, true, [weakSelf](bool) {
        if (const auto self = weakSelf.lock()) self->firstSearchTyping = true;
    });
}

void ShelfViewController::detectRichContent(const std::string& words) {
    if (!searchField) return;
    searchField->setRightViewMode(ui::TextFieldViewMode::always);
    if (const auto found = findSpokenRichContent(words)) {
        ThemeBindings::set_textColor(*searchField, std::string(keys::theme::BottomBar::searchFieldTextColor));
        searchField->setText(words);
        if (richContentVC) {
            richContentVC->getCurrentRichContentView()->toggleFreeze(false);
            richContentVC->richContentScrollToIndex(found->page);
        }
        return;
    }
    ViewAnimations::shakeFor(*searchField, 1, nullptr);
    ThemeBindings::set_textColor(*searchField, std::nullopt);
    searchField->setTextColor(ui::Color::redColor());
    searchField->setText(words);
    // A title not found leaves the frozen video paused until the shopper plays it again.
}

void ShelfViewController::showVoicePermissionView() {
    if (!voicePermissionView) {
        voicePermissionView = VoicePermissionView::loadFromNib();
        if (!voicePermissionView) return;
        ui::BannerPresenter::configureDropShadow(*voicePermissionView);
        voicePermissionView->delegate = searchInputLinks_;
    }
    returnToNormalState();
    ui::BannerPresenter::Config config;
    config.position = ui::BannerPresenter::Position::bottom;
    config.context = ui::BannerPresenter::Context::inView(std::static_pointer_cast<ui::View>(view().shared_from_this()));
    config.duration = ui::BannerPresenter::Duration::forever();
    config.dimming.enabled = true;
    config.dimming.color = ui::Color::clear();
    config.dimming.interactive = true;
    config.interactiveHide = true;
    ui::BannerPresenter::shared().show(config, voicePermissionView);
}

// --- The voice manager's news ------------------------------------------------------------------

void ShelfSearchInputLinks::speechKitActivateAnimation() {
    const auto self = shelf();
    if (!self || !self->speechRecognitonManager) return;
    switch (self->speechRecognitonManager->state()) {
        case VoiceManagerState::shelf:
            if (self->shelfVoiceButton) self->shelfVoiceButton->activate();
            self->setSearchFieldVoicePlaceholder();
            break;
        case VoiceManagerState::richcontent: self->richContentMicActiveState(); break;
        default: break;
    }
}

void ShelfSearchInputLinks::speechKitDeactivateAnimation() {
    const auto self = shelf();
    if (!self || !self->speechRecognitonManager) return;
    switch (self->speechRecognitonManager->state()) {
        case VoiceManagerState::shelf:
            if (self->shelfVoiceButton) self->shelfVoiceButton->deactivate();
            self->setSearchFieldRegularPlaceholder();
            break;
        case VoiceManagerState::richcontent: self->richContentMicSleepState(); break;
        default: break;
    }
}

void ShelfSearchInputLinks::speechKitPollVolume(double volumeLevel) {
    const auto self = shelf();
    if (!self || !self->speechRecognitonManager) return;
    if (self->speechRecognitonManager->state() == VoiceManagerState::shelf && self->shelfVoiceButton) {
        self->shelfVoiceButton->volumeLevel(volumeLevel);
    }
}

void ShelfSearchInputLinks::speechKitDetected(const std::string& words, bool forceShelf) {
    const auto self = shelf();
    if (!self || !self->speechRecognitonManager) return;
    const auto state = self->speechRecognitonManager->state();
    if (state == VoiceManagerState::shelf || (state != VoiceManagerState::richcontent && forceShelf)) {
        self->previousSearchText = std::nullopt;
        self->detectProduct(words);
    } else if (state == VoiceManagerState::richcontent) {
        self->detectRichContent(words);
    }
}

void ShelfSearchInputLinks::speechKitDidStop() {
    const auto self = shelf();
    if (self && self->previousSearchText && self->searchField) self->searchField->setText(*self->previousSearchText);
}

void ShelfSearchInputLinks::showAlert() {
    const auto self = shelf();
    if (!self) return;
    auto alert = makeMicrophoneRefusedAlert(false);
    self->present(alert, true);
}

void ShelfSearchInputLinks::didPressShelfVoiceButton() {
    if (const auto self = shelf()) self->didPressShelfVoiceButton();
}

}  // namespace kartova

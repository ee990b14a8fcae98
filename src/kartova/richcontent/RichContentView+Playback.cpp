// The video side of a rich content page: the player's reports, freeze and resume around voice
// commands, the product follower and the content play event.
#include "kartova/richcontent/RichContentView.hpp"

#include "kartova/analytics/BrowsingEvents.hpp"
#include "kartova/analytics/KovaEventManager.hpp"

#include "dispatch/Timer.hpp"
#include "speech/AudioSession.hpp"
#include "ui/controls/ActivityIndicatorView.hpp"
#include "ui/controls/ImageView.hpp"

#include <cstdlib>

namespace kartova {

namespace {

constexpr double kRichPageFollowerInterval = 0.25;
constexpr double kRichPageShelfMoveDelay = 1.0;

// The leading integer of a text, as the platform's integer value reads it ("12.7" gives 12;
// no number gives 0).
std::int64_t richPageLeadingInteger(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

}  // namespace

void RichContentView::playerReady(YouTubePlayerView&) {
    activityIndicator->stopAnimating();
    reportLoader(false);
    activityIndicator->setHidden(true);
    loadedAndReady = true;
    // Ready, the player shows the video's own poster and its controls: the content's picture
    // stood in for them only while the player loaded.
    if (imageView && object && !object->isInvalidated() && object->contentType() == "video") imageView->setHidden(true);
    if (!isAutoPlayEnabled) return;
    configureAudioSession();
    youtubePlayer->play();
    if (isMuted) youtubePlayer->mute();
}

void RichContentView::playerStateChanged(YouTubePlayerView&, YouTubePlayerState state) {
    switch (state) {
        case YouTubePlayerState::Unstarted:
        case YouTubePlayerState::Buffering:
            didNotPlayedBefore = true;
            break;
        case YouTubePlayerState::Ended:
            loadYoutubeVideo();
            break;
        case YouTubePlayerState::Playing:
            if (imageView && object && !object->isInvalidated() && object->contentType() == "video") imageView->setHidden(true);
            if (object && !object->isInvalidated()) reportPlayActionEvent(std::to_string(object->contentId()));
            initTimer();
            if (didNotPlayedBefore) {
                didNotPlayedBefore = false;
                if (const auto pager = delegate.lock()) pager->startPlayingContentForTheFirstTime();
            }
            break;
        case YouTubePlayerState::Paused:
            // A paused video announces no product, not even one it was about to.
            if (timer) timer->invalidate();
            cancelPendingShelfMove();
            break;
        case YouTubePlayerState::Queued:
            break;
    }
}

void RichContentView::toggleFreeze(bool freeze) {
    if (!youtubePlayer) return;
    const auto state = youtubePlayer->playerState();
    if (state == YouTubePlayerState::Playing) {
        needsToBePlayedAfter = freeze;
        youtubePlayer->pause();
    } else if (state == YouTubePlayerState::Paused && needsToBePlayedAfter) {
        youtubePlayer->play();
        reportPlayActionEvent(object && !object->isInvalidated() ? std::to_string(object->contentId()) : std::string("-1"));
    }
}

void RichContentView::pauseVideoIfNeeded() {
    if (youtubePlayer) youtubePlayer->pause();
    needsToBePlayedAfter = false;
}

void RichContentView::stopVideo() {
    // Stopped whatever state it is in: a video still loading or autoplaying must not play on
    // after the panel closed, nor move the shelf.
    if (timer) timer->invalidate();
    cancelPendingShelfMove();
    if (youtubePlayer) youtubePlayer->stop();
}

void RichContentView::handleTapGesture() {
    if (needsToBePlayedAfter || !object || object->isInvalidated() || object->contentType() == "article") return;
    switch (youtubePlayer->playerState()) {
        case YouTubePlayerState::Playing:
            youtubePlayer->pause();
            break;
        case YouTubePlayerState::Unstarted:
        case YouTubePlayerState::Ended:
        case YouTubePlayerState::Paused:
            configureAudioSession();
            youtubePlayer->play();
            reportPlayActionEvent(std::to_string(object->contentId()));
            break;
        case YouTubePlayerState::Buffering:
        case YouTubePlayerState::Queued:
            break;
    }
}

void RichContentView::initTimer() {
    if (timer) timer->invalidate();
    timer.reset();
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    timer = dispatch::Timer::scheduled(kRichPageFollowerInterval, true, [weakSelf](dispatch::Timer&) {
        if (const auto self = std::static_pointer_cast<RichContentView>(weakSelf.lock())) self->timerDo();
    });
}

void RichContentView::timerDo() {
    const auto time = youtubePlayer->getCurrentTime();
    if (!time) return;
    if (!object || object->isInvalidated()) return;
    const auto productId = object->getProductAt(richPageLeadingInteger(*time));
    if (!productId || *productId == lastContentId) return;
    lastContentId = *productId;
    cancelPendingShelfMove();
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    pendingShelfMove_ = Utilities::delay(kRichPageShelfMoveDelay, [weakSelf, id = *productId] {
        const auto self = std::static_pointer_cast<RichContentView>(weakSelf.lock());
        if (!self) return;
        self->pendingShelfMove_ = nullptr;
        if (const auto pager = self->delegate.lock()) pager->scrollToRichContentProduct(id);
    });
}

void RichContentView::cancelPendingShelfMove() {
    if (!pendingShelfMove_) return;
    auto cancel = std::move(pendingShelfMove_);
    pendingShelfMove_ = nullptr;
    cancel(true);
}

void RichContentView::configureAudioSession() {
    auto& session = speech::AudioSession::sharedInstance();
    std::string error;
    if (!session.setCategory(speech::AudioSession::Category::playback,
                             speech::AudioSession::allowBluetooth | speech::AudioSession::duckOthers, &error) ||
        !session.setMode(speech::AudioSession::Mode::defaultMode, &error)) {
        Utilities::print(error);
    }
    if (!session.setActive(true, &error)) Utilities::print(error);
}

void RichContentView::reportPlayActionEvent(const std::string& contentId) {
    const ContentActionEvent event(ContentActionEvent::Play{ContentActionEvent::TapActionEventParams(contentId)},
                                   KovaEventInfo::make(std::nullopt));
    KovaEventManager::current()->reportEvent(event);
}

}  // namespace kartova

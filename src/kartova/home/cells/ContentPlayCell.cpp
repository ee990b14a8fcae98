#include "kartova/home/cells/ContentPlayCell.hpp"

#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/URLExtensions.hpp"
#include "kartova/home/HomePageController.hpp"
#include "kartova/home/HomePageCustomizationLayer.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "speech/AudioSession.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/gestures/GestureRecognizer.hpp"

#include <algorithm>

namespace kartova {

ContentPlayCell::ContentPlayCell() {
    youtubePlayer = ui::View::make<YouTubePlayerViewLinkless>();
    coverImageView = ui::View::make<ui::ImageView>();
    coverImageView->setContentMode(ui::ContentMode::scaleAspectFill);
    coverImageView->setClipsToBounds(true);
    coverImageView->setBackgroundColor(ui::Color::black());
    muteButton = ui::View::make<ui::Button>();
    videoTapArea = ui::View::make<ui::View>();
    contentView()->addSubview(youtubePlayer);
    contentView()->addSubview(coverImageView);
    contentView()->addSubview(videoTapArea);
    contentView()->addSubview(muteButton);
    // Taps reach the cell, not the page.
    youtubePlayer->setUserInteractionEnabled(false);
    coverImageView->setUserInteractionEnabled(false);
    youtubePlayer->delegate = this;
    youtubePlayer->playerVars = {{"playsinline", 1}, {"fs", 1},        {"autoplay", 1},        {"iv_load_policy", 3},
                                 {"rel", 0},         {"cc_load_policy", 1}, {"autohide", 1},   {"controls", 0},
                                 {"modestbranding", 1}, {"showinfo", 0}};
    using Theme = keys::theme::HomePage::ContentPlayCell;
    ThemeBindings::_setImage(*muteButton, std::string(Theme::volumeOnIcon), ui::controlStateNormal);
    ThemeBindings::set_tintColor(*muteButton, std::string(Theme::iconColor));
    muteButton->addTarget(this, [this](ui::Control&) { muteAction(); }, ui::touchUpInside);
    // A tap on the video, away from the mute button.
    videoTapArea->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { videoAction(); }));
}

ContentPlayCell::~ContentPlayCell() {
    youtubePlayer->delegate = nullptr;
}

void ContentPlayCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    youtubePlayer->setFrame(bounds);
    coverImageView->setFrame(bounds);
    videoTapArea->setFrame(bounds);
    // In the reader's trailing bottom corner: a right-to-left cover starts its words at the right.
    const ui::Float side = 36;
    const ui::Float x = Utilities::isRTL() ? 10 : bounds.width() - side - 10;
    muteButton->setFrame(ui::Rect{x, bounds.height() - side - 10, side, side});
}

void ContentPlayCell::setupCell(const std::shared_ptr<HPVideoBannersSectionSettings>& settings) {
    videoSection = settings;
    if (!settings || !settings->data || dataIsFetched) return;
    videoData.clear();
    videoIds.clear();
    for (const auto& item : *settings->data) {
        // An id of another form never reaches the player page or the thumbnail address.
        if (!item || !item->videoId || !YouTubePlayerView::isVideoID(*item->videoId)) continue;
        videoData.push_back(item);
        videoIds.push_back(*item->videoId);
    }
    youtubePlayer->playerVars["autoplay"] = settings->autoPlay && *settings->autoPlay == "true" ? 1 : 0;
    dataIsFetched = true;
    if (videoIds.empty()) return;
    youtubePlayer->loadVideoID(videoIds.front());
    setFirstCoverImage(videoIds.front());
}

std::string ContentPlayCell::thumbnailURL(const std::string& videoId) {
    return std::string(kThumbnailHost) + "/vi/" + percentEncodedComponent(videoId) + "/0.jpg";
}

void ContentPlayCell::setFirstCoverImage(const std::string& id) {
    ImageViewExtensions::LoadOptions options;
    options.showPreloader = true;
    ImageViewExtensions::loadImage(coverImageView, thumbnailURL(id), options);
}

void ContentPlayCell::playerReady(YouTubePlayerView& player) {
    configureAudioSession();
    player.evaluate("player.playVideo();");
    if (isMuted) player.evaluate("player.mute();");
}

// The banner's sound lowers other audio rather than stopping it, and may go to a headset. A
// session that refuses is only logged: the video plays on either way.
void ContentPlayCell::configureAudioSession() {
    using Session = speech::AudioSession;
    auto& session = Session::sharedInstance();
    std::string error;
    if (!session.setCategory(Session::Category::playback, Session::duckOthers | Session::allowBluetooth, &error) ||
        !session.setMode(Session::Mode::defaultMode, &error)) {
        Utilities::print(error);
    }
    error.clear();
    if (!session.setActive(true, &error)) Utilities::print(error);
}

void ContentPlayCell::playerStateChanged(YouTubePlayerView& player, YouTubePlayerState state) {
    if (state == YouTubePlayerState::Ended) {
        loadNextVideo();
    } else if (state == YouTubePlayerState::Playing) {
        coverImageView->setHidden(true);
        if (!isVisible()) player.evaluate("player.pauseVideo();");
    }
}

void ContentPlayCell::loadNextVideo() {
    if (videoIds.empty()) return;
    auto next = currentVideoIndex + 1;
    if (next >= static_cast<long>(videoIds.size())) next = 0;
    youtubePlayer->loadVideoID(videoIds[static_cast<std::size_t>(next)]);
    currentVideoIndex = next;
}

bool ContentPlayCell::isVisible() const {
    const auto layer = DefaultHomePageCustomizationLayer::current();
    const auto home = layer ? layer->controller() : nullptr;
    if (!home || !home->collectionView) return false;
    const auto path = home->collectionView->indexPathForCell(*this);
    if (!path) return false;
    const auto visible = home->collectionView->indexPathsForVisibleItems();
    return std::find(visible.begin(), visible.end(), *path) != visible.end();
}

void ContentPlayCell::videoAction() {
    if (!videoSection || currentVideoIndex < 0 || currentVideoIndex >= static_cast<long>(videoData.size())) return;
    const auto& item = videoData[static_cast<std::size_t>(currentVideoIndex)];
    if (item->link && item->link->empty()) {
        toggleYoutubePlayer();
        return;
    }
    if (delegate) delegate->homeCell(*this, currentVideoIndex);
    if (const auto layer = DefaultHomePageCustomizationLayer::current()) {
        if (const auto& provider = layer->homePageActionProvider()) provider->performSectionAction(videoSection, item);
    }
}

void ContentPlayCell::toggleYoutubePlayer() {
    youtubePlayer->evaluate(youtubePlayer->playerState() == YouTubePlayerState::Paused ? "player.playVideo();"
                                                                                       : "player.pauseVideo();");
}

void ContentPlayCell::muteAction() {
    using Theme = keys::theme::HomePage::ContentPlayCell;
    if (isMuted) {
        youtubePlayer->evaluate("player.unMute();");
        isMuted = false;
        // The icon offers what a tap does next.
        ThemeBindings::_setImage(*muteButton, std::string(Theme::volumeOffIcon), ui::controlStateNormal);
    } else {
        youtubePlayer->evaluate("player.mute();");
        isMuted = true;
        ThemeBindings::_setImage(*muteButton, std::string(Theme::volumeOnIcon), ui::controlStateNormal);
    }
}

void ContentPlayCell::play() {
    if (!videoIds.empty()) youtubePlayer->evaluate("player.playVideo();");
}

void ContentPlayCell::pause() {
    if (!videoIds.empty()) youtubePlayer->evaluate("player.pauseVideo();");
}

}  // namespace kartova

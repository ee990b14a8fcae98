#include "kartova/launch/VideoPageViewController.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "media/AssetImageGenerator.hpp"
#include "media/Player.hpp"
#include "media/VideoAsset.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace kartova {
namespace {

using OnboardingPageTexts = keys::text::Onboarding;
using OnboardingPageTheme = keys::theme::Onboarding;

constexpr ui::Float kVideoPageMargin = 24;
constexpr ui::Float kVideoPageTitleHeight = 28;
constexpr ui::Float kVideoPageTextGap = 12;
// The video takes this share of the page; the texts sit under it.
constexpr ui::Float kVideoPageVideoShare = 0.68;

std::shared_ptr<ui::Image> firstFrameOf(const std::string& path) {
    std::string error;
    const auto asset = media::FileVideoAsset::open(path, &error);
    std::shared_ptr<ui::Image> image;
    if (asset) {
        const auto generator = media::AssetImageGenerator::create(asset);
        generator->appliesPreferredTrackTransform = true;
        image = generator->copyImage(media::MediaTime{0, 1}, nullptr, &error);
    }
    if (!image) Utilities::print("*** Error generating thumbnail: " + error);
    return image;
}

}  // namespace

// --- Models ---------------------------------------------------------------------------------

void OnboardingVideoDataModel::appendModel(const std::optional<std::string>& filepath, int index) {
    if (!filepath) return;
    static constexpr std::array<std::pair<const char*, const char*>, 3> kTexts{{
        {OnboardingPageTexts::title1, OnboardingPageTexts::tutorial1},
        {OnboardingPageTexts::title2, OnboardingPageTexts::tutorial2},
        {OnboardingPageTexts::title3, OnboardingPageTexts::tutorial3},
    }};
    std::string title;
    std::string tutorial;
    if (index >= 1 && index <= static_cast<int>(kTexts.size())) {
        const auto& [titleKey, tutorialKey] = kTexts[static_cast<std::size_t>(index - 1)];
        title = ResourceManager::shared().LocalizedStringBy(titleKey);
        tutorial = ResourceManager::shared().LocalizedStringBy(tutorialKey);
    }
    appendModel(filepath, std::move(title), std::move(tutorial));
}

void OnboardingVideoDataModel::appendModel(const std::optional<std::string>& filepath, std::string titleText,
                                           std::string tutorialText) {
    if (!filepath) return;
    viewModels.push_back(std::make_shared<OnboardingVideoViewModel>(*filepath, std::move(titleText), std::move(tutorialText)));
}

void restartVideo(media::Player& player) {
    player.seek(media::MediaTime::zero());
    player.play();
}

// --- Page -----------------------------------------------------------------------------------

VideoPageViewController::VideoPageViewController() = default;

VideoPageViewController::~VideoPageViewController() {
    if (videoView) videoView->setImage(nullptr);
    if (const auto playing = player_.lock()) playing->pause();
    dropPlayer();
}

void VideoPageViewController::loadView() {
    ui::ViewController::loadView();
    videoView = ui::View::make<ui::ImageView>();
    videoView->setClipsToBounds(true);
    titleLabel = ui::View::make<ui::Label>();
    tutorialLabel = ui::View::make<ui::Label>();
    for (const auto& part : {std::static_pointer_cast<ui::View>(videoView), std::static_pointer_cast<ui::View>(titleLabel),
                             std::static_pointer_cast<ui::View>(tutorialLabel)}) {
        view().addSubview(part);
    }
    KARTOVA_OUTLET(videoView);
    KARTOVA_OUTLET(titleLabel);
    KARTOVA_OUTLET(tutorialLabel);
    ui::setAccessibilityIdentifiers(*this);
}

void VideoPageViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setupTitleLabel();
    setupTutorialLabel();
}

void VideoPageViewController::setupTitleLabel() {
    ThemeBindings::set_font(*titleLabel, std::string(OnboardingPageTheme::titleLabelFont));
    ThemeBindings::set_textColor(*titleLabel, std::string(OnboardingPageTheme::titleLabelTextColor));
    titleLabel->setTextAlignment(ui::TextAlignment::center);
    titleLabel->setNumberOfLines(1);
}

void VideoPageViewController::setupTutorialLabel() {
    ThemeBindings::set_font(*tutorialLabel, std::string(OnboardingPageTheme::tutorialTextFont));
    ThemeBindings::set_textColor(*tutorialLabel, std::string(OnboardingPageTheme::tutorialTextColor));
    tutorialLabel->setTextAlignment(ui::TextAlignment::center);
    tutorialLabel->setNumberOfLines(0);
    tutorialLabel->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
}

void VideoPageViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    view().layoutIfNeeded();
    videoView->layer().layoutIfNeeded();
}

void VideoPageViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto bounds = view().bounds();
    const ui::Float width = bounds.width() - 2 * kVideoPageMargin;
    const ui::Float videoHeight = bounds.height() * kVideoPageVideoShare;
    videoView->setFrame({0, 0, bounds.width(), videoHeight});
    titleLabel->setFrame({kVideoPageMargin, videoHeight + kVideoPageTextGap, width, kVideoPageTitleHeight});
    const ui::Float tutorialTop = titleLabel->frame().maxY() + kVideoPageTextGap / 2;
    // The text hangs under the title, as high as it needs within the page.
    const ui::Float room = std::max<ui::Float>(0, bounds.height() - tutorialTop);
    const ui::Float needed = tutorialLabel->sizeThatFits({width, room}).height;
    tutorialLabel->setFrame({kVideoPageMargin, tutorialTop, width, std::min(room, std::ceil(needed))});
    // Only changes: a new text or width lays the page out again.
    if (tutorialLabel->preferredMaxLayoutWidth() != width) tutorialLabel->setPreferredMaxLayoutWidth(width);
    if (!data) return;
    setVideoThumbnail(data->videoFilePath);
    setVideoPlayer(data->videoFilePath);
    if (const auto layer = playerLayer.lock()) layer->setFrame(videoView->bounds());
    if (titleLabel->text() != data->titleText) titleLabel->setText(data->titleText);
    if (tutorialLabel->text() != data->tutorialText) tutorialLabel->setText(data->tutorialText);
}

void VideoPageViewController::setVideoThumbnail(const std::string& filePath) {
    videoView->setContentMode(ui::ContentMode::scaleAspectFit);
    // Once per file: showing the frame lays the page out again.
    if (thumbnailPath_ == filePath) return;
    thumbnailPath_ = filePath;
    const std::uint64_t request = ++thumbnailRequest_;
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    dispatch::DispatchQueue::global(dispatch::QoS::background).async([weak, request, filePath] {
        std::shared_ptr<const ui::Image> image = firstFrameOf(filePath);
        dispatch::MainQueue::shared().async([weak, request, image = std::move(image)] {
            const auto page = std::static_pointer_cast<VideoPageViewController>(weak.lock());
            if (!page || page->thumbnailRequest_ != request) return;
            page->videoView->setImage(image);
        });
    });
}

void VideoPageViewController::setVideoPlayer(const std::string& filePath) {
    if (playerLayer.lock() || openingPath_ == filePath) return;
    // The video is opened (its container probed, its decoder set up) off the main queue: that
    // was a third of the turn that shows the page. The first frame stands in meanwhile.
    openingPath_ = filePath;
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    dispatch::DispatchQueue::global(dispatch::QoS::userInitiated).async([weak, filePath] {
        auto item = media::PlayerItem::fromFile(filePath);
        dispatch::MainQueue::shared().async([weak, filePath, item = std::move(item)] {
            const auto page = std::static_pointer_cast<VideoPageViewController>(weak.lock());
            if (!page || page->openingPath_ != filePath) return;
            page->openingPath_.reset();
            page->attachPlayer(item);
        });
    });
}

void VideoPageViewController::attachPlayer(const std::shared_ptr<media::PlayerItem>& item) {
    const auto layer = setVideoPlayerLayer(item);
    layer->setVideoGravity(media::LayerVideoGravity::resizeAspect);
    videoView->layer().insertSublayer(layer, 0);
    layer->setFrame(videoView->bounds());
    playerLayer = layer;
    // The page's start came before its video was open: it starts now.
    if (startWhenOpen_) {
        startWhenOpen_ = false;
        if (const auto playing = player_.lock()) restartVideo(*playing);
    }
}

std::shared_ptr<media::PlayerLayer> VideoPageViewController::setVideoPlayerLayer(
    const std::shared_ptr<media::PlayerItem>& item) {
    setPlayer(nullptr);
    const auto made = media::Player::create(item);
    // The page is held weakly: the observer is removed with the page at the latest.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    playerObserver = foundation::NotificationCenter::defaultCenter().addObserver(
        media::PlayerItem::didPlayToEndTimeNotification, made->currentItem().get(), nullptr,
        [weak](const foundation::Notification&) {
            const auto page = std::static_pointer_cast<VideoPageViewController>(weak.lock());
            if (!page) return;
            if (const auto playing = page->player_.lock()) restartVideo(*playing);
        });
    setPlayer(made);
    return media::PlayerLayer::create(made);
}

void VideoPageViewController::setPlayer(const std::shared_ptr<media::Player>& player) {
    player_ = player;
    if (!player) return;
    player->setMuted(true);
    player->setAutomaticallyWaitsToMinimizeStalling(false);
}

void VideoPageViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    Utilities::delay(kStartDelay, [weak] {
        const auto page = std::static_pointer_cast<VideoPageViewController>(weak.lock());
        if (!page) return;
        if (const auto playing = page->player_.lock()) {
            restartVideo(*playing);
        } else if (page->openingPath_) {
            page->startWhenOpen_ = true;
        }
    });
}

void VideoPageViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    startWhenOpen_ = false;
    if (const auto playing = player_.lock()) {
        restartVideo(*playing);
        playing->pause();
    }
}

void VideoPageViewController::resetVideo() {
    setPlayer(nullptr);
    dropPlayer();
}

void VideoPageViewController::dropPlayer() {
    // A video still opening is not shown any more either.
    openingPath_.reset();
    startWhenOpen_ = false;
    if (const auto layer = playerLayer.lock()) layer->removeFromSuperlayer();
    playerLayer.reset();
    playerObserver.remove();
}

// --- Cell -----------------------------------------------------------------------------------

VideoCollectionViewCell::VideoCollectionViewCell() {
    videoView = ui::View::make<ui::ImageView>();
    contentView()->addSubview(videoView);
    KARTOVA_OUTLET(videoView);
}

VideoCollectionViewCell::~VideoCollectionViewCell() { resetPlayer(); }

void VideoCollectionViewCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    resetPlayer();
}

void VideoCollectionViewCell::resetPlayer() {
    if (videoView) videoView->setImage(nullptr);
    if (player_) player_->pause();
    player_.reset();
    if (playerLayer) playerLayer->removeFromSuperlayer();
    playerLayer.reset();
    playerObserver.remove();
}

void VideoCollectionViewCell::setPlayer(std::shared_ptr<media::Player> player) {
    player_ = std::move(player);
    if (!player_) return;
    player_->setMuted(true);
    player_->play();
    player_->setAutomaticallyWaitsToMinimizeStalling(false);
}

}  // namespace kartova

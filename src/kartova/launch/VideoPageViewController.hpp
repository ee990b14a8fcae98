#pragma once

#include "foundation/NotificationCenter.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::media {
class Player;
class PlayerItem;
class PlayerLayer;
}  // namespace kartova::media
namespace kartova {

/// The content of one onboarding page: a video file and its two translated texts.
class OnboardingVideoViewModel {
public:
    OnboardingVideoViewModel(std::string videoFilePath, std::string titleText, std::string tutorialText)
        : videoFilePath(std::move(videoFilePath)), titleText(std::move(titleText)), tutorialText(std::move(tutorialText)) {}

    std::string videoFilePath;
    std::string titleText;
    std::string tutorialText;
};

/// The pages' contents, in the order they were appended.
class OnboardingVideoDataModel {
public:
    /// Video `index` (from 1) with the texts of its number, read now; nothing without a path.
    /// Only videos 1 to 3 have texts, later ones get empty ones.
    void appendModel(const std::optional<std::string>& filepath, int index);
    void appendModel(const std::optional<std::string>& filepath, std::string titleText, std::string tutorialText);

    std::vector<std::shared_ptr<OnboardingVideoViewModel>> viewModels;
};

/// Rewinds the player to the start and plays it; the end-of-video observer calls it to loop.
void restartVideo(media::Player& player);

/// One onboarding page: the video's first frame, then the video itself, muted and looping, with a
/// title and a tutorial text under it. The first frame is decoded and the video opened off the
/// main queue; the player is built once the video is open, after the first layout pass that has
/// data. Main thread.
class VideoPageViewController : public ui::ViewController {
public:
    /// The delay between the page coming on screen and its video starting.
    static constexpr double kStartDelay = 0.3;

    VideoPageViewController();
    ~VideoPageViewController() override;

    const char* typeName() const override { return "VideoPageViewController"; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    /// Drops the player and its layer and stops observing its item (onboarding has ended).
    void resetVideo();

    std::shared_ptr<ui::ImageView> videoView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> tutorialLabel;
    foundation::NotificationObserver playerObserver;
    std::weak_ptr<media::PlayerLayer> playerLayer;
    /// Owned by the player layer; every player set here is muted and does not wait to minimise stalling.
    std::weak_ptr<media::Player> player() const { return player_; }
    void setPlayer(const std::shared_ptr<media::Player>& player);
    std::shared_ptr<OnboardingVideoViewModel> data;

private:
    void setupTitleLabel();
    void setupTutorialLabel();
    void setVideoThumbnail(const std::string& filePath);
    void setVideoPlayer(const std::string& filePath);
    void attachPlayer(const std::shared_ptr<media::PlayerItem>& item);
    std::shared_ptr<media::PlayerLayer> setVideoPlayerLayer(const std::shared_ptr<media::PlayerItem>& item);
    void dropPlayer();

    std::weak_ptr<media::Player> player_;
    // A newer still-frame request makes an older answer stale.
    std::uint64_t thumbnailRequest_ = 0;
    std::optional<std::string> thumbnailPath_;
    // The file being opened for the player, until it is open; the page's start waits for it.
    std::optional<std::string> openingPath_;
    bool startWhenOpen_ = false;
};

/// The pages' player as a collection cell; no screen shows it yet. It keeps its player and layer
/// and drops them when reused or released.
class VideoCollectionViewCell : public ui::CollectionViewCell {
public:
    VideoCollectionViewCell();
    ~VideoCollectionViewCell() override;
    const char* typeName() const override { return "VideoCollectionViewCell"; }

    void prepareForReuse() override;
    void resetPlayer();
    /// Mutes it, starts it and turns off its waiting to minimise stalling.
    void setPlayer(std::shared_ptr<media::Player> player);
    const std::shared_ptr<media::Player>& player() const { return player_; }

    std::shared_ptr<ui::ImageView> videoView;
    foundation::NotificationObserver playerObserver;
    std::shared_ptr<media::PlayerLayer> playerLayer;

private:
    std::shared_ptr<media::Player> player_;
};

}  // namespace kartova

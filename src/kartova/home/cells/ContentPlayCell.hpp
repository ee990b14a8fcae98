#pragma once

#include "kartova/home/cells/KovaPromoCell.hpp"
#include "kartova/richcontent/YouTubePlayerView.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova {

/// The video banners section: the section's videos played inline one after the other, muted
/// from the start, with a cover until playback starts, a mute toggle and a tap action. A video
/// never plays while its cell is off screen.
class ContentPlayCell : public ui::CollectionViewCell, public YouTubePlayerDelegate {
public:
    /// Where the video service keeps its thumbnails ("<host>/vi/<id>/0.jpg").
    static constexpr const char* kThumbnailHost = "https://img.youtube.com";

    ContentPlayCell();
    ~ContentPlayCell() override;
    /// The cover picture's address of a video.
    static std::string thumbnailURL(const std::string& videoId);
    const char* typeName() const override { return "ContentPlayCell"; }
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> coverImageView;
    std::shared_ptr<YouTubePlayerViewLinkless> youtubePlayer;
    std::shared_ptr<ui::Button> muteButton;
    std::shared_ptr<ui::View> videoTapArea;
    std::vector<std::string> videoIds;
    bool dataIsFetched = false;
    long currentVideoIndex = 0;
    bool isMuted = true;
    std::shared_ptr<HPVideoBannersSectionSettings> videoSection;
    std::vector<std::shared_ptr<SectionData>> videoData;
    ContentPlayCellDelegate* delegate = nullptr;

    virtual void setupCell(const std::shared_ptr<HPVideoBannersSectionSettings>& settings);
    virtual void videoAction();
    virtual void toggleYoutubePlayer();
    virtual void muteAction();
    /// Whether the home page shows this cell now.
    virtual bool isVisible() const;
    /// The screen's calls as the cell comes on and goes off screen.
    void play();
    void pause();

    /// Playback that ducks other audio and may use Bluetooth, then activation; each failure is
    /// logged.
    virtual void configureAudioSession();

    void playerReady(YouTubePlayerView& player) override;
    void playerStateChanged(YouTubePlayerView& player, YouTubePlayerState state) override;

private:
    void loadNextVideo();
    void setFirstCoverImage(const std::string& id);
};

}  // namespace kartova

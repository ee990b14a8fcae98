#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::ui {
class Image;
}

namespace kartova::web {

class PlayerFace;
class WebView;

/// The video player page as a web view shows it: it answers the page's player commands
/// ("player.playVideo();", "player.getCurrentTime();", ...) and reports what the player does
/// the way the page does, by navigating to "ytplayer://<event>?data=<value>" links, which reach
/// the web view's should-start hook and navigation delegate.
///
/// Commands that change the state (play, pause, stop) report it after the current main-queue
/// turn, as a page's script would. The test moves the playback on (advance) and fires the
/// page's own events (pageReady, changeQuality, sendEvent). States use the player's numbers:
/// -1 unstarted, 0 ended, 1 playing, 2 paused, 3 buffering.
class PlayerEngine {
public:
    PlayerEngine(WebView& view, std::shared_ptr<WebView*> alive);

    /// The page's answer to `script`; none when it is no player command.
    std::optional<std::string> answer(const std::string& script);

    int state() const { return state_; }
    bool isMuted() const { return muted_; }
    double currentTime() const { return currentTime_; }
    double duration() const { return duration_; }
    void setDuration(double seconds) {
        duration_ = seconds;
        showFace();
    }
    const std::string& quality() const { return quality_; }
    /// Every player command the page ran, without the "player." and the arguments' brackets kept.
    const std::vector<std::string>& commands() const { return commands_; }

    /// The page's script has loaded and the player is ready: "onYouTubeIframeAPIReady", then "onReady".
    /// From then on the view shows the player's face (PlayerFace) over the page.
    void pageReady();
    /// The video's poster, as the video service sends it with the video; none shows the page's black.
    void setPoster(std::shared_ptr<const ui::Image> poster);
    /// The player's face once the page is ready; none before.
    const std::shared_ptr<PlayerFace>& face() const { return face_; }
    /// While playing, the time moves on by `seconds`; reaching the duration ends the video.
    void advance(double seconds);
    void changeQuality(std::string quality);
    /// Sends the event link "ytplayer://<event>" with "?data=<value>" when a value is given.
    void sendEvent(const std::string& event, const std::optional<std::string>& data = std::nullopt);

private:
    void setState(int state);
    void showFace();

    WebView& view_;
    std::shared_ptr<WebView*> alive_;
    int state_ = -1;
    bool muted_ = false;
    double currentTime_ = 0;
    double duration_ = 0;
    std::string quality_ = "default";
    std::vector<std::string> commands_;
    std::shared_ptr<const ui::Image> poster_;
    std::shared_ptr<PlayerFace> face_;
};

}  // namespace kartova::web

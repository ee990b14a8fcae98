#pragma once

#include "ui/views/View.hpp"
#include "web/WebView.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

class YouTubePlayerView;

/// The player's states, with the page's numbers as their text.
enum class YouTubePlayerState { Unstarted, Ended, Playing, Paused, Buffering, Queued };
const char* toString(YouTubePlayerState state);
/// None for a text that is no state's number.
std::optional<YouTubePlayerState> youTubePlayerStateFromString(std::string_view text);

enum class YouTubePlaybackQuality { Small, Medium, Large, HD720, HD1080, HighResolution };
const char* toString(YouTubePlaybackQuality quality);
std::optional<YouTubePlaybackQuality> youTubePlaybackQualityFromString(std::string_view text);

class YouTubePlayerDelegate {
public:
    virtual ~YouTubePlayerDelegate() = default;
    virtual void playerReady(YouTubePlayerView& player) = 0;
    virtual void playerStateChanged(YouTubePlayerView& player, YouTubePlayerState state) = 0;
    virtual void playerQualityChanged(YouTubePlayerView& /*player*/, YouTubePlaybackQuality /*quality*/) {}
};

/// The query of a URL as pairs split at "&" and "=": a pair of two parts or more maps its first
/// part to its second, a later pair wins, nothing is percent-decoded. Empty without a query.
std::map<std::string, std::string> queryStringComponents(std::string_view url);

/// A video of the video service played inline in the SDK's player page ("YTPlayer.html") in a
/// web view. The page reports what the player does through "ytplayer://<event>?data=<value>"
/// links; commands go to it as scripts. Main thread.
class YouTubePlayerView : public ui::View, public web::WebViewDelegate {
public:
    YouTubePlayerView();
    const char* typeName() const override { return "YouTubePlayerView"; }
    void layoutSubviews() override;

    /// Held weakly: the player's owner outlives it or clears it.
    YouTubePlayerDelegate* delegate = nullptr;
    /// Put into the parameters of the next load ("playsinline": 1, ...).
    std::map<std::string, int> playerVars;
    /// The page's programming interface reported that it loaded; never goes back to false.
    bool ready() const { return ready_; }
    YouTubePlayerState playerState() const { return playerState_; }
    YouTubePlaybackQuality playbackQuality() const { return playbackQuality_; }
    const std::shared_ptr<web::WebView>& webView() const { return webView_; }
    /// The id of the video loaded last.
    const std::string& videoId() const { return videoId_; }

    /// Loads the player page for the video with the parameters; the page reports ready again.
    /// An id that is not of the service's form (letters, digits, "-", "_") is refused and logged.
    void loadVideoID(const std::string& videoId);
    /// Whether `videoId` has the service's form: letters, digits, "-" and "_", at least one.
    static bool isVideoID(std::string_view videoId);
    /// The parameters of a load: "height" "101%", "width" "100%", the callbacks and the
    /// player variables ("videoId" is added by loadVideoID).
    std::map<std::string, std::string> playerCallbacks() const;
    /// The parameters as JSON that no text in them can break out of the page's script with.
    std::string serializedParameters(const std::string& videoId) const;

    // Commands, each a script in the page; the result is the page's answer.
    std::string play();
    std::string pause();
    std::string stop();
    std::string mute();
    std::string unMute();
    std::optional<std::string> getCurrentTime();
    std::optional<std::string> getDuration();
    /// Runs a player command ("player.playVideo();") in the page.
    std::string evaluate(const std::string& script);

    bool webViewShouldStartLoadWith(web::WebView& webView, const web::URLRequest& request,
                                    web::NavigationType type) override;

protected:
    /// Turns an event link into the state and the delegate's calls.
    void handleJSEvent(std::string_view url);

private:
    void attachDelegate();

    std::shared_ptr<web::WebView> webView_;
    bool ready_ = false;
    YouTubePlayerState playerState_ = YouTubePlayerState::Unstarted;
    YouTubePlaybackQuality playbackQuality_ = YouTubePlaybackQuality::Small;
    std::string videoId_;
};

/// The player that never leaves its page for the service's watch page, a sign-in page or a
/// social network. The check is on the link's host and path, in any letter case.
class YouTubePlayerViewLinkless : public YouTubePlayerView {
public:
    const char* typeName() const override { return "YouTubePlayerViewLinkless"; }
    /// Whether the host or path of `url` holds one of `texts`, ignoring letter case.
    static bool urlContainsOneOf(std::string_view url, const std::vector<std::string>& texts);
    bool webViewShouldStartLoadWith(web::WebView& webView, const web::URLRequest& request,
                                    web::NavigationType type) override;
};

}  // namespace kartova

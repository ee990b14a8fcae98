#pragma once

// The least of the rich-content video player that the home page's video banners need: the player
// page in a web view, its parameters, its state and its commands. The rich-content subsystem
// grows it into its pages' player.

#include "ui/views/View.hpp"
#include "web/WebView.hpp"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace kartova {

class YouTubePlayerView;

/// The player's states, with the page's numbers as their text.
enum class YouTubePlayerState { Unstarted, Ended, Playing, Paused, Buffering, Queued };
const char* toString(YouTubePlayerState state);

class YouTubePlayerDelegate {
public:
    virtual ~YouTubePlayerDelegate() = default;
    virtual void playerReady(YouTubePlayerView& player) = 0;
    virtual void playerStateChanged(YouTubePlayerView& player, YouTubePlayerState state) = 0;
    virtual void playerQualityChanged(YouTubePlayerView& /*player*/, const std::string& /*quality*/) {}
};

/// A video of the video service played inline in a web page. The page reports what the player
/// does through "ytplayer://<event>?data=<value>" links, which never navigate.
class YouTubePlayerView : public ui::View, public web::WebViewDelegate {
public:
    YouTubePlayerView();
    const char* typeName() const override { return "YouTubePlayerView"; }
    void layoutSubviews() override;

    /// Held weakly: the player's owner outlives it or clears it.
    YouTubePlayerDelegate* delegate = nullptr;
    /// Used for the next page load ("playsinline": 1, ...).
    std::map<std::string, int> playerVars;
    YouTubePlayerState playerState() const { return playerState_; }
    const std::shared_ptr<web::WebView>& webView() const { return webView_; }
    /// The id of the video loaded last.
    const std::string& videoId() const { return videoId_; }

    /// Loads the player page for the video with the parameters; the page reports ready again.
    /// An id that is not of the service's form (letters, digits, "-", "_") is refused and logged.
    void loadVideoID(const std::string& videoId);
    /// Whether `videoId` has the service's form: letters, digits, "-" and "_", at least one.
    static bool isVideoID(std::string_view videoId);
    /// Runs a player command ("player.playVideo();") in the page.
    void evaluate(const std::string& script);

    bool webViewShouldStartLoadWith(web::WebView& webView, const web::URLRequest& request,
                                    web::NavigationType type) override;

protected:
    /// Whether a link that is no player event may leave the page.
    virtual bool allowsOutsideLinks() const { return true; }

private:
    std::shared_ptr<web::WebView> webView_;
    YouTubePlayerState playerState_ = YouTubePlayerState::Unstarted;
    std::string videoId_;
};

/// The player that never leaves its page for an outside link.
class YouTubePlayerViewLinkless : public YouTubePlayerView {
public:
    const char* typeName() const override { return "YouTubePlayerViewLinkless"; }

protected:
    bool allowsOutsideLinks() const override { return false; }
};

}  // namespace kartova

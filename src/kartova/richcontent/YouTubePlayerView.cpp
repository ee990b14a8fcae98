#include "kartova/richcontent/YouTubePlayerView.hpp"

#include "kartova/elements/extensions/URLExtensions.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/Json.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace kartova {

const char* toString(YouTubePlayerState state) {
    switch (state) {
        case YouTubePlayerState::Unstarted: return "-1";
        case YouTubePlayerState::Ended: return "0";
        case YouTubePlayerState::Playing: return "1";
        case YouTubePlayerState::Paused: return "2";
        case YouTubePlayerState::Buffering: return "3";
        case YouTubePlayerState::Queued: return "4";
    }
    return "-1";
}

YouTubePlayerView::YouTubePlayerView() {
    web::WebViewConfiguration configuration;
    configuration.allowsInlineMediaPlayback = true;
    configuration.mediaPlaybackRequiresUserAction = false;
    webView_ = ui::View::make<web::WebView>(ui::Rect{}, configuration);
    webView_->setBackgroundColor(ui::Color::black());
    addSubview(webView_);
}

void YouTubePlayerView::layoutSubviews() {
    ui::View::layoutSubviews();
    webView_->setFrame(bounds());
    if (!webView_->delegate()) {
        webView_->setDelegate(std::static_pointer_cast<YouTubePlayerView>(shared_from_this()));
    }
}

bool YouTubePlayerView::isVideoID(std::string_view videoId) {
    return !videoId.empty() && std::all_of(videoId.begin(), videoId.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

namespace {

// JSON for an inline script: "<", ">", "&" and "/" escaped, so no text in it ends the script
// element or opens a comment or an entity.
std::string scriptSafeJson(const Json& value) {
    const std::string json = value.dump(-1, ' ', /*ensure_ascii=*/true);
    std::string out;
    out.reserve(json.size());
    for (const char c : json) {
        switch (c) {
            case '<': out += "\\u003c"; break;
            case '>': out += "\\u003e"; break;
            case '&': out += "\\u0026"; break;
            case '/': out += "\\u002f"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

void YouTubePlayerView::loadVideoID(const std::string& videoId) {
    // The id comes from the home page document; only the service's own form goes into the page.
    if (!isVideoID(videoId)) {
        Utilities::print("🎬 Video not loaded: the video id is not one of the video service");
        return;
    }
    if (!webView_->delegate()) {
        webView_->setDelegate(std::static_pointer_cast<YouTubePlayerView>(shared_from_this()));
    }
    videoId_ = videoId;
    Json vars = Json::object();
    for (const auto& [name, value] : playerVars) vars[name] = value;
    Json parameters{{"videoId", videoId}, {"playerVars", vars}, {"height", "100%"}, {"width", "100%"}};
    // The page turns the player's callbacks into "ytplayer://" links.
    const std::string html =
        "<html><head><meta name=\"viewport\" content=\"width=device-width,initial-scale=1\"></head>"
        "<body style=\"margin:0\"><div id=\"player\"></div>"
        "<script src=\"https://www.youtube.com/iframe_api\"></script><script>var player;"
        "function send(e,d){window.location.href='ytplayer://'+e+(d===undefined?'':'?data='+d);}"
        "function onYouTubeIframeAPIReady(){player=new YT.Player('player'," +
        scriptSafeJson(parameters) +
        ");player.addEventListener('onReady',function(){send('onReady');});"
        "player.addEventListener('onStateChange',function(e){send('onStateChange',e.data);});"
        "player.addEventListener('onPlaybackQualityChange',function(e){send('onPlaybackQualityChange',e.data);});"
        "send('onYouTubeIframeAPIReady');}</script></body></html>";
    playerState_ = YouTubePlayerState::Unstarted;
    webView_->loadHTMLString(html, std::string("about:blank"));
}

void YouTubePlayerView::evaluate(const std::string& script) {
    webView_->evaluateJavaScript(script, nullptr);
}

bool YouTubePlayerView::webViewShouldStartLoadWith(web::WebView&, const web::URLRequest& request, web::NavigationType) {
    const auto url = request.url.value_or("");
    if (!url.starts_with("ytplayer://")) return allowsOutsideLinks() || url.starts_with("about:");
    const auto rest = url.substr(std::string_view("ytplayer://").size());
    const auto event = rest.substr(0, rest.find('?'));
    std::string data;
    if (const auto params = urlParams(url)) {
        if (const auto found = params->find("data"); found != params->end()) data = found->second;
    }
    if (event == "onReady") {
        if (delegate) delegate->playerReady(*this);
    } else if (event == "onStateChange") {
        static const std::map<std::string, YouTubePlayerState> states{
            {"-1", YouTubePlayerState::Unstarted}, {"0", YouTubePlayerState::Ended},   {"1", YouTubePlayerState::Playing},
            {"2", YouTubePlayerState::Paused},     {"3", YouTubePlayerState::Buffering}, {"4", YouTubePlayerState::Queued}};
        if (const auto found = states.find(data); found != states.end()) {
            playerState_ = found->second;
            if (delegate) delegate->playerStateChanged(*this, playerState_);
        }
    } else if (event == "onPlaybackQualityChange") {
        if (delegate) delegate->playerQualityChanged(*this, data);
    }
    return false;
}

}  // namespace kartova

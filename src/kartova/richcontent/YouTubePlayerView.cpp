#include "kartova/richcontent/YouTubePlayerView.hpp"

#include "kartova/util/SdkBundle.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/views/ScrollView.hpp"

#include "foundation/Json.hpp"
#include "ui/views/ScrollView.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace kartova {

namespace {

constexpr std::string_view kPlayerEventScheme = "ytplayer://";
constexpr std::string_view kPlayerPageFile = "YTPlayer.html";

std::string playerLowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// JSON for an inline script: "<", ">", "&" and "/" escaped, so no text in it ends the script
// element or opens a comment or an entity.
std::string playerScriptSafeJson(const Json& value) {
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

std::optional<std::string> playerPageHTMLText() {
    for (const auto& entry : sdkbundle::entries()) {
        if (entry.fileName == kPlayerPageFile) return std::string(entry.bytes.begin(), entry.bytes.end());
    }
    return std::nullopt;
}

}  // namespace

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

std::optional<YouTubePlayerState> youTubePlayerStateFromString(std::string_view text) {
    for (const auto state : {YouTubePlayerState::Unstarted, YouTubePlayerState::Ended, YouTubePlayerState::Playing,
                             YouTubePlayerState::Paused, YouTubePlayerState::Buffering, YouTubePlayerState::Queued}) {
        if (text == toString(state)) return state;
    }
    return std::nullopt;
}

const char* toString(YouTubePlaybackQuality quality) {
    switch (quality) {
        case YouTubePlaybackQuality::Small: return "small";
        case YouTubePlaybackQuality::Medium: return "medium";
        case YouTubePlaybackQuality::Large: return "large";
        case YouTubePlaybackQuality::HD720: return "hd720";
        case YouTubePlaybackQuality::HD1080: return "hd1080";
        case YouTubePlaybackQuality::HighResolution: return "highres";
    }
    return "small";
}

std::optional<YouTubePlaybackQuality> youTubePlaybackQualityFromString(std::string_view text) {
    for (const auto quality : {YouTubePlaybackQuality::Small, YouTubePlaybackQuality::Medium, YouTubePlaybackQuality::Large,
                               YouTubePlaybackQuality::HD720, YouTubePlaybackQuality::HD1080,
                               YouTubePlaybackQuality::HighResolution}) {
        if (text == toString(quality)) return quality;
    }
    return std::nullopt;
}

std::map<std::string, std::string> queryStringComponents(std::string_view url) {
    std::map<std::string, std::string> pairs;
    const auto mark = url.find('?');
    if (mark == std::string_view::npos) return pairs;
    std::string_view query = url.substr(mark + 1);
    if (const auto hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const auto eq = pair.find('=');
        if (eq != std::string_view::npos) {
            const std::string_view value = pair.substr(eq + 1);
            pairs[std::string(pair.substr(0, eq))] = std::string(value.substr(0, value.find('=')));
        }
        if (amp == std::string_view::npos) break;
        query = query.substr(amp + 1);
    }
    return pairs;
}

YouTubePlayerView::YouTubePlayerView() {
    web::WebViewConfiguration configuration;
    configuration.allowsInlineMediaPlayback = true;
    configuration.mediaPlaybackRequiresUserAction = false;
    webView_ = ui::View::make<web::WebView>(ui::Rect{}, configuration);
    webView_->setBackgroundColor(ui::Color::black());
    webView_->scrollView()->setScrollEnabled(false);
    addSubview(webView_);
}

void YouTubePlayerView::attachDelegate() {
    if (!webView_->delegate()) webView_->setDelegate(std::static_pointer_cast<YouTubePlayerView>(shared_from_this()));
}

void YouTubePlayerView::layoutSubviews() {
    ui::View::layoutSubviews();
    webView_->setFrame(bounds());
    attachDelegate();
}

bool YouTubePlayerView::isVideoID(std::string_view videoId) {
    return !videoId.empty() && std::all_of(videoId.begin(), videoId.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

std::map<std::string, std::string> YouTubePlayerView::playerCallbacks() const {
    return {{"onReady", "onReady"},
            {"onStateChange", "onStateChange"},
            {"onPlaybackQualityChange", "onPlaybackQualityChange"},
            {"onError", "onPlayerError"}};
}

Json YouTubePlayerView::parameters() const {
    Json vars = Json::object();
    for (const auto& [name, value] : playerVars) vars[name] = value;
    Json events = Json::object();
    for (const auto& [name, callback] : playerCallbacks()) events[name] = callback;
    return Json{{"playerVars", vars}, {"events", events}, {"height", "101%"}, {"width", "100%"}};
}

std::string YouTubePlayerView::serializedParameters(const std::string& videoId) const {
    Json made = parameters();
    made["videoId"] = videoId;
    return playerScriptSafeJson(made);
}

bool YouTubePlayerView::loadPlayerPage(const std::string& json) {
    auto html = playerPageHTMLText();
    if (!html) {
        Utilities::print("[YouTubePlayer]", "Lookup error: no HTML file found for path", std::string(kPlayerPageFile));
        return false;
    }
    attachDelegate();
    for (auto at = html->find("%@"); at != std::string::npos; at = html->find("%@", at + json.size())) {
        html->replace(at, 2, json);
    }
    webView_->loadHTMLString(std::move(*html), std::string("about:blank"));
    return true;
}

void YouTubePlayerView::loadVideoID(const std::string& videoId) {
    // The id comes from the catalogue or the home page document; only the service's own form
    // goes into the page.
    if (!isVideoID(videoId)) {
        Utilities::print("🎬 Video not loaded: the video id is not one of the video service");
        return;
    }
    if (!loadPlayerPage(serializedParameters(videoId))) return;
    videoId_ = videoId;
    playlistId_.clear();
}

std::optional<std::string> YouTubePlayerView::videoIDFromURL(std::string_view url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    const auto scheme = playerLowered(url.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https") return std::nullopt;
    std::string_view rest = url.substr(schemeEnd + 3);
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
    const auto hostEnd = rest.find_first_of("/?");
    std::string host = playerLowered(rest.substr(0, hostEnd));
    const std::string_view pathAndQuery = hostEnd == std::string_view::npos ? std::string_view{} : rest.substr(hostEnd);
    const std::string_view path = pathAndQuery.substr(0, pathAndQuery.find('?'));
    for (const std::string_view prefix : {"www.", "m."}) {
        if (host.starts_with(prefix)) host.erase(0, prefix.size());
    }
    std::optional<std::string> id;
    const auto segmentAfter = [&path](std::string_view prefix) -> std::optional<std::string> {
        if (!path.starts_with(prefix)) return std::nullopt;
        const auto segment = path.substr(prefix.size());
        return std::string(segment.substr(0, segment.find('/')));
    };
    if (host == "youtu.be") {
        id = segmentAfter("/");
    } else if (host == "youtube.com" || host == "youtube-nocookie.com") {
        if (path == "/watch") {
            const auto pairs = queryStringComponents(pathAndQuery);
            if (const auto v = pairs.find("v"); v != pairs.end()) id = v->second;
        }
        for (const std::string_view prefix : {"/embed/", "/v/", "/shorts/"}) {
            if (!id) id = segmentAfter(prefix);
        }
    }
    if (!id || !isVideoID(*id)) return std::nullopt;
    return id;
}

void YouTubePlayerView::loadVideoURL(std::string_view url) {
    const auto id = videoIDFromURL(url);
    if (!id) {
        Utilities::print("🎬 Video not loaded: the link is not one of the video service's videos");
        return;
    }
    loadVideoID(*id);
}

void YouTubePlayerView::loadPlaylistID(const std::string& playlistId) {
    if (!isVideoID(playlistId)) {
        Utilities::print("🎬 Playlist not loaded: the playlist id is not one of the video service");
        return;
    }
    Json made = parameters();
    made["playerVars"]["listType"] = "playlist";
    made["playerVars"]["list"] = playlistId;
    if (!loadPlayerPage(playerScriptSafeJson(made))) return;
    playlistId_ = playlistId;
    videoId_.clear();
}

void YouTubePlayerView::clear() {
    webView_->stopLoading();
    webView_->loadHTMLString(std::string(), std::string("about:blank"));
    videoId_.clear();
    playlistId_.clear();
}

std::string YouTubePlayerView::evaluate(const std::string& script) { return webView_->stringByEvaluatingJavaScript(script); }

std::string YouTubePlayerView::play() { return evaluate("player.playVideo();"); }
std::string YouTubePlayerView::pause() { return evaluate("player.pauseVideo();"); }
std::string YouTubePlayerView::stop() { return evaluate("player.stopVideo();"); }
std::string YouTubePlayerView::mute() { return evaluate("player.mute();"); }
std::string YouTubePlayerView::unMute() { return evaluate("player.unMute();"); }
std::string YouTubePlayerView::previousVideo() { return evaluate("player.previousVideo();"); }
std::string YouTubePlayerView::nextVideo() { return evaluate("player.nextVideo();"); }

std::string YouTubePlayerView::seekTo(float seconds, bool seekAhead) {
    if (!std::isfinite(seconds)) return {};
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, std::max(seconds, 0.0f));
    if (error != std::errc()) return {};
    return evaluate("player.seekTo(" + std::string(text, end) + ", " + (seekAhead ? "true" : "false") + ");");
}

std::optional<std::string> YouTubePlayerView::getCurrentTime() {
    auto result = evaluate("player.getCurrentTime();");
    if (result.empty()) return std::nullopt;
    return result;
}

std::optional<std::string> YouTubePlayerView::getDuration() {
    auto result = evaluate("player.getDuration();");
    if (result.empty()) return std::nullopt;
    return result;
}

void YouTubePlayerView::handleJSEvent(std::string_view url) {
    const auto rest = url.substr(kPlayerEventScheme.size());
    const auto host = rest.substr(0, std::min(rest.find('?'), rest.find('/')));
    if (host.empty()) return;
    const auto pairs = queryStringComponents(url);
    const auto data = pairs.find("data");
    if (host == "onYouTubeIframeAPIReady") {
        ready_ = true;
    } else if (host == "onReady") {
        if (delegate) delegate->playerReady(*this);
    } else if (host == "onStateChange") {
        if (data == pairs.end()) return;
        if (const auto state = youTubePlayerStateFromString(data->second)) {
            playerState_ = *state;
            if (delegate) delegate->playerStateChanged(*this, *state);
        }
    } else if (host == "onPlaybackQualityChange") {
        if (data == pairs.end()) return;
        if (const auto quality = youTubePlaybackQualityFromString(data->second)) {
            playbackQuality_ = *quality;
            if (delegate) delegate->playerQualityChanged(*this, *quality);
        }
    }
}

bool YouTubePlayerView::webViewShouldStartLoadWith(web::WebView&, const web::URLRequest& request, web::NavigationType) {
    if (!request.url) return true;
    if (playerLowered(request.url->substr(0, kPlayerEventScheme.size())) == kPlayerEventScheme) handleJSEvent(*request.url);
    return true;
}

bool YouTubePlayerViewLinkless::urlContainsOneOf(std::string_view url, const std::vector<std::string>& texts) {
    // Host and path only (with the query's "?" kept as a mark): a blocked word in a query value
    // is no navigation to a blocked place.
    std::string_view rest = url;
    if (const auto scheme = rest.find("://"); scheme != std::string_view::npos) rest = rest.substr(scheme + 3);
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
    std::string checked(rest.substr(0, rest.find('?')));
    if (rest.find('?') != std::string_view::npos) checked += '?';
    checked = playerLowered(checked);
    return std::any_of(texts.begin(), texts.end(), [&checked](const std::string& text) {
        return checked.find(playerLowered(text)) != std::string::npos;
    });
}

bool YouTubePlayerViewLinkless::webViewShouldStartLoadWith(web::WebView& webView, const web::URLRequest& request,
                                                          web::NavigationType type) {
    const bool allowed = YouTubePlayerView::webViewShouldStartLoadWith(webView, request, type);
    if (!request.url) return false;
    if (urlContainsOneOf(*request.url, {"watch", "/signin?", "twitter", "facebook"})) return false;
    return allowed;
}

}  // namespace kartova

#include "web/PlayerEngine.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "web/PlayerFace.hpp"
#include "web/WebView.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <regex>

namespace kartova::web {
namespace {

std::string numberText(double value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string percentEncoded(const std::string& text) {
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

PlayerEngine::PlayerEngine(WebView& view, std::shared_ptr<WebView*> alive) : view_(view), alive_(std::move(alive)) {}

std::optional<std::string> PlayerEngine::answer(const std::string& script) {
    static const std::regex command(R"(^\s*player\.([A-Za-z]+)\((.*)\)\s*;?\s*$)");
    std::smatch match;
    if (!std::regex_match(script, match, command)) return std::nullopt;
    const std::string name = match[1];
    const std::string arguments = match[2];
    commands_.push_back(arguments.empty() ? name : name + "(" + arguments + ")");

    if (name == "playVideo") setState(1);
    else if (name == "pauseVideo") setState(2);
    else if (name == "stopVideo") {
        currentTime_ = 0;
        setState(-1);
    } else if (name == "mute") muted_ = true;
    else if (name == "unMute") muted_ = false;
    else if (name == "isMuted") return muted_ ? "true" : "false";
    else if (name == "getCurrentTime") return numberText(currentTime_);
    else if (name == "getDuration") return numberText(duration_);
    else if (name == "getPlayerState") return std::to_string(state_);
    else if (name == "getPlaybackQuality") return quality_;
    else if (name == "seekTo") {
        double seconds = 0;
        const auto first = arguments.find_first_not_of(' ');
        if (first != std::string::npos) std::from_chars(arguments.data() + first, arguments.data() + arguments.size(), seconds);
        currentTime_ = std::clamp(seconds, 0.0, duration_ > 0 ? duration_ : seconds);
        showFace();
    }
    // Commands without a value give the script's undefined, which reads as the empty text.
    return std::string();
}

void PlayerEngine::setState(int state) {
    if (state_ == state) return;
    state_ = state;
    showFace();
    dispatch::DispatchQueue::main().async([this, weak = std::weak_ptr(alive_), state] {
        if (weak.expired()) return;
        sendEvent("onStateChange", std::to_string(state));
    });
}

void PlayerEngine::pageReady() {
    if (!face_) {
        face_ = ui::View::make<PlayerFace>();
        view_.addSubview(face_);
        view_.setNeedsLayout();
    }
    showFace();
    sendEvent("onYouTubeIframeAPIReady");
    sendEvent("onReady");
}

void PlayerEngine::setPoster(std::shared_ptr<const ui::Image> poster) {
    poster_ = std::move(poster);
    showFace();
}

void PlayerEngine::showFace() {
    if (!face_) return;
    face_->setFrame(view_.bounds());
    face_->show(state_, currentTime_, duration_, poster_);
}

void PlayerEngine::advance(double seconds) {
    if (state_ != 1) return;
    currentTime_ += seconds;
    if (duration_ > 0 && currentTime_ >= duration_) {
        currentTime_ = duration_;
        setState(0);
    }
    showFace();
}

void PlayerEngine::changeQuality(std::string quality) {
    quality_ = std::move(quality);
    sendEvent("onPlaybackQualityChange", quality_);
}

void PlayerEngine::sendEvent(const std::string& event, const std::optional<std::string>& data) {
    std::string url = "ytplayer://" + event;
    if (data) url += "?data=" + percentEncoded(*data);
    view_.navigate(std::move(url), NavigationType::other);
}

}  // namespace kartova::web

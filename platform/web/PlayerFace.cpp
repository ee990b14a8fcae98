#include "web/PlayerFace.hpp"

#include "ui/controls/ImageView.hpp"
#include "ui/layers/Path.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/Bidi.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kartova::web {
namespace {

constexpr double kPlayWidth = 68;
constexpr double kPlayHeight = 48;
constexpr double kBarHeight = 4;
constexpr double kBarMargin = 12;
constexpr double kShadeHeight = 44;
// The service's own red, on the control and on the part played.
const ui::Color kPlayerRed{0.93, 0.0, 0.0, 1};

}  // namespace

PlayerFace::PlayerFace()
    : poster_(ui::View::make<ui::ImageView>()),
      play_(ui::View::make<ui::View>()),
      triangle_(ui::ShapeLayer::create()),
      track_(ui::View::make<ui::View>()),
      played_(ui::View::make<ui::View>()),
      shade_(ui::View::make<ui::View>()),
      time_(ui::View::make<ui::Label>()) {
    setUserInteractionEnabled(false);
    setClipsToBounds(true);
    // A video's time reads left to right whatever the page around the player reads.
    setSemanticContentAttribute(ui::SemanticContentAttribute::forceLeftToRight);
    poster_->setContentMode(ui::ContentMode::scaleAspectFill);
    poster_->setClipsToBounds(true);
    poster_->setAccessibilityIdentifier("videoPlayer_poster");
    addSubview(poster_);

    // A dark band behind the bar keeps the time readable over a light poster.
    shade_->setBackgroundColor(ui::Color{0, 0, 0, 0.45});
    addSubview(shade_);

    play_->setBackgroundColor(kPlayerRed);
    play_->layer().setCornerRadius(12);
    play_->setAccessibilityIdentifier("videoPlayer_play");
    triangle_->setFillColor(ui::Color::white());
    play_->layer().addSublayer(triangle_);
    addSubview(play_);

    track_->setBackgroundColor(ui::Color{1, 1, 1, 0.35});
    track_->layer().setCornerRadius(kBarHeight / 2);
    track_->setAccessibilityIdentifier("videoPlayer_progress");
    played_->setBackgroundColor(kPlayerRed);
    played_->layer().setCornerRadius(kBarHeight / 2);
    track_->addSubview(played_);
    addSubview(track_);

    time_->setFont(ui::Font::system(13, ui::FontWeight::semibold));
    time_->setTextColor(ui::Color::white());
    time_->setTextAlignment(ui::TextAlignment::left);
    time_->setAccessibilityIdentifier("videoPlayer_time");
    addSubview(time_);
}

std::string PlayerFace::clockText(double seconds) {
    const long whole = std::max(0L, static_cast<long>(std::floor(seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

void PlayerFace::show(int state, double currentTime, double duration, std::shared_ptr<const ui::Image> poster) {
    const bool playing = state == 1 || state == 3;
    poster_->setImage(std::move(poster));
    poster_->setHidden(!poster_->image());
    play_->setHidden(playing);
    track_->setHidden(playing);
    shade_->setHidden(playing);
    time_->setHidden(playing || duration <= 0);
    time_->setText(ui::leftToRightIsolate(clockText(currentTime) + " / " + clockText(duration)));
    fraction_ = duration > 0 ? std::clamp(currentTime / duration, 0.0, 1.0) : 0;
    setNeedsLayout();
}

void PlayerFace::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    poster_->setFrame(bounds());
    play_->setFrame({(size.width - kPlayWidth) / 2, (size.height - kPlayHeight) / 2, kPlayWidth, kPlayHeight});
    triangle_->setFrame({0, 0, kPlayWidth, kPlayHeight});
    ui::Path sign;
    sign.moveTo({kPlayWidth / 2 - 9, kPlayHeight / 2 - 11})
        .lineTo({kPlayWidth / 2 + 13, kPlayHeight / 2})
        .lineTo({kPlayWidth / 2 - 9, kPlayHeight / 2 + 11})
        .close();
    triangle_->setPath(sign);
    shade_->setFrame({0, 0, size.width, kShadeHeight});
    // The bar runs the way the video's time does, from the left, in every language.
    const double barWidth = std::max(0.0, size.width - 2 * kBarMargin);
    time_->setFrame({kBarMargin, 6, barWidth, 18});
    track_->setFrame({kBarMargin, 30, barWidth, kBarHeight});
    played_->setFrame({0, 0, barWidth * fraction_, kBarHeight});
}

}  // namespace kartova::web

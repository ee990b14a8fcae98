#include "kartova/richcontent/PlaybackButton.hpp"

#include "ui/animation/Animation.hpp"

namespace kartova {

namespace {

// The sign's value of each state: the play sign while pausing, the pause sign otherwise.
double playbackValueOf(PlaybackButtonState state) { return state == PlaybackButtonState::pausing ? 1.0 : 0.0; }

}  // namespace

std::optional<PlaybackButtonState> playbackButtonStateFromRawValue(int rawValue) {
    if (rawValue < 0 || rawValue > 3) return std::nullopt;
    return static_cast<PlaybackButtonState>(rawValue);
}

PlaybackLayer::PlaybackLayer(const PlaybackLayer& other)
    : ui::ShapeLayer(),
      adjustMarginValue(other.adjustMarginValue),
      contentEdgeInsets(other.contentEdgeInsets),
      buttonState(other.buttonState),
      playbackValue(other.playbackValue),
      pausingColor(other.pausingColor),
      playingColor(other.playingColor),
      pendingColor(other.pendingColor) {}

ui::Color PlaybackLayer::color(PlaybackButtonState state) const {
    switch (state) {
        case PlaybackButtonState::none: return ui::Color::white();
        case PlaybackButtonState::pausing: return pausingColor;
        case PlaybackButtonState::playing: return playingColor;
        case PlaybackButtonState::pending: return pendingColor;
    }
    return ui::Color::white();
}

std::optional<ui::Path> PlaybackLayer::signPath(const ui::Size& size, double v) const {
    if (buttonState == PlaybackButtonState::none) return std::nullopt;
    const double l = contentEdgeInsets.left;
    const double t = contentEdgeInsets.top;
    const double cw = size.width - 2 * l;
    const double ch = size.height - 2 * t;
    const double m = adjustMarginValue;
    const double a = (cw / 8) * (1 + v * (m - 1));
    const double b = (cw / 4) * (1 + v);
    ui::Path path;
    path.moveTo({l + a, t})
        .lineTo({l + a + b, t + v * ch / 4})
        .lineTo({l + a + b, t + ch - v * ch / 4})
        .lineTo({l + a, t + ch})
        .close();
    path.moveTo({l + cw / 2 + a, t + v * ch / 4})
        .lineTo({l + cw / 2 + a + b, t + v * ch / 2})
        .lineTo({l + cw / 2 + a + b, t + ch - v * ch / 2})
        .lineTo({l + cw / 2 + a, t + ch - v * ch / 4})
        .close();
    return path;
}

void PlaybackLayer::display() {
    setFillRule(ui::FillRule::nonZero);
    setFillColor(color(buttonState));
    setPath(signPath(bounds().size, playbackValue));
    ui::ShapeLayer::display();
}

void PlaybackLayer::setButtonState(PlaybackButtonState state, bool animated) {
    const double from = playbackValue;
    const double to = playbackValueOf(state);
    buttonState = state;
    if (!animated || from == to || state == PlaybackButtonState::none) {
        removeAnimation(animationKey);
        playbackValue = to;
        display();
        return;
    }
    // The sign's points move linearly with the value, so blending the two paths point by
    // point is the value's own animation.
    const ui::Path target = signPath(bounds().size, to).value_or(ui::Path{});
    ui::BasicAnimation morph("path");
    morph.fromValue = signPath(bounds().size, from).value_or(ui::Path{});
    morph.toValue = target;
    morph.duration = playbackAnimationDuration;
    std::weak_ptr<ui::Layer> weakSelf = weak_from_this();
    morph.onStop = [weakSelf, to](bool finished) {
        if (const auto self = std::static_pointer_cast<PlaybackLayer>(weakSelf.lock())) self->animationFinished(to, finished);
    };
    playbackValue = to;
    setPath(target);
    addAnimation(morph, animationKey);
}

void PlaybackLayer::animationFinished(double toValue, bool finished) {
    if (!finished) return;
    if (animation(animationKey)) removeAnimation(animationKey);
    playbackValue = toValue;
    setNeedsDisplay();
}

PlaybackButton::PlaybackButton(const ui::Rect& frame) : ui::Button(frame) { addPlaybackLayer(); }

void PlaybackButton::addPlaybackLayer() {
    auto made = std::make_shared<PlaybackLayer>();
    made->setFrame(bounds());
    made->adjustMarginValue = adjustMargin;
    made->contentEdgeInsets = ui::Button::contentEdgeInsets();
    made->playbackValue = 1.0;
    const auto tint = tintColor();
    made->pausingColor = tint;
    made->playingColor = tint;
    made->pendingColor = tint;
    made->playbackAnimationDuration = duration;
    made->display();
    playbackLayer = made;
    layer().addSublayer(made);
}

PlaybackButtonState PlaybackButton::buttonState() const {
    return playbackLayer ? playbackLayer->buttonState : PlaybackButtonState::none;
}

void PlaybackButton::setButtonState(PlaybackButtonState state, bool animated) {
    if (playbackLayer) playbackLayer->setButtonState(state, animated);
}

void PlaybackButton::setButtonColor(const ui::Color& color) {
    if (!playbackLayer) return;
    playbackLayer->pausingColor = color;
    playbackLayer->playingColor = color;
    playbackLayer->pendingColor = color;
    playbackLayer->display();
}

void PlaybackButton::setButtonColor(const ui::Color& color, PlaybackButtonState state) {
    if (!playbackLayer) return;
    switch (state) {
        case PlaybackButtonState::pausing: playbackLayer->pausingColor = color; break;
        case PlaybackButtonState::playing: playbackLayer->playingColor = color; break;
        case PlaybackButtonState::pending: playbackLayer->pendingColor = color; break;
        case PlaybackButtonState::none: break;
    }
    playbackLayer->display();
}

void PlaybackButton::setContentEdgeInsets(ui::EdgeInsets insets) {
    ui::Button::setContentEdgeInsets(insets);
    if (playbackLayer) playbackLayer->contentEdgeInsets = ui::Button::contentEdgeInsets();
}

}  // namespace kartova

#pragma once

#include "ui/controls/Button.hpp"
#include "ui/layers/ShapeLayers.hpp"

#include <memory>
#include <optional>

namespace kartova {

/// What the sign shows and in which colour.
enum class PlaybackButtonState : int { none = 0, pausing = 1, playing = 2, pending = 3 };
/// None above 3.
std::optional<PlaybackButtonState> playbackButtonStateFromRawValue(int rawValue);

/// The play/pause sign as one filled path whose shape follows `playbackValue`: 0 is the pause
/// sign (two bars), 1 the play sign (a triangle), values between morph one into the other.
class PlaybackLayer : public ui::ShapeLayer {
public:
    static constexpr const char* animationKey = "playbackLayerAnimation";

    PlaybackLayer() = default;
    /// A copy of `other`'s look, without its animation duration.
    explicit PlaybackLayer(const PlaybackLayer& other);

    double adjustMarginValue = 0;
    ui::EdgeInsets contentEdgeInsets{};
    PlaybackButtonState buttonState = PlaybackButtonState::pausing;
    double playbackValue = 1.0;
    ui::Color pausingColor = ui::Color::white();
    ui::Color playingColor = ui::Color::white();
    ui::Color pendingColor = ui::Color::white();
    double playbackAnimationDuration = 0.24;

    /// The fill colour of a state.
    ui::Color color(PlaybackButtonState state) const;
    /// The sign in a box of `size` for a value; none in state `none`.
    std::optional<ui::Path> signPath(const ui::Size& size, double value) const;
    /// Redraws the sign for the current value and state.
    void display() override;
    /// Moves the sign to the state's value (pausing and pending: the pause sign; playing: the
    /// play sign), animated over the duration under animationKey when asked.
    void setButtonState(PlaybackButtonState state, bool animated);
    /// A finished shape animation leaves its end value as the layer's value.
    void animationFinished(double toValue, bool finished);
};

/// A button that draws its own play/pause sign in a PlaybackLayer tinted like the button.
class PlaybackButton : public ui::Button {
public:
    explicit PlaybackButton(const ui::Rect& frame = {});
    const char* typeName() const override { return "PlaybackButton"; }

    std::shared_ptr<PlaybackLayer> playbackLayer;
    double duration = 0.24;
    double adjustMargin = 1.0;

    PlaybackButtonState buttonState() const;
    void setButtonState(PlaybackButtonState state, bool animated);
    void setButtonColor(const ui::Color& color);
    void setButtonColor(const ui::Color& color, PlaybackButtonState state);
    void addPlaybackLayer();
    /// Also given to the layer; the sign moves at its next redraw.
    void setContentEdgeInsets(ui::EdgeInsets insets);
};

}  // namespace kartova

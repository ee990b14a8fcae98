#pragma once

#include "ui/animation/Animation.hpp"

namespace kartova::ui {

/// A layer transition of the fade kind: added to a layer (under a key of the caller's, say
/// "imageTransition"), it makes whatever the layer shows next come in by fading over the
/// transition's duration, on the main clock, with the animation's timing function (linear when
/// none). The headless layer keeps no picture of what it showed before, so the new state fades
/// in from transparent rather than from the old picture; the timing and the completion are the
/// toolkit's.
class FadeTransition : public Animation {
public:
    FadeTransition() = default;
    explicit FadeTransition(double seconds) { duration = seconds; }
    std::shared_ptr<Animation> clone() const override { return std::make_shared<FadeTransition>(*this); }

    /// The share of the new state shown at parent time `parentTime` (1 outside the transition).
    double progress(double parentTime) const;
    void apply(Layer& target, double parentTime) const override;
    std::vector<std::string> keyPaths() const override { return {"opacity"}; }
};

}  // namespace kartova::ui

#pragma once

// The stack of open view animation blocks. Internal to the view layer (views and property
// animators); not for callers.

#include "ui/animation/Animation.hpp"
#include "ui/animation/MediaTimingFunction.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kartova::ui {

class Layer;

namespace detail {

struct KeyframeRecord {
    std::weak_ptr<Layer> layer;
    std::string key;
    AnimValue from;
    AnimValue to;
    double start;
    double duration;
};

struct AnimationContext {
    enum class Kind { basic, spring, keyframes, disabled };
    Kind kind = Kind::basic;
    double duration = 0;
    double delay = 0;
    unsigned options = 0;
    double dampingRatio = 1;
    double velocity = 0;
    std::optional<MediaTimingFunction> customTiming;
    // Key frames: the window of the keyframe being recorded.
    double keyframeStart = 0;
    double keyframeDuration = 1;
    std::vector<KeyframeRecord>* records = nullptr;
    // Property animators: the animations made, kept running at their end when asked.
    std::vector<std::pair<std::weak_ptr<Layer>, std::string>>* capture = nullptr;
    bool holdAtEnd = false;
};

std::vector<AnimationContext>& animationContexts();

/// Builds the animation a view property change gets in `context`, or nullptr for none.
std::shared_ptr<Animation> makeViewAnimation(const AnimationContext& context, Layer& layer, std::string_view key,
                                             const AnimValue& from, const AnimValue& to);

}  // namespace detail
}  // namespace kartova::ui

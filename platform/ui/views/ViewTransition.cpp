#include "ui/views/ViewTransition.hpp"

#include "dispatch/MainQueue.hpp"
#include "ui/animation/FadeTransition.hpp"

namespace kartova::ui {

namespace {

constexpr unsigned kTransitionMask = 7u << 20;
constexpr unsigned kCurveMask = 3u << 16;

}  // namespace

void transitionWithView(View& view, double duration, unsigned options, const View::Block& animations,
                        View::Completion completion) {
    if (animations) View::performWithoutAnimation(animations);
    if ((options & kTransitionMask) != transitionCrossDissolve || duration <= 0) {
        dispatch::MainQueue::shared().async([completion = std::move(completion)] {
            if (completion) completion(true);
        });
        return;
    }
    FadeTransition fade(duration);
    fade.timingFunction = timingFunctionFor(static_cast<AnimationCurve>((options & kCurveMask) >> 16));
    fade.runtime.blocksInteraction = (options & animationAllowUserInteraction) == 0;
    if (completion) fade.onStop = std::move(completion);
    view.layer().addAnimation(fade, kViewTransitionKey);
}

}  // namespace kartova::ui

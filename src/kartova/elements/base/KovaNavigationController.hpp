#pragma once

#include "kartova/elements/extensions/TransitionAnimators.hpp"
#include "ui/controllers/NavigationController.hpp"

#include <memory>

namespace kartova {

/// The navigation controller of the SDK's screen stacks. It carries the direction of the next
/// push, which the directional segues set before they push.
class KovaNavigationController : public ui::NavigationController {
public:
    /// The transition animator reads the same directions.
    using AnimationDirection = TransitionAnimator::AnimationDirection;

    explicit KovaNavigationController(std::shared_ptr<ui::ViewController> root = nullptr);
    const char* typeName() const override { return "KovaNavigationController"; }

    virtual AnimationDirection animate() const { return animate_; }
    virtual void setAnimate(AnimationDirection direction) { animate_ = direction; }

    /// Sets the direction on `source`'s navigation controller when it is one of these, then pushes
    /// `destination` animated (what the directional segues do).
    static void pushWithDirection(ui::ViewController& source, std::shared_ptr<ui::ViewController> destination,
                                  AnimationDirection direction);

private:
    AnimationDirection animate_ = AnimationDirection::fromLeft;
};

}  // namespace kartova

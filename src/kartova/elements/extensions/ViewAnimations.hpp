#pragma once

#include "ui/views/View.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace kartova {


/// Stands for "no custom view": callers test a returned view for this class.
class EmptyView : public ui::View {
public:
    using ui::View::View;
    const char* typeName() const override { return "EmptyView"; }
};

/// Animations that answer a shopper's touch, and keyboard focus checks. Main thread.
namespace ViewAnimations {

/// Shakes the view 5 points left and right `times` times (0.14 s each; the layer's "position"
/// animation, so a new shake replaces a running one) with the error haptic; `completion` when it ends.
void shakeFor(ui::View& view, int times, std::function<void()> completion = nullptr);
/// The view's transform to a scale of `scale` in one key frame over `duration`.
void animateSize(ui::View& view, double duration, double scale, unsigned options,
                 std::function<void(bool)> completion = nullptr);
/// A press: the tap haptic, the scale and back; the view's transform is the identity at once.
void animateTap(ui::View& view, double duration, double scale, std::function<void(bool)> completion = nullptr);
/// Closes the keyboard before `action`: when `alternativeCondition` holds, or one of
/// `responders` has the focus, editing in `view` ends and `action` runs once after `delay`
/// seconds (time for the keyboard to go); otherwise `action` runs at once.
void check(ui::View& view, const std::vector<ui::Responder*>& responders, bool alternativeCondition, double delay,
           std::function<void()> action);
/// Whether some view below `view` (not `view` itself) has the focus.
bool isSubviewsFirstResponder(const ui::View& view);

}  // namespace ViewAnimations

}  // namespace kartova

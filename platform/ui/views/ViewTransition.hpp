#pragma once

#include "ui/views/View.hpp"

namespace kartova::ui {

/// The transition kinds of transitionWithView, with the toolkit's bit values; they combine with
/// ViewAnimationOptions (allow-user-interaction, begin-from-current-state, the curves).
inline constexpr unsigned transitionNone = 0;
inline constexpr unsigned transitionCrossDissolve = 5u << 20;

/// The key the transition is added under on the view's layer.
inline constexpr const char* kViewTransitionKey = "transition";

/// Runs `animations` on `view` as one transition: the changes apply at once (not animated) and,
/// with transitionCrossDissolve, the view's new look dissolves in over `duration` on the main
/// clock (a FadeTransition on its layer, ease-in-out unless the options name a curve). Without
/// allow-user-interaction the view takes no touches meanwhile. `completion` runs on a later
/// turn: after the duration with finished = true, or with false when the transition is cut
/// short (removed, replaced by another transition of the view, the view leaving its window).
/// A zero duration or no transition kind completes on the next turn.
void transitionWithView(View& view, double duration, unsigned options, const View::Block& animations,
                        View::Completion completion = nullptr);

}  // namespace kartova::ui

#pragma once

#include "kartova/elements/base/ToastStyle.hpp"

namespace kartova {

/// Where on its superview a toast appears.
enum class ToastPosition { top, center, bottom };

/// The settings toasts are shown with when the caller gives none of its own. The shared
/// instance's style sets the fades, the edge padding of the positions and the whole activity
/// toast; a toast's own style only its box.
class ToastManager {
public:
    virtual ~ToastManager() = default;

    /// The process-wide instance, made on first use (fresh again after a shared-instance reset).
    static ToastManager& shared();

    ToastStyle style;
    bool isTapToDismissEnabled = true;
    /// Off: a new toast shows at once beside those on screen.
    bool isQueueEnabled = false;
    /// Seconds on screen.
    double duration = 3.0;
    ToastPosition position = ToastPosition::bottom;
};

}  // namespace kartova

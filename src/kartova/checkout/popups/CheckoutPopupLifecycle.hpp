#pragma once

namespace kartova {

/// What a bottom popup of the checkout page hears from the page besides being shown: it is
/// raised (again) and it has sunk. A popup that hosts a page or a camera attaches and detaches
/// them here.
class CheckoutPopupLifecycle {
public:
    virtual ~CheckoutPopupLifecycle() = default;
    /// The popup is about to be raised (each time, also when it was made just now).
    virtual void popupWillOpen() {}
    /// Every popup hears this once the popup area has sunk; `wasCurrent` for the one that was up.
    virtual void popupDidHide(bool /*wasCurrent*/) {}
};

}  // namespace kartova

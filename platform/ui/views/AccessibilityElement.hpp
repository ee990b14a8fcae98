#pragma once

#include "ui/core/Geometry.hpp"

#include <optional>
#include <string>

namespace kartova::ui {

class View;

/// What an element is to assistive technologies, as bits.
enum AccessibilityTraits : unsigned {
    accessibilityTraitNone = 0,
    accessibilityTraitButton = 1 << 0,
    accessibilityTraitLink = 1 << 1,
    accessibilityTraitImage = 1 << 2,
    accessibilityTraitSelected = 1 << 3,
    accessibilityTraitStaticText = 1 << 6,
    accessibilityTraitNotEnabled = 1 << 8,
    accessibilityTraitHeader = 1 << 16,
    /// Swipes up and down call accessibilityIncrement and accessibilityDecrement.
    accessibilityTraitAdjustable = 1 << 12,
};

/// A part of a view that assistive technologies treat as an element of its own (say, one handle
/// of a slider), for views that are not one element themselves. The view offers it as an
/// accessibility container (View::accessibilityElementCount and accessibilityElementAt).
class AccessibilityElement {
public:
    explicit AccessibilityElement(View* container) : container_(container) {}
    virtual ~AccessibilityElement() = default;

    /// The view the element belongs to; it outlives its elements.
    View* accessibilityContainer() const { return container_; }

    bool isAccessibilityElement = false;
    std::optional<std::string> accessibilityIdentifier;
    std::optional<std::string> accessibilityLabel;
    std::optional<std::string> accessibilityValue;
    std::optional<std::string> accessibilityHint;
    unsigned accessibilityTraits = accessibilityTraitNone;
    /// In screen coordinates.
    Rect accessibilityFrame;

    /// The adjustable element's actions.
    virtual void accessibilityIncrement() {}
    virtual void accessibilityDecrement() {}

private:
    View* container_;
};

}  // namespace kartova::ui

#pragma once

#include "ui/core/Geometry.hpp"

#include <optional>
#include <string>

namespace kartova::ui {

class View;

/// A part of a view that assistive technologies treat as an element of its own (say, one handle
/// of a slider), for views that are not one element themselves.
class AccessibilityElement {
public:
    explicit AccessibilityElement(View* container) : container_(container) {}
    virtual ~AccessibilityElement() = default;

    /// The view the element belongs to; it outlives its elements.
    View* accessibilityContainer() const { return container_; }

    std::optional<std::string> accessibilityLabel;
    std::optional<std::string> accessibilityValue;
    std::optional<std::string> accessibilityHint;
    /// In screen coordinates.
    Rect accessibilityFrame;

private:
    View* container_;
};

}  // namespace kartova::ui

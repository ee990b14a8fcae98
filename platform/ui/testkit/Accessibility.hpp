#pragma once

#include "ui/core/Geometry.hpp"

#include <string>
#include <vector>

namespace kartova::ui {

class AccessibilityElement;
class View;

/// One stop of an assistive technology's walk over the screen: a view that is an accessibility
/// element, or an element a container view offers.
struct AccessibilityItem {
    View* view = nullptr;
    AccessibilityElement* element = nullptr;

    std::string identifier() const;
    std::string label() const;
    std::string value() const;
    unsigned traits() const;
    /// A swipe up or down on an adjustable item.
    void increment() const;
    void decrement() const;
};

/// The items under `root` in reading order (subview order, depth first): a view that is an
/// accessibility element stands for its whole subtree; a container (a view that offers
/// elements) stands for its elements; hidden views and their subtrees are skipped.
std::vector<AccessibilityItem> accessibilityItems(View& root);

}  // namespace kartova::ui

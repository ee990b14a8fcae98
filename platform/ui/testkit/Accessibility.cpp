#include "ui/testkit/Accessibility.hpp"

#include "ui/views/AccessibilityElement.hpp"
#include "ui/views/View.hpp"

namespace kartova::ui {

std::string AccessibilityItem::identifier() const {
    if (element) return element->accessibilityIdentifier.value_or("");
    return view ? view->accessibilityIdentifier() : "";
}

std::string AccessibilityItem::label() const {
    if (element) return element->accessibilityLabel.value_or("");
    if (!view) return "";
    return view->accessibilityLabel().empty() ? view->visibleText() : view->accessibilityLabel();
}

std::string AccessibilityItem::value() const {
    if (element) return element->accessibilityValue.value_or("");
    return view ? view->accessibilityValue() : "";
}

unsigned AccessibilityItem::traits() const {
    if (element) return element->accessibilityTraits;
    return view ? view->accessibilityTraits() : 0;
}

void AccessibilityItem::increment() const {
    if (!(traits() & accessibilityTraitAdjustable)) return;
    if (element) {
        element->accessibilityIncrement();
    } else if (view) {
        view->accessibilityIncrement();
    }
}

void AccessibilityItem::decrement() const {
    if (!(traits() & accessibilityTraitAdjustable)) return;
    if (element) {
        element->accessibilityDecrement();
    } else if (view) {
        view->accessibilityDecrement();
    }
}

namespace {

void collect(View& view, std::vector<AccessibilityItem>& out) {
    if (view.isHidden()) return;
    if (view.isAccessibilityElement()) {
        out.push_back({&view, nullptr});
        return;
    }
    if (const std::size_t count = view.accessibilityElementCount(); count > 0) {
        for (std::size_t i = 0; i < count; ++i) {
            AccessibilityElement* element = view.accessibilityElementAt(i);
            if (element && element->isAccessibilityElement) out.push_back({&view, element});
        }
        return;
    }
    for (const auto& sub : view.subviews()) collect(*sub, out);
}

}  // namespace

std::vector<AccessibilityItem> accessibilityItems(View& root) {
    std::vector<AccessibilityItem> out;
    collect(root, out);
    return out;
}

}  // namespace kartova::ui

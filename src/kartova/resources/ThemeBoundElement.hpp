#pragma once

#include <string_view>

namespace kartova {

/// A screen element with theme bindings of its own beyond those of its platform class (their
/// setters live with the element): a theme switch re-applies the element's own bindings in
/// place of its class's, and the element customization hands it the entries of an element key
/// that only it reads. Main thread.
class ThemeBoundElement {
public:
    virtual ~ThemeBoundElement() = default;
    virtual void reapplyThemes() = 0;
    virtual void applyElementCustomization(std::string_view /*elementKey*/) {}
};

}  // namespace kartova

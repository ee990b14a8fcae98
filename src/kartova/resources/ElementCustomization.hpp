#pragma once

#include "ui/core/UiForward.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace kartova {

/// Styles a view from an element dictionary of the theme: for each entry the themes define
/// ("backgroundColor", "imageName", "font", "textColor", ...), the matching binding of the view
/// is set to the entry's key path. Shadows and, except on plain buttons, corner radii are applied
/// once. Entry values are texts; a blank or non-text value counts as absent. Main thread.
namespace ElementCustomization {

/// The key path of the element's entry `name` when the themes give it a text that is not blank
/// (after trimming spaces and tabs), else none.
std::optional<std::string> present(std::string_view elementKey, std::string_view name);
/// Dispatched on the view's most specific class (image views, text fields, labels, buttons); a
/// text field that is a ThemeBoundElement is handed the key for the entries only it reads.
void setCustomization(ui::View& view, std::string_view elementKey);
/// A button styled for one control state; its "backgroundColor" becomes a one-colour image.
void setCustomization(ui::Button& button, std::string_view elementKey, unsigned state);
/// "cornerRadius": a number, -1 for half the shorter side.
void setCornerRadius(ui::View& view, std::string_view elementKey);
/// "Shadow": "Color", "Opacity", "OffsetX", "OffsetY" and "Radius", all required.
void setShadow(ui::View& view, std::string_view elementKey);

}  // namespace ElementCustomization

}  // namespace kartova

#pragma once

#include "ui/core/UiForward.hpp"

#include <optional>
#include <string>

namespace kartova::ThemeBindings {

/// As `_setImage`, but the image is drawn as a template in the button's tint, also each time a
/// theme change applies it again: for a coloured picture shown in a fixed tint (a white icon on
/// a themed patch). A later `_setImage` of the button ends it.
void _setTemplateImage(ui::Button& button, const std::optional<std::string>& keyPath, unsigned state);

}  // namespace kartova::ThemeBindings

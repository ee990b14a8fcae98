#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// Registers "Elements/WidgetGallery.Fields": the material-like field (one showing an error),
/// a half-filled pin code, a staged progress button between stages, the rounded and shelf
/// search fields, the long-press and vertically aligned buttons and a fading table, in the
/// active theme and language; and "Elements/MaterialTextField": the address forms' sister field
/// resting, filled, with an error and with its help text.
void registerFieldGallery(ui::ScreenRegistry& registry);

}  // namespace kartova

#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// Registers the shelf's promotion and shared-basket banners for drawing on their own, each shown
/// as the shelf shows it over an empty screen ("Basket"/<banner's nib name>).
void registerMessagesScreens(ui::ScreenRegistry& registry);

}  // namespace kartova

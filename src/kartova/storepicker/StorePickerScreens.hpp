#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// The store picker under "StorePicker/StorePickerViewController" (a new, editable picker).
void registerStorePickerScreens(ui::ScreenRegistry& registry);

}  // namespace kartova

#pragma once

namespace kartova::ui {
class ScreenRegistry;
}

namespace kartova {

/// The store picker under "StorePicker/StorePickerViewController" (a new, editable picker).
void registerStorePickerScreens(ui::ScreenRegistry& registry);

}  // namespace kartova

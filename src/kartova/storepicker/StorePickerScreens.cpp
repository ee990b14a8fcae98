#include "kartova/storepicker/StorePickerScreens.hpp"

#include "kartova/storepicker/StorePickerViewController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

void registerStorePickerScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen("StorePicker", "StorePickerViewController",
                            ui::ScreenRegistry::factoryOf<StorePickerViewController>());
}

}  // namespace kartova

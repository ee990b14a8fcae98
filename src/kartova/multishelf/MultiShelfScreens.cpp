#include "kartova/multishelf/MultiShelfScreens.hpp"

#include "kartova/multishelf/MultiShelfViewController.hpp"

#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

void registerMultiShelfScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen("Shelf", "MultiShelfVC", ui::ScreenRegistry::factoryOf<MultiShelfViewController>());
}

}  // namespace kartova

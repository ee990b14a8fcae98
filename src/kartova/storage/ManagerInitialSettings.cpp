#include "kartova/storage/ManagerInitialSettings.hpp"

#include "foundation/UserDefaults.hpp"

namespace kartova::Manager {

void saveInitialSettingsToUserDefaults() {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setBool("hapticEnabled", true);
    defaults.setBool("modules.home_page_first", false);
}

}  // namespace kartova::Manager

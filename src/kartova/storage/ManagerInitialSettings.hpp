#pragma once

namespace kartova::Manager {

/// "hapticEnabled" true and "modules.home_page_first" false in the standard defaults: the
/// settings of a first launch and of a fresh anonymous session.
void saveInitialSettingsToUserDefaults();

}  // namespace kartova::Manager

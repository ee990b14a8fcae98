#include "kartova/util/Utilities.hpp"

#include "kartova/config/PlatformGetters.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

namespace kartova {

bool Utilities::isRTL() {
    const bool simulate = Manager::defaultsGetBool("kartovaSimulateRTL", DataStorageIdentificators::data, false);
    const bool simulated = Manager::defaultsGetBool("kartovaRTLNB", DataStorageIdentificators::data, false);
    if (simulate) return simulated;
    const auto language = RegisteredLanguages::getLanguages(PlatformActiveUILanguageCode());
    return language && language->languageCode == LanguageCodes::Hebrew;
}

}  // namespace kartova

#include "kartova/config/OnboardingSeenFlag.hpp"

#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/MessageDigest.hpp"

namespace kartova {

long long onboardingApplicationId() {
    const auto platform = ExtractedLogic::platformID();
    if (platform != PlatformId::unknown) return rawValue(platform);
    return Manager::defaultsGetInt(std::string(Platform::Data::K_Platform_ID), DataStorageIdentificators::platform);
}

std::string onboardingSeenFlagKey() {
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) return "OnboardingLaunch";
    return md5Hex("Onboarding" + std::to_string(onboardingApplicationId()) + std::to_string(user->userID()));
}

}  // namespace kartova

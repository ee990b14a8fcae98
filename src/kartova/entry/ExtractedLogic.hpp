#pragma once

#include "kartova/config/LoginCustomization.hpp"
#include "kartova/config/PopupCustomization.hpp"
#include "kartova/entry/EnvironmentConfig.hpp"
#include "kartova/entry/PlatformId.hpp"

#include <string>

namespace kartova {

/// The build-wide start-up values read across the system. Start-up writes them once before the
/// first request; everyone else only reads them.
class ExtractedLogic {
public:
    ExtractedLogic() = delete;

    /// The active backend environment; all texts empty and no headers until start-up sets it.
    static EnvironmentConfig currentEnvironment();
    static void setCurrentEnvironment(EnvironmentConfig environment);

    /// The retailer of the running build; `unknown` until start-up sets it.
    static PlatformId platformID();
    static void setPlatformID(PlatformId id);

    /// The application's short version text, recorded by the launch; "" until then.
    static std::string shortVersionNumber();
    static void setShortVersionNumber(std::string version);

    /// The build's sign-in settings (variant name, country prefix); built-in values until
    /// start-up sets them, which it does before the customization layer is built.
    static LoginCustomization loginCustomization();
    static void setLoginCustomization(LoginCustomization customization);

    /// The build's popup style name; fixed at build time.
    static PopupCustomization popupCustomization();
};

}  // namespace kartova

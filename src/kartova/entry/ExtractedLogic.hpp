#pragma once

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
};

}  // namespace kartova

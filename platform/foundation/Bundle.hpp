#pragma once

#include <string>

namespace kartova::foundation {

/// What the application bundle says about itself, fixed at build time.
class Bundle {
public:
    /// The marketing version, the project's VERSION ("0.1.0").
    static std::string shortVersion();
    /// The build number (the KARTOVA_BUILD_NUMBER cache variable, "1" unless set).
    static std::string buildNumber();
    /// The application's identifier (the KARTOVA_BUNDLE_IDENTIFIER cache variable); "" when unset.
    static std::string identifier();
    /// Whether this is a tester's build (KARTOVA_TESTER_BUILD; off by default in release builds).
    static bool isTesterBuild();
};

}  // namespace kartova::foundation

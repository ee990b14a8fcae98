#include "foundation/Bundle.hpp"

#include "foundation/BuildConfig.hpp"

namespace kartova::foundation {

std::string Bundle::shortVersion() { return KARTOVA_SHORT_VERSION; }

std::string Bundle::buildNumber() { return KARTOVA_BUILD_NUMBER; }

std::string Bundle::identifier() { return KARTOVA_BUNDLE_IDENTIFIER; }

bool Bundle::isTesterBuild() { return KARTOVA_TESTER_BUILD != 0; }

}  // namespace kartova::foundation

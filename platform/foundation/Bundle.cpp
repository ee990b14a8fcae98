#include "foundation/Bundle.hpp"

#include "foundation/BuildConfig.hpp"

namespace kartova::foundation {

std::string Bundle::shortVersion() { return KARTOVA_SHORT_VERSION; }

std::string Bundle::buildNumber() { return KARTOVA_BUILD_NUMBER; }

}  // namespace kartova::foundation

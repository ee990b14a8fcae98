#include "kartova/slots/SlotInterfaces.hpp"

namespace kartova {

std::string_view toString(LaunchManagerProtocol::LaunchState state) {
    using S = LaunchManagerProtocol::LaunchState;
    switch (state) {
        case S::onboarding: return "onboarding";
        case S::splashScreen: return "splashScreen";
        case S::selectPlatorm: return "selectPlatorm";
        case S::loginView: return "loginView";
        case S::initial: return "initial";
        case S::inapp: return "inapp";
    }
    return "initial";
}

}  // namespace kartova

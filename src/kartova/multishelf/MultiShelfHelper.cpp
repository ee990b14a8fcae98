#include "kartova/multishelf/MultiShelfHelper.hpp"

#include "foundation/SharedInstances.hpp"

namespace kartova {

namespace {

struct MultiShelfHelperState {
    std::map<std::string, MultiShelfHeroTargets> targets;
    bool heroEnabled = false;
};

MultiShelfHelperState& multiShelfHelperState() {
    static MultiShelfHelperState state;
    static const bool registered = [] {
        foundation::registerSharedInstanceReset("MultiShelfHelper", [] { state = {}; });
        return true;
    }();
    (void)registered;
    return state;
}

}  // namespace

std::map<std::string, MultiShelfHeroTargets>& MultiShelfHelper::catToProdTarget() { return multiShelfHelperState().targets; }

bool& MultiShelfHelper::isHeroEnabled() { return multiShelfHelperState().heroEnabled; }

}  // namespace kartova

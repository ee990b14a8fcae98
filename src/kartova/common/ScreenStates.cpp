#include "kartova/common/ScreenStates.hpp"

#include "foundation/SharedInstances.hpp"

namespace kartova {
namespace {

struct ShelfStates {
    ShelfViewControllerState current = ShelfViewControllerState::normalState;
    ShelfViewControllerState previous = ShelfViewControllerState::normalState;
};

ShelfStates& shelfStates() {
    static ShelfStates* states = [] {
        auto* made = new ShelfStates;
        foundation::registerSharedInstanceReset("kartova.ShelfViewControllerState", [made] { *made = ShelfStates{}; });
        return made;
    }();
    return *states;
}

}  // namespace

ShelfViewControllerState& ShelfViewControllerStates::current() { return shelfStates().current; }

ShelfViewControllerState& ShelfViewControllerStates::previous() { return shelfStates().previous; }

}  // namespace kartova

#include "kartova/elements/base/KovaNavigationController.hpp"

namespace kartova {

KovaNavigationController::KovaNavigationController(std::shared_ptr<ui::ViewController> root)
    : ui::NavigationController(std::move(root)) {}

void KovaNavigationController::pushWithDirection(ui::ViewController& source,
                                                 std::shared_ptr<ui::ViewController> destination,
                                                 AnimationDirection direction) {
    auto* navigation = source.navigationController();
    if (!navigation) return;
    if (auto* kova = dynamic_cast<KovaNavigationController*>(navigation)) kova->setAnimate(direction);
    navigation->pushViewController(std::move(destination), true);
}

}  // namespace kartova

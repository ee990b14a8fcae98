#include "retailers/brenmoor/shelf/BrenmoorBottomBar.hpp"

#include "ui/controllers/ScreenRegistry.hpp"

#include <any>

namespace kartova {

void BrenmoorBottomBar::registerNib(ui::ScreenRegistry& registry) {
    if (registry.hasNib(kNibName)) return;
    registry.registerNib(kNibName, [](std::any& /*owner*/) -> std::shared_ptr<ui::View> {
        auto bar = ui::View::make<BrenmoorBottomBar>();
        layOutFromNib(*bar, kNibName);
        return bar;
    });
}

std::shared_ptr<BrenmoorBottomBar> BrenmoorBottomBar::initXib(ui::ScreenRegistry& registry) {
    if (!registry.hasNib(kNibName)) return nullptr;
    return registry.loadNib<BrenmoorBottomBar>(kNibName);
}

std::shared_ptr<BrenmoorBottomBar> BrenmoorBottomBar::initXib() {
    auto& registry = ui::ScreenRegistry::shared();
    registerNib(registry);
    return initXib(registry);
}

}  // namespace kartova

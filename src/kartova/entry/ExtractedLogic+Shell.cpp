// The window shell's work on the window. The values and the shell's state live in common/; the
// root swap touches the window and the screens, so it is defined at the top.
#include "kartova/common/ExtractedLogic.hpp"

#include "kartova/common/AppearanceDirections.hpp"

#include "kartova/util/Utilities.hpp"
#include "dispatch/MainQueue.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/WindowRoot.hpp"

namespace kartova {

// Text-bearing controls follow the language's direction; containers stay left to right.
void resetAppearanceDirections() {
    using Attribute = ui::SemanticContentAttribute;
    const auto textDirection = Utilities::isRTL() ? Attribute::forceRightToLeft : Attribute::forceLeftToRight;
    ui::View::setAppearanceSemanticContentAttribute("View", Attribute::forceLeftToRight);
    ui::View::setAppearanceSemanticContentAttribute("NavigationBar", Attribute::forceLeftToRight);
    for (const char* type : {"Label", "TableView", "Switch", "MaterialLikeTextField"}) {
        ui::View::setAppearanceSemanticContentAttribute(type, textDirection);
    }
}

std::shared_ptr<ui::Window> ExtractedLogic::window() const {
    return windowProvider_ ? windowProvider_->window() : nullptr;
}

void ExtractedLogic::changeRootViewController(std::shared_ptr<ui::ViewController> viewController, bool animated,
                                              std::function<void(bool)> completion) {
    const auto shown = window();
    if (!shown || !viewController) return;
    auto* oldRoot = ui::rootViewController(*shown);
    // Keep the old root alive until its teardown below has run.
    const auto keptOld = oldRoot ? std::dynamic_pointer_cast<ui::ViewController>(shown->rootViewController()) : nullptr;

    resetAppearanceDirections();
    if (auto* navigation = dynamic_cast<ui::NavigationController*>(oldRoot)) {
        // Its screens are freed in a turn of their own: freeing a stack of them in the swap's
        // turn held the main thread past a frame.
        auto screens = navigation->viewControllers();
        navigation->setViewControllers({}, false);
        dispatch::MainQueue::shared().async([screens = std::move(screens)] {});
    }
    viewController->view().setFrame(shown->bounds());
    // The old root is torn down once the new one is in place: presented screens dismissed at
    // once, then its view out of the hierarchy.
    auto teardown = [keptOld] {
        if (!keptOld) return;
        keptOld->dismiss(false, [keptOld] {
            if (keptOld->isViewLoaded()) keptOld->view().removeFromSuperview();
        });
    };
    if (animated) {
        ui::swapRootViewController(*shown, viewController, 0.3,
                                   [teardown, completion = std::move(completion)](bool finished) {
                                       teardown();
                                       if (completion) completion(finished);
                                   });
    } else {
        ui::setRootViewController(*shown, viewController);
        teardown();
        if (completion) completion(true);
    }
}

}  // namespace kartova

#pragma once

#include "kartova/customization/DefaultCustomizationLayer.hpp"

namespace kartova {

/// The root of the Brenmoor variant: the one customization layer its start-up hands to the SDK.
/// It fills its slots once, in its constructor, with the variant's objects (the generic ones
/// where the variant has none of its own) and replaces two hooks: the screen offered to an
/// anonymous shopper who wants to register, and the splash.
class BrenmoorCustomizationLayer : public DefaultCustomizationLayer {
public:
    BrenmoorCustomizationLayer();

    /// A new sign-in walk-through opened for registration. Moves the launch state to `inapp` at
    /// once: the walk-through returns to the open application.
    std::shared_ptr<ui::ViewController> customViewControllerForAnonymousToRegister() override;
    /// A new Brenmoor splash screen.
    std::shared_ptr<ui::ViewController> splashScreen() override;
};

}  // namespace kartova

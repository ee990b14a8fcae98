#include "ui/core/ViewLayerReset.hpp"

#include "foundation/SharedInstances.hpp"
#include "ui/animation/Transaction.hpp"
#include "ui/app/Application.hpp"
#include "ui/controllers/ActivityViewController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/core/Runtime.hpp"
#include "ui/gestures/TouchDispatcher.hpp"
#include "ui/text/Keyboard.hpp"
#include "ui/views/Responder.hpp"
#include "ui/views/detail/AppearanceDefaults.hpp"
#include "ui/views/detail/AnimationContext.hpp"

namespace kartova::ui {

void resetViewLayer() {
    Runtime::shared().reset();
    Transaction::reset();
    detail::animationContexts().clear();
    TouchDispatcher::shared().reset();
    Responder::resetFirstResponder();
    Screen::main().reset();
    Application::shared().reset();
    Keyboard::shared().reset();
    StatusBarAppearance::shared().reset();
    ScreenRegistry::shared().reset();
    ActivityViewController::setDeviceActivities({});
    detail::resetAppearanceSemantics();
}

void registerViewLayerReset() {
    static const bool registered = [] {
        foundation::registerSharedInstanceReset("kartova.ui", [] { resetViewLayer(); });
        return true;
    }();
    (void)registered;
}

}  // namespace kartova::ui

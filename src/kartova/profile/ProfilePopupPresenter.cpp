#include "kartova/profile/ProfilePopupPresenter.hpp"

#include "kartova/common/ExtractedLogic.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/WindowRoot.hpp"

namespace kartova::ProfilePopups {

ui::ViewController* sdkRootViewController() {
    const auto shell = appDelegate();
    const auto window = shell ? shell->window() : nullptr;
    return window ? ui::rootViewController(*window) : nullptr;
}

}  // namespace kartova::ProfilePopups

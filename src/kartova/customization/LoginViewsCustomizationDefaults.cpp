#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/signin/KovaLoginScreen.hpp"
#include "kartova/signin/SessionExpiredViewController.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/controls/Button.hpp"

#include <cstring>

namespace kartova {
namespace {

ui::ViewController* topViewController() {
    auto* window = ui::Application::shared().keyWindow();
    if (!window) return nullptr;
    auto* top = ui::rootViewController(*window);
    while (top && top->presentedViewController()) top = top->presentedViewController();
    return top;
}

}  // namespace

std::optional<LoginScreensCustomization> LoginScreensCustomisationDataSource::customization(
    const KovaLoginScreen& screen) const {
    switch (screen.screen()) {
        case LoginScreens::LoginOptionsScreen:
            return LoginOptionsScreenCustomization{.isTitleLabelHidden = true,
                                                   .isContinueButtonHidden = true,
                                                   .isIdentityProviderButtonHidden = true,
                                                   .isInfoTitleHidden = true,
                                                   .isPrivacyTitleHidden = false,
                                                   .isSeparatorViewHidden = false,
                                                   .imageSize = {120, 125},
                                                   .buttonRoundnessRate = 1.0,
                                                   .undelinedSkipButton = true};
        case LoginScreens::LoginPhoneScreen: return LoginPhoneScreenCustomization{.isPlaceholderHidden = true};
        case LoginScreens::LoginSMSScreen: return LoginSMSScreenCustomization{};
        case LoginScreens::LoginForgotPasswordScreen: return LoginForgotPasswordScreenCustomization{};
        case LoginScreens::RegistrationCombinedScreen: return RegistrationCombinedScreenCustomization{};
        default: return std::nullopt;
    }
}

void LoginViewsCustomizationProtocol::showSessionsExpiredView(SessionType type) {
    auto* top = topViewController();
    if (!top) return;
    // Never stacked on itself, never over the mandatory update.
    if (std::strcmp(top->typeName(), "SessionExpiredViewController") == 0 ||
        std::strcmp(top->typeName(), "MandatoryUpdateViewController") == 0) {
        return;
    }
    auto controller = std::make_shared<SessionExpiredViewController>(type);
    auto button = makeSessionExpiredConfirmButton([type] {
        if (const auto views = CustomizationLayer::current()->loginViewsCustomizationLayer()) {
            views->confirmSessionExpiredAction(type);
        }
    });
    controller->setButton(button);
    controller->setModalPresentationStyle(ui::ModalPresentationStyle::overCurrentContext);
    top->present(controller, true);
}

void LoginViewsCustomizationProtocol::confirmSessionExpiredAction(SessionType) {
    dispatch::DispatchQueue::main().async([] {
        if (const auto launch = CustomizationLayer::current()->launchManager()) launch->openLoginView(true);
    });
}

}  // namespace kartova

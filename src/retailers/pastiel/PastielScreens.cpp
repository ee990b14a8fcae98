#include "retailers/pastiel/PastielScreens.hpp"

#include "retailers/pastiel/LoginLicenceScreen.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

void registerPastielScreens(ui::ScreenRegistry& registry) {
    registry.registerStoryboard("LoginLicenceScreen",
                                {{"LoginLicenceScreen", ui::ScreenRegistry::factoryOf<LoginLicenceScreen>()}});
    registry.registerStoryboard("Pastiel", {{"TermsAcceptance", ui::ScreenRegistry::factoryOf<LoginLicenceScreen>()}});
    registry.registerFixture("Pastiel", "TermsAcceptance", [](ui::ViewController& screen) {
        if (auto* terms = dynamic_cast<LoginLicenceScreen*>(&screen)) terms->setupUI();
    });
}

}  // namespace kartova

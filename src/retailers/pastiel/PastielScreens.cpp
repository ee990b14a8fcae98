#include "retailers/pastiel/PastielScreens.hpp"

#include "kartova/signin/LoginLicenceScreen.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

void registerPastielScreens(ui::ScreenRegistry& registry) {
    // The walk-through's own licence page is registered with the other sign-in pages; Pastiel
    // shows the same screen on its own as well.
    registry.registerStoryboard("Pastiel", {{"TermsAcceptance", ui::ScreenRegistry::factoryOf<LoginLicenceScreen>()}});
    registry.registerFixture("Pastiel", "TermsAcceptance", [](ui::ViewController& screen) {
        if (auto* terms = dynamic_cast<LoginLicenceScreen*>(&screen)) terms->setupUI();
    });
}

}  // namespace kartova

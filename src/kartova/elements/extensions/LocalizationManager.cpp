#include "kartova/elements/extensions/LocalizationManager.hpp"

#include "ui/controllers/ViewController.hpp"
#include "ui/views/View.hpp"

#include <iostream>

namespace kartova {

void KovaLocalizationManager::languageWasChosen(const std::string&) {}

void BasicLocalizationManager::languageWasChosen(const std::string& lang) {
    if (popupView && vc) {
        const auto popup = popupView;
        const auto bottom = vc->view().frame().maxY();
        ui::View::animateWithSpring(1.0, 0.1, 0.85, 1.0, ui::animationCurveEaseOut | ui::animationBeginFromCurrentState,
                                    [popup, bottom] {
                                        auto frame = popup->frame();
                                        frame.origin.y = bottom;
                                        popup->setFrame(frame);
                                    });
    }
    std::cout << "chosen language is " << lang << std::endl;
}

}  // namespace kartova

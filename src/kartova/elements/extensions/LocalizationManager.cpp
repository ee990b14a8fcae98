#include "kartova/elements/extensions/LocalizationManager.hpp"

#include "kartova/elements/extensions/LanguagePickerPopup.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/views/View.hpp"

#include <iostream>

namespace kartova {

void KovaLocalizationManager::animateOut() {
    if (!popupView || !vc) return;
    const auto popup = popupView;
    const auto bottom = vc->view().frame().maxY();
    ui::View::animateWithSpring(1.0, 0.1, 0.85, 1.0, ui::animationCurveEaseOut | ui::animationBeginFromCurrentState,
                                [popup, bottom] {
                                    auto frame = popup->frame();
                                    frame.origin.y = bottom;
                                    popup->setFrame(frame);
                                });
}

void KovaLocalizationManager::languageWasChosen(const std::string&) {}

std::shared_ptr<KovaLocalizationPopupView> KovaLocalizationManager::viewForLanguagePickerPopup() { return nullptr; }

bool BasicLocalizationManager::applyLanguage(const std::string& lang) {
    const std::string code = lang == "il" ? "he" : lang;
    const auto language = RegisteredLanguages::getLanguages(code);
    if (!language) return false;
    LocalizeManager::switchLanguage(*language, true);
    return true;
}

void BasicLocalizationManager::languageWasChosen(const std::string& lang) {
    animateOut();
    applyLanguage(lang);
    std::cout << "chosen language is " << lang << std::endl;
}

}  // namespace kartova

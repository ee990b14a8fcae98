#pragma once

#include "ui/core/UiForward.hpp"

#include <memory>
#include <string>

namespace kartova {

class KovaLocalizationPopupView;

/// Hears which language the shopper picked in a language picker popup.
class KovaLanguagePickerPopupDelegate {
public:
    virtual ~KovaLanguagePickerPopupDelegate() = default;
    virtual void didChooseLanguage(const std::string& lang) = 0;
};

/// The manager behind a language picker popup: it holds the popup and the controller showing it.
/// Main thread only.
class KovaLocalizationManager : public KovaLanguagePickerPopupDelegate,
                                public std::enable_shared_from_this<KovaLocalizationManager> {
public:
    std::shared_ptr<ui::View> popupView;
    std::shared_ptr<ui::ViewController> vc;

    void didChooseLanguage(const std::string& lang) override { languageWasChosen(lang); }
    /// Slides the popup down to the bottom edge of the controller's view (spring, 1 s after
    /// 0.1 s); it stays in its parent. Nothing without a popup or a controller.
    virtual void animateOut();
    /// Does nothing here; subclasses react to the choice.
    virtual void languageWasChosen(const std::string& lang);
    /// The popup a variant shows; none here.
    virtual std::shared_ptr<KovaLocalizationPopupView> viewForLanguagePickerPopup();
};

/// Slides the popup away and makes the chosen language the active one through the resource
/// layer's language switch (texts refresh through its update notification).
class BasicLocalizationManager : public KovaLocalizationManager {
public:
    void languageWasChosen(const std::string& lang) override;

    /// The registered language for a code the popup lists: its flag codes name countries, so
    /// "il" is Hebrew; other codes are language codes already. False when none is registered.
    static bool applyLanguage(const std::string& lang);
};

}  // namespace kartova

#pragma once

#include <memory>
#include <string>

namespace kartova::ui {
class View;
class ViewController;
}  // namespace kartova::ui

namespace kartova {

/// Hears which language the shopper picked in a language picker popup.
class KovaLanguagePickerPopupDelegate {
public:
    virtual ~KovaLanguagePickerPopupDelegate() = default;
    virtual void didChooseLanguage(const std::string& lang) = 0;
};

/// The manager behind a language picker popup: it holds the popup and the controller showing it.
class KovaLocalizationManager : public KovaLanguagePickerPopupDelegate,
                                public std::enable_shared_from_this<KovaLocalizationManager> {
public:
    std::shared_ptr<ui::View> popupView;
    std::shared_ptr<ui::ViewController> vc;

    void didChooseLanguage(const std::string& lang) override { languageWasChosen(lang); }
    /// Does nothing here; subclasses react to the choice.
    virtual void languageWasChosen(const std::string& lang);
};

/// Slides the popup down out of the controller's view on a choice; switches no language.
class BasicLocalizationManager : public KovaLocalizationManager {
public:
    void languageWasChosen(const std::string& lang) override;
};

}  // namespace kartova

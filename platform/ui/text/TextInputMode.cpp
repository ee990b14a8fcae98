#include "ui/text/TextInputMode.hpp"

#include "foundation/SharedInstances.hpp"

namespace kartova::ui {
namespace {

std::vector<TextInputMode>& installed() {
    static std::vector<TextInputMode>* modes = [] {
        auto* made = new std::vector<TextInputMode>{{"en-US"}};
        foundation::registerSharedInstanceReset("kartova.ui.TextInputModes", [made] { *made = {{"en-US"}}; });
        return made;
    }();
    return *modes;
}

}  // namespace

std::vector<TextInputMode> TextInputMode::activeInputModes() { return installed(); }

void TextInputMode::setActiveInputModes(std::vector<TextInputMode> modes) { installed() = std::move(modes); }

std::optional<TextInputMode> TextInputMode::firstOfLanguage(const std::string& languageCode) {
    for (const auto& mode : installed()) {
        if (mode.languageCode() == languageCode) return mode;
    }
    return std::nullopt;
}

std::string TextInputMode::languageCode() const {
    return primaryLanguage.substr(0, primaryLanguage.find_first_of("-_@"));
}

}  // namespace kartova::ui

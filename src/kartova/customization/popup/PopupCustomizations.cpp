#include "kartova/slots/PopupCustomizationProtocol.hpp"

#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/TextKeysShared.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Button.hpp"
#include "ui/core/DeviceProfile.hpp"

namespace kartova {
namespace {

// The button row is `share` of the screen width, centred in a stack 20 points narrower.
ui::EdgeInsets rowInsets(double share) {
    const double width = ui::Screen::main().bounds().size.width;
    const double side = ((width - 20) - share * width) / 2;
    return {PopupCustomizationProtocol::kSpacing, side, 0, side};
}

std::shared_ptr<ui::Button> titledButton(const char* textKey) {
    auto button = std::make_shared<ui::Button>();
    button->setTitle(ResourceManager::shared().LocalizedStringBy(textKey));
    return button;
}

}  // namespace

bool PopupCustomizationProtocol::invertedButtons() const {
    return Utilities::isRTL();
}

std::shared_ptr<LoadingButton> PopupCustomizationProtocol::standardAcceptButton() const {
    // A loading button: the container shows its dots while the delegate saves.
    auto button = std::make_shared<LoadingButton>();
    button->setTitle(ResourceManager::shared().LocalizedStringBy(keys::text::KovaPopup::acceptButtonTitleOk));
    return button;
}

std::shared_ptr<ui::Button> PopupCustomizationProtocol::standardCancelButton() const {
    return titledButton(keys::text::KovaPopup::cancelButtonTitleCancel);
}

ui::EdgeInsets TransparentBackgroundPopupCustomization::popupInsets() const {
    return {0, 0, 30, 0};
}
ui::EdgeInsets TransparentBackgroundPopupCustomization::buttonStackInsets() const {
    return rowInsets(0.744);
}
bool TransparentBackgroundPopupCustomization::invertedButtons() const {
    return Utilities::isRTL();
}

ui::EdgeInsets WhiteBlurredBackgroundPopupCustomization::popupInsets() const {
    return {0, 0, 30, 0};
}
ui::EdgeInsets WhiteBlurredBackgroundPopupCustomization::buttonStackInsets() const {
    return rowInsets(0.744);
}

ui::EdgeInsets WhiteBlurredBackgroundShortButtonPopupCustomization::buttonStackInsets() const {
    return rowInsets(0.372);
}

std::string_view PopupCustomizationFactory::toString(PopupCustomizationType type) {
    switch (type) {
        case PopupCustomizationType::transparentBackground: return "transparentBackground";
        case PopupCustomizationType::whiteBlurredBackground: return "whiteBlurredBackground";
        case PopupCustomizationType::whiteBlurredBackgroundShortButton: return "whiteBlurredBackgroundShortButton";
    }
    return "whiteBlurredBackground";
}

std::optional<PopupCustomizationFactory::PopupCustomizationType> PopupCustomizationFactory::fromString(
    std::string_view name) {
    for (const auto type : {PopupCustomizationType::transparentBackground, PopupCustomizationType::whiteBlurredBackground,
                            PopupCustomizationType::whiteBlurredBackgroundShortButton}) {
        if (toString(type) == name) return type;
    }
    return std::nullopt;
}

std::shared_ptr<PopupCustomizationProtocol> PopupCustomizationFactory::makeCustomization(std::string_view name) {
    switch (fromString(name).value_or(PopupCustomizationType::whiteBlurredBackground)) {
        case PopupCustomizationType::transparentBackground:
            return std::make_shared<TransparentBackgroundPopupCustomization>();
        case PopupCustomizationType::whiteBlurredBackgroundShortButton:
            return std::make_shared<WhiteBlurredBackgroundShortButtonPopupCustomization>();
        case PopupCustomizationType::whiteBlurredBackground: break;
    }
    return std::make_shared<WhiteBlurredBackgroundPopupCustomization>();
}

}  // namespace kartova

#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/elements/base/BottomBar.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "ui/controls/Button.hpp"

namespace kartova {
namespace {

using ShelfBottomBarTheme = keys::theme::BottomBar;

void shelfBarTintAndImage(const std::shared_ptr<ui::Button>& button, const char* tintKey, const char* imageKey) {
    if (!button) return;
    ThemeBindings::set_tintColor(*button, std::string(tintKey));
    if (imageKey) ThemeBindings::_setImage(*button, std::string(imageKey), ui::controlStateNormal);
}

}  // namespace

std::shared_ptr<BottomBar> ShelfViewController::shelfBottomBar() const {
    return std::dynamic_pointer_cast<BottomBar>(bottomBar);
}

void ShelfViewController::setButtonsTintColor() {
    const auto bar = shelfBottomBar();
    if (!bar) return;
    ThemeBindings::setT_backgroundColor(*bar, std::string(ShelfBottomBarTheme::backgroundColor));
    shelfBarTintAndImage(bar->microPhoneButton, ShelfBottomBarTheme::microphoneButtonColor,
                         ShelfBottomBarTheme::microphoneButtonImage);
    shelfBarTintAndImage(bar->starButton, ShelfBottomBarTheme::starButtonColor, ShelfBottomBarTheme::starButtonImage);
    shelfBarTintAndImage(bar->flashButton, ShelfBottomBarTheme::flashButtonColor, ShelfBottomBarTheme::flashButtonImage);
    shelfBarTintAndImage(bar->basketButton, ShelfBottomBarTheme::basketButtonColor, ShelfBottomBarTheme::basketButtonImage);
    shelfBarTintAndImage(bar->catButton, ShelfBottomBarTheme::catsButtonColor, ShelfBottomBarTheme::catsButtonImage);
    shelfBarTintAndImage(bar->homeButton, ShelfBottomBarTheme::homeButtonColor, ShelfBottomBarTheme::homeButtonImage);
    // The text search button has no key of its own.
    shelfBarTintAndImage(bar->magnifierGlassButton, ShelfBottomBarTheme::homeButtonColor, nullptr);
    shelfBarTintAndImage(bar->arrowDown, ShelfBottomBarTheme::arrowDownImageTint, ShelfBottomBarTheme::closeDownImage);
    shelfBarTintAndImage(bar->filterButton, ShelfBottomBarTheme::filterButtonTintColor, nullptr);
    shelfBarTintAndImage(bar->sortButton, ShelfBottomBarTheme::sortButtonTintColor, nullptr);
    shelfBarTintAndImage(bar->backButton, ShelfBottomBarTheme::backButtonColor, ShelfBottomBarTheme::backButtonImageWithText);
}

void ShelfViewController::switchRightButtonToCurrentState() {
    if (!searchField) return;
    searchField->rightViewType = bottomBarSearchFieldState;
    const auto button = std::dynamic_pointer_cast<ui::Button>(searchField->rightView());
    if (!button) return;
    const bool clear = bottomBarSearchFieldState == SearchFieldRightViewType::clearButton;
    ThemeBindings::_setImage(*button,
                             std::string(clear ? ShelfBottomBarTheme::searchFieldXButtonImage : ShelfBottomBarTheme::scanImage),
                             ui::controlStateNormal);
    ThemeBindings::set_tintColor(
        *button, std::string(clear ? ShelfBottomBarTheme::searchFieldXButtonColor : ShelfBottomBarTheme::scanImageColor));
}

void ShelfViewController::rotateToNormalPos() {
    const auto bar = shelfBottomBar();
    if (!bar || !bar->catButton) return;
    const auto button = bar->catButton;
    ui::View::animate(0.25, [button] { button->setTransform(ui::AffineTransform{}); });
}

void ShelfViewController::flashSwitchOff(bool /*first*/) {
    // least: no barcode reader on the shelf yet; the button's look is reset all the same.
    const auto bar = shelfBottomBar();
    if (!bar) return;
    shelfBarTintAndImage(bar->flashButton, ShelfBottomBarTheme::flashButtonColor, ShelfBottomBarTheme::flashButtonImage);
}

void ShelfViewController::addToBasketNormalMode() {
    if (const auto bar = shelfBottomBar()) {
        shelfBarTintAndImage(bar->basketButton, ShelfBottomBarTheme::basketButtonColor,
                             ShelfBottomBarTheme::basketButtonImage);
    }
    isAddToCartFromBarCode = false;
}

void ShelfViewController::searchFieldUIsetup(bool /*searchState*/) {
    // least: the field's full styling by mode belongs with the bottom-bar search; its text
    // follows the theme meanwhile.
    if (!searchField) return;
    ThemeBindings::set_textColor(*searchField, std::string(ShelfBottomBarTheme::searchFieldTextColor));
    ThemeBindings::set_font(*searchField, std::string(ShelfBottomBarTheme::searchFieldTextFont));
}

void ShelfViewController::showCatName() {
    // least: the title comes from the back stack's shelf before filters, not built here.
}

void ShelfViewController::finishSearchMode() {
    // least: leaving the text search is the bottom-bar search's; back to the normal state.
    returnToNormalState();
}

void ShelfViewController::finishVoiceSearchMode() {
    // least: leaving the voice search is the bottom-bar search's; back to the normal state.
    returnToNormalState();
}

}  // namespace kartova

#include "kartova/shelf/DefaultShelfCustomizationLayer.hpp"

#include "kartova/elements/base/BottomBar.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "ui/controls/Button.hpp"
#include "ui/layout/LayoutAnchor.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/views/ViewTransition.hpp"

namespace kartova {
namespace {

using ShelfBarTheme = keys::theme::BottomBar;

void shelfBarShow(const std::shared_ptr<ui::View>& view, bool shown) {
    if (view) view->setHidden(!shown);
}

// The categories button's image and tint change as one view transition (no visual effect).
void shelfBarTransitionCategoriesButton(const std::shared_ptr<ui::Button>& button, double duration, unsigned curve,
                                        const char* imageKey, const char* tintKey, ui::View::Completion completion) {
    if (!button) return;
    const unsigned options = ui::animationBeginFromCurrentState | curve;
    ui::transitionWithView(
        *button, duration, options,
        [button, imageKey, tintKey] {
            ThemeBindings::_setImage(*button, std::string(imageKey), ui::controlStateNormal);
            ThemeBindings::set_tintColor(*button, std::string(tintKey));
        },
        std::move(completion));
}

}  // namespace

std::shared_ptr<BottomBar> DefaultShelfCustomizationLayer::initBottomBarFromXib() {
    auto bar = BottomBar::initXib();
    if (bar && bar->backButton) bar->backButton->setEnabled(false);
    return bar;
}

void DefaultShelfCustomizationLayer::normalState() {
    const auto shelf = this->shelf();
    const auto barPtr = shelf ? shelf->shelfBottomBar() : nullptr;
    if (!barPtr) return;
    auto& bar = *barPtr;
    const auto global = ShelfCustomizationLayer::current();
    if (global ? global->shouldRotateCategoryArrow() : shouldRotateCategoryArrow()) shelf->rotateToNormalPos();
    shelf->flashSwitchOff(false);
    shelf->addToBasketNormalMode();
    for (const auto& view : {std::static_pointer_cast<ui::View>(bar.backButton), std::static_pointer_cast<ui::View>(bar.catButton),
                             std::static_pointer_cast<ui::View>(bar.starButton), std::static_pointer_cast<ui::View>(bar.homeButton),
                             bar.searchBarView}) {
        shelfBarShow(view, true);
    }
    shelf->bottomBarSearchFieldState = SearchFieldRightViewType::barcodeButton;
    shelf->switchRightButtonToCurrentState();
    for (const auto& button : {bar.magnifierGlassButton, bar.basketButton, bar.flashButton, bar.filterButton,
                               bar.microPhoneButton, bar.arrowDown, bar.sortButton}) {
        shelfBarShow(button, false);
    }
    shelf->searchFieldUIsetup(true);
    shelf->setButtonsTintColor();
    shelf->filterButtonStates();
    if (bar.starButton) ThemeBindings::_setImage(*bar.starButton, std::string(ShelfBarTheme::starButtonImage), ui::controlStateNormal);
    if (shelf->categoriesToBottomPanel) shelf->categoriesToBottomPanel->setConstant(LayoutConstants::bottomBarToCategories());
    if (shelf->barcodeToBottomBar) shelf->barcodeToBottomBar->setConstant(LayoutConstants::bottomBarToBarCode());
    std::weak_ptr<ShelfViewController> weakShelf = shelf;
    shelfBarTransitionCategoriesButton(bar.catButton, 0.25, ui::animationCurveEaseOut, ShelfBarTheme::catsButtonImage,
                                       ShelfBarTheme::catsButtonColor, [weakShelf](bool) {
                                           const auto shelf = weakShelf.lock();
                                           if (shelf && shelf->searchField) shelf->searchField->setUserInteractionEnabled(true);
                                       });
}

void DefaultShelfCustomizationLayer::searchState() { applySearchState(false); }

void DefaultShelfCustomizationLayer::voiceSearchState() { applySearchState(true); }

void DefaultShelfCustomizationLayer::applySearchState(bool voice) {
    const auto shelf = this->shelf();
    const auto barPtr = shelf ? shelf->shelfBottomBar() : nullptr;
    if (!barPtr) return;
    auto& bar = *barPtr;
    shelfBarShow(bar.backButton, true);
    shelfBarShow(bar.searchBarView, true);
    shelfBarShow(bar.arrowDown, true);
    shelf->bottomBarSearchFieldState = SearchFieldRightViewType::clearButton;
    shelf->switchRightButtonToCurrentState();
    for (const auto& button : {bar.catButton, bar.magnifierGlassButton, bar.starButton, bar.homeButton, bar.basketButton,
                               bar.flashButton, bar.filterButton, bar.microPhoneButton, bar.sortButton}) {
        shelfBarShow(button, false);
    }
    if (bar.arrowDown) {
        bar.arrowDown->removeTarget(nullptr, ui::allEvents);
        if (voice) {
            std::weak_ptr<ShelfViewController> weakShelf = shelf;
            bar.arrowDown->addTarget(shelf.get(), [weakShelf](ui::Control&) {
                if (const auto shelf = weakShelf.lock()) shelf->finishVoiceSearchMode();
            }, ui::touchUpInside);
        } else {
            std::weak_ptr<ShelfCustomizationLayer> weakSelf = weak_from_this();
            bar.arrowDown->addTarget(this, [weakSelf](ui::Control&) {
                if (const auto self = std::dynamic_pointer_cast<DefaultShelfCustomizationLayer>(weakSelf.lock())) {
                    self->finishSearch();
                }
            }, ui::touchUpInside);
        }
    }
    if (const auto field = shelf->searchField) {
        ThemeBindings::set_textColor(*field, std::string(ShelfBarTheme::searchFieldTextColor));
        ThemeBindings::set_font(*field, std::string(ShelfBarTheme::searchFieldTextFont));
        if (const auto right = field->rightView()) {
            ThemeBindings::set_tintColor(*right, std::string(ShelfBarTheme::searchFieldTextColor));
        }
    }
    if (!voice && bar.searchBarView) bar.searchBarView->layoutIfNeeded();
}

void DefaultShelfCustomizationLayer::finishSearch() {
    if (const auto shelf = this->shelf()) shelf->finishSearchMode();
}

void DefaultShelfCustomizationLayer::categoriesState() {
    const auto shelf = this->shelf();
    const auto barPtr = shelf ? shelf->shelfBottomBar() : nullptr;
    if (!barPtr) return;
    auto& bar = *barPtr;
    bar.hideShowBasketButton(true);
    bar.hideShowFilterButton(false);
    bar.hideShowSortButton(false);
    bar.hideShowFlashButton(true);
    bar.hideShowMignifierGlassButton(true);
    bar.hideShowHomeButton(true);
    bar.hideShowStarButton(true);
    shelf->searchFieldUIsetup(false);
    if (shelf->searchField) shelf->searchField->setUserInteractionEnabled(false);
    std::weak_ptr<ShelfViewController> weakShelf = shelf;
    shelfBarTransitionCategoriesButton(bar.catButton, 0.35, ui::animationCurveEaseIn, ShelfBarTheme::catsArrowButtonImage,
                                       ShelfBarTheme::catsArrowButtonColor, [weakShelf](bool) {
                                           if (const auto shelf = weakShelf.lock()) shelf->showCatName();
                                       });
}

void DefaultShelfCustomizationLayer::cameraState() {
    const auto shelf = this->shelf();
    const auto barPtr = shelf ? shelf->shelfBottomBar() : nullptr;
    if (!barPtr) return;
    auto& bar = *barPtr;
    bar.hideShowBasketButton(false);
    bar.hideShowFlashButton(false);
    bar.hideShowMicroPhoneButton(true);
    bar.hideShowHomeButton(true);
    bar.hideShowArrowDownButton(false);
    bar.hideShowMignifierGlassButton(true);
    bar.hideShowStarButton(true);
    bar.hideShowCategoriesButton(true);
    shelf->searchFieldUIsetup(false);
    if (shelf->searchField) shelf->searchField->setUserInteractionEnabled(false);
    if (bar.flashButton) {
        ThemeBindings::_setImage(*bar.flashButton, std::string(ShelfBarTheme::flashButtonImage), ui::controlStateNormal);
    }
}

void DefaultShelfCustomizationLayer::richState() {
    const auto shelf = this->shelf();
    const auto barPtr = shelf ? shelf->shelfBottomBar() : nullptr;
    if (!barPtr) return;
    auto& bar = *barPtr;
    bar.hideShowBasketButton(true);
    bar.hideShowFlashButton(true);
    bar.hideShowMicroPhoneButton(false);
    bar.hideShowHomeButton(true);
    bar.hideShowMignifierGlassButton(true);
    bar.hideShowArrowDownButton(true);
    if (bar.starButton) {
        ThemeBindings::_setImage(*bar.starButton, std::string(ShelfBarTheme::starButtonFilledImage), ui::controlStateNormal);
        ThemeBindings::set_tintColor(*bar.starButton, std::string(ShelfBarTheme::starButtonFilledColor));
    }
}

void DefaultShelfCustomizationLayer::addRightViewToSearchBar() {
    const auto shelf = this->shelf();
    if (!shelf || !shelf->searchField) return;
    auto& field = *shelf->searchField;
    auto button = ui::View::make<ui::Button>(ui::Rect{});
    button->setImageEdgeInsets({});
    button->setContentMode(ui::ContentMode::center);
    button->imageView().setContentMode(ui::ContentMode::scaleAspectFit);
    field.setRightView(button);
    field.setRightViewMode(ui::TextFieldViewMode::always);
    button->widthAnchor().constraintEqualToConstant(45)->setActive(true);
    if (!StoreLinks::isFromAppStore()) {
        button->setAccessibilityIdentifier("clearButton");
        field.setAccessibilityIdentifier("searchField");
        button->setAccessibilityElement(true);
        field.setAccessibilityElement(true);
    }
}

void DefaultShelfCustomizationLayer::configureMultishelfButton() {
    const auto shelf = this->shelf();
    if (!shelf || !shelf->multiShelfButton) return;
    auto& button = *shelf->multiShelfButton;
    ElementCustomization::setCustomization(button, keys::theme::ShelfView::multiShelfButton, ui::controlStateNormal);
    button.layer().setCornerRadius(ShelfConstants::microphoneButtonHeight() / 2);
    button.layer().setBorderColor(ui::Color::white().withAlpha(0.5));
    button.setClipsToBounds(true);
    button.imageView().setContentMode(ui::ContentMode::scaleAspectFit);
    button.setContentMode(ui::ContentMode::scaleAspectFit);
    button.setImageEdgeInsets({});
    button.layer().setMasksToBounds(false);
}

}  // namespace kartova

#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/elements/base/BottomBar.hpp"
#include "kartova/util/ViewExtensions.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/shelfparts/BackButtonManager.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelf/search/ShelfSearchInputLinks.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ManagerSearch.hpp"

#include "foundation/NotificationCenter.hpp"
#include "ui/controls/Button.hpp"
#include "ui/images/Image.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/Keyboard.hpp"
#include "ui/text/Label.hpp"

#include <any>
#include <memory>
#include <string>

// The search field of the bottom bar and the text search mode that goes with it: the bar rides
// on the keyboard, a fill view covers the keyboard's area, and every keystroke queries.

namespace kartova {
namespace {

using ShelfSearchTheme = keys::theme::BottomBar;

// The keyboard's metrics at its last will-show, shared by every shelf screen.
struct ShelfSearchKeyboard {
    double height = 0;
    double duration = 0;
    unsigned curve = 0;
};
ShelfSearchKeyboard& shelfSearchKeyboard() {
    static ShelfSearchKeyboard keyboard;
    return keyboard;
}

ui::AttributedString shelfSearchPlaceholder(const char* textKey, const char* colourKey) {
    ui::TextAttributes attributes;
    attributes.foregroundColor = ResourceManager::shared().UIColorBy(colourKey);
    return ui::AttributedString(ResourceManager::shared().LocalizedStringBy(textKey), attributes);
}

}  // namespace

void ShelfViewController::initSearchInput() {
    std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    searchInputLinks_ = std::make_shared<ShelfSearchInputLinks>(weakSelf);
    // The layer styles this screen's bar and field from here on.
    if (const auto layer = searchInputLayer()) layer->setShelf(weakSelf.lock());
    customizeSearchField();
    initFromXib();
    initBarCodeView();
    setupShelfVoiceButton();
    auto& centre = foundation::NotificationCenter::defaultCenter();
    searchInputObservers_.clear();
    for (const char* name : {ui::Keyboard::willShowNotification, ui::Keyboard::willHideNotification}) {
        searchInputObservers_.push_back(centre.addObserver(name, [weakSelf](const foundation::Notification& note) {
            const auto self = weakSelf.lock();
            const auto* info = std::any_cast<ui::KeyboardInfo>(&note.payload());
            if (self && info) self->keyboardHandler(note.name(), *info);
        }));
    }
    searchInputObservers_.push_back(centre.addObserver(UpdateSortingButtonNotification, [weakSelf](const foundation::Notification&) {
        if (const auto self = weakSelf.lock()) self->updateSortButton();
    }));
    searchInputObservers_.push_back(centre.addObserver(
        std::string(BackButtonManager::updateBackButtonStateNotification), [weakSelf](const foundation::Notification& note) {
            if (const auto self = weakSelf.lock()) self->updateBackButton(note.payload());
        }));
}

void ShelfViewController::customizeSearchField() {
    searchField = ui::View::make<ShelfViewControllerSearchTextField>(ui::Rect{});
    auto& field = *searchField;
    field.setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                         : ui::SemanticContentAttribute::forceLeftToRight);
    ThemeBindings::set_textColor(field, std::string(ShelfSearchTheme::searchFieldTextColor));
    ThemeBindings::set_tintColor(field, std::string(ShelfSearchTheme::searchFieldTextColor));
    ThemeBindings::set_font(field, std::string(ShelfSearchTheme::searchFieldTextFont));
    field.setContentVerticalAlignment(ui::ContentVerticalAlignment::center);
    field.setKeyboardAppearance(ThemeManager::ShelfView::getKeyboardColor());
    field.setReturnKeyType(ui::ReturnKeyType::done);
    std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    // The field keeps its delegate alive: it may outlive the screen (the keyboard holds it).
    field.addTarget(this, [weakSelf, links = searchInputLinks_](ui::Control&) {
        if (const auto self = weakSelf.lock()) self->searchFieldValueDidChanged();
    }, ui::editingChanged);
    field.setDelegate(searchInputLinks_.get());
    field.setTranslatesAutoresizingMaskIntoConstraints(false);
    field.setTextAlignment(ui::TextAlignment::center);
    field.setBorderStyle(ui::TextFieldBorderStyle::none);
    field.setContentMode(ui::ContentMode::center);
    setSearchFieldRegularPlaceholder();
    searchFieldLabel = ui::View::make<ui::Label>(ui::Rect{});
    searchFieldLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    searchFieldUIsetup(true);
    if (const auto layer = searchInputLayer()) layer->addRightViewToSearchBar();
    field.setAttributedPlaceholder(searchFieldPlaceholder);
    initFakeViewUnderKeyboard();
    ViewExtensions::roundCorners(field);
}

void ShelfViewController::setSearchFieldRegularPlaceholder() {
    searchFieldPlaceholder = shelfSearchPlaceholder(keys::text::Search::searchPlaceHolder, ShelfSearchTheme::searchFieldTextColor);
    if (searchField) searchField->setAttributedPlaceholder(searchFieldPlaceholder);
}

void ShelfViewController::setSearchFieldVoicePlaceholder() {
    if (searchField) {
        const auto& text = searchField->text();
        previousSearchText = text.empty() ? std::nullopt : std::optional<std::string>(text);
        searchField->setText("");
    }
    searchFieldPlaceholder =
        shelfSearchPlaceholder(keys::text::Search::searchPlaceHolderForVoice, ShelfSearchTheme::searchFieldTextColorForVoice);
    if (searchField) searchField->setAttributedPlaceholder(searchFieldPlaceholder);
}

void ShelfViewController::initFakeViewUnderKeyboard() {
    const auto size = view().bounds().size;
    fakeView = ui::View::make<ui::View>(ui::Rect{0, size.height, size.width, shelfSearchKeyboard().height});
    fakeView->setBackgroundColor(ThemeManager::ShelfView::getKeyboardColor() == ui::KeyboardAppearance::dark
                                     ? ui::Color::black()
                                     : ui::Color::white());
    view().addSubview(fakeView);
}

void ShelfViewController::showFakeView(bool isHide) {
    if (!fakeView) return;
    const auto height = shelfSearchKeyboard().height;
    auto frame = fakeView->frame();
    frame.size.height = height;
    frame.origin.y = isHide ? LayoutConstants::mainScreenHeight() : view().bounds().size.height - height;
    fakeView->setFrame(frame);
    if (bottomBarContainer) {
        view().insertSubviewBelow(fakeView, bottomBarContainer.get());
    } else {
        view().addSubview(fakeView);
    }
}

void ShelfViewController::switchRightButtonToCurrentState() {
    if (!searchField) return;
    const auto button = std::dynamic_pointer_cast<ui::Button>(searchField->rightView());
    if (!button) return;
    button->removeTarget(nullptr, ui::allEvents);
    searchField->rightViewType = bottomBarSearchFieldState;
    auto& resources = ResourceManager::shared();
    std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    if (bottomBarSearchFieldState == SearchFieldRightViewType::clearButton) {
        const auto image = resources.UIImageBy(ShelfSearchTheme::searchFieldXButtonImage, true);
        button->setImage(image ? std::shared_ptr<const ui::Image>(image->withAlpha(0.3)) : nullptr, ui::controlStateNormal);
        ThemeBindings::set_tintColor(*button, std::string(ShelfSearchTheme::searchFieldXButtonColor));
        button->addTarget(this, [weakSelf](ui::Control&) {
            if (const auto self = weakSelf.lock()) self->clearSearchField();
        }, ui::touchUpInside);
        searchField->setRightViewMode(searchField->text().empty() ? ui::TextFieldViewMode::never
                                                                  : ui::TextFieldViewMode::always);
        return;
    }
    button->setImage(resources.UIImageBy(ShelfSearchTheme::scanImage, true), ui::controlStateNormal);
    ThemeBindings::set_tintColor(*button, std::string(ShelfSearchTheme::scanImageColor));
    button->addTarget(this, [weakSelf](ui::Control&) {
        if (const auto self = weakSelf.lock()) self->openCamera();
    }, ui::touchUpInside);
    searchField->setRightViewMode(ui::TextFieldViewMode::always);
}

bool ShelfViewController::searchFieldShouldBeginEditing() {
    if (!searchField) return true;
    const auto state = currentState();
    // Search mode left open after the keyboard went down by other means counts as the normal
    // state: the field opens at once instead of waiting on a close that never comes.
    if (state == ShelfViewControllerState::normalState || state == ShelfViewControllerState::keyboardState) {
        openCloseSearch(false, 0, true, nullptr);
        searchField->setAttributedPlaceholder(std::nullopt);
        searchField->setPlaceholder(std::nullopt);
        if (const auto bar = shelfBottomBar()) bar->changeArrow = true;
        return true;
    }
    returnToNormalState();
    if (searchAnimationDelayClosure) searchAnimationDelayClosure(true);
    std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    searchAnimationDelayClosure = Utilities::delay(Constants::animationDuration * 1.5, [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self || !self->searchField) return;
        self->searchAnimationDelayClosure = nullptr;
        self->searchField->becomeFirstResponder();
        self->searchField->setAttributedPlaceholder(std::nullopt);
        self->searchField->setPlaceholder(std::nullopt);
    });
    return false;
}

void ShelfViewController::openCloseSearch(bool hide, double delay, bool eraseText, std::function<void()> completion) {
    if (searchAnimationDelayClosure) searchAnimationDelayClosure(true);
    std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    searchAnimationDelayClosure = Utilities::delay(delay, [weakSelf, hide, eraseText, completion = std::move(completion)] {
        const auto self = weakSelf.lock();
        if (!self) return;
        self->searchAnimationDelayClosure = nullptr;
        auto& s = *self;
        const auto& keyboard = shelfSearchKeyboard();
        s.stopRecognizing();
        if (s.bottomBarHeight) {
            s.bottomBarHeight->setConstant(hide ? LayoutConstants::bottomBarHeight()
                                                : LayoutConstants::bottomBarHeightForTopState());
        }
        if (s.bottomBarPosition) {
            s.bottomBarPosition->setConstant(hide ? LayoutConstants::bottomBarHeight()
                                                  : keyboard.height + LayoutConstants::bottomBarHeightForTopState());
        }
        s.setCurrentState(hide ? ShelfViewControllerState::normalState : ShelfViewControllerState::keyboardState);
        if (s.bubblesAction) {
            auto action = std::move(s.bubblesAction);
            s.bubblesAction = nullptr;
            action();
        }
        ShelfScrollView::minAriaModifire = s.currentState() == ShelfViewControllerState::keyboardState ? 25.0 : 100.0;
        s.setCurrentBottomBarState(hide ? BottomBarState::normalState : BottomBarState::searchOpenState);
        s.hideOutOfStockLabel(true);
        s.refreshMaxQuantityLabelVisibility();
        if (s.fakeView) {
            auto frame = s.fakeView->frame();
            frame.size.height = keyboard.height;
            s.fakeView->setFrame(frame);
        }
        if (hide) {
            ui::endEditing(s.view(), true);
            if (eraseText && s.searchField) s.searchField->setAttributedPlaceholder(s.searchFieldPlaceholder);
        } else {
            s.hideCartPreview();
        }
        const auto bar = s.shelfBottomBar();
        if (s.currentState() == ShelfViewControllerState::keyboardState && s.isProductNotFound) {
            s.showRootShelf();
            if (bar) bar->changeArrow = true;
        }
        if (bar) bar->changeArrow = !hide;
        s.changeBottomBarState();
        ui::View::animate(
            keyboard.duration, 0, static_cast<unsigned>(keyboard.curve) << 16,
            [weakSelf, hide] {
                const auto self = weakSelf.lock();
                if (!self) return;
                self->setLayerShelfVisibleItems(hide ? 0.0 : 1.0);
                if (hide) {
                    if (const auto product = self->getCentralProduct()) self->canEditProduct(product);
                }
                self->view().layoutIfNeeded();
            },
            [completion](bool) {
                if (completion) completion();
            });
    });
}

void ShelfViewController::searchFieldValueDidChanged() {
    Manager::cancelSearch();
    if (!searchField) return;
    const std::string text = searchField->text();
    searchField->setRightViewMode(text.empty() ? ui::TextFieldViewMode::never : ui::TextFieldViewMode::whileEditing);
    detectWord(text, false, false, {}, true, false, true, nullptr);
    ui::ParagraphStyle paragraph;
    paragraph.lineBreakMode = ui::LineBreakMode::byClipping;
    paragraph.alignment = ui::TextAlignment::center;
    ui::TextAttributes attributes;
    attributes.paragraphStyle = paragraph;
    searchField->setAttributedText(ui::AttributedString(text, attributes));
    const auto end = ui::utf16Length(text);
    searchField->setSelectedRange({end, 0});
}

void ShelfViewController::clearSearchField() {
    if (!searchField || searchField->text().empty()) return;
    resetSearchBar();
    BackButtonManager::sharedInstance().goBack(true);
}

bool ShelfViewController::searchFieldShouldReturn() {
    if (countOfAnimatedProducts() != 0 && currentPreviewState == ShelfBasketPreviewState::previewKeyboard) {
        cancelCartPreviewState();
    }
    returnToNormalState();
    ui::endEditing(view(), true);
    return true;
}

void ShelfViewController::searchFieldDidEndEditing() {
    firstSearchTyping = true;
    if (const auto bar = shelfBottomBar()) bar->changeArrow = false;
}

void ShelfViewController::cancelCartPreviewState() {
    isItemMove = false;
    setCountOfAnimatedProducts(0);
    if (const auto basket = cartView.lock()) basket->setAlpha(1);
    if (multiShelfButton) multiShelfButton->setAlpha(1);
    if (voiceButton) voiceButton->setAlpha(1);
    if (dragAndDropHandlerDelay) dragAndDropHandlerDelay(true);
}

void ShelfViewController::keyboardHandler(std::string_view name, const ui::KeyboardInfo& info) {
    stopRecognizing();
    if (name == ui::Keyboard::willShowNotification) {
        handlerWhenKeyboardWillShow(info);
    } else if (name == ui::Keyboard::willHideNotification) {
        showFakeView(true);
        if (currentState() == ShelfViewControllerState::renameBasketState) willEndChangeCartName();
    }
}

void ShelfViewController::handlerWhenKeyboardWillShow(const ui::KeyboardInfo& info) {
    auto& keyboard = shelfSearchKeyboard();
    keyboard.height = info.frameEnd.size.height;
    keyboard.duration = info.animationDuration;
    keyboard.curve = static_cast<unsigned>(info.animationCurve);
    if (currentState() == ShelfViewControllerState::keyboardState) {
        updateFramesForSearch();
        showFakeView(false);
    }
    // A keyboard over the open basket belongs to its name field.
    if (currentState() == ShelfViewControllerState::cartViewState) willChangeCartName();
}

double ShelfViewController::lastKeyboardHeight() { return shelfSearchKeyboard().height; }

double ShelfViewController::lastKeyboardDuration() { return shelfSearchKeyboard().duration; }

void ShelfViewController::updateFramesForSearch() {
    const auto& keyboard = shelfSearchKeyboard();
    std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    ui::View::animate(keyboard.duration, [weakSelf, height = keyboard.height] {
        const auto self = weakSelf.lock();
        if (self && self->bottomBarPosition) {
            self->bottomBarPosition->setConstant(height + LayoutConstants::bottomBarHeightForTopState());
        }
    });
}

// --- The field's delegate ---------------------------------------------------------------------

bool ShelfSearchInputLinks::textFieldShouldBeginEditing(ui::TextField& /*field*/) {
    const auto self = shelf();
    return self ? self->searchFieldShouldBeginEditing() : true;
}

bool ShelfSearchInputLinks::textFieldShouldReturn(ui::TextField& /*field*/) {
    const auto self = shelf();
    return self ? self->searchFieldShouldReturn() : true;
}

void ShelfSearchInputLinks::textFieldDidEndEditing(ui::TextField& /*field*/, ui::TextFieldDidEndEditingReason /*reason*/) {
    if (const auto self = shelf()) self->searchFieldDidEndEditing();
}

}  // namespace kartova

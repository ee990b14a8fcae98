#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/elements/reusable/bubbles/BubbleView.hpp"
#include "kartova/query/AbstractFilterCategory.hpp"
#include "kartova/categories/CategoryController.hpp"
#include "kartova/categories/CategoryDataSourceManager.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/api/SDKManager.hpp"
#include "kartova/elements/base/BottomBar.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/richcontent/RichContentViewController.hpp"
#include "kartova/shelfparts/BackButtonManager.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelf/search/BarcodeReaderView.hpp"
#include "kartova/shelfparts/search/VoiceManager.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/StoreLinks.hpp"

#include "capture/CaptureDevice.hpp"
#include "dispatch/MainQueue.hpp"
#include "dispatch/Timer.hpp"
#include "foundation/NotificationCenter.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/controls/Button.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layout/LayoutAnchor.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/ViewTransition.hpp"


#include <any>

#include <memory>
#include <string>

// The shelf's bottom bar: loading and wiring it, its state switch, the title and label of the
// shown shelf, the sort and filter buttons and the actions of the other buttons.

namespace kartova {
namespace {

using ShelfBottomBarTheme = keys::theme::BottomBar;

void shelfBarTintAndImage(const std::shared_ptr<ui::Button>& button, const char* tintKey, const char* imageKey) {
    if (!button) return;
    ThemeBindings::set_tintColor(*button, std::string(tintKey));
    if (imageKey) ThemeBindings::_setImage(*button, std::string(imageKey), ui::controlStateNormal);
}

// Actions hold the screen weakly: the bar outlives no screen, but a pending tap may.
template <typename Fn>
void shelfBarTarget(const std::shared_ptr<ui::Button>& button, ShelfViewController& shelf, Fn action) {
    if (!button) return;
    std::weak_ptr<ui::ViewController> weakShelf = shelf.weak_from_this();
    button->addTarget(&shelf, [weakShelf, action](ui::Control&) {
        if (const auto self = std::static_pointer_cast<ShelfViewController>(weakShelf.lock())) action(*self);
    }, ui::touchUpInside);
}

bool shelfBarModuleOn(std::string_view key) {
    return Manager::defaultsGetBool(key, DataStorageIdentificators::platform, false);
}

}  // namespace

std::shared_ptr<BottomBar> ShelfViewController::shelfBottomBar() const {
    return std::dynamic_pointer_cast<BottomBar>(bottomBar);
}

std::shared_ptr<ShelfCustomizationLayer> ShelfViewController::searchInputLayer() const {
    return std::dynamic_pointer_cast<ShelfCustomizationLayer>(customizationLayer);
}

// --- Loading --------------------------------------------------------------------------------

void ShelfViewController::initFromXib() {
    if (!bottomBarContainer) return;
    bottomBarContainer->setBackgroundColor(ui::Color::white());
    const auto layer = searchInputLayer();
    std::shared_ptr<BottomBar> bar = layer ? layer->initBottomBarFromXib() : nullptr;
    if (!bar) {
        // Without a retailer layer the default bar serves, with its back button off.
        bar = BottomBar::initXib();
        if (bar && bar->backButton) bar->backButton->setEnabled(false);
    }
    if (!bar) return;
    bottomBar = bar;
    ThemeBindings::setT_backgroundColor(*bar, std::string(ShelfBottomBarTheme::backgroundColor));
    bar->setTranslatesAutoresizingMaskIntoConstraints(false);
    bottomBarContainer->addSubview(bar);
    const auto direction = Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                              : ui::SemanticContentAttribute::forceLeftToRight;
    if (bar->searchBarView) {
        // The container and the field read the language's direction, as the bar's row does.
        bar->searchBarView->setSemanticContentAttribute(direction);
        if (searchField) {
            searchField->setSemanticContentAttribute(direction);
            bar->searchBarView->addSubview(searchField);
        }
        if (searchFieldLabel) bar->searchBarView->addSubview(searchFieldLabel);
    }
    addLayouts();
    setButtonsImages();
    setButtonsTintColor();
    addTargetsForButtons();
    setAccessibility();
    if (layer) layer->normalState();
    const auto background = ResourceManager::shared().UIColorBy(ShelfBottomBarTheme::backgroundColor);
    bar->setBackgroundColor(background);
    if (bar->searchBarView) bar->searchBarView->setBackgroundColor(background);
    if (bar->bottomViewForIphoneX) bar->bottomViewForIphoneX->setBackgroundColor(background);
}

void ShelfViewController::addLayouts() {
    const auto bar = shelfBottomBar();
    if (!bar || !bottomBarContainer) return;
    ui::LayoutConstraint::activate({
        bar->leadingAnchor().constraintEqualTo(bottomBarContainer->leadingAnchor()),
        bar->trailingAnchor().constraintEqualTo(bottomBarContainer->trailingAnchor()),
        bar->topAnchor().constraintEqualTo(bottomBarContainer->topAnchor()),
        bar->bottomAnchor().constraintEqualTo(bottomBarContainer->bottomAnchor()),
    });
    const auto& box = bar->searchBarView;
    if (!box) return;
    if (searchField) {
        searchField->setTranslatesAutoresizingMaskIntoConstraints(false);
        ui::LayoutConstraint::activate({
            searchField->leadingAnchor().constraintEqualTo(box->leadingAnchor(), 8),
            searchField->trailingAnchor().constraintEqualTo(box->trailingAnchor(), -8),
            searchField->topAnchor().constraintEqualTo(box->topAnchor(), 8),
            searchField->bottomAnchor().constraintEqualTo(box->bottomAnchor(), -8),
        });
    }
    if (searchFieldLabel) {
        searchFieldLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
        // The label's trailing edge sits 4 points past the box's, as the bar was drawn.
        ui::LayoutConstraint::activate({
            searchFieldLabel->leadingAnchor().constraintEqualTo(box->leadingAnchor(), 4),
            searchFieldLabel->trailingAnchor().constraintEqualTo(box->trailingAnchor(), 4),
            searchFieldLabel->centerYAnchor().constraintEqualTo(box->centerYAnchor()),
            searchFieldLabel->heightAnchor().constraintLessThanOrEqualTo(box->heightAnchor(), 1, -8),
        });
    }
}

void ShelfViewController::setButtonsImages() {
    const auto bar = shelfBottomBar();
    if (!bar) return;
    const auto image = [](const std::shared_ptr<ui::Button>& button, const char* key) {
        if (button) ThemeBindings::_setImage(*button, std::string(key), ui::controlStateNormal);
    };
    image(bar->basketButton, ShelfBottomBarTheme::basketButtonImage);
    image(bar->flashButton, ShelfBottomBarTheme::flashButtonImage);
    image(bar->catButton, ShelfBottomBarTheme::catsButtonImage);
    image(bar->microPhoneButton, ShelfBottomBarTheme::microphoneButtonImage);
    image(bar->starButton, ShelfBottomBarTheme::starButtonImage);
    image(bar->homeButton, ShelfBottomBarTheme::homeButtonImage);
    image(bar->arrowDown, ShelfBottomBarTheme::closeDownImage);
    image(bar->backButton, ShelfBottomBarTheme::backButtonImageWithText);
}

void ShelfViewController::setButtonsTintColor() {
    const auto bar = shelfBottomBar();
    if (!bar) return;
    shelfBarTintAndImage(bar->microPhoneButton, ShelfBottomBarTheme::microphoneButtonColor, nullptr);
    shelfBarTintAndImage(bar->starButton, ShelfBottomBarTheme::starButtonColor, nullptr);
    shelfBarTintAndImage(bar->flashButton, ShelfBottomBarTheme::flashButtonColor, nullptr);
    shelfBarTintAndImage(bar->basketButton, ShelfBottomBarTheme::basketButtonColor, nullptr);
    shelfBarTintAndImage(bar->catButton, ShelfBottomBarTheme::catsButtonColor, nullptr);
    shelfBarTintAndImage(bar->homeButton, ShelfBottomBarTheme::homeButtonColor, nullptr);
    shelfBarTintAndImage(bar->magnifierGlassButton, ShelfBottomBarTheme::homeButtonColor, nullptr);
    shelfBarTintAndImage(bar->arrowDown, ShelfBottomBarTheme::arrowDownImageTint, nullptr);
    shelfBarTintAndImage(bar->filterButton, ShelfBottomBarTheme::filterButtonTintColor, nullptr);
    shelfBarTintAndImage(bar->sortButton, ShelfBottomBarTheme::sortButtonTintColor, nullptr);
    shelfBarTintAndImage(bar->backButton, ShelfBottomBarTheme::backButtonColor, nullptr);
}

void ShelfViewController::addTargetsForButtons() {
    const auto bar = shelfBottomBar();
    if (!bar) return;
    shelfBarTarget(bar->flashButton, *this, [](ShelfViewController& s) { s.flash(); });
    shelfBarTarget(bar->basketButton, *this, [](ShelfViewController& s) { s.addToBasket(); });
    shelfBarTarget(bar->catButton, *this, [](ShelfViewController& s) { s.openCats(); });
    shelfBarTarget(bar->microPhoneButton, *this, [](ShelfViewController& s) { s.microPhoneAction(); });
    shelfBarTarget(bar->magnifierGlassButton, *this, [](ShelfViewController& s) { s.search(); });
    shelfBarTarget(bar->starButton, *this, [](ShelfViewController& s) { s.starButtonOneTap(); });
    shelfBarTarget(bar->filterButton, *this, [](ShelfViewController& s) { s.filterButtonAction(); });
    shelfBarTarget(bar->sortButton, *this, [](ShelfViewController& s) { s.sortButtonAction(); });
    shelfBarTarget(bar->backButton, *this, [](ShelfViewController& s) { s.backButtonAction(); });
    if (!bar->homeButton) return;
    std::weak_ptr<ui::ViewController> weakShelf = weak_from_this();
    bar->homeTapGesture = std::make_shared<ui::TapGestureRecognizer>([weakShelf](ui::GestureRecognizer&) {
        if (const auto self = std::static_pointer_cast<ShelfViewController>(weakShelf.lock())) self->openHomePage();
    });
    bar->homeLongTapGesture = std::make_shared<ui::LongPressGestureRecognizer>([weakShelf](ui::GestureRecognizer& press) {
        // Once, when the press begins.
        if (press.state() != ui::GestureRecognizer::State::began) return;
        if (const auto self = std::static_pointer_cast<ShelfViewController>(weakShelf.lock())) self->showHomeShelf();
    });
    bar->homeButton->addGestureRecognizer(bar->homeTapGesture);
    bar->homeButton->addGestureRecognizer(bar->homeLongTapGesture);
}

void ShelfViewController::setAccessibility() {
    if (StoreLinks::isFromAppStore()) return;
    const auto bar = shelfBottomBar();
    const auto mark = [](const std::shared_ptr<ui::View>& view, const char* identifier) {
        if (!view) return;
        view->setAccessibilityIdentifier(identifier);
        view->setAccessibilityElement(std::string_view(identifier).size() > 0);
    };
    mark(searchField, "searchField");
    mark(searchFieldLabel, "searchFieldLabel");
    if (!bar) return;
    mark(bar->homeButton, "homeButton");
    mark(bar->starButton, "button_star");
    mark(bar->catButton, "catButton");
    mark(bar->backButton, "backButton");
}

// --- States ---------------------------------------------------------------------------------

void ShelfViewController::changeBottomBarState() {
    const auto layer = searchInputLayer();
    if (!layer) return;
    // The open modes fade buttons out; the normal state shows and hides by the hidden flag, so
    // it starts from buttons at full strength.
    if (const auto bar = shelfBottomBar(); bar && currentBottomBarState() == BottomBarState::normalState) {
        for (const auto& button : {bar->backButton, bar->catButton, bar->magnifierGlassButton, bar->microPhoneButton,
                                   bar->basketButton, bar->flashButton, bar->filterButton, bar->sortButton,
                                   bar->starButton, bar->homeButton, bar->arrowDown}) {
            if (button) button->setAlpha(1);
        }
    }
    switch (currentBottomBarState()) {
        case BottomBarState::normalState: layer->normalState(); break;
        case BottomBarState::cameraOpenState: layer->cameraState(); break;
        case BottomBarState::categoriesOpenState: layer->categoriesState(); break;
        case BottomBarState::richContentOpenState: layer->richState(); break;
        case BottomBarState::searchOpenState: layer->searchState(); break;
        case BottomBarState::voiceSearchState: layer->voiceSearchState(); break;
    }
}

void ShelfViewController::resetSearchBar() {
    if (!searchField) return;
    searchField->setText(std::string(Constants::EmptyString));
    searchField->setRightViewMode(currentBottomBarState() == BottomBarState::normalState ? ui::TextFieldViewMode::always
                                                                                         : ui::TextFieldViewMode::never);
}

void ShelfViewController::searchFieldUIsetup(bool searchState) {
    if (!searchField) return;
    auto& field = *searchField;
    if (searchState) {
        ThemeBindings::setT_backgroundColor(field, std::string(ShelfBottomBarTheme::searchFieldTintColor));
        ThemeBindings::set_font(field, std::string(ShelfBottomBarTheme::searchFieldTextFont));
        field.setBorderStyle(ui::TextFieldBorderStyle::none);
        field.setAttributedPlaceholder(searchFieldPlaceholder);
        if (searchFieldLabel) searchFieldLabel->setHidden(true);
        field.setHidden(false);
        return;
    }
    if (searchFieldLabel) {
        auto& label = *searchFieldLabel;
        if (currentState() == ShelfViewControllerState::categoryViewState) {
            label.setAdjustsFontSizeToFitWidth(true);
            label.setMinimumScaleFactor(0);
            ThemeBindings::set_font(label, std::string(keys::theme::Categories::Cells::Category::focusedCategoryNameFont));
            ThemeBindings::set_textColor(label, std::string(ShelfBottomBarTheme::searchFieldTextColor));
            label.setBackgroundColor(ui::Color::clear());
            label.setNumberOfLines(0);
            label.setLineBreakMode(ui::LineBreakMode::byTruncatingTail);
            label.setTextAlignment(ui::TextAlignment::center);
            label.setHidden(false);
        } else {
            label.setHidden(true);
        }
    }
    ThemeBindings::set_font(field, std::string(keys::theme::Categories::Cells::Category::focusedCategoryNameFont));
    ThemeBindings::set_textColor(field, std::string(ShelfBottomBarTheme::searchFieldTextColor));
    ThemeBindings::setT_backgroundColor(field, std::nullopt);
    field.setBackgroundColor(ui::Color::clear());
    field.setBorderStyle(ui::TextFieldBorderStyle::none);
    field.setAttributedPlaceholder(std::nullopt);
    field.setPlaceholder(std::nullopt);
    field.setHidden(true);
}

void ShelfViewController::showCatName() {
    auto& resources = ResourceManager::shared();
    if (const auto before = BackButtonManager::sharedInstance().shelfProviderBeforeFilters()) {
        setTitleText(before->categoryViewProtocol ? before->categoryViewProtocol->categoryName() : before->title);
    }
    const auto strip = shelfView.lock();
    const auto provider = strip && strip->shelfData ? strip->shelfData->shelfProvider() : dataManager.shelfProvider();
    if (!provider) return;
    const auto setLabel = [this](const std::string& text) {
        if (searchFieldLabel) searchFieldLabel->setText(text);
    };
    if (provider->isRootShelf()) {
        setTitleText(resources.LocalizedStringBy(keys::text::NavigationBar::setTitlleLabel));
        setLabel(resources.LocalizedStringBy(keys::text::Categories::parentCatName));
        return;
    }
    if (currentState() != ShelfViewControllerState::categoryViewState || provider->type != ShelfProviderType::Category ||
        !categoriesVC || categoriesVC->views.empty()) {
        setLabel("");
        return;
    }
    const auto& lastPage = categoriesVC->views.back();
    const auto node = lastPage ? lastPage->getMainCategory() : nullptr;
    if (!node) {
        setLabel("");
        return;
    }
    auto& dataSource = CategoryDataSourceManager::shared();
    const auto filter = std::dynamic_pointer_cast<AbstractFilterCategory>(node);
    if (filter && filter->hasType(FilterAttributeType::Kind::main) && dataSource.lastNoFilterCategory) {
        const auto name = dataSource.lastNoFilterCategory->categoryName();
        // The word comes from the language files, so a Hebrew reader does not meet "Filter".
        const auto word = resources.LocalizedStringBy(keys::text::MultiShelf::filterButtonText);
        setLabel(!categoriesVC->isOnlyFilters && !name.empty() ? word + ": " + name : word);
        return;
    }
    setLabel(dataSource.getLocalizedTitle(*node));
}

// --- Sort and filter --------------------------------------------------------------------------

void ShelfViewController::sortButtonAction() {
    auto& engine = ProductManager::main();
    ProductSortingTypes order = ProductSortingTypes::byRank;
    SortButtonState next = SortButtonState::none;
    switch (engine.currentSortState) {
        case SortButtonState::none: order = ProductSortingTypes::priceLow, next = SortButtonState::fromMin; break;
        case SortButtonState::fromMin: order = ProductSortingTypes::priceBig, next = SortButtonState::fromMax; break;
        case SortButtonState::fromMax: order = ProductSortingTypes::byRank, next = SortButtonState::none; break;
    }
    engine.addQuery({}, {order}, nullptr);
    engine.currentSortState = next;
    if (const auto bar = shelfBottomBar(); bar && bar->sortButton) {
        ThemeBindings::set_tintColor(*bar->sortButton, std::string(next == SortButtonState::none
                                                                       ? ShelfBottomBarTheme::sortButtonTintColor
                                                                       : ShelfBottomBarTheme::sortButtonActiveTintColor));
    }
    auto result = engine.applyProductsFilters(nullptr, std::nullopt);
    const auto shown = dataManager.shelfProvider();
    if (!result || !shown) return;
    transitionShelf(createShelfProvider(shown->type, std::move(*result), shown->categoryId.value_or(std::string(emptyStringID))),
                    ShelfScrollVector::fromLeftToRight);
}

void ShelfViewController::updateSortButton() {
    std::weak_ptr<ui::ViewController> weakShelf = weak_from_this();
    dispatch::MainQueue::shared().async([weakShelf] {
        const auto self = std::static_pointer_cast<ShelfViewController>(weakShelf.lock());
        const auto bar = self ? self->shelfBottomBar() : nullptr;
        if (!bar || !bar->sortButton) return;
        const bool active = ProductManager::main().currentSortState != SortButtonState::none;
        ThemeBindings::set_tintColor(*bar->sortButton, std::string(active ? ShelfBottomBarTheme::sortButtonActiveTintColor
                                                                          : ShelfBottomBarTheme::sortButtonTintColor));
    });
}

void ShelfViewController::filterButtonStates() {
    const auto bar = shelfBottomBar();
    if (!bar || !bar->filterButton) return;
    if (!PlatformSupportCategoriesFilter()) {
        bar->filterButton->setHidden(true);
        return;
    }
    const auto shown = dataManager.shelfProvider();
    std::weak_ptr<ui::ViewController> weakShelf = weak_from_this();
    const int look = !shown || shown->isRootShelf() ? 0 : (isOnFilters() ? 2 : 1);
    // Queued, so the look of the last call wins.
    dispatch::MainQueue::shared().async([weakShelf, look] {
        const auto self = std::static_pointer_cast<ShelfViewController>(weakShelf.lock());
        if (!self) return;
        if (look == 0) self->setFilterButtonDisableState();
        if (look == 1) self->setFilterButtonNormalState();
        if (look == 2) self->setFilterButtonFilterState();
    });
}

void ShelfViewController::setFilterButtonDisableState() {
    const auto bar = shelfBottomBar();
    if (!bar || !bar->filterButton) return;
    ThemeBindings::set_tintColor(*bar->filterButton, std::string(ShelfBottomBarTheme::filterButtonTintColor));
    bar->filterButton->setAlpha(0.2);
    bar->filterButton->setUserInteractionEnabled(false);
}

void ShelfViewController::setFilterButtonNormalState() {
    const auto bar = shelfBottomBar();
    if (!bar || !bar->filterButton) return;
    ThemeBindings::set_tintColor(*bar->filterButton, std::string(ShelfBottomBarTheme::filterButtonTintColor));
    bar->filterButton->setAlpha(1);
    bar->filterButton->setUserInteractionEnabled(true);
}

void ShelfViewController::setFilterButtonFilterState() {
    const auto bar = shelfBottomBar();
    if (!bar || !bar->filterButton) return;
    ThemeBindings::set_tintColor(*bar->filterButton, std::string(ShelfBottomBarTheme::filterButtonActiveTintColor));
    bar->filterButton->setAlpha(1);
    bar->filterButton->setUserInteractionEnabled(true);
}

void ShelfViewController::filterButtonAction() {
    if (!categoriesVC) return;
    if (currentState() != ShelfViewControllerState::categoryViewState) {
        categoriesVC->isOnlyFilters = true;
        showFilters();
        returnToNormalState();
        std::weak_ptr<ui::ViewController> weakShelf = weak_from_this();
        Utilities::delay(0.4, [weakShelf] {
            if (const auto self = std::static_pointer_cast<ShelfViewController>(weakShelf.lock())) {
                self->showHideCategories(false, 0);
            }
        });
        return;
    }
    if (!categoriesVC->isOnlyFilters) {
        showFilters();
        return;
    }
    returnToNormalState();
    if (!resetToCurrentShelfProvider()) categoriesVC->resetCategoryView();
}

void ShelfViewController::showFilters() {
    if (!categoriesVC) return;
    if (isOnFilters()) {
        const auto before = BackButtonManager::sharedInstance().shelfProviderBeforeFilters();
        if (currentState() == ShelfViewControllerState::keyboardState && before &&
            before->type != ShelfProviderType::Category) {
            return;
        }
        categoriesVC->scrollBackFromFilters(std::nullopt, true, true);
        return;
    }
    categoriesVC->showHideCategoriesFilter();
}

bool ShelfViewController::resetToCurrentShelfProvider() {
    resetCategoriesDataSource();
    ProductManager::main().needFetchFilters = false;
    const auto shown = dataManager.shelfProvider();
    if (!shown || !shown->categoryViewProtocol || shown->categoryViewProtocol->isFilter()) return false;
    if (!categoriesVC || categoriesVC->views.empty()) return false;
    const auto wanted = shown->categoryViewProtocol->categoryId();
    for (std::size_t i = categoriesVC->views.size(); i-- > 0;) {
        const auto node = categoriesVC->views[i] ? categoriesVC->views[i]->getMainCategory() : nullptr;
        if (!node || node->isFilter() || node->categoryId() != wanted) continue;
        categoriesVC->scrollToPage(i);
        std::weak_ptr<ui::ViewController> weakShelf = weak_from_this();
        const auto browser = categoriesVC;
        Utilities::delay(0.5, [weakShelf, browser, i] {
            browser->isOnlyFilters = false;
            browser->deleteAllViewsAfter(i);
            if (const auto self = std::static_pointer_cast<ShelfViewController>(weakShelf.lock())) self->showCatName();
        });
        return true;
    }
    return false;
}

// --- Button actions ---------------------------------------------------------------------------

void ShelfViewController::finishSearchMode() {
    returnToNormalState();
    ui::endEditing(view(), true);
}

void ShelfViewController::finishVoiceSearchMode() {
    resetSearchBar();
    setCurrentBottomBarState(BottomBarState::normalState);
    changeBottomBarState();
    firstSearchTyping = true;
}

void ShelfViewController::backButtonAction() {
    BackButtonManager::sharedInstance().goBack(true);
    const auto events = KovaEventManager::current();
    if (!events) return;
    events->contextBackButton();
    if (currentState() == ShelfViewControllerState::categoryViewState) events->catmenuBack(Json{{"back_type", "button"}});
}

void ShelfViewController::openCamera() {
    Manager::generateFeedback(FeedbackType::light);
    openStandartBarcodeScanner();
}

void ShelfViewController::openStandartBarcodeScanner() {
    Manager::generateFeedback(FeedbackType::light);
    if (stateChangeInProgress) return;
    double delay = 0;
    const auto state = currentState();
    if (state != ShelfViewControllerState::normalState && state != ShelfViewControllerState::barcodeViewState) {
        returnToNormalState();
        delay = Constants::animationDuration * 1.5;
    }
    if (const auto bar = shelfBottomBar(); bar && bar->arrowDown) {
        bar->arrowDown->removeTarget(nullptr, ui::allEvents);
        shelfBarTarget(bar->arrowDown, *this, [](ShelfViewController& s) { s.openCamera(); });
    }
    showHideBarCode(false, delay);
}

void ShelfViewController::flash() {
    if (capture::CaptureDevice::authorizationStatus(media::MediaType::video) != media::AuthorizationStatus::authorized) return;
    Manager::generateFeedback(FeedbackType::light);
    if (barCodeView && barCodeView->flashStatus) {
        flashSwitchOff(false);
    } else {
        flashSwitchOn();
    }
}

void ShelfViewController::flashSwitchOn() {
    if (const auto bar = shelfBottomBar()) {
        shelfBarTintAndImage(bar->flashButton, ShelfBottomBarTheme::flashButtonFilledColor,
                             ShelfBottomBarTheme::flashButtonImage);
    }
    if (barCodeView) barCodeView->flashHandler(true);
    if (const auto events = KovaEventManager::current()) events->scanflashOn();
}

void ShelfViewController::flashSwitchOff(bool first) {
    if (const auto bar = shelfBottomBar()) {
        shelfBarTintAndImage(bar->flashButton, ShelfBottomBarTheme::flashButtonColor, ShelfBottomBarTheme::flashButtonImage);
    }
    if (barCodeView) barCodeView->flashHandler(false);
    if (first) return;
    if (const auto events = KovaEventManager::current()) events->scanflashOff();
}

void ShelfViewController::addToBasket() {
    const auto events = KovaEventManager::current();
    if (!isAddToCartFromBarCode) {
        addToBasketSwitchOnMode();
        if (events) events->scanAutoAddToCartOn();
    } else {
        addToBasketNormalMode();
        if (events) events->scanAutoAddToCartOff();
    }
}

void ShelfViewController::addToBasketSwitchOnMode() {
    if (const auto bar = shelfBottomBar()) {
        shelfBarTintAndImage(bar->basketButton, ShelfBottomBarTheme::basketButtonFilledColor,
                             ShelfBottomBarTheme::basketButtonImage);
    }
    isAddToCartFromBarCode = true;
}

void ShelfViewController::addToBasketNormalMode() {
    if (const auto bar = shelfBottomBar()) {
        shelfBarTintAndImage(bar->basketButton, ShelfBottomBarTheme::basketButtonColor,
                             ShelfBottomBarTheme::basketButtonImage);
    }
    isAddToCartFromBarCode = false;
}

void ShelfViewController::openCats() {
    if (stateChangeInProgress) return;
    Manager::generateFeedback(FeedbackType::light);
    if (const auto bar = shelfBottomBar(); bar && bar->arrowDown) {
        bar->arrowDown->removeTarget(nullptr, ui::allEvents);
        shelfBarTarget(bar->arrowDown, *this, [](ShelfViewController& s) { s.returnToNormalState(); });
    }
    double delay = 0;
    const auto state = currentState();
    if (state != ShelfViewControllerState::normalState && state != ShelfViewControllerState::categoryViewState) {
        returnToNormalState();
        delay = Constants::animationDuration * 1.5;
    }
    if (categoriesVC && categoriesVC->isOnlyFilters) categoriesVC->scrolllBackToRoot(false);
    updateSortButton();
    if (categoriesVC) categoriesVC->isOnlyFilters = false;
    showHideCategories(false, delay);
}

void ShelfViewController::search() {
    refreshMaxQuantityLabelVisibility();
    if (currentState() == ShelfViewControllerState::normalState) {
        if (searchField) searchField->becomeFirstResponder();
        return;
    }
    returnToNormalState();
    std::weak_ptr<ui::ViewController> weakShelf = weak_from_this();
    Utilities::delay(0.3, [weakShelf] {
        const auto self = std::static_pointer_cast<ShelfViewController>(weakShelf.lock());
        if (self && self->searchField) self->searchField->becomeFirstResponder();
    });
}

void ShelfViewController::microPhoneAction() {
    // The page in front holds its video while the shopper speaks.
    if (richContentVC) richContentVC->getCurrentRichContentView()->toggleFreeze(true);
    if (speechRecognitonManager) speechRecognitonManager->shortRecognition(VoiceManagerState::richcontent, false);
}

void ShelfViewController::richContentMicActiveState() {
    if (const auto bar = shelfBottomBar()) {
        shelfBarTintAndImage(bar->microPhoneButton, ShelfBottomBarTheme::microphoneButtonFilledColor,
                             ShelfBottomBarTheme::microphoneButtonImage);
    }
}

void ShelfViewController::richContentMicSleepState() {
    if (const auto bar = shelfBottomBar()) {
        shelfBarTintAndImage(bar->microPhoneButton, ShelfBottomBarTheme::microphoneButtonColor,
                             ShelfBottomBarTheme::microphoneButtonImage);
    }
}

void ShelfViewController::starButtonOneTap() {
    if (stateChangeInProgress) return;
    Manager::generateFeedback(FeedbackType::light);
    if (shelfBarModuleOn(Platform::Modules::K_Rich_Content_Support)) {
        double delay = 0;
        const auto state = currentState();
        if (state != ShelfViewControllerState::normalState && state != ShelfViewControllerState::richContentViewState) {
            returnToNormalState();
            delay = Constants::animationDuration * 1.5;
        }
        showHideRichContent(false, delay, false, true, false);
        return;
    }
    returnToNormalState();
    std::weak_ptr<ui::ViewController> weakShelf = weak_from_this();
    Utilities::delay(0.3, [weakShelf] {
        if (const auto self = std::static_pointer_cast<ShelfViewController>(weakShelf.lock())) self->scrollToRootShelf();
    });
}

void ShelfViewController::starBlinkingAnimation() {
    const auto bar = shelfBottomBar();
    if (!bar || !bar->starButton) return;
    const auto star = bar->starButton;
    ThemeBindings::set_tintColor(*star, std::string(ShelfBottomBarTheme::starButtonFilledColor));
    const unsigned options =
        ui::transitionCrossDissolve | ui::animationBeginFromCurrentState | ui::animationAllowUserInteraction;
    ui::transitionWithView(
        *star, Constants::starButtonAnimationDuration, options,
        [star] { star->setTransform(ui::AffineTransform::scale(1.1, 1.1)); },
        [star](bool) {
            ThemeBindings::set_tintColor(*star, std::string(ShelfBottomBarTheme::starButtonColor));
            ui::transitionWithView(*star, Constants::starButtonAnimationDuration, options,
                                   [star] { star->setTransform(ui::AffineTransform{}); }, nullptr);
        });
    if (starButtonTimer) starButtonTimer->invalidate();
    std::weak_ptr<ui::ViewController> weakShelf = weak_from_this();
    starButtonTimer = dispatch::Timer::scheduled(Constants::starButtonAnimationDuration * 2, true, [weakShelf](dispatch::Timer&) {
        if (const auto self = std::static_pointer_cast<ShelfViewController>(weakShelf.lock())) self->starBlinkingAnimation();
    });
}

void ShelfViewController::stopBlinkingStar() {
    if (starButtonTimer) starButtonTimer->invalidate();
    starButtonTimer = nullptr;
    const auto bar = shelfBottomBar();
    if (bar && bar->starButton) {
        const auto star = bar->starButton;
        star->layer().removeAllAnimations();
        const auto state = currentState();
        const bool filled = state == ShelfViewControllerState::richContentViewState ||
                            state == ShelfViewControllerState::richContentFullViewState;
        ui::transitionWithView(
            *star, Constants::animationDuration * 2,
            ui::animationBeginFromCurrentState | ui::transitionCrossDissolve | ui::animationAllowUserInteraction,
            [star, filled] {
                ThemeBindings::set_tintColor(*star, std::string(filled ? ShelfBottomBarTheme::starButtonFilledColor
                                                                       : ShelfBottomBarTheme::starButtonColor));
                ThemeBindings::_setImage(*star,
                                         std::string(filled ? ShelfBottomBarTheme::starButtonFilledImage
                                                            : ShelfBottomBarTheme::starButtonImage),
                                         ui::controlStateNormal);
            },
            nullptr);
    }
    setStarBlinking(false);
}

void ShelfViewController::openHomePage() {
    stopRecognizing();
    Manager::generateFeedback(FeedbackType::light);
    if (const auto bar = shelfBottomBar(); bar && bar->homeButton) {
        const auto home = bar->homeButton;
        ui::View::animate(0.1, [home] { home->setTransform(ui::AffineTransform::scale(0.8, 0.8)); },
                          [home](bool) { ui::View::animate(0.1, [home] { home->setTransform(ui::AffineTransform{}); }); });
    }
    // The same road as the navigation bar's: the module switch, the fade and the delayed push.
    rightButtonSegue();
}

void ShelfViewController::showHomeShelf() {
    stopRecognizing();
    // A banner would speak of the shelf the shopper is leaving.
    ui::BannerPresenter::shared().hide(true);
    Manager::generateFeedback(FeedbackType::medium);
    returnToNormalState();
    if (const auto bar = shelfBottomBar(); bar && bar->homeButton) {
        const auto home = bar->homeButton;
        ui::View::animate(0.1, [home] { home->setTransform(ui::AffineTransform::scale(0.8, 0.8)); },
                          [home](bool) { ui::View::animate(0.1, [home] { home->setTransform(ui::AffineTransform{}); }); });
    }
    Utilities::print("Return to home page");
    scrollToRootShelf();
    if (const auto bubbles = bubblesView.lock()) bubbles->hideBubbles(true, nullptr);
}

void ShelfViewController::updateBackButton(const std::any& payload) {
    const auto* state = std::any_cast<BackButtonState>(&payload);
    const auto bar = shelfBottomBar();
    if (!state || !bar || !bar->backButton) return;
    auto& back = *bar->backButton;
    const char* image = bar->changeArrow ? ShelfBottomBarTheme::backButtonWithoutText : ShelfBottomBarTheme::backButtonImageWithText;
    const char* tint = ShelfBottomBarTheme::backButtonColor;
    switch (*state) {
        case BackButtonState::enabled: back.setEnabled(true); break;
        case BackButtonState::disabled:
            back.setEnabled(false);
            tint = ShelfBottomBarTheme::backButtonDisabledColor;
            break;
        case BackButtonState::closeDown:
            back.setEnabled(true);
            image = ShelfBottomBarTheme::arrowDownImage;
            break;
    }
    ThemeBindings::_setImage(back, std::string(image), ui::controlStateNormal);
    ThemeBindings::set_tintColor(back, std::string(tint));
}

void ShelfViewController::rotateToNormalPos() {
    const auto bar = shelfBottomBar();
    if (!bar || !bar->catButton) return;
    const auto button = bar->catButton;
    ui::View::animate(0.25, [button] { button->setTransform(ui::AffineTransform{}); });
}

}  // namespace kartova

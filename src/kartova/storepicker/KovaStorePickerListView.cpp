#include "kartova/storepicker/KovaStorePickerListView.hpp"

#include "kartova/catalog/CellText.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/keys/ThemeKeysStoreMap.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storepicker/ShopAnnotation.hpp"
#include "kartova/storepicker/StorePickerDrawerParts.hpp"
#include "kartova/storepicker/StorePickerRowLayout.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/VisualEffectView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/layers/Path.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"

namespace kartova {

using ListViewKeys = keys::theme::AppleMapsWithShops;

KovaStorePickerListView::KovaStorePickerListView(const ui::Rect& frame) : ui::View(frame), creationFrame_(frame) {}

void KovaStorePickerListView::build() {
    if (tableView) return;
    initBlur();
    initCloseButton();
    initSearchBar(creationFrame_);
    initTableView(creationFrame_);
}

void KovaStorePickerListView::initBlur() {
    blur_ = StorePickerDrawers::addBlur(*this);
}

void KovaStorePickerListView::initCloseButton() {
    closeButton =
        StorePickerDrawers::addHandle(*this, ResourceManager::shared().UIColorBy(ListViewKeys::closeButtonBackgroundColor));
}

void KovaStorePickerListView::initSearchBar(const ui::Rect& frame) {
    searchBar = ui::View::make<ui::SearchBar>();
    searchBar->setFrame({0, 10, frame.size.width, 50});
    searchBar->setDelegate(this);
    searchBar->setTintColor(ui::Color::white());
    ThemeBindings::set_placeholder(*searchBar, std::string(keys::text::HomePage::newShopListVCSearchBarPlaceholder));
    searchBar->setAccessibilityLabel(searchBar->placeholder().value_or(""));
    if (!StoreLinks::isFromAppStore()) {
        searchBar->setAccessibilityElement(true);
        searchBar->setAccessibilityIdentifier(std::string(Constants::accessibility::searchField));
    }
    auto& field = searchBar->searchTextField();
    ThemeBindings::set_textColor(field, std::string(ListViewKeys::ListView::searchTextColor));
    ThemeBindings::set_font(field, std::string(ListViewKeys::ListView::searchTextFont));
    if (Utilities::isRTL()) searchBar->setSemanticContentAttribute(ui::SemanticContentAttribute::forceRightToLeft);
    addSubview(searchBar);
}

void KovaStorePickerListView::initTableView(const ui::Rect& frame) {
    const ui::Float notch = Utilities::checkIphoneX() ? 20 : 0;
    const auto bar = searchBar->frame();
    tableView = ui::View::make<ui::TableView>(
        ui::Rect{0, bar.maxY() + notch, frame.size.width, frame.size.height - bar.size.height + notch});
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    registerNibs();
    tableView->setBackgroundColor(ui::Color::clear());
    tableView->setShowsVerticalScrollIndicator(true);
    tableView->setAlwaysBounceVertical(true);
    tableView->setScrollEnabled(true);
    if (notch > 0) tableView->setContentInset({0, 0, 20, 0});
    tableView->setTableFooterView(ui::View::make<ui::View>());
    tableView->setAccessibilityIdentifier("StorePicker_list");
    addSubview(tableView);
}

std::shared_ptr<ui::TableViewCell> KovaStorePickerListView::cellForRowAt(ui::TableView&, const ui::IndexPath&) {
    return std::make_shared<ui::TableViewCell>();
}

void KovaStorePickerListView::didSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    showSelectedShop(indexPath);
    ui::endEditing(*this, true);
    table.deselectRow(indexPath, true);
}

void KovaStorePickerListView::scrollViewWillBeginDragging(ui::ScrollView&) { ui::endEditing(*this, true); }

std::shared_ptr<ui::ScrollView> KovaStorePickerListView::internalScrollView() { return tableView; }

void KovaStorePickerListView::setData(std::vector<StoreDistanceEntry> entries) {
    arrayForTable = std::move(entries);
    applySearch(searchBar ? searchBar->text() : "");
}

const std::vector<StoreDistanceEntry>& KovaStorePickerListView::shownStores() const {
    return searching_ ? filteredArray : arrayForTable;
}

void KovaStorePickerListView::showSelectedShop(const ui::IndexPath& indexPath) {
    const auto& shown = shownStores();
    if (indexPath.row() < 0 || static_cast<std::size_t>(indexPath.row()) >= shown.size()) return;
    if (const auto listener = delegate.lock()) listener->showSelectedShop(shown[static_cast<std::size_t>(indexPath.row())].shop);
}

std::vector<StoreDistanceEntry> KovaStorePickerListView::filterStores(const std::string& searchText) const {
    std::vector<StoreDistanceEntry> matches;
    if (searchText.empty()) return matches;
    const auto needle = cell::lowercased(searchText);
    auto holds = [&](const std::string& text) {
        return !text.empty() && cell::lowercased(text).find(needle) != std::string::npos;
    };
    for (const auto& entry : arrayForTable) {
        const auto address = entry.shop.storeAddress();
        // The name counts on its own; the address counts as the rows show it (street, city and
        // zip code) and as its "address" line.
        if (holds(entry.shop.storeName()) || holds(storeAddressLine(address)) ||
            holds(Utilities::getAddressFrom(address))) {
            matches.push_back(entry);
        }
    }
    return matches;
}

void KovaStorePickerListView::applySearch(const std::string& text) {
    searching_ = !text.empty();
    filteredArray = filterStores(text);
    if (tableView) tableView->reloadData();
}

bool KovaStorePickerListView::searchBarShouldBeginEditing(ui::SearchBar&) {
    if (const auto listener = delegate.lock()) listener->showShopsListView();
    return true;
}

void KovaStorePickerListView::searchBarTextDidChange(ui::SearchBar& bar, const std::string& text) {
    applySearch(text);
    bar.setAccessibilityElement(true);
    bar.setAccessibilityValue(text);
}

void KovaStorePickerListView::searchBarSearchButtonClicked(ui::SearchBar& bar) {
    applySearch(bar.text());
    ui::endEditing(*this, true);
}

void KovaStorePickerListView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (blur_ && blur_->layer().mask()) {
        if (auto shape = std::dynamic_pointer_cast<ui::ShapeLayer>(blur_->layer().mask())) {
            shape->setPath(ui::Path::roundedRect(blur_->bounds(), ui::Path::topLeft | ui::Path::topRight, 10));
        }
    }
}

// ---- Rows -----------------------------------------------------------------------------------

NewShopCell::NewShopCell() : screenSize_(ui::Screen::main().bounds()) {
    setBackgroundColor(ui::Color::clear());
    initNameLabel();
    initDescrLabel();
    initDistLabel();
}

void NewShopCell::initNameLabel() {
    const ui::Float w = screenSize_.size.width;
    nameLabel = ui::View::make<ui::Label>(StorePickerRows::inReadingOrder(ui::Rect{10, 0, w * 0.7, height * 0.5}, w));
    nameLabel->setTextAlignment(StorePickerRows::inReadingOrder(ui::TextAlignment::left));
    nameLabel->setNumberOfLines(0);
    nameLabel->setAdjustsFontSizeToFitWidth(true);
    ThemeBindings::set_font(*nameLabel, std::string(ListViewKeys::ListView::nameTextFont));
    ThemeBindings::set_textColor(*nameLabel, std::string(ListViewKeys::ListView::nameTextColor));
    addSubview(nameLabel);
}

void NewShopCell::initDescrLabel() {
    const ui::Float w = screenSize_.size.width;
    descrLabel = ui::View::make<ui::Label>(StorePickerRows::inReadingOrder(ui::Rect{10, height * 0.5, w * 0.7, height * 0.5}, w));
    descrLabel->setTextAlignment(StorePickerRows::inReadingOrder(ui::TextAlignment::left));
    descrLabel->setNumberOfLines(0);
    descrLabel->setAdjustsFontSizeToFitWidth(true);
    ThemeBindings::set_font(*descrLabel, std::string(ListViewKeys::ListView::descriptionTextFont));
    ThemeBindings::set_textColor(*descrLabel, std::string(ListViewKeys::ListView::descriptionTextColor));
    addSubview(descrLabel);
}

void NewShopCell::initDistLabel() {
    const ui::Float w = screenSize_.size.width;
    // Beside the address: from its far edge to the row's end.
    distanceLabel = ui::View::make<ui::Label>(
        StorePickerRows::inReadingOrder(ui::Rect{10 + w * 0.7, (height - height * 0.5) * 0.5, w * 0.3, height * 0.5}, w));
    distanceLabel->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_font(*distanceLabel, std::string(ListViewKeys::ListView::distanceTextFont));
    ThemeBindings::set_textColor(*distanceLabel, std::string(ListViewKeys::ListView::distanceTextColor));
    addSubview(distanceLabel);
}

void NewShopCell::setData(const StoreDistanceEntry& entry) {
    descrLabel->setText(Utilities::getAddressFrom(entry.shop.storeAddress()));
    nameLabel->setText(entry.shop.storeName());
    // The unit in the shopper's language, after a blank.
    distanceLabel->setText(entry.km + " " +
                           ResourceManager::shared().LocalizedStringBy(keys::text::HomePage::NewShopDescrView::kilometresText));
}

void StorePickerListView::registerNibs() { tableView->registerClass<NewShopCell>(shopCellReusableCell); }

long StorePickerListView::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(shownStores().size()); }

std::shared_ptr<ui::TableViewCell> StorePickerListView::cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(shopCellReusableCell, indexPath);
    if (auto* row = dynamic_cast<NewShopCell*>(cell.get())) setData(*row, indexPath);
    return cell;
}

void StorePickerListView::setData(NewShopCell& cell, const ui::IndexPath& indexPath) {
    const auto& shown = shownStores();
    if (indexPath.row() >= 0 && static_cast<std::size_t>(indexPath.row()) < shown.size()) {
        cell.setData(shown[static_cast<std::size_t>(indexPath.row())]);
    }
}

}  // namespace kartova

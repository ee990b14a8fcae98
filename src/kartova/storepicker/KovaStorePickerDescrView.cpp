#include "kartova/storepicker/KovaStorePickerDescrView.hpp"

#include "kartova/common/PlatformId.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/keys/ThemeKeysStoreMap.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storepicker/StorePickerDrawerParts.hpp"
#include "kartova/storepicker/StorePickerRowLayout.hpp"
#include "kartova/resources/CalendarService.hpp"
#include "kartova/util/TimeRangeText.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/VisualEffectView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layers/Path.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/Label.hpp"

#include <optional>
#include <string>

namespace kartova {

using DescrKeys = keys::theme::AppleMapsWithShops::DescriptionView;
using DescrTexts = keys::text::HomePage::NewShopDescrView;

bool additionalAddressesSupported() {
    return Manager::defaultsGetBool(Platform::Modules::K_Aditional_Addresses_Support, DataStorageIdentificators::platform,
                                    false);
}

void KovaStorePickerDescrView::build() {
    if (tableView) return;
    initBlur();
    initCloseButton();
    initTableView();
}

void KovaStorePickerDescrView::initBlur() {
    blur_ = StorePickerDrawers::addBlur(*this);
}

void KovaStorePickerDescrView::initCloseButton() {
    closeButton = StorePickerDrawers::addHandle(
        *this, ResourceManager::shared().UIColorBy(keys::theme::AppleMapsWithShops::closeButtonBackgroundColor));
}

void KovaStorePickerDescrView::initTableView() {
    const ui::Float y = closeButton ? closeButton->frame().maxY() + 4 : 18;
    placeTableView(y);
    tableView->setTableFooterView(ui::View::make<ui::View>());
}

void KovaStorePickerDescrView::placeTableView(ui::Float y) {
    tableView = ui::View::make<ui::TableView>(ui::Rect{0, y, frame().size.width, frame().size.height - y});
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    registerNibs();
    tableView->setBackgroundColor(ui::Color::clear());
    tableView->setUserInteractionEnabled(true);
    tableView->setAccessibilityIdentifier("StorePicker_description");
    addSubview(tableView);
}

void KovaStorePickerDescrView::registerNibs() {
    tableView->registerClass<NewCellWithContacts>("contactCell");
    tableView->registerClass<NewCellWithTime>("timeCell");
    tableView->registerClass<NewCellWithButton>("buttonCell");
}

std::shared_ptr<ui::TableViewCell> KovaStorePickerDescrView::cellForRowAt(ui::TableView&, const ui::IndexPath&) {
    return std::make_shared<ui::TableViewCell>();
}

std::shared_ptr<ui::ScrollView> KovaStorePickerDescrView::internalScrollView() { return tableView; }

void KovaStorePickerDescrView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (blur_) {
        if (auto shape = std::dynamic_pointer_cast<ui::ShapeLayer>(blur_->layer().mask())) {
            shape->setPath(ui::Path::roundedRect(blur_->bounds(), ui::Path::topLeft | ui::Path::topRight, 10));
        }
    }
}

// ---- Cells ----------------------------------------------------------------------------------

NewCellWithButton::NewCellWithButton() {
    setSelectionStyle(SelectionStyle::none);
    setBackgroundColor(ui::Color::clear());
    setUserInteractionEnabled(true);
    const ui::Float width = ui::Screen::main().bounds().size.width;
    button = ui::View::make<ui::Button>();
    button->setFrame({width * 0.1, 16.5, width * 0.8, 33});
    ThemeBindings::_setTitle(*button, std::string(DescrTexts::makeFavoriteButtonText), ui::controlStateNormal);
    ThemeBindings::setT_backgroundColor(*button, std::string(DescrKeys::favoriteButtonBackgroundColor));
    ThemeBindings::_setTitleColor(*button, std::string(DescrKeys::favoriteButtonTextColor), ui::controlStateNormal);
    ThemeBindings::set_font(button->titleLabel(), std::string(DescrKeys::favoriteButtonTextFont));
    button->layer().setCornerRadius(5);
    button->setAccessibilityIdentifier("StorePicker_chooseButton");
    contentView()->addSubview(button);
}

void NewCellWithButton::makeFavorite() {
    Utilities::print("make store favorite again");
    addToFavorites();
}

void NewCellWithButton::addToFavorites() {
    const auto receiver = delegate.lock();
    if (storeID && receiver) receiver->change(storeTypes::active, *storeID);
}

NewCellWithContacts::NewCellWithContacts() {
    setSelectionStyle(SelectionStyle::none);
    setBackgroundColor(ui::Color::clear());
    const ui::Float width = ui::Screen::main().bounds().size.width;
    const ui::Float own = width;  // rows are as wide as the screen when they are made
    iconImageView = ui::View::make<ui::ImageView>();
    const ui::Rect icon{16, 16.5, own * 0.1, 33};
    iconImageView->setFrame(StorePickerRows::inReadingOrder(icon, width));
    iconImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    iconImageView->setUserInteractionEnabled(true);
    iconImageView->setAccessibilityIdentifier("StorePicker_contactIcon");
    auto tap = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) {
        iconTapped();
    });
    iconImageView->addGestureRecognizer(tap);
    titleLabel = ui::View::make<ui::Label>();
    const ui::Rect title{icon.maxX() + 12, 0, own * 0.4, 66};
    titleLabel->setFrame(StorePickerRows::inReadingOrder(title, width));
    titleLabel->setTextAlignment(StorePickerRows::inReadingOrder(ui::TextAlignment::left));
    ThemeBindings::set_font(*titleLabel, std::string(DescrKeys::contactLeftTextFont));
    ThemeBindings::set_textColor(*titleLabel, std::string(DescrKeys::contactLeftTextColor));
    const ui::Float titleMaxX = title.maxX();
    dataLabel = ui::View::make<ui::Label>();
    dataLabel->setFrame(StorePickerRows::inReadingOrder({titleMaxX, 0, width - titleMaxX - 5, 66}, width));
    // Right aligned in either language: at the row's end in English, and beside its title in
    // Hebrew, where a value set flush left against the screen's edge read as cut loose.
    dataLabel->setTextAlignment(ui::TextAlignment::right);
    dataLabel->setNumberOfLines(0);
    dataLabel->setAdjustsFontSizeToFitWidth(true);
    ThemeBindings::set_font(*dataLabel, std::string(DescrKeys::contactRightTextFont));
    ThemeBindings::set_textColor(*dataLabel, std::string(DescrKeys::contactRightTextColor));
    addSubview(iconImageView);
    addSubview(titleLabel);
    addSubview(dataLabel);
}

void NewCellWithContacts::setData(const std::string& text, bool isAddress) {
    // One recognizer on the icon; it asks for what the row shows now.
    isAddress_ = isAddress;
    if (isAddress) {
        ThemeBindings::set_image(*iconImageView, std::string(DescrKeys::directionImage));
        ThemeBindings::setS_tintColor(*iconImageView, std::string(DescrKeys::directionImageColor));
        ThemeBindings::set_text(*titleLabel, std::string(DescrTexts::addressTitleLabel));
    } else {
        ThemeBindings::set_image(*iconImageView, std::string(DescrKeys::callImage));
        ThemeBindings::setS_tintColor(*iconImageView, std::string(DescrKeys::callImageColor));
        ThemeBindings::set_text(*titleLabel, std::string(DescrTexts::storePhoneTitleLabel));
        titleLabel->setAdjustsFontSizeToFitWidth(true);
    }
    dataLabel->setText(text);
}

void StoreContactCell::toCall() {
    if (const auto receiver = delegate.lock()) receiver->makeCall();
}

void StoreContactCell::toMap() {
    if (const auto receiver = delegate.lock()) receiver->makeRoute();
}

void StoreContactCell::iconTapped() {
    if (isAddress_) {
        toMap();
    } else {
        toCall();
    }
}

NewCellWithTime::NewCellWithTime() {
    setSelectionStyle(SelectionStyle::none);
    setBackgroundColor(ui::Color::clear());
    const ui::Float width = ui::Screen::main().bounds().size.width;
    const ui::Rect day{15, 0, width * 0.3, 66};
    dayNameLabel = ui::View::make<ui::Label>(StorePickerRows::inReadingOrder(day, width));
    dayNameLabel->setTextAlignment(StorePickerRows::inReadingOrder(ui::TextAlignment::left));
    ThemeBindings::set_font(*dayNameLabel, std::string(DescrKeys::timeLeftTextFont));
    ThemeBindings::set_textColor(*dayNameLabel, std::string(DescrKeys::timeLeftTextColor));
    const ui::Float dayMaxX = day.maxX();
    timeLabel = ui::View::make<ui::Label>(StorePickerRows::inReadingOrder({dayMaxX, 0, width - dayMaxX - 5, 66}, width));
    timeLabel->setTextAlignment(ui::TextAlignment::right);
    ThemeBindings::set_font(*timeLabel, std::string(DescrKeys::timeRightTextFont));
    ThemeBindings::set_textColor(*timeLabel, std::string(DescrKeys::timeRightTextColor));
    addSubview(dayNameLabel);
    addSubview(timeLabel);
}

void NewCellWithTime::setData(const WorkingDayDetails& day) {
    // The hours name their days in English; the row names them in the language shown now (a name
    // the week does not know stays as it came).
    const bool weekday = day.name && CalendarService::weekdayNumber(*day.name).has_value();
    dayNameLabel->setText(weekday ? ResourceManager::shared().LocalizedStringBy(std::string("HomePage.NewShopDescrView.") + *day.name)
                                  : day.name.value_or(""));
    if (day.hours && !day.hours->empty()) {
        const auto& first = day.hours->front();
        timeLabel->setText(timeRangeText(first.open.value_or(""), first.close.value_or("")));
    } else {
        timeLabel->setText("");
    }
}

StorePropertiesCollectionView::StorePropertiesCollectionView(const ui::Rect& frame) : ui::View(frame) {
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::horizontal);
    layout->setItemSize({30, 30});
    // The icons run the language's way: from the right edge in a right-to-left language.
    layout->setFlipsHorizontallyInOppositeLayoutDirection(true);
    collectionView = ui::View::make<ui::CollectionView>(ui::Rect{0, 0, frame.size.width, frame.size.height}, layout);
    collectionView->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                                   : ui::SemanticContentAttribute::forceLeftToRight);
    collectionView->setDataSource(this);
    collectionView->setUserInteractionEnabled(false);
    collectionView->setBackgroundColor(ui::Color::clear());
    collectionView->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    collectionView->registerClass<StorePropertieCollectionViewCell>("cell");
    addSubview(collectionView);
}

std::shared_ptr<ui::CollectionViewCell> StorePropertiesCollectionView::cellForItemAt(ui::CollectionView& view,
                                                                                    const ui::IndexPath& indexPath) {
    auto cell = view.dequeueReusableCell("cell", indexPath);
    if (auto* icon = dynamic_cast<StorePropertieCollectionViewCell*>(cell.get());
        icon && indexPath.item >= 0 && static_cast<std::size_t>(indexPath.item) < images.size()) {
        icon->setImage(images[static_cast<std::size_t>(indexPath.item)]);
    }
    return cell;
}

StorePropertieCollectionViewCell::StorePropertieCollectionViewCell() {
    imageView_ = ui::View::make<ui::ImageView>();
    imageView_->setContentMode(ui::ContentMode::scaleAspectFit);
    imageView_->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    contentView()->addSubview(imageView_);
}

void StorePropertieCollectionViewCell::setImage(std::shared_ptr<const ui::Image> image) {
    image_ = std::move(image);
    imageView_->setFrame(contentView()->bounds());
    imageView_->setImage(image_);
}

StorePropertiesCell::StorePropertiesCell() {
    setSelectionStyle(SelectionStyle::none);
    setBackgroundColor(ui::Color::clear());
    propertiesView = ui::View::make<StorePropertiesCollectionView>(ui::Rect{0, 0, ui::Screen::main().bounds().size.width, 50});
    contentView()->addSubview(propertiesView);
}

void StorePropertiesCell::setImages(std::vector<std::shared_ptr<const ui::Image>> images) {
    propertiesView->images = std::move(images);
    propertiesView->collectionView->reloadData();
}

void StorePropertiesCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Pinned 16 from the leading edge and 10 below the top of the row.
    const auto area = contentView()->bounds();
    propertiesView->setFrame(StorePickerRows::inReadingOrder(ui::Rect{16, 10, area.size.width - 16, area.size.height - 10}, area.size.width));
}

std::vector<std::shared_ptr<const ui::Image>> storeServiceIcons(const Store& store) {
    static const std::pair<const char*, const char*> kIcons[] = {
        {"drive", "drive"}, {"consigne", "drive 24"}, {"retrait", "drive_pieton"}, {"livraison", "livraison"}};
    std::vector<std::shared_ptr<const ui::Image>> icons;
    const auto properties = store.storeProperties();
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const std::string code = properties[i];
        for (const auto& [known, asset] : kIcons) {
            if (code != known) continue;
            if (auto image = Utilities::getImage(asset)) icons.push_back(std::move(image));
        }
    }
    return icons;
}

// ---- The default description ------------------------------------------------------------------

void StorePickerDescrView::setSelectedShop(std::optional<Store> store) {
    KovaStorePickerDescrView::setSelectedShop(std::move(store));
    if (!selectedShop_) return;
    try {
        fetchOpenHours(selectedShop_->storeOpeningHours());
        if (tableView) tableView->reloadData();
    } catch (const std::exception& error) {
        Utilities::printError(error, "When trying to fetch working hours");
    }
}

void StorePickerDescrView::fetchOpenHours(const std::string& text) {
    workingHours.clear();
    const auto json = Json::parse(text, nullptr, false);
    if (!json.is_object()) return;
    const auto days = json.find("usualDays");
    if (days == json.end() || !days->is_array()) return;
    std::vector<WorkingDayDetails> decoded;
    for (const auto& day : *days) {
        if (!day.is_object()) return;
        decoded.push_back(WorkingDayDetails::fromJson(day));
    }
    workingHours = std::move(decoded);
}

long StorePickerDescrView::numberOfRowsInSection(ui::TableView&, long section) {
    const bool additional = additionalAddressesSupported();
    switch (section) {
        case 0: return additional ? 1 : 0;
        case 1: return offersChooseButton() ? 1 : 0;
        case 2: return PlatformApplicationId() == rawValue(PlatformId::velmstad) ? 1 : 2;
        case 3: return static_cast<long>(workingHours.size());
        default: return 0;
    }
}

std::optional<ui::Float> StorePickerDescrView::heightForRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    return indexPath.section <= 4 ? kRowHeight : 0;
}

std::shared_ptr<ui::TableViewCell> StorePickerDescrView::titleCell() {
    auto cell = std::make_shared<ui::TableViewCell>();
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::none);
    cell->setBackgroundColor(ui::Color::clear());
    auto label = ui::View::make<ui::Label>(ui::Rect{16, 0, frame().size.width - 32, kRowHeight});
    label->setText(selectedShop_ ? selectedShop_->storeName() : "");
    // A long store name takes a second line of the row rather than losing its end.
    label->setNumberOfLines(2);
    ThemeBindings::set_font(*label, std::string(DescrKeys::storeTitleTextFont));
    ThemeBindings::set_textColor(*label, std::string(DescrKeys::storeTitleTextColor));
    label->setAccessibilityIdentifier("StorePicker_descriptionTitle");
    cell->contentView()->addSubview(label);
    return cell;
}

std::shared_ptr<ui::TableViewCell> StorePickerDescrView::cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    switch (indexPath.section) {
        case 0: return titleCell();
        case 1: return chooseCell(table, indexPath);
        case 2: {
            auto cell = table.dequeueReusableCell("contactCell", indexPath);
            if (auto* row = dynamic_cast<NewCellWithContacts*>(cell.get())) setContactData(*row, indexPath);
            return cell;
        }
        case 3: {
            auto cell = table.dequeueReusableCell("timeCell", indexPath);
            if (auto* row = dynamic_cast<NewCellWithTime*>(cell.get());
                row && indexPath.item >= 0 && static_cast<std::size_t>(indexPath.item) < workingHours.size()) {
                row->setData(workingHours[static_cast<std::size_t>(indexPath.item)]);
            }
            return cell;
        }
        default: return std::make_shared<ui::TableViewCell>();
    }
}

bool StorePickerDescrView::offersChooseButton() const {
    if (selectedShop_ && storeType(selectedShop_->storeId()) == storeTypes::active) return false;
    return additionalAddressesSupported();
}

std::shared_ptr<ui::TableViewCell> StorePickerDescrView::chooseCell(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell("buttonCell", indexPath);
    if (auto* row = dynamic_cast<NewCellWithButton*>(cell.get())) {
        setStoreID(*row);
        row->delegate = std::dynamic_pointer_cast<ShopsDescrViewDelegate>(shared_from_this());
    }
    return cell;
}

void StorePickerDescrView::setStoreID(NewCellWithButton& cell) {
    if (!selectedShop_) return;
    cell.storeID = selectedShop_->storeId();
    if (cell.button) {
        // One action per button however often the row is reused.
        cell.button->removeTarget(&cell, ui::touchUpInside);
        NewCellWithButton* row = &cell;
        cell.button->addTarget(&cell, [row](auto&&...) { row->makeFavorite(); }, ui::touchUpInside);
    }
}

void StorePickerDescrView::setContactData(NewCellWithContacts& cell, const ui::IndexPath& indexPath) {
    if (!selectedShop_) return;
    if (indexPath.item == 0) {
        cell.setData(Utilities::getAddressFrom(selectedShop_->storeAddress()), true);
    } else {
        cell.setData(selectedShop_->storePhone(), false);
    }
    cell.delegate = std::dynamic_pointer_cast<NewCellWithContactsDelegate>(shared_from_this());
}

void StorePickerDescrView::change(storeTypes type, const std::string& storeId) {
    if (const auto receiver = delegate.lock()) receiver->change(type, storeId);
}

void StorePickerDescrView::makeCall() {
    if (selectedShop_) selectedShop_->makeACall();
}

void StorePickerDescrView::makeRoute() {
    if (selectedShop_) selectedShop_->direction();
}

}  // namespace kartova

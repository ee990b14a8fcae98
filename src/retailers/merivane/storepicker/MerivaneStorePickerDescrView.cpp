#include "retailers/merivane/storepicker/MerivaneStorePickerDescrView.hpp"

#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/keys/ThemeKeysStoreMap.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeBindingsTemplateImages.hpp"
#include "kartova/storepicker/StorePickerRowLayout.hpp"
#include "kartova/resources/CalendarService.hpp"
#include "kartova/util/TimeRangeText.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Button.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/text/Label.hpp"

#include <numbers>

namespace kartova {

using MerivaneDescrKeys = keys::theme::AppleMapsWithShops::DescriptionView;
using MerivaneDescrTexts = keys::text::HomePage::NewShopDescrView;

namespace {
constexpr ui::Float kRow = 50;
constexpr ui::Float kHoursRow = 40;

// From Sunday, as the hours' "weekDay" numbers them.
const char* const kDayKeys[] = {MerivaneDescrTexts::sunday,   MerivaneDescrTexts::monday, MerivaneDescrTexts::tuesday,
                                MerivaneDescrTexts::wednesday, MerivaneDescrTexts::thursday, MerivaneDescrTexts::friday,
                                MerivaneDescrTexts::saturday};

using StorePickerRows::inReadingOrder;
}  // namespace

MerivaneStorePickerButtonCell::MerivaneStorePickerButtonCell() {
    setSelectionStyle(SelectionStyle::none);
    setBackgroundColor(ui::Color::clear());
    setUserInteractionEnabled(true);
    const ui::Float sw = ui::Screen::main().bounds().size.width;
    button = ui::View::make<ui::Button>();
    button->setFrame({0.1 * sw, 7.5, 0.8 * sw, 35});
    button->layer().setCornerRadius(10);
    ThemeBindings::_setTitle(*button, std::string(MerivaneDescrTexts::makeFavoriteButtonText), ui::controlStateNormal);
    ThemeBindings::_setTitleColor(*button, std::string(MerivaneDescrKeys::favoriteButtonTextColor), ui::controlStateNormal);
    ThemeBindings::set_font(button->titleLabel(), std::string(MerivaneDescrKeys::favoriteButtonTextFont));
    ThemeBindings::setT_backgroundColor(*button, std::string(MerivaneDescrKeys::favoriteButtonBackgroundColor));
    button->setAccessibilityIdentifier("StorePicker_chooseButton");
    contentView()->addSubview(button);
}

void MerivaneStorePickerButtonCell::makeFavorite() {
    Utilities::print("make store favorite again");
    const auto receiver = delegate.lock();
    if (storeID && receiver) receiver->change(storeTypes::active, *storeID);
}

MerivaneStorePickerContactCell::MerivaneStorePickerContactCell() {
    setSelectionStyle(SelectionStyle::none);
    setBackgroundColor(ui::Color::clear());
    const ui::Float sw = ui::Screen::main().bounds().size.width;
    iconImageView = ui::View::make<ui::Button>();
    iconImageView->setFrame(inReadingOrder(ui::Rect{16, (kRow - 35) / 2, 35, 35}, sw));
    iconImageView->setUserInteractionEnabled(true);
    iconImageView->setAccessibilityIdentifier("StorePicker_contactIcon");
    MerivaneStorePickerContactCell* row = this;
    iconImageView->addTarget(this, [row](ui::Control&) { row->iconTapped(); }, ui::touchUpInside);
    // Laid out from the left edge, then turned with the language: the icon leads the row.
    const ui::Float iconEnd = 16 + 35;
    titleLabel = ui::View::make<ui::Label>(inReadingOrder(ui::Rect{iconEnd + 12, 0, 0, kRow}, sw));
    titleLabel->setTextAlignment(inReadingOrder(ui::TextAlignment::left));
    ThemeBindings::set_font(*titleLabel, std::string(MerivaneDescrKeys::contactLeftTextFont));
    ThemeBindings::set_textColor(*titleLabel, std::string(MerivaneDescrKeys::contactLeftTextColor));
    const ui::Float left = iconEnd + 12;
    dataLabel = ui::View::make<ui::Label>(inReadingOrder(ui::Rect{left, 0, sw - left - 5, kRow}, sw));
    dataLabel->setTextAlignment(ui::TextAlignment::natural);
    dataLabel->setNumberOfLines(0);
    dataLabel->setAdjustsFontSizeToFitWidth(true);
    ThemeBindings::set_font(*dataLabel, std::string(MerivaneDescrKeys::contactRightTextFont));
    ThemeBindings::set_textColor(*dataLabel, std::string(MerivaneDescrKeys::contactRightTextColor));
    addSubview(iconImageView);
    addSubview(titleLabel);
    addSubview(dataLabel);
}

void MerivaneStorePickerContactCell::setData(const std::string& text, bool isAddress) {
    // The icon asks for what the row shows now, however often the row was reused.
    isAddress_ = isAddress;
    // Drawn in the white tint on the brand-coloured circle, the picture's own colour would vanish.
    ThemeBindings::_setTemplateImage(*iconImageView,
                                     std::string(isAddress ? MerivaneDescrKeys::directionImage : MerivaneDescrKeys::callImage),
                                     ui::controlStateNormal);
    dataLabel->setText(text);
    iconImageView->setTintColor(ui::Color::white());
    ThemeBindings::setT_backgroundColor(*iconImageView, std::string(MerivaneDescrKeys::directionImageColor));
    const ui::Float inset = iconImageView->frame().size.width / 4;
    iconImageView->setImageEdgeInsets({inset, inset, inset, inset});
    iconImageView->layer().setCornerRadius(iconImageView->frame().size.width / 2);
    iconImageView->setClipsToBounds(true);
}

MerivaneStorePickerOpenHoursCell::MerivaneStorePickerOpenHoursCell() {
    setSelectionStyle(SelectionStyle::none);
    setBackgroundColor(ui::Color::clear());
    const ui::Float sw = ui::Screen::main().bounds().size.width;
    const ui::Rect day{20, 0, 0.3 * sw, kHoursRow};
    dayNameLabel = ui::View::make<ui::Label>(inReadingOrder(day, sw));
    dayNameLabel->setTextAlignment(inReadingOrder(ui::TextAlignment::left));
    ThemeBindings::set_font(*dayNameLabel, std::string(MerivaneDescrKeys::timeLeftTextFont));
    ThemeBindings::set_textColor(*dayNameLabel, std::string(MerivaneDescrKeys::timeLeftTextColor));
    timeLabel = ui::View::make<ui::Label>(inReadingOrder(ui::Rect{day.maxX(), 0, sw - day.maxX() - 20, kHoursRow}, sw));
    timeLabel->setTextAlignment(inReadingOrder(ui::TextAlignment::right));
    ThemeBindings::set_font(*timeLabel, std::string(MerivaneDescrKeys::timeRightTextFont));
    ThemeBindings::set_textColor(*timeLabel, std::string(MerivaneDescrKeys::timeRightTextColor));
    addSubview(dayNameLabel);
    addSubview(timeLabel);
}

void MerivaneStorePickerDescrView::build() {
    if (tableView) return;
    KovaStorePickerDescrView::build();
    const ui::Float w = frame().size.width;
    const ui::Float c = closeButton ? closeButton->frame().maxY() : 0;
    titleLabel = ui::View::make<ui::Label>(inReadingOrder(ui::Rect{16, c, 0.8 * w, 50}, w));
    titleLabel->setTextAlignment(inReadingOrder(ui::TextAlignment::left));
    // A long store name takes a second line beside the close button rather than losing its end.
    titleLabel->setNumberOfLines(2);
    ThemeBindings::set_font(*titleLabel, std::string(MerivaneDescrKeys::storeTitleTextFont));
    ThemeBindings::set_textColor(*titleLabel, std::string(MerivaneDescrKeys::storeTitleTextColor));
    titleLabel->setAccessibilityIdentifier("StorePicker_descriptionTitle");
    addSubview(titleLabel);
    XButton = ui::View::make<ui::Button>();
    XButton->setFrame(inReadingOrder(ui::Rect{w - 16 - 24, c + 13, 24, 24}, w));
    XButton->setImage(Utilities::getImage("plusCircled"), ui::controlStateNormal);
    XButton->setTintColor(ui::Color::lightGray());
    XButton->setTransform(ui::AffineTransform::rotation(std::numbers::pi / 4));
    MerivaneStorePickerDescrView* drawer = this;
    XButton->addTarget(this, [drawer](ui::Control&) { drawer->close(); }, ui::touchUpInside);
    XButton->setAccessibilityIdentifier("StorePicker_closeDescription");
    XButton->setHidden(true);
    addSubview(XButton);
}

void MerivaneStorePickerDescrView::initTableView() {
    const ui::Float c = closeButton ? closeButton->frame().maxY() : 0;
    const ui::Float y = c + 54;
    placeTableView(y);
}

void MerivaneStorePickerDescrView::registerNibs() {
    tableView->registerClass<MerivaneStorePickerContactCell>("contactCell");
    tableView->registerClass<MerivaneStorePickerOpenHoursCell>("timeCell");
    tableView->registerClass<MerivaneStorePickerButtonCell>("buttonCell");
    tableView->registerClass<StorePropertiesCell>("storePropertiesCell");
}

void MerivaneStorePickerDescrView::setDelegate(std::weak_ptr<ShopsDescrViewDelegate> receiver) {
    KovaStorePickerDescrView::setDelegate(std::move(receiver));
    const auto current = delegate.lock();
    if (XButton) XButton->setHidden(!(current && current->editable()));
}

void MerivaneStorePickerDescrView::setSelectedShop(std::optional<Store> store) {
    KovaStorePickerDescrView::setSelectedShop(std::move(store));
    if (!selectedShop_) return;
    getOpenHours(selectedShop_->storeOpeningHours());
    if (titleLabel) titleLabel->setText(selectedShop_->storeName());
}

std::optional<std::string> MerivaneStorePickerDescrView::dayName(const Json& day) {
    std::optional<int> number;
    if (const auto weekDay = day.find("weekDay"); weekDay != day.end() && weekDay->is_number_integer()) {
        number = weekDay->get<int>();
    } else if (const auto name = day.find("name"); name != day.end() && name->is_string()) {
        number = CalendarService::weekdayNumber(name->get<std::string>());
    }
    if (!number || *number < 1 || *number > 7) return std::nullopt;
    // Read from the language each time: the drawer follows a language switch.
    return ResourceManager::shared().LocalizedStringBy(kDayKeys[*number - 1]);
}

void MerivaneStorePickerDescrView::getOpenHours(const std::string& text) {
    hoursArray.clear();
    const auto json = Json::parse(text, nullptr, false);
    const Json* days = nullptr;
    if (json.is_object()) {
        if (const auto member = json.find("usualDays"); member != json.end() && member->is_array()) days = &*member;
    }
    if (days) {
        for (const auto& day : *days) {
            if (!day.is_object()) continue;
            // A day is named from its own data; one the data does not name is left out.
            const auto name = dayName(day);
            if (!name) continue;
            std::string hours = ResourceManager::shared().LocalizedStringBy(MerivaneDescrTexts::closedText);
            const auto periods = day.find("hours");
            if (periods != day.end() && periods->is_array() && !periods->empty()) {
                const auto& first = periods->front();
                auto part = [&](const char* key) {
                    const auto value = first.is_object() ? first.find(key) : first.end();
                    return first.is_object() && value != first.end() && value->is_string() ? value->get<std::string>()
                                                                                           : std::string();
                };
                hours = timeRangeText(part("open"), part("close"));
            } else if (periods == day.end() || !periods->is_array()) {
                hours = timeRangeText("", "");
            }
            hoursArray.emplace_back(*name, hours);
        }
    }
    if (tableView) tableView->reloadData();
}

long MerivaneStorePickerDescrView::numberOfRowsInSection(ui::TableView&, long section) {
    switch (section) {
        case 1:
            if (selectedShop_ && storeType(selectedShop_->storeId()) == storeTypes::active) return 0;
            return additionalAddressesSupported() ? 1 : 0;
        case 2: return 2;
        case 3: return 1;
        case 4: return 1;
        case 5: return static_cast<long>(hoursArray.size());
        default: return 0;
    }
}

std::optional<ui::Float> MerivaneStorePickerDescrView::heightForRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section >= 0 && indexPath.section <= 4) return kRow;
    if (indexPath.section == 5) return kHoursRow;
    return 0;
}

std::shared_ptr<ui::TableViewCell> MerivaneStorePickerDescrView::cellForRowAt(ui::TableView& table,
                                                                             const ui::IndexPath& indexPath) {
    const auto self = std::dynamic_pointer_cast<MerivaneStorePickerDescrView>(shared_from_this());
    switch (indexPath.section) {
        case 1: {
            auto cell = table.dequeueReusableCell("buttonCell", indexPath);
            if (auto* row = dynamic_cast<MerivaneStorePickerButtonCell*>(cell.get())) {
                if (selectedShop_) {
                    row->storeID = selectedShop_->storeId();
                    row->button->removeTarget(row, ui::touchUpInside);
                    row->button->addTarget(row, [row](ui::Control&) { row->makeFavorite(); }, ui::touchUpInside);
                }
                row->delegate = std::static_pointer_cast<ShopsDescrViewDelegate>(self);
            }
            return cell;
        }
        case 2: {
            auto cell = table.dequeueReusableCell("contactCell", indexPath);
            if (auto* row = dynamic_cast<MerivaneStorePickerContactCell*>(cell.get()); row && selectedShop_) {
                if (indexPath.item == 0) {
                    row->setData(storeAddressLine(selectedShop_->storeAddress()), true);
                } else {
                    row->setData(selectedShop_->storePhone(), false);
                }
                row->delegate = std::static_pointer_cast<NewCellWithContactsDelegate>(self);
            }
            return cell;
        }
        case 3: {
            auto cell = table.dequeueReusableCell("storePropertiesCell", indexPath);
            if (auto* row = dynamic_cast<StorePropertiesCell*>(cell.get()); row && selectedShop_) {
                row->setImages(storeServiceIcons(*selectedShop_));
            }
            return cell;
        }
        case 5: {
            auto cell = table.dequeueReusableCell("timeCell", indexPath);
            if (auto* row = dynamic_cast<MerivaneStorePickerOpenHoursCell*>(cell.get());
                row && indexPath.item >= 0 && static_cast<std::size_t>(indexPath.item) < hoursArray.size()) {
                row->dayNameLabel->setText(hoursArray[static_cast<std::size_t>(indexPath.item)].first);
                row->timeLabel->setText(hoursArray[static_cast<std::size_t>(indexPath.item)].second);
            }
            return cell;
        }
        default: {
            auto cell = std::make_shared<ui::TableViewCell>();
            if (indexPath.section == 4 && selectedShop_) {
                cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::none);
                cell->setBackgroundColor(ui::Color::clear());
                auto label = ui::View::make<ui::Label>(ui::Rect{20, 0, frame().size.width - 40, kRow});
                label->setTextAlignment(inReadingOrder(ui::TextAlignment::left));
                ThemeBindings::set_text(*label, std::string(MerivaneDescrTexts::openingHoursTitle));
                ThemeBindings::set_font(*label, std::string(MerivaneDescrKeys::storeTitleTextFont));
                ThemeBindings::set_textColor(*label, std::string(MerivaneDescrKeys::storeTitleTextColor));
                cell->contentView()->addSubview(label);
            }
            return cell;
        }
    }
}

void MerivaneStorePickerDescrView::change(storeTypes type, const std::string& storeId) {
    if (const auto receiver = delegate.lock()) receiver->change(type, storeId);
}

void MerivaneStorePickerDescrView::close() {
    if (const auto receiver = delegate.lock()) receiver->close();
}

void MerivaneStorePickerDescrView::makeCall() {
    if (selectedShop_) selectedShop_->makeACall();
}

void MerivaneStorePickerDescrView::makeRoute() {
    if (selectedShop_) selectedShop_->direction();
}

}  // namespace kartova

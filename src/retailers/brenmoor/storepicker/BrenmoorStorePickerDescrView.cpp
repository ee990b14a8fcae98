#include "retailers/brenmoor/storepicker/BrenmoorStorePickerDescrView.hpp"

#include "kartova/carts/Address.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/keys/ThemeKeysStoreMap.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/CalendarService.hpp"
#include "kartova/util/TimeRangeText.hpp"
#include "retailers/brenmoor/storepicker/BrenmoorRowLayout.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/TableView.hpp"

#include <any>

namespace kartova {

namespace {

using ContactKeys = keys::theme::AppleMapsWithShops::StorePickerContactsCell;
using NotesKeys = keys::theme::AppleMapsWithShops::StorePickerServiceNotesCell;
using HourKeys = keys::theme::AppleMapsWithShops::DescriptionView;
using TitleKeys = keys::theme::AppleMapsWithShops::ListView;
using DescrTexts = keys::text::HomePage::NewShopDescrView;

// Where the nibs put their views inside a row: 31 points in from either side, the icon of a
// contact on the right of its text (on its left, the row mirrored, in a language read left to
// right).
constexpr ui::Float kRowInset = 31;
constexpr ui::Float kIconSize = 22;
constexpr ui::Float kIconGap = 10;

}  // namespace

// ---- Contact row --------------------------------------------------------------------------------

void BrenmoorStorePickerContactsCell::registerNib(ui::ScreenRegistry& registry) {
    registry.registerNib(kNibName, [](std::any&) -> std::shared_ptr<ui::View> {
        auto cell = std::make_shared<BrenmoorStorePickerContactsCell>();
        cell->setFrame({0, 0, 375, BrenmoorStorePickerDescrView::kContactRowHeight});
        cell->contactImage = ui::View::make<ui::ImageView>();
        cell->contactLabel = ui::View::make<ui::Label>();
        cell->contentView()->addSubview(cell->contactImage);
        cell->contentView()->addSubview(cell->contactLabel);
        return cell;
    });
}

void BrenmoorStorePickerContactsCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    setSelectionStyle(SelectionStyle::none);
    setBackgroundColor(ui::Color::clear());
    // A contact without text folds its row to nothing: its icon must not show over the next row.
    setClipsToBounds(true);
    if (contactImage) contactImage->setContentMode(ui::ContentMode::scaleAspectFit);
    if (contactLabel) {
        contactLabel->setTextAlignment(BrenmoorRows::inReadingOrder(ui::TextAlignment::right));
        ThemeBindings::set_font(*contactLabel, std::string(ContactKeys::contactLabelTextFont));
    }
}

void BrenmoorStorePickerContactsCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto area = contentView()->bounds();
    const ui::Float width = area.width();
    const ui::Float iconX = width - kRowInset - kIconSize;
    if (contactImage) {
        contactImage->setFrame(
            BrenmoorRows::inReadingOrder({iconX, (area.height() - kIconSize) / 2, kIconSize, kIconSize}, width));
    }
    if (contactLabel) {
        contactLabel->setFrame(BrenmoorRows::inReadingOrder(
            {kRowInset, 0, std::max<ui::Float>(0, iconX - kIconGap - kRowInset), area.height()}, width));
    }
}

void BrenmoorStorePickerContactsCell::markContactLabelAsClickable(const std::string& text) {
    if (!contactLabel) return;
    // Read once now: a row that was a fax row before must not follow that row's colour.
    ThemeBindings::set_textColor(*contactLabel, std::nullopt);
    const auto colour = ResourceManager::shared().UIColorBy(ContactKeys::contactLabelTextClickableColor);
    ui::AttributedString underlined(text);
    ui::TextAttributes look;
    look.underlineStyle = ui::UnderlineStyle::single;
    look.underlineColor = colour;
    look.foregroundColor = colour;
    underlined.addAttributes(look, {0, underlined.length()});
    contactLabel->setTextColor(colour);
    contactLabel->setAttributedText(std::move(underlined));
}

void BrenmoorStorePickerContactsCell::markContactLabelAsPlain(const std::string& text) {
    if (!contactLabel) return;
    contactLabel->setAttributedText(ui::AttributedString());
    contactLabel->setText(text);
    ThemeBindings::set_textColor(*contactLabel, std::string(ContactKeys::contactLabelTextColor));
}

// ---- Opening-hour row ---------------------------------------------------------------------------

void BrenmoorStorePickerOpeningHourCell::registerNib(ui::ScreenRegistry& registry) {
    registry.registerNib(kNibName, [](std::any&) -> std::shared_ptr<ui::View> {
        auto cell = std::make_shared<BrenmoorStorePickerOpeningHourCell>();
        cell->setFrame({0, 0, 375, BrenmoorStorePickerDescrView::kHourRowHeight});
        cell->dayLabel = ui::View::make<ui::Label>();
        cell->timeLabel = ui::View::make<ui::Label>();
        cell->contentView()->addSubview(cell->dayLabel);
        cell->contentView()->addSubview(cell->timeLabel);
        return cell;
    });
}

void BrenmoorStorePickerOpeningHourCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    setBackgroundColor(ui::Color::clear());
    setSelectionStyle(SelectionStyle::none);
    if (dayLabel) {
        dayLabel->setTextAlignment(BrenmoorRows::inReadingOrder(ui::TextAlignment::right));
        ThemeBindings::set_textColor(*dayLabel, std::string(HourKeys::timeRightTextColor));
        ThemeBindings::set_font(*dayLabel, std::string(HourKeys::timeRightTextFont));
    }
    if (timeLabel) {
        timeLabel->setTextAlignment(BrenmoorRows::inReadingOrder(ui::TextAlignment::left));
        ThemeBindings::set_textColor(*timeLabel, std::string(HourKeys::timeLeftTextColor));
        ThemeBindings::set_font(*timeLabel, std::string(HourKeys::timeLeftTextFont));
    }
}

void BrenmoorStorePickerOpeningHourCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // The day on the right half, its hours on the left half (the other way round in a language
    // read left to right).
    const auto area = contentView()->bounds();
    const ui::Float width = area.width();
    const ui::Float half = width / 2;
    if (timeLabel) {
        timeLabel->setFrame(BrenmoorRows::inReadingOrder({kRowInset, 0, std::max<ui::Float>(0, half - kRowInset), area.height()}, width));
    }
    if (dayLabel) {
        dayLabel->setFrame(BrenmoorRows::inReadingOrder({half, 0, std::max<ui::Float>(0, half - kRowInset), area.height()}, width));
    }
}

void BrenmoorStorePickerOpeningHourCell::setupData(const WorkingDayDetails& day) {
    if (!dayLabel || !timeLabel) return;
    const auto clear = [&] {
        dayLabel->setText("");
        timeLabel->setText("");
    };
    const auto number = day.name ? CalendarService::weekdayNumber(*day.name) : std::nullopt;
    if (!number) return clear();
    const auto& names = CalendarService::weekNames();
    const auto localized = names.find(*number);
    if (localized == names.end()) return clear();
    if (!day.hours || day.hours->empty()) return clear();
    std::string dayText = localized->second;
    if (day.additionalText && StringExtensions::hasText(*day.additionalText)) dayText += " (" + *day.additionalText + ")";
    dayLabel->setText(dayText);
    const auto& first = day.hours->front();
    timeLabel->setText(timeRangeText(first.open.value_or(""), first.close.value_or("")));
}

// ---- Service notes and titles -------------------------------------------------------------------

void BrenmoorStorePickerServiceNotesCell::setupTitleLabel() {
    if (titleLabel) return;
    titleLabel = ui::View::make<ui::Label>();
    ThemeBindings::set_textColor(*titleLabel, std::string(NotesKeys::titleLabelTextColor));
    ThemeBindings::set_font(*titleLabel, std::string(NotesKeys::titleLabelTextFont));
    titleLabel->setNumberOfLines(0);
    titleLabel->setTextAlignment(ui::TextAlignment::center);
    contentView()->addSubview(titleLabel);
}

void BrenmoorStorePickerServiceNotesCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (!titleLabel) return;
    const auto size = bounds().size;
    titleLabel->setFrame({kSideOffset, 0, std::max<ui::Float>(0, size.width - 2 * kSideOffset), size.height});
}

void BrenmoorStorePickerTitleView::setupTitleLabel() {
    if (titleLabel) return;
    titleLabel = ui::View::make<ui::Label>();
    ThemeBindings::set_textColor(*titleLabel, std::string(TitleKeys::nameTextColor));
    ThemeBindings::set_font(*titleLabel, std::string(TitleKeys::nameTextFont));
    titleLabel->setNumberOfLines(0);
    // A long store name shrinks into the title's fixed height rather than losing its end.
    titleLabel->setAdjustsFontSizeToFitWidth(true);
    titleLabel->setMinimumScaleFactor(0.6);
    titleLabel->setTextAlignment(ui::TextAlignment::center);
    addSubview(titleLabel);
}

void BrenmoorStorePickerTitleView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (!titleLabel) return;
    const auto size = bounds().size;
    titleLabel->setFrame({kSideOffset, 0, std::max<ui::Float>(0, size.width - 2 * kSideOffset),
                          std::max<ui::Float>(0, size.height - kBottomOffset)});
}

// ---- The drawer ---------------------------------------------------------------------------------

namespace {
constexpr const char* kServiceNotesCell = "BrenmoorStorePickerServiceNotesCell";
}  // namespace

void BrenmoorStorePickerDescrView::registerNibs(ui::ScreenRegistry& registry) {
    BrenmoorStorePickerContactsCell::registerNib(registry);
    BrenmoorStorePickerOpeningHourCell::registerNib(registry);
}

void BrenmoorStorePickerDescrView::registerNibs() {
    tableView->registerNib(BrenmoorStorePickerContactsCell::kNibName, BrenmoorStorePickerContactsCell::kNibName);
    tableView->registerNib(BrenmoorStorePickerOpeningHourCell::kNibName, BrenmoorStorePickerOpeningHourCell::kNibName);
    tableView->registerClass<BrenmoorStorePickerServiceNotesCell>(kServiceNotesCell);
    tableView->registerClass<NewCellWithButton>("buttonCell");
}

bool BrenmoorStorePickerDescrView::showsChooseButton() const {
    const auto receiver = delegate.lock();
    return receiver && receiver->editable() && offersChooseButton();
}

long BrenmoorStorePickerDescrView::numberOfRowsInSection(ui::TableView&, long section) {
    switch (section) {
        case 0: return showsChooseButton() ? kChooseRow + 1 : kChooseRow;
        case 1: return static_cast<long>(workingHours.size());
        case 2: return 1;
        default: return 0;
    }
}

std::string BrenmoorStorePickerDescrView::selectedStreet() const {
    return selectedShop_ ? Address::fromJsonString(selectedShop_->storeAddress()).street : std::string();
}

std::shared_ptr<ui::TableViewCell> BrenmoorStorePickerDescrView::cellForRowAt(ui::TableView& table,
                                                                             const ui::IndexPath& indexPath) {
    switch (indexPath.section) {
        case 0: {
            if (indexPath.row() == kChooseRow) return chooseCell(table, indexPath);
            auto cell = table.dequeueReusableCell(BrenmoorStorePickerContactsCell::kNibName, indexPath);
            if (auto* row = dynamic_cast<BrenmoorStorePickerContactsCell*>(cell.get())) setContactData(*row, indexPath);
            return cell;
        }
        case 1: {
            auto cell = table.dequeueReusableCell(BrenmoorStorePickerOpeningHourCell::kNibName, indexPath);
            auto* row = dynamic_cast<BrenmoorStorePickerOpeningHourCell*>(cell.get());
            if (row && indexPath.row() >= 0 && static_cast<std::size_t>(indexPath.row()) < workingHours.size()) {
                row->setupData(workingHours[static_cast<std::size_t>(indexPath.row())]);
            }
            return cell;
        }
        case 2:
            if (const auto notes = selectedShop_ ? selectedShop_->serviceNotes() : std::nullopt) {
                auto cell = table.dequeueReusableCell(kServiceNotesCell, indexPath);
                if (auto* row = dynamic_cast<BrenmoorStorePickerServiceNotesCell*>(cell.get())) {
                    row->setBackgroundColor(ui::Color::clear());
                    row->setSelectionStyle(ui::TableViewCell::SelectionStyle::none);
                    row->setupTitleLabel();
                    row->titleLabel->setText(*notes);
                }
                return cell;
            }
            break;
        default: break;
    }
    return std::make_shared<ui::TableViewCell>();
}

void BrenmoorStorePickerDescrView::setContactData(BrenmoorStorePickerContactsCell& cell, const ui::IndexPath& indexPath) {
    if (!selectedShop_ || indexPath.row() < 0 || indexPath.row() > 2) return;
    static constexpr const char* kIcons[] = {ContactKeys::addressImage, ContactKeys::phoneImage, ContactKeys::faxImage};
    if (cell.contactImage) {
        cell.contactImage->setImage(ResourceManager::shared().UIImageBy(kIcons[indexPath.row()], false));
    }
    switch (indexPath.row()) {
        case 0: cell.markContactLabelAsClickable(selectedStreet()); break;
        case 1: cell.markContactLabelAsClickable(selectedShop_->storePhone()); break;
        default: cell.markContactLabelAsPlain(selectedShop_->storeFax()); break;
    }
}

std::optional<ui::Float> BrenmoorStorePickerDescrView::heightForRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto shown = [](bool has, ui::Float height) { return has ? height : ui::Float{0}; };
    switch (indexPath.section) {
        case 0:
            if (!selectedShop_) return 0;
            switch (indexPath.row()) {
                case 0: return shown(StringExtensions::hasText(selectedStreet()), kContactRowHeight);
                case 1: return shown(StringExtensions::hasText(selectedShop_->storePhone()), kContactRowHeight);
                case 2: return shown(StringExtensions::hasText(selectedShop_->storeFax()), kContactRowHeight);
                case kChooseRow: return shown(showsChooseButton(), kRowHeight);
                default: return 0;
            }
        case 1: return kHourRowHeight;
        case 2: return shown(selectedShop_ && selectedShop_->serviceNotes().has_value(), kNotesRowHeight);
        default: return 0;
    }
}

void BrenmoorStorePickerDescrView::didSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section != 0 || !selectedShop_) return;
    if (indexPath.row() == 0) selectedShop_->direction();
    if (indexPath.row() == 1) selectedShop_->makeACall();
}

std::shared_ptr<ui::View> BrenmoorStorePickerDescrView::viewForHeaderInSection(ui::TableView&, long section) {
    if (section != 0 && section != 1) return nullptr;
    if (section == 0 && !selectedShop_) return nullptr;
    auto title = ui::View::make<BrenmoorStorePickerTitleView>();
    title->setBackgroundColor(ui::Color::clear());
    title->setupTitleLabel();
    if (section == 0) {
        title->titleLabel->setText(ResourceManager::shared().LocalizedStringBy(DescrTexts::branchText) + " " +
                                   selectedShop_->storeName());
    } else {
        ThemeBindings::set_text(*title->titleLabel, std::string(DescrTexts::openingHoursTitle));
    }
    return title;
}

std::optional<ui::Float> BrenmoorStorePickerDescrView::heightForHeaderInSection(ui::TableView&, long section) {
    return section == 0 || section == 1 ? kTitleHeight : 0;
}

std::shared_ptr<ui::View> BrenmoorStorePickerDescrView::viewForFooterInSection(ui::TableView&, long) {
    return ui::View::make<ui::View>();
}

std::optional<ui::Float> BrenmoorStorePickerDescrView::heightForFooterInSection(ui::TableView&, long section) {
    switch (section) {
        case 0: return 20;
        case 1: return 15;
        default: return 0;
    }
}

}  // namespace kartova

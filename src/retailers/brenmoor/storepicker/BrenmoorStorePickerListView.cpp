#include "retailers/brenmoor/storepicker/BrenmoorStorePickerListView.hpp"

#include "kartova/carts/Address.hpp"
#include "kartova/catalog/CellText.hpp"
#include "kartova/util/DeviceExtensions.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/keys/ThemeKeysStoreMap.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storepicker/ShopAnnotation.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "retailers/brenmoor/storepicker/BrenmoorRowLayout.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <algorithm>
#include <utility>

namespace kartova {

namespace {
using BrenmoorListKeys = keys::theme::AppleMapsWithShops::ListView;
using BrenmoorTimeKeys = keys::theme::AppleMapsWithShops::DescriptionView;
}  // namespace

// ---- Store row ----------------------------------------------------------------------------------

BrenmoorNewShopCell::BrenmoorNewShopCell() : screenSize(ui::Screen::main().bounds()) {
    setBackgroundColor(ui::Color::clear());
    initNameLabel();
    initDescrLabel();
    initDistLabel();
    initArrowImageView();
    DeviceExtensions::setAccessibilityIdentifiers(*this);
}

void BrenmoorNewShopCell::initNameLabel() {
    const ui::Float w = screenSize.size.width;
    nameLabel = ui::View::make<ui::Label>(BrenmoorRows::inReadingOrder({0.3 * w, 10, (w - 16) * 0.7, (height - 10) * 0.5}, w));
    nameLabel->setNumberOfLines(0);
    nameLabel->setAdjustsFontSizeToFitWidth(true);
    nameLabel->setTextAlignment(BrenmoorRows::inReadingOrder(ui::TextAlignment::right));
    ThemeBindings::set_textColor(*nameLabel, std::string(BrenmoorListKeys::nameTextColor));
    ThemeBindings::set_font(*nameLabel, std::string(BrenmoorListKeys::nameTextFont));
    addSubview(nameLabel);
    KARTOVA_OUTLET(nameLabel);
}

void BrenmoorNewShopCell::initDescrLabel() {
    const ui::Float w = screenSize.size.width;
    const auto name = nameLabel->frame();
    descrLabel = ui::View::make<ui::Label>(ui::Rect{name.minX(), name.maxY(), (w - 16) * 0.7, (height - 10) * 0.5});
    descrLabel->setNumberOfLines(0);
    descrLabel->setAdjustsFontSizeToFitWidth(true);
    descrLabel->setTextAlignment(BrenmoorRows::inReadingOrder(ui::TextAlignment::right));
    ThemeBindings::set_textColor(*descrLabel, std::string(BrenmoorListKeys::descriptionTextColor));
    ThemeBindings::set_font(*descrLabel, std::string(BrenmoorListKeys::descriptionTextFont));
    addSubview(descrLabel);
    KARTOVA_OUTLET(descrLabel);
}

void BrenmoorNewShopCell::initDistLabel() {
    const ui::Float w = screenSize.size.width;
    distanceLabel = ui::View::make<ui::Label>(
        BrenmoorRows::inReadingOrder({34, nameLabel->frame().maxY(), 0.3 * w - 44, (height - 10) * 0.5}, w));
    distanceLabel->setTextAlignment(BrenmoorRows::inReadingOrder(ui::TextAlignment::left));
    // Ten kilometres and more would not fit the narrow column at the full size.
    distanceLabel->setAdjustsFontSizeToFitWidth(true);
    distanceLabel->setMinimumScaleFactor(0.7);
    ThemeBindings::set_textColor(*distanceLabel, std::string(BrenmoorListKeys::distanceTextColor));
    ThemeBindings::set_font(*distanceLabel, std::string(BrenmoorListKeys::distanceTextFont));
    addSubview(distanceLabel);
    KARTOVA_OUTLET(distanceLabel);
}

void BrenmoorNewShopCell::initArrowImageView() {
    const ui::Float w = screenSize.size.width;
    arrowImageView = ui::View::make<ui::ImageView>();
    arrowImageView->setFrame(BrenmoorRows::inReadingOrder({16, nameLabel->frame().maxY(), 12, (height - 10) * 0.5}, w));
    arrowImageView->setImage(Utilities::getImage(kArrowImage));
    arrowImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    // The arrow points away from the row's text, out of its outer end: left at the left end in a
    // right-to-left language (where the list would otherwise turn it), turned to point right at
    // the right end of a mirrored row.
    arrowImageView->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceLeftToRight
                                                                   : ui::SemanticContentAttribute::forceRightToLeft);
    addSubview(arrowImageView);
    KARTOVA_OUTLET(arrowImageView);
}

void BrenmoorNewShopCell::setData(const StoreDistanceEntry& entry) {
    descrLabel->setText(Utilities::getAddressFrom(entry.shop.storeAddress()));
    nameLabel->setText(entry.shop.storeName());
    // The unit in the shopper's language, after a blank.
    distanceLabel->setText(entry.km + " " + ResourceManager::shared().LocalizedStringBy(keys::text::HomePage::NewShopDescrView::kilometresText));
}

// ---- Day and time row ---------------------------------------------------------------------------

BrenmoorNewCellWithTime::BrenmoorNewCellWithTime() {
    setSelectionStyle(SelectionStyle::none);
    setBackgroundColor(ui::Color::clear());
    const ui::Float w = ui::Screen::main().bounds().size.width;
    initDayNameLabel({0.3 * w, 40});
    initTimeLabel({w - dayNameLabel->frame().maxX() - 5 - 32, 40});
}

void BrenmoorNewCellWithTime::initDayNameLabel(ui::Size size) {
    dayNameLabel = ui::View::make<ui::Label>(ui::Rect{{32, 0}, size});
    dayNameLabel->setTextAlignment(ui::TextAlignment::left);
    ThemeBindings::set_textColor(*dayNameLabel, std::string(BrenmoorTimeKeys::timeLeftTextColor));
    ThemeBindings::set_font(*dayNameLabel, std::string(BrenmoorTimeKeys::timeLeftTextFont));
    addSubview(dayNameLabel);
}

void BrenmoorNewCellWithTime::initTimeLabel(ui::Size size) {
    timeLabel = ui::View::make<ui::Label>(ui::Rect{{dayNameLabel->frame().maxX(), 0}, size});
    timeLabel->setTextAlignment(ui::TextAlignment::right);
    ThemeBindings::set_textColor(*timeLabel, std::string(BrenmoorTimeKeys::timeRightTextColor));
    ThemeBindings::set_font(*timeLabel, std::string(BrenmoorTimeKeys::timeRightTextFont));
    addSubview(timeLabel);
}

// ---- The list -----------------------------------------------------------------------------------

void BrenmoorStorePickerListView::setData(std::vector<StoreDistanceEntry> entries) {
    // Measured in a row of the list's own make, so its frames and theme fonts are the rows'.
    BrenmoorNewShopCell sample;
    const auto sharedFont = [&](ui::Label& label, const auto& textOf) {
        const ui::Font font = label.font();
        ui::Float size = font.pointSize;
        for (const auto& entry : entries) {
            label.setText(textOf(entry));
            size = std::min(size, label.effectiveFontSize());
        }
        return font.withSize(size);
    };
    // On one line each: at a size where one address needs two lines, a shorter one would take
    // one, and the rows would differ in their lines instead.
    sample.descrLabel->setNumberOfLines(1);
    addressFont_ = sharedFont(*sample.descrLabel, [](const StoreDistanceEntry& entry) {
        return Utilities::getAddressFrom(entry.shop.storeAddress());
    });
    distanceFont_ = sharedFont(*sample.distanceLabel, [&](const StoreDistanceEntry& entry) {
        sample.setData(entry);
        return sample.distanceLabel->text();
    });
    KovaStorePickerListView::setData(std::move(entries));
}

void BrenmoorStorePickerListView::registerNibs() { tableView->registerClass<BrenmoorNewShopCell>(shopCellReusableCell); }

std::shared_ptr<ui::TableViewCell> BrenmoorStorePickerListView::cellForRowAt(ui::TableView& table,
                                                                            const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(shopCellReusableCell, indexPath);
    auto* row = dynamic_cast<BrenmoorNewShopCell*>(cell.get());
    const auto& shown = shownStores();
    if (row && indexPath.row() >= 0 && static_cast<std::size_t>(indexPath.row()) < shown.size()) {
        row->setData(shown[static_cast<std::size_t>(indexPath.row())]);
        if (addressFont_) row->descrLabel->setFont(*addressFont_);
        if (distanceFont_) row->distanceLabel->setFont(*distanceFont_);
        setAccessibilityBy(indexPath.row(), *row);
    }
    return cell;
}

std::vector<StoreDistanceEntry> BrenmoorStorePickerListView::filterStores(const std::string& searchText) const {
    std::vector<StoreDistanceEntry> matches;
    if (searchText.empty()) return matches;
    const auto needle = cell::lowercased(searchText);
    const auto holds = [&](const std::string& text) { return cell::lowercased(text).find(needle) != std::string::npos; };
    for (const auto& entry : arrayForTable) {
        const bool byName = holds(entry.shop.storeName());
        const auto document = entry.shop.storeAddress();
        const auto line = storeAddressLine(document);
        const auto address = Address::fromJsonString(document);
        if (line.empty() && address.street.empty()) {
            if (byName) matches.push_back(entry);
            continue;
        }
        // The line as the store writes it, else the street and the city.
        const std::string searched = line.empty() ? address.street + " " + address.city : line;
        if (byName || holds(searched)) matches.push_back(entry);
    }
    return matches;
}

void BrenmoorStorePickerListView::setAccessibilityBy(long index, BrenmoorNewShopCell& cell) const {
    if (!StoreLinks::isFromAppStore()) {
        cell.setAccessibilityIdentifier("ShopCell_" + std::to_string(index));
        if (!cell.accessibilityIdentifier().empty()) cell.setAccessibilityElement(true);
    }
    cell.setAccessibilityElement(true);
    cell.setAccessibilityValue(cell.nameLabel ? cell.nameLabel->text() : "");
}

}  // namespace kartova

#include "retailers/merivane/storepicker/MerivaneStorePickerListView.hpp"

#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/keys/ThemeKeysStoreMap.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storepicker/KovaStorePickerDescrView.hpp"
#include "kartova/storepicker/StorePickerRowLayout.hpp"
#include "kartova/storepicker/ShopAnnotation.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

using ListKeys = keys::theme::AppleMapsWithShops::ListView;

MerivaneStorePickerStoreCell::MerivaneStorePickerStoreCell() : screenSize_(ui::Screen::main().bounds()) {
    using StorePickerRows::inReadingOrder;
    setBackgroundColor(ui::Color::clear());
    const ui::Float w = screenSize_.size.width;
    const ui::Float h = height;
    // Laid out from the left edge, then turned with the language: the distance column trails.
    const ui::Rect name{10, 0, 0.7 * w, 0.3 * h};
    const ui::Rect address{name.minX(), name.maxY(), 0.7 * w, 0.2 * h};
    nameLabel = ui::View::make<ui::Label>(inReadingOrder(name, w));
    nameLabel->setTextAlignment(inReadingOrder(ui::TextAlignment::left));
    nameLabel->setNumberOfLines(0);
    nameLabel->setAdjustsFontSizeToFitWidth(true);
    ThemeBindings::set_font(*nameLabel, std::string(ListKeys::nameTextFont));
    ThemeBindings::set_textColor(*nameLabel, std::string(ListKeys::nameTextColor));
    addSubview(nameLabel);
    descrLabel = ui::View::make<ui::Label>(inReadingOrder(address, w));
    descrLabel->setTextAlignment(inReadingOrder(ui::TextAlignment::left));
    descrLabel->setNumberOfLines(0);
    ThemeBindings::set_font(*descrLabel, std::string(ListKeys::descriptionTextFont));
    ThemeBindings::set_textColor(*descrLabel, std::string(ListKeys::descriptionTextColor));
    addSubview(descrLabel);
    distanceLabel = ui::View::make<ui::Label>(inReadingOrder(ui::Rect{address.maxX(), h / 4, 0.3 * w, 0.5 * h}, w));
    distanceLabel->setTextAlignment(ui::TextAlignment::center);
    distanceLabel->setNumberOfLines(0);
    distanceLabel->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    ThemeBindings::set_font(*distanceLabel, std::string(ListKeys::distanceTextFont));
    ThemeBindings::set_textColor(*distanceLabel, std::string(ListKeys::distanceTextColor));
    addSubview(distanceLabel);
    propertiesView = ui::View::make<StorePropertiesCollectionView>(
        inReadingOrder(ui::Rect{address.minX(), address.maxY() + 0.1 * h, 0.7 * w, 0.4 * h}, w));
    addSubview(propertiesView);
}

void MerivaneStorePickerStoreCell::setData(const StoreDistanceEntry& entry) {
    descrLabel->setText(storeAddressLine(entry.shop.storeAddress()));
    nameLabel->setText(entry.shop.storeName());
    // The number stands above its unit.
    const auto unit = ResourceManager::shared().LocalizedStringBy(keys::text::HomePage::NewShopDescrView::kilometresText);
    distanceLabel->setText(entry.km + "\n" + unit);
    propertiesView->images = setPropertiesData(entry.shop);
    propertiesView->collectionView->reloadData();
}

std::vector<std::shared_ptr<const ui::Image>> MerivaneStorePickerStoreCell::setPropertiesData(const Store& store) {
    return storeServiceIcons(store);
}

void MerivaneStorePickerListView::registerNibs() { tableView->registerClass<MerivaneStorePickerStoreCell>(shopCellReusableCell); }

std::shared_ptr<ui::TableViewCell> MerivaneStorePickerListView::cellForRowAt(ui::TableView& table,
                                                                            const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(shopCellReusableCell, indexPath);
    const auto& shown = shownStores();
    if (auto* row = dynamic_cast<MerivaneStorePickerStoreCell*>(cell.get());
        row && indexPath.row() >= 0 && static_cast<std::size_t>(indexPath.row()) < shown.size()) {
        row->setData(shown[static_cast<std::size_t>(indexPath.row())]);
    }
    return cell;
}

}  // namespace kartova

#include "retailers/merivane/storepicker/MerivaneStorePickerListView.hpp"

#include "kartova/keys/ThemeKeysStoreMap.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storepicker/KovaStorePickerDescrView.hpp"
#include "kartova/storepicker/ShopAnnotation.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

using ListKeys = keys::theme::AppleMapsWithShops::ListView;

MerivaneStorePickerStoreCell::MerivaneStorePickerStoreCell() : screenSize_(ui::Screen::main().bounds()) {
    setBackgroundColor(ui::Color::clear());
    const ui::Float w = screenSize_.size.width;
    const ui::Float h = height;
    nameLabel = ui::View::make<ui::Label>(ui::Rect{10, 0, 0.7 * w, 0.3 * h});
    nameLabel->setTextAlignment(ui::TextAlignment::left);
    nameLabel->setNumberOfLines(0);
    nameLabel->setAdjustsFontSizeToFitWidth(true);
    ThemeBindings::set_font(*nameLabel, std::string(ListKeys::nameTextFont));
    ThemeBindings::set_textColor(*nameLabel, std::string(ListKeys::nameTextColor));
    addSubview(nameLabel);
    descrLabel = ui::View::make<ui::Label>(ui::Rect{nameLabel->frame().minX(), nameLabel->frame().maxY(), 0.7 * w, 0.2 * h});
    descrLabel->setTextAlignment(ui::TextAlignment::left);
    descrLabel->setNumberOfLines(0);
    ThemeBindings::set_font(*descrLabel, std::string(ListKeys::descriptionTextFont));
    ThemeBindings::set_textColor(*descrLabel, std::string(ListKeys::descriptionTextColor));
    addSubview(descrLabel);
    distanceLabel = ui::View::make<ui::Label>(ui::Rect{descrLabel->frame().maxX(), h / 4, 0.3 * w, 0.5 * h});
    distanceLabel->setTextAlignment(ui::TextAlignment::center);
    distanceLabel->setNumberOfLines(0);
    distanceLabel->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    ThemeBindings::set_font(*distanceLabel, std::string(ListKeys::distanceTextFont));
    ThemeBindings::set_textColor(*distanceLabel, std::string(ListKeys::distanceTextColor));
    addSubview(distanceLabel);
    propertiesView = ui::View::make<StorePropertiesCollectionView>(
        ui::Rect{descrLabel->frame().minX(), descrLabel->frame().maxY() + 0.1 * h, 0.7 * w, 0.4 * h});
    addSubview(propertiesView);
}

void MerivaneStorePickerStoreCell::setData(const StoreDistanceEntry& entry) {
    descrLabel->setText(storeAddressLine(entry.shop.storeAddress()));
    nameLabel->setText(entry.shop.storeName());
    distanceLabel->setText(entry.km + "\nkm");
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

#pragma once

#include "kartova/storepicker/KovaStorePickerListView.hpp"

#include <memory>

namespace kartova {

class StorePropertiesCollectionView;

/// A Merivane store row: name, address line, distance over "km", and the store's service icons.
class MerivaneStorePickerStoreCell : public ui::TableViewCell {
public:
    static constexpr ui::Float kHeight = 98;
    MerivaneStorePickerStoreCell();
    const char* typeName() const override { return "MerivaneStorePickerStoreCell"; }
    void setData(const StoreDistanceEntry& entry);
    std::vector<std::shared_ptr<const ui::Image>> setPropertiesData(const Store& store);

    std::shared_ptr<ui::Label> distanceLabel;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::Label> descrLabel;
    std::shared_ptr<StorePropertiesCollectionView> propertiesView;
    ui::Float height = kHeight;

private:
    ui::Rect screenSize_;
};

/// The Merivane store list drawer: the default drawer with Merivane rows.
class MerivaneStorePickerListView : public KovaStorePickerListView {
public:
    explicit MerivaneStorePickerListView(const ui::Rect& frame) : KovaStorePickerListView(frame) {}
    const char* typeName() const override { return "MerivaneStorePickerListView"; }

    const std::string shopCellReusableCell = "shopcell";
    void registerNibs() override;
    long numberOfSections(ui::TableView&) override { return 1; }
    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(shownStores().size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForRowAt(ui::TableView&, const ui::IndexPath&) override {
        return MerivaneStorePickerStoreCell::kHeight;
    }
};

}  // namespace kartova

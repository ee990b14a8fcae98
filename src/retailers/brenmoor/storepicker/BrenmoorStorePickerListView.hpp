#pragma once

#include "kartova/storepicker/KovaStorePickerListView.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// A Brenmoor store row: the name over the address on the right, the distance in kilometres
/// beside a small arrow on the left; the row mirrored in a language read left to right. The
/// frames are fixed when the row is made, from the screen's width and the row's own height.
class BrenmoorNewShopCell : public ui::TableViewCell {
public:
    static constexpr ui::Float kHeight = 60;
    static constexpr const char* kArrowImage = "Brenmoor_Arrow_Left_Mini";

    BrenmoorNewShopCell();
    const char* typeName() const override { return "BrenmoorNewShopCell"; }
    /// Name, address (street, city and zip code) and distance of the entry.
    void setData(const StoreDistanceEntry& entry);

    std::shared_ptr<ui::Label> distanceLabel;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::Label> descrLabel;
    std::shared_ptr<ui::ImageView> arrowImageView;
    ui::Float height = kHeight;
    ui::Rect screenSize;

private:
    void initNameLabel();
    void initDescrLabel();
    void initDistLabel();
    void initArrowImageView();
};

/// A day name and a time side by side; kept for the variant's screens, none of which shows it
/// yet.
class BrenmoorNewCellWithTime : public ui::TableViewCell {
public:
    BrenmoorNewCellWithTime();
    const char* typeName() const override { return "BrenmoorNewCellWithTime"; }

    std::shared_ptr<ui::Label> dayNameLabel;
    std::shared_ptr<ui::Label> timeLabel;

private:
    void initDayNameLabel(ui::Size size);
    void initTimeLabel(ui::Size size);
};

/// The Brenmoor store list drawer: one section of BrenmoorNewShopCell rows, 70 points high. Its
/// search finds a store by its name, or by its address line (the "address" member, or else the
/// street and the city); a search that finds nothing shows no rows.
class BrenmoorStorePickerListView : public KovaStorePickerListView {
public:
    static constexpr ui::Float kRowHeight = 70;

    explicit BrenmoorStorePickerListView(const ui::Rect& frame) : KovaStorePickerListView(frame) {}
    const char* typeName() const override { return "BrenmoorStorePickerListView"; }

    const std::string shopCellReusableCell = "shopcell";

    /// Also settles the one size every row draws its address at, and the one of its distance.
    void setData(std::vector<StoreDistanceEntry> entries) override;
    void registerNibs() override;
    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(shownStores().size()); }
    long numberOfSections(ui::TableView&) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForRowAt(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    std::vector<StoreDistanceEntry> filterStores(const std::string& searchText) const override;

    /// Test builds name the row "ShopCell_<index>"; every build reads out the store's name.
    void setAccessibilityBy(long index, BrenmoorNewShopCell& cell) const;

private:
    // The theme's address and distance fonts at the largest sizes at which every store's address
    // and distance fit their places; each row shrinking its own alone would draw the list in
    // mixed sizes.
    std::optional<ui::Font> addressFont_;
    std::optional<ui::Font> distanceFont_;
};

}  // namespace kartova

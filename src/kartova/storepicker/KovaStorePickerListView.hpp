#pragma once

#include "kartova/storage/ManagerStoreDistance.hpp"
#include "kartova/storepicker/VerticalViewDrawer.hpp"
#include "ui/controls/SearchBar.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/TableView.hpp"
#include "ui/views/TableViewCell.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// One row of the store list: the distance text and the store.
using StoreDistanceEntry = StoreDistance;

class ShopsListViewDelegate {
public:
    virtual ~ShopsListViewDelegate() = default;
    /// The shopper tapped this store in the list.
    virtual void showSelectedShop(const Store& store) = 0;
    /// Open the list drawer fully.
    virtual void showShopsListView() = 0;
};

/// The store list drawer: blurred backdrop, grab bar, search bar and a table of stores, nearest
/// first. It keeps the full list and the result of the search; every row index refers to the
/// list on screen: the search result while the search bar holds text (an empty one when nothing
/// matches), the full list otherwise. Concrete drawers give the rows. The drawer never moves
/// itself: its VerticalViewDrawer does.
class KovaStorePickerListView : public ui::View,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::SearchBarDelegate,
                                public VerticalViewDrawerView {
public:
    explicit KovaStorePickerListView(const ui::Rect& frame);
    const char* typeName() const override { return "KovaStorePickerListView"; }

    std::shared_ptr<ui::TableView> tableView;
    std::weak_ptr<ShopsListViewDelegate> delegate;
    std::shared_ptr<ui::SearchBar> searchBar;
    std::shared_ptr<ui::Button> closeButton;
    std::vector<StoreDistanceEntry> arrayForTable;
    std::vector<StoreDistanceEntry> filteredArray;

    /// Builds the drawer's views; the screen calls it right after making the drawer, so that a
    /// concrete drawer's own row registration is in place.
    void build();
    virtual void initBlur();
    virtual void initCloseButton();
    virtual void initSearchBar(const ui::Rect& frame);
    virtual void initTableView(const ui::Rect& frame);
    virtual void registerNibs() {}

    long numberOfSections(ui::TableView&) override { return 0; }
    long numberOfRowsInSection(ui::TableView&, long) override { return 0; }
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView&, const ui::IndexPath&) override;
    std::optional<ui::Float> heightForRowAt(ui::TableView&, const ui::IndexPath&) override { return 70; }
    /// Hands the store of the row to the delegate, closes the search keyboard and lets the row
    /// go (no row stays selected).
    void didSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

    std::shared_ptr<ui::ScrollView> internalScrollView() override;
    /// Replaces the stores (nearest first) and applies the search the shopper typed.
    virtual void setData(std::vector<StoreDistanceEntry> entries);
    /// Hands the store of the row on screen to the delegate.
    void showSelectedShop(const ui::IndexPath& indexPath);
    /// The stores of the full list whose name, or whose shown address (the "address" member,
    /// street, city or zip code), contains the text in any letter case; none for an empty text.
    virtual std::vector<StoreDistanceEntry> filterStores(const std::string& searchText) const;
    /// The list the rows show now.
    const std::vector<StoreDistanceEntry>& shownStores() const;

    bool searchBarShouldBeginEditing(ui::SearchBar& bar) override;
    void searchBarTextDidChange(ui::SearchBar& bar, const std::string& text) override;
    void searchBarSearchButtonClicked(ui::SearchBar& bar) override;

    void layoutSubviews() override;

private:
    void applySearch(const std::string& text);
    ui::Rect creationFrame_;
    std::shared_ptr<ui::View> blur_;
    bool searching_ = false;
};

/// One store row of the default list: name, address and distance.
class NewShopCell : public ui::TableViewCell {
public:
    static constexpr ui::Float kHeight = 88;
    NewShopCell();
    const char* typeName() const override { return "NewShopCell"; }
    void setData(const StoreDistanceEntry& entry);

    std::shared_ptr<ui::Label> distanceLabel;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::Label> descrLabel;
    ui::Float height = kHeight;

private:
    void initNameLabel();
    void initDescrLabel();
    void initDistLabel();
    ui::Rect screenSize_;
};

/// The default list drawer: one section of NewShopCell rows 88 points high.
class StorePickerListView : public KovaStorePickerListView {
public:
    explicit StorePickerListView(const ui::Rect& frame) : KovaStorePickerListView(frame) {}
    const char* typeName() const override { return "StorePickerListView"; }

    const std::string shopCellReusableCell = "shopcell";
    void registerNibs() override;
    long numberOfSections(ui::TableView&) override { return 1; }
    long numberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForRowAt(ui::TableView&, const ui::IndexPath&) override { return NewShopCell::kHeight; }
    virtual void setData(NewShopCell& cell, const ui::IndexPath& indexPath);
    using KovaStorePickerListView::setData;
};

}  // namespace kartova

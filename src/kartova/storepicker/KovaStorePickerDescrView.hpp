#pragma once

#include "kartova/storage/catalog/Store.hpp"
#include "kartova/storepicker/ShopAnnotation.hpp"
#include "kartova/storepicker/VerticalViewDrawer.hpp"
#include "kartova/util/WorkingDayDetails.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"
#include "ui/views/TableView.hpp"
#include "ui/views/TableViewCell.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// Receives the choice made in a store description.
class ShopsDescrViewDelegate {
public:
    virtual ~ShopsDescrViewDelegate() = default;
    /// Give the store with this id the favourite state; the choose button asks for `active`.
    virtual void change(storeTypes type, const std::string& storeId) = 0;
    /// Whether the favourite store may be changed.
    virtual bool editable() = 0;
    /// Close the description drawer.
    virtual void close() = 0;
};

class NewCellWithContactsDelegate {
public:
    virtual ~NewCellWithContactsDelegate() = default;
    virtual void makeCall() = 0;
    virtual void makeRoute() = 0;
};

/// The store description drawer: blurred backdrop, grab bar and a table of the selected store.
/// Concrete drawers give the rows.
class KovaStorePickerDescrView : public ui::View,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public VerticalViewDrawerView {
public:
    explicit KovaStorePickerDescrView(const ui::Rect& frame) : ui::View(frame) {}
    const char* typeName() const override { return "KovaStorePickerDescrView"; }

    std::shared_ptr<ui::TableView> tableView;
    std::weak_ptr<ShopsDescrViewDelegate> delegate;
    std::shared_ptr<ui::Button> closeButton;

    /// Builds the drawer's views; the screen calls it right after making the drawer.
    virtual void build();
    const std::optional<Store>& selectedShop() const { return selectedShop_; }
    virtual void setSelectedShop(std::optional<Store> store) { selectedShop_ = std::move(store); }
    virtual void setDelegate(std::weak_ptr<ShopsDescrViewDelegate> receiver) { delegate = std::move(receiver); }

    virtual void initBlur();
    virtual void initCloseButton();
    virtual void initTableView();
    virtual void registerNibs();
    /// The rows' table from `y` down to the foot, the drawer its source and delegate.
    void placeTableView(ui::Float y);
    /// Called when the drawer closes and before another store shows.
    virtual void clearData() {}

    long numberOfSections(ui::TableView&) override { return 0; }
    long numberOfRowsInSection(ui::TableView&, long) override { return 0; }
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView&, const ui::IndexPath&) override;
    std::shared_ptr<ui::ScrollView> internalScrollView() override;
    void layoutSubviews() override;

protected:
    std::optional<Store> selectedShop_;
    std::shared_ptr<ui::View> blur_;
};

/// The choose button row.
class NewCellWithButton : public ui::TableViewCell {
public:
    NewCellWithButton();
    const char* typeName() const override { return "NewCellWithButton"; }
    void makeFavorite();

    std::shared_ptr<ui::Button> button;
    ui::Float cellHeight = 66;
    std::optional<std::string> storeID;
    std::weak_ptr<ShopsDescrViewDelegate> delegate;

private:
    void addToFavorites();
};

/// What the address and phone rows of the descriptions share: the text under its title, and the
/// delegate asked for directions or a call.
class StoreContactCell : public ui::TableViewCell {
public:
    virtual void setData(const std::string& text, bool isAddress) = 0;
    void toCall();
    void toMap();

    std::shared_ptr<ui::Label> dataLabel;
    std::weak_ptr<NewCellWithContactsDelegate> delegate;
    std::shared_ptr<ui::Label> titleLabel;

protected:
    /// Directions for an address row, a call for a phone row: what the row shows now, however
    /// often it was reused.
    void iconTapped();
    bool isAddress_ = true;
};

/// An address or phone row with its icon: a tap on the icon asks for directions or a call.
class NewCellWithContacts : public StoreContactCell {
public:
    NewCellWithContacts();
    const char* typeName() const override { return "NewCellWithContacts"; }
    void setData(const std::string& text, bool isAddress) override;

    std::shared_ptr<ui::ImageView> iconImageView;
    ui::Float cellHeight = 66;
};

/// One day of the opening hours.
class NewCellWithTime : public ui::TableViewCell {
public:
    NewCellWithTime();
    const char* typeName() const override { return "NewCellWithTime"; }
    /// The day's name as the data holds it and its first opening period; a day without one
    /// shows no hours (a recycled row keeps nothing of the day it showed before).
    void setData(const WorkingDayDetails& day);

    std::shared_ptr<ui::Label> dayNameLabel;
    std::shared_ptr<ui::Label> timeLabel;
};

/// A row of store service icons, 30 x 30 each; it never scrolls or takes taps.
class StorePropertiesCollectionView : public ui::View, public ui::CollectionViewDataSource {
public:
    explicit StorePropertiesCollectionView(const ui::Rect& frame);
    const char* typeName() const override { return "StorePropertiesCollectionView"; }
    long numberOfItemsInSection(ui::CollectionView&, long) override { return static_cast<long>(images.size()); }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& view, const ui::IndexPath& indexPath) override;

    std::shared_ptr<ui::CollectionView> collectionView;
    std::vector<std::shared_ptr<const ui::Image>> images;
};

class StorePropertieCollectionViewCell : public ui::CollectionViewCell {
public:
    StorePropertieCollectionViewCell();
    const char* typeName() const override { return "StorePropertieCollectionViewCell"; }
    void setImage(std::shared_ptr<const ui::Image> image);
    const std::shared_ptr<const ui::Image>& image() const { return image_; }

private:
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<const ui::Image> image_;
};

class StorePropertiesCell : public ui::TableViewCell {
public:
    StorePropertiesCell();
    const char* typeName() const override { return "StorePropertiesCell"; }
    void setImages(std::vector<std::shared_ptr<const ui::Image>> images);
    void layoutSubviews() override;

    std::shared_ptr<StorePropertiesCollectionView> propertiesView;
};

/// The service icons of a store, one per known service code of its properties, in order.
std::vector<std::shared_ptr<const ui::Image>> storeServiceIcons(const Store& store);

/// The default description: the store's name, the choose button, the address and phone, and
/// one row per day of the opening hours.
class StorePickerDescrView : public KovaStorePickerDescrView,
                             public ShopsDescrViewDelegate,
                             public NewCellWithContactsDelegate {
public:
    static constexpr ui::Float kRowHeight = 66;

    explicit StorePickerDescrView(const ui::Rect& frame) : KovaStorePickerDescrView(frame) {}
    const char* typeName() const override { return "StorePickerDescrView"; }

    std::vector<WorkingDayDetails> workingHours;

    void setSelectedShop(std::optional<Store> store) override;
    void clearData() override { workingHours.clear(); }
    long numberOfSections(ui::TableView&) override { return 4; }
    long numberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForRowAt(ui::TableView&, const ui::IndexPath& indexPath) override;

    void setStoreID(NewCellWithButton& cell);
    void setContactData(NewCellWithContacts& cell, const ui::IndexPath& indexPath);
    /// Throws DecodingError when a day cannot be read.
    void fetchOpenHours(const std::string& text);

    void change(storeTypes type, const std::string& storeId) override;
    bool editable() override { return false; }
    void close() override {}
    void makeCall() override;
    void makeRoute() override;

protected:
    std::shared_ptr<ui::TableViewCell> titleCell();
    /// Whether the choose button is offered: the platform supports favourite stores and the
    /// shown store is not the active one already.
    bool offersChooseButton() const;
    /// The choose button row (registered as "buttonCell"), bound to the shown store and to this
    /// drawer, which hands the choice to its own receiver.
    std::shared_ptr<ui::TableViewCell> chooseCell(ui::TableView& table, const ui::IndexPath& indexPath);
};

/// The platform's "additional addresses" switch: the description offers the choose button.
bool additionalAddressesSupported();

}  // namespace kartova

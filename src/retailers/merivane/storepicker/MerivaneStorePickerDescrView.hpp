#pragma once

#include "kartova/storepicker/KovaStorePickerDescrView.hpp"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kartova {

class MerivaneStorePickerButtonCell : public ui::TableViewCell {
public:
    MerivaneStorePickerButtonCell();
    const char* typeName() const override { return "MerivaneStorePickerButtonCell"; }
    void makeFavorite();

    std::shared_ptr<ui::Button> button;
    const ui::Float cellHeight = 50;
    std::optional<std::string> storeID;
    std::weak_ptr<ShopsDescrViewDelegate> delegate;
};

class MerivaneStorePickerContactCell : public StoreContactCell {
public:
    MerivaneStorePickerContactCell();
    const char* typeName() const override { return "MerivaneStorePickerContactCell"; }
    void setData(const std::string& text, bool isAddress) override;

    std::shared_ptr<ui::Button> iconImageView;
    const ui::Float cellHeight = 50;
};

class MerivaneStorePickerOpenHoursCell : public ui::TableViewCell {
public:
    MerivaneStorePickerOpenHoursCell();
    const char* typeName() const override { return "MerivaneStorePickerOpenHoursCell"; }

    std::shared_ptr<ui::Label> dayNameLabel;
    std::shared_ptr<ui::Label> timeLabel;
};

/// The Merivane store description: a header with the store's name and a round X, then the
/// make-favourite button, address and phone, service icons, an opening-hours heading and one row
/// per day. Its texts come from the language files; in a right-to-left language its rows and
/// header are mirrored.
class MerivaneStorePickerDescrView : public KovaStorePickerDescrView,
                                     public ShopsDescrViewDelegate,
                                     public NewCellWithContactsDelegate {
public:
    explicit MerivaneStorePickerDescrView(const ui::Rect& frame) : KovaStorePickerDescrView(frame) {}
    const char* typeName() const override { return "MerivaneStorePickerDescrView"; }

    /// One (day name, hours text) pair per day.
    std::vector<std::pair<std::string, std::string>> hoursArray;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Button> XButton;

    void build() override;
    void initTableView() override;
    void registerNibs() override;
    void setDelegate(std::weak_ptr<ShopsDescrViewDelegate> receiver) override;
    void setSelectedShop(std::optional<Store> store) override;
    void getOpenHours(const std::string& text);

    long numberOfSections(ui::TableView&) override { return 6; }
    long numberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForRowAt(ui::TableView&, const ui::IndexPath& indexPath) override;

    void change(storeTypes type, const std::string& storeId) override;
    bool editable() override { return false; }
    void close() override;
    void makeCall() override;
    void makeRoute() override;

    /// The name of a day in the shopper's language: from its "weekDay" (1 = Sunday), else its
    /// English "name"; none when it has neither.
    static std::optional<std::string> dayName(const Json& day);
};

}  // namespace kartova

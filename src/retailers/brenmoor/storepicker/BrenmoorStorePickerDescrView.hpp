#pragma once

#include "kartova/storepicker/KovaStorePickerDescrView.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <string>

namespace kartova {

/// An address, phone or fax row of the Brenmoor store description: an icon and a text aligned to
/// its side (the right; the left, mirrored, in a language read left to right); made from its nib.
class BrenmoorStorePickerContactsCell : public ui::TableViewCell {
public:
    static constexpr const char* kNibName = "BrenmoorStorePickerContactsCell";
    static void registerNib(ui::ScreenRegistry& registry);

    const char* typeName() const override { return "BrenmoorStorePickerContactsCell"; }
    void awakeFromNib() override;
    void layoutSubviews() override;
    /// The text underlined, text and underline in the theme's clickable colour.
    void markContactLabelAsClickable(const std::string& text);
    /// The text plain, in the contact colour of the theme.
    void markContactLabelAsPlain(const std::string& text);

    std::shared_ptr<ui::ImageView> contactImage;
    std::shared_ptr<ui::Label> contactLabel;
};

/// One day of the opening hours: the day's name (with its note) and its first opening span;
/// made from its nib.
class BrenmoorStorePickerOpeningHourCell : public ui::TableViewCell {
public:
    static constexpr const char* kNibName = "BrenmoorStorePickerOpeningHourCell";
    static void registerNib(ui::ScreenRegistry& registry);

    const char* typeName() const override { return "BrenmoorStorePickerOpeningHourCell"; }
    void awakeFromNib() override;
    void layoutSubviews() override;
    /// Shows the day in the interface language. A day this row cannot show (no English day
    /// name it knows, no hours) leaves both labels empty, so that nothing of the row's earlier
    /// use stays on screen.
    void setupData(const WorkingDayDetails& day);

    std::shared_ptr<ui::Label> dayLabel;
    std::shared_ptr<ui::Label> timeLabel;
};

/// The store's service notes, centred.
class BrenmoorStorePickerServiceNotesCell : public ui::TableViewCell {
public:
    static constexpr ui::Float kSideOffset = 31;

    const char* typeName() const override { return "BrenmoorStorePickerServiceNotesCell"; }
    /// Builds the label once.
    void setupTitleLabel();
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> titleLabel;
};

/// A section title of the Brenmoor store description, centred above its rows.
class BrenmoorStorePickerTitleView : public ui::View {
public:
    static constexpr ui::Float kSideOffset = 31;
    static constexpr ui::Float kBottomOffset = 16;

    const char* typeName() const override { return "BrenmoorStorePickerTitleView"; }
    /// Builds the label once.
    void setupTitleLabel();
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> titleLabel;
};

/// The Brenmoor store description drawer: the store's contacts (address, phone and fax; a row
/// without text folds to nothing) under "<branch> <store name>", its opening hours, one row a
/// day, under their title, and its service notes. A tap on the address asks for directions, one
/// on the phone number starts a call. In a picker that may change the favourite store, and where
/// the platform supports favourite stores, the contacts end with the choose button.
class BrenmoorStorePickerDescrView : public StorePickerDescrView {
public:
    static constexpr ui::Float kContactRowHeight = 40;
    static constexpr ui::Float kHourRowHeight = 40;
    static constexpr ui::Float kNotesRowHeight = 50;
    static constexpr ui::Float kTitleHeight = 40;
    /// The row of the choose button in the contacts section, when it is offered.
    static constexpr long kChooseRow = 3;

    explicit BrenmoorStorePickerDescrView(const ui::Rect& frame) : StorePickerDescrView(frame) {}
    const char* typeName() const override { return "BrenmoorStorePickerDescrView"; }

    /// The variant's nibs in the registry the tables load cells from.
    static void registerNibs(ui::ScreenRegistry& registry);

    void registerNibs() override;
    long numberOfSections(ui::TableView&) override { return 3; }
    long numberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForRowAt(ui::TableView&, const ui::IndexPath& indexPath) override;
    void didSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, long section) override;
    std::optional<ui::Float> heightForHeaderInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& table, long section) override;
    std::optional<ui::Float> heightForFooterInSection(ui::TableView& table, long section) override;
    void setContactData(BrenmoorStorePickerContactsCell& cell, const ui::IndexPath& indexPath);

private:
    /// The choose button shows: the picker is editable and the generic drawer would offer it.
    bool showsChooseButton() const;
    /// The street of the store's address document; "" without a store.
    std::string selectedStreet() const;
};

}  // namespace kartova

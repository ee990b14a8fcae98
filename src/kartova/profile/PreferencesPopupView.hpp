#pragma once

#include "foundation/Json.hpp"
#include "ui/core/IndexPath.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/TableView.hpp"
#include "ui/views/TableViewCell.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// Told when the switch of a row changes.
class CellSwitchableDelegate {
public:
    virtual ~CellSwitchableDelegate() = default;
    virtual void valueChanged(ui::TableViewCell& cell, bool value) = 0;
};

/// One preference: its name and an on/off switch.
class PreferancesPopupViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kNibName = "PreferencesPopupViewCell";

    PreferancesPopupViewCell();
    const char* typeName() const override { return "PreferancesPopupViewCell"; }
    static void registerNib(ui::ScreenRegistry& registry);

    std::shared_ptr<ui::Label> prefLabel;
    std::shared_ptr<ui::Switch> prefSwitch;
    std::shared_ptr<ui::StackView> stackView;
    /// Not owned: the popup that shows the cell.
    CellSwitchableDelegate* delegate = nullptr;

    void awakeFromNib() override;
    void layoutSubviews() override;
    void switchValueChanged(ui::Switch& sender);
};

/// The shopper's preferences as a table of on/off rows under category headers, read from the
/// documents file "preferences.json" (seeded once from the bundle's list). A switch changes the
/// list in memory and marks the popup changed; the file is written only by `savePreferences()`.
/// Nothing of it goes to a server. Main thread only.
///
/// The file: [{"categoryName", "preferences": [{"preference_key", "preference_name",
/// "is_active"}]}]; other members are carried along unchanged.
class PreferencesPopupView : public ui::View,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public CellSwitchableDelegate {
public:
    static constexpr const char* kNibName = "PreferencesPopupView";
    static constexpr const char* kFileName = "preferences";
    static constexpr const char* kCellIdentifier = "PreferencesPopupViewCell";
    static constexpr ui::Float kRowHeight = 45;

    PreferencesPopupView();
    explicit PreferencesPopupView(const ui::Rect& frame);
    ~PreferencesPopupView() override;
    const char* typeName() const override { return "PreferencesPopupView"; }

    /// The popup loaded from its nib; none when the nib holds another view.
    static std::shared_ptr<PreferencesPopupView> initView();
    static void registerNib(ui::ScreenRegistry& registry);

    std::shared_ptr<ui::TableView> tableView;
    bool wasChanged = false;

    void awakeFromNib() override;
    void layoutSubviews() override;
    void initPreferencesTableView();
    /// Writes the list (an empty one when there is none) over the file; a failure is logged.
    void savePreferences();

    /// The list as it is now (none when nothing could be read).
    const std::optional<Json>& allPrefs() const { return allPrefs_; }
    long numberOfSections() const;
    long numberOfRowsInSection(long section) const;
    std::optional<std::string> titleForHeaderInSection(long section) const;
    std::optional<std::string> getPrefKey(const ui::IndexPath& indexPath) const;
    std::optional<std::string> getPrefName(const ui::IndexPath& indexPath) const;
    bool getPrefToggleIsOn(const ui::IndexPath& indexPath) const;

    /// Where a row dragged from `source` toward `proposed` lands: rows stay in their category.
    ui::IndexPath targetIndexPathForMove(const ui::IndexPath& source, const ui::IndexPath& proposed) const;
    /// Moves the preference within its category, so the row keeps showing the preference its
    /// switch changes; a move out of the category is refused.
    void moveRow(const ui::IndexPath& source, const ui::IndexPath& destination);

    // --- Table ----------------------------------------------------------------------------------
    long numberOfSections(ui::TableView& table) override;
    long numberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForHeaderInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, long section) override;

    void valueChanged(ui::TableViewCell& cell, bool value) override;

private:
    const Json* preference(const ui::IndexPath& indexPath) const;
    std::optional<Json> allPrefs_;
};

}  // namespace kartova

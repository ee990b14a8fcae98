#pragma once

#include "kartova/elements/base/KovaViewController.hpp"
#include "kartova/profile/SettingData.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/TableView.hpp"
#include "ui/views/TableViewCell.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova {

/// A settings row: one label with the row's title.
class SettingCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "settingsCell";

    SettingCell();
    const char* typeName() const override { return "SettingCell"; }
    void layoutSubviews() override;
    virtual void setupCell(const SettingCellViewModel& model);

    std::shared_ptr<ui::Label> label;
};

/// The settings under the profile: the rows the platform configuration lists ("settingsData")
/// and the language files name, one per section. A web row opens its page, the change-password
/// row its screen, the sign-out row asks first; the version row only shows the version. The
/// profile pushes it; its back button pops it. Main thread only.
class ProfileSettingsViewController : public KovaViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
public:
    static constexpr ui::Float heightForFooterInSectionValue = 4.0;
    static constexpr const char* kChangePasswordStoryboard = "ChangePasswordViewController";
    static constexpr const char* kChangePasswordIdentifier = "changePasswordViewController";

    ProfileSettingsViewController();
    const char* typeName() const override { return "ProfileSettingsViewController"; }

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Label> settingsTitle;
    std::shared_ptr<ui::Button> backButton;
    /// Read once, when the screen is made.
    std::vector<SettingData> settingDataArray;

    /// The configured rows that have a kind, a name and a title, in their order.
    static std::vector<SettingData> parseValidSettingsData();

    void logoutConfirmationDialog();
    /// Only web addresses (http and https) open; anything else does nothing.
    void openWebView(const std::string& url);
    void openChangePasswordView();
    void closeSettings();
    void configureNavigationBar();
    void configurateTableView();

    long numberOfSections(ui::TableView& table) override;
    long numberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForFooterInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& table, long section) override;
    std::optional<ui::Float> heightForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
};

}  // namespace kartova

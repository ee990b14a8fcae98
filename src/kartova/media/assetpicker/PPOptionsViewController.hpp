#pragma once

#include "kartova/media/assetpicker/PPAssetsActionConfig.hpp"

#include "ui/controllers/ViewController.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/TableView.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// One of the owner's option rows: its title, already in the shopper's language, and what a
/// tap on it does.
struct PPOption {
    std::string title;
    std::function<void()> handler;
};

class PPOptionsViewController;

/// What the option rows hand to the sheet: the first row and the cancel row.
class PPOptionsViewControllerDelegate {
public:
    virtual ~PPOptionsViewControllerDelegate() = default;
    virtual void optionsViewControllerShouldBeDismissed(PPOptionsViewController& controller) = 0;
    virtual void optionsViewControllerDidSelectFirstRow(PPOptionsViewController& controller) = 0;
};

/// A row of the option table: one centred title over the row.
class PPOptionCell final : public ui::TableViewCell {
public:
    PPOptionCell();
    const char* typeName() const override { return "PPOptionCell"; }
    ui::Label& textLabel() const { return *label_; }
    /// Rounds the lower corners (the last row of the first section) by `radius`, for the bounds
    /// the row has at each layout; 0 squares them again.
    void setRoundedBottom(double radius);
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> label_;
    double bottomRadius_ = 0;
};

/// The sheet's option rows: the first row (titled by the strip's selection), the owner's
/// options, and, set apart below them, the cancel row. As tall as its rows, headers and footers.
class PPOptionsViewController final : public ui::ViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "option_cell_id";

    explicit PPOptionsViewController(const PPAssetsActionConfig& config);
    const char* typeName() const override { return "PPOptionsViewController"; }

    std::vector<PPOption> options;
    void setDelegate(std::weak_ptr<PPOptionsViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    ui::TableView& tableView();
    /// Retitles the first row after the strip's selection count changed (nothing while the row
    /// is not on screen).
    void setSendItemsCount(long count);
    /// Keeps the table exactly as tall as its content.
    void updateViewConstraints();
    double tableHeight() const;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override { updateViewConstraints(); }

    // ui::TableViewDataSource
    long numberOfSections(ui::TableView&) override { return 2; }
    long numberOfRowsInSection(ui::TableView& tv, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tv, const ui::IndexPath& indexPath) override;
    // ui::TableViewDelegate
    std::optional<ui::Float> heightForRowAt(ui::TableView&, const ui::IndexPath&) override { return config_.buttonHeight; }
    std::optional<ui::Float> heightForHeaderInSection(ui::TableView&, long section) override;
    std::optional<ui::Float> heightForFooterInSection(ui::TableView&, long section) override;
    void willDisplayHeaderView(ui::TableView&, ui::View& view, long) override { clearBackground(view); }
    void willDisplayFooterView(ui::TableView&, ui::View& view, long) override { clearBackground(view); }
    void didSelectRowAt(ui::TableView& tv, const ui::IndexPath& indexPath) override;

private:
    std::string firstRowTitle() const;
    static void clearBackground(ui::View& view);

    std::weak_ptr<PPOptionsViewControllerDelegate> delegate_;
    std::shared_ptr<ui::LayoutConstraint> tableHeightConstraint_;
    const double cornerRadius_;
    PPAssetsActionConfig config_;
};

}  // namespace kartova

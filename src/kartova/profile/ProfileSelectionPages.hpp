#pragma once

#include "kartova/api/KovaError.hpp"
#include "kartova/user/FavoriteStore.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "reactive/Disposable.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/views/TableView.hpp"
#include "ui/views/TableViewCell.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

/// One row of the profile's choice lists: a title, a detail line and a check mark on the
/// shopper's active entry.
class ProfileSelectionCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "ProfileSelectionCell";
    static constexpr ui::Float rowHeight = 60;

    ProfileSelectionCell();
    const char* typeName() const override { return "ProfileSelectionCell"; }
    void layoutSubviews() override;
    /// `numberDetail`: the detail is a card number ("**** 2243"), which reads left to right in
    /// every language, on the row's reading side.
    void set(const std::string& title, const std::string& detail, bool checked, bool numberDetail = false);

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> detailLabel;
    std::shared_ptr<ui::ImageView> checkMarkView;
};

/// The shared table of the three choice pages.
class ProfileSelectionPage : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    ProfileSelectionPage();
    ~ProfileSelectionPage() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    /// A tap chooses an entry instead of editing it.
    bool isSelectMode = false;
    std::shared_ptr<ui::TableView> tableView;

    /// Reads the entries again and redraws the list.
    virtual void reloadEntries() = 0;
    long numberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForRowAt(ui::TableView&, const ui::IndexPath&) override {
        return ProfileSelectionCell::rowHeight;
    }
    void didSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    /// The tap on the entry at `index`, as a shopper makes it.
    virtual void selectEntry(long index) = 0;

protected:
    struct Entry {
        std::string title;
        std::string detail;
        bool checked = false;
        /// The detail is a card number: its groups keep their order right to left too.
        bool numberDetail = false;
    };
    virtual std::vector<Entry> entries() const = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova

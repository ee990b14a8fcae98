#pragma once

#include "reactive/Disposable.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/TableView.hpp"

#include <memory>
#include <string>

namespace kartova {

class DefaultSummuryViewCustomLayer;
class PurchaseFakeNavigationBar;

/// The order summary page of the purchase pager: what is about to be ordered under a header,
/// a floating bar with the back button, and the bar that pays and places the order. Every
/// decision is its summary layer's. Main queue only.
class PurchaseSummuryViewController : public ui::ViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
public:
    static constexpr const char* storyboardName = "Purchase";
    static constexpr const char* identifier = "PurchaseSummuryViewController";
    /// The pay bar's look while the order is being placed.
    static constexpr double placingBarAlpha = 0.6;

    PurchaseSummuryViewController();
    ~PurchaseSummuryViewController() override;
    const char* typeName() const override { return "PurchaseSummuryViewController"; }

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::View> bottomBar;
    std::shared_ptr<ui::Label> bottomBarLabel;
    ui::Float tableViewToTopConstraint = 0;
    ui::Float bottomBarHeight = 60;
    std::shared_ptr<DefaultSummuryViewCustomLayer> customLayer;
    std::shared_ptr<ui::Button> backButton;
    std::shared_ptr<PurchaseFakeNavigationBar> fakeNavBar;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    long numberOfSections(ui::TableView&) override { return 1; }
    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<ui::Float> heightForFooterInSection(ui::TableView&, long) override { return 0.01; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, long section) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    void initFloatingNavigationBar();
    void initBackButton();
    void showHideNavigationBar();
    void showNavigationBar();
    void hideNavigationBar();
    void setupBottomPanel();
    void setupUIBottomBar();
    void acceptButtonAction();
    void dissmissMe();

    /// The offset past which the floating bar replaces the header's title; none without a
    /// header title to fade.
    std::optional<ui::Float> navigationBarThreshold() const;
    /// The last refusal of the order placement, also shown in an alert.
    const std::string& lastOrderMessage() const { return lastOrderMessage_; }

private:
    void setHeaderTitleAlpha(double alpha);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    rx::DisposablePtr messagesDisposable_;
    rx::DisposablePtr placingDisposable_;
    std::string lastOrderMessage_;
};

/// Registers the summary page and its rows' nibs.
void registerSummaryScreens(ui::ScreenRegistry& registry);

}  // namespace kartova

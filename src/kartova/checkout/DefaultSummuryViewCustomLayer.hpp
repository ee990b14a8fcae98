#pragma once

#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

class DefaultCheckoutDataModel;
class DefaultHeaderPurchaseSummury;
class PurchaseSummuryViewController;

/// The replaceable behaviour of the order summary page: its table (a header and one details
/// row), the floating bar, the accept bar and what accepting does. The purchase layer keeps
/// one for the life of the process; a retailer may subclass it. Main queue only.
class DefaultSummuryViewCustomLayer {
public:
    virtual ~DefaultSummuryViewCustomLayer() = default;

    /// The checkout now being bought (a fresh empty one when there is none).
    virtual std::shared_ptr<DefaultCheckoutDataModel> checkoutModel() const;
    /// The screen this layer serves; set by the screen as its view loads.
    PurchaseSummuryViewController* controll() const;
    void setControll(const std::shared_ptr<PurchaseSummuryViewController>& screen) { controllVC_ = screen; }
    const std::shared_ptr<DefaultHeaderPurchaseSummury>& header() const { return headerView_; }
    void setHeader(std::shared_ptr<DefaultHeaderPurchaseSummury> header) { headerView_ = std::move(header); }

    virtual bool isFloatingNavBar() const { return true; }
    virtual void initNavBar();
    virtual void initHeader();
    virtual void setup(ui::TableView& tableView);
    virtual void setTableViewPosition();
    virtual void reloadData() {}
    virtual ui::Float heightForRow(const ui::IndexPath& indexPath, ui::TableView& tableView);
    virtual std::shared_ptr<ui::TableViewCell> cellForRow(const ui::IndexPath& indexPath, ui::TableView& tableView);
    virtual long numberOfRows(long section) { return section == 0 ? 1 : 0; }
    virtual ui::Float heightForHeader(long /*section*/) { return 0.01; }
    virtual std::shared_ptr<ui::View> viewForHeader(long /*section*/) { return nullptr; }
    virtual void setupBottomBar();
    virtual void scrollViewDidScroll(ui::ScrollView& scrollView);
    /// Places the order through the purchase layer.
    virtual void acceptButtonAction();

private:
    std::shared_ptr<DefaultHeaderPurchaseSummury> headerView_;
    // Weak: the screen owns its layer's attention, not the other way round, so a popped
    // summary page is not kept alive by the process-wide layer.
    std::weak_ptr<PurchaseSummuryViewController> controllVC_;
};

}  // namespace kartova

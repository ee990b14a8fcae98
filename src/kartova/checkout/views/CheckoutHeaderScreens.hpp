#pragma once

#include "kartova/checkout/Purchase.hpp"
#include "reactive/Disposable.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

class DefaultHeaderPurchaseSummury;
class DefaultPurchaseHeaderSummuryView;
class DefaultPurchaseTableViewHeader;
class PurchaseFakeNavigationBar;
class PurchaseHeaderSummuryView;

/// A page that shows the checkout's headers on their own over the open checkout (the first of
/// the checkout manager's list), each as its screen places it: the floating bar at the top, the
/// table header, the price summary card and the summary page's header; and the order-history
/// price panel with its purchase. The views read their data as the page appears.
class CheckoutHeaderPage : public ui::ViewController {
public:
    enum class Shows { fakeNavigationBar, tableHeader, summaryCard, summaryHeader, historyPanel };

    explicit CheckoutHeaderPage(Shows shows) : shows_(shows) {}
    ~CheckoutHeaderPage() override;
    const char* typeName() const override { return "CheckoutHeaderPage"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    std::shared_ptr<PurchaseFakeNavigationBar> fakeNavBar;
    std::shared_ptr<DefaultPurchaseTableViewHeader> tableHeader;
    std::shared_ptr<DefaultPurchaseHeaderSummuryView> summaryCard;
    std::shared_ptr<DefaultHeaderPurchaseSummury> summaryHeader;
    std::shared_ptr<PurchaseHeaderSummuryView> historyPanel;
    /// What the order-history panel shows.
    std::optional<Purchase> purchase;

private:
    void priceTableHeader();
    Shows shows_;
    // The table header's checkout priced as the checkout page prices it.
    rx::DisposablePtr pricing_;
};

/// The checkout's header views in the "Purchase" storyboard under their class names, and the
/// nibs they are made from.
void registerCheckoutHeaderScreens(ui::ScreenRegistry& registry);

}  // namespace kartova

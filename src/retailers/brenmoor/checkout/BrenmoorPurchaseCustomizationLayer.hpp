#pragma once

#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"
#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/checkout/DefaultPurchaseHeaderSummuryViewCustomLayer.hpp"
#include "kartova/checkout/DefaultPurchaseTableViewHeaderCustomizationLayer.hpp"
#include "kartova/checkout/DefaultSummuryViewCustomLayer.hpp"

namespace kartova {

/// Brenmoor's purchase flow: a checkout starts without a payment card, and a card picked in the
/// checkout is first checked on the card processor's page (the checkout layer below). The
/// summary, header and price card slots keep the SDK's layers.
class BrenmoorPurchaseCustomisationLayer : public DefaultPurchaseCustomizationLayer {
public:
    /// The SDK's sub-layers, the checkout layer replaced by Brenmoor's.
    BrenmoorPurchaseCustomisationLayer();
    /// None, whatever card the shopper has active: the shopper picks one for each checkout.
    std::optional<UserCreditCard> defaultCreditCard() const override { return std::nullopt; }
};

/// Brenmoor's checkout table: picking a card other than the checkout's opens the card
/// processor's page for it (edit mode, the security code in focus), which reports to the
/// popup's card list; the checkout's card and the popup stay as they are until then.
class BrenmoorCheckoutViewCustomLayer : public DefaultCheckoutViewCustomLayer {
public:
    void selected(const UserCreditCard& creditCard) override;

private:
    void editCreditCardAction(const UserCreditCard& creditCard);
};

/// The summary page as the SDK's layer runs it, for a variant to install (Brenmoor does not):
/// the floating bar, one details row under the header, no section titles.
class BrenmoorSummuryViewCustomLayer : public DefaultSummuryViewCustomLayer {
public:
    bool isFloatingNavBar() const override { return true; }
    void initNavBar() override;
    void initHeader() override;
    void setup(ui::TableView& tableView) override;
    void setTableViewPosition() override;
    ui::Float heightForRow(const ui::IndexPath& indexPath, ui::TableView& tableView) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(const ui::IndexPath& indexPath, ui::TableView& tableView) override;
    long numberOfRows(long section) override { return section == 0 ? 1 : 0; }
    ui::Float heightForHeader(long /*section*/) override { return 0.01; }
    std::shared_ptr<ui::View> viewForHeader(long /*section*/) override { return nullptr; }
    void setupBottomBar() override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    /// Places the order through the active purchase layer.
    void acceptButtonAction() override;
};

/// The price summary card's layer as the SDK's, with a set-up step a variant may fill.
class BrenmoorPurchaseHeaderSummuryViewCustomLayer : public DefaultPurchaseHeaderSummuryViewCustomLayer {
public:
    using DefaultPurchaseHeaderSummuryViewCustomLayer::DefaultPurchaseHeaderSummuryViewCustomLayer;
    virtual void setupView() {}
};

/// The checkout table header's layer as the SDK's.
class BrenmoorPurchaseTableViewHeaderCustomizationLayer : public DefaultPurchaseTableViewHeaderCustomizationLayer {};

}  // namespace kartova

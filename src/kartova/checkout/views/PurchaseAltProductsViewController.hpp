#pragma once

#include "kartova/analytics/CartEvent.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/elements/base/KovaViewController.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/TableView.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

class DefaultAlternativeProductsCustomLayer;
class DefaultPurchaseAltProductsTableViewHeader;

/// The alternatives of one checkout product: its card with a stepper and comment over a list of
/// replacements. The screen owns its bar and the flow's cart analytics; the alternatives layer
/// decides everything else. Main queue only.
class PurchaseAltProductsViewController : public KovaViewController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate {
public:
    static constexpr const char* storyboardName = "Purchase";
    static constexpr const char* identifier = "PurchaseAltProductsViewController";

    PurchaseAltProductsViewController();
    ~PurchaseAltProductsViewController() override;
    const char* typeName() const override { return "PurchaseAltProductsViewController"; }

    std::shared_ptr<ui::TableView> tableView;
    ui::Float tableViewToTopConstraint = 0;
    std::shared_ptr<DefaultPurchaseAltProductsTableViewHeader> header;
    std::shared_ptr<ui::Button> backBtn;
    std::shared_ptr<ui::View> fakeNavBar;
    std::shared_ptr<ui::Label> fakeNavBarLabel;
    std::shared_ptr<DefaultAlternativeProductsCustomLayer> customLayer;

    /// Hands the layer this screen's data and makes this screen the layer's.
    virtual void setData(CheckoutAlternatives parameters);
    /// The back button.
    void close();
    /// An add to the cart at the header's quantity, fed through the event manager's aggregator;
    /// nothing for a product the catalogue lacks.
    virtual void reportAddFromCartEvent(const std::string& productID, CartEvent::Location location,
                                        std::optional<CartEvent::Gesture> gesture);
    /// A removal at the active basket's quantity, straight to every analytics receiver.
    virtual void reportRemoveFromCartEvent(const std::string& productID, CartEvent::Location location,
                                           std::optional<CartEvent::Gesture> gesture);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    ui::StatusBarStyle preferredStatusBarStyle() const override;

    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, long section) override;
    void didSelectRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

private:
    void initFakeNavBar();
    void initBackButton();
    void layoutScreen();
};

/// Adds the alternatives screen to the "Purchase" storyboard.
void registerAlternativeProductsScreen(ui::ScreenRegistry& registry);

}  // namespace kartova

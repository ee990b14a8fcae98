#pragma once

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/IndexPath.hpp"
#include "ui/core/UiForward.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class DefaultCheckoutViewCustomLayer;
class PurchaseAltProductsViewController;

/// What the alternatives screen decides: which replacements it lists, its heights and rows, and
/// what the shopper's choices do to the checkout (replace, change the quantity or comment,
/// delete). One instance, held by the purchase layer, serves every alternatives screen; the
/// edits go through the checkout layer. Main queue only.
class DefaultAlternativeProductsCustomLayer {
public:
    virtual ~DefaultAlternativeProductsCustomLayer() = default;

    /// The open screen's data: the tapped product, its alternatives and its maximum.
    std::optional<CheckoutAlternatives> parameters;
    /// The open screen (it holds this layer, so the layer holds it weakly).
    std::weak_ptr<PurchaseAltProductsViewController> controll;
    /// The quantity set on the header; none until set.
    std::optional<std::int64_t> newCount;

    /// The tapped product; none without parameters.
    std::optional<DefaultCheckoutProduct> getMainProduct() const;
    std::optional<std::int64_t> getMainProductMaxCount() const;
    /// `newCount` when set, else the tapped product's ordered count.
    std::int64_t getMainProductCount() const;
    std::string getMainProductID() const;
    std::vector<Product> getProducts() const;
    /// The alternative at `index`, or an empty product outside the list.
    Product getProduct(std::int64_t index) const;

    virtual void setupTableView(ui::TableView& tableView);
    virtual void setupInitialQuantity();
    virtual long numberOfRows() const;
    /// A seventh of the screen's height on notched phones, else 1/5.5.
    virtual ui::Float productCellHeight() const;
    /// A sixth of the screen's height on notched phones, else 1/4.5.
    virtual ui::Float productHeaderHeight() const;
    /// The header's stepper moved: the rows show the alternatives at the new quantity.
    virtual void reloadVisibleViews(std::int64_t quantity);
    virtual void registerCells(ui::TableView& tableView);
    virtual std::shared_ptr<ui::TableViewCell> cellForRow(const ui::IndexPath& indexPath, ui::TableView& tableView);
    /// An alternative chosen: back to the checkout, where it replaces the product half a
    /// second later at the header's quantity.
    virtual void didSelect(const ui::IndexPath& indexPath, ui::TableView& tableView);
    /// A new header for the tapped product, at its ordered quantity.
    virtual std::shared_ptr<ui::View> initHeader(ui::TableView& tableView);
    /// The replace icon shows only near the top; any scroll closes the comment keyboard.
    virtual void scrollDidScroll(ui::ScrollView& scrollView);
    /// Back to the checkout, applying the quantity and comment set here.
    virtual void close();
    virtual void changeQty(std::int64_t quantity, bool andPop, bool commentChanged);
    /// Back to the checkout, where the product's row opens its delete action.
    virtual void enterDeleteMode();

protected:
    /// The checkout layer of the active purchase layer.
    virtual std::shared_ptr<DefaultCheckoutViewCustomLayer> checkoutLayer() const;
    /// Pops the open screen, animated.
    void popScreen();
};

}  // namespace kartova

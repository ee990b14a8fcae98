#pragma once

#include "ui/core/IndexPath.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

class DefaultCheckoutDataModel;
class DefaultCheckoutProduct;
class Product;
class PurchaseAltProductsViewController;
class PurchaseCheckoutViewController;

/// The checkout page's layer, as far as the purchase flow reaches it: the checkout it shows,
/// held weakly, and the reset when the flow ends.
class DefaultCheckoutViewCustomLayer {
public:
    virtual ~DefaultCheckoutViewCustomLayer() = default;

    std::weak_ptr<DefaultCheckoutDataModel> currentPurchase;
    /// The checkout page now shown; it sets itself when it loads.
    std::weak_ptr<PurchaseCheckoutViewController> screen;
    /// The product row whose alternatives were opened last.
    std::optional<ui::IndexPath> selectedProductIndexPath;

    /// Empties the checkout store and lets the checkout go.
    virtual void reset();

    // --- Alternatives of a product row ---------------------------------------------------------
    /// A product row's tap: the alternatives screen slides in from the row when the product
    /// has alternatives; otherwise the row shakes.
    virtual void tapProductCell(const ui::IndexPath& indexPath);
    /// The alternatives screen from the "Purchase" storyboard; none when it is not registered.
    virtual std::shared_ptr<PurchaseAltProductsViewController> altProductsViewController();
    /// Half a second later the chosen alternative takes the old product's place, at `quantity`.
    virtual void changeProduct(const Product& toProduct, const DefaultCheckoutProduct& oldProduct, std::int64_t quantity);
    /// Half a second later the line takes the quantity and the prices are asked again.
    virtual void changeQuantityOfProduct(const std::string& productId, std::int64_t quantity);
    /// The ordered count of the one listed product with that id; 0 when none or several match.
    virtual std::int64_t quantityOfProduct(const std::string& productId) const;
    /// Half a second later the row opened last shows its product's changed comment.
    virtual void changeComment();
    /// Opens the delete action of the product's row on the checkout page.
    virtual void enterDeleteMode(const std::string& productId);
};

}  // namespace kartova

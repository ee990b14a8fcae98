#pragma once

#include "kartova/storage/catalog/Product.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

class DefaultCheckoutDataModel;
class DefaultCheckoutProduct;

/// One product line of a checkout table: the catalogue product behind an id and the sale steps
/// ordered of it. Everything derived is read afresh from the product on each call.
class BaseProductCellViewModel {
public:
    BaseProductCellViewModel(std::string productId, std::int64_t quantity);
    virtual ~BaseProductCellViewModel() = default;

    const std::string productId;
    /// The catalogue's product, or an empty one when the catalogue has none.
    const Product product;
    std::int64_t quantity = 0;
    bool isProductAvailable = false;
    /// The first variant's price, 0 when there is none.
    const double pricePerUnit = 0;

    /// Language key of the product's measure, "" for an unknown one.
    std::string measureTypeKey() const;
    /// price × quantity × sale step, times the average weight when it reads as a positive number.
    double calculateTotalPrice() const;
    /// The average-weight text read as a number, none when absent or unreadable.
    std::optional<double> averageWeight() const;
    bool shouldPresentProductImage() const;
    std::string productImageUrl() const;
    /// Units ordered as the image badge shows them (sale step × quantity, no trailing zeros).
    std::string quantityText() const;
};

/// The checkout row's line: adds the checkout it belongs to and its delivery restriction, and
/// takes availability from the checkout rather than the catalogue.
class CheckoutProductCellViewModel : public BaseProductCellViewModel {
public:
    CheckoutProductCellViewModel(const DefaultCheckoutProduct& checkoutProduct,
                                 std::shared_ptr<DefaultCheckoutDataModel> checkoutDataModel);

    std::shared_ptr<DefaultCheckoutDataModel> checkoutDataModel;
    bool isHomeDeliveryOnly = false;

    /// Units still missing to complete the product's first promotion, 0 without a checkout
    /// or a promotion.
    std::int64_t missingPromotionUnits() const;
};

}  // namespace kartova

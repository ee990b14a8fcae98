#include "kartova/checkout/views/CheckoutProductCellViewModel.hpp"

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutProduct.hpp"
#include "kartova/elements/extensions/DateExtensions.hpp"
#include "kartova/pricing/ProductOffersAnalizator.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Promotion.hpp"

#include <cstdlib>
#include <vector>

namespace kartova {

namespace {

Product checkoutRowProduct(std::string_view productId) {
    auto product = Manager::DBGetProductByID(productId);
    return product ? *product : Product();
}

double checkoutRowUnitPrice(const Product& product) {
    if (product.isNull() || product.isInvalidated()) return 0;
    const auto variants = product.productVariants();
    if (variants.size() == 0) return 0;
    return variants[0].productVariantInventoryPrice().value_or(0);
}

}  // namespace

BaseProductCellViewModel::BaseProductCellViewModel(std::string productId, std::int64_t quantity)
    : productId(std::move(productId)),
      product(checkoutRowProduct(this->productId)),
      quantity(quantity),
      pricePerUnit(checkoutRowUnitPrice(product)) {
    const bool stored = !product.isNull() && !product.isInvalidated() && product.isManaged();
    isProductAvailable = stored && product.productInventoryAvailable() && product.productIsActive();
}

std::string BaseProductCellViewModel::measureTypeKey() const {
    if (product.isNull() || !product.isManaged()) return textKeyPath(ProductMeasureType::item).data();
    const auto type = productMeasureTypeFromRaw(product.productMeasure());
    return type ? std::string(textKeyPath(*type)) : std::string();
}

std::optional<double> BaseProductCellViewModel::averageWeight() const {
    if (product.isNull() || !product.isManaged()) return std::nullopt;
    const auto text = product.averageWeightString();
    if (!text || text->empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    if (end == text->c_str() || *end != '\0') return std::nullopt;
    return value;
}

double BaseProductCellViewModel::calculateTotalPrice() const {
    const double step = product.isNull() || !product.isManaged() ? 0 : product.productSaleStep();
    double total = pricePerUnit * static_cast<double>(quantity) * step;
    if (const auto weight = averageWeight(); weight && *weight > 0) total *= *weight;
    return total;
}

bool BaseProductCellViewModel::shouldPresentProductImage() const {
    return !product.isNull() && product.isManaged() && product.productHasImage();
}

std::string BaseProductCellViewModel::productImageUrl() const {
    if (!shouldPresentProductImage()) return {};
    return product.imageURLString();
}

std::string BaseProductCellViewModel::quantityText() const {
    const double step = product.isNull() || !product.isManaged() ? 0 : product.productSaleStep();
    return DateExtensions::removeZerosFromSuffix(step * static_cast<double>(quantity));
}

CheckoutProductCellViewModel::CheckoutProductCellViewModel(const DefaultCheckoutProduct& checkoutProduct,
                                                           std::shared_ptr<DefaultCheckoutDataModel> checkoutDataModel)
    : BaseProductCellViewModel(checkoutProduct.productID(), checkoutProduct.orderedCount()),
      checkoutDataModel(std::move(checkoutDataModel)),
      isHomeDeliveryOnly(checkoutProduct.isHomeDeliveryOnly()) {
    // The checkout knows better than the catalogue whether the line can still be bought.
    isProductAvailable = !checkoutProduct.isProblematic();
}

std::int64_t CheckoutProductCellViewModel::missingPromotionUnits() const {
    if (!checkoutDataModel || product.isNull() || !product.isManaged()) return 0;
    const auto promotions = product.getProductPromotions();
    if (!promotions || promotions->size() == 0) return 0;
    auto promotion = (*promotions)[0];
    std::optional<std::vector<ProductOffersAnalizator::CheckoutProduct>> lines;
    if (checkoutDataModel->allProducts) {
        lines.emplace();
        for (const auto& line : *checkoutDataModel->allProducts) {
            if (line.isInvalidated()) continue;
            lines->push_back({line.productID(), line.orderedCount(), line.isProblematic()});
        }
    }
    const auto held = ProductOffersAnalizator::commonProducts(lines, promotion);
    return ProductOffersAnalizator::resolveQuantity(promotion, held);
}

}  // namespace kartova

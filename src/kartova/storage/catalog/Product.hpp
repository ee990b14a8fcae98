#pragma once

#include "objectdb/Database.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

class Categories;
class ContentProduct;
class Inventory;
class ProductAttribute;
class ProductVariant;
class Promotion;

/// The unit of sale stored in `productMeasure`.
enum class ProductMeasureType : std::int64_t { item = 0, gram = 1, liter = 2, lbs = 3 };

/// The type of a stored integer; none outside 0 to 3.
std::optional<ProductMeasureType> productMeasureTypeFromRaw(std::int64_t rawValue);
/// Key path of the unit's language text.
std::string_view textKeyPath(ProductMeasureType type);
/// The unit's language text ("" when the language has none).
std::string text(ProductMeasureType type);

/// Price details of a weighed product.
struct PriceDetails {
    std::optional<double> saleStep;
    std::optional<ProductMeasureType> measureType;
    std::optional<double> value;  // -1 when the inventory data has no usable "averageUnitPrice"
    std::optional<std::string> weight;
    std::optional<std::string> measure;
};

/// The two addresses of a product image.
struct ProductImageURLs {
    std::optional<std::string> imageURL;
    std::optional<std::string> shadowURL;
};

/// A catalogue product. Its first variant stands for it in every price, availability, image and
/// store-promotion lookup. Derived prices are computed on first read and kept by this handle
/// (and the copies made from it afterwards); a handle is used on one thread.
class Product : public db::Record<Product> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    /// The attribute sections a product's attributes are grouped by.
    enum class AttributeSectionType { general, allergens, possibleAllergens, nutritionals, descriptions, imageBubblesURLs };
    static std::string_view sectionString(AttributeSectionType type);

    // --- Stored properties --------------------------------------------------------------
    std::string productId() const { return get<std::string>("productId"); }
    std::string productName() const { return get<std::string>("productName"); }
    std::string productBrand() const { return get<std::string>("productBrand"); }
    std::string productBarcode() const { return get<std::string>("productBarcode"); }
    std::optional<std::int64_t> productMaxQuantity() const {
        return get<std::optional<std::int64_t>>("productMaxQuantity");
    }
    std::int64_t productMeasure() const { return get<std::int64_t>("productMeasure"); }
    db::List<ProductAttribute> productAttributes() const;
    double productSaleStep() const { return get<double>("productSaleStep"); }
    db::List<Promotion> productPromotions() const;
    db::List<ProductVariant> productVariants() const;
    std::string productKeywords() const { return get<std::string>("productKeywords"); }
    double productRate() const { return get<double>("productRate"); }
    std::int64_t productRateCount() const { return get<std::int64_t>("productRateCount"); }
    double productRank() const { return get<double>("productRank"); }
    std::optional<std::string> productRange() const { return get<std::optional<std::string>>("productRange"); }
    db::List<Product> productAlternatives() const { return list<Product>("productAlternatives"); }
    std::int64_t productAgeRestriction() const { return get<std::int64_t>("productAgeRestriction"); }
    std::string productSecondTitle() const { return get<std::string>("productSecondTitle"); }
    double productSortPrice() const { return get<double>("productSortPrice"); }
    bool productIsActive() const { return get<bool>("productIsActive"); }
    bool productInventoryAvailable() const { return get<bool>("productInventoryAvailable"); }
    std::int64_t productInventoryPromotionCount() const { return get<std::int64_t>("productInventoryPromotionCount"); }

    db::Results<ContentProduct> contentProducts() const;
    /// Every category listing this product, leaf or not.
    db::Results<Categories> productCategories() const;

    // --- First-variant accessors ------------------------------------------------------------
    std::optional<ProductVariant> activeVariant() const;
    std::optional<double> productInventoryPrice() const;
    /// Writes the first variant's price (write transaction needed; nothing without a variant).
    void setProductInventoryPrice(std::optional<double> price) const;
    bool productHasImage() const;
    std::string productVariantBarcode() const;
    std::string productImages() const;
    bool panoramaAvailable() const;
    std::vector<Promotion> productInventoryPromotions() const;
    ProductMeasureType measureType() const;
    std::optional<Inventory> inventory() const;

    // --- Lookups ------------------------------------------------------------------------------
    /// The leaf category listing the fewest products (ties: backlink order).
    std::optional<Categories> productCategory() const;
    /// One id: productCategory's, else any category's, else "-999".
    std::vector<std::string> getCategoriesIDs() const;
    /// The first variant's store promotions by ascending priority; none without a variant.
    std::optional<db::Results<Promotion>> getProductPromotions() const;
    /// Same as getProductPromotions(); the id does not narrow it.
    std::optional<db::Results<Promotion>> getPromotion(std::int64_t id) const;
    /// Available alternatives, highest rank first (live).
    db::Results<Product> getAlternativeProducts() const;
    /// Available products of the same range, highest rank first; none for a blank range or an
    /// unmanaged product.
    std::optional<db::Results<Product>> getRangeProducts() const;
    std::optional<ProductAttribute> costPerUnit() const;
    std::optional<std::string> averageWeightString() const;
    std::vector<ProductAttribute> attributes(AttributeSectionType type) const;
    std::vector<std::string> attributeValues(AttributeSectionType type) const;

    // --- Prices -------------------------------------------------------------------------------
    std::optional<double> currentPrice() const;
    std::optional<double> nonPromotionPrice() const;
    std::optional<double> loyaltyPrice() const;
    /// End of the promotion that sets the shown price.
    std::optional<db::Date> priceExpirationDate() const;
    PriceDetails parsePriceDetails() const;

    // --- Images -------------------------------------------------------------------------------
    /// Both addresses for an image index counted from 1; none without a variant.
    std::optional<ProductImageURLs> imageURL(std::int64_t imageIndex) const;
    /// imageURL(1)'s image address, or "".
    std::string imageURLString() const;
    /// The first variant's image time stamps (empty without an image).
    std::vector<std::string> getImagesTimestamps() const;
    /// Hands imageURL's pair to `completion` on the main queue; none (at once) without an image.
    void getAsyncImageURL(std::string_view size, bool ignoreGif, std::int64_t imageIndex,
                          std::function<void(std::optional<ProductImageURLs>)> completion) const;
    /// Parses the time stamps off the caller's thread (at once when cached or without image).
    void getAsyncImagesTimestamp(std::function<void(std::vector<std::string>)> completion) const;

    /// Parses a time stamp list text: quotes removed, brackets trimmed, split at ",".
    static std::vector<std::string> parseImagesTimestamps(std::string_view text);
    /// Empties the process-wide time stamp cache (a new catalogue was prepared).
    static void clearCachedImages();

private:
    struct Transient;
    Transient& transient() const;
    std::optional<Promotion> newPricePromotion() const;
    std::optional<Promotion> loyaltyPromotion() const;
    // Computed answers, shared by copies of this handle made after the first computation.
    mutable std::shared_ptr<Transient> transient_;
};

}  // namespace kartova

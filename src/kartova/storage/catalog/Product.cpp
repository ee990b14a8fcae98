#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductCategories.hpp"

#include "kartova/util/JsonParser.hpp"
#include "kartova/storage/PlatformStoreKeys.hpp"
#include "kartova/storage/CatalogServices.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"
#include "kartova/storage/catalog/ImagesQueue.hpp"
#include "kartova/storage/catalog/ProductPredicates.hpp"
#include "kartova/util/ImageSize.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "objectdb/BulkLists.hpp"
#include "objectdb/FileChanges.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace kartova {

namespace {

constexpr const char* kEmptyStringID = "-999";

// A text that is, as a whole, a decimal number.
std::optional<double> decimalNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The parsed time stamp lists, keyed by variant id, shared by every thread. Entries are
// immutable and handed out shared, so the lock is held only for the map operation.
class ImagesCache {
public:
    using Entry = std::shared_ptr<const std::vector<std::string>>;
    Entry find(const std::string& key) const {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : it->second;
    }
    void store(const std::string& key, Entry entry) {
        std::lock_guard lock(mutex_);
        entries_[key] = std::move(entry);
    }
    void clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

ImagesCache& cachedImages() {
    static ImagesCache cache;
    return cache;
}

// Whether each category is a leaf, and the product counts of leaves, valid until the next commit
// that writes categories: finding a product's own category compares the counts of its leaf
// categories, and a search asks that for a hundred products of the same few large categories
// (counting them anew after every commit made the first search after any change count whole
// shelves). A count is read only when a product is listed by more than one leaf.
class LeafCounts {
public:
    bool isLeaf(Categories& category, db::Database& database) {
        return known(category, database, &Known::leaf, [&] { return category.categoryChildren().isEmpty(); });
    }

    std::size_t products(Categories& category, db::Database& database) {
        return known(category, database, &Known::products, [&] {
            if (!category.isManaged()) return category.categoryProducts().count();
            return db::listLengths(database, "Categories", {db::rowIdOf(category)}, "categoryProducts").front();
        });
    }

private:
    struct Known {
        std::optional<bool> leaf;
        std::optional<std::size_t> products;
    };

    template <class T, class Read>
    T known(Categories& category, db::Database& database, std::optional<T> Known::*field, Read&& read) {
        // Inside a write the file may already differ from what was committed.
        if (database.isInWriteTransaction()) return read();
        const auto id = category.categoryId();
        const auto changes = db::typeChangeCount(database, "Categories");
        {
            std::lock_guard lock(mutex_);
            if (file_ != database.configuration().file || changes_ != changes) {
                known_.clear();
                file_ = database.configuration().file;
                changes_ = changes;
            }
            if (auto it = known_.find(id); it != known_.end() && it->second.*field) return *(it->second.*field);
        }
        const T value = read();
        std::lock_guard lock(mutex_);
        if (changes_ == changes) known_[id].*field = value;
        return value;
    }

    std::mutex mutex_;
    std::filesystem::path file_;
    std::uint64_t changes_ = 0;
    std::unordered_map<std::string, Known> known_;
};

LeafCounts& leafCounts() {
    static LeafCounts counts;
    return counts;
}

std::string imagesBaseUrl() {
    return Manager::defaultsGetString(PlatformStoreKeys::imagesBaseUrl, DataStorageIdentificators::platform, false);
}

ProductImageURLs makeImageURLs(const std::string& variantId, const std::vector<std::string>& stamps,
                               std::int64_t index) {
    ProductImageURLs urls;
    urls.imageURL = imagesBaseUrl() + Utilities::urlSuffix(variantId, ImageSize::automatic, stamps, false, index);
    urls.shadowURL = imagesBaseUrl() + Utilities::urlSuffix(variantId, ImageSize::medium, stamps, true, index);
    return urls;
}

// The attribute linked to a product attribute, when it has one.
template <class F>
void forEachLinkedAttribute(const db::List<ProductAttribute>& list, F&& f) {
    for (const auto& value : list) {
        if (auto attribute = value.productAttribute()) {
            if (!f(value, *attribute)) return;
        }
    }
}

}  // namespace

std::optional<ProductMeasureType> productMeasureTypeFromRaw(std::int64_t rawValue) {
    if (rawValue < 0 || rawValue > 3) return std::nullopt;
    return static_cast<ProductMeasureType>(rawValue);
}

std::string_view textKeyPath(ProductMeasureType type) {
    switch (type) {
        case ProductMeasureType::item: return "General.Measurements.Unit";
        case ProductMeasureType::gram: return "General.Measurements.KgShorty";
        case ProductMeasureType::liter: return "General.Measurements.LiterShortly";
        case ProductMeasureType::lbs: return "General.Measurements.LbsShortly";
    }
    return {};
}

std::string text(ProductMeasureType type) {
    const auto& hook = catalogServices().localizedString;
    return hook ? hook(textKeyPath(type)) : std::string();
}

struct Product::Transient {
    std::optional<std::optional<Promotion>> newPricePromotion;
    std::optional<std::optional<Promotion>> loyaltyPromotion;
    std::optional<std::optional<double>> currentPrice;
    std::optional<std::optional<double>> nonPromotionPrice;
    std::optional<std::optional<double>> loyaltyPrice;
};

const db::ObjectSchema& Product::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Product")
                                          .string("productId").primaryKey()
                                          .string("productName").indexed().searchable()
                                          .string("productBrand").indexed().searchable()
                                          .string("productBarcode")
                                          .optionalInteger("productMaxQuantity")
                                          .integer("productMeasure")
                                          .linkList("productAttributes", "ProductAttribute")
                                          .doubleValue("productSaleStep")
                                          .linkList("productPromotions", "Promotion")
                                          .linkList("productVariants", "ProductVariant")
                                          .string("productKeywords").searchable()
                                          .doubleValue("productRate")
                                          .integer("productRateCount")
                                          .doubleValue("productRank")
                                          .optionalString("productRange")
                                          .linkList("productAlternatives", "Product")
                                          .integer("productAgeRestriction")
                                          .string("productSecondTitle").searchable()
                                          .doubleValue("productSortPrice")
                                          .boolean("productIsActive").defaultValue(true)
                                          .boolean("productInventoryAvailable").defaultValue(true)
                                          // Some variant in stock, kept by the database from the
                                          // variants: the availability filter reads this column.
                                          .anyOf("anyVariantAvailable", "productVariants",
                                                 "productVariantInventoryAvailable")
                                          // Some variant with a store promotion: what the
                                          // promotions filter reads.
                                          .anyOf("anyVariantPromoted", "productVariants",
                                                 "productVariantInventoryPromotions")
                                          .integer("productInventoryPromotionCount")
                                          .backlinks("contentProducts", "ContentProduct", "contentProduct")
                                          .backlinks("productCategories", "Categories", "categoryProducts")
                                          .ignored("currentPrice")
                                          .ignored("nonPromotionPrice")
                                          .ignored("newPricePromotion")
                                          .ignored("loyaltyPrice")
                                          .ignored("loyaltyPromotion")
                                          // The shelf's shape: brands, availability, then a price
                                          // range or order, all answered from the index.
                                          .index({"productBrand", "productIsActive", "anyVariantAvailable",
                                                  "productSortPrice"})
                                          // The search's rank order: a search's first rows are
                                          // found along it without reading the products. The
                                          // smart shelf's ids (active, available, in rank order)
                                          // are read from it alone too.
                                          .index({"productRank", "productIsActive", "anyVariantAvailable",
                                                  "productId"})
                                          // The promotions filter's shape: promoted and available
                                          // in rank order, the age limit read from the index too
                                          // (no product row is read).
                                          .index({"anyVariantPromoted", "productIsActive", "anyVariantAvailable",
                                                  "productRank", "productAgeRestriction"})
                                          // The same filter in price order: its first rows are the
                                          // index's first entries, not a sort of the whole table.
                                          .index({"anyVariantPromoted", "productIsActive", "anyVariantAvailable",
                                                  "productSortPrice", "productAgeRestriction"})
                                          .build();
    return s;
}

std::string_view Product::sectionString(AttributeSectionType type) {
    switch (type) {
        case AttributeSectionType::general: return "general";
        case AttributeSectionType::allergens: return "allergens";
        case AttributeSectionType::possibleAllergens: return "possible_allergens";
        case AttributeSectionType::nutritionals: return "nutritionals";
        case AttributeSectionType::descriptions: return "descriptions";
        case AttributeSectionType::imageBubblesURLs: return "imageBubblesURLs";
    }
    return {};
}

db::List<ProductAttribute> Product::productAttributes() const { return list<ProductAttribute>("productAttributes"); }
db::List<Promotion> Product::productPromotions() const { return list<Promotion>("productPromotions"); }
db::List<ProductVariant> Product::productVariants() const { return list<ProductVariant>("productVariants"); }
db::Results<ContentProduct> Product::contentProducts() const { return backlinks<ContentProduct>("contentProducts"); }
db::Results<Categories> Product::productCategories() const { return backlinks<Categories>("productCategories"); }

// --- First-variant accessors -----------------------------------------------------------------

std::optional<ProductVariant> Product::activeVariant() const { return productVariants().first(); }

std::optional<double> Product::productInventoryPrice() const {
    auto variant = activeVariant();
    return variant ? variant->productVariantInventoryPrice() : std::nullopt;
}

void Product::setProductInventoryPrice(std::optional<double> price) const {
    if (auto variant = activeVariant()) variant->set("productVariantInventoryPrice", price);
}

bool Product::productHasImage() const {
    auto variant = activeVariant();
    return variant && variant->productVariantHasImage();
}

std::string Product::productVariantBarcode() const {
    auto variant = activeVariant();
    return variant ? variant->productVariantBarcode() : std::string();
}

std::string Product::productImages() const {
    auto variant = activeVariant();
    return variant ? variant->productVariantImages() : std::string();
}

bool Product::panoramaAvailable() const {
    auto variant = activeVariant();
    return variant && variant->productVariantHas360();
}

std::vector<Promotion> Product::productInventoryPromotions() const {
    std::vector<Promotion> promotions;
    if (auto variant = activeVariant()) {
        for (auto promotion : variant->productVariantInventoryPromotions()) promotions.push_back(std::move(promotion));
    }
    return promotions;
}

ProductMeasureType Product::measureType() const {
    return productMeasureTypeFromRaw(productMeasure()).value_or(ProductMeasureType::item);
}

std::optional<Inventory> Product::inventory() const {
    auto variant = activeVariant();
    if (!variant || !variant->isManaged()) return std::nullopt;
    return variant->inventory().first();
}

// --- Lookups ---------------------------------------------------------------------------------

std::optional<Categories> Product::productCategory() const {
    if (!isManaged()) return std::nullopt;
    return productCategoriesOf(*database(), {db::rowIdOf(*this)}).front();
}

std::vector<std::optional<std::int64_t>> productCategoryRowsOf(
    db::Database& database, const std::vector<std::int64_t>& productRows,
    const std::function<bool(std::int64_t categoryRow)>& isLeaf,
    const std::function<std::size_t(std::int64_t categoryRow)>& leafProducts) {
    // The categories listing each product (in row order, as its backlinks are), each category
    // asked about once for all the products it lists; a product's own one is the leaf listing
    // it with the fewest products (the first of equals), a product's only leaf whatever its count.
    const auto owners = db::listOwnerRowIds(database, "Categories", "categoryProducts", productRows);
    std::unordered_map<std::int64_t, bool> leaves;
    std::unordered_map<std::int64_t, std::size_t> counts;
    std::vector<std::optional<std::int64_t>> own(productRows.size());
    std::vector<std::int64_t> leavesHere;
    for (std::size_t i = 0; i < owners.size() && i < own.size(); ++i) {
        leavesHere.clear();
        for (const auto row : owners[i]) {
            auto it = leaves.find(row);
            if (it == leaves.end()) it = leaves.emplace(row, isLeaf(row)).first;
            if (it->second) leavesHere.push_back(row);
        }
        std::optional<std::size_t> fewestProducts;
        for (const auto row : leavesHere) {
            if (leavesHere.size() == 1) {
                own[i] = row;
                break;
            }
            auto it = counts.find(row);
            if (it == counts.end()) it = counts.emplace(row, leafProducts(row)).first;
            if (fewestProducts && it->second >= *fewestProducts) continue;
            own[i] = row;
            fewestProducts = it->second;
        }
    }
    return own;
}

bool isLeafCategory(Categories& category, db::Database& database) { return leafCounts().isLeaf(category, database); }

std::optional<std::size_t> leafCategoryProductCount(Categories& category, db::Database& database) {
    if (!leafCounts().isLeaf(category, database)) return std::nullopt;
    return leafCounts().products(category, database);
}

std::vector<std::optional<Categories>> productCategoriesOf(db::Database& database,
                                                           const std::vector<std::int64_t>& productRows) {
    std::unordered_map<std::int64_t, Categories> categories;
    const auto categoryOf = [&](std::int64_t row) -> Categories& {
        auto it = categories.find(row);
        if (it == categories.end()) {
            it = categories.emplace(row, Categories(db::objectWithRowId(database, "Categories", row))).first;
        }
        return it->second;
    };
    const auto rows = productCategoryRowsOf(
        database, productRows, [&](std::int64_t row) { return leafCounts().isLeaf(categoryOf(row), database); },
        [&](std::int64_t row) { return leafCounts().products(categoryOf(row), database); });
    std::vector<std::optional<Categories>> own(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]) own[i] = categories.at(*rows[i]);
    }
    return own;
}

std::vector<std::string> Product::getCategoriesIDs() const {
    if (auto category = productCategory()) return {category->categoryId()};
    Utilities::print("Can't get category for product :" + productId());
    if (isManaged()) {
        if (auto any = productCategories().first()) return {any->categoryId()};
    }
    return {kEmptyStringID};
}

std::optional<db::Results<Promotion>> Product::getProductPromotions() const {
    auto variant = activeVariant();
    if (!variant) return std::nullopt;
    return variant->productVariantInventoryPromotions().sorted({{"promotionPriority", true}});
}

std::optional<db::Results<Promotion>> Product::getPromotion(std::int64_t) const { return getProductPromotions(); }

db::Results<Product> Product::getAlternativeProducts() const {
    return productAlternatives().filter(db::Predicate::parse(kAvailableProductPredicate)).sorted({rankOrder()});
}

std::optional<db::Results<Product>> Product::getRangeProducts() const {
    const auto range = productRange();
    if (!range || range->find_first_not_of(" \t") == std::string::npos) return std::nullopt;
    auto* database = this->database();
    if (!database) return std::nullopt;
    const auto inRange = db::Predicate::format("productRange == %@", *range);
    const auto available = db::Predicate::parse(kAvailableProductPredicate);
    return database->objects<Product>().filter(db::Predicate::andPredicates({inRange, available})).sorted({rankOrder()});
}

std::optional<ProductAttribute> Product::costPerUnit() const {
    std::optional<ProductAttribute> found;
    forEachLinkedAttribute(productAttributes(), [&](const ProductAttribute& value, const Attribute& attribute) {
        if (attribute.attributeName() != "costPerUnit") return true;
        found = value;
        return false;
    });
    return found;
}

std::optional<std::string> Product::averageWeightString() const {
    std::optional<std::string> found;
    forEachLinkedAttribute(productAttributes(), [&](const ProductAttribute& value, const Attribute& attribute) {
        if (attribute.attributeAliasName() != "isAverageWeightAvailable") return true;
        found = value.productAttributeValue();
        return false;
    });
    return found;
}

std::vector<ProductAttribute> Product::attributes(AttributeSectionType type) const {
    std::vector<ProductAttribute> found;
    const auto section = sectionString(type);
    forEachLinkedAttribute(productAttributes(), [&](const ProductAttribute& value, const Attribute& attribute) {
        if (attribute.attributeSection() == section) found.push_back(value);
        return true;
    });
    return found;
}

std::vector<std::string> Product::attributeValues(AttributeSectionType type) const {
    std::vector<std::string> values;
    for (const auto& value : attributes(type)) values.push_back(value.productAttributeValue());
    return values;
}

// --- Prices ----------------------------------------------------------------------------------

Product::Transient& Product::transient() const {
    if (!transient_) transient_ = std::make_shared<Transient>();
    return *transient_;
}

std::optional<Promotion> Product::newPricePromotion() const {
    auto& t = transient();
    if (!t.newPricePromotion) {
        std::optional<Promotion> found;
        if (auto promotions = getProductPromotions()) {
            for (auto promotion : *promotions) {
                if (promotion.promotionType() == 1 && !promotion.promotionIsLoyalty()) found = std::move(promotion);
            }
        }
        if (found) found->parseAttributes();
        t.newPricePromotion = std::move(found);
    }
    return *t.newPricePromotion;
}

std::optional<Promotion> Product::loyaltyPromotion() const {
    auto& t = transient();
    if (!t.loyaltyPromotion) {
        std::optional<Promotion> found;
        if (auto promotions = getProductPromotions()) {
            for (auto promotion : *promotions) {
                if (promotion.promotionIsLoyalty() && !promotion.promotionIsCoupon()) found = std::move(promotion);
            }
        }
        if (found) found->parseAttributes();
        t.loyaltyPromotion = std::move(found);
    }
    return *t.loyaltyPromotion;
}

std::optional<double> Product::currentPrice() const {
    auto& t = transient();
    if (!t.currentPrice) {
        if (auto promotion = newPricePromotion()) {
            t.currentPrice = decimalNumber(promotion->newPrice());
        } else {
            t.currentPrice = productInventoryPrice();
        }
    }
    return *t.currentPrice;
}

std::optional<double> Product::nonPromotionPrice() const {
    auto& t = transient();
    if (!t.nonPromotionPrice) {
        t.nonPromotionPrice = newPricePromotion() ? productInventoryPrice() : std::nullopt;
    }
    return *t.nonPromotionPrice;
}

std::optional<double> Product::loyaltyPrice() const {
    auto& t = transient();
    if (!t.loyaltyPrice) {
        auto promotion = loyaltyPromotion();
        t.loyaltyPrice = promotion ? decimalNumber(promotion->newPrice()) : std::nullopt;
    }
    return *t.loyaltyPrice;
}

std::optional<db::Date> Product::priceExpirationDate() const {
    if (auto promotion = loyaltyPromotion()) return promotion->promotionEndDate();
    if (auto promotion = newPricePromotion()) return promotion->promotionEndDate();
    return std::nullopt;
}

PriceDetails Product::parsePriceDetails() const {
    PriceDetails details;
    details.saleStep = productSaleStep();
    details.measureType = measureType();
    bool hasAveragePrice = false;
    forEachLinkedAttribute(productAttributes(), [&](const ProductAttribute& value, const Attribute& attribute) {
        if (attribute.attributeSection() != "average_price") return true;
        hasAveragePrice = true;
        const auto name = attribute.attributeName();
        if (name == "average price weight") details.weight = value.productAttributeValue();
        if (name == "average price measure") details.measure = value.productAttributeValue();
        return true;
    });
    if (!hasAveragePrice) return details;
    const auto row = inventory();
    const auto data = row ? row->inventoryData() : std::nullopt;
    const auto json = data ? JsonParser::parse(*data) : std::nullopt;
    if (!json || !json->is_object()) return details;
    const auto it = json->find("averageUnitPrice");
    const std::string text = it != json->end() && it->is_string() ? it->get<std::string>() : "-1";
    details.value = decimalNumber(text).value_or(-1);
    return details;
}

// --- Images ----------------------------------------------------------------------------------

std::vector<std::string> Product::parseImagesTimestamps(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c != '"') clean += c;
    }
    const auto first = clean.find_first_not_of("[]");
    const auto last = clean.find_last_not_of("[]");
    clean = first == std::string::npos ? std::string() : clean.substr(first, last - first + 1);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto comma = clean.find(',', start);
        parts.push_back(clean.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

void Product::clearCachedImages() { cachedImages().clear(); }

std::vector<std::string> Product::getImagesTimestamps() const {
    auto variant = activeVariant();
    if (!variant || !variant->productVariantHasImage()) return {};
    const auto key = variant->productVariantId();
    if (auto cached = cachedImages().find(key)) return *cached;
    auto parsed = std::make_shared<const std::vector<std::string>>(parseImagesTimestamps(variant->productVariantImages()));
    cachedImages().store(key, parsed);
    return *parsed;
}

std::optional<ProductImageURLs> Product::imageURL(std::int64_t imageIndex) const {
    auto variant = activeVariant();
    if (!variant) return std::nullopt;
    return makeImageURLs(variant->productVariantId(), getImagesTimestamps(), imageIndex);
}

std::string Product::imageURLString() const {
    auto urls = imageURL(1);
    return urls && urls->imageURL ? *urls->imageURL : std::string();
}

namespace {

// getAsyncImagesTimestamp for a variant already read (one that has an image).
void imagesTimestampsOf(const ProductVariant& variant, std::function<void(std::vector<std::string>)> completion) {
    auto key = variant.productVariantId();
    if (auto cached = cachedImages().find(key)) {
        completion(*cached);
        return;
    }
    imagesQueue().async([key = std::move(key), text = variant.productVariantImages(),
                         completion = std::move(completion)] {
        auto parsed = std::make_shared<const std::vector<std::string>>(Product::parseImagesTimestamps(text));
        cachedImages().store(key, parsed);
        completion(*parsed);
    });
}

}  // namespace

void Product::getAsyncImageURL(std::string_view, bool, std::int64_t imageIndex,
                               std::function<void(std::optional<ProductImageURLs>)> completion) const {
    // The variant list read once: a shelf's tiles each ask for their addresses as they bind.
    auto variant = activeVariant();
    if (!variant || !variant->productVariantHasImage()) {
        completion(std::nullopt);
        return;
    }
    imagesTimestampsOf(*variant, [variantId = variant->productVariantId(), imageIndex,
                                  completion = std::move(completion)](std::vector<std::string> stamps) mutable {
        auto urls = makeImageURLs(variantId, stamps, imageIndex);
        dispatch::DispatchQueue::main().async(
            [urls = std::move(urls), completion = std::move(completion)] { completion(urls); });
    });
}

void Product::getAsyncImagesTimestamp(std::function<void(std::vector<std::string>)> completion) const {
    auto variant = activeVariant();
    if (!variant || !variant->productVariantHasImage()) {
        completion({});
        return;
    }
    imagesTimestampsOf(*variant, std::move(completion));
}

}  // namespace kartova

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

class Product;
struct ProductImageURLs;

/// The product list whose images a category tile collects.
enum class CategoryImagesType : std::int64_t { regular = 0, promotion = 1, special = 2, favorites = 3 };

/// The row kinds of the multi-shelf screen.
enum class MultiShelfType { regular, regularPromotions, promotion, specificPromotions };
std::string_view toString(MultiShelfType type);
std::optional<MultiShelfType> multiShelfTypeFromString(std::string_view text);

/// A node of the category tree (-1 root, -2 stage two, 0 plain, 1 logo), with the product
/// queries of one category. The id lists are cached by this handle (and copies made after).
class Categories : public db::Record<Categories> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::string categoryId() const { return get<std::string>("categoryId"); }
    std::string categoryName() const { return get<std::string>("categoryName"); }
    std::int64_t categoryViewType() const { return get<std::int64_t>("categoryViewType"); }
    std::string categoryViewData() const { return get<std::string>("categoryViewData"); }
    std::int64_t categoryOrder() const { return get<std::int64_t>("categoryOrder"); }
    db::List<Categories> categoryChildren() const { return list<Categories>("categoryChildren"); }
    db::List<Product> categoryProducts() const;
    db::List<std::string> brands() const { return list<std::string>("brands"); }
    std::optional<Categories> categoryFilter() const { return link<Categories>("categoryFilter"); }
    db::Results<Categories> categoryParents() const { return backlinks<Categories>("categoryParents"); }
    db::Results<Categories> filterCategoryParents() const { return backlinks<Categories>("filterCategoryParents"); }

    /// The children in presentation order: ascending `categoryOrder`, ties in list order.
    db::Results<Categories> sortedChildren() const;

    // --- Product lists (live results; empty for an unstored category) ---------------------
    db::Results<Product> getProducts(bool ignoreAge, db::Database* userDatabase = nullptr) const;
    db::Results<Product> promoFirstProducts() const;
    db::Results<Product> availableProducts() const;
    db::Results<Product> getAvailableProducts(bool ignoreAge) const;
    db::Results<Product> getPromoProducts(bool all) const;
    /// Products under one of the promotion types (the platform's special promotion types).
    db::Results<Product> getSpecialPromoProducts(const std::vector<std::int64_t>& promotionTypes, bool all) const;
    db::Results<Product> favoriteProducts() const;
    db::Results<Product> getPromoProductsForPromotion(const std::vector<std::int64_t>& promos, bool all) const;

    // --- Product id lists ------------------------------------------------------------------
    /// Rebuilt whenever the available ids differ from the cached ones.
    std::vector<std::string> getAvailableProductsIds() const;
    /// Filled once per handle.
    std::vector<std::string> getAvailableProductsPromoFirstIds() const;
    std::vector<std::string> getPromoProductsIds(bool all) const;
    std::vector<std::string> getPromoProductsForPromotionIds(const std::vector<std::int64_t>& promos, bool all) const;
    /// The first row type's ids until clearCachedIdsForMultiShelf(); the specific-promotions type
    /// takes the products of `rowPromotions` (the platform's multi-shelf promotions).
    std::vector<std::string> getCachedIdsForMultiShelf(MultiShelfType type,
                                                       const std::vector<std::int64_t>& rowPromotions) const;
    /// Whether getCachedIdsForMultiShelf answers without reading the catalogue.
    bool hasCachedIdsForMultiShelf() const;
    void clearCachedIdsForMultiShelf() const;
    /// Takes ids worked out elsewhere (on another thread's record of the category) as the cache.
    void setCachedIdsForMultiShelf(std::vector<std::string> ids) const;

    /// Collects up to `count` image address pairs for a tile on the images queue, then calls
    /// `success` once on the main queue. The special type shows products of `specialPromoTypes`
    /// (the platform's special promotion types).
    void images(std::int64_t count, CategoryImagesType type, bool cache, std::vector<std::int64_t> specialPromoTypes,
                std::function<void(std::vector<ProductImageURLs>)> success) const;

private:
    struct Caches;
    Caches& caches() const;
    mutable std::shared_ptr<Caches> caches_;
};

}  // namespace kartova

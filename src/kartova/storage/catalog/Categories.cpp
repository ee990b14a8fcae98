#include "kartova/storage/catalog/Categories.hpp"

#include "kartova/storage/CatalogServices.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"
#include "kartova/storage/catalog/ImagesQueue.hpp"
#include "kartova/storage/catalog/ProductPredicates.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "objectdb/FileChanges.hpp"

#include <nlohmann/json.hpp>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kartova {

namespace {

// The product filters and sort keys a category query combines.
enum class Filter { available, promotions, specialPromotion, favorite };
enum class Sorting { byRank, byPromotion };

db::Predicate predicateOf(Filter filter, const std::vector<std::int64_t>& specialPromoTypes) {
    switch (filter) {
        case Filter::available: return db::Predicate::parse(kAvailableProductPredicate);
        case Filter::promotions: return db::Predicate::parse(kPromotedProductPredicate);
        case Filter::specialPromotion: {
            return db::Predicate::format(
                "ANY productPromotions.promotionType IN %@ OR "
                "ANY productVariants.productVariantInventoryPromotions.promotionType IN %@",
                specialPromoTypes, specialPromoTypes);
        }
        case Filter::favorite: {
            const auto& hook = catalogServices().favoriteProductIds;
            return db::Predicate::format("productId IN %@", hook ? hook() : std::vector<std::string>());
        }
    }
    return db::Predicate::falsePredicate();
}

db::SortDescriptor descriptorOf(Sorting sorting) {
    return sorting == Sorting::byRank ? rankOrder() : db::SortDescriptor{"productInventoryPromotionCount", false};
}

db::Results<Product> categoryQuery(const Categories& category, std::initializer_list<Filter> filters,
                                   std::initializer_list<Sorting> sortings,
                                   const std::vector<std::int64_t>& specialPromoTypes = {}) {
    std::vector<db::Predicate> predicates;
    for (auto f : filters) predicates.push_back(predicateOf(f, specialPromoTypes));
    std::vector<db::SortDescriptor> sort;
    for (auto s : sortings) sort.push_back(descriptorOf(s));
    return category.categoryProducts().filter(db::Predicate::andPredicates(predicates)).sorted(std::move(sort));
}

std::int64_t currentUserAge(db::Database* userDatabase) {
    const auto& hook = catalogServices().currentUserAge;
    return hook ? hook(userDatabase) : 0;
}

// Tiles' pictures found before, while the catalogue file stands as it was: every shelf built in
// the launch (after an order, a re-order) asks for the same ones, and finding the first rows of
// a large category in rank order reads most of it. Favourites change without a commit to the
// file: they are always looked up.
struct ImagesKey {
    std::string file;
    std::uint64_t changes = 0;
    std::string categoryId;
    std::int64_t type = 0;
    std::int64_t count = 0;
    std::int64_t age = 0;  // the shopper's, for the lists that leave out what her age forbids
    std::vector<std::int64_t> specialPromoTypes;  // what the special list is made of
    auto operator<=>(const ImagesKey&) const = default;
};

struct FoundImages {
    std::mutex mutex;
    std::map<ImagesKey, std::vector<ProductImageURLs>> byKey;
};

FoundImages& foundImages() {
    static FoundImages* found = [] {
        auto* made = new FoundImages;  // pool threads may still ask while the process ends
        foundation::registerSharedInstanceReset("kartova.CategoryImages", [made] {
            std::lock_guard lock(made->mutex);
            made->byKey.clear();
        });
        return made;
    }();
    return *found;
}

// The age the available products are held to, as getAvailableProducts(false) finds it: -1 when
// the user database does not open (no limit then).
std::int64_t shopperAge() {
    std::shared_ptr<db::Database> userDatabase;
    if (const auto& open = catalogServices().userDatabase) {
        userDatabase = open();
        if (!userDatabase) return -1;
    }
    return currentUserAge(userDatabase.get());
}

std::vector<std::string> idsOf(const db::Results<Product>& products) {
    std::vector<std::string> ids;
    ids.reserve(products.count());
    for (const auto& product : products) ids.push_back(product.productId());
    return ids;
}

}  // namespace

std::string_view toString(MultiShelfType type) {
    switch (type) {
        case MultiShelfType::regular: return "REGULAR";
        case MultiShelfType::regularPromotions: return "REGULAR_PROMOTIONS";
        case MultiShelfType::promotion: return "PROMOTION";
        case MultiShelfType::specificPromotions: return "SPECIFIC_PROMOTIONS";
    }
    return {};
}

std::optional<MultiShelfType> multiShelfTypeFromString(std::string_view text) {
    for (auto type : {MultiShelfType::regular, MultiShelfType::regularPromotions, MultiShelfType::promotion,
                      MultiShelfType::specificPromotions}) {
        if (toString(type) == text) return type;
    }
    return std::nullopt;
}

struct Categories::Caches {
    std::vector<std::string> availableIDs;
    std::vector<std::string> availableSortedIDs;
    std::vector<std::string> cachedIdsForMultiShelf;
    // Set once worked out, even to nothing, so an empty row is not read again and again.
    bool multiShelfIdsKnown = false;
};

const db::ObjectSchema& Categories::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Categories")
                                          .string("categoryId").primaryKey()
                                          .string("categoryName")
                                          .integer("categoryViewType")
                                          .string("categoryViewData")
                                          .integer("categoryOrder")
                                          .linkList("categoryChildren", "Categories")
                                          .linkList("categoryProducts", "Product")
                                          .stringList("brands")
                                          .link("categoryFilter", "Categories")
                                          .backlinks("categoryParents", "Categories", "categoryChildren")
                                          .backlinks("filterCategoryParents", "Categories", "categoryFilter")
                                          .ignored("availableIDs")
                                          .ignored("availableSortedIDs")
                                          .ignored("cachedIdsForMultiShelf")
                                          .build();
    return s;
}

db::List<Product> Categories::categoryProducts() const { return list<Product>("categoryProducts"); }

db::Results<Categories> Categories::sortedChildren() const { return categoryChildren().sorted({{"categoryOrder", true}}); }

Categories::Caches& Categories::caches() const {
    if (!caches_) caches_ = std::make_shared<Caches>();
    return *caches_;
}

db::Results<Product> Categories::getProducts(bool ignoreAge, db::Database* userDatabase) const {
    auto products = categoryProducts().sorted({{"productInventoryPromotionCount", false}, rankOrder()});
    if (ignoreAge) return products.filter("productId != %@", "-1");
    return products.filter("productAgeRestriction <= %ld", currentUserAge(userDatabase));
}

db::Results<Product> Categories::promoFirstProducts() const {
    return categoryQuery(*this, {Filter::available}, {Sorting::byPromotion, Sorting::byRank});
}

db::Results<Product> Categories::availableProducts() const {
    return categoryQuery(*this, {Filter::available}, {Sorting::byRank});
}

db::Results<Product> Categories::getAvailableProducts(bool ignoreAge) const {
    auto products = availableProducts();
    if (ignoreAge) return products;
    std::shared_ptr<db::Database> userDatabase;
    if (const auto& open = catalogServices().userDatabase) {
        userDatabase = open();
        if (!userDatabase) {
            Utilities::printError("The user database did not open", Json::object(), "getAvailableProducts get realm");
            return products;
        }
    }
    return products.filter("productAgeRestriction <= %ld", currentUserAge(userDatabase.get()));
}

db::Results<Product> Categories::getPromoProducts(bool all) const {
    if (all) return categoryQuery(*this, {Filter::promotions}, {Sorting::byPromotion, Sorting::byRank});
    return categoryQuery(*this, {Filter::promotions, Filter::available}, {Sorting::byRank});
}

db::Results<Product> Categories::getSpecialPromoProducts(const std::vector<std::int64_t>& promotionTypes, bool all) const {
    if (all) return categoryQuery(*this, {Filter::specialPromotion}, {Sorting::byRank}, promotionTypes);
    return categoryQuery(*this, {Filter::specialPromotion, Filter::available}, {Sorting::byRank}, promotionTypes);
}

db::Results<Product> Categories::favoriteProducts() const {
    return categoryQuery(*this, {Filter::favorite}, {Sorting::byRank});
}

db::Results<Product> Categories::getPromoProductsForPromotion(const std::vector<std::int64_t>& promos,
                                                              bool all) const {
    // Promotion ids are texts in the catalogue; the configured ids are integers.
    std::vector<std::string> ids;
    ids.reserve(promos.size());
    for (auto id : promos) ids.push_back(std::to_string(id));
    const auto base = all ? categoryProducts().asResults() : availableProducts();
    return base
        .filter("SUBQUERY(productPromotions, $promotion, $promotion.promotionId IN %@).@count > 0", ids)
        .sorted({rankOrder(), {"productInventoryPromotionCount", false}});
}

std::vector<std::string> Categories::getAvailableProductsIds() const {
    // Compared by id: a stock change can swap products and keep the number.
    auto ids = idsOf(getAvailableProducts(false));
    auto& cached = caches().availableIDs;
    if (ids != cached) cached = std::move(ids);
    return cached;
}

std::vector<std::string> Categories::getAvailableProductsPromoFirstIds() const {
    auto& cached = caches().availableSortedIDs;
    if (cached.empty()) cached = idsOf(promoFirstProducts());
    return cached;
}

std::vector<std::string> Categories::getPromoProductsIds(bool all) const { return idsOf(getPromoProducts(all)); }

std::vector<std::string> Categories::getPromoProductsForPromotionIds(const std::vector<std::int64_t>& promos,
                                                                     bool all) const {
    return idsOf(getPromoProductsForPromotion(promos, all));
}

std::vector<std::string> Categories::getCachedIdsForMultiShelf(MultiShelfType type,
                                                              const std::vector<std::int64_t>& rowPromotions) const {
    auto& cached = caches().cachedIdsForMultiShelf;
    if (caches().multiShelfIdsKnown) return cached;
    caches().multiShelfIdsKnown = true;
    switch (type) {
        case MultiShelfType::regular: cached = getAvailableProductsIds(); break;
        case MultiShelfType::regularPromotions: cached = getAvailableProductsPromoFirstIds(); break;
        case MultiShelfType::promotion: cached = getPromoProductsIds(false); break;
        case MultiShelfType::specificPromotions: {
            cached = getPromoProductsForPromotionIds(rowPromotions, false);
            break;
        }
    }
    return cached;
}

bool Categories::hasCachedIdsForMultiShelf() const { return caches().multiShelfIdsKnown; }

void Categories::clearCachedIdsForMultiShelf() const {
    caches().cachedIdsForMultiShelf.clear();
    caches().multiShelfIdsKnown = false;
}

void Categories::setCachedIdsForMultiShelf(std::vector<std::string> ids) const {
    caches().cachedIdsForMultiShelf = std::move(ids);
    caches().multiShelfIdsKnown = true;
}

void Categories::images(std::int64_t count, CategoryImagesType type, bool cache, std::vector<std::int64_t> specialPromoTypes,
                        std::function<void(std::vector<ProductImageURLs>)> success) const {
    imagesQueue().async([id = categoryId(), count, type, cache, specialPromoTypes = std::move(specialPromoTypes),
                         success = std::move(success)] {
        std::vector<ProductImageURLs> collected;
        std::optional<ImagesKey> key;
        auto deliver = [&] {
            if (key) {
                auto& found = foundImages();
                std::lock_guard lock(found.mutex);
                found.byKey.insert_or_assign(*key, collected);
            }
            dispatch::DispatchQueue::main().async(
                [success, collected = std::move(collected)]() mutable { success(std::move(collected)); });
        };
        auto database = db::Database::open();
        if (!database) return deliver();
        if (cache && type != CategoryImagesType::favorites) {
            key = ImagesKey{database->configuration().file.string(), db::fileChangeCount(*database), id,
                            static_cast<std::int64_t>(type), count,
                            type == CategoryImagesType::regular ? shopperAge() : 0,
                            type == CategoryImagesType::special ? specialPromoTypes : std::vector<std::int64_t>{}};
            auto& found = foundImages();
            std::unique_lock lock(found.mutex);
            if (const auto known = found.byKey.find(*key); known != found.byKey.end()) {
                collected = known->second;
                lock.unlock();
                key.reset();
                return deliver();
            }
        }
        auto category = database->object<Categories>(db::Value(id));
        if (!category) return deliver();
        db::Results<Product> products;
        switch (type) {
            case CategoryImagesType::regular: products = category->getAvailableProducts(false); break;
            case CategoryImagesType::promotion: products = category->getPromoProducts(false); break;
            case CategoryImagesType::special: products = category->getSpecialPromoProducts(specialPromoTypes, false); break;
            case CategoryImagesType::favorites: products = category->favoriteProducts(); break;
        }
        // A few pictures are wanted of what may be most of the catalogue: the first rows are
        // read alone, the whole list only when they hold too few pictures.
        if (!products.first()) products = category->getProducts(true);
        for (std::size_t i = 0; static_cast<std::int64_t>(collected.size()) < count; ++i) {
            std::optional<Product> product;
            try {
                product = products.at(i);
            } catch (const std::out_of_range&) {
                break;  // past the last product
            }
            auto urls = product->imageURL(1);
            if (!urls || !urls->imageURL) continue;
            collected.push_back(std::move(*urls));
        }
        deliver();
    });
}

}  // namespace kartova

#pragma once

#include "objectdb/Database.hpp"
#include "objectdb/Value.hpp"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kartova {

/// What the filter tree reads of catalogue products: each product's attribute value rows,
/// promotion rows, its first variant's store promotion rows, its brand, sort price and rating, and the
/// attribute value and promotion records those rows name. Products are read in bulk the first
/// time a build needs them and kept for the catalogue file until it changes (a commit to the
/// file or a new catalogue), so filtering a shelf again reads only the product set's rows.
class ProductFilterData {
public:
    struct ProductData {
        std::vector<std::int64_t> attributeValues;
        std::vector<std::int64_t> promotions;
        std::vector<std::int64_t> storePromotions;
        db::Value brand;
        /// The same for every product of one brand text, numbered from 1 up (0: no text).
        std::uint32_t brandId = 0;
        db::Value sortPrice;
        db::Value rate;
        bool operator==(const ProductData&) const = default;
    };
    struct AttributeValue {
        std::int64_t productAttributeId = 0;
        bool hasAttribute = false;
        std::string attributeId;
        std::string attributeName;
        std::int64_t attributeFilterType = 0;
        std::string attributeData;
        std::string value;
    };
    struct PromotionRecord {
        std::string promotionId;
        std::string promotionDescription;
        std::int64_t promotionType = 0;
    };

    /// The kept data of the catalogue `database` is a connection to, as the file is now; a new,
    /// empty one when the file or the catalogue changed since (any thread).
    static std::shared_ptr<ProductFilterData> of(const db::Database& database);
    /// Forgets the kept data.
    static void invalidate();
    /// Keeps every catalogue file's product data packed beside its records (made at the file's
    /// next commit, kept current by every commit after): a build first after a launch or a change
    /// then reads the set's products a few hundred at a time instead of one by one.
    static void keepPacked();
    /// The name of the packed rows in the file.
    static constexpr const char* kPackedName = "Product.filterData";
    /// The data of the products with these row ids read from their records, not the packed rows,
    /// in order (the packed rows are made from this).
    static std::vector<ProductData> readRecords(db::Database& database, const std::vector<std::int64_t>& rows);
    /// The same from the packed rows; none for a row the file holds no current packed data of.
    static std::vector<std::optional<ProductData>> readPacked(db::Database& database, const std::vector<std::int64_t>& rows);

    /// The data of the products with these row ids, in order; products not read yet are read
    /// on `database`, the calling thread's connection to the same file.
    std::vector<const ProductData*> products(db::Database& database, const std::vector<std::int64_t>& rows);
    const AttributeValue& attributeValue(db::Database& database, std::int64_t row);
    const PromotionRecord& promotion(db::Database& database, std::int64_t row);

private:
    // Node-based maps: references handed out stay valid while others are added.
    std::mutex mutex_;
    std::unordered_map<std::int64_t, ProductData> products_;
    std::unordered_map<std::int64_t, AttributeValue> attributeValues_;
    std::unordered_map<std::int64_t, PromotionRecord> promotions_;
    std::unordered_map<std::string, std::uint32_t> brandIds_;
};

}  // namespace kartova

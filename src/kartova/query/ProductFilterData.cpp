#include "kartova/query/ProductFilterData.hpp"

#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/FileChanges.hpp"

#include <algorithm>

namespace kartova {

namespace {

struct Slot {
    std::mutex mutex;
    std::string file;
    std::uint64_t generation = 0;
    std::uint64_t fileChanges = 0;
    std::shared_ptr<ProductFilterData> data;
};

Slot& slot() {
    static Slot s;
    return s;
}

}  // namespace

std::shared_ptr<ProductFilterData> ProductFilterData::of(const db::Database& database) {
    // Both read before any product is, so a change during a read leaves the data stale, not wrong.
    const auto generation = Manager::catalogueGeneration();
    const auto fileChanges = db::fileChangeCount(database);
    const auto file = database.configuration().file.string();
    auto& s = slot();
    std::lock_guard lock(s.mutex);
    if (!s.data || s.file != file || s.generation != generation || s.fileChanges != fileChanges) {
        s.data = std::make_shared<ProductFilterData>();
        s.file = file;
        s.generation = generation;
        s.fileChanges = fileChanges;
    }
    return s.data;
}

void ProductFilterData::invalidate() {
    auto& s = slot();
    std::lock_guard lock(s.mutex);
    s.data.reset();
}

std::vector<const ProductFilterData::ProductData*> ProductFilterData::products(db::Database& database,
                                                                             const std::vector<std::int64_t>& rows) {
    std::vector<std::int64_t> missing;
    {
        std::lock_guard lock(mutex_);
        for (const auto row : rows) {
            if (!products_.count(row)) missing.push_back(row);
        }
    }
    // In row order, once each: the reads below then walk each table's index forwards, so
    // neighbouring products share the pages they read.
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    if (!missing.empty()) {
        // Read outside the lock: each list of every missing product in one query.
        auto attributes = db::listRowIds(database, "Product", missing, "productAttributes");
        auto promotions = db::listRowIds(database, "Product", missing, "productPromotions");
        const auto firstVariants = db::firstListRowIds(database, "Product", missing, "productVariants");
        std::vector<std::int64_t> variants;
        for (const auto& variant : firstVariants) {
            if (variant) variants.push_back(*variant);
        }
        auto storePromotions = db::listRowIds(database, "ProductVariant", variants, "productVariantInventoryPromotions");
        auto columns = db::rowValues(database, "Product", missing, {"productBrand", "productSortPrice", "productRate"});

        std::lock_guard lock(mutex_);
        std::size_t nextVariant = 0;
        for (std::size_t i = 0; i < missing.size(); ++i) {
            ProductData data;
            data.attributeValues = std::move(attributes[i]);
            data.promotions = std::move(promotions[i]);
            if (firstVariants[i]) data.storePromotions = std::move(storePromotions[nextVariant++]);
            data.brand = std::move(columns[i][0]);
            if (data.brand.is<std::string>()) {
                const auto next = static_cast<std::uint32_t>(brandIds_.size() + 1);
                data.brandId = brandIds_.try_emplace(data.brand.asString(), next).first->second;
            }
            data.sortPrice = std::move(columns[i][1]);
            data.rate = std::move(columns[i][2]);
            products_.try_emplace(missing[i], std::move(data));
        }
    }
    std::vector<const ProductData*> out;
    out.reserve(rows.size());
    std::lock_guard lock(mutex_);
    for (const auto row : rows) out.push_back(&products_.at(row));
    return out;
}

const ProductFilterData::AttributeValue& ProductFilterData::attributeValue(db::Database& database, std::int64_t row) {
    {
        std::lock_guard lock(mutex_);
        if (const auto it = attributeValues_.find(row); it != attributeValues_.end()) return it->second;
    }
    AttributeValue v;
    const ProductAttribute record(db::objectWithRowId(database, "ProductAttribute", row));
    v.productAttributeId = record.productAttributeId();
    v.value = record.productAttributeValue();
    if (const auto attribute = record.productAttribute()) {
        v.hasAttribute = true;
        v.attributeId = attribute->attributeId();
        v.attributeName = attribute->attributeName();
        v.attributeFilterType = attribute->attributeFilterType();
        v.attributeData = attribute->attributeData();
    }
    std::lock_guard lock(mutex_);
    return attributeValues_.try_emplace(row, std::move(v)).first->second;
}

const ProductFilterData::PromotionRecord& ProductFilterData::promotion(db::Database& database, std::int64_t row) {
    {
        std::lock_guard lock(mutex_);
        if (const auto it = promotions_.find(row); it != promotions_.end()) return it->second;
    }
    const Promotion record(db::objectWithRowId(database, "Promotion", row));
    PromotionRecord p{record.promotionId(), record.promotionDescription(), record.promotionType()};
    std::lock_guard lock(mutex_);
    return promotions_.try_emplace(row, std::move(p)).first->second;
}

}  // namespace kartova

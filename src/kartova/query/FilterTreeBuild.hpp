#pragma once

#include "kartova/categories/FilterNodes.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/query/ProductManager.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kartova {

/// The containers of one filter-tree build, made empty at its start.
struct ProductManager::BuildState {
    /// The top-level groups.
    FilterNodeSet setOfFilters;
    /// Product attribute ids already made into values.
    std::unordered_set<std::int64_t> parsetAttributesIds;
    /// Promotion keys already seen (ids, or descriptions when grouped); none before first use.
    std::optional<std::unordered_set<std::string>> promotionKeys;
    /// Every value node of the build.
    FilterNodeSet values;
    PlatformFilters configuration;

    // The records the product pass reads, each loaded once per build.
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
    db::Database* database = nullptr;
    /// Per product of the set: the rows of its attribute values, of its promotions and of its
    /// first variant's store promotions.
    std::vector<std::vector<std::int64_t>> attributeRows;
    std::vector<std::vector<std::int64_t>> promotionRows;
    std::vector<std::vector<std::int64_t>> variantPromotionRows;
    std::unordered_map<std::int64_t, AttributeValue> attributeValues;
    std::unordered_map<std::int64_t, PromotionRecord> promotions;

    /// Reads the lists of every product of the set.
    void readLists(const db::Results<Product>& products, bool withPromotions);
    const AttributeValue& attributeValue(std::int64_t row);
    const PromotionRecord& promotion(std::int64_t row);
};

namespace filtertree {

/// The first node of the set with the filter id, or none.
FilterNode findById(const FilterNodeSet& nodes, const std::string& filterId);
/// The node equal to `node` already in the set, else `node` after inserting it.
FilterNode insertOrFind(FilterNodeSet& nodes, const FilterNode& node);
/// A language text of the filter names.
std::string text(const char* keyPath);
/// "more than" and the low bound when the bounds are equal, else "low-high".
std::string rangeName(double low, double high);
/// Queues a redraw of the node on the main queue.
void refresh(const FilterNode& node);
/// Queues a redraw of the node's "Clear All" entry and then of the node.
void groupRefresh(const FilterNode& node);
/// Queues a redraw of the node's "Clear All" entry.
void clearEntryRefresh(const FilterNode& node);
/// True for an empty text or one of blanks and tabs only.
bool isBlankValue(const std::string& text);

}  // namespace filtertree

}  // namespace kartova

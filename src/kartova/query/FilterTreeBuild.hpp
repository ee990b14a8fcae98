#pragma once

#include "kartova/config/PlatformGetters.hpp"
#include "kartova/query/FilterNodes.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/storage/ProductFilterData.hpp"

#include <cstdint>
#include <optional>
#include <span>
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

    // What the product pass reads, kept per catalogue (see ProductFilterData).
    db::Database* database = nullptr;
    std::shared_ptr<ProductFilterData> data;
    /// Per product of the set, in set order.
    std::vector<const ProductFilterData::ProductData*> products;

    /// Where a product's list rows that no product before it in the set holds lie in `rows`.
    struct FirstRows {
        std::uint32_t attributes = 0;       // end of its attribute value rows
        std::uint32_t promotions = 0;       // end of its own promotion rows
        std::uint32_t storePromotions = 0;  // end of its first variant's promotion rows
    };
    /// A row met again adds nothing to the tree (groups and values are keyed by what the first
    /// one made), so the product pass walks only each row's first occurrence, in set order:
    /// promotions own rows before the first variant's, as the pass takes them.
    std::vector<std::int64_t> rows;
    std::vector<FirstRows> firstRows;  // per product, in set order
    std::span<const std::int64_t> attributeRows(std::size_t product) const;
    std::span<const std::int64_t> promotionRows(std::size_t product) const;
    std::span<const std::int64_t> storePromotionRows(std::size_t product) const;
    /// True when some row of the product's lists is met there first.
    bool addsRows(std::size_t product) const;

    /// Reads (or finds kept) the data of every product of the set.
    void read(const db::Results<Product>& set);
    const ProductFilterData::AttributeValue& attributeValue(std::int64_t row) const;
    const ProductFilterData::PromotionRecord& promotion(std::int64_t row) const;

    // What the rating and price filters would match in the set, answered from the kept data
    // instead of a count over the set (the same comparisons the filters' predicates make).
    /// A product rated at least `low` (equal bounds) or between the bounds, both included.
    bool anyRated(double low, double high) const;
    /// A product whose sort price is between the bounds, both included; equal bounds mean
    /// `low` to `low` + 0.99.
    bool anyPriced(double low, double high) const;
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
/// Each brand of the products once, where it first occurs, blank ones left out.
std::vector<std::string> brandsOf(const std::vector<const ProductFilterData::ProductData*>& products);
/// The brands grouped A to Z, at least four (or a 26th of them) to a group.
ProductManager::Grouped groupedBrands(const std::vector<std::string>& names);

}  // namespace filtertree

}  // namespace kartova

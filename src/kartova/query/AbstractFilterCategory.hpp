#pragma once

#include "kartova/config/FilterAttributeType.hpp"
#include "kartova/query/CategoryViewProtocol.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace kartova {

class ClearAllFilterCategory;
class AbstractFilterCategory;

using FilterNode = std::shared_ptr<AbstractFilterCategory>;

/// A node of the filter tree: the root, a group, a range, a value or a group's "Clear All"
/// entry. A parent owns its children; a child refers to its parent without owning it.
///
/// The query thread updates the tree the browser shows while the main thread draws it: both
/// hold treeLock() while they touch the nodes of a shown tree.
class AbstractFilterCategory : public CategoryViewProtocol, public std::enable_shared_from_this<AbstractFilterCategory> {
public:
    AbstractFilterCategory(std::string filterName, std::optional<FilterAttributeType> filterAttributeType,
                           std::string filterId, const FilterNode& previousFilter, std::int64_t order);
    ~AbstractFilterCategory() override;

    static std::unique_lock<std::recursive_mutex> treeLock();

    std::function<void()> completionBlock;
    std::optional<FilterAttributeType> filterAttributeType;
    std::string filterName;
    std::string filterId;
    std::weak_ptr<AbstractFilterCategory> previousFilter;
    std::vector<FilterNode> filterValues;
    bool _IsSelected = false;
    std::shared_ptr<ClearAllFilterCategory> clearAllCategory;
    bool _isAvaileble = true;
    std::vector<FilterNode> availebleFiltersValues;
    std::int64_t order = 0;

    bool hasType(FilterAttributeType::Kind kind) const {
        return filterAttributeType && filterAttributeType->kind == kind;
    }
    FilterNode previous() const { return previousFilter.lock(); }

    // --- Building the tree ----------------------------------------------------------------
    /// Puts the "Clear All" entry first when the node has none yet; then offers every value.
    void addClearAll();
    /// The "Clear All" entry, made (but not listed among the values) when missing.
    std::shared_ptr<ClearAllFilterCategory> getClearFilterCategory();
    virtual void addFilterValue(const FilterNode& value);
    /// The values with a new "Clear All" entry first; values without a parent get this node.
    void setFilterValues(const std::vector<FilterNode>& values);

    // --- Offered values and selection -----------------------------------------------------
    /// Offers the values that are available, selected, or a "Clear All" entry.
    void updateAvailebleFilters();
    virtual std::vector<FilterNode> allFilterValues() const;
    virtual bool isSubCategory(const AbstractFilterCategory& node) const;
    /// Whether this node's group is the only filter in force under the root.
    virtual bool currentCategoryFiltersOnly() const;
    /// The selected values below the node as filter nodes.
    virtual std::vector<FilterNode> selectedFilterNodes() const;
    /// Breaks every link of the sub-tree.
    virtual void removeAllData();

    // --- CategoryViewProtocol -------------------------------------------------------------
    std::string categoryId() const override { return filterId; }
    std::int64_t categoryOrder() const override { return order; }
    std::string categoryName() const override { return filterName; }
    Node parent() const override { return previous(); }
    std::vector<Node> subCategories() const override;
    bool isSubCategoriesExist() const override;
    bool isAvalible() const override { return _isAvaileble; }
    bool isSelected() const override { return _IsSelected; }
    void imagesShelf(ImagesCallback) const override {}
    std::string categoryViewData() const override { return filterName; }
    std::optional<Categories> model() const override { return std::nullopt; }
    bool isRoot() const override { return false; }
    bool isFilter() const override { return true; }
    void select() override { _IsSelected = true; }
    void deselect() override { _IsSelected = false; }
    std::vector<Node> selectedFilters() const override;
    ui::Color titleColor() const override;
    ui::Font titleFont() const override;
    ui::Font subtitleFont() const override;
    ui::Color subtitleColor() const override;
    ui::Color selectedTitleColor() const override;
    ui::Color disabledTitleColor() const override;
    ui::Color backgroundColor() const override;
    ui::Color disableBackgroundColor() const override;
    ui::Color selectedBackgroundColor() const override;
    ui::Color borderColor() const override;
    ui::Color selectedBorderColor() const override;
    ui::Color disabledBorderColor() const override;
    void setCompletionBlock(std::function<void()> block) override { completionBlock = std::move(block); }
    void callCompletionBlock() override;
    bool shouldScrollBack() const override { return true; }
    bool needsRecalculation() const override { return false; }

    /// Same filter id and same attribute type (two absent types count as the same).
    bool operator==(const AbstractFilterCategory& other) const {
        return filterId == other.filterId && filterAttributeType == other.filterAttributeType;
    }

protected:
    static ui::Color themeColor(std::string_view key);
    static ui::Font themeFont(std::string_view key);
    std::vector<Node> asNodes(const std::vector<FilterNode>& nodes) const;
};

/// Hashing and equality of nodes in sets: by filter id and attribute type.
struct FilterNodeHash {
    std::size_t operator()(const FilterNode& node) const noexcept;
};
struct FilterNodeEqual {
    bool operator()(const FilterNode& a, const FilterNode& b) const noexcept { return *a == *b; }
};
using FilterNodeSet = std::unordered_set<FilterNode, FilterNodeHash, FilterNodeEqual>;

}  // namespace kartova

#pragma once

#include "kartova/query/AbstractFilterCategory.hpp"
#include "kartova/query/CategoryViewProtocol.hpp"

#include <memory>
#include <string>

namespace kartova {

class AbstractCategory;
class ProductManager;

/// Turns what the shopper picks in the category and filter browser into the state of the product
/// query engine: a category starts a new query, a filter adds or removes query filters. Main
/// thread only.
class CategoryDataSourceManager : public CategoryControllerDataSource {
public:
    static CategoryDataSourceManager& shared();

    /// The query engine the picks change (the shelf's).
    ProductManager& productQueries() const;

    Node currentCategory;
    /// The last current node that was a category node.
    Node lastNoFilterCategory;
    CategoryControllerState currentState = CategoryControllerState::normal;
    /// The filter node selected or deselected last.
    FilterNode filterCategory;

    void setCurrentCategory(const Node& category) override;
    std::shared_ptr<AbstractFilterCategory> getFiltersForCurrentQuery(FilterRootBlock result) override;
    /// Re-issues the current category's query on a later turn of the main queue.
    void resetQuery() override;
    void select(const Node& category) override;
    void deselect(const Node& category) override;
    std::string getLocalizedTitle(const CategoryViewProtocol& category) const override;

private:
    /// Under the filter tree's lock: the query thread reads it.
    void setFilterCategory(const FilterNode& filter);
    void createNewQuery(const AbstractCategory& category);
    void appendFilter(const FilterNode& filter);
    void removeFilter(const FilterNode& filter);
};

}  // namespace kartova

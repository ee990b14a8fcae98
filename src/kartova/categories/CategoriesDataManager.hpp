#pragma once

#include "kartova/query/CategoryViewProtocol.hpp"
#include "kartova/storage/catalog/Categories.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace kartova {

class AbstractCategory;

/// Builds the levels of the category browser from the catalogue: rows without products to show
/// are left out, and a branch under a virtual node (promotions, special, favourites) keeps that
/// node's kind and its product restriction. Nothing is cached: every call reads the catalogue.
namespace CategoriesDataManager {

/// The first level: the root's children plus the virtual nodes, by order.
std::vector<CategoryViewProtocol::Node> rootSubCategories();
/// The children of a node, by order (ties in stored order).
std::vector<CategoryViewProtocol::Node> subCategories(const AbstractCategory& node);
/// Rows as nodes under `parent`, dropping rows that give no node and keeping the order.
std::vector<CategoryViewProtocol::Node> convertSubCategories(const std::vector<Categories>& rows,
                                                             const AbstractCategory& parent);
/// One row as a node under `parent`, or none.
std::shared_ptr<AbstractCategory> convertCategory(const Categories& row, const AbstractCategory& parent);
/// Puts the special, promotion and favourites nodes in front and sorts the list by order.
void appendAdditionalCategories(std::vector<CategoryViewProtocol::Node>& list);

}  // namespace CategoriesDataManager

}  // namespace kartova

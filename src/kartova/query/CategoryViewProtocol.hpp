#pragma once

#include "kartova/storage/catalog/Categories.hpp"

#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kartova {

/// A node that the category and filter browser can show: a category or a filter. Nodes are
/// shared objects, passed around as references to this interface.
class CategoryViewProtocol {
public:
    using Node = std::shared_ptr<CategoryViewProtocol>;
    using ImagePair = std::pair<std::optional<std::string>, std::optional<std::string>>;
    using ImagesCallback = std::function<void(std::vector<ImagePair>)>;

    virtual ~CategoryViewProtocol() = default;

    virtual std::string categoryId() const = 0;
    virtual std::int64_t categoryOrder() const = 0;
    virtual std::string categoryName() const = 0;
    virtual Node parent() const = 0;
    virtual std::vector<Node> subCategories() const = 0;
    virtual bool isSubCategoriesExist() const = 0;
    virtual bool isAvalible() const = 0;
    virtual bool isSelected() const = 0;
    virtual void imagesShelf(ImagesCallback success) const = 0;
    virtual std::string categoryViewData() const = 0;
    virtual std::optional<Categories> model() const = 0;
    virtual bool isRoot() const = 0;
    virtual bool isFilter() const = 0;
    virtual void select() = 0;
    virtual void deselect() = 0;
    virtual std::vector<Node> selectedFilters() const = 0;
    virtual ui::Color titleColor() const = 0;
    /// The cell title and subtitle fonts; the node kinds read them from the theme.
    virtual ui::Font titleFont() const;
    virtual ui::Font subtitleFont() const;
    virtual ui::Color subtitleColor() const = 0;
    virtual ui::Color selectedTitleColor() const = 0;
    virtual ui::Color disabledTitleColor() const = 0;
    virtual ui::Color backgroundColor() const = 0;
    virtual ui::Color disableBackgroundColor() const = 0;
    virtual ui::Color selectedBackgroundColor() const = 0;
    virtual ui::Color borderColor() const = 0;
    virtual ui::Color selectedBorderColor() const = 0;
    virtual ui::Color disabledBorderColor() const = 0;
    virtual void setCompletionBlock(std::function<void()> block) = 0;
    virtual void callCompletionBlock() = 0;
    virtual bool shouldScrollBack() const = 0;
    virtual bool needsRecalculation() const = 0;
};

/// The category data source's mode: a category node was picked last, or a filter node.
enum class CategoryControllerState { normal, filters };

class AbstractFilterCategory;

/// What the category browser asks of its data source.
class CategoryControllerDataSource {
public:
    using Node = CategoryViewProtocol::Node;
    using FilterRootBlock = std::function<void(const std::shared_ptr<AbstractFilterCategory>&)>;

    virtual ~CategoryControllerDataSource() = default;
    virtual void setCurrentCategory(const Node& category) = 0;
    /// The root of the filter tree of the current query at once, and again through `result`
    /// once its values are known.
    virtual std::shared_ptr<AbstractFilterCategory> getFiltersForCurrentQuery(FilterRootBlock result) = 0;
    virtual void resetQuery() = 0;
    virtual void select(const Node& category) = 0;
    virtual void deselect(const Node& category) = 0;
    virtual std::string getLocalizedTitle(const CategoryViewProtocol& category) const = 0;
};

/// Whether two browsable nodes are the same node: two category nodes by their category ids,
/// two filter nodes by their filter ids; a category node never equals a filter node.
bool isSameNode(const CategoryViewProtocol& lhs, const CategoryViewProtocol& rhs);

}  // namespace kartova

#pragma once

#include "kartova/query/CategoryViewProtocol.hpp"
#include "kartova/storage/catalog/Categories.hpp"

#include "ui/core/Font.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

/// A category node of the browser: one catalogue category row, found again by its id whenever
/// the node answers, so that it survives catalogue updates. A row that is gone answers the
/// sentinels ("-999", -999, not available, no children, no images).
class AbstractCategory : public CategoryViewProtocol, public std::enable_shared_from_this<AbstractCategory> {
public:
    explicit AbstractCategory(const Categories& row);
    ~AbstractCategory() override = default;

    /// The cached answer of isSubCategoriesExist() once computed.
    mutable std::optional<bool> haveSubCategories;
    /// The row of the last re-read.
    mutable std::optional<Categories> realCategory;
    /// The only thing the node keeps to find its row again.
    std::string cachedCategoryId;
    bool _isSelected = false;

    /// The row read anew by its id; none when it is gone or invalidated.
    std::optional<Categories> reRead() const;

    /// The row's view type; -999 without a row.
    virtual std::int64_t categoryViewType() const;
    ui::Font titleFont() const override;
    ui::Font subtitleFont() const override;

    // --- CategoryViewProtocol -------------------------------------------------------------
    std::string categoryId() const override;
    std::int64_t categoryOrder() const override;
    std::string categoryName() const override;
    Node parent() const override { return nullptr; }
    std::vector<Node> subCategories() const override;
    bool isSubCategoriesExist() const override;
    bool isAvalible() const override;
    bool isSelected() const override { return _isSelected; }
    void imagesShelf(ImagesCallback success) const override;
    std::string categoryViewData() const override;
    std::optional<Categories> model() const override { return reRead(); }
    bool isRoot() const override;
    bool isFilter() const override { return false; }
    void select() override { _isSelected = true; }
    void deselect() override { _isSelected = false; }
    std::vector<Node> selectedFilters() const override { return {}; }
    ui::Color titleColor() const override;
    ui::Color subtitleColor() const override;
    ui::Color selectedTitleColor() const override;
    ui::Color disabledTitleColor() const override;
    ui::Color backgroundColor() const override;
    ui::Color disableBackgroundColor() const override;
    ui::Color selectedBackgroundColor() const override;
    ui::Color borderColor() const override;
    ui::Color selectedBorderColor() const override;
    ui::Color disabledBorderColor() const override;
    void setCompletionBlock(std::function<void()>) override {}
    void callCompletionBlock() override {}
    bool shouldScrollBack() const override { return true; }
    bool needsRecalculation() const override { return false; }

    /// Identity, as two nodes of one row are still two nodes.
    bool operator==(const AbstractCategory& other) const { return this == &other; }
    /// Feeds the id, the name and the view type.
    std::size_t hashValue() const;

    /// The theme's colour and font of a key of the category cells ("CatNameTextColor").
    static constexpr std::string_view kThemePrefix = "Shelf.Categories.Cells.Category.";
    static ui::Color themeColor(std::string_view key);
    static ui::Font themeFont(std::string_view key);

protected:
    /// The images of the row by kind; `success` is not called when the row is gone.
    void rowImages(CategoryImagesType type, const ImagesCallback& success) const;
};

}  // namespace kartova

#pragma once

#include "kartova/analytics/CartEvent.hpp"
#include "kartova/productinfo/ProductInfoSections.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include "objectdb/Results.hpp"
#include "ui/core/UiForward.hpp"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kartova {

class ProductView;
class Promotion;

/// The section number of each fixed section of the drawer. Numbers from 13 up are the
/// product's attribute groups, so a fixed section given 13 or more is never shown.
struct ProductInfoOrder {
    static constexpr int kFixedSectionCount = 13;
    /// Indexed by the sections' declaration order.
    std::array<int, kFixedSectionCount> numbers{};

    int operator[](ProductInfoSections section) const { return numbers[static_cast<std::size_t>(section)]; }
    int& operator[](ProductInfoSections section) { return numbers[static_cast<std::size_t>(section)]; }
    /// The first section (in declaration order) shown at `value`; none when no field holds it.
    std::optional<ProductInfoSections> sectionAt(int value) const;
};

enum class ProductInfoStates { normal, products };

/// The localised title of a fixed section ("" for the sections without one).
std::string headerTitle(ProductInfoSections section);

/// Posted by a comment field that begins editing: the drawer brings the comment into view.
inline constexpr std::string_view CommentNotificationName = "KeyboardShow";
/// Posted by the drawer's close action.
inline constexpr std::string_view closeProductInfoNotification = "closeProductInfo";
/// A promotion with this description is a separator row.
inline constexpr std::string_view identifierCellWithOR = "identifierCellWithOR";
/// Posted by the rating and comment cells after a change; the shelf shows its bubbles again.
inline constexpr std::string_view ratingBubbleNotification = "RatingBubbleNotification";

/// The products of a range as the range cell hands them on: a live result or a list of ids.
using RangeProducts = std::variant<db::Results<Product>, std::vector<std::string>>;

/// The shelf that shows the drawer.
class ProductInfoDelegate {
public:
    virtual ~ProductInfoDelegate() = default;
    virtual void productInfoWillBeginDragging() = 0;
    virtual void productInfoDidScrollByUser(ui::ScrollView& scrollView) = 0;
    virtual void updateProductInfoAppearanceAfterScrolling() = 0;
    virtual void showRangeProducts(int startIndex, const RangeProducts& products) = 0;
    virtual void addProduct(std::optional<CartEvent::Gesture> gesture) = 0;
    virtual std::shared_ptr<ProductView> getCenterShelfView() = 0;
    virtual void refreshFavoritesCategory() = 0;
};

/// The cell that owns the drawer's add button; the shelf refreshes it after basket changes.
class ProductInfoAddButtonProtocol {
public:
    virtual ~ProductInfoAddButtonProtocol() = default;
    virtual void refreshAddButton() = 0;
};

/// The range cell's report of a chosen product.
class ProductInfoRangeProductsCellDelegate {
public:
    virtual ~ProductInfoRangeProductsCellDelegate() = default;
    virtual void select(int index, const RangeProducts& products) = 0;
};

/// The actions cell's calls into the drawer.
class ActionsCellDelegate {
public:
    virtual ~ActionsCellDelegate() = default;
    virtual void favorite(bool isFavorite) = 0;
    virtual void addProduct(std::optional<CartEvent::Gesture> gesture) = 0;
};

/// The comment cell's call into the drawer.
class ProductInfoCellDelegate {
public:
    virtual ~ProductInfoCellDelegate() = default;
    virtual void setContentOffsetY(std::optional<ProductInfoSections> section) = 0;
};

// The retailer's cells of the drawer's actions, rating, comment and promotions sections. The
// drawer dequeues them by their nib names and fills them through these operations.

class ProductInfoActionsCell {
public:
    static constexpr const char* kIdentifier = "BrenmoorActionsCell";
    virtual ~ProductInfoActionsCell() = default;
    virtual void setProductID(const std::string& productID) = 0;
    virtual void setDelegate(std::weak_ptr<ActionsCellDelegate> delegate) = 0;
    /// The cell as the drawer's add-button delegate.
    virtual std::shared_ptr<ProductInfoAddButtonProtocol> addButtonDelegate() = 0;
};

class ProductInfoRatingCell {
public:
    static constexpr const char* kIdentifier = "BrenmoorRatingCell";
    virtual ~ProductInfoRatingCell() = default;
    virtual void setPrdID(const std::string& productID) = 0;
    virtual void setUserRating() = 0;
    virtual void setAverageRating() = 0;
    virtual void resetRating() = 0;
};

class ProductInfoCommentCell {
public:
    static constexpr const char* kIdentifier = "BrenmoorCommentCell";
    virtual ~ProductInfoCommentCell() = default;
    virtual void setCommentText(const std::string& text) = 0;
    virtual void setPrdID(const std::string& productID) = 0;
    virtual void setDelegate(std::weak_ptr<ProductInfoCellDelegate> delegate) = 0;
    /// Ends the comment field's editing (the keyboard closes and the comment is saved).
    virtual void endCommentEditing() = 0;
};

class ProductInfoPromotionCell {
public:
    static constexpr const char* kIdentifier = "BrenmoorPromotionCell";
    virtual ~ProductInfoPromotionCell() = default;
    virtual void setupPromotionCell(const std::vector<Promotion>& promotions, bool isInfiniteScroll) = 0;
};

}  // namespace kartova

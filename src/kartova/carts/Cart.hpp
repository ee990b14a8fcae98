#pragma once

#include "objectdb/Database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kartova {

class CartProduct;
class Product;
class UserInCart;

/// One of the user's baskets, keyed by a local id; `cartId` is the server's id (-1 while the
/// server does not know the basket).
class Cart : public db::Record<Cart> {
public:
    /// Where a shared basket stands; sent to the server as "cart", "checkout" or "order".
    enum class ShareStatus { cart, checkout, order };
    /// The basket's role for the current user, read from `permissionId`.
    enum class Permission { owner, pending, member };

    using Record::Record;
    static const db::ObjectSchema& schema();
    static constexpr const char* primaryKey() { return "uniqLocalId"; }

    bool deleted() const { return get<bool>("deleted"); }
    bool needUpdate() const { return get<bool>("needUpdate"); }
    std::int64_t uniqLocalId() const { return get<std::int64_t>("uniqLocalId"); }
    std::optional<std::string> createdAt() const { return get<std::optional<std::string>>("createdAt"); }
    std::optional<std::string> updatedAt() const { return get<std::optional<std::string>>("updatedAt"); }
    std::int64_t cartId() const { return get<std::int64_t>("cartId"); }
    std::optional<std::string> name() const { return get<std::optional<std::string>>("name"); }
    std::int64_t userId() const { return get<std::int64_t>("userId"); }
    std::optional<std::string> mobilePhone() const { return get<std::optional<std::string>>("mobilePhone"); }
    std::string permissionId() const { return get<std::string>("permissionId"); }
    std::string status() const { return get<std::string>("status"); }
    std::optional<std::string> topic() const { return get<std::optional<std::string>>("topic"); }
    db::List<CartProduct> products() const;
    db::List<UserInCart> usersInCart() const;

    /// The language text of "Shelf.BasketView.List" in the language of the moment, a blank and the
    /// date as "dd.MM.yy" in UTC, the day taken on first use and kept for the run (every basket
    /// of a run is named after the same day).
    static std::string defaultName();
    /// Shared with someone else: a push topic and a member other than the current user's phone.
    bool isShared() const;
    /// The role `permissionId` names; none for "-999" or an empty text.
    std::optional<Permission> permission() const;
};

std::string_view toString(Cart::ShareStatus status);
/// Exactly "cart", "checkout" or "order" (case-sensitive); none for any other text.
std::optional<Cart::ShareStatus> shareStatusFromString(std::string_view text);

/// One product line of a basket, keyed by a local id (note the capital D).
class CartProduct : public db::Record<CartProduct> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();
    static constexpr const char* primaryKey() { return "uniqLocalID"; }
    /// The most sale steps a line counts: a count read from outside (a re-ordered line's
    /// quantity) is clamped to it, so that it converts to an integer and adding to it cannot overflow.
    static constexpr std::int64_t kLargestQuantity = 2147483647;

    std::optional<std::string> updatedAt() const { return get<std::optional<std::string>>("updatedAt"); }
    std::optional<std::string> createdAt() const { return get<std::optional<std::string>>("createdAt"); }
    std::string productId() const { return get<std::string>("productId"); }
    std::optional<std::string> externalCartProductId() const {
        return get<std::optional<std::string>>("externalCartProductId");
    }
    std::int64_t cartProductId() const { return get<std::int64_t>("cartProductId"); }
    std::int64_t quantity() const { return get<std::int64_t>("quantity"); }
    std::int64_t cartUniqId() const { return get<std::int64_t>("cartUniqId"); }
    std::int64_t availableCount() const { return get<std::int64_t>("availableCount"); }
    std::int64_t ownerId() const { return get<std::int64_t>("ownerId"); }
    double order() const { return get<double>("order"); }
    bool isPurchased() const { return get<bool>("isPurchased"); }
    bool needUpdate() const { return get<bool>("needUpdate"); }
    bool deleted() const { return get<bool>("deleted"); }
    bool isCopied() const { return get<bool>("isCopied"); }
    std::int64_t uniqLocalID() const { return get<std::int64_t>("uniqLocalID"); }
    double price() const { return get<double>("price"); }
    std::string productName() const { return get<std::string>("productName"); }
    std::string productBrand() const { return get<std::string>("productBrand"); }
    std::string imageURL() const { return get<std::string>("imageURL"); }
    bool productInStock() const { return get<bool>("productInStock"); }

    /// Caps `quantity` at the product's maximum when it has one; nothing without a product.
    /// Writes a stored field: a managed line needs an open write transaction.
    void refreshQuantity(const std::optional<Product>& product);
};

/// A member's standing in a shared basket, read from the member's `permissionId`.
enum class UserInCartStatus { owner, pending, member };

/// A member of a shared basket, keyed by the server's user id; one record per person, shared
/// by the member lists of every basket they belong to.
class UserInCart : public db::Record<UserInCart> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();
    static constexpr const char* primaryKey() { return "userId"; }

    std::optional<std::string> mobilePhone() const { return get<std::optional<std::string>>("mobilePhone"); }
    std::optional<std::string> avatar() const { return get<std::optional<std::string>>("avatar"); }
    std::int64_t userId() const { return get<std::int64_t>("userId"); }
    std::string permissionId() const { return get<std::string>("permissionId"); }
    std::optional<std::string> firstName() const { return get<std::optional<std::string>>("firstName"); }
    std::optional<std::string> lastName() const { return get<std::optional<std::string>>("lastName"); }
    std::optional<std::string> createdAt() const { return get<std::optional<std::string>>("createdAt"); }
    std::optional<std::string> updatedAt() const { return get<std::optional<std::string>>("updatedAt"); }

    /// The standing `permissionId` names; none for "-999" or an empty text.
    std::optional<UserInCartStatus> status() const;
};

}  // namespace kartova

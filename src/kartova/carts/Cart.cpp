#include "kartova/carts/Cart.hpp"

#include "foundation/Date.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/user/PhoneNumbers.hpp"

#include <mutex>
#include <optional>


namespace kartova {

const db::ObjectSchema& Cart::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Cart")
                                          .boolean("deleted")
                                          .boolean("needUpdate")
                                          .integer("uniqLocalId").primaryKey()
                                          .optionalString("createdAt")
                                          .optionalString("updatedAt")
                                          .integer("cartId").defaultValue(-1)
                                          .optionalString("name")
                                          .integer("userId").defaultValue(-1)
                                          .optionalString("mobilePhone")
                                          .string("permissionId")
                                          .string("status").defaultValue(emptyStringID)
                                          .optionalString("topic")
                                          .linkList("products", "CartProduct")
                                          .linkList("usersInCart", "UserInCart")
                                          .ignored("isShared")
                                          .build();
    return s;
}

db::List<CartProduct> Cart::products() const { return list<CartProduct>("products"); }
db::List<UserInCart> Cart::usersInCart() const { return list<UserInCart>("usersInCart"); }

std::string Cart::defaultName() {
    // The day is kept for the whole run: a basket made after midnight still gets the first day's
    // name. A reset of the shared instances starts a new run (a test's, or a screen the gallery
    // draws), which takes the day afresh. The word is read in the language of the moment: kept
    // with the day, it held whichever language the run first asked in, and a basket made after
    // a language change (a gallery screen after one in the other language) read in the old one.
    struct Kept {
        std::mutex mutex;
        std::optional<std::string> day;
    };
    static Kept* kept = [] {
        auto* made = new Kept;
        foundation::registerSharedInstanceReset("kartova.Cart.defaultName", [made] {
            std::lock_guard lock(made->mutex);
            made->day.reset();
        });
        return made;
    }();
    std::string day;
    {
        std::lock_guard lock(kept->mutex);
        if (!kept->day) kept->day = foundation::DateFormatter("dd.MM.yy", foundation::TimeZone::utc()).format(foundation::Date::now());
        day = *kept->day;
    }
    return ResourceManager::shared().LocalizedStringBy("Shelf.BasketView.List") + " " + day;
}

bool Cart::isShared() const {
    const auto topic = this->topic();
    if (!topic || topic->empty()) return false;
    const auto ownPhone = Manager::getPhoneNumberWithoutFormatWithPrefix();
    for (const auto& member : usersInCart()) {
        if (member.mobilePhone().value_or("") != ownPhone) return true;
    }
    return false;
}

namespace {

template <class Role>
std::optional<Role> roleFromPermission(std::string_view permissionId) {
    if (permissionId.empty() || permissionId == emptyStringID) return std::nullopt;
    if (permissionId == "owner") return Role::owner;
    if (permissionId == "pending") return Role::pending;
    return Role::member;
}

}  // namespace

std::optional<Cart::Permission> Cart::permission() const {
    return roleFromPermission<Permission>(permissionId());
}

std::string_view toString(Cart::ShareStatus status) {
    switch (status) {
        case Cart::ShareStatus::cart: return "cart";
        case Cart::ShareStatus::checkout: return "checkout";
        case Cart::ShareStatus::order: return "order";
    }
    return "cart";
}

std::optional<Cart::ShareStatus> shareStatusFromString(std::string_view text) {
    if (text == "cart") return Cart::ShareStatus::cart;
    if (text == "checkout") return Cart::ShareStatus::checkout;
    if (text == "order") return Cart::ShareStatus::order;
    return std::nullopt;
}

const db::ObjectSchema& CartProduct::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("CartProduct")
                                          .optionalString("updatedAt")
                                          .optionalString("createdAt")
                                          .string("productId")
                                          .optionalString("externalCartProductId")
                                          .integer("cartProductId")
                                          .integer("quantity")
                                          .integer("cartUniqId").defaultValue(-1)
                                          .integer("availableCount")
                                          .integer("ownerId").defaultValue(-1)
                                          .doubleValue("order")
                                          .boolean("isPurchased")
                                          .boolean("needUpdate")
                                          .boolean("deleted")
                                          .boolean("isCopied")
                                          .integer("uniqLocalID").primaryKey().defaultValue(-1)
                                          .doubleValue("price").defaultValue(-1.0)
                                          .string("productName")
                                          .string("productBrand")
                                          .string("imageURL")
                                          .boolean("productInStock").defaultValue(true)
                                          .build();
    return s;
}

void CartProduct::refreshQuantity(const std::optional<Product>& product) {
    if (!product) return;
    const auto maximum = product->productMaxQuantity();
    if (maximum && quantity() > *maximum) set("quantity", *maximum);
}

std::optional<UserInCartStatus> UserInCart::status() const {
    return roleFromPermission<UserInCartStatus>(permissionId());
}

const db::ObjectSchema& UserInCart::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("UserInCart")
                                          .optionalString("mobilePhone").defaultValue("")
                                          .optionalString("avatar").defaultValue("")
                                          .integer("userId").primaryKey().defaultValue(-999)
                                          .string("permissionId").defaultValue(emptyStringID)
                                          .optionalString("firstName").defaultValue("")
                                          .optionalString("lastName").defaultValue("")
                                          .optionalString("createdAt").defaultValue("")
                                          .optionalString("updatedAt").defaultValue("")
                                          .build();
    return s;
}

}  // namespace kartova

#include "kartova/carts/Cart.hpp"

#include "kartova/entry/Constants.hpp"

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

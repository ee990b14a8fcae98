#include "kartova/user/UserRelatedInfo.hpp"

#include "kartova/common/Constants.hpp"

namespace kartova {

const db::ObjectSchema& Comment::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Comment")
                                          .optionalString("createdAt")
                                          .optionalString("updatedAt")
                                          .string("productId").defaultValue(emptyStringID)
                                          .string("text")
                                          .boolean("needUpdate")
                                          .build();
    return s;
}

const db::ObjectSchema& FavoriteProduct::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("FavoriteProduct")
                                          .optionalString("createdAt")
                                          .optionalString("updatedAt")
                                          .string("productId").defaultValue(emptyStringID)
                                          .boolean("isFavorite")
                                          .boolean("needUpdate")
                                          .build();
    return s;
}

const db::ObjectSchema& Rating::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Rating")
                                          .string("id").primaryKey().defaultValue(emptyStringID)
                                          .integer("uid").defaultValue(-1)
                                          .string("productID").defaultValue(emptyStringID)
                                          .integer("rate").defaultValue(-1)
                                          .integer("appID").defaultValue(-1)
                                          .boolean("needUpdate").defaultValue(true)
                                          .optionalString("updatedAt")
                                          .optionalString("createdAt")
                                          .build();
    return s;
}

const db::ObjectSchema& UserRelatedInfo::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("UserRelatedInfo")
                                          .string("id").primaryKey().defaultValue(emptyStringID)
                                          .string("productId").defaultValue(emptyStringID)
                                          .link("comment", "Comment")
                                          .link("favorite", "FavoriteProduct")
                                          .link("rating", "Rating")
                                          .build();
    return s;
}

}  // namespace kartova

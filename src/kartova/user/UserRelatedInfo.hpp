#pragma once

#include "objectdb/Database.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace kartova {

/// The user's comment on one product.
class Comment : public db::Record<Comment> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::optional<std::string> createdAt() const { return get<std::optional<std::string>>("createdAt"); }
    std::optional<std::string> updatedAt() const { return get<std::optional<std::string>>("updatedAt"); }
    std::string productId() const { return get<std::string>("productId"); }
    std::string text() const { return get<std::string>("text"); }
    bool needUpdate() const { return get<bool>("needUpdate"); }
};

/// The user's favourite mark on one product.
class FavoriteProduct : public db::Record<FavoriteProduct> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::optional<std::string> createdAt() const { return get<std::optional<std::string>>("createdAt"); }
    std::optional<std::string> updatedAt() const { return get<std::optional<std::string>>("updatedAt"); }
    std::string productId() const { return get<std::string>("productId"); }
    bool isFavorite() const { return get<bool>("isFavorite"); }
    bool needUpdate() const { return get<bool>("needUpdate"); }
};

/// A rating of one product; keyed by the product, so one per product in the database.
class Rating : public db::Record<Rating> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();
    static constexpr const char* primaryKey() { return "productID"; }

    std::int64_t uid() const { return get<std::int64_t>("uid"); }
    std::string productID() const { return get<std::string>("productID"); }
    std::int64_t rate() const { return get<std::int64_t>("rate"); }
    std::int64_t appID() const { return get<std::int64_t>("appID"); }
    bool needUpdate() const { return get<bool>("needUpdate"); }
    std::optional<std::string> updatedAt() const { return get<std::optional<std::string>>("updatedAt"); }
    std::optional<std::string> createdAt() const { return get<std::optional<std::string>>("createdAt"); }
};

/// The hub of the user's favourite, comment and rating of one product; keyed
/// "<userID>-<productId>".
class UserRelatedInfo : public db::Record<UserRelatedInfo> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();
    static constexpr const char* primaryKey() { return "id"; }

    std::string id() const { return get<std::string>("id"); }
    std::string productId() const { return get<std::string>("productId"); }
    std::optional<Comment> comment() const { return link<Comment>("comment"); }
    std::optional<FavoriteProduct> favorite() const { return link<FavoriteProduct>("favorite"); }
    std::optional<Rating> rating() const { return link<Rating>("rating"); }
};

}  // namespace kartova

#pragma once

#include "foundation/Json.hpp"
#include "objectdb/Database.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

/// A user's rating of one product, keyed "<userID>-<productID>", so that a rating never passes
/// to the next user of the device.
class Rating : public db::Record<Rating> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();
    static constexpr const char* primaryKey() { return "id"; }

    /// A new unmanaged rating of the user (`rate` 0 without a rating), stamped now; pending
    /// when `updateServer`.
    static Rating make(std::int64_t userID, const std::string& productId, std::optional<std::int64_t> userRating,
                       bool updateServer);

    std::string id() const { return get<std::string>("id"); }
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

    /// The record's key for a user and a product: "<userID>-<productId>".
    static std::string makeId(std::int64_t userID, std::string_view productId);

    /// Takes the server's favourite flag as a new confirmed favourite (inside a write).
    void syncFavorite(bool isFavorite, const std::string& productId) const;
    /// Takes the server's comment as a new confirmed comment (inside a write).
    void syncComment(const std::string& comment, const std::string& productId) const;
};

// The current user's per-product favourites, comments and ratings. They run on the caller's
// thread with its user-database connection.
namespace Manager {

/// The current user's record of the product, added to the user's list when found only in the
/// database; never created.
std::optional<UserRelatedInfo> getUserRelatedInfo(std::string_view productId);
std::vector<FavoriteProduct> getFavoriteProducts();
std::vector<std::string> getFavoriteProductsIds();
/// Whether the server took a comment upload, heard on the main queue. The local record keeps
/// its pending mark either way, so a later sync sends it again.
using CommentUploadAnswer = std::function<void(bool accepted)>;
/// Stores the comment as pending (starting its request first when `callAPI`); `answered` hears
/// the request's outcome (never when no request is sent).
void setComment(const std::string& commentText, const std::string& productId, bool callAPI,
                CommentUploadAnswer answered = nullptr);
/// Empties the comment (pending) and sends the empty text; nothing without a comment.
void deleteComment(const std::string& productId, CommentUploadAnswer answered = nullptr);
/// Stores the favourite flag as pending (starting its request first when `callAPI`).
void setFavorite(bool isFavorite, const std::string& productId, bool callAPI);
/// Stores the rating, pending when `updateServer`; no request is made.
void saveUserRating(const std::string& productId, std::int64_t rating, bool updateServer);

}  // namespace Manager

/// Keeps the per-product data in step with the backend's rating service.
class UserRelatedInfoManager {
public:
    UserRelatedInfoManager() = delete;

    /// The current user's record of the product, created when missing; none without a user or
    /// a user database.
    static std::optional<UserRelatedInfo> getUserRelatedInfoOrCreate(const std::string& productId, bool setRefreshed);
    /// Writes "userRelatedInfoRefreshedTimestampFor-<productId>" into "Data" (now).
    static void setRefreshedTimestamp(std::string_view productId);
    /// Merges the server's per-product data (product id to {"rate", "rateAvg", "rateCount",
    /// "isFavorite", "comment"}), then sends what is pending. A pending local value is never
    /// replaced by the server's.
    static void sync(const Json& data);
    /// Starts one bulk upload of every product with a pending value; nothing when none is.
    static void sendLocalDataToServer();
    /// After an accepted upload of `data` ({"rates": ...}): clears each pending flag whose
    /// value is still the one that was sent.
    static void update(const Json& data);
};

}  // namespace kartova

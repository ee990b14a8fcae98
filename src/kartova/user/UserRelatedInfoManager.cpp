#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/backend/RatingAPILayerProtocol.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserDataSupport.hpp"
#include "kartova/user/UserRelatedInfo.hpp"

#include "reactive/Scheduler.hpp"

#include <nlohmann/json.hpp>

namespace kartova {
namespace {

std::shared_ptr<RatingAPILayerProtocol> ratingLayer() {
    const auto api = ActiveSlots::apiCustomizationLayer();
    return api ? api->ratingAPILayer() : nullptr;
}

// Starts a request nobody observes.
void fire(const std::function<rx::SignalProducer<rx::Unit, KovaError>(RatingAPILayerProtocol&)>& call) {
    if (const auto layer = ratingLayer()) call(*layer).start();
}

// Starts a request whose outcome `answered` hears on the main queue (nobody's when empty).
void fireAnswered(const std::function<rx::SignalProducer<rx::Unit, KovaError>(RatingAPILayerProtocol&)>& call,
                  Manager::CommentUploadAnswer answered) {
    const auto layer = ratingLayer();
    if (!layer) return;
    if (!answered) {
        call(*layer).start();
        return;
    }
    auto shared = std::make_shared<Manager::CommentUploadAnswer>(std::move(answered));
    call(*layer)
        .observeOn(rx::QueueScheduler::main())
        .start(rx::Observer<rx::Unit, KovaError>({.failed = [shared](const KovaError&) { (*shared)(false); },
                                                  .completed = [shared] { (*shared)(true); }}));
}

void appendUnlessListed(const KartovaUser& user, const UserRelatedInfo& info) {
    const auto list = user.userRelatedInfo();
    if (!list.indexOf(info)) list.append(info);
}

// Stores the hub with insert-or-replace and lists it on the user (inside a write).
void storeHub(db::Database& database, const KartovaUser& user, UserRelatedInfo info) {
    database.add(info, db::UpdatePolicy::all);
    appendUnlessListed(user, info);
}

// A new per-product value record (favourite or comment): its value, the product, the pending
// flag and both time stamps.
template <class Record, class Value>
Record makeProductValue(const char* field, const Value& value, const std::string& productId, bool needUpdate) {
    Record record;
    record.set(field, value);
    record.set("productId", productId);
    record.set("needUpdate", needUpdate);
    const auto now = formattedTimeStamp();
    record.set("createdAt", now);
    record.set("updatedAt", now);
    return record;
}

// A local edit of a stored value: waits for upload from now on.
template <class Record, class Value>
void storeEdit(const Record& stored, const char* field, const Value& value) {
    localRealmWriter([&] {
        auto record = stored;
        record.set(field, value);
        record.set("needUpdate", true);
        record.set("updatedAt", formattedTimeStamp());
    });
}

// Links a new value record into the product's hub of the current user (made when missing).
template <class Record>
void linkIntoHub(const std::string& productId, const char* link, const Record& value);

}  // namespace

std::string UserRelatedInfo::makeId(std::int64_t userID, std::string_view productId) {
    return std::to_string(userID) + "-" + std::string(productId);
}

Rating Rating::make(std::int64_t userID, const std::string& productId, std::optional<std::int64_t> userRating,
                    bool updateServer) {
    Rating rating;
    rating.set("id", UserRelatedInfo::makeId(userID, productId));
    rating.set("productID", productId);
    rating.set("rate", userRating.value_or(0));
    const auto now = formattedTimeStamp();
    rating.set("createdAt", now);
    rating.set("updatedAt", now);
    rating.set("needUpdate", updateServer);
    return rating;
}

void UserRelatedInfo::syncFavorite(bool isFavorite, const std::string& productId) const {
    auto record = *this;
    record.setLink("favorite", makeProductValue<FavoriteProduct>("isFavorite", isFavorite, productId, false));
}

void UserRelatedInfo::syncComment(const std::string& comment, const std::string& productId) const {
    auto hub = *this;
    hub.setLink("comment", makeProductValue<Comment>("text", comment, productId, false));
}

// --- Local operations ----------------------------------------------------------------------------

namespace Manager {

std::optional<UserRelatedInfo> getUserRelatedInfo(std::string_view productId) {
    const auto user = DBGetCurrentUser(true);
    if (!user) return std::nullopt;
    for (const auto& info : user->userRelatedInfo()) {
        if (info.productId() == productId) return info;
    }
    const auto database = getLocalDB(false);
    if (!database) return std::nullopt;
    auto stored = database->object<UserRelatedInfo>(db::Value(UserRelatedInfo::makeId(user->userID(), productId)));
    if (!stored) return std::nullopt;
    localRealmWriter([&] { appendUnlessListed(*user, *stored); });
    return stored;
}

std::vector<FavoriteProduct> getFavoriteProducts() {
    std::vector<FavoriteProduct> favorites;
    const auto user = DBGetCurrentUser(true);
    if (!user) return favorites;
    for (const auto& info : user->userRelatedInfo()) {
        if (auto favorite = info.favorite(); favorite && favorite->isFavorite()) favorites.push_back(*favorite);
    }
    return favorites;
}

std::vector<std::string> getFavoriteProductsIds() {
    std::vector<std::string> ids;
    for (const auto& favorite : getFavoriteProducts()) ids.push_back(favorite.productId());
    return ids;
}

void setComment(const std::string& commentText, const std::string& productId, bool callAPI, CommentUploadAnswer answered) {
    if (callAPI) {
        fireAnswered([&](RatingAPILayerProtocol& layer) { return layer.updateComment(commentText, productId); },
                     std::move(answered));
    }
    if (!getLocalDB(false)) return;
    const auto info = getUserRelatedInfo(productId);
    if (const auto comment = info ? info->comment() : std::nullopt) {
        storeEdit(*comment, "text", commentText);
        return;
    }
    linkIntoHub(productId, "comment", makeProductValue<Comment>("text", commentText, productId, true));
}

void deleteComment(const std::string& productId, CommentUploadAnswer answered) {
    if (!getLocalDB(false)) return;
    const auto info = getUserRelatedInfo(productId);
    const auto comment = info ? info->comment() : std::nullopt;
    if (!comment) return;
    localRealmWriter([&] {
        auto record = *comment;
        record.set("text", std::string());
        record.set("needUpdate", true);
    });
    fireAnswered([&](RatingAPILayerProtocol& layer) { return layer.updateComment(std::string(), productId); },
                 std::move(answered));
}

void setFavorite(bool isFavorite, const std::string& productId, bool callAPI) {
    if (callAPI) {
        fire([&](RatingAPILayerProtocol& layer) { return isFavorite ? layer.favor(productId) : layer.disfavor(productId); });
    }
    if (!getLocalDB(false)) return;
    const auto info = getUserRelatedInfo(productId);
    if (const auto favorite = info ? info->favorite() : std::nullopt) {
        storeEdit(*favorite, "isFavorite", isFavorite);
        return;
    }
    linkIntoHub(productId, "favorite", makeProductValue<FavoriteProduct>("isFavorite", isFavorite, productId, true));
}

void saveUserRating(const std::string& productId, std::int64_t rating, bool updateServer) {
    const auto info = getUserRelatedInfo(productId);
    const auto database = getLocalDB(false);
    if (!database) return;
    if (const auto existing = info ? info->rating() : std::nullopt) {
        localRealmWriter([&] {
            auto record = *existing;
            record.set("updatedAt", formattedTimeStamp());
            record.set("rate", rating);
            record.set("needUpdate", updateServer);
        });
        return;
    }
    const auto user = DBGetCurrentUser(true);
    if (!user) return;
    const auto hub = UserRelatedInfoManager::getUserRelatedInfoOrCreate(productId, false);
    if (!hub) return;
    auto stored = database->object<Rating>(db::Value(UserRelatedInfo::makeId(user->userID(), productId)));
    localRealmWriterWithRealm([&](db::Database& connection) {
        Rating record = stored ? *stored : Rating::make(user->userID(), productId, rating, updateServer);
        if (stored) {
            record.set("rate", rating);
            record.set("needUpdate", updateServer);
        }
        auto linked = *hub;
        linked.setLink("rating", record);
        storeHub(connection, *user, linked);
    });
}

}  // namespace Manager

namespace {

template <class Record>
void linkIntoHub(const std::string& productId, const char* link, const Record& value) {
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) return;
    const auto hub = UserRelatedInfoManager::getUserRelatedInfoOrCreate(productId, false);
    if (!hub) return;
    localRealmWriterWithRealm([&](db::Database& database) {
        auto record = *hub;
        record.setLink(link, value);
        storeHub(database, *user, record);
    });
}

}  // namespace

// --- Sync ----------------------------------------------------------------------------------------

std::optional<UserRelatedInfo> UserRelatedInfoManager::getUserRelatedInfoOrCreate(const std::string& productId,
                                                                                  bool setRefreshed) {
    const auto user = Manager::DBGetCurrentUser(true);
    const auto database = Manager::getLocalDB(false);
    if (!user || !database) return std::nullopt;
    if (auto found = Manager::getUserRelatedInfo(productId)) {
        if (setRefreshed) setRefreshedTimestamp(productId);
        return found;
    }
    UserRelatedInfo info;
    info.set("id", UserRelatedInfo::makeId(user->userID(), productId));
    info.set("productId", productId);
    setRefreshedTimestamp(productId);
    localRealmWriterWithRealm([&](db::Database& connection) { storeHub(connection, *user, info); });
    return info;
}

void UserRelatedInfoManager::setRefreshedTimestamp(std::string_view productId) {
    Manager::defaultsSave(Json(iso8601TimeStamp()), "userRelatedInfoRefreshedTimestampFor-" + std::string(productId),
                          DataStorageIdentificators::data);
}

void UserRelatedInfoManager::sync(const Json& data) {
    if (data.is_object()) {
        for (const auto& [productId, entry] : data.items()) {
            if (!entry.is_object()) continue;
            const auto member = [&](const char* key) -> const Json* {
                const auto it = entry.find(key);
                return it == entry.end() ? nullptr : &*it;
            };
            const Json* rateValue = member("rate");
            const std::int64_t rate = rateValue && rateValue->is_number_integer() ? rateValue->get<std::int64_t>() : -1;
            const Json* average = member("rateAvg");
            const double rateAvg = average && average->is_number() ? average->get<double>() : 0;
            const Json* countValue = member("rateCount");
            const std::int64_t rateCount =
                countValue && countValue->is_number_integer() ? countValue->get<std::int64_t>() : 0;
            const Json* favoriteValue = member("isFavorite");
            const bool isFavorite =
                favoriteValue && favoriteValue->is_number_integer() && favoriteValue->get<std::int64_t>() == 1;
            const Json* commentValue = member("comment");
            const std::optional<std::string> comment =
                commentValue && commentValue->is_string() ? std::optional(commentValue->get<std::string>()) : std::nullopt;

            Manager::updateAverageRatingData(productId, rateAvg, rateCount);
            const auto hub = getUserRelatedInfoOrCreate(productId, true);
            if (!hub) continue;
            if (!hub->favorite()) localRealmWriter([&] { hub->syncFavorite(isFavorite, productId); });
            if (comment && !hub->comment()) localRealmWriter([&] { hub->syncComment(*comment, productId); });
            // A rating changed on the device and not yet sent wins over the server's.
            if (const auto local = hub->rating(); local && local->needUpdate()) continue;
            Manager::saveUserRating(productId, rate, false);
        }
    }
    sendLocalDataToServer();
}

void UserRelatedInfoManager::sendLocalDataToServer() {
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) return;
    Json entries = Json::object();
    for (const auto& info : user->userRelatedInfo()) {
        const auto comment = info.comment();
        const auto rating = info.rating();
        const auto favorite = info.favorite();
        const bool pending = (comment && comment->needUpdate()) || (rating && rating->needUpdate()) ||
                             (favorite && favorite->needUpdate());
        if (!pending) continue;
        Json entry = Json::object();
        if (comment) entry["comment"] = comment->text();
        // -1 means "no rating": it is never sent as one.
        if (rating && rating->rate() != -1) entry["rate"] = rating->rate();
        if (favorite) entry["isFavorite"] = favorite->isFavorite();
        entries[info.productId()] = std::move(entry);
    }
    if (entries.empty()) return;
    fire([&](RatingAPILayerProtocol& layer) { return layer.multiUpdate(Json{{"rates", entries}}); });
}

void UserRelatedInfoManager::update(const Json& data) {
    if (!data.is_object()) return;
    const auto rates = data.find("rates");
    if (rates == data.end() || !rates->is_object()) return;
    if (!Manager::getLocalDB(false)) return;
    for (const auto& [productId, sent] : rates->items()) {
        const auto hub = getUserRelatedInfoOrCreate(productId, false);
        if (!hub) continue;
        setRefreshedTimestamp(productId);
        // Only the values the server has now: one changed after the upload was built stays pending.
        const auto same = [&](const char* key, const Json& current) {
            const auto it = sent.find(key);
            return sent.is_object() && it != sent.end() && *it == current;
        };
        if (auto comment = hub->comment(); comment && same("comment", Json(comment->text()))) {
            localRealmWriter([&] { comment->set("needUpdate", false); });
        }
        if (auto favorite = hub->favorite(); favorite && same("isFavorite", Json(favorite->isFavorite()))) {
            localRealmWriter([&] { favorite->set("needUpdate", false); });
        }
        if (auto rating = hub->rating(); rating && same("rate", Json(rating->rate()))) {
            localRealmWriter([&] { rating->set("needUpdate", false); });
        }
    }
}

}  // namespace kartova

#include "kartova/api/DefaultRatingAPILayer.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/api/LoadAndStore.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "net/ParameterEncoding.hpp"

#include <nlohmann/json.hpp>

namespace kartova {
namespace {

using Unit = rx::Unit;
using Out = rx::Observer<Unit, KovaError>;

std::optional<KovaError> syncRatings(const Json& ratings) {
    if (!ratings.is_object()) return KovaError::badServerResponse();
    UserRelatedInfoManager::sync(ratings);
    return std::nullopt;
}

// Confirms the local comment when it still holds the text that was sent.
void saveComment(const std::string& sent, const std::string& productId) {
    dispatch::DispatchQueue::main().async([sent, productId] {
        if (!Manager::getLocalDB(false)) return;
        const auto info = Manager::getUserRelatedInfo(productId);
        const auto comment = info ? info->comment() : std::nullopt;
        if (!comment || comment->text() != sent) return;
        localRealmWriter([&] {
            auto record = *comment;
            record.set("needUpdate", false);
        });
    });
}

void saveFavor(bool favor, const std::string& productId) {
    dispatch::DispatchQueue::main().async([favor, productId] {
        const auto info = Manager::getUserRelatedInfo(productId);
        const auto favorite = info ? info->favorite() : std::nullopt;
        const bool current = favorite && favorite->isFavorite();
        if (current != favor) Manager::setFavorite(favor, productId, false);
    });
}

}  // namespace

// --- Requests ----------------------------------------------------------------------------------

DefaultRatingRequests DefaultRatingRequests::getRating(std::string productId) {
    return {Case::getRating, std::move(productId), nullptr};
}
DefaultRatingRequests DefaultRatingRequests::updateRating(std::int64_t rating, std::string productId) {
    return {Case::updateRating, std::move(productId), Json{{"rate", rating}}};
}
DefaultRatingRequests DefaultRatingRequests::updateComment(std::optional<std::string> comment, std::string productId) {
    return {Case::updateComment, std::move(productId), Json{{"comment", comment.value_or(std::string())}}};
}
DefaultRatingRequests DefaultRatingRequests::multiUpdate(Json objects) {
    return {Case::multiUpdate, std::string(), std::move(objects)};
}
DefaultRatingRequests DefaultRatingRequests::favor(std::string productId) {
    return {Case::favor, std::move(productId), nullptr};
}
DefaultRatingRequests DefaultRatingRequests::disfavor(std::string productId) {
    return {Case::disfavor, std::move(productId), nullptr};
}
DefaultRatingRequests DefaultRatingRequests::getAllRatings() { return {Case::getAllRatings, std::string(), nullptr}; }

std::string DefaultRatingRequests::path() const {
    const auto id = pathSegment(productId_);
    switch (case_) {
        case Case::getRating: return "products/rate/" + id;
        case Case::updateRating: return "products/" + id + "/rate";
        case Case::updateComment: return "products/" + id + "/comment";
        case Case::multiUpdate: return "products/multi/rate";
        case Case::favor:
        case Case::disfavor: return "products/" + id + "/favorite";
        case Case::getAllRatings: return "products/rate";
    }
    return "products/rate";
}

net::HttpMethod DefaultRatingRequests::requestMethod() const {
    switch (case_) {
        case Case::updateRating:
        case Case::multiUpdate: return net::HttpMethod::put;
        case Case::updateComment: return net::HttpMethod::post;
        case Case::disfavor: return net::HttpMethod::del;
        case Case::getRating:
        case Case::favor:
        case Case::getAllRatings: return net::HttpMethod::get;
    }
    return net::HttpMethod::get;
}

net::ParameterEncoding DefaultRatingRequests::encoding() const { return net::ParameterEncoding::json; }

net::Request DefaultRatingRequests::asURLRequest() const {
    auto request = URLRequestParameters::asURLRequest();
    request.timeout = timeout;
    // Only reads may be answered from the cache; a repeated favourite must reach the server.
    const bool read = case_ == Case::getRating || case_ == Case::getAllRatings;
    request.cachePolicy = read ? net::CachePolicy::useProtocolCachePolicy : net::CachePolicy::reloadIgnoringLocalCacheData;
    return request;
}

// --- Layer ---------------------------------------------------------------------------------------

Json DefaultRatingAPILayer::uniqueRatingToMultiStructure(const Json& rating) {
    std::string key = "-1";
    if (rating.is_object()) {
        if (const auto it = rating.find("objectId"); it != rating.end() && it->is_string()) key = it->get<std::string>();
    }
    return Json{{key, rating}};
}

rx::SignalProducer<rx::Unit, KovaError> DefaultRatingAPILayer::multiUpdate(Json objects) {
    return loadAndStore<Unit>(DefaultRatingRequests::multiUpdate(objects), [objects](const Json&, const Out&) {
        UserRelatedInfoManager::update(objects);
        return std::optional<KovaError>();
    });
}

rx::SignalProducer<rx::Unit, KovaError> DefaultRatingAPILayer::getAllRatings() {
    return loadAndStore<Unit>(DefaultRatingRequests::getAllRatings(),
                              [](const Json& payload, const Out&) { return syncRatings(payload); });
}

rx::SignalProducer<rx::Unit, KovaError> DefaultRatingAPILayer::getRating(std::string productId) {
    return loadAndStore<Unit>(DefaultRatingRequests::getRating(std::move(productId)), [](const Json& payload, const Out&) {
        if (!payload.is_object()) return std::optional<KovaError>(KovaError::badServerResponse());
        return syncRatings(uniqueRatingToMultiStructure(payload));
    });
}

rx::SignalProducer<rx::Unit, KovaError> DefaultRatingAPILayer::updateRating(std::int64_t rating, std::string productId) {
    return loadAndStore<Unit>(DefaultRatingRequests::updateRating(rating, std::move(productId)),
                              [](const Json& payload, const Out&) {
                                  if (!payload.is_object()) return std::optional<KovaError>(KovaError::badServerResponse());
                                  return syncRatings(uniqueRatingToMultiStructure(payload));
                              });
}

rx::SignalProducer<rx::Unit, KovaError> DefaultRatingAPILayer::updateComment(std::optional<std::string> comment,
                                                                             std::string productId) {
    const auto sent = comment.value_or(std::string());
    return loadAndStore<Unit>(DefaultRatingRequests::updateComment(std::move(comment), productId),
                              [sent, productId](const Json&, const Out&) {
                                  saveComment(sent, productId);
                                  return std::optional<KovaError>();
                              });
}

rx::SignalProducer<rx::Unit, KovaError> DefaultRatingAPILayer::favor(std::string productId) {
    return loadAndStore<Unit>(DefaultRatingRequests::favor(productId), [productId](const Json&, const Out&) {
        saveFavor(true, productId);
        return std::optional<KovaError>();
    });
}

rx::SignalProducer<rx::Unit, KovaError> DefaultRatingAPILayer::disfavor(std::string productId) {
    return loadAndStore<Unit>(DefaultRatingRequests::disfavor(productId), [productId](const Json&, const Out&) {
        saveFavor(false, productId);
        return std::optional<KovaError>();
    });
}

}  // namespace kartova

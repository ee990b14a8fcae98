#include "kartova/api/DefaultSmartShelfAPILayer.hpp"

#include "kartova/api/ApiRequest.hpp"
#include "kartova/backend/HttpClient.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"

namespace kartova {
namespace {

using Ids = std::vector<std::string>;

ApiRequest getShelfRequest(std::optional<std::int64_t> shelfSize) {
    Json query = Json::object();
    if (shelfSize) query["shelfSize"] = *shelfSize;
    return ApiRequest(net::HttpMethod::get, "profile/shelf", std::move(query));
}

std::optional<Ids> asTexts(const Json& payload) {
    if (!payload.is_array()) return std::nullopt;
    Ids ids;
    ids.reserve(payload.size());
    for (const auto& id : payload) {
        if (!id.is_string()) return std::nullopt;
        ids.push_back(id.get<std::string>());
    }
    return ids;
}

}  // namespace

rx::SignalProducer<rx::Unit, KovaError> DefaultSmartShelfAPILayer::getRank() {
    return HttpClient::shared()
        .load(ApiRequest(net::HttpMethod::get, "profile/rank"))
        .map([](const Json&) { return rx::Unit{}; });
}

rx::SignalProducer<std::vector<std::string>, KovaError> DefaultSmartShelfAPILayer::getShelf(
    std::optional<std::int64_t> shelfSize) {
    // A retailer subclass's saveProductIds is the one used.
    return HttpClient::shared().load(getShelfRequest(shelfSize)).flatMap(rx::FlattenStrategy::latest, [layer = weak_from_this()](const Json& payload) {
        const auto self = layer.lock();
        if (!self) return rx::SignalProducer<Ids, KovaError>::empty();
        auto ids = asTexts(payload);
        if (!ids) return rx::SignalProducer<Ids, KovaError>::error(KovaError::badServerResponse());
        return self->saveProductIds(std::move(*ids)).promoteError<KovaError>();
    });
}

rx::SignalProducer<std::vector<std::string>, rx::NoError> DefaultSmartShelfAPILayer::saveProductIds(
    std::vector<std::string> ids) {
    return rx::SignalProducer<Ids, rx::NoError>([ids = std::move(ids)](const auto& observer, const auto&) {
        if (auto database = Manager::getLocalDB(false)) {
            // A failed write keeps the previous shelf; the caller still gets the server's ids.
            database->write([&] {
                database->deleteAll<SmartShelf>();
                Json record = Json::object();
                record["productIds"] = ids;
                database->create(SmartShelf::schema().className(), record);
            });
        }
        observer.sendValue(ids);
        observer.sendCompleted();
    });
}

}  // namespace kartova

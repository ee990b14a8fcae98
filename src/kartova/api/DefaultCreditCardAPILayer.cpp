#include "kartova/api/DefaultCreditCardAPILayer.hpp"

#include "kartova/api/ApiRequest.hpp"
#include "kartova/api/HttpClient.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/UserCreditCard.hpp"

namespace kartova {

rx::SignalProducer<std::string, KovaError> DefaultCreditCardAPILayer::validateURL(std::optional<std::int64_t> id) {
    // The card id travels only in the query, never in the path.
    Json query = Json::object();
    if (id) query["cid"] = *id;
    return HttpClient::shared()
        .load(ApiRequest(net::HttpMethod::get, "creditCards/validate", std::move(query)))
        .flatMap(rx::FlattenStrategy::latest, [](const Json& payload) {
            const auto url = payload.is_object() ? payload.find("url") : payload.end();
            if (url == payload.end() || !url->is_string()) {
                return rx::SignalProducer<std::string, KovaError>::error(KovaError::badServerResponse());
            }
            return rx::SignalProducer<std::string, KovaError>::value(url->get<std::string>());
        });
}

rx::SignalProducer<rx::Unit, KovaError> DefaultCreditCardAPILayer::deleteCard(std::int64_t id) {
    return HttpClient::shared()
        .load(ApiRequest(net::HttpMethod::del, "creditCards/" + std::to_string(id)))
        .flatMap(rx::FlattenStrategy::latest, [id](const Json&) {
            return rx::SignalProducer<rx::Unit, KovaError>([id](const auto& observer, const auto&) {
                // A card that is not stored here, or no database, is not an error: the server
                // has deleted it.
                if (auto database = Manager::getLocalDB(false)) {
                    if (auto card = database->object<UserCreditCard>(id)) {
                        database->write([&] { database->remove(*card); });
                    }
                }
                observer.sendCompleted();
            });
        });
}

}  // namespace kartova

#include "kartova/api/DefaultCreditCardAPILayer.hpp"

#include "kartova/api/ApiRequest.hpp"
#include "kartova/backend/HttpClient.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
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

rx::SignalProducer<std::int64_t, KovaError> DefaultCreditCardAPILayer::create(const NewCreditCard& card) {
    Json body = {{"firstName", card.firstName},   {"lastName", card.lastName},
                 {"cardNumber", card.cardNumber}, {"cvv", card.cvv},
                 {"expirationDate", card.expirationDate}};
    if (!card.idNumber.empty()) body["idNumber"] = card.idNumber;
    return HttpClient::shared()
        .load(ApiRequest(net::HttpMethod::post, "creditCards", std::move(body)))
        .flatMap(rx::FlattenStrategy::latest, [](const Json& payload) {
            return rx::SignalProducer<std::int64_t, KovaError>([payload](const auto& observer, const auto&) {
                const auto id = payload.is_object() ? payload.find("id") : payload.end();
                if (id == payload.end() || !id->is_number_integer()) {
                    observer.sendFailed(KovaError::badServerResponse());
                    return;
                }
                const auto cardId = id->template get<std::int64_t>();
                if (auto database = Manager::getLocalDB(false)) {
                    database->write([&] {
                        const auto stored =
                            UserCreditCard(database->create(UserCreditCard::schema().className(), payload, db::UpdatePolicy::all));
                        if (auto user = Manager::DBGetCurrentUser(false, database.get())) {
                            bool listed = false;
                            for (const auto& held : user->creditCards()) listed = listed || held.id() == cardId;
                            if (!listed) user->creditCards().append(stored);
                        }
                    });
                }
                observer.sendValue(cardId);
                observer.sendCompleted();
            });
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
                        database->write([&] {
                            // The server forgets an active card it deletes; so does the device,
                            // rather than keep naming a card that is gone.
                            const auto user = Manager::DBGetCurrentUser(false, database.get());
                            auto active = user ? user->active() : std::nullopt;
                            if (active && active->creditCard() == id) active->setValue("creditCard", db::Value());
                            database->remove(*card);
                        });
                    }
                }
                observer.sendCompleted();
            });
        });
}

}  // namespace kartova

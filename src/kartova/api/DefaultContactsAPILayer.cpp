#include "kartova/api/DefaultContactsAPILayer.hpp"

#include "kartova/api/ApiRequest.hpp"
#include "kartova/backend/HttpClient.hpp"
#include "kartova/user/Contact.hpp"
#include "kartova/user/PhoneNumbers.hpp"

namespace kartova {

using Users = std::vector<DefaultExternalUser>;

rx::SignalProducer<Users, KovaError> DefaultContactsAPILayer::check(const std::vector<Contact>& contacts) {
    // Every contact's number is sent, equal numbers included; ones that do not read are dropped.
    Json phones = Json::array();
    for (const auto& contact : contacts) {
        if (auto phone = formatPhoneNumber(contact.phoneNumber(), PhoneNumberFormat::E164)) phones.push_back(*phone);
    }
    return HttpClient::shared()
        .load(ApiRequest(net::HttpMethod::post, "contact/checkUsers", Json{{"mobilePhones", std::move(phones)}}))
        .flatMap(rx::FlattenStrategy::latest, [](const Json& payload) {
            if (!payload.is_array()) return rx::SignalProducer<Users, KovaError>::error(KovaError::badServerResponse());
            std::vector<Json> objects;
            for (const auto& element : payload) {
                if (!element.is_object()) return rx::SignalProducer<Users, KovaError>::error(KovaError::badServerResponse());
                objects.push_back(element);
            }
            return save(objects);
        });
}

rx::SignalProducer<Users, KovaError> DefaultContactsAPILayer::save(const std::vector<Json>& contacts) {
    Users users;
    users.reserve(contacts.size());
    for (const auto& contact : contacts) users.push_back(DefaultExternalUser::parseToClass(contact));
    return rx::SignalProducer<Users, KovaError>::value(std::move(users));
}

}  // namespace kartova

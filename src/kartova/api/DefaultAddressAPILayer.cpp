#include "kartova/api/DefaultAddressAPILayer.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/api/LoadAndStore.hpp"
#include "kartova/api/RecordSerialization.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/util/Utilities.hpp"

#include <nlohmann/json.hpp>

namespace kartova {
namespace {

using Unit = rx::Unit;

std::string textForm(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "-1";
    return value.dump();
}

std::optional<KovaError> saveAddresses(const Json& payload) {
    if (!payload.is_array()) return KovaError::badServerResponse();
    localRealmWriterWithRealm([&](db::Database& database) {
        database.deleteAll<UserAddress>();
        const auto& userType = ActiveSlots::dataCustomizationLayer()->getUserType();
        const auto owner = database.objects(userType.className()).first();
        for (const auto& address : payload) {
            if (!address.is_object()) continue;
            auto record = database.create(UserAddress::schema().className(), address, db::UpdatePolicy::all);
            if (!owner.isNull()) KartovaUser(owner).addresses().append(UserAddress(record));
        }
    });
    return std::nullopt;
}

}  // namespace

std::string_view toString(AddressSearchTerm term) {
    switch (term) {
        case AddressSearchTerm::city: return "city";
        case AddressSearchTerm::street: return "street";
        case AddressSearchTerm::house: return "house";
    }
    return "city";
}

Json AutoCompleteAddressData::toParameters() const {
    return Json{{"city", city},
                {"street", street},
                {"house", house},
                {"searchField", searchField},
                {"searchTerm", std::string(toString(searchTerm))}};
}

AddressError AddressError::from(const KovaError& error) {
    return {error.title, error.message, error.code == 409 ? AddressErrorType::addressExists : AddressErrorType::unknown};
}

// --- Requests ----------------------------------------------------------------------------------

DefaultAddressRequests DefaultAddressRequests::create(Json address) { return {Case::create, {}, std::move(address)}; }

DefaultAddressRequests DefaultAddressRequests::removeAddress(std::int64_t id) {
    return {Case::removeAddress, std::to_string(id), nullptr};
}

DefaultAddressRequests DefaultAddressRequests::update(Json address) {
    std::string id = "-1";
    if (address.is_object()) {
        if (const auto it = address.find("addressId"); it != address.end()) id = textForm(*it);
    }
    return {Case::update, std::move(id), std::move(address)};
}

DefaultAddressRequests DefaultAddressRequests::fetchAllAddresses() { return {Case::fetchAllAddresses, {}, nullptr}; }

DefaultAddressRequests DefaultAddressRequests::autocomplete(const AutoCompleteAddressData& data) {
    return {Case::autocomplete, {}, data.toParameters()};
}

std::string DefaultAddressRequests::path() const {
    switch (case_) {
        case Case::create:
        case Case::fetchAllAddresses: return "addresses";
        case Case::getAddress:
        case Case::removeAddress:
        case Case::update: return "addresses/" + pathSegment(id_);
        case Case::validateAddress: return "addresses/validate";
        case Case::autocomplete: return "addresses/autocomplete";
        case Case::getAddressBy: return "profile/address/zip/" + pathSegment(id_);
    }
    return "addresses";
}

net::HttpMethod DefaultAddressRequests::requestMethod() const {
    switch (case_) {
        case Case::create:
        case Case::validateAddress:
        case Case::autocomplete: return net::HttpMethod::post;
        case Case::removeAddress: return net::HttpMethod::del;
        case Case::update: return net::HttpMethod::put;
        case Case::getAddress:
        case Case::getAddressBy:
        case Case::fetchAllAddresses: return net::HttpMethod::get;
    }
    return net::HttpMethod::get;
}

// --- Layer ---------------------------------------------------------------------------------------

rx::SignalProducer<rx::Unit, KovaError> DefaultAddressAPILayer::fetchAllAddresses() {
    return loadAndStore<Unit>(DefaultAddressRequests::fetchAllAddresses(),
                              [](const Json& payload, const rx::Observer<Unit, KovaError>&) { return saveAddresses(payload); });
}

rx::SignalProducer<std::int64_t, AddressError> DefaultAddressAPILayer::create(const UserAddress& address) {
    auto stored = loadAndStore<std::int64_t>(
        DefaultAddressRequests::create(toDictionary(address)),
        [](const Json& payload, const rx::Observer<std::int64_t, KovaError>& out) -> std::optional<KovaError> {
            const auto id = payload.is_object() ? payload.find("addressId") : payload.end();
            if (!payload.is_object() || id == payload.end() || !id->is_number_integer()) {
                return KovaError::badServerResponse();
            }
            localRealmWriterWithRealm([&](db::Database& database) {
                const UserAddress stored(database.create(UserAddress::schema().className(), payload, db::UpdatePolicy::all));
                // The server keeps it with the account: it joins the user's own list too.
                if (auto user = Manager::DBGetCurrentUser(false, &database); user && !user->getAddress(stored.addressId())) {
                    user->addresses().append(stored);
                }
            });
            out.sendValue(id->get<std::int64_t>());
            return std::nullopt;
        });
    return stored.mapError([](const KovaError& error) { return AddressError::from(error); });
}

rx::SignalProducer<rx::Unit, KovaError> DefaultAddressAPILayer::update(const UserAddress& address) {
    const auto addressId = address.addressId();
    return loadAndStore<Unit>(DefaultAddressRequests::update(toDictionary(address)),
                              [addressId](const Json&, const rx::Observer<Unit, KovaError>& out) {
                                  localRealmWriterWithRealm([&](db::Database& database) {
                                      database.create(UserAddress::schema().className(),
                                                      Json{{"addressId", addressId}, {"needUpdate", false}},
                                                      db::UpdatePolicy::all);
                                  });
                                  out.sendValue(Unit{});
                                  return std::optional<KovaError>();
                              });
}

rx::SignalProducer<rx::Unit, KovaError> DefaultAddressAPILayer::removeAddress(std::int64_t addressId) {
    return loadAndStore<Unit>(DefaultAddressRequests::removeAddress(addressId),
                              [addressId](const Json&, const rx::Observer<Unit, KovaError>&) {
                                  localRealmWriterWithRealm([&](db::Database& database) {
                                      if (auto record = database.object<UserAddress>(db::Value(addressId))) {
                                          database.remove(*record);
                                      }
                                      // As on the server, the active choice does not outlive its
                                      // address: no id is left naming a record that is gone.
                                      const auto user = Manager::DBGetCurrentUser(false, &database);
                                      if (auto active = user ? user->active() : std::nullopt;
                                          active && active->address() == addressId) {
                                          active->set("address", db::Value());
                                      }
                                  });
                                  return std::optional<KovaError>();
                              });
}

AddressHints DefaultAddressAPILayer::parseToHints(const Json& answer, AddressSearchTerm searchTerm) {
    AddressHints hints{{}, std::string(toString(searchTerm)), std::nullopt};
    for (const auto& object : answer) {
        if (!object.is_object()) continue;
        const auto value = object.find("value");
        if (value != object.end() && value->is_string() && !value->get_ref<const std::string&>().empty()) {
            hints.suggestions.push_back(value->get<std::string>());
        }
    }
    if (!answer.empty() && answer.front().is_object()) {
        const auto& first = answer.front();
        const auto streets = first.find("hasStreets");
        const auto numbers = first.find("hasNumbers");
        if (streets != first.end() && numbers != first.end() && streets->is_boolean() && numbers->is_boolean()) {
            hints.indicators = CityIndicators{streets->get<bool>(), numbers->get<bool>()};
        }
    }
    return hints;
}

rx::SignalProducer<AddressHints, KovaError> DefaultAddressAPILayer::autocomplete(const AutoCompleteAddressData& data) {
    return loadAndStore<AddressHints>(
        DefaultAddressRequests::autocomplete(data),
        [term = data.searchTerm](const Json& payload, const rx::Observer<AddressHints, KovaError>& out) {
            if (!payload.is_array()) return std::optional<KovaError>(KovaError::badServerResponse());
            out.sendValue(parseToHints(payload, term));
            return std::optional<KovaError>();
        });
}

rx::SignalProducer<AddressHints, KovaError> DefaultAddressAPILayer::autocompleteUnfailable(
    const AutoCompleteAddressData& data) {
    return autocomplete(data).flatMapError(
        [](const KovaError&) { return rx::SignalProducer<AddressHints, KovaError>::empty(); });
}

void DefaultAddressAPILayer::validateAddress(const Json& /*parameters*/, ValidationCompletion completion) {
    if (!completion) return;
    PlatformError error;
    error.domain = "kartova.address";
    error.code = -1;
    error.localizedDescription = "Address validation is not available";
    dispatch::DispatchQueue::main().async(
        [completion = std::move(completion), error] { completion(false, std::nullopt, error); });
}

}  // namespace kartova

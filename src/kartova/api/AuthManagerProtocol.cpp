#include "kartova/api/AuthManagerProtocol.hpp"

#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include <nlohmann/json.hpp>

namespace kartova {
namespace {

Json emptyForm() { return Json{{"subscription", Json::object()}, {"profile", Json::object()}}; }

// The object under `key`, or null when missing or of another kind.
const Json* objectMember(const Json& json, const char* key) {
    if (!json.is_object()) return nullptr;
    const auto it = json.find(key);
    return it != json.end() && it->is_object() ? &*it : nullptr;
}

// `into` += `from`: every key of `from` set on `into`, `from` winning.
void merge(Json& into, const Json& from) {
    for (const auto& [key, value] : from.items()) into[key] = value;
}

}  // namespace

AuthManagerProtocol::AuthManagerProtocol() : registrationData_(emptyForm()), localDict_(Json::object()) {}

AuthManagerProtocol::~AuthManagerProtocol() = default;

std::optional<Json> AuthManagerProtocol::profile() const {
    if (const auto* found = objectMember(registrationData_, "profile")) return *found;
    return std::nullopt;
}

void AuthManagerProtocol::setProfile(std::optional<Json> profile) {
    if (profile) {
        form()["profile"] = std::move(*profile);
    } else if (registrationData_.is_object()) {
        registrationData_.erase("profile");
    }
}

std::optional<Json> AuthManagerProtocol::subscriptions() const {
    const auto* found = objectMember(registrationData_, "profile");
    if (found) found = objectMember(*found, "subscription");
    if (found) return *found;
    return std::nullopt;
}

void AuthManagerProtocol::setSubscriptions(std::optional<Json> subscriptions) {
    auto stored = profile();
    if (!stored) return;
    if (subscriptions) {
        (*stored)["subscription"] = std::move(*subscriptions);
    } else {
        stored->erase("subscription");
    }
    setProfile(std::move(stored));
}

void AuthManagerProtocol::setFirstName(const std::string& firstName, const std::string& lastName) {
    auto stored = profile();
    if (!stored) return;
    merge(*stored, Json{{"firstName", firstName}, {"lastName", lastName}});
    setProfile(std::move(stored));
}

void AuthManagerProtocol::setSubscriptions() {
    const auto fromPlatform = Manager::defaultsGetAny("subscriptions", DataStorageIdentificators::platform);
    if (!fromPlatform || !fromPlatform->is_object()) return;
    auto current = subscriptions();
    if (!current) return;
    merge(*current, *fromPlatform);
    setSubscriptions(std::move(current));
}

void AuthManagerProtocol::setAddress(Json address) { form()["address"] = std::move(address); }

void AuthManagerProtocol::setCheckState(bool checkState) {
    if (!localDict_.is_object()) localDict_ = Json::object();
    localDict_["checkState"] = checkState;
}

void AuthManagerProtocol::setUsername(const std::string& username, const std::string& password) {
    form()["username"] = username;
    form()["password"] = password;
}

void AuthManagerProtocol::setPhoneNumber(const std::string& phoneNumber) {
    form()["phoneNumber"] = phoneNumber;
}

void AuthManagerProtocol::setEmail(const std::string& email) { form()["email"] = email; }

void AuthManagerProtocol::setAccountUsername(const std::string& username, const std::string& password) {
    form()["account"] = Json{{"username", username}, {"password", password}};
}

void AuthManagerProtocol::setPassword(const std::string& password, const std::string& firstName,
                                      const std::string& lastName, const std::string& membership) {
    auto stored = profile();
    if (!stored) return;
    merge(*stored, Json{{"firstName", firstName}, {"lastName", lastName}});
    // The identity number the shopper gave goes with the sign-up; none leaves an earlier one out.
    if (membership.empty()) {
        stored->erase("membership");
    } else {
        (*stored)["membership"] = membership;
    }
    const auto phone = registrationData_.find("phoneNumber");
    if (phone != registrationData_.end()) (*stored)["phoneNumber"] = *phone;
    const auto email = registrationData_.find("email");
    const bool hasEmail = email != registrationData_.end();
    if (hasEmail) (*stored)["email"] = *email;
    Json account = Json::object();
    if (hasEmail) account["username"] = *email;
    account["password"] = password;
    setProfile(std::move(stored));
    registrationData_["account"] = std::move(account);
}

Json& AuthManagerProtocol::form() {
    // A screen may have replaced the whole form with something else; writing needs an object.
    if (!registrationData_.is_object()) registrationData_ = Json::object();
    return registrationData_;
}

void AuthManagerProtocol::resetRegistrationData() { registrationData_ = emptyForm(); }

void AuthManagerProtocol::forgetPasswords() {
    if (!registrationData_.is_object()) return;
    registrationData_.erase("password");
    if (const auto account = registrationData_.find("account"); account != registrationData_.end() &&
                                                                 account->is_object()) {
        account->erase("password");
    }
}

}  // namespace kartova

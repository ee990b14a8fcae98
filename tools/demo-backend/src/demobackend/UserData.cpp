#include "demobackend/UserData.hpp"

#include <chrono>
#include <ctime>

namespace kartova::demo::userdata {

std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+0000", &utc);
    return text;
}

Json& section(DemoUser& user, const char* name) {
    auto& value = user.data[name];
    if (value.is_null()) {
        const std::string_view key = name;
        const bool list = key == kAddresses || key == kCreditCards || key == kMemberships;
        value = list ? Json::array() : Json::object();
    }
    return value;
}

Json& profileOf(DemoUser& user) {
    auto& owner = section(user, kProfile);
    auto& profile = owner["profile"];
    if (profile.is_object()) return profile;
    profile = Json{{"externalId", std::to_string(user.id)}, {"userId", user.id}};
    if (user.username.find('@') != std::string::npos) profile["email"] = user.username;
    if (!user.phone.empty()) profile["phone"] = user.phone;
    // The registration's names and dates, as the sign-up screens sent them.
    for (const char* key : {"firstName", "middleName", "lastName", "birthDate", "gender"}) {
        if (const auto it = user.profile.find(key); it != user.profile.end() && it->is_string()) profile[key] = *it;
    }
    return profile;
}

Json& activeOf(DemoUser& user) {
    auto& active = section(user, kProfile)["active"];
    if (!active.is_object()) active = Json::object();
    return active;
}

const std::vector<std::string>& userRecordSections() {
    static const std::vector<std::string> names{"profile", "active", "creditCards", "addresses"};
    return names;
}

Json userRecord(DemoUser& user, const std::vector<std::string>& sections) {
    Json record{{"userID", user.id}};
    const auto activeId = [&](const char* key) { return integerOf(activeOf(user).value(key, Json())); };
    for (const auto& name : sections) {
        if (name == "profile") {
            record["profile"] = profileOf(user);
            // The favourites go with the profile, as store ids.
            const auto& stores = section(user, kProfile)["favoriteStores"];
            record["favoriteStores"] = stores.is_array() ? stores : Json::array();
        } else if (name == "active") {
            const auto& active = activeOf(user);
            record["active"] = active;
            const auto store = active.find("store");
            record["storeID"] = store != active.end() && store->is_string() ? store->get<std::string>() : std::string();
        } else if (name == "addresses") {
            auto& addresses = section(user, kAddresses);
            record["addresses"] = addresses;
            const auto id = activeId("address");
            const auto* active = id ? findById(addresses, "addressId", *id) : nullptr;
            record["activeAddress"] = active ? *active : Json();
        } else if (name == "creditCards") {
            auto& cards = section(user, kCreditCards);
            record["creditCards"] = cards;
            const auto id = activeId("creditCard");
            const auto* active = id ? findById(cards, "id", *id) : nullptr;
            record["activeCreditCard"] = active ? *active : Json();
        }
    }
    return record;
}

Json* findById(Json& list, std::string_view key, std::int64_t id) {
    if (!list.is_array()) return nullptr;
    for (auto& element : list) {
        const auto it = element.find(key);
        if (it != element.end() && it->is_number_integer() && it->get<std::int64_t>() == id) return &element;
    }
    return nullptr;
}

bool removeById(Json& list, std::string_view key, std::int64_t id) {
    if (!list.is_array()) return false;
    for (auto it = list.begin(); it != list.end(); ++it) {
        const auto value = it->find(key);
        if (value != it->end() && value->is_number_integer() && value->get<std::int64_t>() == id) {
            list.erase(it);
            return true;
        }
    }
    return false;
}

std::optional<std::int64_t> integerOf(const Json& value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    std::size_t start = text.starts_with('-') ? 1 : 0;
    if (text.size() <= start || text.size() > 18) return std::nullopt;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    return std::stoll(text);
}

std::optional<std::int64_t> idOf(const std::string& capture) {
    if (capture.empty() || capture.size() > 18) return std::nullopt;
    return std::stoll(capture);
}

std::optional<std::string> notText(const Json& body, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const auto it = body.find(key);
        if (it != body.end() && !it->is_string() && !it->is_null()) return std::string(key);
    }
    return std::nullopt;
}

DemoResponse withUser(BackendState& state, const DemoRequest& request,
                      const std::function<DemoResponse(DemoUser&)>& handle) {
    DemoResponse response = DemoResponse::error(401, "Sign-in required");
    if (!request.userId) return response;
    state.updateUser(*request.userId, [&](DemoUser& user) { response = handle(user); });
    return response;
}

}  // namespace kartova::demo::userdata

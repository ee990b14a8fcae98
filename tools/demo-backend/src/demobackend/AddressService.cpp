// The user's delivery addresses: GET "addresses", POST "addresses" (409 when an equal address
// exists), PUT and DELETE "addresses/<id>". Addresses travel in the SDK's record form
// ("addressId", "uid", "city", "street", "house", ..., "isDeliveryAvailable").
// POST "addresses/autocomplete" suggests cities, streets and house numbers from a small fixed
// gazetteer, in English and Hebrew; POST "addresses/validate" says whether the gazetteer knows an
// address and whether it gets deliveries (status 0 with its zip, 1 outside the delivery area
// with its zip, 2 unknown). An address posted without a store but with a zip of the delivery
// area is given the store that serves it, and one posted without a location at a street the
// gazetteer knows is placed on the map there.
#include "demobackend/DemoBackend.hpp"
#include "demobackend/Gazetteer.hpp"
#include "demobackend/UserData.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova::demo {
namespace {

using namespace userdata;

// What the shopper fills in; the ids, flags and times are the server's.
constexpr std::initializer_list<const char*> kTexts = {"name",     "city",     "house",   "floor",  "apartment",
                                                       "zip",      "street",   "location", "placeId", "storeId"};
// The fields that make two addresses the same place.
constexpr std::initializer_list<const char*> kPlace = {"city", "street", "house", "apartment", "floor"};

/// Why the body cannot be an address; none when it can.
std::optional<std::string> check(const Json& body) {
    if (!body.is_object()) return "The address must be a JSON object";
    if (const auto key = notText(body, kTexts)) return "\"" + *key + "\" must be text";
    for (const char* key : {"city", "street", "house"}) {
        const auto it = body.find(key);
        if (it == body.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
            return "\"" + std::string(key) + "\" is required";
        }
    }
    return std::nullopt;
}

/// Two missing values are equal, a missing one never equals a present one, texts compare exactly.
bool samePlace(const Json& a, const Json& b) {
    for (const char* key : kPlace) {
        const auto x = a.find(key);
        const auto y = b.find(key);
        const bool hasX = x != a.end() && x->is_string();
        const bool hasY = y != b.end() && y->is_string();
        if (hasX != hasY || (hasX && *x != *y)) return false;
    }
    return true;
}

bool equalExists(const Json& addresses, const Json& address, std::int64_t exceptId) {
    for (const auto& other : addresses) {
        if (other.value("addressId", std::int64_t{-1}) != exceptId && samePlace(other, address)) return true;
    }
    return false;
}

/// Where the gazetteer puts the address's street and house ("POINT(latitude longitude)"), none
/// for a street it does not know.
std::optional<std::string> gazetteerLocation(const Json& body);

/// The stored record: the shopper's texts of `body`, the rest from the server. Delivery reaches
/// an address that names the store serving it; one without a store gets `servingStore`.
Json record(const Json& body, std::int64_t addressId, const DemoUser& user, const std::string& createdAt,
            const std::optional<std::string>& servingStore = std::nullopt) {
    Json address{{"addressId", addressId}, {"uid", user.id}};
    for (const char* key : kTexts) {
        if (const auto it = body.find(key); it != body.end() && it->is_string()) address[key] = *it;
    }
    if (servingStore && !address.contains("storeId")) address["storeId"] = *servingStore;
    // A phone that could not place the address (no geocoder answer) still gets its card's map.
    if (!address.contains("location")) {
        if (auto location = gazetteerLocation(address)) address["location"] = std::move(*location);
    }
    const auto store = address.find("storeId");
    address["isDeliveryAvailable"] = store != address.end() && !store->get_ref<const std::string&>().empty();
    address["needUpdate"] = false;
    address["deleted"] = false;
    address["createdAt"] = createdAt;
    address["updatedAt"] = timestamp();
    return address;
}

// --- Autocomplete ----------------------------------------------------------------------------

struct Street {
    const char* name;
    std::vector<const char*> houses;  // none: the street has no numbers
    double latitude = 0;              // where its numbers start
    double longitude = 0;
};
struct City {
    const char* name;
    std::vector<Street> streets;  // none: a village addressed by its name only
    const char* zip = "";         // of every address in the city
    bool delivered = true;        // inside the delivery area
};

const std::vector<City>& gazetteer() {
    static const std::vector<City> cities = {
        {"Haifa",
         {{"Herzl", {"1", "2", "4", "12", "14"}, 32.8106, 34.9988},
          {"Hagana", {"3", "5"}, 32.7990, 34.9870},
          {"Hanamal", {}, 32.8205, 34.9975}},
         "3303101"},
        {"Hadera", {{"Herzl", {"7", "9"}, 32.4365, 34.9196}, {"Rothschild", {"1", "10", "11"}, 32.4380, 34.9150}}, "3842101"},
        {"Holon", {{"Sokolov", {"20", "22"}, 32.0180, 34.7790}}, "5843201"},
        {"Kfar Tavor", {}, "1524100", false},
        // A city's streets as it has them: a typed start that several share ("Di", "Be") fills the list.
        {"Tel Aviv",
         {{"Dizengoff", {"50", "99", "100", "120"}, 32.0740, 34.7745},
          {"Disenchik", {"4", "11", "18"}, 32.1080, 34.8010},
          {"Disraeli", {"3", "8"}, 32.0615, 34.7905},
          {"Ibn Gabirol", {"8", "30", "62"}, 32.0770, 34.7815},
          {"Allenby", {"20", "56", "99"}, 32.0650, 34.7700},
          {"Ben Yehuda", {"10", "45", "110"}, 32.0760, 34.7690},
          {"Ben Gurion", {"2", "18"}, 32.0890, 34.7740},
          {"Bograshov", {"8", "20"}, 32.0770, 34.7700},
          {"Rothschild", {"1", "22", "45"}, 32.0630, 34.7730},
          {"King George", {"20", "42"}, 32.0720, 34.7760},
          {"Frishman", {"12", "40"}, 32.0790, 34.7720},
          {"Gordon", {"5", "30"}, 32.0820, 34.7710},
          {"Arlozorov", {"17", "80"}, 32.0870, 34.7760},
          {"Sheinkin", {"5", "40"}, 32.0690, 34.7740},
          {"HaYarkon", {"99", "205"}, 32.0800, 34.7680}},
         "6433201"},
        {"Eilat", {{"Hatmarim", {"2", "4"}, 29.5560, 34.9500}}, "8810101", false},
        {"חיפה", {{"הרצל", {"1", "2", "4", "12", "14"}, 32.8106, 34.9988}, {"ההגנה", {"3", "5"}, 32.7990, 34.9870}}, "3303101"},
        {"חדרה", {{"הרצל", {"7", "9"}, 32.4365, 34.9196}, {"רוטשילד", {"1", "10", "11"}, 32.4380, 34.9150}}, "3842101"},
        {"תל אביב",
         {{"דיזנגוף", {"50", "99", "100", "120"}, 32.0740, 34.7745},
          {"דיסנצ'יק", {"4", "11", "18"}, 32.1080, 34.8010},
          {"דיזרעאלי", {"3", "8"}, 32.0615, 34.7905},
          {"אבן גבירול", {"8", "30", "62"}, 32.0770, 34.7815},
          {"אלנבי", {"20", "56", "99"}, 32.0650, 34.7700},
          {"בן יהודה", {"10", "45", "110"}, 32.0760, 34.7690},
          {"בן גוריון", {"2", "18"}, 32.0890, 34.7740},
          {"בוגרשוב", {"8", "20"}, 32.0770, 34.7700},
          {"רוטשילד", {"1", "22", "45"}, 32.0630, 34.7730},
          {"המלך ג'ורג'", {"20", "42"}, 32.0720, 34.7760},
          {"פרישמן", {"12", "40"}, 32.0790, 34.7720},
          {"גורדון", {"5", "30"}, 32.0820, 34.7710},
          {"ארלוזורוב", {"17", "80"}, 32.0870, 34.7760},
          {"שינקין", {"5", "40"}, 32.0690, 34.7740},
          {"הירקון", {"99", "205"}, 32.0800, 34.7680}},
         "6433201"},
        {"אילת", {{"התמרים", {"2", "4"}, 29.5560, 34.9500}}, "8810101", false},
    };
    return cities;
}

bool startsWithFolded(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

const City* findCity(const std::string& name) {
    for (const auto& city : gazetteer()) {
        if (name == city.name) return &city;
    }
    return nullptr;
}

const Street* findStreet(const City* city, const std::string& name) {
    if (!city) return nullptr;
    for (const auto& street : city->streets) {
        if (name == street.name) return &street;
    }
    return nullptr;
}

bool placed(const Street& street) { return street.latitude != 0 || street.longitude != 0; }

/// Where a house of a placed street stands: the numbers run north along the street, some five
/// metres apart.
location::LocationCoordinate2D houseCoordinate(const Street& street, const std::string& house) {
    const double number = std::strtod(house.c_str(), nullptr);
    return {street.latitude + std::max(0.0, number) * 0.00005, street.longitude};
}

std::optional<std::string> gazetteerLocation(const Json& body) {
    const auto* street = findStreet(findCity(body.value("city", std::string())), body.value("street", std::string()));
    if (!street || !placed(*street)) return std::nullopt;
    const auto at = houseCoordinate(*street, body.value("house", std::string()));
    char text[64];
    std::snprintf(text, sizeof text, "POINT(%.6f %.6f)", at.latitude, at.longitude);
    return std::string(text);
}

/// The suggestions for the field being typed, each {"value": text}; the first also tells whether
/// the city (or street) it names has streets (or numbers).
DemoResponse autocomplete(const Json& body) {
    if (!body.is_object()) return DemoResponse::error(400, "The query must be a JSON object");
    if (const auto key = notText(body, {"city", "street", "house", "searchField", "searchTerm"})) {
        return DemoResponse::error(400, "\"" + *key + "\" must be text");
    }
    const auto text = [&](const char* key) {
        const auto it = body.find(key);
        return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const auto term = text("searchTerm");
    const auto typed = text("searchField");
    Json hints = Json::array();
    if (term == "city") {
        for (const auto& city : gazetteer()) {
            if (!startsWithFolded(city.name, typed)) continue;
            Json hint{{"value", city.name}};
            if (hints.empty()) {
                hint["hasStreets"] = !city.streets.empty();
                hint["hasNumbers"] = false;
            }
            hints.push_back(std::move(hint));
        }
    } else if (term == "street") {
        const auto* city = findCity(text("city"));
        for (const auto& street : city ? city->streets : std::vector<Street>{}) {
            if (!startsWithFolded(street.name, typed)) continue;
            Json hint{{"value", street.name}};
            if (hints.empty()) {
                hint["hasStreets"] = true;
                hint["hasNumbers"] = !street.houses.empty();
            }
            hints.push_back(std::move(hint));
        }
    } else if (term == "house") {
        const auto* street = findStreet(findCity(text("city")), text("street"));
        for (const char* house : street ? street->houses : std::vector<const char*>{}) {
            if (startsWithFolded(house, typed)) hints.push_back(Json{{"value", house}});
        }
    } else {
        return DemoResponse::error(400, "\"searchTerm\" must be city, street or house");
    }
    return DemoResponse::data(std::move(hints));
}

/// Whether the gazetteer knows the address: the city, its street (a village has none) and the
/// house number among the street's (a street without numbers takes any).
DemoResponse validate(const Json& body) {
    if (!body.is_object()) return DemoResponse::error(400, "The address must be a JSON object");
    if (const auto key = notText(body, {"city", "street", "house"})) {
        return DemoResponse::error(400, "\"" + *key + "\" must be text");
    }
    const auto text = [&](const char* key) { return body.value(key, std::string()); };
    const auto* city = findCity(text("city"));
    bool known = city != nullptr;
    if (known && !city->streets.empty()) {
        const auto* street = findStreet(city, text("street"));
        known = street != nullptr &&
                (street->houses.empty() ||
                 std::find(street->houses.begin(), street->houses.end(), text("house")) != street->houses.end());
    }
    if (!known) return DemoResponse::data(Json{{"status", 2}});
    return DemoResponse::data(Json{{"status", city->delivered ? 0 : 1}, {"zip", city->zip}});
}

// The store of the demo's delivery area when no catalogue is served.
constexpr const char* kDeliveryStoreId = "1";

/// The store that delivers to the address: an address with the zip of a city in the delivery
/// area (the zip the address check answered) is served by the catalogue's default store.
std::optional<std::string> servingStore(const Json& body, const BackendState& state) {
    const auto zip = body.find("zip");
    if (zip == body.end() || !zip->is_string() || zip->get_ref<const std::string&>().empty()) return std::nullopt;
    for (const auto& city : gazetteer()) {
        if (!city.delivered || *zip != city.zip) continue;
        const auto& catalogue = state.catalogue();
        return catalogue && !catalogue->defaultStoreId.empty() ? catalogue->defaultStoreId : std::string(kDeliveryStoreId);
    }
    return std::nullopt;
}

class AddressService final : public Service {
public:
    std::string name() const override { return kAddresses; }

    void registerRoutes(Router& router, BackendState& state) override {
        router.api("POST", "addresses/autocomplete", Access::optionalUser,
                   [](const DemoRequest& request) { return autocomplete(request.json); });
        router.api("POST", "addresses/validate", Access::optionalUser,
                   [](const DemoRequest& request) { return validate(request.json); });

        router.api("GET", "addresses", Access::user, [&state](const DemoRequest& request) {
            return withUser(state, request, [](DemoUser& user) { return DemoResponse::data(section(user, kAddresses)); });
        });

        router.api("POST", "addresses", Access::user, [this, &state](const DemoRequest& request) {
            if (const auto problem = check(request.json)) return DemoResponse::error(400, *problem);
            return withUser(state, request, [&](DemoUser& user) {
                auto& addresses = section(user, kAddresses);
                if (equalExists(addresses, request.json, -1)) return DemoResponse::error(409, "This address exists already");
                auto address = record(request.json, nextId_++, user, timestamp(), servingStore(request.json, state));
                addresses.push_back(address);
                return DemoResponse::data(std::move(address));
            });
        });

        // A change replaces the shopper's texts: one left out of the body is cleared.
        router.api("PUT", R"(addresses/(\d+))", Access::user, [&state](const DemoRequest& request) {
            const auto id = idOf(request.captures.at(0));
            if (const auto problem = check(request.json)) return DemoResponse::error(400, *problem);
            return withUser(state, request, [&](DemoUser& user) {
                auto& addresses = section(user, kAddresses);
                auto* stored = id ? findById(addresses, "addressId", *id) : nullptr;
                if (!stored) return DemoResponse::error(404, "No such address");
                if (equalExists(addresses, request.json, *id)) return DemoResponse::error(409, "This address exists already");
                *stored = record(request.json, *id, user, stored->value("createdAt", timestamp()),
                                 servingStore(request.json, state));
                return DemoResponse::data(*stored);
            });
        });

        router.api("DELETE", R"(addresses/(\d+))", Access::user, [&state](const DemoRequest& request) {
            const auto id = idOf(request.captures.at(0));
            return withUser(state, request, [&](DemoUser& user) {
                if (!id || !removeById(section(user, kAddresses), "addressId", *id)) {
                    return DemoResponse::error(404, "No such address");
                }
                // The active selection does not outlive its address.
                auto& active = activeOf(user);
                if (integerOf(active.value("address", Json())) == id) active.erase("address");
                return DemoResponse::data(Json::object());
            });
        });
    }

private:
    std::atomic<std::int64_t> nextId_{501};
};

// Below the ids the services hand out, so a seeded address or card never meets a posted one.
constexpr std::int64_t kSavedAddressId = 401;
constexpr std::int64_t kSavedCardId = 8001;
constexpr std::int64_t kRegisteredAddressId = 402;
constexpr std::size_t kFavouriteStores = 3;

}  // namespace

bool addRegisteredAddress(BackendState& state, std::int64_t userId, const Json& address) {
    if (check(address)) return false;
    return state.updateUser(userId, [&](DemoUser& user) {
        auto& addresses = section(user, kAddresses);
        if (equalExists(addresses, address, -1)) return;
        auto stored = record(address, kRegisteredAddressId, user, timestamp());
        // Deliveries reach it as the address check told the shopper during registration.
        const auto* city = findCity(address.value("city", std::string()));
        stored["isDeliveryAvailable"] = city && city->delivered;
        addresses.push_back(std::move(stored));
        // An account that had an active address already keeps it.
        auto& active = activeOf(user);
        if (!active.contains("address")) active["address"] = kRegisteredAddressId;
    });
}

std::unique_ptr<Service> makeAddressService() { return std::make_unique<AddressService>(); }

std::vector<location::GeocoderPlace> gazetteerPlaces() {
    std::vector<location::GeocoderPlace> places;
    for (const auto& city : gazetteer()) {
        for (const auto& street : city.streets) {
            if (!placed(street)) continue;
            for (const std::string house : street.houses) {
                const std::string line = house + " " + street.name + ", " + city.name;
                std::map<std::string, std::string> address{{"Street", std::string(street.name) + " " + house},
                                                           {"Thoroughfare", street.name},
                                                           {"SubThoroughfare", house},
                                                           {"City", city.name},
                                                           {"ZIP", city.zip},
                                                           {"Country", "Israel"},
                                                           {"CountryCode", "IL"}};
                places.push_back({houseCoordinate(street, house),
                                  {line, line + ", Israel " + city.zip},
                                  {{"", std::move(address)}}});
            }
        }
    }
    return places;
}

std::optional<std::int64_t> addReturningShopper(BackendState& state, const std::string& mobilePhone,
                                                const std::string& storeId, const std::string& language) {
    if (mobilePhone.empty() || storeId.empty()) return std::nullopt;
    auto account = state.findByPhone(mobilePhone);
    if (!account) account = state.createUser(mobilePhone, "");
    if (!account) return std::nullopt;
    // The saved home address reads in the language asked for, or in the one the application
    // speaks (the first the configuration names): a Hebrew reader's account holds it in Hebrew.
    const bool hebrew = language == "he" || state.languages().value_or("").rfind("he", 0) == 0;
    // The stores the shopper picked up from before: the catalogue's first shops after its online
    // store, none of them the active one.
    auto shops = Json::array();
    if (const auto& catalogue = state.catalogue()) {
        for (const auto& id : catalogue->storeIds) {
            if (shops.size() == kFavouriteStores) break;
            if (id != storeId && id != catalogue->defaultStoreId) shops.push_back(id);
        }
    }
    state.updateUser(*account, [&](DemoUser& user) {
        if (user.phone.empty()) user.phone = mobilePhone;
        // Saved through the card page on an earlier visit, which does not make a card the
        // active one: the shopper picks it at checkout.
        if (section(user, kCreditCards).empty()) saveCard(user, kSavedCardId);
        auto& favourites = section(user, kProfile)["favoriteStores"];
        if (!favourites.is_array() || favourites.empty()) favourites = shops;
        const Json english{{"name", "Home"}, {"city", "Tel Aviv"}, {"street", "Dizengoff"}, {"house", "50"},
                           {"zip", "6433222"}, {"floor", "3"}, {"apartment", "7"}, {"storeId", storeId}};
        const Json hebrewHome{{"name", "בית"}, {"city", "תל אביב"}, {"street", "דיזנגוף"}, {"house", "50"},
                              {"zip", "6433222"}, {"floor", "3"}, {"apartment", "7"}, {"storeId", storeId}};
        const Json& home = hebrew ? hebrewHome : english;
        auto& addresses = section(user, kAddresses);
        // Added again once the languages changed: the untouched seeded address follows them.
        const bool onlySeeded = addresses.size() == 1 &&
                                addresses[0].value("addressId", std::int64_t{-1}) == kSavedAddressId &&
                                (samePlace(addresses[0], english) || samePlace(addresses[0], hebrewHome));
        if (onlySeeded) {
            addresses[0] = record(home, kSavedAddressId, user, addresses[0].value("createdAt", timestamp()));
            return;
        }
        if (!addresses.empty()) return;
        addresses.push_back(record(home, kSavedAddressId, user, timestamp()));
        activeOf(user)["address"] = kSavedAddressId;
    });
    return account;
}

}  // namespace kartova::demo

#pragma once

// What the user-data services share: the sections they keep per account in DemoUser::data, the
// records in the shapes the SDK stores them (its records' field names), checks of request
// bodies and the server's time stamps.

#include "demobackend/BackendState.hpp"
#include "demobackend/Routes.hpp"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova::demo::userdata {

// Sections of DemoUser::data, by the service that owns them.
inline constexpr const char* kProfile = "profile";          // {"profile", "active", "favoriteStores", "pushToken"}
inline constexpr const char* kAddresses = "addresses";      // [address record]
inline constexpr const char* kCreditCards = "creditCards";  // [card record]
inline constexpr const char* kMemberships = "memberships";  // [membership JSON]
inline constexpr const char* kRatings = "ratings";          // {product id: {"rate", "isFavorite", "comment"}}
inline constexpr const char* kLastPrice = "lastPrice";      // the last "finalPrice" the user's basket was priced at (text)

/// The current UTC time as "yyyy-MM-dd'T'HH:mm:ss+0000".
std::string timestamp();

/// The account's section, made on first use: an array for the list sections, an object else.
Json& section(DemoUser& user, const char* name);
/// The profile record ("externalId", names, e-mail, phone), made from the registration on first use.
Json& profileOf(DemoUser& user);
/// The active selections ("store", "deliveryMethod", "memberShip", "creditCard", "cart", "address").
Json& activeOf(DemoUser& user);

/// The sections the full profile can hold.
const std::vector<std::string>& userRecordSections();
/// The user record as the SDK stores it: "userID" and the named sections; "profile" brings the
/// "favoriteStores" (store ids), "active" brings "storeID", "addresses" the linked
/// "activeAddress" and "creditCards" the "activeCreditCard" (null when none is active).
Json userRecord(DemoUser& user, const std::vector<std::string>& sections);

/// A card saved for the account as the card page saves one (a token and the last digits, never a
/// card number), appended to its cards; not made the active one.
Json& saveCard(DemoUser& user, std::int64_t id);

/// The element of `list` whose `key` holds `id`; null when none.
Json* findById(Json& list, std::string_view key, std::int64_t id);
/// Removes the element of `list` whose `key` holds `id`; false when none.
bool removeById(Json& list, std::string_view key, std::int64_t id);

/// A whole number given as a JSON integer or as decimal text.
std::optional<std::int64_t> integerOf(const Json& value);
/// A path capture of decimal digits (the routes admit nothing else).
std::optional<std::int64_t> idOf(const std::string& capture);

/// The first of `keys` present in `body` with a value that is neither text nor null.
std::optional<std::string> notText(const Json& body, std::initializer_list<const char*> keys);

/// Runs `handle` on the signed-in account under the state's lock; 401 when the account is gone.
DemoResponse withUser(BackendState& state, const DemoRequest& request,
                      const std::function<DemoResponse(DemoUser&)>& handle);

}  // namespace kartova::demo::userdata

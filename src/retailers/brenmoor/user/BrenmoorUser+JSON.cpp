// The backend's user JSON (camel-case members, consents under "marketing_notification_data",
// favourites under "favoriteStores") into the stored Brenmoor user, and the user back as a flat
// dictionary.
#include "retailers/brenmoor/user/BrenmoorUser.hpp"

#include "foundation/JsonReader.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/user/Children.hpp"
#include "kartova/elements/extensions/DateExtensions.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"

#include <nlohmann/json.hpp>

#include <array>

namespace kartova {
namespace {

using foundation::JsonReader;

constexpr std::array<std::string_view, 11> kBrenmoorUserConsentFlags = {
    BrenmoorUser::K_EXTERN_SMS,          BrenmoorUser::K_EXTERN_EMAIL,
    BrenmoorUser::K_EXTERN_MAIL,         BrenmoorUser::K_INTERN_SMS,
    BrenmoorUser::K_INTERN_EMAIL,        BrenmoorUser::K_INTERN_MAIL,
    BrenmoorUser::K_PARTNER_MARKETING,   BrenmoorUser::K_PERSONALIZED_RECOMMENDATIONS,
    BrenmoorUser::K_SOCIAL_MEDIA_MARKETING, BrenmoorUser::K_THIRD_PARTY_MARKETING,
    BrenmoorUser::K_PUSH_NOTIFICATIONS,
};

/// A member read as optional text: its text, else none (which clears the field).
db::Value brenmoorUserOptionalText(const JsonReader& member) { return db::Value(member.string()); }

/// The profile's gender: with a top-level "gender" text, the profile's gender read as text;
/// otherwise the profile's gender read as a flag ("MALE" when true).
std::string brenmoorUserGender(const JsonReader& json) {
    if (json["gender"].string()) return json["profile"]["gender"].stringValue();
    return json["profile"]["gender"].boolValue() ? "MALE" : "FEMALE";
}

/// The fields both parse paths write into the user record itself, in the order of the contract.
void brenmoorUserWriteRecordFields(BrenmoorUser& user, const JsonReader& json) {
    user.set("pregnantDate", json["pregnantDueDate"].intValue());
    const auto marketing = json[BrenmoorUser::K_MARKETING_NOTIFICATION_DATA];
    user.set("offers", marketing["offers"].stringValue());
    user.set("newsletter", marketing["newsletter"].boolValue());
    user.set("anonymous", false);
    user.setValue("mobilePhoneLocal", brenmoorUserOptionalText(json["mobilePhoneLocal"]));
    user.setValue("registeredLastName", brenmoorUserOptionalText(json["registeredLastName"]));
    user.setValue("mobilePhonePrefix", brenmoorUserOptionalText(json["mobilePhonePrefix"]));
    user.setValue("paymeanID", brenmoorUserOptionalText(json["userPaymeanId"]));
    user.set("storeID", json["storeId"].stringValue());
    user.setValue("createdAt", brenmoorUserOptionalText(json["createdAt"]));
    user.setValue("membershipID", brenmoorUserOptionalText(json["userClubMembershipId"]));
    user.setValue("addressID", brenmoorUserOptionalText(json["userAddressId"]));
    std::string stores;
    for (const auto& id : json["favoriteStores"].arrayValue()) {
        if (!stores.empty()) stores += ",";
        stores += id.stringValue();
    }
    user.set("storsIDs", stores);
    user.setValue("registeredFirstName", brenmoorUserOptionalText(json["registeredFirstName"]));
    user.setValue("updatedAt", brenmoorUserOptionalText(json["updatedAt"]));
    user.setValue("userLocation", brenmoorUserOptionalText(json["userLocation"]));
    user.setValue("currntAddress", brenmoorUserOptionalText(json["address"]));
    user.set("isMomBabyShow", json["isMomBabyShow"].boolValue());
    for (const auto flag : kBrenmoorUserConsentFlags) user.set(flag, marketing[flag].boolValue());
}

/// Names, e-mail, phone, birth date, avatar and gender go into the user's profile, which is made
/// when the user has none yet (keyed by the user's id, as the full-profile load keys it): without
/// it a first sign-in would keep no name and no birth date, and so no age.
void brenmoorUserWriteProfile(BrenmoorUser& user, const JsonReader& json, const std::string& gender) {
    auto profile = user.profile();
    if (!profile) {
        const auto key = std::to_string(user.userID());
        std::optional<Profile> stored;
        if (auto* database = user.database()) stored = database->object<Profile>(db::Value(key));
        if (!stored) {
            Profile made;
            made.set("externalId", key);
            made.set("userId", user.userID());
            stored = made;
        }
        user.setLink("profile", *stored);
        profile = user.profile();
    }
    profile->setValue("email", brenmoorUserOptionalText(json["email"]["email"]));
    profile->set("firstName", json["firstName"].stringValue());
    profile->setValue("lastName", brenmoorUserOptionalText(json["profile"]["lastName"]));
    profile->set("avatar", json["profile"]["avatar"].stringValue());
    profile->setValue("phone", brenmoorUserOptionalText(json["profile"]["mobilePhone"]));
    profile->setValue("birthDate", brenmoorUserOptionalText(json["profile"]["birthDate"]));
    profile->set("gender", gender);
    profile->setValue("middleName", brenmoorUserOptionalText(json["middleName"]));
}

std::optional<foundation::Date> brenmoorUserDate(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return DateExtensions::iso8601().parse(*text);
}

}  // namespace

BrenmoorUser BrenmoorUser::parse(const Json& dictionary) {
    const auto stored = from(Manager::DBGetCurrentUser(false));
    if (!stored) return parseNewUser(dictionary);
    const auto serverDate = brenmoorUserDate(JsonReader(dictionary)["updatedAt"].stringValue());
    const auto storedDate = brenmoorUserDate(stored->updatedAt());
    // An older copy than the stored user is dropped.
    if (serverDate && storedDate && *serverDate < *storedDate) return *stored;
    return parseExistUser(dictionary, *stored);
}

BrenmoorUser BrenmoorUser::parseNewUser(const Json& dictionary) {
    const JsonReader json(dictionary);
    Manager::defaultsSave(json["guid"].stringValue(), "userGuid", DataStorageIdentificators::data);
    BrenmoorUser user = createUser();
    user.parseChildren(json["children"].json());
    user.parseInterests(json["interest"].json());
    user.set("userID", json["userId"].intValue());
    brenmoorUserWriteRecordFields(user, json);
    brenmoorUserWriteProfile(user, json, brenmoorUserGender(json));
    user.set("isUpdated", false);
    user.saveToDB();
    user.syncStores(json["favoriteStores"].json(), json["storeId"].stringValue());
    user.reportAge();
    return user;
}

BrenmoorUser BrenmoorUser::parseExistUser(const Json& dictionary, BrenmoorUser existUser) {
    const JsonReader json(dictionary);
    const auto gender = brenmoorUserGender(json);
    Manager::defaultsSave(json["guid"].stringValue(), "userGuid", DataStorageIdentificators::data);
    acceptedDocsHandler(dictionary);
    localRealmWriter([&] {
        existUser.kartovaUserChildren().removeAll();
        existUser.parseChildren(json["children"].json());
        existUser.kartovaUserInterests().removeAll();
        existUser.parseInterests(json["interest"].json());
        brenmoorUserWriteRecordFields(existUser, json);
        brenmoorUserWriteProfile(existUser, json, gender);
    });
    existUser.syncStores(json["favoriteStores"].json(), json["storeId"].stringValue());
    existUser.saveToDB();
    existUser.reportAge();
    return existUser;
}

void BrenmoorUser::parseChildren(const Json& array) const {
    for (const auto& element : JsonReader(array).arrayValue()) {
        Children child;
        const auto birth = element["birthDate"];
        child.setValue("dayOfBirth", brenmoorUserOptionalText(birth["dayOfBirth"]));
        child.setValue("monthOfBirth", brenmoorUserOptionalText(birth["monthOfBirth"]));
        child.setValue("yearOfBirth", brenmoorUserOptionalText(birth["yearOfBirth"]));
        const auto code = element["gender"]["code"];
        child.set("isABoy", !code.exists() || code.stringValue() != "FEMALE");
        child.set("name", element["firstName"].stringValue());
        kartovaUserChildren().append(child);
    }
}

void BrenmoorUser::parseInterests(const Json& array) const {
    for (const auto& element : JsonReader(array).arrayValue()) {
        Interests interest;
        interest.set("name", element.stringValue());
        kartovaUserInterests().append(interest);
    }
}

void BrenmoorUser::acceptedDocsHandler(const Json& data) {
    const auto accepted = JsonReader(data)[KartovaUser::K_ACCEPTED_FILES];
    // Stored as "still to be accepted": a missing answer counts as not accepted.
    Manager::defaultsSave(!accepted["eula"].boolValue(), KartovaUser::K_EULA, DataStorageIdentificators::data);
    Manager::defaultsSave(!accepted["privacyNotice"].boolValue(), KartovaUser::K_PRIVACY_NOTICE,
                          DataStorageIdentificators::data);
    Manager::defaultsSave(!accepted["termsConditions"].boolValue(), KartovaUser::K_TERMS_CONDITIONS,
                          DataStorageIdentificators::data);
}

void BrenmoorUser::reportAge() const {
    const auto age = getUserAge();
    if (!age) return;
    for (const auto& delegate : KovaEventManager::current()->delegates()) {
        delegate->sendUserProperties(std::to_string(*age), "user_age");
    }
}

Json BrenmoorUser::parseToDictionary(bool /*forUI*/) const {
    Json dictionary = Json::object();
    const auto put = [&](const char* key, const std::optional<std::string>& value) {
        if (value) dictionary[key] = *value;
    };
    const auto p = profile();
    const auto fromProfile = [&](auto read) { return p ? read(*p) : std::optional<std::string>(); };
    put("email", fromProfile([](const Profile& x) { return x.email(); }));
    put("firstName", fromProfile([](const Profile& x) { return x.firstName(); }));
    put("mobilePhoneLocal", mobilePhoneLocal());
    put("registeredLastName", registeredLastName());
    put("mobilePhonePrefix", mobilePhonePrefix());
    put("userPaymeanId", paymeanID());
    put("lastName", fromProfile([](const Profile& x) { return x.lastName(); }));
    put("createdAt", createdAt());
    put("avatar", fromProfile([](const Profile& x) { return x.avatar(); }));
    put("userClubMembershipId", membershipID());
    put("userAddressId", addressID());
    dictionary["userId"] = userID();
    put("mobilePhone", fromProfile([](const Profile& x) { return x.phone(); }));
    put("birthDate", fromProfile([](const Profile& x) { return x.birthDate(); }));
    put("registeredFirstName", registeredFirstName());
    const auto section = active();
    dictionary["cartId"] = section ? section->cart().value_or(0) : 0;
    put("updatedAt", updatedAt());
    put("userLocation", userLocation());
    // The text address, as the parse reads "address" into it: the dictionary parses back into
    // the same user (the address id travels as "userAddressId").
    put("address", currntAddress());
    put("onlineAccaunts", onlineAccount());
    put("orders", orders());
    put("middleName", fromProfile([](const Profile& x) { return x.middleName(); }));
    put("offers", offers());
    put("gender", fromProfile([](const Profile& x) { return x.gender(); }));
    return dictionary;
}

}  // namespace kartova

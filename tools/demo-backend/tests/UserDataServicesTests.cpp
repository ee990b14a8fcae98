#include "demobackend/Gazetteer.hpp"
#include "demobackend/TestBackend.hpp"

#include "support/LoopbackClient.hpp"

#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kartova::demo {
namespace {

struct Account {
    std::int64_t id = 0;
    std::string token;
};

class UserDataServicesTest : public ::testing::Test {
protected:
    /// An account with a valid user token, as one that signed in.
    Account account(const std::string& email, Json profile = Json::object()) {
        const auto id = backend->state().createUser(email, "pw-1", std::move(profile));
        EXPECT_TRUE(id);
        return {*id, backend->state().issueToken(*id)};
    }

    /// One API call as the account ("" token: without Authorization).
    httplib::Result call(const Account& who, const std::string& method, const std::string& path,
                         const Json& body = nullptr) {
        auto http = test::loopbackClient(backend->baseURL());
        if (!who.token.empty()) http.set_basic_auth("DEMO_CLIENT", who.token);
        httplib::Request request;
        request.method = method;
        request.path = "/api/" + path;
        if (!body.is_null()) {
            request.body = body.dump();
            request.set_header("Content-Type", "application/json");
        }
        return http.send(request);
    }
    /// The answer's "data" after checking its status.
    Json data(const httplib::Result& result, int status = 200) {
        EXPECT_TRUE(result);
        if (!result) return nullptr;
        EXPECT_EQ(result->status, status) << result->body;
        return Json::parse(result->body).at("data");
    }
    Json stored(const Account& who, const char* section) { return backend->state().user(who.id)->data.value(section, Json()); }

    static Json address(const std::string& street, Json more = Json::object()) {
        Json body{{"city", "Haifa"}, {"street", street}, {"house", "12"}};
        body.update(more);
        return body;
    }

    TestBackend backend;
};

TEST_F(UserDataServicesTest, EveryUserDataRouteWantsASignedInUser) {
    const Account nobody;
    for (const auto& [method, path] : std::vector<std::pair<std::string, std::string>>{
             {"POST", "profile/full"},      {"PATCH", "profile"},          {"POST", "profile/store"},
             {"DELETE", "profile/store/4"}, {"GET", "profile/membership"}, {"GET", "addresses"},
             {"POST", "addresses"},         {"GET", "products/rate"},      {"PUT", "products/multi/rate"},
             {"GET", "products/7/favorite"}, {"GET", "creditCards/validate"}, {"POST", "contact/checkUsers"},
             {"POST", "creditCards"},
             {"PUT", "profile/appdata"}}) {
        const auto result = call(nobody, method, path, Json::object());
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 401) << method << " " << path;
    }
}

TEST_F(UserDataServicesTest, FullProfileHoldsTheAskedSectionsInTheRecordShape) {
    const auto ann = account("ann@example.com", {{"firstName", "Ann"}, {"lastName", "Lee"}, {"password", "x"}});
    const auto full = data(call(ann, "POST", "profile/full", {{"dataRequired", {"profile", "active", "creditCards", "addresses"}}}));
    EXPECT_EQ(full.at("userID"), ann.id);
    EXPECT_EQ(full.at("profile"), (Json{{"externalId", std::to_string(ann.id)},
                                        {"userId", ann.id},
                                        {"email", "ann@example.com"},
                                        {"firstName", "Ann"},
                                        {"lastName", "Lee"}}));
    EXPECT_EQ(full.at("favoriteStores"), Json::array());
    EXPECT_EQ(full.at("active"), Json::object());
    EXPECT_EQ(full.at("storeID"), "");
    EXPECT_EQ(full.at("addresses"), Json::array());
    EXPECT_TRUE(full.at("activeAddress").is_null());
    EXPECT_EQ(full.at("creditCards"), Json::array());
    EXPECT_TRUE(full.at("activeCreditCard").is_null());

    const auto cardsOnly = data(call(ann, "POST", "profile/full", {{"dataRequired", {"creditCards"}}}));
    EXPECT_EQ(cardsOnly, (Json{{"userID", ann.id}, {"creditCards", Json::array()}, {"activeCreditCard", nullptr}}));

    for (const auto& body : {Json::object(), Json{{"dataRequired", "profile"}}, Json{{"dataRequired", {"orders"}}},
                             Json{{"dataRequired", {1}}}}) {
        EXPECT_EQ(call(ann, "POST", "profile/full", body)->status, 400) << body;
    }
}

TEST_F(UserDataServicesTest, ProfilePatchMergesProfileAndActiveSelections) {
    const auto ann = account("ann@example.com", {{"firstName", "Ann"}});
    const auto home = data(call(ann, "POST", "addresses", address("Herzl", {{"storeId", "7"}})));

    // What the SDK's update sends: profile without e-mail (its ids ignored) and active selections.
    const auto answer = data(call(ann, "PATCH", "profile",
                                  {{"profile", {{"firstName", "Anna"}, {"externalId", "other"}, {"userId", 1}, {"gender", "FEMALE"}}},
                                   {"active", {{"address", home.at("addressId")}, {"store", "7"}, {"deliveryMethod", "delivery"}}}}));
    EXPECT_EQ(answer.at("profile").at("firstName"), "Anna");
    EXPECT_EQ(answer.at("profile").at("gender"), "FEMALE");
    EXPECT_EQ(answer.at("profile").at("externalId"), std::to_string(ann.id));
    EXPECT_EQ(answer.at("profile").at("email"), "ann@example.com");
    EXPECT_EQ(answer.at("active"), (Json{{"address", home.at("addressId")}, {"store", "7"}, {"deliveryMethod", "delivery"}}));
    EXPECT_EQ(answer.at("storeID"), "7");
    EXPECT_EQ(answer.at("activeAddress"), (Json{{"addressId", home.at("addressId")}}));  // linked, not overwritten
    EXPECT_FALSE(answer.contains("addresses"));
    EXPECT_FALSE(answer.contains("creditCards"));
    EXPECT_TRUE(answer.at("activeCreditCard").is_null());

    // Active fields alone, an id as text, and null clears.
    const auto cleared = data(call(ann, "PATCH", "profile", {{"active", {{"address", nullptr}, {"cart", "12"}}}}));
    EXPECT_EQ(cleared.at("active"), (Json{{"cart", 12}, {"store", "7"}, {"deliveryMethod", "delivery"}}));
    EXPECT_TRUE(cleared.at("activeAddress").is_null());

    data(call(ann, "PATCH", "profile", {{"pushToken", "push-1"}}));
    EXPECT_EQ(stored(ann, "profile").at("pushToken"), "push-1");
    data(call(ann, "PATCH", "profile", Json::object()));  // a user without a profile sends {}
}

TEST_F(UserDataServicesTest, ProfilePatchRefusesBadValuesAndChangesNothing) {
    const auto ann = account("ann@example.com", {{"firstName", "Ann"}});
    const auto bob = account("bob@example.com");
    const auto bobs = data(call(bob, "POST", "addresses", address("Bialik")));
    struct Case {
        Json body;
        int status;
    };
    for (const auto& [body, status] : std::vector<Case>{
             {{{"profile", {{"firstName", "Anna"}}}, {"active", {{"address", 99999}}}}, 404},
             {{{"profile", {{"firstName", "Anna"}}}, {"active", {{"address", bobs.at("addressId")}}}}, 404},
             {{{"profile", {{"firstName", "Anna"}}}, {"active", {{"creditCard", 5}}}}, 404},
             {{{"profile", {{"firstName", "Anna"}}}, {"active", {{"memberShip", 5}}}}, 404},
             {{{"profile", {{"firstName", 3}}}}, 400},
             {{{"profile", {{"firstName", "Anna"}, {"gender", "male"}}}}, 400},
             {{{"profile", "Anna"}}, 400},
             {{{"active", {{"address", "twelve"}}}}, 400},
             {{{"active", {{"store", 7}}}}, 400},
             {{{"pushToken", 5}}, 400},
             {Json::array(), 400},
         }) {
        const auto result = call(ann, "PATCH", "profile", body);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, status) << body;
    }
    const auto full = data(call(ann, "POST", "profile/full", {{"dataRequired", {"profile", "active"}}}));
    EXPECT_EQ(full.at("profile").at("firstName"), "Ann");
    EXPECT_EQ(full.at("active"), Json::object());
}

TEST_F(UserDataServicesTest, AddressesAreThePerUserListWithDuplicatesRefused) {
    const auto ann = account("ann@example.com");
    const auto bob = account("bob@example.com");
    const auto first = data(call(ann, "POST", "addresses",
                                 address("Herzl", {{"name", "Home"}, {"storeId", "7"}, {"addressId", -1}, {"uid", -1},
                                                   {"needUpdate", true}, {"isDeliveryAvailable", false}})));
    ASSERT_TRUE(first.at("addressId").is_number_integer());
    EXPECT_EQ(first.at("uid"), ann.id);
    EXPECT_EQ(first.at("name"), "Home");
    EXPECT_EQ(first.at("storeId"), "7");
    EXPECT_EQ(first.at("isDeliveryAvailable"), true);
    EXPECT_EQ(first.at("needUpdate"), false);
    EXPECT_EQ(first.at("deleted"), false);
    EXPECT_TRUE(first.at("createdAt").is_string());

    // Equal by city, street, house, apartment and floor; names and zips do not count.
    EXPECT_EQ(call(ann, "POST", "addresses", address("Herzl", {{"name", "Other"}, {"zip", "1"}}))->status, 409);
    const auto flat = data(call(ann, "POST", "addresses", address("Herzl", {{"apartment", "3"}})));
    EXPECT_FALSE(flat.at("isDeliveryAvailable").get<bool>());
    EXPECT_EQ(call(ann, "POST", "addresses", address("Herzl", {{"apartment", "3"}}))->status, 409);
    data(call(bob, "POST", "addresses", address("Herzl")));  // another user's list

    for (const auto& body : {address(""), Json{{"city", "Haifa"}, {"street", "Herzl"}}, address("Herzl", {{"floor", 2}}),
                             Json::array()}) {
        EXPECT_EQ(call(ann, "POST", "addresses", body)->status, 400) << body;
    }
    const auto list = data(call(ann, "GET", "addresses"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], first);
    EXPECT_EQ(data(call(bob, "GET", "addresses")).size(), 1u);
}

// The zip the address check answered tells the server which store delivers there (the demo's
// one store of the delivery area without a catalogue); a store the shopper named stays.
TEST_F(UserDataServicesTest, AnAddressWithAZipOfTheDeliveryAreaGetsTheStoreServingIt) {
    const auto ann = account("ann@example.com");
    const struct {
        Json body;
        Json storeId;
        bool delivered;
    } cases[] = {
        {address("Herzl", {{"zip", "3303101"}}), "1", true},
        {address("Hagana", {{"zip", "3303101"}, {"storeId", "7"}}), "7", true},
        {Json{{"city", "Eilat"}, {"street", "Hatmarim"}, {"house", "2"}, {"zip", "8810101"}}, nullptr, false},
        {address("Hanamal", {{"zip", "0000000"}}), nullptr, false},
    };
    for (const auto& c : cases) {
        const auto stored = data(call(ann, "POST", "addresses", c.body));
        EXPECT_EQ(stored.value("storeId", Json()), c.storeId) << c.body;
        EXPECT_EQ(stored.at("isDeliveryAvailable"), c.delivered) << c.body;
    }
}

// An address the phone could not place is put on the map where the gazetteer has its street,
// its number a few metres along; the phone's own location stays, and an unknown street gets none.
TEST_F(UserDataServicesTest, AnAddressWithoutALocationIsPlacedAtItsKnownStreet) {
    const auto ann = account("ann@example.com");
    const struct {
        Json body;
        Json location;
    } cases[] = {
        {Json{{"city", "Tel Aviv"}, {"street", "Dizengoff"}, {"house", "50"}}, "POINT(32.076500 34.774500)"},
        {Json{{"city", "תל אביב"}, {"street", "דיזנגוף"}, {"house", "99"}}, "POINT(32.078950 34.774500)"},
        {address("Hanamal", {{"house", "1"}}), "POINT(32.820550 34.997500)"},
        {address("Herzl", {{"location", "POINT(32.1 34.8)"}}), "POINT(32.1 34.8)"},
        {address("Weizmann"), nullptr},
        {Json{{"city", "Kfar Tavor"}, {"street", "Kfar Tavor"}, {"house", "1"}}, nullptr},
    };
    for (const auto& c : cases) {
        const auto stored = data(call(ann, "POST", "addresses", c.body));
        EXPECT_EQ(stored.value("location", Json()), c.location) << c.body;
    }
}

// The phone's geocoder table, made from the same streets, finds what the address form looks up
// (in either language) at the spot the backend stores for it; a street it does not know is not found.
TEST(GazetteerPlacesTest, TheFormsLookUpsAreFoundWhereTheBackendPlacesTheAddress) {
    const auto places = gazetteerPlaces();
    const auto find = [&](const std::string& query) -> const location::GeocoderPlace* {
        for (const auto& place : places) {
            if (std::find(place.queries.begin(), place.queries.end(), query) != place.queries.end()) return &place;
        }
        return nullptr;
    };
    const struct {
        const char* query;
        double latitude;
        double longitude;
    } cases[] = {
        {"50 Dizengoff, Tel Aviv, Israel 6433201", 32.0765, 34.7745},
        {"50 Dizengoff, Tel Aviv", 32.0765, 34.7745},
        {"99 דיזנגוף, תל אביב, Israel 6433201", 32.07895, 34.7745},
        {"120 Dizengoff, Tel Aviv, Israel 6433201", 32.0800, 34.7745},
    };
    for (const auto& c : cases) {
        const auto* place = find(c.query);
        ASSERT_TRUE(place) << c.query;
        EXPECT_NEAR(place->coordinate.latitude, c.latitude, 1e-9) << c.query;
        EXPECT_NEAR(place->coordinate.longitude, c.longitude, 1e-9) << c.query;
    }
    EXPECT_FALSE(find("1 Weizmann, Tel Aviv, Israel 6433201"));
    EXPECT_FALSE(find("1 Kfar Tavor, Kfar Tavor, Israel 1524100")) << "a village has no numbered street";
}

TEST_F(UserDataServicesTest, AddressChangesReplaceTheTextsAndRemovalClearsTheActiveOne) {
    const auto ann = account("ann@example.com");
    const auto bob = account("bob@example.com");
    const auto home = data(call(ann, "POST", "addresses", address("Herzl", {{"floor", "2"}, {"name", "Home"}})));
    const auto work = data(call(ann, "POST", "addresses", address("Weizmann")));
    const auto homeId = home.at("addressId").get<std::int64_t>();
    const auto path = "addresses/" + std::to_string(homeId);

    const auto changed = data(call(ann, "PUT", path, address("Herzl", {{"name", "Home"}, {"addressId", homeId}})));
    EXPECT_FALSE(changed.contains("floor"));  // left out, so cleared
    EXPECT_EQ(changed.at("createdAt"), home.at("createdAt"));
    EXPECT_EQ(data(call(ann, "GET", "addresses"))[0], changed);

    EXPECT_EQ(call(ann, "PUT", path, address("Weizmann"))->status, 409);  // would equal the work address
    EXPECT_EQ(call(ann, "PUT", "addresses/99999", address("Elsewhere"))->status, 404);
    EXPECT_EQ(call(bob, "PUT", path, address("Elsewhere"))->status, 404);  // not bob's
    EXPECT_EQ(call(ann, "PUT", path, Json{{"city", "Haifa"}})->status, 400);

    data(call(ann, "PATCH", "profile", {{"active", {{"address", homeId}}}}));
    EXPECT_EQ(call(bob, "DELETE", path)->status, 404);
    data(call(ann, "DELETE", path));
    EXPECT_EQ(call(ann, "DELETE", path)->status, 404);
    const auto full = data(call(ann, "POST", "profile/full", {{"dataRequired", {"active", "addresses"}}}));
    EXPECT_EQ(full.at("addresses"), Json::array({work}));
    EXPECT_FALSE(full.at("active").contains("address"));
    EXPECT_TRUE(full.at("activeAddress").is_null());
}

TEST_F(UserDataServicesTest, AReturningShopperSignsInToTheSavedHomeAddressServedByTheStore) {
    const auto id = addReturningShopper(backend->state(), "+972521234567", "3");
    ASSERT_TRUE(id);
    // The same number, however it is written, is the same account, which keeps one address.
    EXPECT_EQ(addReturningShopper(backend->state(), "972-52-123-4567", "3"), id);
    EXPECT_EQ(backend->state().findByPhone("+972521234567"), id);
    EXPECT_FALSE(addReturningShopper(backend->state(), "", "3"));
    EXPECT_FALSE(addReturningShopper(backend->state(), "+972521234567", ""));

    const Account shopper{*id, backend->state().issueToken(*id)};
    const auto full =
        data(call(shopper, "POST", "profile/full", {{"dataRequired", {"active", "addresses", "creditCards"}}}));
    // One saved card, which the shopper picks at checkout: none is active.
    ASSERT_EQ(full.at("creditCards").size(), 1u);
    const auto& card = full.at("creditCards")[0];
    EXPECT_FALSE(card.at("lastDigits").get<std::string>().empty());
    EXPECT_FALSE(card.contains("number"));
    EXPECT_TRUE(full.at("activeCreditCard").is_null());
    ASSERT_EQ(full.at("addresses").size(), 1u);
    const auto& home = full.at("addresses")[0];
    EXPECT_EQ(home.at("street"), "Dizengoff");
    EXPECT_EQ(home.at("storeId"), "3");
    EXPECT_EQ(home.at("isDeliveryAvailable"), true);
    EXPECT_EQ(full.at("activeAddress"), home);
    // A backend speaking Hebrew first holds it in Hebrew, the same address once added again.
    backend->state().setLanguages(std::string("he,en"));
    EXPECT_EQ(addReturningShopper(backend->state(), "+972521234567", "3"), id);
    const auto hebrew = data(call(shopper, "GET", "addresses"));
    ASSERT_EQ(hebrew.size(), 1u);
    EXPECT_EQ(hebrew[0].at("street"), "דיזנגוף");
    EXPECT_EQ(hebrew[0].at("city"), "תל אביב");
    EXPECT_EQ(hebrew[0].at("name"), "בית");
    EXPECT_EQ(hebrew[0].at("addressId"), home.at("addressId"));
    // The seeded address is the shopper's own: it can be changed and removed like a posted one.
    const auto path = "addresses/" + std::to_string(home.at("addressId").get<std::int64_t>());
    data(call(shopper, "DELETE", path));
    EXPECT_TRUE(data(call(shopper, "GET", "addresses")).empty());

    // A Hebrew reader's saved address is written in Hebrew, still a delivered one.
    const auto reader = addReturningShopper(backend->state(), "+972529876543", "3", "he");
    ASSERT_TRUE(reader);
    const Account hebrewReader{*reader, backend->state().issueToken(*reader)};
    const auto saved = data(call(hebrewReader, "GET", "addresses"));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].at("city"), "תל אביב");
    EXPECT_EQ(saved[0].at("street"), "דיזנגוף");
    EXPECT_EQ(saved[0].at("house"), "50");
    EXPECT_EQ(saved[0].at("isDeliveryAvailable"), true);
}

TEST_F(UserDataServicesTest, FavouriteStoresAddOnceAndRemoveByEncodedId) {
    const auto ann = account("ann@example.com");
    EXPECT_EQ(data(call(ann, "POST", "profile/store", {{"store_id", "12"}})), (Json{{"store_id", "12"}}));
    data(call(ann, "POST", "profile/store", {{"store_id", "12"}}));
    data(call(ann, "POST", "profile/store", {{"store_id", "north/3"}}));
    EXPECT_EQ(stored(ann, "profile").at("favoriteStores"), (Json{"12", "north/3"}));

    data(call(ann, "DELETE", "profile/store/north%2F3"));
    data(call(ann, "DELETE", "profile/store/55"));  // not a favourite: still succeeds
    EXPECT_EQ(stored(ann, "profile").at("favoriteStores"), (Json{"12"}));
    // The full profile brings them with the profile section only.
    EXPECT_EQ(data(call(ann, "POST", "profile/full", {{"dataRequired", {"profile"}}})).at("favoriteStores"), (Json{"12"}));
    EXPECT_FALSE(data(call(ann, "POST", "profile/full", {{"dataRequired", {"active"}}})).contains("favoriteStores"));
    for (const auto& body : {Json::object(), Json{{"store_id", 12}}, Json{{"store_id", ""}}}) {
        EXPECT_EQ(call(ann, "POST", "profile/store", body)->status, 400) << body;
    }
}

TEST_F(UserDataServicesTest, MembershipsAnswerTheirIdsAndNeverThePassword) {
    const auto ann = account("ann@example.com");
    const auto bob = account("bob@example.com");
    const auto created = data(call(ann, "POST", "profile/membership",
                                   {{"uc_membership_id", -1}, {"uid", -1}, {"login", "ann"}, {"pass", "club-secret"},
                                    {"cardNumber", "7788"}, {"has_club_card", true}, {"is_member", false},
                                    {"is_online", true}, {"source_id", 3}}));
    ASSERT_TRUE(created.is_array() && created.size() == 1 && created[0].is_number_integer()) << created;
    const auto id = created[0].get<std::int64_t>();
    const Json card{{"uc_membership_id", id}, {"uid", ann.id},      {"login", "ann"},   {"cardNumber", "7788"},
                    {"has_club_card", true},  {"is_member", true},  {"is_online", true}, {"source_id", 3},
                    {"points", 0}};
    EXPECT_EQ(data(call(ann, "GET", "profile/membership/" + std::to_string(id))), Json::array({card}));
    EXPECT_EQ(data(call(ann, "GET", "profile/membership")), Json::array({card}));
    EXPECT_EQ(stored(ann, "memberships").dump().find("club-secret"), std::string::npos);
    EXPECT_EQ(data(call(bob, "GET", "profile/membership")), Json::array());
    EXPECT_EQ(call(bob, "GET", "profile/membership/" + std::to_string(id))->status, 404);

    // A changed account replaces the card under its id and keeps its points; the password is
    // checked and dropped again.
    auto changed = card;
    changed["login"] = "ann.levi";
    EXPECT_EQ(data(call(ann, "PUT", "profile/membership/" + std::to_string(id),
                        {{"login", "ann.levi"}, {"pass", "new-secret"}, {"cardNumber", "7788"}, {"has_club_card", true},
                         {"is_online", true}, {"source_id", 3}})),
              Json::array({changed}));
    EXPECT_EQ(data(call(ann, "GET", "profile/membership")), Json::array({changed}));
    EXPECT_EQ(stored(ann, "memberships").dump().find("new-secret"), std::string::npos);
    EXPECT_EQ(call(bob, "PUT", "profile/membership/" + std::to_string(id), {{"login", "bob"}})->status, 404);
    EXPECT_EQ(call(ann, "PUT", "profile/membership/" + std::to_string(id), {{"login", 5}})->status, 400);

    data(call(ann, "PATCH", "profile", {{"active", {{"memberShip", id}}}}));
    data(call(bob, "DELETE", "profile/membership/" + std::to_string(id)));  // not bob's: nothing happens
    EXPECT_EQ(data(call(ann, "GET", "profile/membership")).size(), 1u);
    data(call(ann, "DELETE", "profile/membership/" + std::to_string(id)));
    data(call(ann, "DELETE", "profile/membership/" + std::to_string(id)));  // gone already: still succeeds
    EXPECT_EQ(data(call(ann, "GET", "profile/membership")), Json::array());
    EXPECT_FALSE(stored(ann, "profile").at("active").contains("memberShip"));

    for (const auto& body : {Json::array(), Json{{"source_id", "3"}}, Json{{"login", 5}}, Json{{"is_online", 1}}}) {
        EXPECT_EQ(call(ann, "POST", "profile/membership", body)->status, 400) << body;
    }
}

TEST_F(UserDataServicesTest, RatingsArePerUserWithSharedAverages) {
    const auto ann = account("ann@example.com");
    const auto bob = account("bob@example.com");
    EXPECT_EQ(data(call(ann, "PUT", "products/p-1/rate", {{"rate", 4}})),
              (Json{{"objectId", "p-1"}, {"rate", 4}, {"rateAvg", 4.0}, {"rateCount", 1}, {"isFavorite", 0}}));
    data(call(bob, "PUT", "products/p-1/rate", {{"rate", 2}}));
    data(call(ann, "PUT", "products/p-1/rate", {{"rate", 5}}));  // a new rating replaces the user's own
    const auto one = data(call(bob, "GET", "products/rate/p-1"));
    EXPECT_EQ(one.at("rate"), 2);
    EXPECT_DOUBLE_EQ(one.at("rateAvg").get<double>(), 3.5);
    EXPECT_EQ(one.at("rateCount"), 2);

    data(call(ann, "GET", "products/p-2/favorite"));
    data(call(ann, "POST", "products/p-3/comment", {{"comment", "Fresh"}}));
    data(call(ann, "GET", "products/p-4/favorite"));
    data(call(ann, "DELETE", "products/p-4/favorite"));
    const auto all = data(call(ann, "GET", "products/rate"));
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(all.at("p-2").at("isFavorite"), 1);
    EXPECT_FALSE(all.at("p-2").contains("rate"));
    EXPECT_EQ(all.at("p-3").at("comment"), "Fresh");
    EXPECT_EQ(all.at("p-4").at("isFavorite"), 0);
    EXPECT_EQ(data(call(bob, "GET", "products/rate")).size(), 1u);

    data(call(ann, "POST", "products/p-3/comment", {{"comment", ""}}));  // an empty comment removes it
    EXPECT_FALSE(data(call(ann, "GET", "products/rate/p-3")).contains("comment"));
    const auto untouched = data(call(ann, "GET", "products/rate/p-9"));
    EXPECT_EQ(untouched, (Json{{"objectId", "p-9"}, {"isFavorite", 0}, {"rateAvg", 0.0}, {"rateCount", 0}}));

    for (const auto& [path, body] : std::vector<std::pair<std::string, Json>>{
             {"products/p-1/rate", {{"rate", 0}}}, {"products/p-1/rate", {{"rate", 6}}}, {"products/p-1/rate", {{"rate", "4"}}},
             {"products/p-1/rate", Json::object()}}) {
        EXPECT_EQ(call(ann, "PUT", path, body)->status, 400) << body;
    }
    EXPECT_EQ(call(ann, "POST", "products/p-1/comment", {{"comment", 1}})->status, 400);
}

TEST_F(UserDataServicesTest, BulkUploadAppliesEverythingOrNothing) {
    const auto ann = account("ann@example.com");
    data(call(ann, "PUT", "products/p-1/rate", {{"rate", 3}}));
    data(call(ann, "PUT", "products/multi/rate",
              {{"rates", {{"p-1", {{"rate", -1}, {"isFavorite", true}, {"comment", "Nice"}}},
                          {"p-2", {{"rate", 5}}},
                          {"p-3", {{"comment", ""}, {"isFavorite", false}}}}}}));
    auto all = data(call(ann, "GET", "products/rate"));
    EXPECT_EQ(all.at("p-1"), (Json{{"objectId", "p-1"}, {"rate", 3}, {"rateAvg", 3.0}, {"rateCount", 1}, {"isFavorite", 1},
                                   {"comment", "Nice"}}));
    EXPECT_EQ(all.at("p-2").at("rate"), 5);
    EXPECT_EQ(all.at("p-3").at("isFavorite"), 0);
    EXPECT_FALSE(all.contains("multi"));

    for (const auto& body : {Json{{"rates", {{"p-1", {{"rate", 2}}}, {"p-2", {{"rate", 9}}}}}},
                             Json{{"rates", {{"p-1", {{"rate", 2}}}, {"p-2", {{"isFavorite", 1}}}}}},
                             Json{{"rates", {{"p-1", {{"rate", 2}}}, {"p-2", "x"}}}}, Json{{"rates", Json::array()}},
                             Json::object()}) {
        EXPECT_EQ(call(ann, "PUT", "products/multi/rate", body)->status, 400) << body;
    }
    EXPECT_EQ(data(call(ann, "GET", "products/rate/p-1")).at("rate"), 3);  // nothing of a refused bulk applied
}

TEST_F(UserDataServicesTest, CardPageSavesACardOnceAndCardsCanBeRemoved) {
    const auto ann = account("ann@example.com");
    const auto bob = account("bob@example.com");
    const auto url = data(call(ann, "GET", "creditCards/validate")).at("url").get<std::string>();
    const auto prefix = backend->baseURL() + "/creditCards/page/";
    ASSERT_TRUE(url.starts_with(prefix)) << url;
    auto web = test::loopbackClient(backend->baseURL());
    const auto opened = web.Get(url.substr(backend->baseURL().size()));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->status, 200);
    EXPECT_EQ(web.Get(url.substr(backend->baseURL().size()))->status, 404);  // a key opens the page once
    EXPECT_EQ(web.Get("/creditCards/page/unknownkey")->status, 404);

    auto full = data(call(ann, "POST", "profile/full", {{"dataRequired", {"creditCards"}}}));
    ASSERT_EQ(full.at("creditCards").size(), 1u);
    const auto card = full.at("creditCards")[0];
    for (const char* key : {"name", "cardToken", "cardExpirationDate", "lastDigits", "type", "createdAt", "updatedAt"}) {
        EXPECT_TRUE(card.at(key).is_string()) << key;
    }
    EXPECT_EQ(card.at("lastDigits").get<std::string>().size(), 4u);
    const auto id = card.at("id").get<std::int64_t>();

    // Renewing a card keeps it; another user's card id is refused.
    const auto renew = data(call(ann, "GET", "creditCards/validate?cid=" + std::to_string(id))).at("url").get<std::string>();
    EXPECT_EQ(web.Get(renew.substr(backend->baseURL().size()))->status, 200);
    EXPECT_EQ(data(call(ann, "POST", "profile/full", {{"dataRequired", {"creditCards"}}})).at("creditCards").size(), 1u);
    EXPECT_EQ(call(bob, "GET", "creditCards/validate?cid=" + std::to_string(id))->status, 404);
    EXPECT_EQ(call(ann, "GET", "creditCards/validate?cid=x")->status, 400);

    data(call(ann, "PATCH", "profile", {{"active", {{"creditCard", std::to_string(id)}}}}));
    full = data(call(ann, "POST", "profile/full", {{"dataRequired", {"active", "creditCards"}}}));
    // Renewing touched the card: it is the same card, perhaps with a later change time.
    auto active = full.at("activeCreditCard");
    auto expected = card;
    active.erase("updatedAt");
    expected.erase("updatedAt");
    EXPECT_EQ(active, expected);
    EXPECT_EQ(call(bob, "DELETE", "creditCards/" + std::to_string(id))->status, 404);
    data(call(ann, "DELETE", "creditCards/" + std::to_string(id)));
    full = data(call(ann, "POST", "profile/full", {{"dataRequired", {"active", "creditCards"}}}));
    EXPECT_EQ(full.at("creditCards"), Json::array());
    EXPECT_FALSE(full.at("active").contains("creditCard"));
}

// A card typed into the app's own form is checked and saved as a token and its last digits; the
// number and the code are not kept.
TEST_F(UserDataServicesTest, ATypedCardIsSavedWithoutItsNumber) {
    const auto ann = account("ann@example.com");
    const Json good = {{"firstName", "Dana"}, {"lastName", "Levi"}, {"cardNumber", "5100000000000008"},
                       {"cvv", "123"},        {"expirationDate", "11/29"}};
    const struct {
        const char* key;
        Json value;
        int status;
    } refused[] = {
        {"cardNumber", "5100000000000009", 422}, {"cardNumber", "51000000", 422}, {"cardNumber", 5100000000000008, 400},
        {"cvv", "12", 422},                       {"cvv", "12a", 422},             {"expirationDate", "13/29", 422},
        {"expirationDate", "1129", 422},
    };
    for (const auto& c : refused) {
        auto body = good;
        body[c.key] = c.value;
        EXPECT_EQ(call(ann, "POST", "creditCards", body)->status, c.status) << c.key << " " << c.value;
    }
    EXPECT_EQ(data(call(ann, "POST", "profile/full", {{"dataRequired", {"creditCards"}}})).at("creditCards"), Json::array());

    const auto saved = data(call(ann, "POST", "creditCards", good));
    EXPECT_EQ(saved.at("lastDigits"), "0008");
    EXPECT_EQ(saved.at("type"), "MasterCard");
    EXPECT_EQ(saved.at("cardExpirationDate"), "11/29");
    EXPECT_EQ(saved.at("name"), "Dana Levi");
    EXPECT_TRUE(saved.at("cardToken").is_string());
    const auto cards = data(call(ann, "POST", "profile/full", {{"dataRequired", {"creditCards"}}})).at("creditCards");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0], saved);
    EXPECT_EQ(cards.dump().find("5100000000000008"), std::string::npos);
    EXPECT_EQ(cards.dump().find("\"123\""), std::string::npos);
}

TEST_F(UserDataServicesTest, ContactsFindOtherAccountsByPhoneDigits) {
    const auto ann = account("ann@example.com");
    const auto bob = account("bob@example.com", {{"firstName", "Bob"}});
    backend->state().updateUser(ann.id, [](DemoUser& user) { user.phone = "+972501111111"; });
    backend->state().updateUser(bob.id, [](DemoUser& user) { user.phone = "+972 50-222-2222"; });
    const auto users = data(call(ann, "POST", "contact/checkUsers",
                                 {{"mobilePhones", {"+972501111111", "+972502222222", "+972502222222", "+15550000000"}}}));
    EXPECT_EQ(users, Json::array({{{"externalUserId", std::to_string(bob.id)}, {"mobilePhone", "+972 50-222-2222"}, {"avatar", ""}}}));
    EXPECT_EQ(data(call(ann, "POST", "contact/checkUsers", {{"mobilePhones", Json::array()}})), Json::array());
    for (const auto& body : {Json::object(), Json{{"mobilePhones", {5}}}}) {
        EXPECT_EQ(call(ann, "POST", "contact/checkUsers", body)->status, 400) << body;
    }
}

}  // namespace
}  // namespace kartova::demo

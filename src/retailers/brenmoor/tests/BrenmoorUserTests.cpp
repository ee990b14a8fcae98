// The Brenmoor user record: navigation-bar text, age rule, pending-change upload; and its user
// JSON: the new-user, merge and ignore paths and the dictionary form.
#include "BrenmoorUserTest.hpp"

#include "foundation/Date.hpp"
#include "kartova/user/Children.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserMemberShip.hpp"
#include "retailers/brenmoor/customization/BrenmoorDataCustomizationLayer.hpp"

#include <gtest/gtest.h>

namespace kartova::brenmoortest {
namespace {

// The test clock starts at 2026-01-01T00:00:00Z; dates are read in UTC here.
class BrenmoorUserRecordTest : public BrenmoorUserTest {
protected:
    void SetUp() override {
        BrenmoorUserTest::SetUp();
        foundation::TimeZone::setCurrent(foundation::TimeZone::utc());
    }
    void TearDown() override {
        foundation::TimeZone::setCurrent(std::nullopt);
        BrenmoorUserTest::TearDown();
    }

    static BrenmoorUser userBorn(std::optional<std::string> birthDate) {
        BrenmoorUser user;
        Profile profile;
        profile.set("externalId", std::string("e-7"));
        profile.setValue("birthDate", db::Value(birthDate));
        user.setLink("profile", profile);
        return user;
    }

    static void ignoreAgeLimits(bool ignore) {
        Manager::defaultsSave(ignore, Platform::Modules::K_Ignore_age, DataStorageIdentificators::platform);
    }

    /// A stored user with a profile; `isUpdated` as given.
    BrenmoorUser storeUser(bool isUpdated) {
        auto user = userBorn("1990-03-04");
        user.set("userID", std::int64_t{7});
        user.set("isUpdated", isUpdated);
        localRealmWriterWithRealm([&](db::Database& database) { database.add(user, db::UpdatePolicy::all); });
        return user;
    }
};

TEST_F(BrenmoorUserRecordTest, NavigationBarShowsTheFirstCardsPoints) {
    const auto withMembership = [](std::optional<std::pair<std::int64_t, std::int64_t>> first) {
        BrenmoorUser user;
        if (first) {
            UserMemberShip membership;
            membership.set("memberCardID", first->first);
            membership.set("points", first->second);
            user.brenmoorUserMemberShips().append(membership);
        }
        UserMemberShip second;
        second.set("memberCardID", std::int64_t{9});
        second.set("points", std::int64_t{500});
        user.brenmoorUserMemberShips().append(second);
        return user;
    };
    EXPECT_EQ(BrenmoorUser().getTextForNavBar(), "");
    EXPECT_EQ(withMembership(std::pair{-1, 300}).getTextForNavBar(), "");
    EXPECT_EQ(withMembership(std::pair{4, 0}).getTextForNavBar(), "0pt");
    EXPECT_EQ(withMembership(std::pair{4, 120}).getTextForNavBar(), "120pt");
    // The first name the generic user shows plays no part.
    auto named = userBorn(std::nullopt);
    named.profile()->set("firstName", std::string("Dana"));
    EXPECT_EQ(named.getTextForNavBar(), "");
}

TEST_F(BrenmoorUserRecordTest, AgeIsWholeYearsOrTheFallbackOfThePlatformFlag) {
    struct Case {
        std::optional<std::string> birthDate;
        std::optional<std::int64_t> age;  // none: no usable birth date
    };
    const std::vector<Case> cases = {
        {"2010-05-20", 15},   {"2008-01-01", 18}, {"2008-01-02", 17}, {"1950-12-31", 75},
        {"20/05/2010", std::nullopt}, {"", std::nullopt}, {std::nullopt, std::nullopt},
    };
    for (const bool ignore : {false, true}) {
        ignoreAgeLimits(ignore);
        const std::int64_t fallback = ignore ? 99 : 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.birthDate.value_or("<none>") + (ignore ? " ignoring limits" : ""));
            const auto user = userBorn(c.birthDate);
            EXPECT_EQ(user.getUserAge(), c.age);
            EXPECT_EQ(user.userAge(), c.age.value_or(fallback));
        }
        EXPECT_EQ(BrenmoorUser().userAge(), fallback);  // no profile
        EXPECT_EQ(BrenmoorUser().getUserAge(), std::nullopt);
    }
}

TEST_F(BrenmoorUserRecordTest, AgeLimitClosesProductsAboveTheUsersAge) {
    EXPECT_TRUE(userBorn("2008-01-02").ageLimitations(18));   // 17
    EXPECT_FALSE(userBorn("2008-01-01").ageLimitations(18));  // 18
    ignoreAgeLimits(false);
    EXPECT_TRUE(BrenmoorUser().ageLimitations(18));
    ignoreAgeLimits(true);
    EXPECT_FALSE(BrenmoorUser().ageLimitations(18));

    // A user deleted meanwhile counts by the fallback, whatever its birth date said.
    ignoreAgeLimits(false);
    auto stored = storeUser(false);
    EXPECT_EQ(stored.userAge(), 35);
    localRealmWriterWithRealm([&](db::Database& database) { database.remove(stored); });
    EXPECT_EQ(stored.userAge(), 0);
}

TEST_F(BrenmoorUserRecordTest, CodeHoldingTheGenericUserReachesTheAgeThroughTheDataLayer) {
    ignoreAgeLimits(false);
    storeUser(false);
    const auto generic = Manager::DBGetCurrentUser(false);
    ASSERT_TRUE(generic.has_value());
    // The generic record's own operations reach the variant's rules too.
    EXPECT_EQ(generic->userAge(), 35);
    EXPECT_TRUE(generic->ageLimitations(36));
    const BrenmoorDataCustomizationLayer layer;
    EXPECT_EQ(layer.userAge(*generic), 35);
    EXPECT_FALSE(layer.ageLimitations(*generic, 18));
    EXPECT_TRUE(layer.ageLimitations(*generic, 36));
    // A record of another type keeps the generic answers.
    KartovaUser other;
    EXPECT_EQ(layer.userAge(other), 0);
    EXPECT_FALSE(layer.ageLimitations(other, 36));
}

TEST_F(BrenmoorUserRecordTest, PendingChangesAreSentOnceAndMarkedAgainWhenTheUploadFails) {
    server.onSequence("PATCH", "/api/profile", {test::Reply::json("{}", 500), ok()});
    const auto clean = storeUser(false);
    clean.updateIfNedded();
    drain();
    EXPECT_EQ(server.count("/api/profile"), 0u);

    auto user = storeUser(true);
    user.updateIfNedded();
    EXPECT_FALSE(user.isUpdated());  // cleared while the request runs
    user.updateIfNedded();           // so a second call sends nothing twice
    ASSERT_TRUE(runUntil([&] { return server.count("/api/profile") == 1 && user.isUpdated(); }));

    EXPECT_TRUE(user.saveToDB());  // sends the pending change again, then stores
    ASSERT_TRUE(runUntil([&] { return server.count("/api/profile") == 2 && !storedUser()->isUpdated(); }));
    EXPECT_FALSE(user.isUpdated());
}

// --- The user JSON ---------------------------------------------------------------------------

Json fullUserJson() {
    return Json{
        {"userId", 41},
        {"guid", "g-41"},
        {"firstName", "Noa"},
        {"middleName", "B"},
        {"email", {{"email", "noa@example.com"}}},
        {"profile",
         {{"lastName", "Levi"}, {"avatar", "https://img/noa.png"}, {"mobilePhone", "0521234567"},
          {"birthDate", "2010-05-20"}, {"gender", true}}},
        {"mobilePhoneLocal", "0521234567"},
        {"mobilePhonePrefix", "+972"},
        {"registeredFirstName", "Noa"},
        {"registeredLastName", "Levi"},
        {"userPaymeanId", "pm-1"},
        {"userClubMembershipId", "club-3"},
        {"userAddressId", "77"},
        {"address", "Herzl 12, Haifa"},
        {"storeId", "12"},
        {"favoriteStores", {12, "40"}},
        {"createdAt", "2025-01-02 03:04:05.000000"},
        {"updatedAt", "2025-06-01 10:00:00.000000"},
        {"userLocation", "32.8,35.0"},
        {"pregnantDueDate", 3},
        {"isMomBabyShow", true},
        {"children",
         {{{"firstName", "Tal"}, {"birthDate", {{"dayOfBirth", "4"}, {"monthOfBirth", "5"}, {"yearOfBirth", "2019"}}},
           {"gender", {{"code", "FEMALE"}}}},
          {{"firstName", "Gil"}, {"gender", {{"code", "MALE"}}}},
          {{"firstName", "Roy"}}}},
        {"interest", {"baking", "wine"}},
        {"marketing_notification_data",
         {{"offers", "weekly"}, {"newsletter", true}, {"externSmsFlag", true}, {"externEmailFlag", true},
          {"externMailFlag", true}, {"internSmsFlag", true}, {"internEmailFlag", true}, {"internMailFlag", true},
          {"partnerMarketing", true}, {"personalizedRecommendations", true}, {"socialMediaMarketing", true},
          {"thirdPartyMarketing", true}, {"pushNotifications", true}}},
    };
}

using BrenmoorUserJsonTest = BrenmoorUserRecordTest;

TEST_F(BrenmoorUserJsonTest, FirstSignInStoresTheUserWithItsProfileFavouritesAndAge) {
    catalogStore("12");  // "40" is not in the catalogue
    const auto parsed = BrenmoorUser::parse(fullUserJson());
    const auto user = storedUser();
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->isSameObject(parsed));
    EXPECT_EQ(user->userID(), 41);
    EXPECT_FALSE(user->anonymous());
    EXPECT_FALSE(user->isUpdated());
    EXPECT_EQ(user->storsIDs(), "12,40");
    EXPECT_EQ(user->storeID(), "12");
    EXPECT_EQ(user->currntAddress(), "Herzl 12, Haifa");
    EXPECT_EQ(user->addressID(), "77");
    EXPECT_EQ(user->offers(), "weekly");
    EXPECT_TRUE(user->newsletter() && user->isMomBabyShow());
    EXPECT_EQ(user->pregnantDate(), 3);
    EXPECT_TRUE(user->externSmsFlag() && user->externEmailFlag() && user->externMailFlag() && user->internSmsFlag() &&
                user->internEmailFlag() && user->internMailFlag() && user->partnerMarketing() &&
                user->personalizedRecommendations() && user->socialMediaMarketing() &&
                user->thirdPartyMarketing() && user->pushNotifications());
    // The profile is made on the first sign-in, so names and the birth date (the age) are kept.
    ASSERT_TRUE(user->profile());
    EXPECT_EQ(user->profile()->email(), "noa@example.com");
    EXPECT_EQ(user->profile()->birthDate(), "2010-05-20");
    EXPECT_EQ(user->profile()->gender(), "MALE");
    EXPECT_EQ(user->getFullName(), "Noa B Levi");
    EXPECT_EQ(userProperties(), std::vector<std::string>{"property user_age=15"});

    ASSERT_EQ(user->kartovaUserChildren().count(), 3u);
    EXPECT_FALSE(user->kartovaUserChildren()[0].isABoy());
    EXPECT_EQ(user->kartovaUserChildren()[0].getBirthDateString(), "2019-5-4");
    EXPECT_TRUE(user->kartovaUserChildren()[1].isABoy());
    EXPECT_TRUE(user->kartovaUserChildren()[2].isABoy());
    EXPECT_EQ(user->kartovaUserChildren()[2].dayOfBirth(), std::nullopt);
    ASSERT_EQ(user->kartovaUserInterests().count(), 2u);
    EXPECT_EQ(user->kartovaUserInterests()[1].name(), "wine");

    // Only the catalogue's store is adopted, without a server call; as the server's active store
    // it becomes the active one, its choice confirmed at the next synchronisation.
    EXPECT_EQ(favoriteIds(*user), std::vector<std::string>{"12"});
    EXPECT_EQ(user->getActiveFavoriteStore()->favoriteStoreID(), "12");
    EXPECT_TRUE(storedFavorite("12")->isUpdated());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(Manager::defaultsGetString("userGuid", DataStorageIdentificators::data, false), "g-41");
    // The accepted documents are read only when a stored user is merged.
    EXPECT_EQ(stored(DataStorageIdentificators::data).count("eula"), 0u);
}

TEST_F(BrenmoorUserJsonTest, MergeClearsWhatTheJsonLacksAndKeepsTheStoredId) {
    BrenmoorUser::parse(fullUserJson());
    Json lean = {{"userId", 99},
                 {"updatedAt", "2025-06-01 10:00:00.000000"},  // equal: merged
                 {"firstName", "Noa"},
                 {"children", {{{"firstName", "Dan"}}}},
                 {"accepted_files_info", {{"eula", true}}}};
    BrenmoorUser::parse(lean);
    const auto user = storedUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userID(), 41);
    EXPECT_EQ(user->mobilePhoneLocal(), std::nullopt);
    EXPECT_EQ(user->storeID(), "");
    EXPECT_EQ(user->storsIDs(), "");
    EXPECT_EQ(user->offers(), "");
    EXPECT_FALSE(user->newsletter() || user->externSmsFlag() || user->pushNotifications() ||
                 user->thirdPartyMarketing());
    ASSERT_EQ(user->kartovaUserChildren().count(), 1u);  // rebuilt, not appended
    EXPECT_EQ(user->kartovaUserChildren()[0].name(), "Dan");
    EXPECT_EQ(user->kartovaUserInterests().count(), 0u);
    EXPECT_EQ(user->profile()->birthDate(), std::nullopt);
    EXPECT_EQ(user->profile()->gender(), "FEMALE");
    const auto data = stored(DataStorageIdentificators::data);
    EXPECT_EQ(data.at("eula"), false);
    EXPECT_EQ(data.at("privacy_notice"), true);
    EXPECT_EQ(data.at("terms_conditions"), true);
}

TEST_F(BrenmoorUserJsonTest, MergeGivesAStoredUserWithoutProfileItsNamesAndAge) {
    BrenmoorUser bare;
    bare.set("userID", std::int64_t{41});
    localRealmWriterWithRealm([&](db::Database& database) { database.add(bare, db::UpdatePolicy::all); });
    BrenmoorUser::parse(fullUserJson());
    const auto user = storedUser();
    ASSERT_TRUE(user && user->profile());
    EXPECT_EQ(user->profile()->externalId(), "41");
    EXPECT_EQ(user->getFullName(), "Noa B Levi");
    EXPECT_EQ(user->userAge(), 15);
    EXPECT_EQ(userProperties(), std::vector<std::string>{"property user_age=15"});
}

TEST_F(BrenmoorUserJsonTest, GenderRuleOfTheMerge) {
    struct Case {
        Json topLevel;  // null: no top-level "gender"
        Json profileGender;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"x", nullptr, ""},          {"x", "FEMALE", "FEMALE"}, {nullptr, true, "MALE"},
        {nullptr, false, "FEMALE"},  {nullptr, nullptr, "FEMALE"},
    };
    BrenmoorUser::parse(fullUserJson());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topLevel.dump() + " " + c.profileGender.dump());
        auto json = fullUserJson();
        if (!c.topLevel.is_null()) json["gender"] = c.topLevel;
        if (c.profileGender.is_null()) {
            json["profile"].erase("gender");
        } else {
            json["profile"]["gender"] = c.profileGender;
        }
        BrenmoorUser::parse(json);
        EXPECT_EQ(storedUser()->profile()->gender(), c.expected);
    }
}

TEST_F(BrenmoorUserJsonTest, AnOlderCopyIsIgnored) {
    BrenmoorUser::parse(fullUserJson());
    auto older = fullUserJson();
    older["updatedAt"] = "2025-06-01 09:59:59.000000";
    older["firstName"] = "Other";
    older["guid"] = "g-other";
    const auto kept = BrenmoorUser::parse(older);
    EXPECT_EQ(kept.profile()->firstName(), "Noa");
    EXPECT_EQ(storedUser()->profile()->firstName(), "Noa");
    EXPECT_EQ(Manager::defaultsGetString("userGuid", DataStorageIdentificators::data, false), "g-41");
    EXPECT_EQ(stored(DataStorageIdentificators::data).count("eula"), 0u);

    // An unreadable date on either side merges.
    older["updatedAt"] = "yesterday";
    BrenmoorUser::parse(older);
    EXPECT_EQ(storedUser()->profile()->firstName(), "Other");
}

TEST_F(BrenmoorUserJsonTest, DictionaryFormLeavesOutWhatIsAbsentAndParsesBack) {
    BrenmoorUser bare;
    bare.set("userID", std::int64_t{5});
    bare.set("addressID", std::string("77"));
    bare.set("currntAddress", std::string("Herzl 12, Haifa"));
    const auto lean = bare.parseToDictionary(true);
    EXPECT_EQ(lean, (Json{{"userId", 5}, {"cartId", 0}, {"userAddressId", "77"}, {"address", "Herzl 12, Haifa"}}));
    EXPECT_EQ(bare.parseToDictionary(false), lean);

    const auto parsed = BrenmoorUser::parse(fullUserJson());
    auto dictionary = parsed.parseToDictionary(false);
    EXPECT_EQ(dictionary.at("address"), "Herzl 12, Haifa");
    EXPECT_EQ(dictionary.at("userAddressId"), "77");
    EXPECT_EQ(dictionary.at("mobilePhone"), "0521234567");
    EXPECT_FALSE(dictionary.contains("onlineAccaunts"));
    // What the dictionary says parses back into the same fields.
    localRealmWriterWithRealm([](db::Database& database) { database.deleteAll(BrenmoorUser::schema().className()); });
    dictionary["userId"] = 5;
    const auto again = BrenmoorUser::parseNewUser(dictionary);
    EXPECT_EQ(again.currntAddress(), "Herzl 12, Haifa");
    EXPECT_EQ(again.addressID(), "77");
    EXPECT_EQ(again.mobilePhoneLocal(), "0521234567");
    EXPECT_EQ(again.updatedAt(), "2025-06-01 10:00:00.000000");
}

}  // namespace
}  // namespace kartova::brenmoortest

#include "UserTest.hpp"

#include "kartova/api/DefaultProfileAPILayer.hpp"

#include <gtest/gtest.h>

namespace kartova::usertest {
namespace {

class UserRecordTest : public UserTest {};

TEST_F(UserRecordTest, TheBackendsUserObjectParsesWithPresentMissingAndMistypedFields) {
    struct Case {
        const char* name;
        Json json;
        bool parses;
        std::function<void(const KartovaUser&)> check;
    };
    const Case cases[] = {
        {"every kind present", Json{{"userID", 12}, {"storeID", "3"}, {"anonymous", true}, {"pregnantDate", 5},
                                    {"mobilePhoneLocal", "0501234567"}, {"profile", {{"externalId", "x"}, {"lastName", "Levi"}}},
                                    {"active", {{"creditCard", 4}}}, {"creditCards", Json::array({{{"id", 4}}})}},
         true,
         [](const KartovaUser& u) {
             EXPECT_EQ(u.userID(), 12);
             EXPECT_EQ(u.storeID(), "3");
             EXPECT_TRUE(u.anonymous());
             EXPECT_EQ(u.pregnantDate(), 5);
             EXPECT_EQ(u.mobilePhoneLocal(), "0501234567");
             EXPECT_EQ(u.profile()->lastName(), "Levi");
             EXPECT_EQ(u.active()->creditCard(), 4);
             EXPECT_EQ(u.creditCards().count(), 1u);
         }},
        {"missing members keep the defaults", Json::object(), true,
         [](const KartovaUser& u) {
             EXPECT_EQ(u.userID(), 1);
             EXPECT_EQ(u.storeID(), "");
             EXPECT_EQ(u.pregnantDate(), -1);
             EXPECT_FALSE(u.profile());
             EXPECT_FALSE(u.isUpdated());
         }},
        {"null optional text", Json{{"membershipID", nullptr}}, true, [](const KartovaUser& u) { EXPECT_FALSE(u.membershipID()); }},
        {"text for an integer", Json{{"userID", "twelve"}}, false, nullptr},
        {"number for a link", Json{{"active", 3}}, false, nullptr},
        {"array for a text", Json{{"storeID", Json::array()}}, false, nullptr},
        {"not an object", Json("user"), false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto user = KartovaUser::parse(c.json);
        ASSERT_EQ(user.has_value(), c.parses);
        if (user && c.check) c.check(*user);
    }
}

TEST_F(UserRecordTest, NamesAndNavigationTextFollowTheProfile) {
    struct Case {
        Json profile;
        const char* fullName;
        const char* navBar;
    };
    const Case cases[] = {
        {nullptr, "", ""},
        {{{"externalId", "a"}, {"firstName", "Dana"}, {"lastName", "Levi"}}, "Dana Levi", "Dana"},
        {{{"externalId", "b"}, {"firstName", "Dana"}, {"middleName", " "}, {"lastName", "Levi"}}, "Dana  Levi", "Dana"},
        {{{"externalId", "c"}, {"lastName", "Levi"}, {"avatar", "  "}}, "Levi", ""},
        {{{"externalId", "d"}, {"firstName", "Dana"}, {"avatar", "http://x/a.png"}}, "Dana", ""},
        {{{"externalId", "e"}, {"firstName", "Dana"}, {"avatar", ""}}, "Dana", "Dana"},
    };
    for (const auto& c : cases) {
        Json fields = Json::object();
        if (!c.profile.is_null()) fields["profile"] = c.profile;
        const auto user = KartovaUser::parse(fields);
        ASSERT_TRUE(user);
        EXPECT_EQ(user->getFullName(), c.fullName) << fields.dump();
        EXPECT_EQ(user->getTextForNavBar(), c.navBar) << fields.dump();
    }
    EXPECT_EQ(genderTypeFromString("FEMALE"), GenderType::female);
    EXPECT_FALSE(genderTypeFromString("female"));
    const KartovaUser plain;
    EXPECT_EQ(plain.userAge(), 0);
    EXPECT_FALSE(plain.ageLimitations(0) || plain.ageLimitations(-3) || plain.ageLimitations(18));
}

TEST_F(UserRecordTest, AProfileEditIsStoredMarkedAndUploadedWithoutTheEmail) {
    server.on("PATCH", "/api/profile", ok());
    auto user = storeUser(7, {{"profile", {{"externalId", "e-7"}, {"email", "old@x.io"}, {"firstName", "A"}}}});
    user.updateProfile({"Dana", "Levi", "123", "1990-01-01", "FEMALE", std::nullopt, "050", nullptr});

    const auto stored = Manager::DBGetCurrentUser(false);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->profile()->firstName(), "Dana");
    EXPECT_FALSE(stored->profile()->email());  // an absent value clears the field
    EXPECT_EQ(stored->profile()->idNumber(), "123");
    EXPECT_TRUE(stored->isUpdated());

    ASSERT_TRUE(runUntil([&] { return !Manager::DBGetCurrentUser(false)->isUpdated(); }));
    const auto uploads = requestsTo("/api/profile");
    ASSERT_EQ(uploads.size(), 1u);
    const auto body = Json::parse(uploads[0].body);
    EXPECT_EQ(body["profile"]["firstName"], "Dana");
    EXPECT_FALSE(body["profile"].contains("email"));
    EXPECT_TRUE(body.contains("active"));
}

TEST_F(UserRecordTest, AnEditWithoutAProfileChangesAndSendsNothing) {
    auto user = storeUser(7, {{"profile", nullptr}});
    user.updateProfile({"Dana", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr});
    drain();
    EXPECT_FALSE(Manager::DBGetCurrentUser(false)->isUpdated());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(UserRecordTest, AFailedUploadKeepsTheUserPendingAndTheNextSaveUploadsAgain) {
    server.onSequence("PATCH", "/api/profile", {test::Reply::json("{}", 500), ok()});
    auto user = storeUser();
    user.updateProfile({"Dana", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr});
    ASSERT_TRUE(server.waitForCount("/api/profile", 1, 30));
    drain();
    runUntil([] { return false; }, 0.3);
    EXPECT_TRUE(Manager::DBGetCurrentUser(false)->isUpdated());

    EXPECT_TRUE(Manager::DBGetCurrentUser(false)->saveToDB());
    ASSERT_TRUE(runUntil([&] { return !Manager::DBGetCurrentUser(false)->isUpdated(); }));
    EXPECT_EQ(server.count("/api/profile"), 2u);
}

TEST_F(UserRecordTest, AnEditMadeWhileAnUploadRunsStaysPending) {
    // The first upload is answered late; a second edit arrives meanwhile.
    test::Reply slow = ok();
    slow.delay = 0.5;
    server.onSequence("PATCH", "/api/profile", {slow, test::Reply::json("{}", 500)});
    auto user = storeUser();
    user.updateProfile({"First", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr});
    ASSERT_TRUE(server.waitForCount("/api/profile", 1, 30));
    Manager::DBGetCurrentUser(false)->updateProfile(
        {"Second", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr});
    ASSERT_TRUE(server.waitForCount("/api/profile", 2, 30));
    runUntil([] { return false; }, 1.0);
    const auto stored = Manager::DBGetCurrentUser(false);
    EXPECT_EQ(stored->profile()->firstName(), "Second");
    EXPECT_TRUE(stored->isUpdated());
}

TEST_F(UserRecordTest, WithoutAUserDatabaseSavingFails) {
    layer->data->noDatabase = true;
    test::LogLines log;
    const KartovaUser user;
    EXPECT_FALSE(user.saveToDB());
    EXPECT_FALSE(Manager::DBGetCurrentUser(true));
}

TEST_F(UserRecordTest, ASecondRecordWithTheSameIdReplacesEveryField) {
    storeUser(7, {{"storeID", "1"}, {"newsletter", true}});
    auto replacement = *KartovaUser::parse(Json{{"userID", 7}, {"storeID", "2"}});
    EXPECT_TRUE(replacement.saveToDB());
    const auto stored = Manager::DBGetCurrentUser(false);
    EXPECT_EQ(stored->storeID(), "2");
    EXPECT_FALSE(stored->newsletter());
    EXPECT_EQ(Manager::getLocalDB()->objects<KartovaUser>().count(), 1u);
}

TEST_F(UserRecordTest, TheSocialLoginTokenLivesInTheKeychainOnly) {
    const auto user = storeUser();
    user.setFacebookToken("fb-secret");
    EXPECT_EQ(user.facebookToken(), "fb-secret");
    EXPECT_EQ(Manager::getKeychain().get("facebookToken-7"), "fb-secret");
    EXPECT_EQ(KartovaUser::schema().property("facebookToken"), nullptr);
    user.setFacebookToken(std::nullopt);
    EXPECT_FALSE(user.facebookToken());
}

}  // namespace
}  // namespace kartova::usertest

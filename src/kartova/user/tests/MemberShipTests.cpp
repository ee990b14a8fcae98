#include "UserTest.hpp"

#include "foundation/FileLocations.hpp"
#include "kartova/api/tests/AnswerWait.hpp"
#include "kartova/user/UserMemberShip.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace kartova::usertest {
namespace {

// Whether any file the application keeps (its folders and the keychain's) holds `text`.
bool keptOnDevice(const std::string& text) {
    for (const auto& root : {foundation::FileLocations::root(), Manager::getKeychain().folder()}) {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(root, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (!it->is_regular_file()) continue;
            std::ifstream in(it->path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (bytes.find(text) != std::string::npos) return true;
        }
    }
    return false;
}

class MemberShipTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        user = storeUser();
    }

    UserMemberShip card(std::int64_t localId, std::int64_t serverId) {
        UserMemberShip made;
        localRealmWriterWithRealm([&](db::Database& database) {
            made.set("uniqLocalID", localId);
            made.set("memberCardID", serverId);
            database.add(made, db::UpdatePolicy::all);
            user->getUserMemberships().append(made);
        });
        return made;
    }

    std::vector<UserMemberShip> cards() const {
        std::vector<UserMemberShip> all;
        for (const auto& c : user->getUserMemberships()) all.push_back(c);
        return all;
    }

    std::optional<KartovaUser> user;
};

TEST_F(MemberShipTest, ANewCardHasItsDefaultsAndTheNextLocalId) {
    const UserMemberShip fresh;
    EXPECT_EQ(fresh.memberCardID(), -1);
    EXPECT_EQ(fresh.uid(), -1);
    EXPECT_EQ(fresh.sourceID(), -1);
    EXPECT_EQ(fresh.points(), 0);
    EXPECT_EQ(fresh.uniqLocalID(), 0);
    EXPECT_FALSE(fresh.login() || fresh.cardNumber() || fresh.isMember() || fresh.deleted() || fresh.needUpdate());

    EXPECT_EQ(UserMemberShip::createLocalMembership().uniqLocalID(), 1);
    card(3, 30);
    card(7, 70);
    const auto next = UserMemberShip::createLocalMembership();
    EXPECT_EQ(next.uniqLocalID(), 8);
    EXPECT_TRUE(next.createdAt());
    EXPECT_FALSE(next.isManaged());
}

TEST_F(MemberShipTest, MergingReadsEachKeyWithItsDefault) {
    auto stored = card(3, 30);
    localRealmWriter([&] {
        stored.set("cardNumber", std::string("old"));
        stored.set("points", std::int64_t{50});
    });
    const auto merged = UserMemberShip::Sync(Json{{"uc_membership_id", 30}, {"is_member", true}}, -1);
    ASSERT_TRUE(merged);
    EXPECT_TRUE(merged->isSameObject(stored));
    EXPECT_EQ(stored.points(), -1);
    EXPECT_FALSE(stored.cardNumber());
    EXPECT_EQ(stored.uid(), 0);
    EXPECT_TRUE(stored.isMember());
    EXPECT_EQ(cards().size(), 1u);

    // The local id the server echoes wins over its server id.
    UserMemberShip::Sync(Json{{"uniq_local_id", 3}, {"uc_membership_id", 99}, {"points", 4}}, -1);
    EXPECT_EQ(stored.memberCardID(), 99);
    EXPECT_EQ(stored.points(), 4);
    EXPECT_EQ(cards().size(), 1u);

    // Neither id: a new card, listed; so is a second one made before the server knew the first.
    const auto added = UserMemberShip::Sync(Json{{"cardNumber", "777"}}, -1);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->uniqLocalID(), 4);
    EXPECT_EQ(cards().size(), 2u);
    const auto another = UserMemberShip::Sync(Json{{"cardNumber", "778"}}, -1);
    ASSERT_TRUE(another);
    EXPECT_EQ(another->uniqLocalID(), 5);
    EXPECT_EQ(cards().size(), 3u);
}

TEST_F(MemberShipTest, TheClubPasswordIsNeverKeptOnTheDevice) {
    const auto made = UserMemberShip::Sync(Json{{"login", "dana"}, {"pass", "s3cret"}}, -1);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->login(), "dana");
    EXPECT_EQ(UserMemberShip::schema().property("pass"), nullptr);
    EXPECT_FALSE(keptOnDevice("s3cret"));
    EXPECT_FALSE(made->memberCardToDictionary().contains("pass"));
    // Only the request it is typed for carries it.
    EXPECT_EQ(made->memberCardToDictionary(std::string("typed"))["pass"], "typed");

    const UserMemberShip bare;
    const auto body = bare.memberCardToDictionary();
    EXPECT_EQ(body.size(), 6u);
    EXPECT_FALSE(body.contains("login") || body.contains("pass") || body.contains("cardNumber"));
}

TEST_F(MemberShipTest, CreatingSendsTheCardThenMergesTheServersCopyUnderItsLocalId) {
    server.on("POST", "/api/profile/membership", ok(Json::array({55})));
    server.on("GET", "/api/profile/membership/55",
              ok(Json::array({{{"uc_membership_id", 55}, {"cardNumber", "1234"}, {"points", 10}, {"source_id", 2}}})));
    const auto made = UserMemberShip::Sync(Json{{"login", "dana"}, {"cardNumber", "1234"}}, -1);
    ASSERT_TRUE(made);
    std::optional<std::int64_t> reportedId;
    int calls = 0;
    bool succeeded = false;
    Manager::serverCreateUserMemberCard(*made, std::string("pw"), [&](bool success, std::optional<std::int64_t> id, std::optional<PlatformError>) {
        ++calls;
        succeeded = success;
        reportedId = id;
    });
    ASSERT_TRUE(apitest::runUntilAnswered(mainQueue(), [&] { return calls > 0; }, 30));
    runUntil([] { return false; }, 0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(reportedId, made->uniqLocalID());
    EXPECT_EQ(made->memberCardID(), 55);
    EXPECT_EQ(made->points(), 10);
    EXPECT_EQ(made->sourceID(), 2);
    EXPECT_EQ(cards().size(), 1u);

    const auto post = requestsTo("/api/profile/membership");
    ASSERT_EQ(post.size(), 1u);
    const auto body = Json::parse(post[0].body);
    EXPECT_EQ(body["pass"], "pw");
    EXPECT_EQ(body["uc_membership_id"], -1);
    EXPECT_FALSE(post[0].header("Session-Id").empty());
}

TEST_F(MemberShipTest, AFullFetchDuringTheCreateLeavesOneCard) {
    const auto made = card(1, -1);
    // The fetch answered after the server made the card, before the create's own answer merged it.
    UserMemberShip::Sync(Json{{"uc_membership_id", 55}, {"login", "dana"}}, -1);
    ASSERT_EQ(cards().size(), 2u);
    UserMemberShip::Sync(Json{{"uc_membership_id", 55}, {"login", "dana"}, {"points", 3}}, made.uniqLocalID());
    const auto all = cards();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].uniqLocalID(), made.uniqLocalID());
    EXPECT_EQ(all[0].memberCardID(), 55);
}

TEST_F(MemberShipTest, AnEmptyOrRefusedAnswerReportsFailureOnce) {
    server.onSequence("POST", "/api/profile/membership",
                      {ok(Json::array()), test::Reply::json(R"({"responseType":"error","code":400,"data":"bad"})")});
    const auto made = UserMemberShip::Sync(Json{{"login", "dana"}}, -1);
    for (int round = 0; round < 2; ++round) {
        int calls = 0;
        std::optional<bool> success;
        Manager::serverCreateUserMemberCard(*made, [&](bool s, std::optional<std::int64_t>, std::optional<PlatformError>) {
            ++calls;
            success = s;
        });
        ASSERT_TRUE(runUntil([&] { return calls > 0; }));
        runUntil([] { return false; }, 0.2);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(success, false);
    }
}

TEST_F(MemberShipTest, FetchingMergesEveryCardAndKeepsTheLocalOnes) {
    card(1, 10);
    card(2, -1);
    server.on("GET", "/api/profile/membership",
              ok(Json::array({{{"uc_membership_id", 10}, {"points", 5}}, {{"uc_membership_id", 11}, {"points", 6}}})));
    bool done = false;
    Manager::serverGetUserMemberCards([&](bool success, std::optional<PlatformError>) { done = success; });
    ASSERT_TRUE(runUntil([&] { return done; }));
    const auto all = cards();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(user->getMemberShipMemberCardID(10)->points(), 5);
    EXPECT_EQ(user->getMemberShipMemberCardID(11)->points(), 6);
    EXPECT_TRUE(user->getMemberShipWithID(2));
}

TEST_F(MemberShipTest, RemovalDeletesAtOnceWhatTheServerNeverHad) {
    const auto local = card(4, -1);
    int calls = 0;
    bool success = false;
    Manager::remove(local, true, [&](bool s, std::optional<PlatformError>) {
        ++calls;
        success = s;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(success);
    EXPECT_TRUE(cards().empty());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(MemberShipTest, ARemovalTheServerRefusedIsSentAgainAtTheNextFetch) {
    const auto known = card(5, 50);
    server.onSequence("DELETE", "/api/profile/membership/50", {test::Reply::json("{}", 500), ok()});
    server.on("GET", "/api/profile/membership", ok(Json::array({{{"uc_membership_id", 50}}})));

    int calls = 0;
    bool success = true;
    Manager::remove(known, true, [&](bool s, std::optional<PlatformError>) {
        ++calls;
        success = s;
    });
    ASSERT_TRUE(runUntil([&] { return calls > 0; }));
    EXPECT_FALSE(success);
    EXPECT_TRUE(known.deleted());
    EXPECT_TRUE(known.needUpdate());
    EXPECT_EQ(cards().size(), 1u);

    // Marked only: completes once with false, no request.
    const auto other = card(6, 60);
    int otherCalls = 0;
    Manager::remove(other, false, [&](bool s, std::optional<PlatformError>) {
        ++otherCalls;
        EXPECT_FALSE(s);
    });
    EXPECT_EQ(otherCalls, 1);
    EXPECT_TRUE(other.deleted());

    server.on("DELETE", "/api/profile/membership/60", ok());
    Manager::serverGetUserMemberCards(nullptr);
    ASSERT_TRUE(runUntil([&] { return cards().empty(); }));
    EXPECT_EQ(server.count("/api/profile/membership/50"), 2u);
    EXPECT_EQ(server.count("/api/profile/membership/60"), 1u);
}

}  // namespace
}  // namespace kartova::usertest

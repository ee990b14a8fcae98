#include "UserTest.hpp"

#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/tests/CatalogTest.hpp"
#include "kartova/user/ManagerCurrentUserAge.hpp"

#include "dispatch/MainQueue.hpp"
#include "objectdb/RecordReads.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace kartova::usertest {
namespace {

class CurrentUserTest : public UserTest {};

TEST_F(CurrentUserTest, AnEmptyDatabaseMakesAnAnonymousUserOnlyWhenAsked) {
    EXPECT_FALSE(Manager::DBGetCurrentUser(false));
    EXPECT_EQ(Manager::getLocalDB()->objects<KartovaUser>().count(), 0u);

    const auto made = Manager::DBGetCurrentUser(true);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->isManaged());
    EXPECT_EQ(made->userID(), 1);
    EXPECT_FALSE(made->anonymous());  // the default data layer's rule
    const auto again = Manager::DBGetCurrentUser(true);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isSameObject(*made));
    EXPECT_EQ(Manager::getLocalDB()->objects<KartovaUser>().count(), 1u);
}

TEST_F(CurrentUserTest, ARetailerDataLayerFlagsItsAnonymousUser) {
    layer->data->anonymousByDefault = true;
    const auto made = Manager::DBGetCurrentUser(true);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->anonymous());
    // Found again by its flag rather than made twice.
    EXPECT_TRUE(Manager::anonymousUser()->isSameObject(*made));
}

TEST_F(CurrentUserTest, AStoredUserIsTheCurrentOneWhateverItsFlag) {
    storeUser(12, {{"anonymous", true}});
    const auto user = Manager::DBGetCurrentUser(false);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userID(), 12);
    EXPECT_EQ(Manager::DBGetCurrentUser(true)->userID(), 12);
}

TEST_F(CurrentUserTest, WithoutAUserDatabaseThereIsNoUser) {
    layer->data->noDatabase = true;
    test::LogLines log;
    EXPECT_FALSE(Manager::DBGetCurrentUser(true));
    EXPECT_FALSE(Manager::anonymousUser());
}

TEST_F(CurrentUserTest, AUserLookedUpOnAnotherThreadUsesThatThreadsConnection) {
    storeUser(9);
    std::optional<std::int64_t> seen;
    std::thread([&] {
        if (const auto user = Manager::DBGetCurrentUser(false)) seen = user->userID();
    }).join();
    EXPECT_EQ(seen, 9);
}

// Opening a screen asks for the current user once per tile and price: within one turn of the main
// queue it is read once, and a commit to the user's file in that turn is seen at once.
// A retailer's age rule reading the profile: the first name's length stands for the age.
class ProfileAgeRules : public KartovaUserRules {
public:
    mutable std::atomic<int> asked{0};
    bool ageLimitations(const KartovaUser& user, std::int64_t productAge) const override {
        ++asked;
        const auto profile = user.profile();
        const auto name = profile ? profile->firstName() : std::nullopt;
        return static_cast<std::int64_t>(name ? name->size() : 0) < productAge;
    }
};

// A shelf's tiles ask the age verdict for every product: within a turn of the main queue each
// limit is asked of the rules once, a commit to the user's file is seen at once, and the next
// turn asks again; off the main thread every question goes to the rules.
TEST_F(CurrentUserTest, TheMainThreadKeepsAgeVerdictsForTheTurnAndSeesEveryCommit) {
    const auto rules = std::make_shared<ProfileAgeRules>();
    layer->data->rules = rules;
    EXPECT_EQ(Manager::currentUserAgeLimited(18), std::nullopt);  // no user yet
    storeUser(5, Json{{"profile", {{"externalId", "e-5"}, {"firstName", "Dana"}}}});
    std::vector<std::optional<bool>> verdicts;
    std::vector<int> asked;
    const auto look = [&](std::int64_t age) {
        verdicts.push_back(Manager::currentUserAgeLimited(age));
        asked.push_back(rules->asked.exchange(0));
    };
    auto& main = dispatch::DispatchQueue::main();
    main.async([&] {
        look(18);  // "Dana" is 4
        look(18);
        look(3);
        look(3);
        // The profile renamed within the turn: the verdict follows the commit.
        localRealmWriterWithRealm([](db::Database& database) {
            auto profile = KartovaUser(database.objects("KartovaUser").first()).profile();
            ASSERT_TRUE(profile);
            profile->set("firstName", db::Value(std::string("Alexandrina-Mae-Josephine")));
        });
        look(18);
        look(18);
    });
    main.drain();
    const std::vector<std::optional<bool>> expected = {true, true, false, false, false, false};
    EXPECT_EQ(verdicts, expected);
    EXPECT_EQ(asked, (std::vector<int>{1, 0, 1, 0, 1, 0}));

    main.async([&] { look(18); });
    main.drain();
    EXPECT_EQ(asked.back(), 1);

    std::thread([&] {
        look(18);
        look(18);
    }).join();
    EXPECT_EQ(verdicts.back(), false);
    EXPECT_EQ(asked[asked.size() - 1], 1);
    EXPECT_EQ(asked[asked.size() - 2], 1);
}

TEST_F(CurrentUserTest, TheMainThreadReadsTheCurrentUserOncePerTurnAndSeesEveryCommit) {
    storeUser(12);
    struct Seen {
        std::optional<std::int64_t> id;
        std::uint64_t statements = 0;
    };
    std::vector<Seen> seen;
    const auto look = [&] {
        const auto before = db::statementsRunOnThisThread();
        const auto user = Manager::DBGetCurrentUser(false);
        seen.push_back({user ? std::optional(user->userID()) : std::nullopt, db::statementsRunOnThisThread() - before});
    };
    auto& main = dispatch::DispatchQueue::main();
    main.async([&] {
        look();
        look();
        look();
        // Signed out and in again within the turn: another user.
        localRealmWriterWithRealm([](db::Database& database) { database.deleteAll("KartovaUser"); });
        look();
        storeUser(31);
        look();
        look();
    });
    main.drain();
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].id, 12);
    EXPECT_GT(seen[0].statements, 0u);
    EXPECT_EQ(seen[1].id, 12);
    EXPECT_EQ(seen[1].statements, 0u);
    EXPECT_EQ(seen[2].statements, 0u);
    EXPECT_EQ(seen[3].id, std::nullopt);
    EXPECT_EQ(seen[4].id, 31);
    EXPECT_GT(seen[4].statements, 0u);
    EXPECT_EQ(seen[5].id, 31);
    EXPECT_EQ(seen[5].statements, 0u);

    // The next turn reads it again.
    main.async(look);
    main.drain();
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[6].id, 31);
    EXPECT_GT(seen[6].statements, 0u);
}

// --- Line prices with promotions -----------------------------------------------------------------

class LinePriceTest : public test::CatalogTest {
protected:
    Product productWith(const std::string& id, double price, Json promotions) {
        Json variant{{"productVariantInventoryPrice", price}, {"productVariantInventoryPromotions", promotions}};
        return product(id, {{"productSaleStep", 1.0}}, {variant});
    }
    static Json promotion(const std::string& id, int type, Json attributes, bool multi = false, int limit = 1,
                          int priority = 1) {
        return Json{{"promotionId", id},
                    {"promotionType", type},
                    {"promotionAttributes", attributes.dump()},
                    {"multiPromotion", multi},
                    {"promotionLimit", limit},
                    {"promotionPriority", priority}};
    }
};

TEST_F(LinePriceTest, PromotionsPriceALineOrLeaveTheBasePrice) {
    struct Case {
        const char* name;
        Json promotions;
        std::int64_t count;
        double expected;
    };
    const Case cases[] = {
        {"no promotion", Json::array(), 4, 10.0},
        {"buy 3 for 10, limit 1, seven units", Json::array({promotion("a", 2, {{"buyXitems", 3}, {"getPrice", "10"}})}), 7, 20.0},
        {"buy 3 for 10, two units", Json::array({promotion("a", 2, {{"buyXitems", 3}, {"getPrice", "10"}})}), 2, 5.0},
        {"coupon adds nothing", Json::array({promotion("c", 7, {{"price", "1"}})}), 4, 10.0},
        {"new price", Json::array({promotion("n", 1, {{"price", "2"}})}), 4, 8.0},
        {"buy 2 get 1, limit 2", Json::array({promotion("g", 3, {{"buyUnits", 2}, {"getUnits", 1}}, false, 2)}), 7, 12.5},
        {"buy x get y with no units", Json::array({promotion("z", 3, Json::object())}), 4, 10.0},
        {"buy x for y with no units", Json::array({promotion("u", 2, {{"getPrice", "1"}})}), 4, 10.0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto id = "p" + std::to_string(++n);
        Json promotions = c.promotions;
        for (auto& p : promotions) p["promotionId"] = id + p["promotionId"].get<std::string>();
        productWith(id, 2.5, promotions);
        EXPECT_DOUBLE_EQ(Manager::getProductPriceIncludePromotions(id, c.count), c.expected);
    }
    EXPECT_EQ(Manager::getProductPriceIncludePromotions("missing", 3), 0);
}

TEST_F(LinePriceTest, TheServersAverageRatingIsWrittenIntoTheCatalogue) {
    product("r1");
    Manager::updateAverageRatingData("r1", 4.5, 12);
    Manager::updateAverageRatingData("missing", 1, 1);
    const auto stored = Manager::DBGetProductByID("r1");
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->productRate(), 4.5);
    EXPECT_EQ(stored->productRateCount(), 12);
}

}  // namespace
}  // namespace kartova::usertest

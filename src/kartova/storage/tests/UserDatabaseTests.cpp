#include "kartova/storage/tests/StorageTest.hpp"

#include "kartova/carts/Cart.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/customization/DefaultDataCustomizationLayer.hpp"
#include "kartova/storage/IntObject.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/StringObject.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/UserRelatedInfo.hpp"

#include "foundation/FileLocations.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace kartova {
namespace {

using test::LogLines;

// A retailer's user type: the base user's fields and one of its own.
class VariantUser : public db::Record<VariantUser> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema() {
        static const db::ObjectSchema s =
            db::ObjectSchema::Builder("VariantUser").extends(KartovaUser::schema()).optionalString("loyaltyTier").build();
        return s;
    }
};

class VariantDataLayer : public DefaultDataCustomizationLayer {
public:
    const db::ObjectSchema& getUserType() const override { return VariantUser::schema(); }
};

class VariantCustomizationLayer : public DefaultCustomizationLayer {
public:
    VariantCustomizationLayer() { dataCustomizationLayer_ = std::make_shared<VariantDataLayer>(); }
};

std::vector<std::string> classNames(const std::vector<const db::ObjectSchema*>& types) {
    std::vector<std::string> names;
    for (const auto* type : types) names.push_back(type->className());
    return names;
}

bool logged(const LogLines& log, std::string_view text) {
    const auto lines = log.lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

class UserDatabaseTest : public test::StorageTest {
protected:
    static std::filesystem::path localFile() { return foundation::FileLocations::documents() / "local.kdb"; }
    static std::size_t count(std::string_view className) { return Manager::getLocalDB()->objects(className).count(); }
};

TEST_F(UserDatabaseTest, RecordTypesAreTheDataLayersInOrderThenTheUserClass) {
    const std::vector<std::string> expected = {
        "ActiveUserSection", "AnalyticsEventDto", "BestProductsHomePage", "Cart", "CartProduct", "Children",
        "Comment", "Contact", "ContentPromoHomePage", "Delivery", "DeliveryAddress", "FavoriteProduct",
        "FavoriteStore", "HeaderHomePage", "IntObject", "Interests", "MemberShipHomePage", "Order", "OrderProduct",
        "OrderProfile", "OrderPromotions", "PairPromoHomePage", "PaymentInfo", "PlatformPreview", "Profile",
        "ProgressOrder", "Rank", "Rating", "RichContent", "SaleAttributes", "SinglePromoHomePage", "SmartShelf",
        "StringObject", "SummaryPrice", "TimeSlot", "UserAddress", "UserCreditCard", "UserFeedback", "UserInCart",
        "UserMemberShip", "UserRelatedInfo", "UserReport", "Vat", "WebLinkHomePage", "Attribute",
        "ProductAttribute", "KartovaUser"};
    EXPECT_EQ(classNames(CustomizationLayer::current()->data()->allowedRealmLocalClasses()).size(), 46u);

    const auto configuration = Manager::realmLocalConfigurator(false);
    ASSERT_TRUE(configuration);
    EXPECT_EQ(classNames(configuration->objectTypes), expected);
    EXPECT_EQ(configuration->file, localFile());
    EXPECT_EQ(configuration->schemaVersion, 1u);
    EXPECT_TRUE(configuration->deleteIfMigrationNeeded);
    EXPECT_FALSE(configuration->migrationBlock);
    EXPECT_FALSE(configuration->shouldCompactOnLaunch);
    EXPECT_FALSE(configuration->readOnly);

    // Every link resolves within the list: the database opens with exactly these types.
    const auto database = Manager::getLocalDB();
    ASSERT_TRUE(database);
    EXPECT_EQ(classNames(database->schema()), expected);
}

TEST_F(UserDatabaseTest, ConfigurationIsKeptUntilRebuiltAndReconnectNeverRebuildsIt) {
    const auto before = Manager::getLocalDB();
    ASSERT_TRUE(before);
    CustomizationLayer::set(std::make_shared<VariantCustomizationLayer>());

    // The kept configuration still names the default user type, also on reconnect.
    const auto reconnected = Manager::getLocalDB(true);
    ASSERT_TRUE(reconnected);
    EXPECT_EQ(classNames(reconnected->schema()).back(), "KartovaUser");

    const auto rebuilt = Manager::realmLocalConfigurator(true);
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(classNames(rebuilt->objectTypes).back(), "VariantUser");
    EXPECT_EQ(rebuilt->objectTypes.size(), 47u);
    EXPECT_EQ(classNames(Manager::realmLocalConfigurator(false)->objectTypes).back(), "VariantUser");
}

TEST_F(UserDatabaseTest, MainThreadKeepsOneConnectionAndReconnectKeepsTheConfiguration) {
    const auto first = Manager::getLocalDB();
    ASSERT_TRUE(first);
    EXPECT_EQ(Manager::getLocalDB(), first);
    EXPECT_EQ(Manager::realmLocal(), first);
    ASSERT_TRUE(localRealmWriterWithRealm([](db::Database& database) {
        IntObject wrapped(7);
        database.add(wrapped);
    }));

    const auto again = Manager::getLocalDB(true);
    ASSERT_TRUE(again);
    EXPECT_EQ(Manager::realmLocal(), again);
    EXPECT_EQ(again->configuration().file, first->configuration().file);
    EXPECT_EQ(classNames(again->schema()), classNames(first->schema()));
    EXPECT_EQ(again->objects<IntObject>().count(), 1u);
}

TEST_F(UserDatabaseTest, OtherThreadsOpenTheirOwnConnectionAndCacheNothing) {
    const auto main = Manager::getLocalDB();
    ASSERT_TRUE(localRealmWriterWithRealm([](db::Database& database) {
        StringObject wrapped("seen");
        database.add(wrapped);
    }));
    bool opened = false, distinct = false;
    std::size_t seen = 0;
    std::string value;
    std::thread worker([&] {
        auto connection = Manager::getLocalDB();
        opened = connection != nullptr;
        if (!connection) return;
        distinct = connection != main;
        seen = connection->objects<StringObject>().count();
        if (seen == 1) value = connection->objects<StringObject>()[0].stringValue();
    });
    worker.join();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(distinct);
    EXPECT_EQ(seen, 1u);
    EXPECT_EQ(value, "seen");
    EXPECT_EQ(Manager::realmLocal(), main);
}

TEST_F(UserDatabaseTest, NestedWritersJoinTheOuterTransaction) {
    const auto database = Manager::getLocalDB();
    std::vector<db::CollectionChange> changes;
    auto token = database->objects<IntObject>().observe(
        [&](const db::Results<IntObject>&, const db::CollectionChange& change) { changes.push_back(change); });
    drain();
    ASSERT_EQ(changes.size(), 1u);

    int outerRuns = 0, innerRuns = 0;
    bool innerResult = false, openAfterInner = false;
    const bool outerResult = localRealmWriterWithRealm([&](db::Database& outer) {
        ++outerRuns;
        IntObject one(1);
        outer.add(one);
        innerResult = localRealmWriterWithRealm([&](db::Database& inner) {
            ++innerRuns;
            IntObject two(2);
            inner.add(two);
        });
        openAfterInner = outer.isInWriteTransaction();
    });
    EXPECT_TRUE(outerResult);
    EXPECT_TRUE(innerResult);
    EXPECT_TRUE(openAfterInner);
    EXPECT_EQ(outerRuns, 1);
    EXPECT_EQ(innerRuns, 1);
    EXPECT_FALSE(database->isInWriteTransaction());
    EXPECT_EQ(database->objects<IntObject>().count(), 2u);

    // One commit: observers hear of both records at once.
    drain();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].insertions.size(), 2u);
}

TEST_F(UserDatabaseTest, TokensSkipOnlyTheirOwnObservers) {
    const auto database = Manager::getLocalDB();
    int skippedCalls = 0, otherCalls = 0;
    auto all = database->objects<StringObject>();
    auto skipped = all.observe([&](const auto&, const db::CollectionChange&) { ++skippedCalls; });
    auto other = all.observe([&](const auto&, const db::CollectionChange&) { ++otherCalls; });
    drain();
    ASSERT_EQ(skippedCalls, 1);
    ASSERT_EQ(otherCalls, 1);

    int runs = 0;
    EXPECT_TRUE(localRealmWriter({skipped}, [&] {
        ++runs;
        StringObject wrapped("quiet");
        database->add(wrapped);
    }));
    drain();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(skippedCalls, 1);
    EXPECT_EQ(otherCalls, 2);

    EXPECT_TRUE(localRealmWriter([&] {
        ++runs;
        StringObject wrapped("loud");
        database->add(wrapped);
    }));
    drain();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(skippedCalls, 2);
    EXPECT_EQ(otherCalls, 3);
}

TEST_F(UserDatabaseTest, AFailingBlockRollsBackLogsAndReportsFalse) {
    LogLines log;
    const bool written = localRealmWriterWithRealm([](db::Database& database) {
        IntObject kept(1);
        database.add(kept);
        // A second rating of the same user and product breaks its primary key.
        Rating first, second;
        first.set("id", std::string("12-42"));
        second.set("id", std::string("12-42"));
        database.add(first);
        database.add(second);
    });
    EXPECT_FALSE(written);
    EXPECT_TRUE(logged(log, "in func RealmWrite(:()) at class Manager+AppRealmStorageCore"));
    EXPECT_EQ(count("IntObject"), 0u);
    EXPECT_EQ(count("Rating"), 0u);
    EXPECT_FALSE(Manager::getLocalDB()->isInWriteTransaction());
}

TEST_F(UserDatabaseTest, WithoutADatabaseWritersLogAndNeverRunTheirBlock) {
    // A folder where the file should be: the database cannot be opened.
    std::filesystem::create_directories(localFile());
    LogLines log;
    EXPECT_EQ(Manager::getLocalDB(), nullptr);
    EXPECT_TRUE(logged(log, "func connectToLocalDB(:Bool) at class Manager+AppRealmStorageCore"));

    log.clear();
    int runs = 0;
    EXPECT_FALSE(localRealmWriter([&] { ++runs; }));
    EXPECT_FALSE(localRealmWriterWithRealm({}, [&](db::Database&) { ++runs; }));
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(logged(log, "Error RealmWriter Realm = nil"));

    // Nothing is cached on failure, and clearing does nothing.
    EXPECT_EQ(Manager::realmLocal(), nullptr);
    Manager::clearLocalRealm();
    std::filesystem::remove(localFile());
    EXPECT_NE(Manager::getLocalDB(), nullptr);
}

TEST_F(UserDatabaseTest, ClearingEmptiesEveryTypeAndDropsTheKeptConnection) {
    const auto database = Manager::getLocalDB();
    ASSERT_TRUE(localRealmWriterWithRealm([](db::Database& db) {
        db.create("KartovaUser", Json{{"userID", 12}, {"profile", {{"externalId", "e-12"}, {"firstName", "Dana"}}}});
        db.create("Cart", Json{{"uniqLocalId", 1}, {"products", Json::array({{{"uniqLocalID", 5}, {"quantity", 2}}})}});
        IntObject number(3);
        db.add(number);
        StringObject text("x");
        db.add(text);
    }));
    EXPECT_EQ(count("KartovaUser"), 1u);
    EXPECT_EQ(count("CartProduct"), 1u);

    Manager::clearLocalRealm();
    EXPECT_EQ(Manager::realmLocal(), nullptr);
    const auto fresh = Manager::getLocalDB();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(Manager::realmLocal(), fresh);
    for (const auto* type : fresh->schema()) {
        EXPECT_EQ(fresh->objects(type->className()).count(), 0u) << type->className();
    }
}

TEST_F(UserDatabaseTest, AFileWithAnotherSchemaIsRecreatedEmpty) {
    {
        db::Configuration other;
        other.file = localFile();
        other.schemaVersion = 1;
        other.objectTypes = db::recordTypes<IntObject>();
        auto old = db::Database::open(other);
        ASSERT_TRUE(old);
        ASSERT_FALSE(old->write([&] {
            IntObject stale(99);
            old->add(stale);
        }));
    }
    const auto database = Manager::getLocalDB();
    ASSERT_TRUE(database);
    EXPECT_EQ(database->objects<IntObject>().count(), 0u);
    EXPECT_EQ(database->schema().size(), 47u);
}

TEST_F(UserDatabaseTest, WrapperRecordsHoldOnePlainValue) {
    EXPECT_EQ(IntObject().intValue(), -1);
    EXPECT_EQ(IntObject(5).intValue(), 5);
    EXPECT_EQ(StringObject().stringValue(), "");
    EXPECT_EQ(StringObject("milk").stringValue(), "milk");
    for (const auto* schema : {&IntObject::schema(), &StringObject::schema()}) {
        EXPECT_EQ(schema->primaryKey(), nullptr);
        EXPECT_TRUE(schema->ignoredProperties().empty());
        ASSERT_EQ(schema->properties().size(), 1u);
        EXPECT_FALSE(schema->properties()[0].indexed);
    }
}

}  // namespace
}  // namespace kartova

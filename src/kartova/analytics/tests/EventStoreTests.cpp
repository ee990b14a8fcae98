#include "AnalyticsTestSupport.hpp"

#include "kartova/analytics/AnalyticsPersistency.hpp"
#include "kartova/analytics/EventsBulk.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "objectdb/Results.hpp"
#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using analyticstest::TestEvent;

AnalyticsProperties propertiesFor(const std::string& userTag, Json general = Json{{"session_kv_id", "S"}}) {
    return AnalyticsProperties(std::move(general), Json{{"platform", "IOS"}}, Json{{"retailer", "R"}},
                               Json{{"udid", userTag}});
}

AnalyticsEventWrapper wrapped(const std::string& id, const std::string& timestamp, const std::string& user = "U",
                              std::optional<Json> params = Json{{"p", 1}}) {
    return AnalyticsEventWrapper(TestEvent("open", std::move(params), KovaEventInfo(id, timestamp)), propertiesFor(user));
}

std::vector<std::string> ids(const std::vector<AnalyticsEventWrapper>& events) {
    std::vector<std::string> result;
    for (const auto& event : events) result.push_back(event.eventInfo().id());
    return result;
}

class EventStoreTest : public analyticstest::AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        store = std::make_unique<AnalyticsPersistency>(root() / "analytics.kdb");
    }
    void TearDown() override {
        store.reset();
        AnalyticsTest::TearDown();
    }
    std::unique_ptr<AnalyticsPersistency> store;
};

TEST_F(EventStoreTest, EventsComeBackOldestFirstWithEverythingTheyWereStoredWith) {
    store->saveEvent(wrapped("B", "1700000000200"));
    store->saveEvent(wrapped("A", "1700000000100", "U", std::nullopt));
    store->saveEvent(wrapped("C", "1700000000200"));
    auto events = store->getStoredEvents();
    EXPECT_EQ(ids(events), (std::vector<std::string>{"A", "B", "C"})) << "equal times keep their stored order";
    EXPECT_EQ(events[1].params()->toParameters(), (Json{{"p", 1}}));
    EXPECT_EQ(events[1].properties().toParameters(), propertiesFor("U").toParameters());
    EXPECT_EQ(events[0].toServerEventsDict()["event_params"], Json::object()) << "an event without params";
}

TEST_F(EventStoreTest, CountIsDeliveredAtStartAndAfterEveryChange) {
    std::mutex mutex;
    std::vector<std::size_t> counts;
    store->observeEventCount([&](std::size_t count) {
        std::lock_guard lock(mutex);
        counts.push_back(count);
    });
    store->saveEvent(wrapped("A", "1"));
    store->saveEvent(wrapped("B", "2"));
    EventsBulk bulk(BulkProperties(), 10);
    bulk.addEvent(wrapped("A", "1"));
    EXPECT_FALSE(store->deleteEventsBulk(bulk));
    std::lock_guard lock(mutex);
    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 1, 2, 1}));
}

TEST_F(EventStoreTest, DeletingABulkRemovesEveryRecordWithItsIds) {
    store->saveEvent(wrapped("A", "1"));
    store->saveEvent(wrapped("A", "2"));
    store->saveEvent(wrapped("B", "3"));
    EventsBulk bulk(BulkProperties(), 10);
    bulk.addEvent(wrapped("A", "1"));
    EXPECT_FALSE(store->deleteEventsBulk(bulk));
    EXPECT_EQ(ids(store->getStoredEvents()), (std::vector<std::string>{"B"}));
}

TEST_F(EventStoreTest, RecordsThatCannotBeRebuiltAreDeletedOnRead) {
    store->saveEvent(wrapped("A", "1"));
    store->getStoredEvents();  // let the write land
    auto database = db::Database::open(store->analyticsDatabaseConfig());
    ASSERT_TRUE(database);
    AnalyticsEventDto broken;
    broken.set("id", std::string("X"));
    broken.set("name", std::string("open"));
    broken.set("timestamp", std::string("0"));
    ASSERT_FALSE(database->write([&] { database->add(broken); }));

    EXPECT_EQ(ids(store->getStoredEvents()), (std::vector<std::string>{"A"}));
    database->refresh();
    EXPECT_EQ(database->objects<AnalyticsEventDto>().count(), 1u) << "the unreadable record is gone";
}

// Files of versions 0 and 1 held the user and catalogue records too; only the events may stay.
TEST_F(EventStoreTest, OpeningAnOldFileDeletesTheSharedRecordsAndKeepsTheEvents) {
    static const db::ObjectSchema user = db::ObjectSchema::Builder("KartovaUser")
                                             .integer("userID").primaryKey()
                                             .string("name")
                                             .integerList("kartovaUserFavoriteContent")
                                             .build();
    static const db::ObjectSchema cart = db::ObjectSchema::Builder("Cart").integer("uniqLocalId").primaryKey().build();
    static const db::ObjectSchema other = db::ObjectSchema::Builder("OtherType").integer("otherId").build();
    auto blob = [](const Json& value) {
        const auto text = value.dump(2);
        return db::Blob(text.begin(), text.end());
    };
    for (const std::uint64_t version : {0u, 1u}) {
        SCOPED_TRACE(version);
        const auto file = root() / ("old-" + std::to_string(version) + ".kdb");
        db::Configuration old;
        old.file = file;
        old.schemaVersion = version;
        old.objectTypes = {&AnalyticsEventDto::schema(), &user, &cart, &other};
        {
            auto database = db::Database::open(old);
            ASSERT_TRUE(database);
            const auto event = wrapped("E1", "1700000000100");
            ASSERT_FALSE(database->write([&] {
                AnalyticsEventDto record;
                record.set("id", event.eventInfo().id());
                record.set("name", event.name());
                record.set("timestamp", event.eventInfo().timestamp());
                record.set("properties", blob(event.properties().toParameters()));
                record.set("eventParams", blob(event.params()->toParameters()));
                record.set("eventInfo", blob(event.eventInfo().toParameters()));
                database->add(record);
                auto shopper = database->create("KartovaUser", Json{{"userID", 7}, {"name", "Dana"}}, db::UpdatePolicy::error);
                shopper.listCore("kartovaUserFavoriteContent").appendValue(db::Value(std::int64_t{3}));
                database->create("Cart", Json{{"uniqLocalId", 1}}, db::UpdatePolicy::error);
                database->create("Cart", Json{{"uniqLocalId", 2}}, db::UpdatePolicy::error);
                database->create("OtherType", Json{{"otherId", 1}}, db::UpdatePolicy::error);
            }));
        }

        auto migrated = std::make_unique<AnalyticsPersistency>(file);
        EXPECT_EQ(ids(migrated->getStoredEvents()), (std::vector<std::string>{"E1"}));
        migrated.reset();

        // Listing the old types again shows what the file still holds of them.
        db::Configuration later = old;
        later.schemaVersion = 3;
        auto database = db::Database::open(later);
        ASSERT_TRUE(database);
        EXPECT_EQ(database->objects("KartovaUser").count(), 0u);
        EXPECT_EQ(database->objects("Cart").count(), 0u);
        EXPECT_EQ(database->objects("OtherType").count(), 1u) << "types never shared with the user records stay";
        EXPECT_EQ(database->objects<AnalyticsEventDto>().count(), 1u);
    }
}

TEST_F(EventStoreTest, DefaultFileIsAnalyticsInTheDocumentsFolder) {
    EXPECT_EQ(AnalyticsPersistency::pathForAnalyticsDatabase().stem(), "analytics");
    EXPECT_EQ(store->analyticsDatabaseConfig().schemaVersion, 2u);
    EXPECT_FALSE(store->analyticsDatabaseConfig().deleteIfMigrationNeeded);
}

struct BulkCase {
    const char* label;
    std::vector<std::string> users;  // one event per entry, its user block
    std::int64_t maxBulkSize;
    std::vector<std::size_t> sizes;
};

std::vector<std::string> repeated(std::size_t n, const std::string& user) {
    return std::vector<std::string>(n, user);
}

TEST(EventsBulkTest, EventsSplitIntoBulksBySizeAndEqualBlocks) {
    auto mixed = repeated(3, "U1");
    auto rest = repeated(4, "U2");
    mixed.insert(mixed.end(), rest.begin(), rest.end());
    const std::vector<BulkCase> cases = {
        {"no events", {}, 100, {}},
        {"250 equal events", repeated(250, "U"), 100, {100, 100, 50}},
        {"user block changes after the 3rd", mixed, 100, {3, 4}},
        {"size limit within a run", mixed, 2, {2, 1, 2, 2}},
        {"size below 1 reads as the default", repeated(150, "U"), 0, {100, 50}},
    };
    for (const auto& c : cases) {
        std::vector<AnalyticsEventWrapper> events;
        for (std::size_t i = 0; i < c.users.size(); ++i)
            events.push_back(wrapped("E" + std::to_string(i), std::to_string(1000 + i), c.users[i]));
        auto bulks = BulkFactory::createBulk(events, BulkProperties(1.5), c.maxBulkSize);
        std::vector<std::size_t> sizes;
        for (const auto& bulk : bulks) sizes.push_back(bulk.bulkSize());
        EXPECT_EQ(sizes, c.sizes) << c.label;
    }
}

TEST(EventsBulkTest, GeneralBlocksMayDifferWithinABulk) {
    std::vector<AnalyticsEventWrapper> events = {
        AnalyticsEventWrapper(TestEvent("a", std::nullopt, KovaEventInfo("1", "1")), propertiesFor("U", {{"s", 1}})),
        AnalyticsEventWrapper(TestEvent("b", std::nullopt, KovaEventInfo("2", "2")), propertiesFor("U", {{"s", 2}})),
    };
    auto bulks = BulkFactory::createBulk(events, BulkProperties(), 10);
    ASSERT_EQ(bulks.size(), 1u);
    auto body = bulks[0].toServerParameters();
    EXPECT_EQ(body["events"][0]["s"], 1);
    EXPECT_EQ(body["events"][1]["s"], 2);
}

TEST(EventsBulkTest, UploadBodyCarriesTheSharedBlocksAndEachEvent) {
    Json general{{"event_id", "FROM-GENERAL"}, {"event_name", "renamed"}, {"session_kv_id", "S"}};
    AnalyticsEventWrapper event(TestEvent("open", Json{{"p", 1}}, KovaEventInfo("ID", "77", AnalyticsEvent::Screen::login)),
                                propertiesFor("U", general));
    EventsBulk bulk(BulkProperties(5.5), 10);
    EXPECT_EQ(bulk.toServerParameters(), Json::object()) << "an empty bulk";
    ASSERT_TRUE(bulk.addEvent(event));
    const Json body = bulk.toServerParameters();
    EXPECT_EQ(body["id"], bulk.id());
    EXPECT_EQ(body["time_offset_seconds"], 5.5);
    EXPECT_EQ(body["user_properties"], (Json{{"udid", "U"}}));
    EXPECT_EQ(body["device"], (Json{{"platform", "IOS"}}));
    EXPECT_EQ(body["application"], (Json{{"retailer", "R"}}));
    EXPECT_EQ(body["events"], (Json::array({Json{{"event_name", "renamed"},
                                                 {"event_params", {{"p", 1}}},
                                                 {"session_kv_id", "S"},
                                                 {"event_id", "ID"},
                                                 {"event_timestamp", "77"},
                                                 {"screen_class_name", "Login screen"}}})));
}

TEST(EventsBulkTest, FullBulkRefusesMoreEvents) {
    EventsBulk bulk(BulkProperties(), 1);
    EXPECT_TRUE(bulk.addEvent(wrapped("A", "1")));
    EXPECT_FALSE(bulk.hasPlace());
    EXPECT_FALSE(bulk.addEvent(wrapped("B", "2")));
    EXPECT_FALSE(bulk.canInclude(wrapped("C", "3", "OTHER")));
    EXPECT_TRUE(bulk.canInclude(wrapped("C", "3", "U")));
}

}  // namespace
}  // namespace kartova

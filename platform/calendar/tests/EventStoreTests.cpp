#include "calendar/EventStore.hpp"

#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>

#include <atomic>

namespace kartova::calendar {
namespace {

class EventStoreTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        EventStore::reset();
    }
    static Event dated() {
        Event event;
        event.title = "Delivery";
        event.startDate = 1000;
        event.endDate = 2000;
        event.calendarIdentifier = EventStore().defaultCalendarForNewEvents();
        return event;
    }
};

TEST_F(EventStoreTest, TheAccessRequestDecidesOnceAndAnswersOffTheCallersThread) {
    EventStore::setAccessAnswer(true);
    std::atomic<int> answers = 0;
    std::atomic<bool> granted = false;
    EventStore().requestAccess([&](bool ok, std::optional<std::string>) {
        granted = ok;
        ++answers;
    });
    ASSERT_TRUE(runUntil([&] { return answers == 1; }, 5));
    EXPECT_TRUE(granted);
    EXPECT_EQ(EventStore::authorizationStatus(), AuthorizationStatus::authorized);
    // Once decided, a changed script no longer matters.
    EventStore::setAccessAnswer(false);
    EventStore().requestAccess([&](bool ok, std::optional<std::string>) {
        granted = ok;
        ++answers;
    });
    ASSERT_TRUE(runUntil([&] { return answers == 2; }, 5));
    EXPECT_TRUE(granted);
    EXPECT_EQ(EventStore::accessRequests(), 2);
}

TEST_F(EventStoreTest, SavesOnlyCompleteEventsWithAccess) {
    EXPECT_TRUE(EventStore().save(dated()).has_value());  // not authorised yet
    EventStore::setAuthorizationStatus(AuthorizationStatus::authorized);
    struct Case {
        const char* name;
        std::function<void(Event&)> change;
        bool saved;
    };
    const std::vector<Case> cases{
        {"complete", [](Event&) {}, true},
        {"no start", [](Event& e) { e.startDate.reset(); }, false},
        {"no end", [](Event& e) { e.endDate.reset(); }, false},
        {"ends before it starts", [](Event& e) { e.endDate = 10; }, false},
        {"no title", [](Event& e) { e.title.clear(); }, false},
        {"no calendar", [](Event& e) { e.calendarIdentifier.clear(); }, false},
    };
    std::size_t expected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto event = dated();
        c.change(event);
        EXPECT_EQ(!EventStore().save(event).has_value(), c.saved);
        expected += c.saved ? 1 : 0;
        EXPECT_EQ(EventStore::savedEvents().size(), expected);
    }
}

}  // namespace
}  // namespace kartova::calendar

#include "recorders/ContactStore.hpp"
#include "recorders/EventStore.hpp"

#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>

namespace kartova::recorders {
namespace {

class RecordersTest : public test::KartovaTest {};

TEST_F(RecordersTest, CalendarRefusesWhatACalendarStoreRefuses) {
    EventStore store;
    Event dateless;
    dateless.title = "Delivery Kartova";
    std::string error;
    EXPECT_FALSE(store.save(dateless, EventStore::Span::thisEvent, true, &error)) << "no access yet";

    bool granted = false;
    store.requestAccess(EventStore::EntityType::event, [&](bool g, const auto&) { granted = g; });
    drain();
    ASSERT_TRUE(granted);
    const auto calendar = store.defaultCalendarForNewEvents();
    ASSERT_TRUE(calendar);

    const double ten = 1767261600;  // 2026-01-01 10:00 UTC
    struct Case {
        const char* name;
        std::optional<Calendar> calendar;
        std::optional<double> start;
        std::optional<double> end;
        const char* error;
    };
    const Case cases[] = {
        {"no dates at all", calendar, std::nullopt, std::nullopt, "No start date has been set."},
        {"no end", calendar, ten, std::nullopt, "No end date has been set."},
        {"no start", calendar, std::nullopt, ten, "No start date has been set."},
        {"end before start", calendar, ten, ten - 60, "The start date must be before the end date."},
        {"no calendar", std::nullopt, ten, ten + 7200, "No calendar has been set."},
    };
    for (const auto& c : cases) {
        Event event;
        event.title = c.name;
        event.calendar = c.calendar;
        event.startDate = c.start;
        event.endDate = c.end;
        error.clear();
        EXPECT_FALSE(store.save(event, EventStore::Span::thisEvent, true, &error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    EXPECT_TRUE(EventStore::savedEvents().empty());

    Event delivery;
    delivery.title = "Delivery Kartova";
    delivery.calendar = calendar;
    delivery.startDate = ten;
    delivery.endDate = ten + 7200;
    delivery.location = "Haifa";
    delivery.alarms.push_back({ten, 0});
    ASSERT_TRUE(store.save(delivery, EventStore::Span::thisEvent, true, &error)) << error;
    EXPECT_FALSE(delivery.eventIdentifier.empty());
    const auto saved = EventStore::savedEvents();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].location, "Haifa");
    EXPECT_EQ(saved[0].alarms.at(0).absoluteDate, ten);
}

TEST_F(RecordersTest, CalendarAccessPromptsOnce) {
    EventStore store;
    EventStore::setAccessAnswer(EventStore::EntityType::event, false);
    std::vector<bool> answers;
    store.requestAccess(EventStore::EntityType::event, [&](bool g, const auto&) { answers.push_back(g); });
    EventStore::setAccessAnswer(EventStore::EntityType::event, true);
    store.requestAccess(EventStore::EntityType::event, [&](bool g, const auto&) { answers.push_back(g); });
    EXPECT_TRUE(answers.empty());
    drain();
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(EventStore::authorizationStatus(EventStore::EntityType::event), AuthorizationStatus::denied);
    EXPECT_EQ(EventStore::authorizationStatus(EventStore::EntityType::reminder), AuthorizationStatus::notDetermined);
    EXPECT_FALSE(store.defaultCalendarForNewEvents());
}

TEST_F(RecordersTest, AddressBookGivesTheContainersEntriesWithTheAskedKeys) {
    ContactStore::setContacts({
        {"1", "dana", "levi", {{"mobile", "050-123 4567"}, {"home", "04-8123456"}}, std::vector<std::uint8_t>{1, 2}, ""},
        {"2", "Noa", "", {}, std::nullopt, "exchange"},
        {"3", "", "Cohen", {{"mobile", "+972 52 765 4321"}}, std::nullopt, ""},
    });
    ContactStore store;
    const auto predicate = ContactStore::predicateForContactsInContainer(store.defaultContainerIdentifier());
    std::string error;
    EXPECT_TRUE(store.unifiedContactsMatching(predicate, {ContactKey::givenName}, &error).empty());
    EXPECT_EQ(error, "Access Denied");

    bool granted = false;
    store.requestAccess([&](bool g, const auto&) { granted = g; });
    drain();
    ASSERT_TRUE(granted);
    EXPECT_EQ(ContactStore::authorizationStatus(), AuthorizationStatus::authorized);

    const auto all = store.unifiedContactsMatching(
        predicate, {ContactKey::givenName, ContactKey::familyName, ContactKey::phoneNumbers, ContactKey::imageData}, &error);
    ASSERT_EQ(all.size(), 2u) << "the other container is not read";
    EXPECT_EQ(all[0].phoneNumbers.size(), 2u);
    EXPECT_EQ(all[0].phoneNumbers[1].stringValue, "04-8123456");
    EXPECT_EQ(all[0].imageData, (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(all[1].familyName, "Cohen");

    const auto namesOnly = store.unifiedContactsMatching(predicate, {ContactKey::givenName}, &error);
    EXPECT_EQ(namesOnly[0].givenName, "dana");
    EXPECT_TRUE(namesOnly[0].phoneNumbers.empty());
    EXPECT_FALSE(namesOnly[0].imageData);

    ContactStore::setFetchFailure("Container unavailable");
    EXPECT_TRUE(store.unifiedContactsMatching(predicate, {ContactKey::givenName}, &error).empty());
    EXPECT_EQ(error, "Container unavailable");
    EXPECT_EQ(ContactStore::fetchCount(), 4);
}

TEST_F(RecordersTest, StoreReviewRequestsAreCounted) {
    EXPECT_EQ(StoreReviewController::requestCount(), 0);
    StoreReviewController::requestReview();
    StoreReviewController::requestReview();
    EXPECT_EQ(StoreReviewController::requestCount(), 2);
}

}  // namespace
}  // namespace kartova::recorders

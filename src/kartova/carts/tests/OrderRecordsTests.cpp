#include "kartova/api/RecordSerialization.hpp"
#include "kartova/carts/Order.hpp"
#include "kartova/carts/ProgressOrder.hpp"
#include "kartova/carts/TimeSlot.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/resources/CalendarService.hpp"
#include "support/KartovaTest.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace kartova {
namespace {

constexpr double kMay6th2031 = 1935792000;  // 2031-05-06T00:00:00Z

class OrderRecordsTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        CustomizationLayer::set(std::make_shared<DefaultCustomizationLayer>());
    }
    void TearDown() override {
        foundation::TimeZone::setCurrent(std::nullopt);
        KartovaTest::TearDown();
    }
    static void store(const Json& order) {
        localRealmWriterWithRealm([&](db::Database& database) { database.create("Order", order); });
    }
    static Order orderWithSlot(Json slot, Json method = "address") {
        Order order;
        Delivery delivery;
        delivery.set("method", method.is_string() ? db::Value(method.get<std::string>()) : db::Value());
        if (!slot.is_null()) {
            auto made = TimeSlot::fromTimeSlotParams(slot);
            delivery.setLink("timeSlot", made);
        }
        order.setLink("deliveryInfo", delivery);
        return order;
    }
};

TEST_F(OrderRecordsTest, NewRecordsHaveTheirDefaultsAndDictionaryForm) {
    const Order order;
    EXPECT_EQ(order.retailerId(), -1);
    EXPECT_EQ(order.rate(), 0);
    EXPECT_EQ(order.orderId(), "");
    EXPECT_FALSE(order.createdAt());
    EXPECT_EQ(DeliveryAddress().uid(), -1);
    const auto dictionary = toDictionary(order);
    EXPECT_EQ(dictionary.at("applicationId"), "");
    EXPECT_EQ(dictionary.at("retailerId"), -1);
    EXPECT_FALSE(dictionary.contains("createdAt"));
    EXPECT_FALSE(dictionary.contains("deliveryInfo"));
    EXPECT_EQ(dictionary.at("products"), Json::array());
    EXPECT_EQ(ProgressOrder().status(), "");
    EXPECT_FALSE(ProgressOrder().handeled());
}

TEST_F(OrderRecordsTest, LatestStoredOrderByCreationDate) {
    EXPECT_FALSE(Order::fetchLatestOrder());
    store({{"orderId", "undated"}});
    EXPECT_EQ(Order::fetchLatestOrder()->orderId(), "undated");
    store({{"orderId", "old"}, {"createdAt", kMay6th2031 - 86400}});
    store({{"orderId", "new"}, {"createdAt", kMay6th2031}});
    store({{"orderId", "older"}, {"createdAt", kMay6th2031 - 2 * 86400}});
    const auto latest = Order::fetchLatestOrder();
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->orderId(), "new");
}

TEST_F(OrderRecordsTest, SlotStartAndEndAreReadInTheDeviceZone) {
    foundation::TimeZone::setCurrent(foundation::TimeZone::fixed(2 * 3600));
    const auto order = orderWithSlot({{"startTime", "2021-03-04 10:00:00"}, {"endDate", "2021-03-04 12:00:00"}});
    const auto start = order.startDate("yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->secondsSince1970, 1614844800);  // 08:00 UTC
    EXPECT_EQ(order.finishDate("yyyy-MM-dd HH:mm:ss")->secondsSince1970, 1614852000);
    EXPECT_FALSE(order.startDate("dd/MM/yyyy"));
    EXPECT_FALSE(Order().startDate("yyyy-MM-dd HH:mm:ss"));
    EXPECT_FALSE(orderWithSlot(nullptr).finishDate("yyyy-MM-dd HH:mm:ss"));
}

TEST_F(OrderRecordsTest, StatusAndDeliveryMethodTexts) {
    struct Case {
        std::optional<std::string> text;
        ProgressOrderStatus status;
    };
    for (const auto& c : std::vector<Case>{{"IN_DELIVERY", ProgressOrderStatus::inDelivery},
                                           {"CANCELED", ProgressOrderStatus::canceled},
                                           {"CANCELLED", ProgressOrderStatus::newOrder},
                                           {"in_delivery", ProgressOrderStatus::newOrder},
                                           {"", ProgressOrderStatus::newOrder},
                                           {std::nullopt, ProgressOrderStatus::newOrder}}) {
        Order order;
        order.set("orderStatusName", db::Value(c.text));
        EXPECT_EQ(order.status(), c.status) << c.text.value_or("none");
    }
    for (int i = 0; i < 12; ++i) {
        const auto status = static_cast<ProgressOrderStatus>(i);
        EXPECT_EQ(progressOrderStatusFromString(toString(status)), status);
    }
    ProgressOrder progress;
    progress.set("status", "PAYMENT_ERROR");
    EXPECT_EQ(progress.orderStatus(), ProgressOrderStatus::paymentError);
    progress.set("status", "LOST");
    EXPECT_EQ(progress.orderStatus(), ProgressOrderStatus::undefined);

    EXPECT_EQ(orderWithSlot(nullptr, "address").deliveryMethod(), DeliveryMethods::homeDelivery);
    EXPECT_EQ(orderWithSlot(nullptr, "store").deliveryMethod(), DeliveryMethods::pickUpInStore);
    EXPECT_FALSE(orderWithSlot(nullptr, "Address").deliveryMethod());
    EXPECT_FALSE(orderWithSlot(nullptr, nullptr).deliveryMethod());
    EXPECT_FALSE(Order().deliveryMethod());
}

TEST_F(OrderRecordsTest, DeliveryAddressText) {
    DeliveryAddress address;
    address.set("street", "Main");
    address.set("house", "5");
    address.set("city", "Town");
    EXPECT_EQ(address.textForFullAddress(), "Main 5 Town, ");
    address.set("city", db::Value());
    EXPECT_EQ(address.textForFullAddress(), " ");
}

TEST(TimeSlotRecord, ReadingOneSlotObject) {
    const auto slot = TimeSlot::fromTimeSlotParams(
        {{"slotId", "17"}, {"startTime", "2031-05-06 08:00:00"}, {"endDate", "2031-05-06 10:00:00"}, {"extra", 1}});
    EXPECT_EQ(slot.slotId(), "17");
    EXPECT_EQ(slot.startTime(), "2031-05-06 08:00:00");
    EXPECT_EQ(slot.endDate(), "2031-05-06 10:00:00");
    EXPECT_EQ(slot.delimeterDate(), "");
    EXPECT_FALSE(slot.price());
    EXPECT_FALSE(slot.validUntil());
    EXPECT_EQ(TimeSlot::fromTimeSlotParams({{"slotId", 17}, {"price", "10"}}).slotId(), "");
    EXPECT_EQ(TimeSlot::fromTimeSlotParams({{"price", "10"}}).price(), "10");
    EXPECT_EQ(TimeSlot::fromTimeSlotParams({{"price", 10}}).price(), std::nullopt);
}

class TimeSlotTest : public test::KartovaTest {
protected:
    void TearDown() override {
        foundation::TimeZone::setCurrent(std::nullopt);
        KartovaTest::TearDown();
    }
};

TEST_F(TimeSlotTest, ParsingKeepsSlotsStillToComeInStartOrder) {
    clock().setWallTime(kMay6th2031 + 8 * 3600);  // 08:00 UTC
    // East of Greenwich 08:00 local has passed; the slot's 08:00 is read as UTC all the same.
    foundation::TimeZone::setCurrent(foundation::TimeZone::fixed(3 * 3600));
    const Json list = Json::array({
        {{"slotId", "late"}, {"startTime", "2031-05-06 12:00:00"}},
        {{"slotId", "now"}, {"startTime", "2031-05-06 08:00:00"}},
        {{"slotId", "past"}, {"startTime", "2031-05-05 20:00:00"}},
        {{"slotId", "empty"}, {"startTime", ""}},
        {{"slotId", "malformed"}, {"startTime", "06/05/2031 09:00"}},
        {{"slotId", "soon-a"}, {"startTime", "2031-05-06 08:00:01"}},
        {{"slotId", "soon-b"}, {"startTime", "2031-05-06 08:00:01"}},
        "not a slot",
    });
    std::vector<std::string> ids;
    for (const auto& slot : TimeSlot::parse(list)) ids.push_back(slot.slotId());
    EXPECT_EQ(ids, (std::vector<std::string>{"soon-a", "soon-b", "late"}));
    EXPECT_TRUE(TimeSlot::parse(Json::array()).empty());
}

TEST_F(TimeSlotTest, SlotsWithoutPaddedFiguresComeInTimeOrder) {
    clock().setWallTime(kMay6th2031);
    const Json list = Json::array({
        {{"slotId", "far"}, {"startTime", "10000-01-01 00:00:00"}},
        {{"slotId", "oct"}, {"startTime", "2031-10-01 07:00:00"}},
        {{"slotId", "sep"}, {"startTime", "2031-9-30 07:00:00"}},
        {{"slotId", "ten"}, {"startTime", "2031-05-06 10:00:00"}},
        {{"slotId", "eight"}, {"startTime", "2031-05-06 8:00:00"}},
        {{"slotId", "nine-a"}, {"startTime", "2031-05-06 09:30:00"}},
        {{"slotId", "eight-padded"}, {"startTime", "2031-05-06 08:00:00"}},
        {{"slotId", "nine-b"}, {"startTime", "2031-05-06 09:30:00"}},
    });
    std::vector<std::string> ids;
    for (const auto& slot : TimeSlot::parse(list)) ids.push_back(slot.slotId());
    // One time written two ways goes by text; one text twice keeps the server's order.
    EXPECT_EQ(ids, (std::vector<std::string>{"eight-padded", "eight", "nine-a", "nine-b", "ten", "sep", "oct", "far"}));
}

TEST_F(TimeSlotTest, DisplayTextsShowTheServersFiguresStartFirst) {
    foundation::TimeZone::setCurrent(foundation::TimeZone::fixed(2 * 3600));
    const auto slot =
        TimeSlot::fromTimeSlotParams({{"startTime", "2031-05-06 23:30:00"}, {"endDate", "2031-05-07 01:30:00"}});
    EXPECT_EQ(slot.startInterval(), kMay6th2031 + 23.5 * 3600);
    const auto [weekday, date, start, end] = slot.weekDayDateHourMinutesStrings();
    // The weekday names the day of the date shown, not the device's 7 May.
    EXPECT_EQ(weekday, dayOfWeekIsrael(foundation::Date{kMay6th2031 + 12 * 3600}, foundation::TimeZone::utc()));
    EXPECT_NE(weekday, dayOfWeekIsrael(foundation::Date{kMay6th2031 + 36 * 3600}, foundation::TimeZone::utc()));
    EXPECT_EQ(date, "06/05/2031");
    EXPECT_EQ(start, "23:30");
    EXPECT_EQ(end, "01:30");
    EXPECT_EQ(slot.textForAddressDelivery(), weekday + " 06/05/2031, 23:30\u00A0-\u2060\u00A001:30");

    const auto unreadable = TimeSlot::fromTimeSlotParams({{"endDate", "soon"}});
    EXPECT_EQ(unreadable.startInterval(), -1);
    EXPECT_EQ(unreadable.endInterval(), -1);
    const auto texts = unreadable.weekDayDateHourMinutesStrings();
    EXPECT_EQ(texts[1], "31/12/1969");
    EXPECT_EQ(texts[2], "23:59");
}

}  // namespace
}  // namespace kartova

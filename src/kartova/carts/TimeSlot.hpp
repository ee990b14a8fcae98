#pragma once

#include "foundation/Json.hpp"
#include "objectdb/Database.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// One delivery or pick-up window the server offers. Stored as the slot of a stored order's
/// delivery; the checkout's list holds unstored ones.
class TimeSlot : public db::Record<TimeSlot> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::optional<std::string> price() const { return get<std::optional<std::string>>("price"); }
    std::optional<std::string> delimeterDate() const { return get<std::optional<std::string>>("delimeterDate"); }
    std::optional<std::string> endDate() const { return get<std::optional<std::string>>("endDate"); }
    std::string slotId() const { return get<std::string>("slotId"); }
    std::optional<std::string> startTime() const { return get<std::optional<std::string>>("startTime"); }
    std::optional<db::Date> validUntil() const { return get<std::optional<db::Date>>("validUntil"); }

    /// An unstored slot from one server slot object: "slotId", "startTime", "endDate" and
    /// "delimeterDate" when they are texts (else empty texts), "price" only when it is a text.
    static TimeSlot fromTimeSlotParams(const Json& timeSlotParams);
    /// The slots of the server's list that start after now (their texts read as UTC), in start
    /// order; equal starts keep the server's order.
    static std::vector<TimeSlot> parse(const Json& timeSlotsParams);

    /// Start (end) as seconds since 1970, the text read as UTC; -1 without a readable text.
    double startInterval() const;
    double endInterval() const;
    /// Weekday name (Hebrew), "dd/MM/yyyy", start "HH:mm" and end "HH:mm", all in UTC so they
    /// show the figures the server wrote.
    std::array<std::string, 4> weekDayDateHourMinutesStrings() const;
    /// "<weekday> <date>, <start> - <end>".
    std::string textForAddressDelivery() const;
};

}  // namespace kartova

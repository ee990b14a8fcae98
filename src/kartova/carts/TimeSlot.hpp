#pragma once

#include "objectdb/Database.hpp"

#include <optional>
#include <string>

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
};

}  // namespace kartova

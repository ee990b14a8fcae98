#pragma once

#include "foundation/Json.hpp"
#include "kartova/backend/KovaError.hpp"
#include "reactive/SignalProducer.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova {

/// The texts of one delivery slot as its capsule on the home page shows them.
struct BrenmoorDeliveryOptionsInnerCellViewModel {
    /// Day of the month of the start, without a leading zero ("7", "23").
    std::string day;
    /// Month name of the start, in the interface language.
    std::string month;
    /// Weekday name of the start, in the interface language.
    std::string dayOfWeek;
    /// "HH:mm - HH:mm", start and end on the 24-hour clock.
    std::string deliveryTimeSpan;

    bool operator==(const BrenmoorDeliveryOptionsInnerCellViewModel&) const = default;
};

/// The next home-delivery slots of the shopper's active address, as display texts. One per
/// delivery options cell, which owns it; nothing is stored on the device.
class BrenmoorDeliveryOptionsCellViewModel : public std::enable_shared_from_this<BrenmoorDeliveryOptionsCellViewModel> {
public:
    /// The slot keys: the server sends "startTime" with "endDate"; "endTime" is read when
    /// "endDate" is not usable, so a server that names the end symmetrically loses no slot.
    static constexpr const char* startKey = "startTime";
    static constexpr const char* endKey = "endDate";
    static constexpr const char* endKeyAlternative = "endTime";

    /// Replaced whole by each successful load; read by the cell only while it is not loading.
    std::vector<BrenmoorDeliveryOptionsInnerCellViewModel> timeSlotsData;

    /// Asks the order API layer for the home-delivery slots of the active address ("-1"
    /// without one), replaces `timeSlotsData`, then sends one value and completes; a failed
    /// request fails with its error and leaves the list as it was.
    rx::SignalProducer<rx::Unit, KovaError> loadTimeSlots();
    /// Replaces `timeSlotsData` with `createTimeSlots(params)`, sends one value and completes;
    /// sends nothing once the view model is gone.
    rx::SignalProducer<rx::Unit, rx::NoError> parseTimeSlots(std::vector<Json> params);
    /// The usable slots of the server's list, earliest start first (equal starts keep the
    /// server's order). A slot whose start or end is missing, not a text, or not
    /// "yyyy-MM-dd HH:mm:ss" (read on the device's zone) is left out.
    std::vector<BrenmoorDeliveryOptionsInnerCellViewModel> createTimeSlots(const std::vector<Json>& params) const;
};

}  // namespace kartova

#pragma once

#include "kartova/storage/DataStorageIdentificators.hpp"

#include <cstdint>
#include <string>

namespace kartova {

/// When the shopper is asked to rate the application: once after the first successful purchase,
/// a second and last time after the second one when 14 days have passed since the first request.
/// Only counters, kept in the "Data" store (so any cache clearing starts them again). Any thread:
/// each read-modify-write of a counter holds one lock.
class ReviewAppManager {
public:
    ReviewAppManager() = delete;

    static constexpr DataStorageIdentificators informationStorange = DataStorageIdentificators::data;

    static constexpr const char* numberOfLaunchesKey = "numberOfLaunches";
    static constexpr const char* idsOfSuccessfulPurchasesKey = "idsOfSuccessfulPurchases";
    static constexpr const char* numberOfReviewAttemptsKey = "numberOfReviewAttempts";
    /// Seconds since 1970 of the last request; the shelf screen writes it when it asks.
    static constexpr const char* lastReviewRequestTimestampKey = "lastReviewRequestTimestamp";
    /// The platform configuration's switch; without it no request is ever made.
    static constexpr const char* featureSwitchKey = "modules.need_to_show_rate_store_screen";

    static void addOneToLaunches();
    /// Counts the order once; a new id also reports the payment success to analytics.
    static void addToSuccessfulPurchases(const std::string& orderId);
    static std::int64_t getNumberOfSuccessfulPurchases();
    static bool shouldShowRequest();
    static void addOneToAttemps();

    /// Launches counted so far (0 when none).
    static std::int64_t numberOfLaunches();
};

}  // namespace kartova

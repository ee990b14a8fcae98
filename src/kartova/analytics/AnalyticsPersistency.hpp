#pragma once

#include "kartova/analytics/AnalyticsEventWrapper.hpp"
#include "kartova/backend/KovaError.hpp"
#include "objectdb/Database.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kartova {

namespace dispatch {
class DispatchQueue;
}

class EventsBulk;

/// The record of one stored event. No primary key: ids are matched on delete.
class AnalyticsEventDto : public db::Record<AnalyticsEventDto> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();
    /// "event_id", "event_name", "event_timestamp" and the three blobs parsed ("event_params",
    /// "event_info", "analytics_properties"; an empty object when a blob is not a JSON object).
    Json toParams() const;
};

/// The analytics database ("analytics" in the documents folder, separate from the user and
/// catalogue databases) and its operations. Every database access runs on the store's own
/// serial queue, so one connection serves them all and none runs on the main queue.
class AnalyticsPersistency {
public:
    AnalyticsPersistency();
    /// A store over another file (tests).
    explicit AnalyticsPersistency(std::filesystem::path file);
    virtual ~AnalyticsPersistency();
    AnalyticsPersistency(const AnalyticsPersistency&) = delete;
    AnalyticsPersistency& operator=(const AnalyticsPersistency&) = delete;

    /// <documents>/analytics.<object database extension>.
    static std::filesystem::path pathForAnalyticsDatabase();
    const db::Configuration& analyticsDatabaseConfig() const { return config_; }

    /// The number of stored records, once now and again after every change, on the store's
    /// queue. One observer; a later call replaces it. Nothing is delivered when the database
    /// cannot be opened.
    void observeEventCount(std::function<void(std::size_t)> observer);
    /// Writes one record later, on the store's queue; failures are logged and the event is lost.
    void saveEvent(AnalyticsEventWrapper event);
    /// All events that can be rebuilt, oldest first (by time stamp text, stable). Records that
    /// cannot be rebuilt are deleted with a log line. Empty when the database cannot be opened.
    std::vector<AnalyticsEventWrapper> getStoredEvents();
    /// Deletes every record whose id is one of the bulk's event ids.
    virtual std::optional<KovaError> deleteEventsBulk(const EventsBulk& bulk);

private:
    std::shared_ptr<db::Database> open();
    void notifyCount(db::Database& database);

    db::Configuration config_;
    std::shared_ptr<dispatch::DispatchQueue> queue_;
    /// The store's connection, made and used on `queue_` only.
    std::shared_ptr<db::Database> database_;
    std::mutex observerMutex_;
    std::function<void(std::size_t)> countObserver_;
};

}  // namespace kartova

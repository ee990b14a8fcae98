#include "kartova/analytics/AnalyticsPersistency.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "kartova/analytics/EventsBulk.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Results.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <string_view>

namespace kartova {

namespace {

constexpr std::uint64_t kSchemaVersion = 2;

// Files of schema versions 0 and 1 shared their schema with the user and catalogue records.
constexpr std::array<std::string_view, 60> kNotAllowedClasses = {
    "BestProductsHomePage", "Categories", "Contact", "Content", "ContentProduct", "ContentPromoHomePage",
    "ContentVideo", "ContentVideoProduct", "DefaultCheckoutProduct", "HeaderHomePage", "IntObject", "Inventory",
    "MemberShipHomePage", "Order", "Delivery", "DeliveryAddress", "OrderProduct", "OrderProfile", "OrderPromotions",
    "PairPromoHomePage", "PaymentInfo", "PlatformPreview", "Product", "ProductVariant", "ProductAttribute",
    "Attribute", "ProgressOrder", "Promotion", "BrenmoorUser", "Rank", "Retailer", "RichContent", "SaleAttributes",
    "SinglePromoHomePage", "SliderObject", "SmartShelf", "Store", "StringObject", "SummaryPrice", "KartovaUser",
    "Profile", "Interests", "FavoriteStore", "Children", "Cart", "CartProduct", "ActiveUserSection", "TimeSlot",
    "UserAddress", "UserCreditCard", "UserFeedback", "UserInCart", "UserMemberShip", "UserRelatedInfo", "Rating",
    "FavoriteProduct", "Comment", "UserReport", "Vat", "WebLinkHomePage"};

void deleteNotAllowedObjectsOnVersion(db::Migration& migration, std::uint64_t oldSchemaVersion) {
    if (oldSchemaVersion > 1) return;
    // The analytics schema no longer lists these types: their records (shopper data among them)
    // must leave the file, not linger in tables nobody reads.
    for (auto className : kNotAllowedClasses) migration.deleteData(className);
}

db::Blob prettyJson(const Json& value) {
    const auto text = value.dump(2);
    return db::Blob(text.begin(), text.end());
}

Json parsedObject(const db::Blob& blob) {
    Json parsed = Json::parse(blob.begin(), blob.end(), nullptr, false);
    return parsed.is_object() ? parsed : Json::object();
}

db::Configuration makeConfiguration(std::filesystem::path file) {
    db::Configuration config;
    config.file = std::move(file);
    config.schemaVersion = kSchemaVersion;
    config.deleteIfMigrationNeeded = false;
    config.migrationBlock = deleteNotAllowedObjectsOnVersion;
    config.objectTypes = db::recordTypes<AnalyticsEventDto>();
    return config;
}

}  // namespace

const db::ObjectSchema& AnalyticsEventDto::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("AnalyticsEventDto")
                                          .string("id")
                                          .string("name")
                                          .string("timestamp")
                                          .data("eventParams")
                                          .data("eventInfo")
                                          .data("properties")
                                          .build();
    return s;
}

Json AnalyticsEventDto::toParams() const {
    return Json{{"event_id", get<std::string>("id")},
                {"event_name", get<std::string>("name")},
                {"event_timestamp", get<std::string>("timestamp")},
                {"event_params", parsedObject(get<db::Blob>("eventParams"))},
                {"event_info", parsedObject(get<db::Blob>("eventInfo"))},
                {"analytics_properties", parsedObject(get<db::Blob>("properties"))}};
}

AnalyticsPersistency::AnalyticsPersistency() : AnalyticsPersistency(pathForAnalyticsDatabase()) {}

AnalyticsPersistency::AnalyticsPersistency(std::filesystem::path file)
    : config_(makeConfiguration(std::move(file))),
      queue_(dispatch::DispatchQueue::create("kartova.analytics.store")) {
    Utilities::print("AnalyticsPersistency fileURL: " + config_.file.string());
}

AnalyticsPersistency::~AnalyticsPersistency() {
    // Let queued writes finish and close the connection on its own thread.
    queue_->sync([this] { database_.reset(); });
}

std::filesystem::path AnalyticsPersistency::pathForAnalyticsDatabase() {
    return foundation::FileLocations::documents() / "analytics.kdb";
}

std::shared_ptr<db::Database> AnalyticsPersistency::open() {
    // Kept from task to task: opening the file again for each event cost more than its write.
    if (database_) return database_;
    std::string error;
    database_ = db::Database::open(config_, &error);
    if (!database_) Utilities::print("Analytics database cannot be opened: " + error);
    return database_;
}

void AnalyticsPersistency::notifyCount(db::Database& database) {
    std::function<void(std::size_t)> observer;
    {
        std::lock_guard lock(observerMutex_);
        observer = countObserver_;
    }
    if (observer) observer(database.objects<AnalyticsEventDto>().count());
}

void AnalyticsPersistency::observeEventCount(std::function<void(std::size_t)> observer) {
    {
        std::lock_guard lock(observerMutex_);
        countObserver_ = std::move(observer);
    }
    queue_->async([this] {
        if (auto database = open()) notifyCount(*database);
    });
}

void AnalyticsPersistency::saveEvent(AnalyticsEventWrapper event) {
    queue_->async([this, event = std::move(event)] {
        AnalyticsEventDto record;
        record.set("id", event.eventInfo().id());
        record.set("name", event.name());
        record.set("timestamp", event.eventInfo().timestamp());
        record.set("properties", prettyJson(event.properties().toParameters()));
        if (auto params = event.params()) record.set("eventParams", prettyJson(params->toParameters()));
        record.set("eventInfo", prettyJson(event.eventInfo().toParameters()));
        auto database = open();
        if (!database) return;
        if (auto error = database->write([&] { database->add(record); })) {
            Utilities::print("Analytics event not saved: " + *error);
            return;
        }
        notifyCount(*database);
    });
}

std::vector<AnalyticsEventWrapper> AnalyticsPersistency::getStoredEvents() {
    std::vector<AnalyticsEventWrapper> events;
    queue_->sync([&] {
        auto database = open();
        if (!database) return;
        std::vector<AnalyticsEventDto> records;
        for (const auto& record : database->objects<AnalyticsEventDto>()) records.push_back(record);
        std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
            return a.template get<std::string>("timestamp") < b.template get<std::string>("timestamp");
        });
        std::vector<AnalyticsEventDto> broken;
        events.reserve(records.size());
        for (const auto& record : records) {
            if (auto event = AnalyticsEventWrapper::fromDictionary(record.toParams()))
                events.push_back(std::move(*event));
            else
                broken.push_back(record);
        }
        if (broken.empty()) return;
        // Such a record can never be uploaded; keeping it would only hold the count up.
        Utilities::print("Deleting " + std::to_string(broken.size()) + " analytics records that cannot be read");
        if (auto error = database->write([&] {
                for (const auto& record : broken) database->remove(record);
            }))
            Utilities::print("Analytics records not deleted: " + *error);
        else
            notifyCount(*database);
    });
    return events;
}

std::optional<KovaError> AnalyticsPersistency::deleteEventsBulk(const EventsBulk& bulk) {
    std::vector<std::string> ids;
    ids.reserve(bulk.events().size());
    for (const auto& event : bulk.events()) ids.push_back(event.eventInfo().id());
    std::optional<KovaError> failure;
    queue_->sync([&] {
        auto database = database_;
        std::string openError;
        if (!database) database = database_ = db::Database::open(config_, &openError);
        if (!database) {
            failure = KovaError(std::nullopt, openError, -1);
            return;
        }
        auto matching = database->objects<AnalyticsEventDto>().filter("id IN %@", ids);
        if (auto error = database->write([&] {
                std::vector<AnalyticsEventDto> doomed(matching.begin(), matching.end());
                for (const auto& record : doomed) database->remove(record);
            })) {
            failure = KovaError(std::nullopt, *error, -1);
            return;
        }
        notifyCount(*database);
    });
    return failure;
}

}  // namespace kartova

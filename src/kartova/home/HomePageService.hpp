#pragma once

#include "foundation/Json.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/home/HomePageData.hpp"
#include "reactive/Signal.hpp"
#include "reactive/SignalProducer.hpp"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kartova {

/// What the service publishes: the stored list, or the failure of a load whose document could
/// not be read. A failure is a value, so one bad answer never ends the stream.
struct HomePageServiceUpdate {
    std::vector<HomePageElement> elements;
    std::optional<KovaError> failure;
};

/// The process-wide source of the home page's sections: downloads the "homepage" part of the
/// application configuration, decodes it and keeps the list in memory (never on disk). Loads
/// may overlap on background queues; the last load to finish decides the stored list, and a
/// failed load keeps the previous one.
class HomePageService : public std::enable_shared_from_this<HomePageService> {
public:
    static HomePageService& sharedInstance();

    /// The application id of the build's retailer (for an unknown build, the saved
    /// configuration's platform id, -999 without one).
    static std::int64_t applicationId();

    /// A copy of the last successfully loaded list.
    std::vector<HomePageElement> homepageElements() const;
    /// Never completes and never fails; observers are called on the sending thread.
    const rx::Signal<HomePageServiceUpdate, rx::NoError>& requestSignal() const { return request_.output; }

    /// Downloads, decodes and stores; one empty value then completion, or the load's failure.
    /// A document that cannot be read fails with code 100500 and is also published.
    rx::SignalProducer<rx::Unit, KovaError> loadHomePageData();
    /// Publishes the stored list (also when empty) and sends it to its own observer.
    rx::SignalProducer<std::vector<HomePageElement>, rx::NoError> fetchStoredElements();
    /// loadHomePageData() then fetchStoredElements(); a failed load ends it before the list.
    rx::SignalProducer<std::vector<HomePageElement>, KovaError> fetchHomePageElements();

    /// Decodes and stores a configuration's "homepage" part as a finished load would (without
    /// publishing); the failure when it cannot be read.
    std::optional<KovaError> storeConfiguration(const Json& parameters) { return parseParameters(parameters); }

    HomePageService();

private:
    /// Decodes and stores the configuration's "homepage" part; the failure to send when it
    /// cannot be read.
    std::optional<KovaError> parseParameters(const Json& parameters);

    mutable std::mutex mutex_;
    std::vector<HomePageElement> homepageElements_;
    rx::Signal<HomePageServiceUpdate, rx::NoError>::Pipe request_ = rx::Signal<HomePageServiceUpdate, rx::NoError>::pipe();
};

}  // namespace kartova

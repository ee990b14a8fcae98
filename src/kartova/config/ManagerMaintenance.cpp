#include "kartova/config/ManagerMaintenance.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/backend/HttpClient.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/config/ServerErrorCode.hpp"
#include "kartova/config/ServerErrorHooks.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"
#include "net/Request.hpp"
#include "net/Response.hpp"
#include "net/Session.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace kartova::Manager {
namespace {

// The one chain of the process. Touched on the main queue only; a reset (tests) moves the
// generation on, so steps of an older chain still scheduled do nothing.
struct Chain {
    bool running = false;
    std::uint64_t generation = 0;
    double retryAfter = kMaintenanceRetryDelay;
    int abnormalInARow = 0;
};

Chain& chain() {
    static Chain* instance = [] {
        foundation::registerSharedInstanceReset("MaintenanceProbe", [] {
            auto& c = chain();
            const auto next = c.generation + 1;
            c = Chain();
            c.generation = next;
        });
        return new Chain();
    }();
    return *instance;
}

double clampedWait(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return kMaintenanceRetryDelay;
    return std::clamp(seconds, 1.0, kMaintenanceMaxDelay);
}

// The wait after the n-th abnormal answer in a row: the server's retry time, then 60 s
// doubling, never more than the cap.
double waitAfterAbnormal(const Chain& c) {
    if (c.abnormalInARow <= 1) return c.retryAfter;
    const int doublings = std::min(c.abnormalInARow - 2, 16);
    return std::min(kMaintenanceRetryDelay * static_cast<double>(1 << doublings), kMaintenanceMaxDelay);
}

void probe(std::uint64_t generation, int tries);

bool current(std::uint64_t generation) { return chain().running && chain().generation == generation; }

void finish(std::uint64_t generation) {
    if (current(generation)) chain().running = false;
}

void reload(std::uint64_t generation) {
    const auto appId = PlatformApplicationId();
    const bool started = ServerErrorHooks::reloadConfiguration(appId, [generation](bool ok) {
        dispatch::DispatchQueue::main().async([generation, ok] {
            if (!current(generation)) return;
            if (!ok) {
                probe(generation, 0);
                return;
            }
            finish(generation);
            const bool maintenance =
                defaultsGetBool(Platform::Data::Maintenance::enabled, DataStorageIdentificators::platform, false);
            const bool overload =
                defaultsGetBool(Platform::Data::Overload::enabled, DataStorageIdentificators::platform, false);
            if (!maintenance && !overload) {
                foundation::NotificationCenter::defaultCenter().post(std::string(maintenanceModeChanged));
            }
        });
    });
    if (!started) {
        // Nothing can reload the configuration: the stored modes stay until the next saving.
        Utilities::print("Maintenance probe: no configuration reload available");
        finish(generation);
    }
}

void onProbeAnswer(std::uint64_t generation, int tries, int status) {
    if (!current(generation)) return;
    Utilities::print("Maintenance probe answered " + std::to_string(status));
    auto& c = chain();
    if (status == 200) {
        c.abnormalInARow = 0;
        c.retryAfter = kMaintenanceRetryDelay;
        Utilities::delay(kMaintenanceConfirmDelay, [generation, tries] {
            if (!current(generation)) return;
            if (tries <= 0) {
                probe(generation, tries + 1);
            } else {
                reload(generation);
            }
        });
        return;
    }
    ++c.abnormalInARow;
    const double wait = waitAfterAbnormal(c);
    c.retryAfter = kMaintenanceRetryDelay;
    Utilities::delay(wait, [generation] {
        if (current(generation)) probe(generation, 0);
    });
}

void probe(std::uint64_t generation, int tries) {
    const auto session = sessionManager();
    if (!session) {
        onProbeAnswer(generation, tries, 0);
        return;
    }
    const auto url = Constants::URL_TO_DOWNLOAD_PLATFORM_NONAUTH() + "/" + std::to_string(PlatformApplicationId());
    net::Request request(net::HttpMethod::post, url);
    request.validate();
    // The probe reads its own answer: its failures must not reach the error handling, which
    // would start chains of its own.
    session->dataTask(
        std::move(request),
        [generation, tries](const net::Response& response) {
            onProbeAnswer(generation, tries, response.hasHTTPResponse() ? response.statusCode : 0);
        },
        dispatch::DispatchQueue::main());
}

}  // namespace

void serverGetPlatformCheckForMaintenanceMode(double retryAfter, int numberOftries) {
    if (numberOftries >= 2) return;
    auto& c = chain();
    if (c.running) return;
    c.running = true;
    ++c.generation;
    c.retryAfter = clampedWait(retryAfter);
    c.abnormalInARow = 0;
    probe(c.generation, numberOftries);
}

bool isMaintenanceProbeRunning() { return chain().running; }

}  // namespace kartova::Manager

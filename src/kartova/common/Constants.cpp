#include "kartova/common/Constants.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "foundation/SharedInstances.hpp"

#include <sys/utsname.h>

#include <memory>
#include <mutex>
#include <optional>

namespace kartova {
namespace {

struct State {
    std::mutex mutex;
    std::string urlAPI;
};

State& state() {
    static State* instance = [] {
        auto* made = new State;  // read by request building on any thread for the whole process
        foundation::registerSharedInstanceReset("kartova.Constants", [made] {
            std::lock_guard lock(made->mutex);
            made->urlAPI.clear();
        });
        return made;
    }();
    return *instance;
}

}  // namespace

std::string Constants::URL_API() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.urlAPI;
}

void Constants::setURL_API(std::string url) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.urlAPI = std::move(url);
}

}  // namespace kartova

// --- Shared queues and platform addresses ---------------------------------------------------

namespace kartova {

dispatch::DispatchQueue& Constants::calculateQueue() {
    // Made once and never destroyed: work queued on it may outlive every caller.
    static auto* queue = new std::shared_ptr<dispatch::DispatchQueue>(dispatch::DispatchQueue::create(
        "calculate_queue", dispatch::DispatchQueue::Kind::concurrent, dispatch::QoS::userInitiated));
    return **queue;
}

namespace {

struct PlatformAddresses {
    std::mutex mutex;
    std::optional<std::string> noAuthPlatform;
    std::optional<std::string> logOut;
};

PlatformAddresses& platformAddresses() {
    static PlatformAddresses* instance = [] {
        auto* made = new PlatformAddresses;
        foundation::registerSharedInstanceReset("kartova.Constants.platformAddresses", [made] {
            std::lock_guard lock(made->mutex);
            made->noAuthPlatform.reset();
            made->logOut.reset();
        });
        return made;
    }();
    return *instance;
}

}  // namespace

std::string Constants::URL_TO_DOWNLOAD_PLATFORM_NONAUTH() {
    auto& addresses = platformAddresses();
    std::lock_guard lock(addresses.mutex);
    // Keeps the base address of its first use, like the other once-made addresses.
    if (!addresses.noAuthPlatform) addresses.noAuthPlatform = URL_API() + "platforms/noauth";
    return *addresses.noAuthPlatform;
}

std::string Constants::URL_TO_LOG_OUT() {
    auto& addresses = platformAddresses();
    std::lock_guard lock(addresses.mutex);
    if (!addresses.logOut) addresses.logOut = URL_API() + "auth/logout";
    return *addresses.logOut;
}

}  // namespace kartova

// --- Queues and device -----------------------------------------------------------------------

namespace kartova {

dispatch::DispatchQueue& Constants::imagesQueue() {
    static const auto queue = dispatch::DispatchQueue::create("imagesQueue", dispatch::DispatchQueue::Kind::concurrent,
                                                              dispatch::QoS::userInitiated);
    return *queue;
}

dispatch::DispatchQueue& Constants::eventsQueue() { return dispatch::DispatchQueue::global(dispatch::QoS::utility); }

dispatch::DispatchQueue& Constants::userInitiatedQueue() {
    return dispatch::DispatchQueue::global(dispatch::QoS::userInitiated);
}

std::string DeviceInfo::identifier() {
    utsname system{};
    if (uname(&system) != 0) return "";
    std::string code;
    for (const char c : system.machine) {
        if (c != '\0') code += c;
    }
    return code;
}

}  // namespace kartova

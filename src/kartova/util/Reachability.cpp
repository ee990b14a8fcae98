#include "kartova/util/Reachability.hpp"

#include "kartova/util/URLRequestParameters.hpp"
#include "kartova/common/Constants.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "net/Reachability.hpp"
#include "reactive/Property.hpp"

#include <mutex>
#include <optional>
#include <string>

namespace kartova {

namespace {

struct State {
    std::mutex mutex;
    // Both made once, on first use; the manager stays absent when it cannot be made.
    std::optional<std::shared_ptr<net::Reachability>> manager;
    std::shared_ptr<rx::MutableProperty<bool>> isReachable;
};

State& state() {
    static State* instance = [] {
        auto* s = new State;  // outlives every static destructor that might still read it
        foundation::registerSharedInstanceReset("kartova.Reachability", [s] {
            std::shared_ptr<net::Reachability> manager;
            {
                std::lock_guard lock(s->mutex);
                if (s->manager) manager = *s->manager;
                s->manager.reset();
                s->isReachable.reset();
            }
            if (manager && dispatch::isMainThread()) manager->stopListening();
        });
        return s;
    }();
    return *instance;
}

struct ProbeTarget {
    std::string host;
    int port = 443;
};

// The host and port of the REST base address ("scheme://host[:port]/..."), if it has one.
std::optional<ProbeTarget> probeTarget() {
    const std::string origin = urlOrigin(Constants::URL_API());
    const auto schemeEnd = origin.find("://");
    if (schemeEnd == std::string::npos) return std::nullopt;
    ProbeTarget target{origin.substr(schemeEnd + 3), origin.starts_with("http://") ? 80 : 443};
    const auto colon = target.host.rfind(':');
    if (colon != std::string::npos && target.host.find(']', colon) == std::string::npos) {
        try {
            target.port = std::stoi(target.host.substr(colon + 1));
        } catch (const std::exception&) {
            return std::nullopt;
        }
        target.host.resize(colon);
    }
    if (target.host.empty()) return std::nullopt;
    return target;
}

std::shared_ptr<net::Reachability> makeManager() {
    auto target = probeTarget();
    if (!target) return nullptr;
    net::Reachability::Options options;
    options.port = target->port;
    return net::Reachability::create(std::move(target->host), options);
}

std::shared_ptr<net::Reachability> manager() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.manager) s.manager = makeManager();
    return *s.manager;
}

std::shared_ptr<rx::MutableProperty<bool>> property(bool* created = nullptr) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.isReachable) {
        s.isReachable = std::make_shared<rx::MutableProperty<bool>>(false);
        if (created) *created = true;
    }
    return s.isReachable;
}

bool isReachable(net::Reachability::Status status) {
    switch (status) {
    case net::Reachability::Status::reachable:
        return true;
    case net::Reachability::Status::notReachable:
    case net::Reachability::Status::unknown:
        return false;
    }
    return false;
}

}  // namespace

std::string Reachability::host() {
    auto target = probeTarget();
    return target ? target->host : std::string();
}

rx::Property<bool> Reachability::isReachable() {
    bool created = false;
    auto value = property(&created);
    if (created) startListening();
    return rx::Property<bool>(*value);
}

void Reachability::startListening() {
    dispatch::runOnMain([] {
        auto reachability = manager();
        if (!reachability) return;
        // Held weakly: a reset replaces the property, and a late status must not revive it.
        std::weak_ptr<rx::MutableProperty<bool>> weak = property();
        reachability->setListener([weak](net::Reachability::Status status) {
            if (auto target = weak.lock()) target->setValue(kartova::isReachable(status));
        });
        reachability->startListening();
    });
}

void Reachability::stopListening() {
    dispatch::runOnMain([] {
        if (auto reachability = manager()) reachability->stopListening();
    });
}

void Reachability::useManager(std::shared_ptr<net::Reachability> manager) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.manager = std::move(manager);
}

}  // namespace kartova

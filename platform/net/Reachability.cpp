#include "net/Reachability.hpp"

#include "dispatch/MainQueue.hpp"
#include "dispatch/Timer.hpp"
#include "net/Session.hpp"

#include <algorithm>
#include <mutex>
#include <vector>

namespace kartova::net {

namespace {

// Every monitor alive, so that sessions can tell them about request outcomes.
struct Registry {
    std::mutex mutex;
    std::vector<std::weak_ptr<Reachability>> monitors;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

std::string_view toString(Reachability::Status status) {
    switch (status) {
        case Reachability::Status::unknown: return "unknown";
        case Reachability::Status::notReachable: return "notReachable";
        case Reachability::Status::reachable: return "reachable";
    }
    return "unknown";
}

Reachability::Reachability(std::string host, Options options) : host_(std::move(host)), options_(options) {}

std::shared_ptr<Reachability> Reachability::create(std::string host, Options options) {
    std::shared_ptr<Reachability> monitor(new Reachability(std::move(host), options));
    Registry& all = registry();
    std::lock_guard lock(all.mutex);
    std::erase_if(all.monitors, [](const std::weak_ptr<Reachability>& entry) { return entry.expired(); });
    all.monitors.push_back(monitor);
    return monitor;
}

Reachability::~Reachability() {
    if (timer_) timer_->invalidate();
}

void Reachability::setListener(Listener listener) { listener_ = std::move(listener); }

void Reachability::startListening() {
    if (listening_) return;
    listening_ = true;
    std::weak_ptr<Reachability> weak = weak_from_this();
    timer_ = dispatch::Timer::scheduled(options_.probeInterval, true, [weak](dispatch::Timer&) {
        if (auto self = weak.lock()) self->probe();
    });
    probe();
}

void Reachability::stopListening() {
    listening_ = false;
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void Reachability::forceStatus(std::optional<Status> status) {
    forced_ = false;
    if (status) {
        apply(*status);
        forced_ = true;
    }
}

void Reachability::probe() {
    if (!listening_ || probing_) return;  // one probe at a time
    probing_ = true;
    Session& session = options_.session ? *options_.session : Session::shared();
    std::weak_ptr<Reachability> weak = weak_from_this();
    session.probeConnection(host_, options_.port, options_.probeTimeout, [weak](bool reached) {
        auto self = weak.lock();
        if (!self) return;
        self->probing_ = false;
        if (self->listening_) self->apply(reached ? Status::reachable : Status::notReachable);
    });
}

void Reachability::apply(Status status) {
    if (forced_ || status == status_) return;
    status_ = status;
    if (listener_) {
        Listener listener = listener_;  // the listener may replace itself
        listener(status);
    }
}

void Reachability::noteOutcome(std::string_view host, bool reached) {
    std::vector<std::weak_ptr<Reachability>> matching;
    {
        Registry& all = registry();
        std::lock_guard lock(all.mutex);
        for (const auto& entry : all.monitors) {
            auto monitor = entry.lock();
            if (monitor && monitor->host_ == host) matching.push_back(entry);
        }
    }
    for (auto& weak : matching) {
        dispatch::DispatchQueue::main().async([weak, reached] {
            auto self = weak.lock();
            if (self && self->listening_) self->apply(reached ? Status::reachable : Status::notReachable);
        });
    }
}

}  // namespace kartova::net

#pragma once

#include "dispatch/Clock.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kartova::dispatch {
class Timer;
}

namespace kartova::net {

class Session;

/// Whether one host can be reached. While listening it opens a TCP connection to the host
/// now and then (every `probeInterval` seconds on the main queue's clock) and also learns from
/// the outcome of every request any session sends to that host: an HTTP answer means
/// reachable; failing to resolve or connect means not reachable. Status changes are announced
/// to the listener on the main queue. Use it on the main thread.
class Reachability : public std::enable_shared_from_this<Reachability> {
public:
    enum class Status { unknown, notReachable, reachable };

    struct Options {
        int port = 443;
        dispatch::TimeInterval probeInterval = 30;
        dispatch::TimeInterval probeTimeout = 5;
        /// The session that sends the probes (the shared session when null); must outlive this.
        Session* session = nullptr;
    };

    using Listener = std::function<void(Status)>;

    static std::shared_ptr<Reachability> create(std::string host, Options options);
    static std::shared_ptr<Reachability> create(std::string host) { return create(std::move(host), Options{}); }
    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    const std::string& host() const { return host_; }
    Status status() const { return status_; }
    bool isReachable() const { return status_ == Status::reachable; }

    /// Replaces the listener; it hears each change of status from now on.
    void setListener(Listener listener);
    /// Probes at once, then every probeInterval. Calling it again while listening does nothing.
    void startListening();
    /// Stops probing and learning; the status keeps its last value.
    void stopListening();
    bool isListening() const { return listening_; }

    /// Tests: pins the status (announcing a change) until released with nullopt; probes and
    /// request outcomes are ignored meanwhile.
    void forceStatus(std::optional<Status> status);

    /// Sessions report each attempt's outcome here; any thread.
    static void noteOutcome(std::string_view host, bool reached);

private:
    Reachability(std::string host, Options options);
    void probe();
    void apply(Status status);

    std::string host_;
    Options options_;
    Status status_ = Status::unknown;
    Listener listener_;
    bool listening_ = false;
    bool probing_ = false;
    bool forced_ = false;
    std::shared_ptr<dispatch::Timer> timer_;
};

std::string_view toString(Reachability::Status status);

}  // namespace kartova::net

#pragma once

#include "dispatch/Clock.hpp"
#include "net/HttpHeaders.hpp"
#include "net/Request.hpp"
#include "net/RequestAdapter.hpp"
#include "net/RequestRetrier.hpp"
#include "net/Response.hpp"
#include "net/ResponseCache.hpp"
#include "net/SessionTask.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::net {

struct SessionConfiguration {
    /// Longest wait for the next bytes of an answer (connecting included); a request's own
    /// `timeout` overrides it.
    dispatch::TimeInterval requestTimeout = 60;
    /// Longest time one attempt may take in all.
    dispatch::TimeInterval resourceTimeout = 7 * 24 * 3600;
    /// A clock the silence of `requestTimeout` is also counted on: a request then times out
    /// only once it has been quiet that long both in real time and on this clock (real time
    /// alone when null). The main queue's clock lets a test's manual clock decide a time-out,
    /// so that a loaded machine alone never times out an answer it is still waiting for.
    std::shared_ptr<const dispatch::Clock> timeoutClock;
    /// Added to every request that does not set the field itself, before the adapters run.
    HttpHeaders defaultHeaders;
    /// Bytes of the in-memory response cache; 0 turns it off.
    std::size_t cacheMemoryCapacity = 10 * 1024 * 1024;
    /// The clock the cache measures freshness on (the system clock when null).
    std::shared_ptr<const dispatch::Clock> cacheClock;
    /// Connections open at once to one host (scheme, name and port); further requests to it wait
    /// in order for one to come free, and their wait does not count towards `requestTimeout`.
    /// Over HTTPS, a server that offers HTTP/2 carries them all on one connection instead. Four,
    /// as phones' own HTTP sessions allow: a launch's burst of a few hundred requests then reaches
    /// a backend as a short queue, not as hundreds of handshakes its listen queue cannot hold.
    /// 0 leaves it unlimited.
    std::size_t maximumConnectionsPerHost = 4;
};

namespace detail {
struct SessionImpl;
}

/// An HTTP session on libcurl. All transfers of a session run on its own thread, driven by one
/// multi handle; results are delivered on the queue each task names (the main queue by
/// default). Only http and https URLs are accepted, TLS peers are always verified, and redirects
/// are followed within http and https. Failures are logged without query, user info or headers.
///
/// Data tasks for GET may be answered from the session's in-memory cache (see ResponseCache
/// and Request::cachePolicy); downloads always go to the network. Time-outs are real time.
///
/// Destroying a session cancels its tasks; their completions still arrive, as cancelled.
/// Thread-safe.
class Session {
public:
    explicit Session(SessionConfiguration configuration = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// The process's default session, made on first use with the default configuration.
    static Session& shared();
    /// Destroys the default session (tests); the next shared() makes a new one.
    static void resetShared();
    /// Cancels the tasks of every session of the process and waits, at most `timeout` real
    /// seconds, until their completions are queued; false on time-out. Registered as a
    /// background-work stop (foundation::finishBackgroundWork), so no answer reaches what a
    /// test's teardown or the application's exit has torn down.
    static bool cancelEverySessionsTasks(dispatch::TimeInterval timeout);

    const SessionConfiguration& configuration() const;

    /// Gives every session of the process, those alive and those made later, this connection
    /// cap in place of their configuration's (0: none); nullopt gives each its own again. For
    /// benchmarks that compare a launch with and without the cap.
    static void overrideMaximumConnectionsPerHost(std::optional<std::size_t> cap);

    /// Interceptors for the attempts that start from now on.
    void setAdapters(std::vector<std::shared_ptr<RequestAdapter>> adapters);
    void addAdapter(std::shared_ptr<RequestAdapter> adapter);
    void setRetriers(std::vector<std::shared_ptr<RequestRetrier>> retriers);
    void addRetrier(std::shared_ptr<RequestRetrier> retrier);

    /// Starts a request whose answer is kept in memory.
    std::shared_ptr<DataTask> dataTask(Request request, Completion completion,
                                       CallbackQueue queue = {});
    /// Starts a request whose body is handed over piece by piece as it arrives (see
    /// StreamHandlers) instead of being kept: the completion's response has no body. Never
    /// answered from the cache.
    std::shared_ptr<DataTask> streamingDataTask(Request request, StreamHandlers handlers, Completion completion,
                                                CallbackQueue queue = {});
    /// Starts a request whose body goes to `destination(response)` (without a destination: the
    /// temporary folder under the suggested file name). Progress reports come on
    /// the same queue as the completion, at most one waiting at a time, the last one before the
    /// completion. A body shorter than its Content-Length fails with networkConnectionLost and
    /// leaves nothing at the destination.
    std::shared_ptr<DownloadTask> downloadTask(Request request, DownloadDestination destination,
                                               ProgressHandler progress, Completion completion,
                                               CallbackQueue queue = {});

    /// Opens (and closes) a TCP connection to host:port within `timeout` seconds and reports
    /// whether it could; used by Reachability. Not listed in tasks(). Its time-out runs from its
    /// start, any wait behind the host's connection cap included.
    void probeConnection(const std::string& host, int port, dispatch::TimeInterval timeout,
                         std::function<void(bool reached)> completion, CallbackQueue queue = {});

    /// The tasks not yet completed, oldest first.
    std::vector<std::shared_ptr<SessionTask>> tasks() const;
    void cancelAllTasks();

    ResponseCache& cache();

private:
    std::shared_ptr<detail::SessionImpl> impl_;
};

}  // namespace kartova::net

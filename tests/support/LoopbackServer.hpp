#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace kartova::test {

/// A request as the loopback server received it.
struct RecordedRequest {
    struct Part {  // a multipart/form-data part
        std::string name;
        std::string filename;
        std::string contentType;
        std::string content;
    };

    std::string method;
    std::string path;    // decoded path without the query
    std::string target;  // the request target exactly as sent (path and raw query)
    std::multimap<std::string, std::string> params;  // decoded query (and form body) items
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // empty for multipart bodies: see parts
    std::vector<Part> parts;

    /// The first value of a header (any case), or "".
    std::string header(std::string_view name) const;
    bool hasHeader(std::string_view name) const;
    /// The raw query (after "?"), or "".
    std::string rawQuery() const;
};

/// What the server answers, including misbehaviour on demand.
struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    /// Seconds to wait before answering at all.
    double delay = 0;
    /// Content-Length to announce instead of the body's size; a larger value leaves the body
    /// short, and the connection is closed after what there is.
    std::optional<std::size_t> announcedLength;
    /// Sends only this many bytes of the body (announcing all of them), then drops the connection.
    std::optional<std::size_t> closeAfterBytes;
    /// Sends the body in chunks of this size with `chunkDelay` seconds between them.
    std::size_t chunkSize = 0;
    double chunkDelay = 0;
    /// Called on the server's thread before each chunk but the first, with the bytes sent so far
    /// (after `chunkDelay`); answering false drops the connection. Lets a test hold the body until
    /// the client has shown what it made of the start.
    std::function<bool(std::size_t sent)> beforeChunk;

    static Reply text(std::string body, int status = 200);
    static Reply json(std::string body, int status = 200);
    /// `size` bytes that are neither JSON nor text, the same for the same seed.
    static Reply garbage(std::size_t size, unsigned seed = 1);
};

/// How long the loopback server keeps a connection open for further requests.
struct LoopbackKeepAlive {
    /// Requests a connection serves before the server closes it.
    std::size_t requests = 5;
    /// Quiet seconds after which the server closes it.
    int idleSeconds = 1;
};

/// An HTTP server on 127.0.0.1 at a port the system picks, for one test. With https it serves
/// TLS under a self-signed certificate made for the run (which clients that verify refuse). Routes match a method
/// and an exact path; HEAD uses the GET route when it has none of its own; anything else gets
/// 404. Every request is logged before it is answered. Slow answers wake up at once when the
/// server stops. Thread-safe.
class LoopbackServer {
public:
    using Handler = std::function<Reply(const RecordedRequest&)>;

    enum class Scheme { http, https };

    explicit LoopbackServer(Scheme scheme = Scheme::http, LoopbackKeepAlive keepAlive = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    /// "http://127.0.0.1:<port>" (or https) followed by `path`.
    std::string url(std::string_view path = "/") const;

    void on(std::string method, std::string path, Handler handler);
    void on(std::string method, std::string path, Reply reply);
    /// The n-th request on the route gets the n-th reply; the last one repeats.
    void onSequence(std::string method, std::string path, std::vector<Reply> replies);

    std::vector<RecordedRequest> requests() const;
    /// Requests received on a path (any method).
    std::size_t count(std::string_view path) const;
    /// Waits in real time until `n` requests reached the path.
    bool waitForCount(std::string_view path, std::size_t n, double timeoutSeconds = 5) const;

    /// The most connections open at once so far (each counted from its accept to its close).
    std::size_t mostOpenConnections() const;

    /// Stops listening and closes connections; requests then fail to connect.
    void stop();
    /// After stop(): listens again at the same port, with the same routes and log.
    void start();

private:
    class CountingQueue;

    void listen(int port);
    Reply answer(const RecordedRequest& request);
    bool sleepUnlessStopped(double seconds) const;

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    Scheme scheme_;
    LoopbackKeepAlive keepAlive_;
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::pair<std::string, std::string>, Handler> routes_;
    std::vector<RecordedRequest> log_;
    bool stopping_ = false;
    mutable std::mutex connectionsMutex_;
    std::size_t openConnections_ = 0;
    std::size_t mostOpenConnections_ = 0;
};

}  // namespace kartova::test

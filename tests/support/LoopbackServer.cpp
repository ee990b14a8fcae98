#include "support/LoopbackServer.hpp"

#include "support/WallTime.hpp"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace kartova::test {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// A throw-away certificate for 127.0.0.1, signed by its own key.
std::unique_ptr<httplib::Server> makeTlsServer() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert) throw std::runtime_error("loopback server: cannot make a key");
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509_set_pubkey(cert, key);
    if (X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1")) {
        X509_add_ext(cert, san, -1);
        X509_EXTENSION_free(san);
    }
    X509_sign(cert, key, EVP_sha256());
    auto server = std::make_unique<httplib::SSLServer>(cert, key);  // takes its own references
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!server->is_valid()) throw std::runtime_error("loopback server: TLS set-up failed");
    return server;
}

RecordedRequest record(const httplib::Request& request) {
    RecordedRequest out;
    out.method = request.method;
    out.path = request.path;
    out.target = request.target;
    out.params.insert(request.params.begin(), request.params.end());
    out.headers.assign(request.headers.begin(), request.headers.end());
    out.body = request.body;
    for (const auto& [name, part] : request.files) {
        out.parts.push_back({part.name, part.filename, part.content_type, part.content});
    }
    return out;
}

}  // namespace

// The server's connections, each from its accept to its close: the server hands every accepted
// socket to its task queue and closes it at the end of that task.
class LoopbackServer::CountingQueue final : public httplib::TaskQueue {
public:
    explicit CountingQueue(LoopbackServer& owner) : owner_(owner), pool_(CPPHTTPLIB_THREAD_POOL_COUNT) {}

    void enqueue(std::function<void()> fn) override {
        {
            std::lock_guard lock(owner_.connectionsMutex_);
            owner_.mostOpenConnections_ = std::max(owner_.mostOpenConnections_, ++owner_.openConnections_);
        }
        pool_.enqueue([this, fn = std::move(fn)] {
            fn();
            std::lock_guard lock(owner_.connectionsMutex_);
            --owner_.openConnections_;
        });
    }

    void shutdown() override { pool_.shutdown(); }

private:
    LoopbackServer& owner_;
    httplib::ThreadPool pool_;
};

std::string RecordedRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (sameName(key, name)) return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (sameName(key, name)) return true;
    }
    return false;
}

std::string RecordedRequest::rawQuery() const {
    std::size_t mark = target.find('?');
    return mark == std::string::npos ? std::string{} : target.substr(mark + 1);
}

Reply Reply::text(std::string body, int status) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

Reply Reply::json(std::string body, int status) {
    Reply reply = text(std::move(body), status);
    reply.contentType = "application/json";
    return reply;
}

Reply Reply::garbage(std::size_t size, unsigned seed) {
    Reply reply;
    reply.contentType = "application/octet-stream";
    reply.body.resize(size);
    std::uint32_t state = seed * 2654435761u + 1u;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        reply.body[i] = static_cast<char>(i == 0 ? 0xFF : (state >> 24));  // 0xFF never starts UTF-8 or JSON
    }
    return reply;
}

LoopbackServer::LoopbackServer(Scheme scheme, LoopbackKeepAlive keepAlive) : scheme_(scheme), keepAlive_(keepAlive) {
    listen(0);
}

void LoopbackServer::listen(int port) {
    server_ = scheme_ == Scheme::https ? makeTlsServer() : std::make_unique<httplib::Server>();
    auto handle = [this](const httplib::Request& request, httplib::Response& response) {
        RecordedRequest recorded = record(request);
        Reply reply = answer(recorded);
        if (reply.delay > 0 && !sleepUnlessStopped(reply.delay)) {
            response.status = 503;
            return;
        }
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers) response.set_header(name, value);

        bool misbehaves = reply.announcedLength || reply.closeAfterBytes || reply.chunkSize > 0;
        if (!misbehaves) {
            response.set_content(reply.body, reply.contentType);
            return;
        }
        auto body = std::make_shared<const std::string>(std::move(reply.body));
        std::size_t announced = reply.announcedLength.value_or(body->size());
        std::size_t limit = std::min({announced, body->size(), reply.closeAfterBytes.value_or(body->size())});
        std::size_t step = reply.chunkSize > 0 ? reply.chunkSize : std::max<std::size_t>(limit, 1);
        double pause = reply.chunkDelay;
        auto beforeChunk = reply.beforeChunk;
        response.set_content_provider(
            announced, reply.contentType,
            [this, body, limit, step, pause, beforeChunk](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (offset >= limit) return false;  // drops the connection with the body short
                if (offset > 0 && pause > 0 && !sleepUnlessStopped(pause)) return false;
                if (offset > 0 && beforeChunk && !beforeChunk(offset)) return false;
                std::size_t length = std::min(step, limit - offset);
                return sink.write(body->data() + offset, length);
            });
    };
    server_->Get(".*", handle);
    server_->Post(".*", handle);
    server_->Put(".*", handle);
    server_->Patch(".*", handle);
    server_->Delete(".*", handle);
    server_->Options(".*", handle);
    server_->set_keep_alive_max_count(std::max<std::size_t>(keepAlive_.requests, 1));
    server_->set_keep_alive_timeout(keepAlive_.idleSeconds);
    server_->new_task_queue = [this] { return new CountingQueue(*this); };
    server_->set_tcp_nodelay(true);  // no 40 ms Nagle pauses between headers and body

    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("loopback server: cannot bind 127.0.0.1");
    } else if (!server_->bind_to_port("127.0.0.1", port)) {
        throw std::runtime_error("loopback server: cannot bind 127.0.0.1 again at its port");
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only works once the accept loop runs.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() { stop(); }

std::string LoopbackServer::url(std::string_view path) const {
    return (scheme_ == Scheme::https ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) +
           std::string(path);
}

void LoopbackServer::on(std::string method, std::string path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[{std::move(method), std::move(path)}] = std::move(handler);
}

void LoopbackServer::on(std::string method, std::string path, Reply reply) {
    on(std::move(method), std::move(path), [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}

void LoopbackServer::onSequence(std::string method, std::string path, std::vector<Reply> replies) {
    if (replies.empty()) throw std::invalid_argument("onSequence needs a reply");
    auto next = std::make_shared<std::atomic<std::size_t>>(0);
    on(std::move(method), std::move(path), [replies = std::move(replies), next](const RecordedRequest&) {
        std::size_t index = std::min(next->fetch_add(1), replies.size() - 1);
        return replies[index];
    });
}

Reply LoopbackServer::answer(const RecordedRequest& request) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        log_.push_back(request);
        auto found = routes_.find({request.method, request.path});
        if (found == routes_.end() && request.method == "HEAD") found = routes_.find({"GET", request.path});
        if (found != routes_.end()) handler = found->second;
    }
    changed_.notify_all();
    return handler ? handler(request) : Reply::text("no route", 404);
}

bool LoopbackServer::sleepUnlessStopped(double seconds) const {
    std::unique_lock lock(mutex_);
    return !changed_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
}

std::vector<RecordedRequest> LoopbackServer::requests() const {
    std::lock_guard lock(mutex_);
    return log_;
}

std::size_t LoopbackServer::count(std::string_view path) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(log_.begin(), log_.end(), [&](const RecordedRequest& r) { return r.path == path; }));
}

bool LoopbackServer::waitForCount(std::string_view path, std::size_t n, double timeoutSeconds) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(wallTime(timeoutSeconds)), [&] {
        return static_cast<std::size_t>(std::count_if(log_.begin(), log_.end(),
                                                      [&](const RecordedRequest& r) { return r.path == path; })) >= n;
    });
}

std::size_t LoopbackServer::mostOpenConnections() const {
    std::lock_guard lock(connectionsMutex_);
    return mostOpenConnections_;
}

void LoopbackServer::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    changed_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void LoopbackServer::start() {
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) return;
        stopping_ = false;
    }
    listen(port_);
}

}  // namespace kartova::test

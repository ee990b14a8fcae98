#include "demobackend/DemoBackend.hpp"

#include <httplib.h>

#include <pthread.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <regex>

namespace kartova::demo {
namespace {

// The server's threads carry their own name, so whoever measures the app's CPU in a process the
// backend shares (a benchmark, a profile) can leave the server's work out: on a device it runs
// elsewhere.
void nameBackendThread() {
    ::pthread_setname_np(::pthread_self(), kBackendThreadName);
}

class NamedThreadPool : public httplib::TaskQueue {
public:
    explicit NamedThreadPool(std::size_t threads) : pool_(threads) {}
    void enqueue(std::function<void()> task) override {
        pool_.enqueue([task = std::move(task)] {
            thread_local const bool named = (nameBackendThread(), true);
            (void)named;
            task();
        });
    }
    void shutdown() override { pool_.shutdown(); }

private:
    httplib::ThreadPool pool_;
};

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string headerValue(const std::vector<std::pair<std::string, std::string>>& headers, std::string_view name) {
    for (const auto& [key, value] : headers) {
        if (sameText(key, name)) return value;
    }
    return {};
}

std::string decodeBase64(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    int buffer = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '=') break;
        const int v = value(c);
        if (v < 0) return {};
        buffer = (buffer << 6) | v;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

/// The user token of a "Basic <client:token>" header; empty when the header is not one.
std::string tokenOfAuthorization(std::string_view header) {
    constexpr std::string_view prefix = "Basic ";
    if (header.size() <= prefix.size() || !sameText(header.substr(0, prefix.size()), prefix)) return {};
    const auto credentials = decodeBase64(header.substr(prefix.size()));
    const auto colon = credentials.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    return credentials.substr(colon + 1);
}

DemoRequest makeRequest(const httplib::Request& raw) {
    DemoRequest request;
    request.method = raw.method;
    request.path = raw.path;
    for (const auto& [key, value] : raw.params) request.query.emplace(key, value);
    for (const auto& [key, value] : raw.headers) request.headers.emplace_back(key, value);
    request.body = raw.body;
    if (!raw.body.empty()) request.json = Json::parse(raw.body, nullptr, /*allow_exceptions=*/false);
    if (request.json.is_discarded()) request.json = nullptr;
    for (std::size_t i = 1; i < raw.matches.size(); ++i) request.captures.push_back(raw.matches[i].str());
    return request;
}

void writeResponse(const DemoResponse& response, httplib::Response& raw) {
    raw.status = response.status;
    for (const auto& [key, value] : response.headers) raw.set_header(key, value);
    raw.set_content(response.body, response.contentType.c_str());
}

}  // namespace

std::string DemoRequest::header(std::string_view name) const { return headerValue(headers, name); }

std::string ReceivedRequest::header(std::string_view name) const { return headerValue(headers, name); }

/// Turns the services' routes into server handlers with the access rule in front.
class DemoBackend::ServerRouter final : public Router {
public:
    ServerRouter(DemoBackend& backend) : backend_(backend) {}

    // The SDK's environments place the REST interface under "/backend/"; both prefixes answer.
    void api(std::string method, std::string pattern, Access access, RouteHandler handler) override {
        add(method, "/backend/" + pattern, access, handler);
        add(std::move(method), "/api/" + pattern, access, std::move(handler));
    }
    void raw(std::string method, std::string pattern, RouteHandler handler) override {
        add(std::move(method), std::move(pattern), Access::open, std::move(handler));
    }

private:
    void add(std::string method, std::string pattern, Access access, RouteHandler handler) {
        // The router lives only while services register; the handlers keep the backend.
        auto serve = [backend = &backend_, access, handler = std::move(handler)](const httplib::Request& raw,
                                                                                 httplib::Response& out) {
            backend->record(raw);
            backend->waitWhileHeld(raw.path);
            if (const auto status = backend->failureFor(raw.path)) {
                return writeResponse(DemoResponse::error(*status, "Internal error"), out);
            }
            auto request = makeRequest(raw);
            if (access != Access::open) {
                const auto header = request.header("Authorization");
                if (header.empty()) {
                    if (access == Access::user) return writeResponse(DemoResponse::error(401, "Sign-in required"), out);
                } else {
                    std::int64_t userId = 0;
                    const auto token = tokenOfAuthorization(header);
                    switch (token.empty() ? TokenStatus::unknown : backend->state().tokenStatus(token, &userId)) {
                        case TokenStatus::valid: request.userId = userId; break;
                        case TokenStatus::unknown:
                        case TokenStatus::expired:
                            return writeResponse(DemoResponse::error(401, "Session expired"), out);
                        case TokenStatus::revoked:
                            return writeResponse(DemoResponse::error(403, "Token revoked"), out);
                        case TokenStatus::sessionEnded:
                            return writeResponse(DemoResponse::error(493, "Session ended"), out);
                    }
                }
            }
            writeResponse(handler(request), out);
        };
        auto& server = *backend_.server_;
        if (method == "GET") {
            server.Get(pattern, std::move(serve));
        } else if (method == "POST") {
            server.Post(pattern, std::move(serve));
        } else if (method == "PUT") {
            server.Put(pattern, std::move(serve));
        } else if (method == "DELETE") {
            server.Delete(pattern, std::move(serve));
        } else if (method == "PATCH") {
            server.Patch(pattern, std::move(serve));
        }
    }

    DemoBackend& backend_;
};

DemoBackend::DemoBackend(BackendOptions options)
    : options_(std::move(options)),
      state_(std::make_unique<BackendState>(options_.dataFolder, options_.catalogueFolder)),
      server_(std::make_unique<httplib::Server>()) {
    if (options_.standardServices) addStandardServices();
    server_->set_keep_alive_timeout(1);
    server_->new_task_queue = [] { return new NamedThreadPool(CPPHTTPLIB_THREAD_POOL_COUNT); };
    server_->set_exception_handler([](const httplib::Request&, httplib::Response& out, std::exception_ptr) {
        writeResponse(DemoResponse::error(500, "Internal error"), out);
    });
}

DemoBackend::~DemoBackend() { stop(); }

void DemoBackend::addStandardServices() {
    addService(makeAuthService());
    addService(makePlatformService());
    addService(makeOrdersService());
    addService(makeCartsService());
    addService(makeProfileService());
    addService(makeAddressService());
    addService(makeMembershipService());
    addService(makeRatingService());
    addService(makeCreditCardService());
    addService(makeContactsService());
    addService(makeCatalogueFilesService());
    addService(makePackshotService());
    addService(makeHomePageImagesService());
    addService(makePanoramaService());
    addService(makeContentService());
    addService(makeFileService());  // last: its pattern takes every other path
}

void DemoBackend::addService(std::unique_ptr<Service> service) {
    if (installed_) return;
    // The file service matches every path, so it stays the last one.
    const bool beforeFiles = !services_.empty() && services_.back()->name() == "files" && service->name() != "files";
    if (beforeFiles) {
        services_.insert(services_.end() - 1, std::move(service));
    } else {
        services_.push_back(std::move(service));
    }
}

void DemoBackend::record(const httplib::Request& raw) {
    // Kept before answering, so a client that has its answer finds its request here.
    ReceivedRequest request;
    request.method = raw.method;
    request.path = raw.path;
    const auto question = raw.target.find('?');
    if (question != std::string::npos) request.query = raw.target.substr(question + 1);
    for (const auto& [key, value] : raw.headers) request.headers.emplace_back(key, value);
    request.body = raw.body;
    std::lock_guard lock(logMutex_);
    log_.push_back(std::move(request));
}

void DemoBackend::installServices() {
    if (installed_) return;
    installed_ = true;
    ServerRouter router(*this);
    for (const auto& service : services_) service->registerRoutes(router, *state_);
}

bool DemoBackend::bind() {
    installServices();
    // Started again after a stop, the backend serves at the address its clients already know.
    const int port = options_.port != 0 ? options_.port : port_;
    if (port == 0) {
        port_ = server_->bind_to_any_port(options_.host);
        return port_ > 0;
    }
    if (!server_->bind_to_port(options_.host, port)) return false;
    port_ = port;
    return true;
}

bool DemoBackend::start() {
    if (thread_.joinable() || !bind()) return false;
    thread_ = std::thread([this] {
        nameBackendThread();
        server_->listen_after_bind();
    });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

bool DemoBackend::run() { return bind() && server_->listen_after_bind(); }

void DemoBackend::holdAnswers(std::string path) {
    std::lock_guard lock(holdMutex_);
    heldPath_ = std::move(path);
}

void DemoBackend::releaseAnswers() {
    {
        std::lock_guard lock(holdMutex_);
        heldPath_.reset();
    }
    holdChanged_.notify_all();
}

void DemoBackend::waitWhileHeld(const std::string& path) {
    std::unique_lock lock(holdMutex_);
    holdChanged_.wait(lock, [&] { return heldPath_ != path; });
}

void DemoBackend::failAnswers(std::string path, int status) {
    std::lock_guard lock(holdMutex_);
    failing_ = std::make_pair(std::move(path), status);
}

void DemoBackend::answersRestored() {
    std::lock_guard lock(holdMutex_);
    failing_.reset();
}

std::optional<int> DemoBackend::failureFor(const std::string& path) {
    std::lock_guard lock(holdMutex_);
    if (failing_ && failing_->first == path) return failing_->second;
    return std::nullopt;
}

void DemoBackend::stop() {
    releaseAnswers();  // a held answer would keep the server's worker, and so stop(), waiting
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string DemoBackend::baseURL() const { return "http://" + options_.host + ":" + std::to_string(port_); }

std::string DemoBackend::apiURL() const { return baseURL() + "/api/"; }

std::vector<ReceivedRequest> DemoBackend::requests() const {
    std::lock_guard lock(logMutex_);
    return log_;
}

std::vector<ReceivedRequest> DemoBackend::requests(std::string_view path) const {
    std::lock_guard lock(logMutex_);
    std::vector<ReceivedRequest> found;
    for (const auto& request : log_) {
        if (request.path == path) found.push_back(request);
    }
    return found;
}

}  // namespace kartova::demo

#include "net/Session.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "foundation/Log.hpp"
#include "foundation/RestartableWork.hpp"
#include "foundation/SharedInstances.hpp"
#include "net/Reachability.hpp"
#include "net/TransfersInFlight.hpp"
#include "net/detail/CurlSupport.hpp"
#include "net/detail/SessionInternals.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <pthread.h>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

namespace kartova::net {

namespace detail {

namespace {

using Clock = std::chrono::steady_clock;
using TaskPtr = std::shared_ptr<SessionTask::State>;

dispatch::TimeInterval steadyNow() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

dispatch::TimeInterval wallNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

constexpr std::size_t kMaxBodyReserve = 64u * 1024u * 1024u;

std::mutex capOverrideMutex;
std::optional<std::size_t> capOverride;

std::optional<std::size_t> maximumConnectionsOverride() {
    std::lock_guard lock(capOverrideMutex);
    return capOverride;
}

// Loopback never goes through a proxy, whatever the environment says.
std::string noProxyList() {
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        if (const char* value = std::getenv(name); value && *value) return list + "," + value;
    }
    return list;
}

}  // namespace

/// One attempt in flight; owned by its task, touched only on the session's thread.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    Request sent;
    std::string host;
    HttpHeaders headers;
    std::string body;
    std::FILE* file = nullptr;
    std::filesystem::path tempPath;
    dispatch::TimeInterval lastActivity = 0;
    // The same moment on the session's time-out clock.
    dispatch::TimeInterval lastActivityOnClock = 0;
    dispatch::TimeInterval idleTimeout = 60;
    // Whether a connection carries the request yet. Until then the transfer may wait behind the
    // host's connection cap, and libcurl's connect time-out, counted from when it leaves that
    // queue, bounds the name look-up, the connect and the handshake.
    bool connected = false;
    curl_off_t lastUp = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    SessionTask::State* task = nullptr;
    struct SessionImpl* session = nullptr;
    // Streams: whether this attempt's answer head went out.
    bool headSent = false;
};

struct SessionImpl : std::enable_shared_from_this<SessionImpl> {
    explicit SessionImpl(SessionConfiguration configuration)
        : config(std::move(configuration)), cache(config.cacheMemoryCapacity, config.cacheClock) {
        initialiseCurl();
        multi = curl_multi_init();
        setConnectionCap(maximumConnectionsOverride().value_or(config.maximumConnectionsPerHost));
        curl_multi_setopt(multi, CURLMOPT_PIPELINING, static_cast<long>(CURLPIPE_MULTIPLEX));
    }

    // Requests beyond the cap wait in libcurl's queue of pending transfers, oldest first.
    // Before the thread starts, or on it.
    void setConnectionCap(std::size_t cap) {
        curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(std::min<std::size_t>(cap, 1u << 20)));
    }

    ~SessionImpl() {
        if (multi) curl_multi_cleanup(multi);
    }

    void start() {
        thread = std::thread([self = shared_from_this()] {
            pthread_setname_np(pthread_self(), "net.session");
            self->run();
        });
    }

    void shutdown() {
        {
            // Closing in the same step as queueing the last command leaves nothing unrun behind
            // it (commands hold the session, so a stranded one would keep it alive).
            std::lock_guard lock(inboxMutex);
            inbox.push_back([this] { shuttingDown = true; });
            closed = true;
        }
        curl_multi_wakeup(multi);
        if (std::this_thread::get_id() == thread.get_id()) thread.detach();
        else if (thread.joinable()) thread.join();
    }

    void post(std::function<void()> command) {
        {
            std::lock_guard lock(inboxMutex);
            if (closed) return;
            inbox.push_back(std::move(command));
        }
        curl_multi_wakeup(multi);
    }

    // Cancels every task still live and waits until their completions are queued. True at
    // once when the session is closing (its shutdown cancels what is left).
    // `cancelled` (when given) grows by the number of tasks cancelled.
    bool cancelAllAndWait(dispatch::TimeInterval timeout, std::size_t* cancelled) {
        if (std::this_thread::get_id() == thread.get_id()) return false;
        auto done = std::make_shared<std::promise<std::size_t>>();
        auto finished = done->get_future();
        {
            std::lock_guard lock(inboxMutex);
            if (closed) return true;
            inbox.push_back([this, done] {
                std::vector<TaskPtr> all;
                for (const auto& [id, task] : live) all.push_back(task);
                for (const auto& task : all) cancel(task);
                done->set_value(all.size());
            });
        }
        curl_multi_wakeup(multi);
        if (finished.wait_for(std::chrono::duration<double>(timeout)) != std::future_status::ready) return false;
        const std::size_t count = finished.get();
        if (cancelled) *cancelled += count;
        return true;
    }

    // --- Caller side --------------------------------------------------------------------

    TaskPtr makeTask(SessionTask::State::Kind kind, Request request, Completion completion,
                     CallbackQueue queue) {
        auto task = std::make_shared<SessionTask::State>();
        task->id = nextId.fetch_add(1);
        task->kind = kind;
        task->original = std::move(request);
        for (const auto& [name, value] : config.defaultHeaders) {
            if (!task->original.headers.contains(name)) task->original.headers.set(name, value);
        }
        task->queue = std::move(queue);
        task->completion = std::move(completion);
        task->session = weak_from_this();
        task->createdUptime = steadyNow();
        task->createdWall = wallNow();
        return task;
    }

    void launch(const TaskPtr& task, std::shared_ptr<SessionTask> handle) {
        if (handle) {
            std::lock_guard lock(tasksMutex);
            tasks.emplace(task->id, std::move(handle));
        }
        post([this, task] {
            live.emplace(task->id, task);
            startAttempt(task);
        });
    }

    // --- Session thread -----------------------------------------------------------------

    void run() {
        std::vector<std::function<void()>> work;
        while (true) {
            {
                std::lock_guard lock(inboxMutex);
                work.swap(inbox);
            }
            for (auto& command : work) command();
            work.clear();
            if (shuttingDown) break;

            int running = 0;
            curl_multi_perform(multi, &running);
            collectFinished();
            checkDeadlines();
            curl_multi_poll(multi, nullptr, 0, waitMilliseconds(), nullptr);
        }
        std::vector<TaskPtr> remaining;
        for (auto& [id, task] : live) remaining.push_back(task);
        for (auto& task : remaining) finish(task, cancelledResponse(task));
    }

    Response cancelledResponse(const TaskPtr& task) {
        Response response;
        response.request = task->transfer ? task->transfer->sent : task->original;
        response.url = response.request.url;
        response.error = NetError::make(NetErrorCode::cancelled);
        return response;
    }

    std::vector<std::shared_ptr<RequestAdapter>> adapterSnapshot() {
        std::lock_guard lock(interceptorsMutex);
        return adapters;
    }

    std::vector<std::shared_ptr<RequestRetrier>> retrierSnapshot() {
        std::lock_guard lock(interceptorsMutex);
        return retriers;
    }

    void failBeforeSending(const TaskPtr& task, Request request, NetError error) {
        Response response;
        response.url = request.url;
        response.request = std::move(request);
        response.error = std::move(error);
        finish(task, std::move(response));
    }

    void startAttempt(const TaskPtr& task) {
        if (task->finished) return;
        if (task->cancelRequested) {
            finish(task, cancelledResponse(task));
            return;
        }
        task->state = TaskState::running;
        Request request = task->original;
        if (task->kind != SessionTask::State::Kind::probe) {
            for (const auto& adapter : adapterSnapshot()) {
                try {
                    adapter->adapt(request);
                } catch (const std::exception& error) {
                    failBeforeSending(task, std::move(request),
                                      NetError::make(NetErrorCode::requestAdaptationFailed, error.what()));
                    return;
                } catch (...) {
                    failBeforeSending(task, std::move(request), NetError::make(NetErrorCode::requestAdaptationFailed));
                    return;
                }
            }
        }
        ParsedURL parsed;
        if (auto failure = checkURL(request.url, parsed)) {
            failBeforeSending(task, std::move(request), std::move(*failure));
            return;
        }
        for (const auto& [name, value] : request.headers) {
            if (!validHeaderField(name, value)) {
                failBeforeSending(task, std::move(request),
                                  NetError::make(NetErrorCode::requestAdaptationFailed,
                                                 "Header field \"" + name + "\" is not valid."));
                return;
            }
        }
        task->attempts.fetch_add(1);
        task->attemptStartedUptime = steadyNow();
        task->bytesWritten = 0;
        task->bytesExpected = -1;

        if (task->kind == SessionTask::State::Kind::data) {
            if (auto cached = cache.lookup(request)) {
                Response response;
                response.url = request.url;
                response.request = std::move(request);
                response.statusCode = cached->statusCode;
                response.headers = std::move(cached->headers);
                response.body = std::move(cached->body);
                response.metrics.fromCache = true;
                attemptEnded(task, std::move(response));
                return;
            }
        }

        auto transfer = std::make_unique<Transfer>();
        transfer->sent = std::move(request);
        transfer->host = std::move(parsed.host);
        transfer->task = task.get();
        transfer->session = this;
        noteActivity(*transfer);
        transfer->idleTimeout = transfer->sent.timeout.value_or(config.requestTimeout);

        if (task->kind == SessionTask::State::Kind::download) {
            std::error_code ignored;
            auto folder = foundation::FileLocations::temporary();
            std::filesystem::create_directories(folder, ignored);
            std::string pattern = (folder / ("download-" + std::to_string(task->id) + "-XXXXXX")).string();
            int fd = ::mkstemp(pattern.data());
            if (fd >= 0) transfer->file = ::fdopen(fd, "wb");
            if (transfer->file == nullptr) {
                if (fd >= 0) {
                    ::close(fd);
                    std::filesystem::remove(pattern, ignored);
                }
                failBeforeSending(task, std::move(transfer->sent), NetError::make(NetErrorCode::cannotCreateFile));
                return;
            }
            transfer->tempPath = pattern;
        }

        task->transfer = std::move(transfer);
        if (!configureEasy(*task)) {
            Request sent = std::move(task->transfer->sent);
            failBeforeSending(task, std::move(sent), NetError::make(NetErrorCode::unknown, "The transfer could not be set up."));
            return;
        }
        active.emplace(task->transfer->easy, task);
        curl_multi_add_handle(multi, task->transfer->easy);
    }

    bool configureEasy(SessionTask::State& task) {
        Transfer& t = *task.transfer;
        CURL* easy = curl_easy_init();
        if (!easy) return false;
        t.easy = easy;
        const Request& request = t.sent;
        bool probe = task.kind == SessionTask::State::Kind::probe;

        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 16L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
        curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy.c_str());
        auto toMillis = [](dispatch::TimeInterval seconds) {
            return static_cast<long>(std::clamp(seconds * 1000.0, 1.0, 2147483647.0));
        };
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, toMillis(t.idleTimeout));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, toMillis(probe ? t.idleTimeout : config.resourceTimeout));
        if (probe) {
            curl_easy_setopt(easy, CURLOPT_CONNECT_ONLY, 1L);
            return true;
        }
        curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &SessionImpl::onConnected);
        curl_easy_setopt(easy, CURLOPT_PREREQDATA, &t);
        // A burst to an HTTPS host waits for the first connection's protocol, so that HTTP/2
        // carries it on that one. Cleartext stays HTTP/1.1: waiting there would only hold the
        // rest of the burst back until the first answer.
        if (schemeOf(request.url) == "https") curl_easy_setopt(easy, CURLOPT_PIPEWAIT, 1L);

        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &SessionImpl::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &SessionImpl::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &SessionImpl::onProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        // Files keep their bytes as sent so sizes and progress match Content-Length.
        // Nor does a HEAD ask for encodings: its Content-Length must be the size of the plain body.
        if (task.kind == SessionTask::State::Kind::data && request.method != HttpMethod::head &&
            !request.headers.contains("Accept-Encoding")) {
            curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        }

        bool sendsBody = false;
        switch (request.method) {
            case HttpMethod::get: curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L); break;
            case HttpMethod::head: curl_easy_setopt(easy, CURLOPT_NOBODY, 1L); break;
            case HttpMethod::post:
                curl_easy_setopt(easy, CURLOPT_POST, 1L);
                sendsBody = true;
                break;
            case HttpMethod::put:
            case HttpMethod::patch:
            case HttpMethod::del:
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, std::string(toString(request.method)).c_str());
                sendsBody = !request.body.empty();
                break;
        }
        if (sendsBody) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        }

        curl_slist* list = nullptr;
        auto append = [&list](const std::string& line) {
            if (curl_slist* grown = curl_slist_append(list, line.c_str())) list = grown;
        };
        for (const auto& [name, value] : request.headers) {
            append(value.empty() ? name + ";" : name + ": " + value);
        }
        append("Expect:");  // no 100-continue round trip
        if (sendsBody && !request.headers.contains("Content-Type")) append("Content-Type:");
        t.headerList = list;
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
        return true;
    }

    dispatch::TimeInterval timeoutClockNow() const {
        return config.timeoutClock ? config.timeoutClock->uptime() : steadyNow();
    }

    static void noteActivity(Transfer& t) {
        t.lastActivity = steadyNow();
        t.lastActivityOnClock = t.session->timeoutClockNow();
    }

    // Quiet for its whole time-out, in real time and on the time-out clock.
    bool silentTooLong(const Transfer& t, dispatch::TimeInterval now, dispatch::TimeInterval clockNow) const {
        return now - t.lastActivity >= t.idleTimeout && clockNow - t.lastActivityOnClock >= t.idleTimeout;
    }

    static int onConnected(void* user, char*, char*, int, int) {
        auto& t = *static_cast<Transfer*>(user);
        t.connected = true;
        noteActivity(t);
        return CURL_PREREQFUNC_OK;
    }

    // The silence a transfer's idle time-out watches: a probe's from its start, a request's from
    // when a connection carries it (see Transfer::connected).
    static bool idleWatched(const SessionTask::State& task) {
        return task.transfer->connected || task.kind == SessionTask::State::Kind::probe;
    }

    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto& t = *static_cast<Transfer*>(user);
        std::size_t length = size * count;
        std::string_view line(data, length);
        noteActivity(t);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        if (line.starts_with("HTTP/")) {  // a new answer (after a redirect or 100 Continue)
            t.headers.clear();
            t.task->bytesExpected = -1;
            return length;
        }
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0 || line.front() == ' ' || line.front() == '\t') return length;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        std::string name(line.substr(0, colon));
        if (equalsIgnoringCase(name, "Content-Length")) {
            std::int64_t expected = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), expected);
            if (ec == std::errc{} && end == value.data() + value.size() && expected >= 0) {
                t.task->bytesExpected = expected;
                if (t.task->kind == SessionTask::State::Kind::data && t.sent.method != HttpMethod::head) {
                    t.body.reserve(std::min<std::size_t>(static_cast<std::size_t>(expected), kMaxBodyReserve));
                }
            }
        }
        t.headers.add(std::move(name), std::string(value));
        return length;
    }

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto& t = *static_cast<Transfer*>(user);
        std::size_t length = size * count;
        noteActivity(t);
        if (t.file) {
            if (std::fwrite(data, 1, length, t.file) != length) return 0;  // fails the transfer: write error
            t.task->bytesWritten.fetch_add(static_cast<std::int64_t>(length));
            t.session->reportProgress(t.task);
        } else if (t.task->kind == SessionTask::State::Kind::stream) {
            t.task->bytesWritten.fetch_add(static_cast<std::int64_t>(length));
            t.session->sendStreamHead(t);
            if (auto strong = t.session->findLive(t.task->id)) {
                strong->queue.get().async([strong, bytes = std::string(data, length)]() mutable {
                    if (strong->stream.data && !strong->cancelRequested) strong->stream.data(std::move(bytes));
                });
            }
        } else {
            t.body.append(data, length);
        }
        return length;
    }

    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
        auto& t = *static_cast<Transfer*>(user);
        if (uploaded != t.lastUp) {
            t.lastUp = uploaded;
            noteActivity(t);
        }
        return 0;
    }

    // The answer's head, once per attempt, ahead of its body.
    void sendStreamHead(Transfer& t) {
        if (t.headSent) return;
        t.headSent = true;
        auto strong = findLive(t.task->id);
        if (!strong) return;
        Response head;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        char* effective = nullptr;
        curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective);
        head.url = effective ? effective : t.sent.url;
        head.statusCode = static_cast<int>(status);
        head.headers = t.headers;
        head.request = t.sent;
        strong->queue.get().async([strong, head = std::move(head)] {
            if (strong->stream.response && !strong->cancelRequested) strong->stream.response(head);
        });
    }

    void reportProgress(SessionTask::State* task) {
        if (!task->progress || task->progressPending.exchange(true)) return;
        auto strong = findLive(task->id);
        if (!strong) {
            task->progressPending = false;
            return;
        }
        strong->queue.get().async([strong] {
            strong->progressPending = false;
            deliverProgress(*strong);
        });
    }

    static void deliverProgress(SessionTask::State& task) {
        std::int64_t written = task.bytesWritten.load();
        std::int64_t expected = task.bytesExpected.load();
        if (!task.progress || (written == task.lastReportedBytes && expected == task.lastReportedExpected)) return;
        task.lastReportedBytes = written;
        task.lastReportedExpected = expected;
        task.progress(written, expected);
    }

    TaskPtr findLive(std::uint64_t id) {
        auto found = live.find(id);
        return found == live.end() ? nullptr : found->second;
    }

    void collectFinished() {
        int pending = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &pending)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto found = active.find(message->easy_handle);
            if (found == active.end()) continue;
            TaskPtr task = found->second;
            attemptEnded(task, responseFromTransfer(*task, message->data.result));
        }
    }

    Response responseFromTransfer(SessionTask::State& task, CURLcode result) {
        Transfer& t = *task.transfer;
        if (task.kind == SessionTask::State::Kind::stream && result == CURLE_OK) sendStreamHead(t);
        Response response;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        char* effective = nullptr;
        curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective);
        response.url = effective ? effective : t.sent.url;
        response.statusCode = static_cast<int>(status);
        response.headers = std::move(t.headers);
        response.body = std::move(t.body);
        auto seconds = [&](CURLINFO info) {
            curl_off_t micros = 0;
            curl_easy_getinfo(t.easy, info, &micros);
            return static_cast<dispatch::TimeInterval>(micros) / 1e6;
        };
        response.metrics.nameLookup = seconds(CURLINFO_NAMELOOKUP_TIME_T);
        response.metrics.connect = seconds(CURLINFO_CONNECT_TIME_T);
        response.metrics.tlsHandshake = seconds(CURLINFO_APPCONNECT_TIME_T);
        response.metrics.firstByte = seconds(CURLINFO_STARTTRANSFER_TIME_T);
        response.metrics.total = seconds(CURLINFO_TOTAL_TIME_T);
        if (result != CURLE_OK) {
            long osErrno = 0;
            curl_easy_getinfo(t.easy, CURLINFO_OS_ERRNO, &osErrno);
            response.error = errorFromCurl(result, osErrno, t.errorBuffer, status != 0);
            if (task.kind != SessionTask::State::Kind::probe && response.error->isTransport()) response.statusCode = 0;
        }
        response.request = std::move(t.sent);
        return response;
    }

    // Removes the attempt's handle; keeps its temporary file only when asked.
    void releaseTransfer(SessionTask::State& task, bool keepFile = false) {
        if (!task.transfer) return;
        Transfer& t = *task.transfer;
        if (t.easy) {
            active.erase(t.easy);
            curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
        }
        if (t.headerList) curl_slist_free_all(t.headerList);
        if (t.file) std::fclose(t.file);
        if (!keepFile && !t.tempPath.empty()) {
            std::error_code ignored;
            std::filesystem::remove(t.tempPath, ignored);
        }
        task.transfer.reset();
    }

    void moveDownload(const TaskPtr& task, const std::filesystem::path& tempPath, Response& response) {
        std::filesystem::path destination;
        try {
            destination = task->destination ? task->destination(response)
                                            : foundation::FileLocations::temporary() / response.suggestedFilename();
        } catch (const std::exception& error) {
            response.error = NetError::make(NetErrorCode::cannotMoveFile, error.what());
        }
        std::error_code ec;
        if (!response.error) {
            if (destination.empty()) {
                ec = std::make_error_code(std::errc::invalid_argument);
            } else {
                if (destination.has_parent_path()) std::filesystem::create_directories(destination.parent_path(), ec);
                ec.clear();
                std::filesystem::rename(tempPath, destination, ec);
                if (ec == std::errc::cross_device_link) {
                    ec.clear();
                    std::filesystem::copy_file(tempPath, destination, std::filesystem::copy_options::overwrite_existing, ec);
                }
            }
            if (ec) response.error = NetError::make(NetErrorCode::cannotMoveFile, "The download could not be moved: " + ec.message());
            else response.fileURL = destination;
        }
        std::error_code ignored;
        std::filesystem::remove(tempPath, ignored);  // gone already after a rename
    }

    void attemptEnded(const TaskPtr& task, Response response) {
        bool downloaded = task->kind == SessionTask::State::Kind::download && !response.error;
        std::filesystem::path tempPath = task->transfer ? task->transfer->tempPath : std::filesystem::path{};
        std::string host = task->transfer ? task->transfer->host : std::string{};
        releaseTransfer(*task, downloaded);

        if (task->kind == SessionTask::State::Kind::probe) {
            finish(task, std::move(response));
            return;
        }
        if (!host.empty() && !response.metrics.fromCache) {
            if (response.hasHTTPResponse()) Reachability::noteOutcome(host, true);
            else if (response.error && (response.error->code == NetErrorCode::cannotConnectToHost ||
                                        response.error->code == NetErrorCode::cannotFindHost ||
                                        response.error->code == NetErrorCode::notConnectedToInternet)) {
                Reachability::noteOutcome(host, false);
            }
        }
        if (downloaded) moveDownload(task, tempPath, response);
        if (!response.error) response.error = validate(response);
        if (!response.error && task->kind == SessionTask::State::Kind::data && !response.metrics.fromCache) {
            cache.store(response.request, response);
        }

        auto retriers = retrierSnapshot();
        if (!response.error || response.error->code == NetErrorCode::cancelled || task->cancelRequested ||
            retriers.empty()) {
            finish(task, std::move(response));
            return;
        }
        task->state = TaskState::retrying;
        response.metrics.attempts = task->attempts.load();
        response.metrics.lastAttemptStartUptime = task->attemptStartedUptime;
        askRetriers(task, std::make_shared<const Response>(std::move(response)), std::move(retriers));
    }

    // Asks each retrier in turn until one wants a retry; the answer comes back through post().
    struct RetryChain : std::enable_shared_from_this<RetryChain> {
        std::weak_ptr<SessionImpl> session;
        TaskPtr task;
        std::shared_ptr<const Response> response;
        std::vector<std::shared_ptr<RequestRetrier>> retriers;
        std::size_t next = 0;

        void askNext() {
            if (next == retriers.size()) {
                decide(RetryDecision::doNotRetry());
                return;
            }
            auto retrier = retriers[next++];
            auto answered = std::make_shared<std::atomic<bool>>(false);
            try {
                retrier->retry(response->request, *response, task->attempts.load(),
                               [self = shared_from_this(), answered](RetryDecision decision) {
                                   if (answered->exchange(true)) return;  // a second answer is ignored
                                   if (decision.retries()) self->decide(decision);
                                   else self->askNext();
                               });
            } catch (...) {
                if (!answered->exchange(true)) askNext();  // a throwing retrier passes
            }
        }

        void decide(RetryDecision decision) {
            if (auto impl = session.lock()) {
                impl->post([impl, task = task, response = response, decision] {
                    impl->onDecision(task, *response, decision);
                });
            }
        }
    };

    void askRetriers(const TaskPtr& task, std::shared_ptr<const Response> response,
                     std::vector<std::shared_ptr<RequestRetrier>> retriers) {
        waiting.emplace(task->id, task);
        auto chain = std::make_shared<RetryChain>();
        chain->session = weak_from_this();
        chain->task = task;
        chain->response = std::move(response);
        chain->retriers = std::move(retriers);
        chain->askNext();
    }

    void onDecision(const TaskPtr& task, const Response& response, RetryDecision decision) {
        waiting.erase(task->id);
        if (task->finished) return;
        if (task->cancelRequested) {
            finish(task, cancelledResponse(task));
        } else if (decision.kind == RetryDecision::Kind::retry) {
            startAttempt(task);
        } else if (decision.kind == RetryDecision::Kind::retryWithDelay && decision.delay > 0) {
            delayed.emplace(steadyNow() + decision.delay, task);
        } else if (decision.kind == RetryDecision::Kind::retryWithDelay) {
            startAttempt(task);
        } else {
            finish(task, response);
        }
    }

    void cancel(const TaskPtr& task) {
        finish(task, cancelledResponse(task));  // a retrier's later answer is ignored
    }

    void checkDeadlines() {
        dispatch::TimeInterval now = steadyNow();
        const dispatch::TimeInterval clockNow = timeoutClockNow();
        std::vector<TaskPtr> expired;
        for (const auto& [easy, task] : active) {
            if (idleWatched(*task) && silentTooLong(*task->transfer, now, clockNow)) expired.push_back(task);
        }
        for (const auto& task : expired) {
            Response response = responseFromTransfer(*task, CURLE_OPERATION_TIMEDOUT);
            attemptEnded(task, std::move(response));
        }
        while (!delayed.empty() && delayed.begin()->first <= now) {
            TaskPtr task = delayed.begin()->second;
            delayed.erase(delayed.begin());
            startAttempt(task);
        }
    }

    int waitMilliseconds() const {
        dispatch::TimeInterval now = steadyNow();
        dispatch::TimeInterval wait = 1.0;
        for (const auto& [easy, task] : active) {
            if (!idleWatched(*task)) continue;
            const Transfer& t = *task->transfer;
            // Once the real silence is over, only a move of the time-out clock can end it: the
            // loop looks again at its usual pace.
            const dispatch::TimeInterval left = t.lastActivity + t.idleTimeout - now;
            if (left > 0) wait = std::min(wait, left);
        }
        if (!delayed.empty()) wait = std::min(wait, delayed.begin()->first - now);
        return static_cast<int>(std::clamp(wait * 1000.0 + 1.0, 0.0, 1000.0));
    }

    void finish(const TaskPtr& task, Response response) {
        if (task->finished) return;
        task->finished = true;
        releaseTransfer(*task);
        for (auto it = delayed.begin(); it != delayed.end();) {
            it = it->second == task ? delayed.erase(it) : std::next(it);
        }
        waiting.erase(task->id);
        live.erase(task->id);

        response.metrics.attempts = task->attempts.load();
        response.metrics.lastAttemptStartUptime = task->attemptStartedUptime;
        response.metrics.startWallTime = task->createdWall;
        response.metrics.duration = steadyNow() - task->createdUptime;
        if (response.error && response.error->code != NetErrorCode::cancelled &&
            task->kind != SessionTask::State::Kind::probe) {
            foundation::log(response.error->isTransport() ? foundation::LogLevel::warning : foundation::LogLevel::info,
                            "HTTP " + std::string(toString(response.request.method)) + " " +
                                redactedURL(response.request.url) + " failed: " +
                                std::string(toString(response.error->code)) + " (" + response.error->message + ")");
        }
        // A completion on a background queue still carries the answer on its way (storing it,
        // handing it on to the main queue): it counts as in flight until it has run. One on the
        // main queue counts until it is queued, since whoever waits there runs it afterwards.
        const bool onMain = &task->queue.get() == &dispatch::DispatchQueue::main();
        bool listed = false;
        {
            std::lock_guard lock(tasksMutex);
            auto entry = tasks.extract(task->id);
            listed = !entry.empty();
            if (listed && !onMain) delivering.insert(std::move(entry));
            if (listed && onMain) ++handingOver;
        }
        task->state = TaskState::completed;
        auto delivery = std::make_shared<Delivery>(task, std::move(response));
        if (!listed || onMain) {
            task->queue.get().async([delivery] { delivery->run(); });
        } else {
            auto delivered = std::make_shared<Delivered>(weak_from_this(), task->id);
            task->queue.get().async([delivery, delivered]() mutable {
                delivery->run();
                // The completion's closures go before the task stops counting.
                delivery.reset();
                delivered.reset();
            });
        }
        if (listed && onMain) {
            {
                std::lock_guard lock(tasksMutex);
                --handingOver;
            }
            tasksChanged.notify_all();
        }
    }

    // Takes a completion on a background queue off `delivering` when it has run, or when its
    // queue dropped it unrun.
    struct Delivered {
        Delivered(std::weak_ptr<SessionImpl> session, std::uint64_t id) : session(std::move(session)), id(id) {}
        Delivered(const Delivered&) = delete;
        Delivered& operator=(const Delivered&) = delete;
        ~Delivered() {
            const auto owner = session.lock();
            if (!owner) return;
            {
                std::lock_guard lock(owner->tasksMutex);
                owner->delivering.erase(id);
            }
            owner->tasksChanged.notify_all();
        }
        std::weak_ptr<SessionImpl> session;
        std::uint64_t id;
    };

    // Hands the response over once. Dropping it unrun (a queue reset) still releases the
    // task's closures, which may hold the task's own handle.
    struct Delivery {
        Delivery(TaskPtr task, Response response) : task(std::move(task)), response(std::move(response)) {}
        ~Delivery() {
            task->completion = nullptr;
            task->progress = nullptr;
            task->destination = nullptr;
            task->stream = {};
        }
        void run() {
            if (task->kind == SessionTask::State::Kind::download && response.succeeded()) deliverProgress(*task);
            Completion completion = std::move(task->completion);
            task->progress = nullptr;
            task->destination = nullptr;
            if (completion) completion(response);
        }
        TaskPtr task;
        Response response;
    };

    // --- Fields -------------------------------------------------------------------------

    SessionConfiguration config;
    ResponseCache cache;
    const std::string noProxy = noProxyList();
    CURLM* multi = nullptr;
    std::thread thread;
    std::atomic<std::uint64_t> nextId{1};

    std::mutex inboxMutex;
    std::vector<std::function<void()>> inbox;
    bool closed = false;

    std::mutex interceptorsMutex;
    std::vector<std::shared_ptr<RequestAdapter>> adapters;
    std::vector<std::shared_ptr<RequestRetrier>> retriers;

    mutable std::mutex tasksMutex;
    std::map<std::uint64_t, std::shared_ptr<SessionTask>> tasks;
    // Tasks taken off `tasks` whose completion is not queued yet, and a signal when one is.
    std::size_t handingOver = 0;
    // Tasks whose completion, on a queue other than the main queue, has not run yet.
    std::map<std::uint64_t, std::shared_ptr<SessionTask>> delivering;
    std::condition_variable tasksChanged;

    // Session thread only.
    bool shuttingDown = false;
    std::map<std::uint64_t, TaskPtr> live;
    std::unordered_map<CURL*, TaskPtr> active;
    std::unordered_map<std::uint64_t, TaskPtr> waiting;
    std::multimap<dispatch::TimeInterval, TaskPtr> delayed;
};

void requestCancel(const std::shared_ptr<SessionImpl>& session, const std::shared_ptr<SessionTask::State>& task) {
    session->post([session, task] { session->cancel(task); });
}

}  // namespace detail

SessionTask::State::~State() = default;

namespace {
std::mutex sharedMutex;
std::unique_ptr<Session> sharedSession;

// Every session alive, whoever owns it, for cancelEverySessionsTasks().
struct LiveSessions {
    std::mutex mutex;
    std::vector<std::weak_ptr<detail::SessionImpl>> sessions;
};

LiveSessions& liveSessions() {
    static auto* instance = new LiveSessions;  // never destroyed: sessions may outlive statics
    return *instance;
}

// Cancels the live tasks of every session; `cancelled` (when given) grows by their number.
bool cancelLiveTasks(dispatch::TimeInterval timeout, std::size_t* cancelled) {
    std::vector<std::shared_ptr<detail::SessionImpl>> sessions;
    {
        auto& live = liveSessions();
        std::lock_guard lock(live.mutex);
        for (const auto& weak : live.sessions) {
            if (auto session = weak.lock()) sessions.push_back(std::move(session));
        }
    }
    bool all = true;
    for (const auto& session : sessions) all = session->cancelAllAndWait(timeout, cancelled) && all;
    return all;
}
}  // namespace

Session::Session(SessionConfiguration configuration)
    : impl_(std::make_shared<detail::SessionImpl>(std::move(configuration))) {
    impl_->start();
    static std::once_flag registered;
    std::call_once(registered, [] {
        foundation::registerRestartableWorkStop("net.Session.tasks", [] {
            std::size_t cancelled = 0;
            cancelLiveTasks(30, &cancelled);
            return cancelled;
        });
    });
    auto& live = liveSessions();
    std::lock_guard lock(live.mutex);
    std::erase_if(live.sessions, [](const auto& weak) { return weak.expired(); });
    live.sessions.push_back(impl_);
    // An override set after the session read it, before it was listed here.
    if (const auto cap = detail::maximumConnectionsOverride()) {
        impl_->post([raw = impl_.get(), applied = *cap] { raw->setConnectionCap(applied); });
    }
}

bool Session::cancelEverySessionsTasks(dispatch::TimeInterval timeout) { return cancelLiveTasks(timeout, nullptr); }

bool waitUntilNoTransferInFlight(dispatch::TimeInterval timeout) { return waitUntilNoTransferInFlight(timeout, nullptr); }

bool waitUntilNoTransferInFlight(dispatch::TimeInterval timeout, const std::function<bool(const Request&)>& counted) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                                  std::chrono::duration<double>(std::max(0.0, timeout)));
    std::vector<std::shared_ptr<detail::SessionImpl>> sessions;
    {
        auto& live = liveSessions();
        std::lock_guard lock(live.mutex);
        for (const auto& weak : live.sessions) {
            if (auto session = weak.lock()) sessions.push_back(std::move(session));
        }
    }
    for (const auto& session : sessions) {
        std::unique_lock lock(session->tasksMutex);
        const auto settled = [&] {
            if (session->handingOver != 0) return false;
            if (!counted) return session->tasks.empty() && session->delivering.empty();
            const auto waitedFor = [&](const auto& entry) { return counted(entry.second->originalRequest()); };
            return std::none_of(session->tasks.begin(), session->tasks.end(), waitedFor) &&
                   std::none_of(session->delivering.begin(), session->delivering.end(), waitedFor);
        };
        if (!session->tasksChanged.wait_until(lock, deadline, settled)) return false;
    }
    return true;
}

Session::~Session() { impl_->shutdown(); }

Session& Session::shared() {
    std::lock_guard lock(sharedMutex);
    if (!sharedSession) {
        sharedSession = std::make_unique<Session>();
        foundation::registerSharedInstanceReset("net.Session.shared", &Session::resetShared);
    }
    return *sharedSession;
}

void Session::resetShared() {
    std::unique_ptr<Session> old;
    {
        std::lock_guard lock(sharedMutex);
        old = std::move(sharedSession);
    }
}

const SessionConfiguration& Session::configuration() const { return impl_->config; }

void Session::overrideMaximumConnectionsPerHost(std::optional<std::size_t> cap) {
    std::vector<std::shared_ptr<detail::SessionImpl>> sessions;
    {
        auto& live = liveSessions();
        std::lock_guard lock(live.mutex);
        {
            std::lock_guard overrideLock(detail::capOverrideMutex);
            detail::capOverride = cap;
        }
        for (const auto& weak : live.sessions) {
            if (auto session = weak.lock()) sessions.push_back(std::move(session));
        }
    }
    for (const auto& session : sessions) {
        const std::size_t applied = cap.value_or(session->config.maximumConnectionsPerHost);
        session->post([raw = session.get(), applied] { raw->setConnectionCap(applied); });
    }
}

void Session::setAdapters(std::vector<std::shared_ptr<RequestAdapter>> adapters) {
    std::lock_guard lock(impl_->interceptorsMutex);
    impl_->adapters = std::move(adapters);
}

void Session::addAdapter(std::shared_ptr<RequestAdapter> adapter) {
    std::lock_guard lock(impl_->interceptorsMutex);
    impl_->adapters.push_back(std::move(adapter));
}

void Session::setRetriers(std::vector<std::shared_ptr<RequestRetrier>> retriers) {
    std::lock_guard lock(impl_->interceptorsMutex);
    impl_->retriers = std::move(retriers);
}

void Session::addRetrier(std::shared_ptr<RequestRetrier> retrier) {
    std::lock_guard lock(impl_->interceptorsMutex);
    impl_->retriers.push_back(std::move(retrier));
}

std::shared_ptr<DataTask> Session::dataTask(Request request, Completion completion, CallbackQueue queue) {
    auto state = impl_->makeTask(SessionTask::State::Kind::data, std::move(request), std::move(completion),
                                 std::move(queue));
    auto task = std::make_shared<DataTask>(state);
    impl_->launch(state, task);
    return task;
}

std::shared_ptr<DataTask> Session::streamingDataTask(Request request, StreamHandlers handlers, Completion completion,
                                                     CallbackQueue queue) {
    auto state = impl_->makeTask(SessionTask::State::Kind::stream, std::move(request), std::move(completion),
                                 std::move(queue));
    state->stream = std::move(handlers);
    auto task = std::make_shared<DataTask>(state);
    impl_->launch(state, task);
    return task;
}

std::shared_ptr<DownloadTask> Session::downloadTask(Request request, DownloadDestination destination,
                                                    ProgressHandler progress, Completion completion,
                                                    CallbackQueue queue) {
    auto state = impl_->makeTask(SessionTask::State::Kind::download, std::move(request), std::move(completion),
                                 std::move(queue));
    state->destination = std::move(destination);
    state->progress = std::move(progress);
    auto task = std::make_shared<DownloadTask>(state);
    impl_->launch(state, task);
    return task;
}

void Session::probeConnection(const std::string& host, int port, dispatch::TimeInterval timeout,
                              std::function<void(bool)> completion, CallbackQueue queue) {
    std::string hostPart = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    Request request(HttpMethod::get, "http://" + hostPart + ":" + std::to_string(port) + "/");
    request.timeout = timeout;
    auto state = impl_->makeTask(
        SessionTask::State::Kind::probe, std::move(request),
        [completion = std::move(completion)](const Response& response) {
            if (completion) completion(response.succeeded());
        },
        std::move(queue));
    state->original.headers.clear();
    impl_->launch(state, nullptr);
}

std::vector<std::shared_ptr<SessionTask>> Session::tasks() const {
    std::lock_guard lock(impl_->tasksMutex);
    std::vector<std::shared_ptr<SessionTask>> out;
    out.reserve(impl_->tasks.size());
    for (const auto& [id, task] : impl_->tasks) out.push_back(task);
    return out;
}

void Session::cancelAllTasks() {
    for (const auto& task : tasks()) task->cancel();
}

ResponseCache& Session::cache() { return impl_->cache; }

}  // namespace kartova::net

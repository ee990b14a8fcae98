#include "net/Session.hpp"

#include "NetTestFixture.hpp"
#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/Log.hpp"
#include "net/TransfersInFlight.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kartova::net {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

using Seconds = std::chrono::duration<double>;

double elapsedSince(std::chrono::steady_clock::time_point start) {
    return Seconds(std::chrono::steady_clock::now() - start).count();
}

class SessionTest : public testing::NetTest {};

// --- Requests and responses ----------------------------------------------------------------

TEST_F(SessionTest, EveryMethodReachesTheServerWithItsBody) {
    struct Case {
        HttpMethod method;
        std::string body;
        bool serverSeesBody;
    };
    const Case cases[] = {
        {HttpMethod::get, "", false},         {HttpMethod::post, "p-body", true}, {HttpMethod::put, "u-body", true},
        {HttpMethod::patch, "pa-body", true}, {HttpMethod::del, "d-body", true},  {HttpMethod::post, "", false},
    };
    for (const auto& c : cases) {
        std::string name(toString(c.method));
        server.on(name, "/m", [](const test::RecordedRequest& r) { return Reply::text("echo " + r.method); });
        Request request(c.method, server.url("/m"));
        request.body = c.body;
        if (!c.body.empty()) request.setHeader("Content-Type", "text/plain");
        Response response = fetch(request);
        ASSERT_TRUE(response.succeeded()) << name << ": " << response.error->message;
        EXPECT_EQ(response.statusCode, 200);
        EXPECT_EQ(response.body, "echo " + name);
        auto received = server.requests().back();
        EXPECT_EQ(received.method, name);
        EXPECT_EQ(received.body, c.serverSeesBody ? c.body : "") << name;
        // libcurl must not invent a form content type for raw bodies.
        EXPECT_NE(received.header("Content-Type"), "application/x-www-form-urlencoded") << name;
        EXPECT_FALSE(received.hasHeader("Expect")) << name;
    }
}

TEST_F(SessionTest, HeadReportsTheSizeWithoutABody) {
    server.on("GET", "/catalog.zip", Reply::text(std::string(4096, 'z')));
    Response response = fetch(Request(HttpMethod::head, server.url("/catalog.zip")));
    ASSERT_TRUE(response.succeeded());
    EXPECT_EQ(response.expectedContentLength(), 4096);
    EXPECT_TRUE(response.body.empty());
    EXPECT_EQ(server.requests().at(0).method, "HEAD");
}

TEST_F(SessionTest, ResponseCarriesStatusHeadersBodyAndTiming) {
    Reply reply = Reply::json(R"({"data":1})", 201);
    reply.headers = {{"x-kv-trace-id", "trace-7"}, {"Set-Cookie", "a=1"}};
    server.on("POST", "/orders", reply);
    Response response = fetch(Request(HttpMethod::post, server.url("/orders")));
    ASSERT_TRUE(response.succeeded());
    EXPECT_EQ(response.statusCode, 201);
    EXPECT_EQ(response.body, R"({"data":1})");
    EXPECT_EQ(response.mimeType(), "application/json");
    EXPECT_EQ(response.headers.value("X-KV-Trace-Id"), "trace-7");
    EXPECT_EQ(response.url, server.url("/orders"));
    EXPECT_EQ(response.metrics.attempts, 1);
    EXPECT_GT(response.metrics.total, 0);
    EXPECT_GE(response.metrics.duration, response.metrics.total);
    EXPECT_GT(response.metrics.startWallTime, 1.7e9);
}

TEST_F(SessionTest, AnyStatusIsAnAnswerUntilValidated) {
    for (int status : {204, 302, 404, 493, 531}) {
        Reply reply = Reply::text(status == 204 ? "" : "status body", status);
        server.on("GET", "/s", reply);
        Response plain = fetch(Request(HttpMethod::get, server.url("/s")));
        EXPECT_TRUE(plain.succeeded()) << status;
        EXPECT_EQ(plain.statusCode, status);

        Response validated = fetch(Request(HttpMethod::get, server.url("/s")).validate());
        EXPECT_EQ(validated.statusCode, status);
        if (status == 204) {
            EXPECT_TRUE(validated.succeeded());
        } else {
            ASSERT_FALSE(validated.succeeded()) << status;
            EXPECT_EQ(validated.error->code, NetErrorCode::unacceptableStatusCode);
            EXPECT_EQ(validated.error->statusCode, status);
            EXPECT_THAT(validated.error->message, HasSubstr(std::to_string(status)));
            EXPECT_EQ(validated.body, "status body") << "the body stays readable";
        }
    }
}

TEST_F(SessionTest, ContentTypeValidationFollowsTheAcceptHeader) {
    server.on("GET", "/html", Reply::text("<html></html>"));
    server.on("GET", "/json", Reply::json("{}"));
    server.on("GET", "/empty", Reply::text(""));
    struct Case {
        const char* path;
        const char* accept;  // nullptr: no Accept header
        bool ok;
    };
    const Case cases[] = {
        {"/html", "application/json", false},
        {"/json", "application/json", true},
        {"/html", "application/json, text/*;q=0.5", true},
        {"/html", nullptr, true},
        {"/html", "*/*", true},
        {"/empty", "application/json", true},
    };
    for (const auto& c : cases) {
        Request request(HttpMethod::get, server.url(c.path));
        if (c.accept) request.setHeader("Accept", c.accept);
        Response response = fetch(request.validate());
        EXPECT_EQ(response.succeeded(), c.ok) << c.path << " " << (c.accept ? c.accept : "-");
        if (!c.ok) {
            EXPECT_EQ(response.error->code, NetErrorCode::unacceptableContentType);
        }
    }

    Validation images;
    images.acceptableContentTypes = std::vector<std::string>{"image/*"};
    Response response = fetch(Request(HttpMethod::get, server.url("/json")).validate(images));
    ASSERT_FALSE(response.succeeded());
    EXPECT_EQ(response.error->code, NetErrorCode::unacceptableContentType);
}

TEST_F(SessionTest, DefaultHeadersYieldToTheRequestsOwn) {
    session = std::make_unique<Session>(SessionConfiguration{
        .defaultHeaders = {{"Accept-Language", "nl"}, {"X-App-Version", "1.0"}}});
    server.on("GET", "/h", Reply::text("ok"));
    fetch(Request(HttpMethod::get, server.url("/h")).setHeader("x-app-version", "2.0"));
    auto received = server.requests().at(0);
    EXPECT_EQ(received.header("Accept-Language"), "nl");
    EXPECT_EQ(received.header("X-App-Version"), "2.0");
}

TEST_F(SessionTest, RedirectsAreFollowedWithinHttp) {
    Reply moved = Reply::text("", 302);
    moved.headers = {{"Location", "/new"}};
    server.on("GET", "/old", moved);
    server.on("GET", "/new", Reply::text("here"));
    Response response = fetch(Request(HttpMethod::get, server.url("/old")));
    ASSERT_TRUE(response.succeeded());
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.body, "here");
    EXPECT_EQ(response.url, server.url("/new"));

    moved.headers = {{"Location", "file:///etc/passwd"}};
    server.on("GET", "/evil", moved);
    Response evil = fetch(Request(HttpMethod::get, server.url("/evil")));
    ASSERT_FALSE(evil.succeeded());
    EXPECT_EQ(evil.error->code, NetErrorCode::unsupportedURL);
}

TEST_F(SessionTest, CallbacksArriveOnTheNamedQueue) {
    server.on("GET", "/q", Reply::text("ok"));
    bool onMain = false;
    bool done = false;
    session->dataTask(Request(HttpMethod::get, server.url("/q")), [&](const Response&) {
        onMain = dispatch::isMainThread();
        done = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    EXPECT_TRUE(onMain);

    auto queue = dispatch::DispatchQueue::create("net.tests.callbacks");
    std::atomic<bool> onQueue{false};
    std::atomic<bool> finished{false};
    session->dataTask(
        Request(HttpMethod::get, server.url("/q")),
        [&](const Response&) {
            onQueue = queue->isCurrent();
            finished = true;
        },
        queue);
    ASSERT_TRUE(pumpUntil([&] { return finished.load(); }));
    EXPECT_TRUE(onQueue);
}

// --- Refusals and transport errors ---------------------------------------------------------

TEST_F(SessionTest, RefusesEverySchemeButHttpAndHttps) {
    struct Case {
        std::string url;
        NetErrorCode code;
    };
    const Case cases[] = {
        {"file:///etc/passwd", NetErrorCode::unsupportedURL},
        {"ftp://127.0.0.1:" + std::to_string(server.port()) + "/x", NetErrorCode::unsupportedURL},
        {"gopher://127.0.0.1/", NetErrorCode::unsupportedURL},
        {"javascript:alert(1)", NetErrorCode::unsupportedURL},
        {"127.0.0.1/no-scheme", NetErrorCode::badURL},
        {"http://", NetErrorCode::badURL},
        {"", NetErrorCode::badURL},
    };
    for (const auto& c : cases) {
        Response response = fetch(Request(HttpMethod::get, c.url));
        ASSERT_FALSE(response.succeeded()) << c.url;
        EXPECT_EQ(response.error->code, c.code) << c.url;
        EXPECT_EQ(response.metrics.attempts, 0) << c.url;
    }
    EXPECT_TRUE(server.requests().empty());
}

// Accepts one connection and answers with bytes that are not HTTP.
class RawServer {
public:
    explicit RawServer(std::string reply) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 4);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, reply = std::move(reply)] {
            int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            char buffer[4096];
            [[maybe_unused]] auto got = ::recv(client, buffer, sizeof buffer, 0);
            [[maybe_unused]] auto sent = ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(client);
        });
    }
    ~RawServer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(SessionTest, TransportFailuresMapToStableCodes) {
    const int closedPort = [] {
        test::LoopbackServer gone;
        int port = gone.port();
        gone.stop();
        return port;
    }();
    RawServer garbage("SPROUTS 42 not http at all\r\n\r\n");
    server.on("GET", "/short", [] {
        Reply reply = Reply::text(std::string(1000, 'a'));
        reply.closeAfterBytes = 100;
        return reply;
    }());
    struct Case {
        std::string name;
        std::string url;
        NetErrorCode code;
    };
    const Case cases[] = {
        {"refused", "http://127.0.0.1:" + std::to_string(closedPort) + "/", NetErrorCode::cannotConnectToHost},
        {"unknown host", "http://no-such-host.invalid/", NetErrorCode::cannotFindHost},
        {"TLS to a plain server", "https://127.0.0.1:" + std::to_string(server.port()) + "/",
         NetErrorCode::secureConnectionFailed},
        {"not HTTP", "http://127.0.0.1:" + std::to_string(garbage.port()) + "/", NetErrorCode::badServerResponse},
        {"body cut short", server.url("/short"), NetErrorCode::networkConnectionLost},
    };
    for (const auto& c : cases) {
        Request request(HttpMethod::get, c.url);
        // Only a bound on a hang: a loaded machine may take seconds to refuse a TLS handshake.
        request.timeout = 30;
        Response response = fetch(request);
        ASSERT_FALSE(response.succeeded()) << c.name;
        EXPECT_EQ(response.error->code, c.code) << c.name << ": " << response.error->message;
        EXPECT_TRUE(response.error->isTransport()) << c.name;
        EXPECT_FALSE(response.hasHTTPResponse()) << c.name;
    }
}

TEST_F(SessionTest, AnUntrustedCertificateIsRefused) {
    test::LoopbackServer tls(test::LoopbackServer::Scheme::https);
    tls.on("GET", "/secret", Reply::text("must not arrive"));
    Response response = fetch(Request(HttpMethod::get, tls.url("/secret")));
    ASSERT_FALSE(response.succeeded());
    EXPECT_EQ(response.error->code, NetErrorCode::serverCertificateUntrusted) << response.error->message;
    EXPECT_TRUE(response.body.empty());
    EXPECT_TRUE(tls.requests().empty());
}

// --- Adapters and retriers -----------------------------------------------------------------

TEST_F(SessionTest, AdaptersRunInOrderOnEveryAttemptFromTheOriginalRequest) {
    server.onSequence("GET", "/a", {Reply::text("no", 500), Reply::text("no", 500), Reply::text("yes")});
    std::atomic<int> built{0};
    session->addAdapter(RequestAdapter::make([&](Request& request) {
        request.setHeader("Authorization", "Basic t" + std::to_string(++built));
        request.setHeader("X-Order", "first");
    }));
    session->addAdapter(RequestAdapter::make([](Request& request) {
        request.setHeader("X-Order", request.headers.value("X-Order") + ",second");
    }));
    session->addRetrier(RequestRetrier::make([](const Request&, const Response& response, int, auto completion) {
        completion(response.statusCode == 500 ? RetryDecision::retry() : RetryDecision::doNotRetry());
    }));
    Response response = fetch(Request(HttpMethod::get, server.url("/a")).validate());
    ASSERT_TRUE(response.succeeded());
    EXPECT_EQ(response.metrics.attempts, 3);
    EXPECT_EQ(response.request.headers.value("Authorization"), "Basic t3");

    std::vector<std::string> seen;
    for (const auto& r : server.requests()) {
        seen.push_back(r.header("Authorization") + "|" + r.header("X-Order"));
    }
    EXPECT_THAT(seen, ElementsAre("Basic t1|first,second", "Basic t2|first,second", "Basic t3|first,second"));
}

TEST_F(SessionTest, AThrowingAdapterFailsTheTaskWithoutSendingIt) {
    server.on("GET", "/a", Reply::text("ok"));
    session->addAdapter(RequestAdapter::make([](Request&) { throw std::runtime_error("no token yet"); }));
    int asked = 0;
    session->addRetrier(RequestRetrier::make([&](const Request&, const Response&, int, auto completion) {
        ++asked;
        completion(RetryDecision::retry());
    }));
    Response response = fetch(Request(HttpMethod::get, server.url("/a")));
    ASSERT_FALSE(response.succeeded());
    EXPECT_EQ(response.error->code, NetErrorCode::requestAdaptationFailed);
    EXPECT_THAT(response.error->message, HasSubstr("no token yet"));
    EXPECT_EQ(response.metrics.attempts, 0);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(SessionTest, HeaderValuesWithLineBreaksAreRefused) {
    server.on("GET", "/a", Reply::text("ok"));
    Response response =
        fetch(Request(HttpMethod::get, server.url("/a")).setHeader("X-Token", "abc\r\nX-Injected: 1"));
    ASSERT_FALSE(response.succeeded());
    EXPECT_EQ(response.error->code, NetErrorCode::requestAdaptationFailed);
    EXPECT_TRUE(server.requests().empty());
}

struct RetryLog {
    std::mutex mutex;
    std::vector<std::string> entries;
    void add(std::string entry) {
        std::lock_guard lock(mutex);
        entries.push_back(std::move(entry));
    }
};

TEST_F(SessionTest, RetriersSeeAttemptCountsAndTheFirstRetryWins) {
    server.onSequence("GET", "/r", {Reply::text("", 503), Reply::text("", 401), Reply::text("done")});
    RetryLog log;
    auto never = RequestRetrier::make([&](const Request&, const Response& response, int attempt, auto completion) {
        log.add("never:" + std::to_string(attempt) + ":" + std::to_string(response.statusCode));
        completion(RetryDecision::doNotRetry());
    });
    auto upToThree = RequestRetrier::make([&](const Request&, const Response& response, int attempt, auto completion) {
        log.add("upToThree:" + std::to_string(attempt) + ":" + std::to_string(response.error->statusCode.value_or(0)));
        completion(attempt < 3 ? RetryDecision::retry() : RetryDecision::doNotRetry());
    });
    auto unreached = RequestRetrier::make([&](const Request&, const Response&, int, auto completion) {
        log.add("unreached");
        completion(RetryDecision::doNotRetry());
    });
    session->setRetriers({never, upToThree, unreached});
    Response response = fetch(Request(HttpMethod::get, server.url("/r")).validate());
    ASSERT_TRUE(response.succeeded());
    EXPECT_EQ(response.body, "done");
    EXPECT_EQ(response.metrics.attempts, 3);
    EXPECT_THAT(log.entries, ElementsAre("never:1:503", "upToThree:1:503", "never:2:401", "upToThree:2:401"));
}

TEST_F(SessionTest, AThrowingRetrierIsPassedOver) {
    server.onSequence("GET", "/r", {Reply::text("", 500), Reply::text("ok")});
    session->setRetriers({
        RequestRetrier::make([](const Request&, const Response&, int, auto) { throw std::runtime_error("broken"); }),
        RequestRetrier::make([](const Request&, const Response&, int attempt, auto completion) {
            completion(attempt == 1 ? RetryDecision::retry() : RetryDecision::doNotRetry());
        }),
    });
    Response response = fetch(Request(HttpMethod::get, server.url("/r")).validate());
    ASSERT_TRUE(response.succeeded());
    EXPECT_EQ(response.metrics.attempts, 2);
}

TEST_F(SessionTest, GivingUpDeliversTheLastFailure) {
    server.onSequence("GET", "/r", {Reply::text("", 500), Reply::text("", 502)});
    std::vector<int> attempts;
    session->addRetrier(RequestRetrier::make([&](const Request&, const Response&, int attempt, auto completion) {
        attempts.push_back(attempt);
        completion(attempt < 2 ? RetryDecision::retry() : RetryDecision::doNotRetry());
    }));
    Response response = fetch(Request(HttpMethod::get, server.url("/r")).validate());
    ASSERT_FALSE(response.succeeded());
    EXPECT_EQ(response.error->statusCode, 502);
    EXPECT_EQ(response.metrics.attempts, 2);
    EXPECT_THAT(attempts, ElementsAre(1, 2));
}

TEST_F(SessionTest, RetrierMayAnswerLaterFromAnotherThreadAndAfterADelay) {
    server.onSequence("GET", "/r", {Reply::text("", 401), Reply::text("renewed")});
    std::vector<std::thread> workers;
    session->addRetrier(RequestRetrier::make([&](const Request&, const Response&, int, auto completion) {
        workers.emplace_back([completion] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));  // e.g. a silent sign-in
            completion(RetryDecision::retryWithDelay(0.3));
            completion(RetryDecision::doNotRetry());  // a second answer must be ignored
        });
    }));
    auto start = std::chrono::steady_clock::now();
    Response response = fetch(Request(HttpMethod::get, server.url("/r")).validate());
    for (auto& worker : workers) worker.join();
    ASSERT_TRUE(response.succeeded());
    EXPECT_EQ(response.body, "renewed");
    EXPECT_GE(elapsedSince(start), 0.3);
    EXPECT_EQ(server.count("/r"), 2u);
}

TEST_F(SessionTest, TransportFailuresAreOfferedToRetriers) {
    std::vector<NetErrorCode> seen;
    session->addRetrier(RequestRetrier::make([&](const Request&, const Response& response, int, auto completion) {
        seen.push_back(response.error->code);
        completion(RetryDecision::doNotRetry());
    }));
    const int port = server.port();
    server.stop();
    Response response = fetch(Request(HttpMethod::get, "http://127.0.0.1:" + std::to_string(port) + "/"));
    EXPECT_EQ(response.error->code, NetErrorCode::cannotConnectToHost);
    EXPECT_THAT(seen, ElementsAre(NetErrorCode::cannotConnectToHost));
}

// --- Cancellation and time-outs ------------------------------------------------------------

TEST_F(SessionTest, CancelStopsASlowRequestPromptly) {
    Reply slow = Reply::text("late");
    slow.delay = 5;
    server.on("GET", "/slow", slow);
    std::optional<Response> result;
    int completions = 0;
    auto task = session->dataTask(Request(HttpMethod::get, server.url("/slow")), [&](const Response& response) {
        result = response;
        ++completions;
    });
    ASSERT_TRUE(server.waitForCount("/slow", 1));
    EXPECT_EQ(task->state(), TaskState::running);
    auto start = std::chrono::steady_clock::now();
    task->cancel();
    task->cancel();
    ASSERT_TRUE(pumpUntil([&] { return result.has_value(); }));
    EXPECT_LT(elapsedSince(start), 2.0);
    EXPECT_EQ(result->error->code, NetErrorCode::cancelled);
    EXPECT_EQ(task->state(), TaskState::completed);
    EXPECT_TRUE(task->isCancelled());
    dispatch::DispatchQueue::main().drain();
    EXPECT_EQ(completions, 1);
}

TEST_F(SessionTest, CancelDuringADelayedRetryEndsTheWait) {
    server.on("GET", "/r", Reply::text("", 500));
    session->addRetrier(RequestRetrier::make([](const Request&, const Response&, int, auto completion) {
        completion(RetryDecision::retryWithDelay(30));
    }));
    std::optional<Response> result;
    auto task = session->dataTask(Request(HttpMethod::get, server.url("/r")).validate(),
                                  [&](const Response& response) { result = response; });
    ASSERT_TRUE(pumpUntil([&] { return task->state() == TaskState::retrying; }));
    task->cancel();
    ASSERT_TRUE(pumpUntil([&] { return result.has_value(); }, 3));
    EXPECT_EQ(result->error->code, NetErrorCode::cancelled);
    EXPECT_EQ(server.count("/r"), 1u);
}

TEST_F(SessionTest, TaskListAndCancelAll) {
    Reply slow = Reply::text("late");
    slow.delay = 5;
    server.on("GET", "/slow", slow);
    server.on("GET", "/fast", Reply::text("ok"));
    int cancelled = 0;
    int done = 0;
    auto count = [&](const Response& response) {
        ++done;
        if (response.error && response.error->code == NetErrorCode::cancelled) ++cancelled;
    };
    auto fast = session->dataTask(Request(HttpMethod::get, server.url("/fast")), count);
    ASSERT_TRUE(pumpUntil([&] { return done == 1; }));
    EXPECT_TRUE(session->tasks().empty()) << "completed tasks leave the list";

    auto first = session->dataTask(Request(HttpMethod::get, server.url("/slow")), count);
    auto second = session->downloadTask(Request(HttpMethod::get, server.url("/slow")), nullptr, nullptr, count);
    auto listed = session->tasks();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]->identifier(), first->identifier());
    EXPECT_EQ(listed[1]->identifier(), second->identifier());

    session->cancelAllTasks();
    ASSERT_TRUE(pumpUntil([&] { return done == 3; }));
    EXPECT_EQ(cancelled, 2);
    EXPECT_TRUE(session->tasks().empty());
}

TEST_F(SessionTest, ACompletionMayHoldItsOwnTaskEvenWhenNeverDelivered) {
    // Under the leak checker this fails if the task and its completion keep each other alive.
    Reply slow = Reply::text("late");
    slow.delay = 5;
    server.on("GET", "/slow", slow);
    server.on("GET", "/fast", Reply::text("ok"));
    bool delivered = false;
    auto fast = session->dataTask(Request(HttpMethod::get, server.url("/fast")), nullptr);
    auto keep = session->dataTask(Request(HttpMethod::get, server.url("/fast")),
                                  [fast, &delivered](const Response&) { delivered = fast != nullptr; });
    ASSERT_TRUE(pumpUntil([&] { return delivered; }));

    auto pending = std::make_shared<std::shared_ptr<DataTask>>();
    *pending = session->dataTask(Request(HttpMethod::get, server.url("/slow")),
                                 [pending](const Response&) { pending->reset(); });
    ASSERT_TRUE(server.waitForCount("/slow", 1));
    session.reset();                       // cancels: the completion is queued...
    dispatch::DispatchQueue::main().reset();  // ...and dropped unrun
}

TEST_F(SessionTest, DestroyingTheSessionCancelsItsTasks) {
    Reply slow = Reply::text("late");
    slow.delay = 5;
    server.on("GET", "/slow", slow);
    std::optional<Response> result;
    session->dataTask(Request(HttpMethod::get, server.url("/slow")), [&](const Response& r) { result = r; });
    ASSERT_TRUE(server.waitForCount("/slow", 1));
    session.reset();
    ASSERT_TRUE(pumpUntil([&] { return result.has_value(); }, 2));
    EXPECT_EQ(result->error->code, NetErrorCode::cancelled);
}

TEST_F(SessionTest, CancellingEverySessionsTasksQueuesTheirCompletionsBeforeReturning) {
    // Teardown relies on this: once it returns, no answer is still on its way.
    Reply slow = Reply::text("late");
    slow.delay = 5;
    server.on("GET", "/slow", slow);
    server.on("GET", "/r", Reply::text("", 500));
    Session other;
    other.addRetrier(RequestRetrier::make([](const Request&, const Response&, int, auto completion) {
        completion(RetryDecision::retryWithDelay(30));
    }));
    std::vector<NetErrorCode> codes;
    auto record = [&](const Response& response) {
        codes.push_back(response.error ? response.error->code : NetErrorCode::unknown);
    };
    session->dataTask(Request(HttpMethod::get, server.url("/slow")), record);
    auto retrying = other.dataTask(Request(HttpMethod::get, server.url("/r")).validate(), record);
    ASSERT_TRUE(server.waitForCount("/slow", 1));
    ASSERT_TRUE(pumpUntil([&] { return retrying->state() == TaskState::retrying; }));

    ASSERT_TRUE(Session::cancelEverySessionsTasks(10));
    dispatch::DispatchQueue::main().drain();  // no waiting: both are queued already
    EXPECT_EQ(codes, (std::vector<NetErrorCode>{NetErrorCode::cancelled, NetErrorCode::cancelled}));
    EXPECT_TRUE(session->tasks().empty());
    EXPECT_TRUE(other.tasks().empty());
}

TEST_F(SessionTest, NoTransferInFlightOnceEveryAnswerIsQueued) {
    // A drawing waits on this: once it returns, what the answers bring is on its queue.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    server.on("GET", "/held", [released](const test::RecordedRequest&) {
        released.wait_for(std::chrono::seconds(10));
        return Reply::text("here");
    });
    Session other;
    std::vector<std::string> bodies;
    auto record = [&](const Response& response) { bodies.push_back(response.body); };
    EXPECT_TRUE(waitUntilNoTransferInFlight(0));  // nothing started yet

    session->dataTask(Request(HttpMethod::get, server.url("/held")), record);
    other.dataTask(Request(HttpMethod::get, server.url("/held")), record);
    ASSERT_TRUE(server.waitForCount("/held", 2));
    EXPECT_FALSE(waitUntilNoTransferInFlight(0.05));

    release.set_value();
    ASSERT_TRUE(waitUntilNoTransferInFlight(30));
    EXPECT_TRUE(bodies.empty());  // queued, not yet run
    dispatch::DispatchQueue::main().drain();
    EXPECT_EQ(bodies, (std::vector<std::string>{"here", "here"}));
}

TEST_F(SessionTest, AnAnswerHandledOnABackgroundQueueIsInFlightUntilItsCompletionHasRun) {
    // Such a completion stores the answer and hands it on to the main queue: until it has done
    // so, a wait for the answers (a walk's clock, a drawing) would find nothing of it.
    server.on("GET", "/stored", Reply::text("kept"));
    std::promise<void> started, release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> stored{false};
    session->dataTask(
        Request(HttpMethod::get, server.url("/stored")),
        [&](const Response& response) {
            started.set_value();
            released.wait_for(std::chrono::seconds(30));
            stored = response.body == "kept";
        },
        dispatch::DispatchQueue::global(dispatch::QoS::utility));
    ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);

    EXPECT_FALSE(waitUntilNoTransferInFlight(0.05));
    EXPECT_FALSE(waitUntilNoTransferInFlight(0.05, [](const Request& request) { return request.url.ends_with("/stored"); }));
    EXPECT_TRUE(waitUntilNoTransferInFlight(0, [](const Request&) { return false; }));
    release.set_value();
    ASSERT_TRUE(waitUntilNoTransferInFlight(30));
    EXPECT_TRUE(stored);
}

TEST_F(SessionTest, NoTransferInFlightCountsOnlyTheRequestsAsked) {
    // An answer the caller holds back on purpose need not be waited for; every other one is.
    std::promise<void> releaseHeld, releaseKept;
    const auto answerOnce = [](std::shared_future<void> released) {
        return [released](const test::RecordedRequest&) {
            released.wait_for(std::chrono::seconds(10));
            return Reply::text("here");
        };
    };
    server.on("GET", "/held", answerOnce(releaseHeld.get_future().share()));
    server.on("GET", "/kept", answerOnce(releaseKept.get_future().share()));
    Session other;
    int answers = 0;
    auto record = [&](const Response&) { ++answers; };
    session->dataTask(Request(HttpMethod::get, server.url("/held")), record);
    other.dataTask(Request(HttpMethod::get, server.url("/kept")), record);
    ASSERT_TRUE(server.waitForCount("/held", 1));
    ASSERT_TRUE(server.waitForCount("/kept", 1));
    const auto only = [](std::string path) {
        return std::function<bool(const Request&)>(
            [path](const Request& request) { return request.url.ends_with(path); });
    };
    const auto notHeld = std::function<bool(const Request&)>(
        [](const Request& request) { return !request.url.ends_with("/held"); });
    struct Case {
        std::function<bool(const Request&)> counted;
        bool settled;
    };
    const auto check = [](const std::vector<Case>& cases, const char* when) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            EXPECT_EQ(waitUntilNoTransferInFlight(0, cases[i].counted), cases[i].settled) << when << ", case " << i;
        }
    };
    check({{nullptr, false}, {only("/held"), false}, {only("/kept"), false}, {notHeld, false},
           {[](const Request&) { return false; }, true}},
          "both in flight");

    releaseKept.set_value();
    ASSERT_TRUE(waitUntilNoTransferInFlight(30, notHeld));
    check({{nullptr, false}, {only("/held"), false}, {only("/kept"), true}, {notHeld, true}}, "only /held in flight");

    releaseHeld.set_value();
    ASSERT_TRUE(waitUntilNoTransferInFlight(30));
    dispatch::DispatchQueue::main().drain();
    EXPECT_EQ(answers, 2);
}

TEST_F(SessionTest, RequestTimeoutIsTheLongestSilence) {
    Reply silent = Reply::text("late");
    silent.delay = 5;
    server.on("GET", "/silent", silent);
    Reply trickle = Reply::text(std::string(20, 't'));
    trickle.chunkSize = 1;
    trickle.chunkDelay = 0.05;  // 1 s in all, never 0.5 s quiet
    server.on("GET", "/trickle", trickle);

    Request request(HttpMethod::get, server.url("/silent"));
    request.timeout = 0.3;
    auto start = std::chrono::steady_clock::now();
    Response timedOut = fetch(request);
    ASSERT_FALSE(timedOut.succeeded());
    EXPECT_EQ(timedOut.error->code, NetErrorCode::timedOut);
    EXPECT_GE(elapsedSince(start), 0.29);
    EXPECT_LT(elapsedSince(start), 2.0);

    request.url = server.url("/trickle");
    request.timeout = 0.5;
    Response streamed = fetch(request);
    ASSERT_TRUE(streamed.succeeded()) << streamed.error->message;
    EXPECT_EQ(streamed.body, std::string(20, 't'));
}

TEST_F(SessionTest, ResourceTimeoutBoundsTheWholeAttempt) {
    session = std::make_unique<Session>(SessionConfiguration{.requestTimeout = 5, .resourceTimeout = 0.4});
    Reply trickle = Reply::text(std::string(20, 't'));
    trickle.chunkSize = 1;
    trickle.chunkDelay = 0.1;
    server.on("GET", "/trickle", trickle);
    auto start = std::chrono::steady_clock::now();
    Response response = fetch(Request(HttpMethod::get, server.url("/trickle")));
    ASSERT_FALSE(response.succeeded());
    EXPECT_EQ(response.error->code, NetErrorCode::timedOut);
    EXPECT_LT(elapsedSince(start), 1.5);
}

// --- Connections per host ----------------------------------------------------------------

// Holds each answer until as many requests wait as a batch holds (or all that are left): a
// session that opened more connections than its cap has them all open while the first batch
// is held.
class AnswerInBatches {
public:
    AnswerInBatches(std::size_t batch, std::size_t total) : batch_(batch), left_(total) {}

    void pass() {
        std::unique_lock lock(mutex_);
        if (open_) return;
        const std::size_t mine = batches_;
        if (++held_ >= std::min(batch_, left_)) {
            left_ -= std::min(held_, left_);
            held_ = 0;
            ++batches_;
            released_.notify_all();
            return;
        }
        released_.wait(lock, [&] { return batches_ != mine || open_; });
    }

    /// Lets every answer go from now on.
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        released_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    const std::size_t batch_;
    std::size_t left_;
    std::size_t held_ = 0;
    std::size_t batches_ = 0;
    bool open_ = false;
};

TEST_F(SessionTest, ABurstToOneHostKeepsToTheConnectionCapAndEveryRequestIsAnswered) {
    constexpr std::size_t kBurst = 50;
    struct Case {
        std::optional<std::size_t> configured;  // the default when empty
        std::size_t cap;
    };
    for (const Case& c : {Case{std::nullopt, 4}, Case{1, 1}, Case{6, 6}}) {
        SCOPED_TRACE("cap " + std::to_string(c.cap));
        // The host keeps every connection for the whole burst: one it closed could still be
        // counted open a moment after the session has replaced it.
        test::LoopbackServer host(test::LoopbackServer::Scheme::http, {.requests = 1000, .idleSeconds = 120});
        auto batches = std::make_shared<AnswerInBatches>(c.cap, kBurst);
        host.on("GET", "/item", [batches](const test::RecordedRequest& request) {
            batches->pass();
            return Reply::text("item " + request.params.find("n")->second);
        });
        SessionConfiguration configuration;
        if (c.configured) configuration.maximumConnectionsPerHost = *c.configured;
        auto capped = std::make_unique<Session>(configuration);
        std::size_t completed = 0;
        std::vector<std::string> bodies;
        for (std::size_t i = 0; i < kBurst; ++i) {
            capped->dataTask(Request(HttpMethod::get, host.url("/item?n=" + std::to_string(i))).validate(),
                             [&, i](const Response& response) {
                                 ++completed;
                                 if (response.succeeded() && response.body == "item " + std::to_string(i)) {
                                     bodies.push_back(response.body);
                                 }
                             });
        }
        const bool allCompleted = pumpUntil([&] { return completed == kBurst; });
        batches->open();
        EXPECT_TRUE(allCompleted) << completed << " of " << kBurst << " completed";
        EXPECT_EQ(bodies.size(), kBurst) << "every request answered with its own body";
        EXPECT_EQ(host.mostOpenConnections(), c.cap);
        capped.reset();
        dispatch::DispatchQueue::main().drain();
    }
}

TEST_F(SessionTest, AWaitBehindTheConnectionCapIsNoSilence) {
    session = std::make_unique<Session>(SessionConfiguration{.requestTimeout = 0.5, .maximumConnectionsPerHost = 1});
    Reply trickle = Reply::text(std::string(20, 't'));
    trickle.chunkSize = 1;
    trickle.chunkDelay = 0.05;  // 1 s in all, never 0.5 s quiet
    server.on("GET", "/trickle", trickle);
    server.on("GET", "/next", Reply::text("next"));
    std::optional<Response> first, second;
    session->dataTask(Request(HttpMethod::get, server.url("/trickle")), [&](const Response& r) { first = r; });
    session->dataTask(Request(HttpMethod::get, server.url("/next")), [&](const Response& r) { second = r; });
    ASSERT_TRUE(pumpUntil([&] { return first && second; }));
    ASSERT_TRUE(first->succeeded()) << first->error->message;
    ASSERT_TRUE(second->succeeded()) << "the second waited its turn for a second: " << second->error->message;
    EXPECT_EQ(second->body, "next");
    EXPECT_GE(second->metrics.duration, 0.5) << "it waited for the first";
}

// A session on a manual clock: real silence alone never times a request out, and a move of the
// clock does only once the request was really quiet that long.
TEST_F(SessionTest, OnATimeoutClockARequestTimesOutOnlyOnceThatClockMoved) {
    auto timeouts = std::make_shared<dispatch::ManualClock>();
    session = std::make_unique<Session>(SessionConfiguration{.requestTimeout = 0.05, .timeoutClock = timeouts});
    auto held = std::make_shared<AnswerInBatches>(2, 2);  // one request alone waits until opened
    server.on("GET", "/held", [held](const test::RecordedRequest&) {
        held->pass();
        return Reply::text("answer");
    });
    struct Open {
        std::shared_ptr<AnswerInBatches> gate;
        ~Open() { gate->open(); }
    } openAtTheEnd{held};

    std::optional<Response> waited;
    session->dataTask(Request(HttpMethod::get, server.url("/held")), [&](const Response& r) { waited = r; });
    ASSERT_TRUE(server.waitForCount("/held", 1, 60));
    // Many times the time-out in real time; a slower machine only makes the silence longer.
    EXPECT_FALSE(pumpUntil([&] { return waited.has_value(); }, 0.5)) << "timed out on real time alone";
    held->open();
    ASSERT_TRUE(pumpUntil([&] { return waited.has_value(); }));
    ASSERT_TRUE(waited->succeeded()) << waited->error->message;
    EXPECT_EQ(waited->body, "answer");

    auto heldAgain = std::make_shared<AnswerInBatches>(2, 2);
    openAtTheEnd.gate = heldAgain;
    server.on("GET", "/held-again", [heldAgain](const test::RecordedRequest&) {
        heldAgain->pass();
        return Reply::text("late");
    });
    std::optional<Response> cut;
    session->dataTask(Request(HttpMethod::get, server.url("/held-again")), [&](const Response& r) { cut = r; });
    ASSERT_TRUE(server.waitForCount("/held-again", 1, 60));
    timeouts->advance(1);
    ASSERT_TRUE(pumpUntil([&] { return cut.has_value(); }));
    ASSERT_FALSE(cut->succeeded());
    EXPECT_EQ(cut->error->code, NetErrorCode::timedOut);
}

// --- Cache and logging ---------------------------------------------------------------------

class CachingSessionTest : public testing::NetTest {
protected:
    SessionConfiguration configuration() override {
        return {.cacheMemoryCapacity = 10'485'760, .cacheClock = cacheClock};
    }
    std::shared_ptr<dispatch::ManualClock> cacheClock = std::make_shared<dispatch::ManualClock>();
};

TEST_F(CachingSessionTest, FreshAnswersComeFromMemory) {
    Reply cached = Reply::json(R"({"v":1})");
    cached.headers = {{"Cache-Control", "max-age=60"}};
    server.on("GET", "/theme", cached);
    Request request(HttpMethod::get, server.url("/theme"));

    EXPECT_FALSE(fetch(request).metrics.fromCache);
    Response second = fetch(request);
    EXPECT_TRUE(second.metrics.fromCache);
    EXPECT_EQ(second.body, R"({"v":1})");
    EXPECT_EQ(second.statusCode, 200);
    EXPECT_EQ(server.count("/theme"), 1u);

    Request reload = request;
    reload.cachePolicy = CachePolicy::reloadIgnoringLocalCacheData;
    EXPECT_FALSE(fetch(reload).metrics.fromCache);
    EXPECT_EQ(server.count("/theme"), 2u);

    cacheClock->advance(61);
    EXPECT_FALSE(fetch(request).metrics.fromCache);
    EXPECT_EQ(server.count("/theme"), 3u);
}

TEST_F(CachingSessionTest, ZeroCapacityTurnsTheCacheOff) {
    session = std::make_unique<Session>(SessionConfiguration{.cacheMemoryCapacity = 0});
    Reply cached = Reply::text("x");
    cached.headers = {{"Cache-Control", "max-age=60"}};
    server.on("GET", "/c", cached);
    fetch(Request(HttpMethod::get, server.url("/c")));
    fetch(Request(HttpMethod::get, server.url("/c")));
    EXPECT_EQ(server.count("/c"), 2u);
}

TEST_F(SessionTest, FailuresAreLoggedWithoutSecrets) {
    std::vector<std::string> lines;
    std::mutex mutex;
    auto previous = foundation::setLogSink([&](foundation::LogLevel, std::string_view message) {
        std::lock_guard lock(mutex);
        lines.emplace_back(message);
    });
    server.on("GET", "/secure", Reply::text("", 401));
    const int port = server.port();
    fetch(Request(HttpMethod::get, "http://user:hunter2@127.0.0.1:" + std::to_string(port) + "/secure?token=s3cr3t")
              .setHeader("Authorization", "Basic QWxhZGRpbg==")
              .validate());
    server.stop();
    fetch(Request(HttpMethod::get, "http://127.0.0.1:" + std::to_string(port) + "/gone?code=123456"));
    foundation::setLogSink(std::move(previous));

    std::lock_guard lock(mutex);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], HasSubstr("/secure"));
    EXPECT_THAT(lines[1], HasSubstr("cannotConnectToHost"));
    for (const auto& line : lines) {
        EXPECT_THAT(line, Not(HasSubstr("hunter2")));
        EXPECT_THAT(line, Not(HasSubstr("s3cr3t")));
        EXPECT_THAT(line, Not(HasSubstr("QWxhZGRpbg")));
        EXPECT_THAT(line, Not(HasSubstr("123456")));
    }
}

}  // namespace
}  // namespace kartova::net

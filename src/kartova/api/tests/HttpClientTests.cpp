#include "ApiTestSupport.hpp"

#include "net/Session.hpp"
#include "support/WallTime.hpp"

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

namespace kartova {
namespace {

using apitest::Outcome;
using apitest::TestRequest;
using net::HttpMethod;
using test::Reply;

enum class Ends { value, failure, interruption };

struct AnswerCase {
    const char* name;
    Reply reply;
    Ends ends;
    const char* value = nullptr;  // the JSON of the one value
    std::int64_t code = 0;        // the failure's code
};

class HttpClientTest : public apitest::BackendTest {};

class HttpClientAnswers : public apitest::BackendTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(HttpClientAnswers, MapToOneValueOrAKovaErrorOrAnInterruption) {
    const auto& c = GetParam();
    server.on("GET", "/api/carts", c.reply);

    const Outcome outcome = apitest::loadAndWait(TestRequest(HttpMethod::get, "carts"));

    ASSERT_EQ(outcome.terminals(), 1);
    switch (c.ends) {
        case Ends::value:
            ASSERT_EQ(outcome.values.size(), 1u);
            EXPECT_EQ(outcome.values.front(), Json::parse(c.value));
            EXPECT_EQ(outcome.completed, 1);
            break;
        case Ends::failure:
            EXPECT_TRUE(outcome.values.empty());
            ASSERT_TRUE(outcome.error.has_value());
            EXPECT_EQ(outcome.error->code, c.code);
            EXPECT_FALSE(outcome.error->message.empty());
            if (c.code == 100500) {
                EXPECT_EQ(*outcome.error, KovaError::badServerResponse());
            } else {
                EXPECT_FALSE(outcome.error->title.has_value());
                // The body of a failed answer is not read.
                EXPECT_EQ(outcome.error->message.find("from the body"), std::string::npos);
            }
            break;
        case Ends::interruption:
            EXPECT_TRUE(outcome.values.empty());
            EXPECT_EQ(outcome.interrupted, 1);
            break;
    }
}

// Nested past the reader's limit: the walkers above it (the home page's decoder, the metadata's
// walk) recurse per level and overflowed the stack on these.
std::string nestedAnswer(std::string_view member, std::string_view open, std::string_view close, int levels) {
    std::string text = R"({"data": {")" + std::string(member) + R"(": )";
    for (int i = 0; i < levels; ++i) text += open;
    text += "[]";
    for (int i = 0; i < levels; ++i) text += close;
    return text + "}}";
}

const char* const errorBody =
    R"({"message": "from the body", "retry_after": 120, "enabled": true, "data": {"message": "from the body"}})";

INSTANTIATE_TEST_SUITE_P(
    Table, HttpClientAnswers,
    ::testing::Values(
        AnswerCase{"dataObject", Reply::json(R"({"data": {"id": 3}, "other": 1})"), Ends::value, R"({"id": 3})"},
        AnswerCase{"dataArray", Reply::json(R"({"data": [1, 2]})"), Ends::value, "[1, 2]"},
        AnswerCase{"dataNull", Reply::json(R"({"data": null})"), Ends::value, "null"},
        AnswerCase{"dataText", Reply::json(R"({"data": "ok"})", 201), Ends::value, R"("ok")"},
        AnswerCase{"emptyBody204", Reply::text("", 204), Ends::value, "{}"},
        AnswerCase{"emptyBody200", Reply::text("", 200), Ends::value, "{}"},
        AnswerCase{"noDataMember", Reply::json(R"({"result": 1})"), Ends::failure, nullptr, 100500},
        AnswerCase{"topLevelArray", Reply::json(R"([{"data": 1}])"), Ends::failure, nullptr, 100500},
        AnswerCase{"topLevelNumber", Reply::json("3"), Ends::failure, nullptr, 100500},
        AnswerCase{"notJson", Reply::garbage(64), Ends::failure, nullptr, 100500},
        AnswerCase{"homePageNestedPastTheLimit", Reply::json(nestedAnswer("ignored", "[", "]", 52000)), Ends::failure,
                   nullptr, 100500},
        AnswerCase{"metadataNestedPastTheLimit", Reply::json(nestedAnswer("info_page_meta", R"([{"k": )", "}]", 8000)),
                   Ends::failure, nullptr, 100500},
        AnswerCase{"partialContent", Reply::json(R"({"data": 1})", 206), Ends::interruption},
        AnswerCase{"finalRedirect", Reply::text("", 302), Ends::interruption},
        AnswerCase{"notModified", Reply::text("", 304), Ends::interruption},
        AnswerCase{"notFound", Reply::json(R"({"message": "from the body"})", 404), Ends::failure, nullptr, 404},
        AnswerCase{"unauthorizedWithoutSession", Reply::json(errorBody, 401), Ends::failure, nullptr, 401},
        AnswerCase{"forbidden", Reply::json(errorBody, 403), Ends::failure, nullptr, 403},
        AnswerCase{"revokedSession", Reply::json(errorBody, 493), Ends::failure, nullptr, 493},
        AnswerCase{"serverError", Reply::json(errorBody, 500), Ends::failure, nullptr, 500},
        AnswerCase{"maintenance", Reply::json(errorBody, 503), Ends::failure, nullptr, 503},
        AnswerCase{"overload", Reply::json(errorBody, 531), Ends::failure, nullptr, 531},
        AnswerCase{"errorWithoutBody", Reply::text("", 599), Ends::failure, nullptr, 599}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, NoServerMeansInterruptionAndALogLineWithoutResponse) {
    server.stop();
    apitest::LogCapture logs;

    const Outcome outcome = apitest::loadAndWait(TestRequest(HttpMethod::get, "carts"));

    EXPECT_EQ(outcome.interrupted, 1);
    EXPECT_EQ(outcome.terminals(), 1);
    EXPECT_TRUE(outcome.values.empty());
    const auto lines = logs.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[HttpClient] URL: GET /api/carts -> Response not found"),
              lines.end());
}

TEST_F(HttpClientTest, ARequestThatCannotBeBuiltIsInterruptedWithoutSending) {
    const TestRequest unbuildable[] = {
        TestRequest(HttpMethod::get, "carts", {{"token", "s3cr3t"}}).withBase("no base"),
        TestRequest(HttpMethod::get, "carts", Json::array({"s3cr3t"})),     // a query needs an object
        TestRequest(HttpMethod::post, "carts", {{"token", "s3cr3t\xff"}}),  // not UTF-8
    };
    for (const auto& request : unbuildable) {
        apitest::LogCapture logs;

        const Outcome outcome = apitest::loadAndWait(request);

        EXPECT_EQ(outcome.interrupted, 1);
        EXPECT_EQ(outcome.terminals(), 1);
        const auto lines = logs.lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind("[HttpClient] Error on " + request.description() + " -> response: ", 0), 0u)
            << lines.back();
        for (const auto& line : lines) EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, LogsMethodPathStatusAndTraceIdOnly) {
    Reply traced = Reply::json(R"({"data": 1})");
    traced.headers.emplace_back("x-kv-trace-id", "trace-42");
    server.on("GET", "/api/carts/7", traced);
    server.on("GET", "/api/carts/8", Reply::json(R"({"data": 1})"));
    apitest::LogCapture logs;

    apitest::loadAndWait(TestRequest(HttpMethod::get, "carts/7", {{"q", "private"}}));
    apitest::loadAndWait(TestRequest(HttpMethod::get, "carts/8"));

    const auto lines = logs.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "[HttpClient] URL: GET /api/carts/7 -> Status Code: 200 | Trace Id: trace-42"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "[HttpClient] URL: GET /api/carts/8 -> Status Code: 200 | Trace Id: Not found"),
              lines.end());
}

TEST_F(HttpClientTest, EachStartSendsItsOwnRequestAndEventsArriveOffTheMainThread) {
    server.on("POST", "/api/carts", Reply::json(R"({"data": true})"));
    const auto producer = HttpClient::shared().load(TestRequest(HttpMethod::post, "carts", {{"name", "Weekly"}}));
    std::atomic<bool> onMain{true};
    auto checked = producer.on({.value = [&](const Json&) { onMain = dispatch::isMainThread(); }});

    EXPECT_EQ(apitest::Recorder(checked).wait().values.size(), 1u);
    EXPECT_EQ(apitest::Recorder(producer).wait().values.size(), 1u);

    EXPECT_FALSE(onMain.load());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(Json::parse(requests[0].body), Json({{"name", "Weekly"}}));
}

TEST_F(HttpClientTest, DisposingDoesNotCancelTheRequestAndDropsItsLateAnswer) {
    Reply slow = Reply::json(R"({"data": 1})");
    slow.delay = 0.2;
    server.on("PUT", "/api/carts/1", slow);
    apitest::LogCapture logs;
    std::atomic<int> values{0};
    std::atomic<int> interruptions{0};

    auto disposable = HttpClient::shared()
                          .load(TestRequest(HttpMethod::put, "carts/1", {{"name", "Party"}}))
                          .start(rx::Observer<Json, KovaError>(
                              {.value = [&](const Json&) { ++values; }, .interrupted = [&] { ++interruptions; }}));
    ASSERT_TRUE(server.waitForCount("/api/carts/1", 1));
    disposable->dispose();

    const auto answered = [&] {
        for (const auto& line : logs.lines()) {
            if (line == "[HttpClient] URL: PUT /api/carts/1 -> Status Code: 200 | Trace Id: Not found") return true;
        }
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(test::wallTime(5));
    while (!answered() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(answered());  // the request ran to its end
    EXPECT_EQ(values, 0);
    EXPECT_EQ(interruptions, 1);
    EXPECT_EQ(server.count("/api/carts/1"), 1u);
}

TEST_F(HttpClientTest, WithoutASessionManagerLayerALoadStillEndsOnce) {
    layer->apiCustomizationLayer()->setSessionManagerAPILayer(nullptr);
    server.on("GET", "/api/carts", Reply::json(R"({"data": 1})"));

    const Outcome outcome = apitest::loadAndWait(TestRequest(HttpMethod::get, "carts"));

    EXPECT_EQ(outcome.interrupted, 1);
    EXPECT_EQ(outcome.terminals(), 1);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, TheSessionIsMadeOnceFromTheSessionManagerSlot) {
    const auto first = sessionManager();
    EXPECT_EQ(sessionManager(), first);
    EXPECT_EQ(first->configuration().requestTimeout, 15);
    EXPECT_EQ(first->configuration().resourceTimeout, 30);
}

}  // namespace
}  // namespace kartova

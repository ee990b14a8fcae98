#include "ApiTestSupport.hpp"

#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/backend/DefaultResponseHandlers.hpp"
#include "kartova/api/DefaultSessionManagerAPILayer.hpp"
#include "kartova/backend/PlatformError.hpp"
#include "net/Session.hpp"

#include <gtest/gtest.h>

namespace kartova::apitest {
namespace {

/// Records what reaches the central error handling, in order with the caller's handler.
class RecordingSessionLayer : public DefaultSessionManagerAPILayer {
public:
    explicit RecordingSessionLayer(std::vector<std::string>* events) : events_(events) {}
    void handle(const PlatformError& error) override {
        handled.push_back(error);
        events_->push_back("handle");
    }
    std::vector<PlatformError> handled;

private:
    std::vector<std::string>* events_;
};

net::Response answered(int status, std::string body) {
    net::Response response;
    response.statusCode = status;
    response.body = std::move(body);
    if (status < 200 || status > 299) response.error = net::NetError::unacceptableStatus(status);
    return response;
}

net::Response unanswered(net::NetErrorCode code) {
    net::Response response;
    response.error = net::NetError::make(code);
    return response;
}

class DefaultResponseTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        sessionLayer = std::make_shared<RecordingSessionLayer>(&events);
        layer->apiCustomizationLayer()->setSessionManagerAPILayer(sessionLayer);
    }

    std::vector<std::string> events;
    std::shared_ptr<RecordingSessionLayer> sessionLayer;
};

TEST_F(DefaultResponseTest, JsonAnswersMapToTheDataMemberOrAFailure) {
    struct Case {
        const char* name;
        net::Response response;
        std::optional<Json> value;     // the successful result
        std::int64_t errorCode;        // else the failure's code
        bool handled;                  // whether handle(error) saw it
    };
    const std::vector<Case> cases = {
        {"data object", answered(200, R"({"data":{"id":4},"x":1})"), Json{{"id", 4}}, 0, false},
        {"data null", answered(200, R"({"data":null})"), Json(nullptr), 0, false},
        {"no data", answered(200, R"({"items":[]})"), std::nullopt, 2, false},
        {"fragment", answered(200, "5"), std::nullopt, 2, false},
        {"array", answered(200, R"([{"data":1}])"), std::nullopt, 2, false},
        {"not json", answered(200, "<html>"), std::nullopt, 3840, true},
        {"maintenance status", answered(503, R"({"data":{"message":"m"}})"), std::nullopt, 503, true},
        {"offline", unanswered(net::NetErrorCode::notConnectedToInternet), std::nullopt, -1009, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        sessionLayer->handled.clear();
        std::vector<JSONResponse> got;
        deliverDefaultResponseJSON(c.response, [&](const JSONResponse& r) {
            events.push_back("completion");
            got.push_back(r);
        });
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].response.body, c.response.body);
        if (c.value) {
            ASSERT_TRUE(got[0].isSuccess());
            EXPECT_EQ(*got[0].value(), *c.value);
        } else {
            ASSERT_FALSE(got[0].isSuccess());
            EXPECT_EQ(got[0].error()->code, c.errorCode);
        }
        const std::vector<std::string> expected =
            c.handled ? std::vector<std::string>{"handle", "completion"} : std::vector<std::string>{"completion"};
        EXPECT_EQ(events, expected);
    }
}

TEST_F(DefaultResponseTest, AnswerWithoutDataNamesTheMissingSection) {
    std::optional<JSONResponse> got;
    deliverDefaultResponseJSON(answered(200, R"({"message":"ok"})"), [&](const JSONResponse& r) { got = r; });
    ASSERT_TRUE(got && got->error());
    EXPECT_EQ(got->error()->domain, "");
    EXPECT_EQ(got->error()->localizedDescription, "Failed to parse response contract");
    EXPECT_EQ(got->error()->failureReason, "Failed to find 'data' section");
    EXPECT_EQ(got->timeline.requestCompletedTime, 0);
}

TEST_F(DefaultResponseTest, ServerStateFailuresCarryTheStatusAndTheBody) {
    deliverDefaultResponseJSON(answered(531, R"({"retry_after":120,"data":{"message":"busy"}})"), nullptr);
    ASSERT_EQ(sessionLayer->handled.size(), 1u);
    const auto& error = sessionLayer->handled[0];
    EXPECT_EQ(error.code, 531);
    EXPECT_EQ(error.userInfo["data"]["retry_after"], Json(120));
}

TEST_F(DefaultResponseTest, RawAnswersHandFailuresOnBeforeTheCaller) {
    struct Case {
        const char* name;
        net::Response response;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"ok", answered(200, "anything"), {"completion"}},
        {"rejected status", answered(503, ""), {"handle", "completion"}},
        {"offline", unanswered(net::NetErrorCode::notConnectedToInternet), {"handle", "completion"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        int calls = 0;
        deliverDefaultResponse(c.response, [&](const net::Response& r) {
            ++calls;
            EXPECT_EQ(r.statusCode, c.response.statusCode);
            events.push_back("completion");
        });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(events, c.events);
    }
    EXPECT_EQ(sessionLayer->handled.back().code, -1009);
}

TEST_F(DefaultResponseTest, AnswersOfARealRequestArriveOnTheMainQueue) {
    server.on("GET", "/api/thing", test::Reply::json(R"({"data":[1,2]})"));
    std::optional<JSONResponse> got;
    bool onMain = false;
    net::Session session;
    defaultResponseJSON(session, net::Request(net::HttpMethod::get, server.url("/api/thing")),
                        [&](const JSONResponse& r) {
                            onMain = dispatch::isMainThread();
                            got = r;
                        });
    ASSERT_TRUE(runUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(onMain);
    ASSERT_TRUE(got->isSuccess());
    EXPECT_EQ(*got->value(), Json::array({1, 2}));
}

TEST(SessionLayerHandleTest, PassesFailuresToTheCentralHandling) {
    LogCapture log;
    PlatformError error;
    error.code = 500;
    DefaultSessionManagerAPILayer().handle(error);
    const auto lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Failure with code: 500"), lines.end());
}

}  // namespace
}  // namespace kartova::apitest

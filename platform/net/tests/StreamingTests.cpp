#include "net/Session.hpp"

#include "NetTestFixture.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kartova::net {
namespace {

class StreamingTest : public testing::NetTest {
protected:
    /// What one streaming task handed over, in order ("head <status>", "data", "done").
    struct Heard {
        std::vector<std::string> events;
        std::vector<int> headStatuses;
        std::string bytes;
        std::optional<Response> completion;
    };

    std::shared_ptr<Heard> stream(Request request) {
        auto heard = std::make_shared<Heard>();
        StreamHandlers handlers;
        handlers.response = [heard](const Response& head) {
            heard->events.push_back("head");
            heard->headStatuses.push_back(head.statusCode);
            EXPECT_TRUE(head.body.empty());
        };
        handlers.data = [heard](std::string bytes) {
            if (heard->events.empty() || heard->events.back() != "data") heard->events.push_back("data");
            heard->bytes += bytes;
        };
        session->streamingDataTask(std::move(request), std::move(handlers), [heard](const Response& response) {
            heard->events.push_back("done");
            heard->completion = response;
        });
        return heard;
    }
};

TEST_F(StreamingTest, TheHeadComesFirstThenTheBodyInPiecesThenACompletionWithoutBody) {
    Reply reply = Reply::text(std::string(64 * 1024, 'v'));
    reply.contentType = "video/mp4";
    reply.chunkSize = 8 * 1024;
    server.on("GET", "/clip.mp4", reply);
    auto heard = stream(Request(HttpMethod::get, server.url("/clip.mp4")));
    ASSERT_TRUE(pumpUntil([&] { return heard->completion.has_value(); }));
    EXPECT_EQ(heard->events, (std::vector<std::string>{"head", "data", "done"}));
    EXPECT_EQ(heard->headStatuses, std::vector<int>{200});
    EXPECT_EQ(heard->bytes, std::string(64 * 1024, 'v'));
    ASSERT_TRUE(heard->completion->succeeded());
    EXPECT_TRUE(heard->completion->body.empty());
    EXPECT_EQ(heard->completion->mimeType(), "video/mp4");
}

TEST_F(StreamingTest, AnErrorStatusStillHasItsHeadAndABodyWithoutBodyItsHeadAtTheEnd) {
    server.on("GET", "/missing", Reply::text("not here", 404));
    auto missing = stream(Request(HttpMethod::get, server.url("/missing")));
    ASSERT_TRUE(pumpUntil([&] { return missing->completion.has_value(); }));
    EXPECT_EQ(missing->headStatuses, std::vector<int>{404});
    EXPECT_EQ(missing->completion->statusCode, 404);

    server.on("GET", "/empty", Reply::text(""));
    auto empty = stream(Request(HttpMethod::get, server.url("/empty")));
    ASSERT_TRUE(pumpUntil([&] { return empty->completion.has_value(); }));
    EXPECT_EQ(empty->events, (std::vector<std::string>{"head", "done"}));
}

TEST_F(StreamingTest, ADroppedConnectionEndsWithAnErrorAfterTheBytesThatCame) {
    Reply cut = Reply::text(std::string(32 * 1024, 'c'));
    cut.closeAfterBytes = 10 * 1024;
    server.on("GET", "/cut", cut);
    auto heard = stream(Request(HttpMethod::get, server.url("/cut")));
    ASSERT_TRUE(pumpUntil([&] { return heard->completion.has_value(); }));
    EXPECT_FALSE(heard->completion->succeeded());
    EXPECT_LE(heard->bytes.size(), 10u * 1024);
    EXPECT_EQ(heard->events.back(), "done");
}

TEST_F(StreamingTest, ACancelledStreamHandsNothingMoreOverThanItsCancelledCompletion) {
    Reply slow = Reply::text(std::string(16 * 1024, 's'));
    slow.chunkSize = 1024;
    slow.chunkDelay = 0.05;
    server.on("GET", "/slow", slow);
    auto heard = stream(Request(HttpMethod::get, server.url("/slow")));
    ASSERT_TRUE(pumpUntil([&] { return !heard->bytes.empty(); }));
    session->cancelAllTasks();
    const auto before = heard->bytes.size();
    ASSERT_TRUE(pumpUntil([&] { return heard->completion.has_value(); }));
    EXPECT_EQ(heard->bytes.size(), before);
    ASSERT_TRUE(heard->completion->error.has_value());
    EXPECT_EQ(heard->completion->error->code, NetErrorCode::cancelled);
}

}  // namespace
}  // namespace kartova::net

#include "net/Session.hpp"

#include "NetTestFixture.hpp"
#include "foundation/FileLocations.hpp"
#include "support/WallTime.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace kartova::net {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

bool folderIsEmpty(const fs::path& folder) {
    return !fs::exists(folder) || fs::is_empty(folder);
}

class DownloadTest : public testing::NetTest {
protected:
    struct Outcome {
        std::optional<Response> response;
        std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    };

    Outcome download(const std::string& path, DownloadDestination destination) {
        Outcome outcome;
        session->downloadTask(
            Request(HttpMethod::get, server.url(path)), std::move(destination),
            [&](std::int64_t written, std::int64_t expected) { outcome.progress.emplace_back(written, expected); },
            [&](const Response& response) { outcome.response = response; });
        EXPECT_TRUE(pumpUntil([&] { return outcome.response.has_value(); }));
        return outcome;
    }

    fs::path folder = foundation::FileLocations::documents() / "Catalog";
};

TEST_F(DownloadTest, WritesTheFileAndReportsProgressUpToTheTotal) {
    const std::int64_t total = 256 * 1024;
    Reply reply = Reply::garbage(total, 3);
    reply.chunkSize = 16 * 1024;
    // The second half waits until the client has reported the first, so a loaded machine that
    // reads the whole body in one go cannot fold every report into one.
    std::atomic<bool> reported{false};
    reply.beforeChunk = [&](std::size_t sent) {
        if (sent < static_cast<std::size_t>(total / 2)) return true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(test::wallTime(10));
        while (!reported && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    };
    server.on("GET", "/full.zip", reply);

    Outcome outcome;
    session->downloadTask(
        Request(HttpMethod::get, server.url("/full.zip")), [&](const Response&) { return folder / "full.zip"; },
        [&](std::int64_t written, std::int64_t expected) {
            outcome.progress.emplace_back(written, expected);
            reported = true;
        },
        [&](const Response& response) { outcome.response = response; });
    ASSERT_TRUE(pumpUntil([&] { return outcome.response.has_value(); }));
    ASSERT_TRUE(outcome.response->succeeded()) << outcome.response->error->message;
    EXPECT_EQ(outcome.response->fileURL, folder / "full.zip");
    EXPECT_TRUE(outcome.response->body.empty());
    EXPECT_EQ(readFile(folder / "full.zip"), reply.body);

    ASSERT_GE(outcome.progress.size(), 2u) << "progress arrives while the body streams";
    EXPECT_EQ(outcome.progress.back(), std::make_pair(total, total));
    for (std::size_t i = 1; i < outcome.progress.size(); ++i) {
        EXPECT_GT(outcome.progress[i].first, outcome.progress[i - 1].first);
        EXPECT_EQ(outcome.progress[i].second, total);
    }
    EXPECT_TRUE(folderIsEmpty(foundation::FileLocations::temporary()));
}

TEST_F(DownloadTest, ATruncatedBodyLeavesTheDestinationAlone) {
    Reply cut = Reply::garbage(64 * 1024);
    cut.closeAfterBytes = 10 * 1024;
    server.on("GET", "/cut.zip", cut);
    Reply overstated = Reply::garbage(1000);
    overstated.announcedLength = 5000;
    server.on("GET", "/overstated.zip", overstated);

    for (const char* path : {"/cut.zip", "/overstated.zip"}) {
        const fs::path target = folder / "catalog.zip";
        writeFile(target, "previous archive");
        Outcome outcome = download(path, [&](const Response&) { return target; });
        ASSERT_FALSE(outcome.response->succeeded()) << path;
        EXPECT_EQ(outcome.response->error->code, NetErrorCode::networkConnectionLost) << path;
        EXPECT_FALSE(outcome.response->fileURL.has_value());
        EXPECT_EQ(readFile(target), "previous archive") << path;
        EXPECT_TRUE(folderIsEmpty(foundation::FileLocations::temporary())) << path;
    }
}

TEST_F(DownloadTest, ARetryAfterATruncatedBodyStartsTheFileAfresh) {
    Reply full = Reply::garbage(32 * 1024, 9);
    Reply cut = full;
    cut.closeAfterBytes = 20 * 1024;
    server.onSequence("GET", "/inventory.zip", {cut, full});
    session->addRetrier(RequestRetrier::make([](const Request&, const Response& response, int attempt, auto completion) {
        bool lost = response.error->code == NetErrorCode::networkConnectionLost;
        completion(lost && attempt == 1 ? RetryDecision::retry() : RetryDecision::doNotRetry());
    }));
    Outcome outcome = download("/inventory.zip", [&](const Response&) { return folder / "inventory.zip"; });
    ASSERT_TRUE(outcome.response->succeeded()) << outcome.response->error->message;
    EXPECT_EQ(outcome.response->metrics.attempts, 2);
    EXPECT_EQ(readFile(folder / "inventory.zip"), full.body) << "no bytes of the first attempt remain";
    const std::int64_t size = 32 * 1024;
    EXPECT_EQ(outcome.progress.back(), std::make_pair(size, size));
    EXPECT_TRUE(folderIsEmpty(foundation::FileLocations::temporary()));
}

TEST_F(DownloadTest, TheServersFileNameStaysInsideTheFolder) {
    Reply reply = Reply::text("PK zip bytes");
    reply.headers = {{"Content-Disposition", "attachment; filename=\"../../escape.zip\""}};
    server.on("GET", "/any", reply);
    Outcome outcome = download("/any", [&](const Response& response) { return folder / response.suggestedFilename(); });
    ASSERT_TRUE(outcome.response->succeeded());
    EXPECT_EQ(outcome.response->fileURL, folder / "escape.zip");
    EXPECT_EQ(readFile(folder / "escape.zip"), "PK zip bytes");
}

TEST_F(DownloadTest, AnErrorStatusIsStillSavedUnlessValidated) {
    server.on("GET", "/missing.zip", Reply::text("<html>not found</html>", 404));
    Outcome outcome = download("/missing.zip", [&](const Response&) { return folder / "missing.zip"; });
    ASSERT_TRUE(outcome.response->succeeded());
    EXPECT_EQ(outcome.response->statusCode, 404);
    EXPECT_EQ(readFile(folder / "missing.zip"), "<html>not found</html>");

    std::optional<Response> validated;
    session->downloadTask(
        Request(HttpMethod::get, server.url("/missing.zip")).validate(),
        [&](const Response&) { return folder / "other.zip"; }, nullptr,
        [&](const Response& response) { validated = response; });
    ASSERT_TRUE(pumpUntil([&] { return validated.has_value(); }));
    ASSERT_FALSE(validated->succeeded());
    EXPECT_EQ(validated->error->statusCode, 404);
}

TEST_F(DownloadTest, CancellingMidwayKeepsNothing) {
    Reply slow = Reply::garbage(100 * 1024);
    slow.chunkSize = 1024;
    slow.chunkDelay = 0.05;
    server.on("GET", "/slow.zip", slow);
    std::optional<Response> result;
    std::shared_ptr<DownloadTask> task;
    task = session->downloadTask(
        Request(HttpMethod::get, server.url("/slow.zip")), [&](const Response&) { return folder / "slow.zip"; },
        [&](std::int64_t written, std::int64_t) {
            if (written >= 2048) task->cancel();
        },
        [&](const Response& response) { result = response; });
    ASSERT_TRUE(pumpUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->error->code, NetErrorCode::cancelled);
    EXPECT_GE(task->bytesWritten(), 2048);
    EXPECT_LT(task->bytesWritten(), 100 * 1024);
    EXPECT_EQ(task->totalBytesExpected(), 100 * 1024);
    EXPECT_FALSE(fs::exists(folder / "slow.zip"));
    EXPECT_TRUE(folderIsEmpty(foundation::FileLocations::temporary()));
}

TEST_F(DownloadTest, ADestinationThatCannotBeWrittenFails) {
    writeFile(folder / "blocker", "a file where a folder should be");
    server.on("GET", "/f.zip", Reply::text("zip"));
    Outcome outcome = download("/f.zip", [&](const Response&) { return folder / "blocker" / "f.zip"; });
    ASSERT_FALSE(outcome.response->succeeded());
    EXPECT_EQ(outcome.response->error->code, NetErrorCode::cannotMoveFile);
    EXPECT_TRUE(folderIsEmpty(foundation::FileLocations::temporary()));
}

}  // namespace
}  // namespace kartova::net

#include "CatalogFilesFixture.hpp"

#include "support/LoopbackServer.hpp"

#include "net/Session.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kartova::test {
namespace {

class CatalogTransferTest : public CatalogFilesTest {
protected:
    void TearDown() override {
        net::Session::resetShared();
        CatalogFilesTest::TearDown();
    }

    /// The bytes of a zip archive of `entries`.
    std::string zipBytes(const std::vector<std::pair<std::string, std::string>>& entries) {
        const auto path = makeTempDir("zips") / "archive.zip";
        makeZip(path, entries);
        return readFile(path);
    }

    struct Result {
        std::optional<bool> success;
        std::optional<KovaError> error;
        std::vector<float> progress;
    };
    Result download(const std::string& url, const Type& type) {
        Result result;
        manager_.serverDownloadCatalogFile(
            url, type, [&](std::optional<float> p) { result.progress.push_back(p.value_or(-1)); },
            [&](bool success, std::optional<KovaError> error) {
                result.success = success;
                result.error = std::move(error);
            });
        EXPECT_TRUE(runUntil([&] { return result.success.has_value(); }, kBackgroundWait));
        return result;
    }

    LoopbackServer server_;
};

TEST_F(CatalogTransferTest, DownloadsAndUnzipsIntoTheTypesFolder) {
    Reply reply;
    reply.body = zipBytes({{"Shelf.csv", "shelfId,action\n1,insert\n"}});
    reply.contentType = "application/zip";
    reply.headers = {{"Content-Disposition", "attachment; filename=\"../../escape.zip\""}};
    server_.on("GET", "/update.zip", reply);
    const auto folder = *manager_.getPath(Type::catalogUpdate());
    std::filesystem::create_directories(folder);
    makeZip(folder / "stale.zip", {{"Stale.csv", "x"}});  // left by an earlier failed attempt

    const auto result = download(server_.url("/update.zip"), Type::catalogUpdate());
    EXPECT_EQ(result.success, true);
    EXPECT_EQ(readFile(folder / "Shelf.csv"), "shelfId,action\n1,insert\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "Stale.csv"));
    EXPECT_TRUE(manager_.getZipFiles(Type::catalogUpdate()).empty());
    EXPECT_FALSE(std::filesystem::exists(manager_.getCatalogFolder().parent_path() / "escape.zip"));
    ASSERT_FALSE(result.progress.empty());
    EXPECT_FLOAT_EQ(result.progress.back(), 1.0f);
}

TEST_F(CatalogTransferTest, FailuresReportTheirCause) {
    struct Case {
        const char* name;
        Reply reply;
        bool unzipFailure;  // else the transfer's own error
    };
    Reply truncated = Reply::garbage(4000);
    truncated.announcedLength = 100000;
    Reply slip;
    slip.body = zipBytes({{"ok.csv", "x"}, {"../../outside.csv", "evil"}});
    const Case cases[] = {
        {"html error page", Reply::text("<html>Not Found</html>", 404), true},
        {"zip-slip archive", slip, true},
        {"short body", truncated, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/file" + std::to_string(n++) + ".zip";
        server_.on("GET", path, c.reply);
        const auto result = download(server_.url(path), Type::inventory("s1"));
        EXPECT_EQ(result.success, false);
        ASSERT_TRUE(result.error.has_value());
        EXPECT_EQ(result.error->code == 761, c.unzipFailure) << result.error->message;
        EXPECT_FALSE(std::filesystem::exists(*manager_.getPath(Type::inventory("s1")) / "ok.csv"));
    }
    EXPECT_FALSE(std::filesystem::exists(manager_.getCatalogFolder() / "outside.csv"));
    EXPECT_FALSE(std::filesystem::exists(manager_.getCatalogFolder() / "stores" / "outside.csv"));
    EXPECT_EQ(Manager::defaultsGetAny("DataBaseExist", DataStorageIdentificators::data), Json(false));
}

TEST_F(CatalogTransferTest, FileSizeFromTheHeadAnswer) {
    Reply sized = Reply::garbage(4096);
    // The loopback server always announces a Content-Length for HEAD, so the fallback header
    // cannot be staged here.
    server_.on("GET", "/sized", sized);
    struct Case {
        std::string url;
        std::optional<std::int64_t> expected;
    };
    LoopbackServer stopped;
    const std::string gone = stopped.url("/gone");
    stopped.stop();
    const Case cases[] = {
        {server_.url("/sized"), 4096},
        {gone, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        bool called = false;
        std::optional<std::int64_t> size;
        manager_.getFileSize(c.url, [&](std::optional<std::int64_t> s) {
            called = true;
            size = s;
        });
        ASSERT_TRUE(runUntil([&] { return called; }, kBackgroundWait));
        EXPECT_EQ(size, c.expected);
    }
    EXPECT_EQ(server_.requests().front().method, "HEAD");
}

}  // namespace
}  // namespace kartova::test

#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/api/KVImageDownloader.hpp"

#include "LogCapture.hpp"
#include "reactive/SignalProducer.hpp"
#include "support/KartovaTest.hpp"
#include "support/LoopbackServer.hpp"
#include "ui/images/Image.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace kartova {
namespace {

using Details = KVImageDownloader::ImageDetails;

std::string pngOf(int width, int height, ui::Color color = {1, 0, 0, 1}) {
    const auto bytes = ui::Image::filled({static_cast<double>(width), static_cast<double>(height)}, color)->pngData();
    return std::string(bytes.begin(), bytes.end());
}

test::Reply png(std::string body, int status = 200) {
    test::Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = "image/png";
    return reply;
}

struct Outcome {
    std::vector<Details> values;
    std::optional<KovaError> error;
    bool completed = false;
};

class ImageDownloaderTest : public test::KartovaTest {
protected:
    test::LoopbackServer server;
    test::LogCapture log;

    // Starts the producer and waits (real time: the answer comes on a background queue).
    static Outcome run(const rx::SignalProducer<Details, KovaError>& producer) {
        auto outcome = std::make_shared<Outcome>();
        auto done = std::make_shared<std::promise<void>>();
        auto finished = done->get_future();
        producer.start(rx::Observer<Details, KovaError>({
            .value = [outcome](const Details& d) { outcome->values.push_back(d); },
            .failed = [outcome, done](const KovaError& e) { outcome->error = e; done->set_value(); },
            .completed = [outcome, done] { outcome->completed = true; done->set_value(); },
            .interrupted = [done] { done->set_value(); },
        }));
        EXPECT_EQ(finished.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        return *outcome;
    }

    static Outcome download(const std::string& url, std::optional<int> maxSize, bool useCache) {
        return run(KVImageDownloader::downloadImage(url, maxSize, useCache));
    }
};

TEST_F(ImageDownloaderTest, CacheHitMakesNoSecondRequest) {
    server.on("GET", "/a.png", png(pngOf(4, 2)));
    const auto url = server.url("/a.png");

    const auto first = download(url, std::nullopt, true);
    ASSERT_EQ(first.values.size(), 1u);
    EXPECT_TRUE(first.completed);
    EXPECT_FALSE(first.values[0].isLoadedFromCache);
    EXPECT_EQ(first.values[0].image->pixelWidth(), 4);

    const auto producer = KVImageDownloader::downloadImage(url, std::nullopt, true);
    for (int start = 0; start < 2; ++start) {
        const auto again = run(producer);
        ASSERT_EQ(again.values.size(), 1u);
        EXPECT_TRUE(again.values[0].isLoadedFromCache);
        EXPECT_EQ(again.values[0].image, first.values[0].image);
    }
    EXPECT_EQ(server.count("/a.png"), 1u);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ImageDownloaderTest, WithoutTheCacheItDownloadsAgainAndReplacesTheEntry) {
    server.onSequence("GET", "/b.png", {png(pngOf(4, 4)), png(pngOf(8, 8))});
    const auto url = server.url("/b.png");
    download(url, std::nullopt, true);

    const auto fresh = download(url, std::nullopt, false);
    ASSERT_EQ(fresh.values.size(), 1u);
    EXPECT_FALSE(fresh.values[0].isLoadedFromCache);
    EXPECT_EQ(server.count("/b.png"), 2u);
    EXPECT_EQ(KVImageDownloader::cache().object(url)->pixelWidth(), 8);
}

TEST_F(ImageDownloaderTest, DownScalingKeepsProportionsAndIsWhatTheCacheKeeps) {
    server.on("GET", "/wide.png", png(pngOf(1000, 500)));
    server.on("GET", "/tall.png", png(pngOf(30, 90)));
    server.on("GET", "/small.png", png(pngOf(40, 20)));
    struct Case {
        const char* path;
        int maxSize;
        int width;
        int height;
    };
    for (const Case c : {Case{"/wide.png", 100, 100, 50}, Case{"/tall.png", 45, 15, 45}, Case{"/small.png", 100, 40, 20}}) {
        const auto scaled = download(server.url(c.path), c.maxSize, false);
        ASSERT_EQ(scaled.values.size(), 1u) << c.path;
        EXPECT_EQ(scaled.values[0].image->pixelWidth(), c.width) << c.path;
        EXPECT_EQ(scaled.values[0].image->pixelHeight(), c.height) << c.path;
    }
    const auto cached = download(server.url("/wide.png"), std::nullopt, true);
    ASSERT_EQ(cached.values.size(), 1u);
    EXPECT_TRUE(cached.values[0].isLoadedFromCache);
    EXPECT_EQ(cached.values[0].image->pixelWidth(), 100);
}

TEST_F(ImageDownloaderTest, AddressesThatDifferInTheirQueryAreSeparateEntries) {
    server.on("GET", "/q.png", png(pngOf(2, 2)));
    download(server.url("/q.png?v=1"), std::nullopt, true);
    const auto other = download(server.url("/q.png?v=2"), std::nullopt, true);
    ASSERT_EQ(other.values.size(), 1u);
    EXPECT_FALSE(other.values[0].isLoadedFromCache);
    EXPECT_EQ(server.count("/q.png"), 2u);
}

struct FailureCase {
    const char* name;
    std::string path;  // on the loopback server, or a whole address when it has a scheme
    test::Reply reply;
};

class ImageDownloaderFailureTest : public ImageDownloaderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ImageDownloaderFailureTest, FailsWithTheBadResponseErrorLogsOnceAndCachesNothing) {
    const auto& c = GetParam();
    const bool onServer = c.path.front() == '/';
    if (onServer) server.on("GET", c.path, c.reply);
    const auto url = onServer ? server.url(c.path) : c.path;

    const auto outcome = download(url, std::nullopt, true);
    EXPECT_TRUE(outcome.values.empty());
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(*outcome.error, KovaError::badServerResponse());
    EXPECT_EQ(outcome.error->message, "The JSON response was corrupted");
    EXPECT_EQ(outcome.error->code, 100500);
    EXPECT_EQ(KVImageDownloader::cache().object(url), nullptr);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Error during downloading an image | Url: " + url +
                            " | Error: KovaError(title: \"Bad server response\", message: \"The JSON response was "
                            "corrupted\", code: 100500)");
    if (!onServer) {
        EXPECT_TRUE(server.requests().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ImageDownloaderFailureTest,
    ::testing::Values(FailureCase{"NotFoundPage", "/missing", test::Reply{404, "<html>Not found</html>", "text/html"}},
                      FailureCase{"ErrorStatusWithAnImageBody", "/gone.png", png(pngOf(2, 2), 500)},
                      FailureCase{"BodyIsNotAnImage", "/page", test::Reply{200, "<html></html>", "text/html"}},
                      FailureCase{"EmptyBody", "/empty", test::Reply{204, "", "image/png"}},
                      FailureCase{"FileAddress", "file:///etc/hostname", {}},
                      FailureCase{"FtpAddress", "ftp://127.0.0.1/a.png", {}},
                      FailureCase{"NotAnAddress", "not a url", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageDownloaderTest, DisposingCancelsTheRequestSilently) {
    test::Reply slow = png(pngOf(2, 2));
    slow.delay = 3;
    server.on("GET", "/slow.png", slow);
    bool anything = false;
    auto disposable = KVImageDownloader::downloadImage(server.url("/slow.png"), std::nullopt, true)
                          .start(rx::Observer<Details, KovaError>({
                              .value = [&](const Details&) { anything = true; },
                              .failed = [&](const KovaError&) { anything = true; },
                              .completed = [&] { anything = true; },
                          }));
    ASSERT_TRUE(server.waitForCount("/slow.png", 1));
    disposable->dispose();
    server.stop();  // wakes the slow answer; the cancelled task must not report it
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let a stray completion arrive
    EXPECT_FALSE(anything);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(KVImageDownloader::cache().object(server.url("/slow.png")), nullptr);
}

// --- The bounded cache itself -----------------------------------------------------------------

ImageMemoryCache::ImagePtr imageOf(int width, int height) {
    return ui::Image::filled({static_cast<double>(width), static_cast<double>(height)}, {0, 0, 1, 1});
}

TEST(ImageMemoryCache, EvictsTheLeastRecentlyUsedBeyondTheCountLimit) {
    ImageMemoryCache cache(2, 1 << 20);
    cache.setObject("a", imageOf(1, 1));
    cache.setObject("b", imageOf(1, 1));
    ASSERT_NE(cache.object("a"), nullptr);  // "b" is now the oldest
    cache.setObject("c", imageOf(1, 1));
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_NE(cache.object("a"), nullptr);
    EXPECT_EQ(cache.object("b"), nullptr);
    EXPECT_NE(cache.object("c"), nullptr);
}

TEST(ImageMemoryCache, KeepsThePixelBytesWithinTheCostLimit) {
    ImageMemoryCache cache(100, 1000);  // 10x10 RGBA is 400 bytes
    cache.setObject("a", imageOf(10, 10));
    cache.setObject("b", imageOf(10, 10));
    EXPECT_EQ(cache.totalCost(), 800u);
    cache.setObject("a", imageOf(5, 5));  // replacing updates the cost
    EXPECT_EQ(cache.totalCost(), 500u);
    cache.setObject("c", imageOf(10, 10));
    EXPECT_NE(cache.object("b"), nullptr);  // 900 bytes still fit
    cache.setObject("d", imageOf(10, 10));  // 1300 bytes: the least recently used go, a then c
    EXPECT_EQ(cache.totalCost(), 800u);
    EXPECT_EQ(cache.object("a"), nullptr);
    EXPECT_EQ(cache.object("c"), nullptr);
    EXPECT_NE(cache.object("b"), nullptr);
    cache.setObject("huge", imageOf(20, 20));  // larger than the whole limit: not kept
    EXPECT_EQ(cache.object("huge"), nullptr);
    EXPECT_NE(cache.object("d"), nullptr);
    cache.setObject("d", nullptr);
    EXPECT_EQ(cache.object("d"), nullptr);
    EXPECT_EQ(cache.totalCost(), 400u);
}

}  // namespace
}  // namespace kartova

#include "kartova/media/player/CachingPlayerItem.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "support/KartovaTest.hpp"
#include "support/LoopbackServer.hpp"
#include "net/Session.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace kartova::test {
namespace {

/// What the item reported, in order, and how many reports came off the main thread.
class RecordingItemDelegate : public CachingPlayerItemDelegate {
public:
    void playerItemDidFinishDownloadingData(CachingPlayerItem&, const std::vector<std::uint8_t>& data) override {
        if (!dispatch::isMainThread()) ++offMainThread;
        events.push_back("finished " + std::to_string(data.size()));
        finished = data;
    }
    void playerItemDidDownloadBytesSoFar(CachingPlayerItem&, std::int64_t bytes, std::int64_t expected) override {
        if (!dispatch::isMainThread()) ++offMainThread;
        progress.emplace_back(bytes, expected);
    }
    void playerItemReadyToPlay(CachingPlayerItem&) override { events.push_back("ready"); }
    void playerItemPlaybackStalled(CachingPlayerItem&) override { events.push_back("stalled"); }
    void playerItemDownloadingFailed(CachingPlayerItem&, const net::NetError& error) override {
        if (!dispatch::isMainThread()) ++offMainThread;
        events.push_back("failed");
        this->error = error;
    }
    std::vector<std::string> events;
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    std::vector<std::uint8_t> finished;
    std::optional<net::NetError> error;
    std::atomic<int> offMainThread{0};
};

/// A video file's bytes: each byte tells its offset.
std::string resource(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xff);
    return bytes;
}

std::vector<std::uint8_t> slice(const std::string& bytes, std::size_t from, std::size_t count) {
    return {bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(from + count)};
}

class CachingPlayerItemTest : public KartovaTest {
protected:
    std::shared_ptr<CachingPlayerItem> item(const std::string& path) {
        auto made = CachingPlayerItem::create(server.url(path));
        EXPECT_TRUE(made);
        if (made) made->setDelegate(recorder);
        return made;
    }
    std::shared_ptr<media::AssetResourceLoadingRequest> read(CachingPlayerItem& item, std::int64_t offset, std::int64_t length) {
        return item.urlAsset()->resourceLoader().load(offset, length);
    }
    bool waitFor(const std::function<bool()>& condition) { return runUntil(condition, 30); }

    LoopbackServer server;
    std::shared_ptr<RecordingItemDelegate> recorder = std::make_shared<RecordingItemDelegate>();
    const std::string video = resource(64 * 1024);
};

TEST_F(CachingPlayerItemTest, OnlyAddressesWithASchemeMakeAnItem) {
    for (const auto& [url, made] : std::vector<std::pair<std::string, bool>>{
             {"cdn.example/clip.mp4", false}, {"/clip.mp4", false}, {"1http://cdn/clip.mp4", false},
             {"https://cdn.example/clip.mp4", true}, {"http://127.0.0.1:1/clip.mp4", true}}) {
        std::string error;
        auto created = CachingPlayerItem::create(url, &error);
        EXPECT_EQ(created != nullptr, made) << url;
        EXPECT_EQ(error, made ? "" : CachingPlayerItem::kNoSchemeMessage) << url;
        if (created) {
            EXPECT_EQ(created->url().rfind(std::string(CachingPlayerItem::kCachingScheme) + "://", 0), 0u);
        }
    }
}

TEST_F(CachingPlayerItemTest, OneDownloadServesEveryRangeAndTheBytesOutliveTheServer) {
    Reply reply = Reply::text(video);
    reply.contentType = "video/mp4";
    reply.chunkSize = 8 * 1024;
    server.on("GET", "/clip.mp4", reply);
    auto player = item("/clip.mp4");
    auto middle = read(*player, 1000, 5000);
    auto end = read(*player, 60000, 4096);
    ASSERT_TRUE(waitFor([&] { return !recorder->finished.empty(); }));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"ready", "finished 65536"}));
    EXPECT_EQ(player->status(), media::PlayerItem::Status::readyToPlay);
    ASSERT_TRUE(middle->isFinished() && end->isFinished());
    EXPECT_FALSE(middle->error());
    EXPECT_EQ(middle->dataRequest()->received(), slice(video, 1000, 5000));
    EXPECT_EQ(end->dataRequest()->received(), slice(video, 60000, 4096));
    EXPECT_EQ(recorder->finished, slice(video, 0, video.size()));
    // One plain request for the whole file; progress counts up to the announced size.
    ASSERT_EQ(server.count("/clip.mp4"), 1u);
    EXPECT_FALSE(server.requests().front().hasHeader("Range"));
    ASSERT_FALSE(recorder->progress.empty());
    EXPECT_EQ(recorder->progress.back(), (std::pair<std::int64_t, std::int64_t>{65536, 65536}));
    EXPECT_TRUE(std::is_sorted(recorder->progress.begin(), recorder->progress.end()));

    // The server goes away: later reads are still served, from memory.
    server.stop();
    auto again = read(*player, 30000, 100);
    auto info = player->urlAsset()->resourceLoader().load(0, 2, true);
    drain();
    ASSERT_TRUE(again->isFinished());
    EXPECT_EQ(again->dataRequest()->received(), slice(video, 30000, 100));
    ASSERT_TRUE(info->contentInformationRequest()->filled);
    EXPECT_EQ(info->contentInformationRequest()->contentType, "video/mp4");
    EXPECT_EQ(info->contentInformationRequest()->contentLength, 65536);
    EXPECT_TRUE(info->contentInformationRequest()->byteRangeAccessSupported);
    EXPECT_EQ(player->pendingRequestCount(), 0u);
}

TEST_F(CachingPlayerItemTest, AReadWaitsForItsLastByteAndACancelledOneLeaves) {
    std::mutex mutex;
    std::condition_variable changed;
    bool release = false;
    Reply reply = Reply::text(video);
    reply.chunkSize = 16 * 1024;
    reply.beforeChunk = [&](std::size_t) {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(30), [&] { return release; });
        return true;
    };
    server.on("GET", "/clip.mp4", reply);
    auto player = item("/clip.mp4");
    auto covered = read(*player, 0, 1000);
    auto partly = read(*player, 10000, 20000);
    auto beyond = read(*player, 40000, 100);
    auto dropped = read(*player, 50000, 100);
    ASSERT_TRUE(waitFor([&] { return covered->isFinished() && partly->dataRequest()->received().size() == 16 * 1024 - 10000; }));
    drain();
    EXPECT_FALSE(partly->isFinished());
    EXPECT_EQ(partly->dataRequest()->received(), slice(video, 10000, 16 * 1024 - 10000));
    EXPECT_FALSE(beyond->isFinished());
    EXPECT_TRUE(beyond->dataRequest()->received().empty());
    player->urlAsset()->resourceLoader().cancel(dropped);
    drain();
    EXPECT_EQ(player->pendingRequestCount(), 2u);
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    ASSERT_TRUE(waitFor([&] { return !recorder->finished.empty(); }));
    EXPECT_EQ(partly->dataRequest()->received(), slice(video, 10000, 20000));
    EXPECT_EQ(beyond->dataRequest()->received(), slice(video, 40000, 100));
    EXPECT_FALSE(dropped->isFinished());
    EXPECT_TRUE(dropped->dataRequest()->received().empty());
}

// The download's answers are handled on the main queue, where the player's reads arrive: the kept
// bytes and the waiting reads are only ever touched from that one thread, and the reports come
// there, also while reads keep arriving in the middle of the download and when it breaks off.
TEST_F(CachingPlayerItemTest, TheDownloadIsHandledOnTheMainQueueWhereTheReadsArrive) {
    Reply reply = Reply::text(video);
    reply.contentType = "video/mp4";
    reply.chunkSize = 4 * 1024;
    server.on("GET", "/clip.mp4", reply);
    auto player = item("/clip.mp4");
    std::vector<std::shared_ptr<media::AssetResourceLoadingRequest>> reads;
    ASSERT_TRUE(waitFor([&] {
        if (reads.size() < 16) reads.push_back(read(*player, static_cast<std::int64_t>(reads.size()) * 4096, 4096));
        return !recorder->finished.empty();
    }));
    while (reads.size() < 16) reads.push_back(read(*player, static_cast<std::int64_t>(reads.size()) * 4096, 4096));
    drain();
    EXPECT_EQ(recorder->offMainThread, 0);
    EXPECT_GT(recorder->progress.size(), 1u) << "the file came in pieces";
    for (std::size_t i = 0; i < reads.size(); ++i) {
        ASSERT_TRUE(reads[i]->isFinished()) << i;
        EXPECT_EQ(reads[i]->dataRequest()->received(), slice(video, i * 4096, 4096)) << i;
    }
    EXPECT_EQ(player->pendingRequestCount(), 0u);

    // A broken download reports its failure there too.
    recorder = std::make_shared<RecordingItemDelegate>();
    Reply cut = Reply::text(video);
    cut.closeAfterBytes = 10000;
    server.on("GET", "/cut.mp4", cut);
    auto broken = item("/cut.mp4");
    auto waiting = read(*broken, 60000, 100);
    ASSERT_TRUE(waitFor([&] { return recorder->error.has_value(); }));
    EXPECT_EQ(recorder->offMainThread, 0);
    EXPECT_TRUE(waiting->isFinished() && waiting->error());
}

TEST_F(CachingPlayerItemTest, AnErrorStatusIsNeverServedAsMedia) {
    for (int status : {404, 500}) {
        recorder = std::make_shared<RecordingItemDelegate>();
        server.on("GET", "/gone.mp4", Reply::text("<html>not here</html>", status));
        auto player = item("/gone.mp4");
        auto waiting = read(*player, 0, 100);
        ASSERT_TRUE(waitFor([&] { return waiting->isFinished(); })) << status;
        drain();
        EXPECT_TRUE(waiting->error()) << status;
        EXPECT_TRUE(waiting->dataRequest()->received().empty());
        EXPECT_EQ(recorder->events, std::vector<std::string>{"failed"}) << status;
        ASSERT_TRUE(recorder->error);
        EXPECT_EQ(recorder->error->statusCode, status);
        EXPECT_EQ(player->status(), media::PlayerItem::Status::failed);
        // A later read fails at once instead of waiting for ever.
        auto later = read(*player, 0, 10);
        drain();
        EXPECT_TRUE(later->isFinished() && later->error());
    }
}

TEST_F(CachingPlayerItemTest, ADroppedConnectionKeepsThePartButNeverReportsItComplete) {
    Reply cut = Reply::text(video);
    cut.closeAfterBytes = 20 * 1024;
    server.on("GET", "/clip.mp4", cut);
    auto player = item("/clip.mp4");
    auto tail = read(*player, 50000, 1000);
    ASSERT_TRUE(waitFor([&] { return tail->isFinished(); }));
    drain();
    EXPECT_TRUE(tail->error());
    EXPECT_EQ(std::count(recorder->events.begin(), recorder->events.end(), "failed"), 1);
    EXPECT_TRUE(recorder->finished.empty());
    ASSERT_TRUE(player->mediaData());
    EXPECT_LE(player->mediaData()->size(), 20u * 1024);
    EXPECT_LT(player->mediaData()->size(), video.size());
    // What came is still served; what did not fails.
    auto head = read(*player, 0, 100);
    auto rest = read(*player, 30000, 100);
    drain();
    EXPECT_EQ(head->dataRequest()->received(), slice(video, 0, 100));
    EXPECT_FALSE(head->error());
    EXPECT_TRUE(rest->error());
}

TEST_F(CachingPlayerItemTest, ReleasingTheItemStopsTheDownloadAndItsReports) {
    Reply slow = Reply::text(video);
    slow.chunkSize = 1024;
    slow.chunkDelay = 0.05;
    server.on("GET", "/clip.mp4", slow);
    auto player = item("/clip.mp4");
    ASSERT_TRUE(waitFor([&] { return !recorder->progress.empty(); }));
    const auto reportsSoFar = recorder->progress.size();
    const auto eventsSoFar = recorder->events.size();
    player.reset();
    for (int i = 0; i < 20; ++i) drain();
    EXPECT_EQ(recorder->progress.size(), reportsSoFar);
    EXPECT_EQ(recorder->events.size(), eventsSoFar);
    EXPECT_TRUE(waitFor([] { return net::Session::shared().tasks().empty(); }));
}

TEST_F(CachingPlayerItemTest, BytesInMemoryAreServedWithoutADownloadAndStallsAreReported) {
    auto bytes = slice(video, 0, 4096);
    auto player = CachingPlayerItem::create(bytes, "video/mp4", "mp4");
    player->setDelegate(recorder);
    auto part = player->urlAsset()->resourceLoader().load(100, 200, true);
    drain();
    ASSERT_TRUE(part->isFinished());
    EXPECT_EQ(part->dataRequest()->received(), slice(video, 100, 200));
    EXPECT_EQ(part->contentInformationRequest()->contentLength, 4096);
    EXPECT_EQ(part->contentInformationRequest()->contentType, "video/mp4");
    EXPECT_EQ(recorder->events, std::vector<std::string>{"ready"});
    EXPECT_EQ(server.requests().size(), 0u);
    foundation::NotificationCenter::defaultCenter().post(media::PlayerItem::playbackStalledNotification, player.get());
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"ready", "stalled"}));
}

}  // namespace
}  // namespace kartova::test

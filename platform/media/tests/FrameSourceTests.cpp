#include "media/AssetImageGenerator.hpp"
#include "media/JpegWriter.hpp"
#include "media/tests/GeneratedVideo.hpp"

#include "support/KartovaTest.hpp"
#include "ui/images/Image.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <mutex>

namespace kartova::media {
namespace {

/// Which generated frame an image is, from the brightness at a point of its bright half.
int frameIndex(const ui::Image& image, int x, int y) {
    const double level = image.pixel(x, y).red * 255.0;
    return static_cast<int>(std::lround(level / (kLumaStep * 255.0 / 219.0)));
}

class FrameSourceTest : public test::KartovaTest {
protected:
    std::filesystem::path video(int frames, int fps, int clockwise = 0) {
        auto path = makeTempDir("videos") / ("clip" + std::to_string(clockwise) + ".mp4");
        writeVideo(path, frames, fps, clockwise);
        return path;
    }
};

TEST_F(FrameSourceTest, AGeneratedVideoGivesTheFrameOnScreenAtEachAskedTime) {
    std::string error;
    auto asset = FileVideoAsset::open(video(20, 10), &error);
    ASSERT_NE(asset, nullptr) << error;
    EXPECT_FLOAT_EQ(asset->nominalFrameRate(), 10.0f);
    EXPECT_DOUBLE_EQ(asset->duration().seconds(), 2.0);
    EXPECT_EQ(asset->naturalSize(), (ui::Size{kWidth, kHeight}));
    EXPECT_TRUE(asset->preferredTransform().isIdentity());

    auto generator = AssetImageGenerator::create(asset);
    struct Case {
        double seconds;
        int frame;
    };
    // Forward, then back across key frames, then to the very end.
    const Case cases[] = {{0.0, 0}, {0.1, 1}, {0.25, 2}, {0.7, 7}, {0.5, 5}, {1.3, 13}, {0.05, 0}, {1.95, 19}, {2.0, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        MediaTime actual;
        auto image = generator->copyImage(MediaTime::fromSeconds(c.seconds, 1'000'000'000), &actual, &error);
        ASSERT_NE(image, nullptr) << error;
        EXPECT_EQ(image->pixelWidth(), kWidth);
        EXPECT_EQ(frameIndex(*image, kWidth / 2, kHeight / 4), c.frame);
        EXPECT_NEAR(image->pixel(kWidth / 2, kHeight * 3 / 4).red, 0.0, 0.03);
        EXPECT_NEAR(actual.seconds(), c.frame / 10.0, 1e-9);
    }
    EXPECT_EQ(generator->copyImage(MediaTime::fromSeconds(2.05, 1000), nullptr, &error), nullptr) << "past the end";
    EXPECT_EQ(generator->copyImage(MediaTime{-1, 10}, nullptr, &error), nullptr);
}

TEST_F(FrameSourceTest, EveryFrameIsAnsweredInOrderAndWrittenAsJpeg) {
    auto asset = FileVideoAsset::open(video(12, 6));
    ASSERT_NE(asset, nullptr);
    const auto fps = asset->nominalFrameRate();
    const int n = static_cast<int>(fps * static_cast<float>(asset->duration().seconds()));
    ASSERT_EQ(n, 12);
    std::vector<MediaTime> times;
    for (int i = 0; i <= n; ++i) times.push_back(MediaTime::fromSeconds(i / static_cast<double>(fps), 1'000'000'000));

    const auto dir = makeTempDir("frames");
    std::mutex mutex;
    std::vector<std::pair<int, double>> answers;  // frame index, actual seconds
    auto generator = AssetImageGenerator::create(asset);
    generator->appliesPreferredTrackTransform = true;
    generator->generateImagesAsynchronously(times, [&](MediaTime requested, auto image, MediaTime actual,
                                                       AssetImageGenerator::Result result, const auto&) {
        ASSERT_EQ(result, AssetImageGenerator::Result::succeeded);
        const auto index = std::find(times.begin(), times.end(), requested) - times.begin();
        ASSERT_TRUE(writeJpeg(*image, dir / ("clip-" + std::to_string(index) + ".jpg")));
        std::lock_guard lock(mutex);
        answers.emplace_back(frameIndex(*image, 10, 10), actual.seconds());
    });
    ASSERT_TRUE(runUntil([&] {
        std::lock_guard lock(mutex);
        return answers.size() == times.size();
    }, 30));
    for (int i = 0; i <= n; ++i) {
        EXPECT_EQ(answers[i].first, std::min(i, n - 1)) << "time " << i << " (the end shows the last frame)";
        auto written = ui::Image::fromFile(dir / ("clip-" + std::to_string(i) + ".jpg"));
        ASSERT_NE(written, nullptr) << i;
        EXPECT_EQ(written->pixelWidth(), kWidth);
        EXPECT_EQ(frameIndex(*written, 10, 10), answers[i].first) << "the JPEG keeps the frame";
    }
}

TEST_F(FrameSourceTest, TheTracksTransformTurnsFramesUpright) {
    auto asset = FileVideoAsset::open(video(3, 10, 90));
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->naturalSize(), (ui::Size{kWidth, kHeight}));
    EXPECT_EQ(asset->preferredTransform(), quarterTurnTransform(90, {kWidth, kHeight}));

    auto generator = AssetImageGenerator::create(asset);
    auto stored = generator->copyImage(MediaTime::zero());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->pixelWidth(), kWidth);

    generator->appliesPreferredTrackTransform = true;
    auto upright = generator->copyImage(MediaTime::fromSeconds(0.2, 600));
    ASSERT_NE(upright, nullptr);
    EXPECT_EQ(upright->pixelWidth(), kHeight);
    EXPECT_EQ(upright->pixelHeight(), kWidth);
    // A clockwise quarter turn moves the bright top half to the right.
    EXPECT_EQ(frameIndex(*upright, kHeight * 3 / 4, kWidth / 2), 2);
    EXPECT_NEAR(upright->pixel(kHeight / 4, kWidth / 2).red, 0.0, 0.03);
}

// A width whose picture rows are not a whole number of the scaler's blocks: every row lands where
// it belongs (the top half bright, the bottom black, to the right edge and the last row).
TEST_F(FrameSourceTest, AFrameOfAnAwkwardWidthKeepsItsRowsInPlace) {
    constexpr int width = 90, height = 48;
    auto path = makeTempDir("videos") / "awkward.mp4";
    writeVideo(path, 3, 10, 0, width, height);
    std::string error;
    auto asset = FileVideoAsset::open(path, &error);
    ASSERT_NE(asset, nullptr) << error;
    auto image = AssetImageGenerator::create(asset)->copyImage(MediaTime::fromSeconds(0.2, 1000), nullptr, &error);
    ASSERT_NE(image, nullptr) << error;
    ASSERT_EQ(image->pixelWidth(), width);
    ASSERT_EQ(image->pixelHeight(), height);
    for (const int x : {2, width / 2, width - 3}) {
        for (const int y : {2, height / 4, height / 2 - 3}) {
            EXPECT_EQ(frameIndex(*image, x, y), 2) << x << "," << y;
        }
        for (const int y : {height / 2 + 3, height * 3 / 4, height - 1}) {
            EXPECT_NEAR(image->pixel(x, y).red, 0.0, 0.03) << x << "," << y;
        }
    }
}

TEST_F(FrameSourceTest, EmptyZeroLengthAndMissingFilesFailCleanly) {
    const auto dir = makeTempDir("bad");
    std::ofstream(dir / "empty.mp4").close();
    std::ofstream(dir / "text.mp4") << "not a video at all";
    for (const char* name : {"empty.mp4", "text.mp4", "missing.mp4"}) {
        std::string error;
        EXPECT_EQ(FileVideoAsset::open(dir / name, &error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    EXPECT_EQ(FileVideoAsset::open(dir, nullptr), nullptr) << "a folder";

    // A well-formed container holding no frame at all has nothing to show.
    const auto zero = dir / "zero.mp4";
    writeVideo(zero, 0, 10);
    ASSERT_GT(std::filesystem::file_size(zero), 0u);
    std::string error;
    EXPECT_EQ(FileVideoAsset::open(zero, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(FrameSourceTest, ScriptedFailuresAndCancellationAreAnsweredPerTime) {
    const auto red = ui::Image::filled({4, 4}, ui::Color(1, 0, 0, 1));
    const auto blue = ui::Image::filled({4, 4}, ui::Color(0, 0, 1, 1));
    auto asset = std::make_shared<ScriptedVideoAsset>(
        std::vector<ScriptedVideoAsset::Frame>{{MediaTime{0, 10}, red}, {MediaTime{5, 10}, blue}}, MediaTime{10, 10}, 2.0f);
    asset->failAt(MediaTime{3, 10});

    std::mutex mutex;
    std::vector<AssetImageGenerator::Result> results;
    std::vector<double> actuals;
    auto generator = AssetImageGenerator::create(asset);
    generator->generateImagesAsynchronously({MediaTime{1, 10}, MediaTime{3, 10}, MediaTime{7, 10}, MediaTime{11, 10}},
                                            [&](MediaTime, auto, MediaTime actual, auto result, const auto&) {
                                                std::lock_guard lock(mutex);
                                                results.push_back(result);
                                                actuals.push_back(actual.seconds());
                                            });
    ASSERT_TRUE(runUntil([&] {
        std::lock_guard lock(mutex);
        return results.size() == 4;
    }, 30));
    using R = AssetImageGenerator::Result;
    EXPECT_EQ(results, (std::vector<R>{R::succeeded, R::failed, R::succeeded, R::failed}));
    EXPECT_DOUBLE_EQ(actuals[2], 0.5);

    auto blocked = std::make_shared<std::mutex>();
    blocked->lock();  // holds the generator's queue until the cancel is in
    results.clear();
    generator->generateImagesAsynchronously({MediaTime{0, 1}}, [blocked](auto, auto, auto, auto, const auto&) {
        std::lock_guard hold(*blocked);
    });
    generator->generateImagesAsynchronously({MediaTime{0, 1}, MediaTime{1, 2}}, [&](auto, auto, auto, auto result, const auto&) {
        std::lock_guard lock(mutex);
        results.push_back(result);
    });
    generator->cancelAllImageGeneration();
    blocked->unlock();
    ASSERT_TRUE(runUntil([&] {
        std::lock_guard lock(mutex);
        return results.size() == 2;
    }, 30));
    EXPECT_EQ(results, (std::vector<R>{R::cancelled, R::cancelled}));

    std::string error;
    EXPECT_EQ(AssetImageGenerator::create(ScriptedVideoAsset::withoutTracks())->copyImage(MediaTime::zero(), nullptr, &error),
              nullptr);
    EXPECT_EQ(error, "The asset has no video track");
}

}  // namespace
}  // namespace kartova::media

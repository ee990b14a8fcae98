#include "media/VideoWriter.hpp"

#include "support/KartovaTest.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace kartova::media {
namespace {

constexpr int kWriterSide = 64;

// A moving diagonal pattern: detail enough that the quantiser changes the size.
void paintPattern(int index, VideoFramePlanes& planes) {
    for (int y = 0; y < planes.height; ++y) {
        for (int x = 0; x < planes.width; ++x) planes.y[y * planes.yStride + x] = static_cast<std::uint8_t>(16 + ((x * 7 + y * 3 + index * 5) % 200));
    }
    for (int y = 0; y < planes.height / 2; ++y) {
        for (int x = 0; x < planes.width / 2; ++x) {
            planes.u[y * planes.uStride + x] = static_cast<std::uint8_t>(64 + (x + index) % 128);
            planes.v[y * planes.vStride + x] = static_cast<std::uint8_t>(64 + (y + index) % 128);
        }
    }
}

std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The positions of the key frames in the file's packets.
std::vector<int> keyFrames(const std::filesystem::path& path) {
    std::vector<int> found;
    AVFormatContext* in = nullptr;
    if (avformat_open_input(&in, path.c_str(), nullptr, nullptr) < 0) return found;
    AVPacket* packet = av_packet_alloc();
    for (int i = 0; av_read_frame(in, packet) >= 0; ++i) {
        if (packet->flags & AV_PKT_FLAG_KEY) found.push_back(i);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&in);
    return found;
}

class VideoWriterTest : public test::KartovaTest {
protected:
    std::filesystem::path write(const std::string& name, const VideoEncoding& encoding, int frames = 24) {
        const auto path = makeTempDir("videos") / name;
        std::string error;
        EXPECT_TRUE(writeVideo(path, frames, 12, kWriterSide, kWriterSide, paintPattern, encoding, &error)) << error;
        return path;
    }
};

TEST_F(VideoWriterTest, BitExactFilesCarryNoVersionTagsAndRepeatByteForByte) {
    VideoEncoding exact;
    exact.bitExact = true;
    const auto first = bytesOf(write("a.mp4", exact));
    const auto second = bytesOf(write("b.mp4", exact));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.find("Lavf"), std::string::npos);
    EXPECT_EQ(first.find("Lavc"), std::string::npos);
    // Without it the muxer signs the file with its version.
    EXPECT_NE(bytesOf(write("c.mp4", VideoEncoding{})).find("Lavf"), std::string::npos);
}

TEST_F(VideoWriterTest, KeyFramesComeAtTheAskedInterval) {
    VideoEncoding everySecond;
    everySecond.keyFrameInterval = 12;
    EXPECT_EQ(keyFrames(write("second.mp4", everySecond, 36)), (std::vector<int>{0, 12, 24}));
    EXPECT_EQ(keyFrames(write("default.mp4", VideoEncoding{}, 12)), (std::vector<int>{0, 5, 10}));
}

TEST_F(VideoWriterTest, ACoarserQuantiserMakesASmallerFile) {
    VideoEncoding fine;
    VideoEncoding coarse;
    coarse.quantiser = 12;
    EXPECT_LT(bytesOf(write("coarse.mp4", coarse)).size(), bytesOf(write("fine.mp4", fine)).size());
}

TEST_F(VideoWriterTest, AnEncodingOutOfRangeIsRefused) {
    struct Case {
        int keyFrameInterval;
        int quantiser;
    };
    for (const auto& c : {Case{0, 2}, Case{5, 0}, Case{5, 32}}) {
        SCOPED_TRACE(std::to_string(c.keyFrameInterval) + "/" + std::to_string(c.quantiser));
        VideoEncoding encoding;
        encoding.keyFrameInterval = c.keyFrameInterval;
        encoding.quantiser = c.quantiser;
        const auto path = makeTempDir("videos") / "bad.mp4";
        std::string error;
        EXPECT_FALSE(writeVideo(path, 4, 12, kWriterSide, kWriterSide, paintPattern, encoding, &error));
        EXPECT_EQ(error, "bad video encoding");
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

}  // namespace
}  // namespace kartova::media

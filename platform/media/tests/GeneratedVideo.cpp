#include "media/tests/GeneratedVideo.hpp"

#include "media/VideoWriter.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace kartova::media {

void writeVideo(const std::filesystem::path& path, int frames, int fps, int clockwise, int width, int height) {
    std::string error;
    const bool written = writeVideo(
        path, frames, fps, width, height,
        [width, height](int i, VideoFramePlanes& planes) {
            for (int y = 0; y < height; ++y) {
                std::memset(planes.y + y * planes.yStride, y < height / 2 ? 16 + i * kLumaStep : 16, width);
            }
            for (int y = 0; y < height / 2; ++y) {
                std::memset(planes.u + y * planes.uStride, 128, width / 2);
                std::memset(planes.v + y * planes.vStride, 128, width / 2);
            }
        },
        clockwise, &error);
    ASSERT_TRUE(written) << error;
}

}  // namespace kartova::media

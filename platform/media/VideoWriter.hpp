#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace kartova::media {

/// One frame's planes to paint: full-size luma, half-size chroma (4:2:0), each row `stride` bytes.
struct VideoFramePlanes {
    std::uint8_t* y = nullptr;
    std::uint8_t* u = nullptr;
    std::uint8_t* v = nullptr;
    int yStride = 0;
    int uStride = 0;
    int vStride = 0;
    int width = 0;
    int height = 0;
};

using VideoFramePainter = std::function<void(int index, VideoFramePlanes& planes)>;

/// Writes an MPEG-4 video of `frames` frames at `fps` with FFmpeg's libraries, each painted by
/// `paint`, with a display rotation of `clockwise` degrees. Width and height must be even. False
/// (with `error`) when the file cannot be made.
bool writeVideo(const std::filesystem::path& path, int frames, int fps, int width, int height, const VideoFramePainter& paint,
                int clockwise = 0, std::string* error = nullptr);

}  // namespace kartova::media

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

/// How a video is encoded.
struct VideoEncoding {
    /// Frames from one key frame to the next (few by default, so seeking to an exact time has to
    /// decode past a key frame).
    int keyFrameInterval = 5;
    /// The fixed MPEG-4 quantiser, 2 (finest) to 31.
    int quantiser = 2;
    /// Display rotation in degrees, clockwise.
    int clockwise = 0;
    /// Leaves the encoder's and muxer's version tags out of the file, so the same frames give
    /// the same bytes whatever FFmpeg build wrote them (for files kept in the repository).
    bool bitExact = false;
};

/// Writes an MPEG-4 video of `frames` frames at `fps` with FFmpeg's libraries, each painted by
/// `paint`, with a display rotation of `clockwise` degrees. Width and height must be even. False
/// (with `error`) when the file cannot be made.
bool writeVideo(const std::filesystem::path& path, int frames, int fps, int width, int height, const VideoFramePainter& paint,
                int clockwise = 0, std::string* error = nullptr);
/// The same, encoded as `encoding` says.
bool writeVideo(const std::filesystem::path& path, int frames, int fps, int width, int height, const VideoFramePainter& paint,
                const VideoEncoding& encoding, std::string* error = nullptr);

}  // namespace kartova::media

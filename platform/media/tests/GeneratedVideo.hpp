#pragma once

#include <filesystem>

namespace kartova::media {

inline constexpr int kWidth = 64;
inline constexpr int kHeight = 48;
/// Frame i has its top half at this luma step above black; its bottom half is black.
inline constexpr int kLumaStep = 10;

/// Writes an MPEG-4 video of `frames` frames at `fps` with FFmpeg's libraries, each frame
/// recognisable by its top half's brightness, with a display rotation of `clockwise` degrees.
void writeVideo(const std::filesystem::path& path, int frames, int fps, int clockwise = 0, int width = kWidth,
                int height = kHeight);

}  // namespace kartova::media

#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kartova::media {

/// The media a fresh phone's library holds here, drawn by code so every run has the same ones:
/// pictures of a market day in several shapes (landscape, portrait, square, panorama) and a
/// short video of a basket filling, newest first by their files' times.
struct SampleMedium {
    std::string name;
    int width = 0;
    int height = 0;
    bool video = false;
};

/// What writeSamplePhotoLibrary writes, newest first.
const std::vector<SampleMedium>& samplePhotoLibrary();

/// Writes the sample media into `folder` (made when missing), each with a creation time a
/// minute older than the one before; false (with `error`) when a file cannot be written.
bool writeSamplePhotoLibrary(const std::filesystem::path& folder, std::string* error = nullptr);

}  // namespace kartova::media

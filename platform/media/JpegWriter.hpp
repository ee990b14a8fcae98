#pragma once

#include "ui/core/UiForward.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kartova::media {

/// The encoder's default quality, as an image destination uses it.
inline constexpr int kDefaultJpegQuality = 85;

/// JPEG bytes of the image (libjpeg-turbo); empty on failure.
std::vector<std::uint8_t> encodeJpeg(const ui::Image& image, int quality = kDefaultJpegQuality);
/// Writes the image as one JPEG file; false (with `error`) when it cannot be encoded or written.
bool writeJpeg(const ui::Image& image, const std::filesystem::path& path, int quality = kDefaultJpegQuality,
               std::string* error = nullptr);

}  // namespace kartova::media

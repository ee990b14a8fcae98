#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace kartova::ui {

/// The pixel width and height a PNG, JPEG or GIF header gives, read without decoding the
/// picture (a photo library lists the sizes of pictures it does not show); none for other bytes.
std::optional<std::pair<int, int>> pictureSizeOf(std::span<const std::uint8_t> bytes);

}  // namespace kartova::ui

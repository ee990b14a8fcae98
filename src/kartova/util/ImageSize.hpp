#pragma once

#include <optional>
#include <string_view>

namespace kartova {

/// Product image sizes; the text of each is its path word. `automatic` (text "nil") stands for
/// "from the screen's scale" and is resolved before it reaches a path.
enum class ImageSize { small, medium, large, extra_small, extra_large, orig, automatic };

std::string_view toString(ImageSize size);
std::optional<ImageSize> imageSizeFromString(std::string_view text);

}  // namespace kartova

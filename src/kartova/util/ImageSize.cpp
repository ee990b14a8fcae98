#include "kartova/util/ImageSize.hpp"

#include <array>
#include <utility>

namespace kartova {

namespace {

constexpr std::array<std::pair<ImageSize, std::string_view>, 7> kNames{{
    {ImageSize::small, "small"},
    {ImageSize::medium, "medium"},
    {ImageSize::large, "large"},
    {ImageSize::extra_small, "extra_small"},
    {ImageSize::extra_large, "extra_large"},
    {ImageSize::orig, "orig"},
    {ImageSize::automatic, "nil"},
}};

}  // namespace

std::string_view toString(ImageSize size) {
    for (const auto& [value, name] : kNames) {
        if (value == size) return name;
    }
    return "nil";
}

std::optional<ImageSize> imageSizeFromString(std::string_view text) {
    for (const auto& [value, name] : kNames) {
        if (name == text) return value;
    }
    return std::nullopt;
}

}  // namespace kartova

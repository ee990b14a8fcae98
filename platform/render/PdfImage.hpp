#pragma once

#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

namespace kartova::render {

/// Largest PDF accepted.
inline constexpr std::uintmax_t kMaxPdfSize = 64u << 20;

/// Page 1 of a PDF drawn on a transparent image of `size` points (the page stretched to it;
/// nullopt: the page's media box size) at `scale` pixels per point (0: the screen's). nullptr,
/// with one log line, when the bytes are no PDF, have no page or are too large.
std::shared_ptr<ui::Image> imageFromPdfData(std::span<const std::uint8_t> bytes,
                                            std::optional<ui::Size> size = std::nullopt, double scale = 0);
std::shared_ptr<ui::Image> imageFromPdfFile(const std::filesystem::path& path,
                                            std::optional<ui::Size> size = std::nullopt, double scale = 0);

}  // namespace kartova::render

#pragma once

#include "ui/core/UiForward.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>

namespace kartova::test {

/// Set to rewrite golden images from what renders now instead of comparing.
inline constexpr const char* kUpdateGoldenVariable = "KARTOVA_UPDATE_GOLDEN";

struct ImageDifference {
    bool sameSize = false;
    /// Pixels with a channel beyond the tolerance.
    std::size_t differing = 0;
    /// The largest channel difference found (0...255).
    int largest = 0;
};

/// Antialiasing and font versions move edges a little between machines: a channel may differ by
/// this much, and this share of the pixels may differ by more.
inline constexpr int kGoldenChannelTolerance = 24;
inline constexpr double kGoldenMaxDifferingShare = 0.002;

ImageDifference compareImages(const ui::Image& actual, const ui::Image& expected,
                              int channelTolerance = kGoldenChannelTolerance);

/// Whether `image` matches the PNG at `golden` within the tolerances. On a mismatch (or a
/// missing golden image) this image is written to `actualDir` under the golden file's name and
/// the failure says where. With KARTOVA_UPDATE_GOLDEN set the golden image is rewritten instead.
::testing::AssertionResult matchesGolden(const ui::Image& image, const std::filesystem::path& golden,
                                         const std::filesystem::path& actualDir);

}  // namespace kartova::test

#pragma once

#include "ui/core/Color.hpp"
#include "ui/core/UiForward.hpp"

#include <filesystem>
#include <memory>
#include <optional>

namespace kartova::render {

struct RenderOptions {
    /// Pixels per point; 0: the main screen's scale.
    double scale = 0;
    /// What is on screen now: every layer's presentation values at the main clock's time,
    /// instead of its model values.
    bool presentation = false;
    /// Filled under everything; none leaves undrawn pixels transparent.
    std::optional<ui::Color> background;
};

/// Draws a layer tree into an image of the root's bounds at the options' scale. The root is
/// drawn in its own bounds coordinates: its position and transform are ignored, and so is its
/// hidden flag (a window not yet shown still renders). Every other layer draws its background,
/// contents, own drawing (shape, gradient, text layers and view drawing), sublayers in z order,
/// then border, with corner clipping, shadow, opacity, transform and mask. nullptr when the
/// bounds are empty or larger than an image may be.
std::shared_ptr<ui::Image> renderLayer(const ui::Layer& root, const RenderOptions& options = {});
/// Lays the view out if it needs it, then draws its layer tree.
std::shared_ptr<ui::Image> renderView(ui::View& view, const RenderOptions& options = {});
/// The whole screen: every visible window at its frame, lower window levels first (the
/// application's windows, then banners, alerts and the keyboard window).
std::shared_ptr<ui::Image> renderScreen(const RenderOptions& options = {});
/// What the view shows now (presentation values, transparent background) at `scale`
/// (0: the screen's).
std::shared_ptr<ui::Image> snapshot(ui::View& view, double scale = 0);

/// Writes the image as PNG (atomically); false on failure.
bool writePng(const ui::Image& image, const std::filesystem::path& path);

}  // namespace kartova::render

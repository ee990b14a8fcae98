#pragma once

#include "render/detail/CairoSupport.hpp"

#include <cstdint>

namespace kartova::render::detail {

/// Blurs an 8-bit alpha plane in place with three box passes per axis (close to a Gaussian of
/// `sigma` pixels), only within the rows and columns [x0, x1) x [y0, y1).
void blurAlpha(std::uint8_t* data, int stride, int x0, int y0, int x1, int y1, double sigma);

/// The alpha of a group pattern (from cairo_pop_group on an image target) blurred by `sigma`
/// device pixels, as an A8 surface placed like the group and only as large as the shadow (the
/// group's drawn part and the blur's spread); nullptr when the group is empty or not an image.
SurfacePtr blurredAlphaOf(cairo_pattern_t* group, double sigma);

/// Blurs the premultiplied ARGB32 pixels of `surface` (an image surface) in place within the
/// device rectangle [x0, x1) x [y0, y1), clamped to the surface: what shows through a frosted
/// glass.
void blurImageRegion(cairo_surface_t* surface, int x0, int y0, int x1, int y1, double sigma);

}  // namespace kartova::render::detail

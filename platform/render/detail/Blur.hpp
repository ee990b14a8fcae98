#pragma once

#include "render/detail/CairoSupport.hpp"

#include <cstdint>

namespace kartova::render::detail {

/// What a blur takes in beyond the region it blurs: nothing (a shadow spreads into the clear
/// around what casts it), or the region's edge pixels going on (a frosted glass over a page that
/// goes on under the glass's edges, or ends at the screen's).
enum class BlurEdges { clear, extended };

/// Blurs an 8-bit alpha plane in place with three box passes per axis (close to a Gaussian of
/// `sigma` pixels), only within the rows and columns [x0, x1) x [y0, y1).
void blurAlpha(std::uint8_t* data, int stride, int x0, int y0, int x1, int y1, double sigma,
               BlurEdges edges = BlurEdges::clear);

/// The alpha of a group pattern (from cairo_pop_group on an image target) blurred by `sigma`
/// device pixels, as an A8 surface placed like the group and only as large as the shadow (the
/// group's drawn part and the blur's spread); nullptr when the group is empty or not an image.
SurfacePtr blurredAlphaOf(cairo_pattern_t* group, double sigma);

/// Blurs the premultiplied ARGB32 pixels of `surface` (an image surface) in place within the
/// device rectangle [x0, x1) x [y0, y1), clamped to the surface: what shows through a frosted
/// glass.
void blurImageRegion(cairo_surface_t* surface, int x0, int y0, int x1, int y1, double sigma,
                     BlurEdges edges = BlurEdges::clear);

}  // namespace kartova::render::detail

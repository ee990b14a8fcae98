#pragma once

#include "ui/core/Color.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/layers/Path.hpp"

#include <cairo.h>
#include <glib-object.h>

#include <memory>

namespace kartova::render::detail {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternDeleter {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
struct GObjectDeleter {
    void operator()(gpointer p) const { g_object_unref(p); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using CairoPtr = std::unique_ptr<cairo_t, CairoDeleter>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternDeleter>;
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter>;

/// An ARGB32 surface holding the image's pixels (premultiplied, as Cairo wants them).
SurfacePtr surfaceFromImage(const ui::Image& image);
/// The surface's pixels as an image of `scale`.
std::shared_ptr<ui::Image> imageFromSurface(cairo_surface_t* surface, double scale);

cairo_matrix_t toCairo(const ui::AffineTransform& t);
void setColor(cairo_t* cr, const ui::Color& color, double alphaFactor = 1);
void appendPath(cairo_t* cr, const ui::Path& path);
/// A rectangle with its corners rounded by `radius` (clamped to half the shorter side).
void appendRoundedRect(cairo_t* cr, const ui::Rect& rect, double radius);

}  // namespace kartova::render::detail

#include "render/detail/CairoSupport.hpp"

#include "ui/images/Image.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kartova::render::detail {

SurfacePtr surfaceFromImage(const ui::Image& image) {
    const int w = image.pixelWidth(), h = image.pixelHeight();
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return surface;
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const auto& rgba = image.pixels();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
        const std::uint8_t* src = rgba.data() + std::size_t(y) * w * 4;
        for (int x = 0; x < w; ++x, src += 4) {
            const std::uint32_t a = src[3];
            const auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre(src[0]) << 16) | (pre(src[1]) << 8) | pre(src[2]);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

std::shared_ptr<ui::Image> imageFromSurface(cairo_surface_t* surface, double scale) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        std::uint8_t* dst = rgba.data() + std::size_t(y) * w * 4;
        for (int x = 0; x < w; ++x, dst += 4) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            // Most of a screen is opaque: its channels are already straight, no division needed.
            if (a == 255) {
                dst[0] = std::uint8_t(p >> 16), dst[1] = std::uint8_t(p >> 8), dst[2] = std::uint8_t(p), dst[3] = 255;
                continue;
            }
            const auto straight = [a](std::uint32_t c) {
                return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a);
            };
            dst[0] = std::uint8_t(straight((p >> 16) & 0xff));
            dst[1] = std::uint8_t(straight((p >> 8) & 0xff));
            dst[2] = std::uint8_t(straight(p & 0xff));
            dst[3] = std::uint8_t(a);
        }
    }
    return std::make_shared<ui::Image>(w, h, std::move(rgba), scale);
}

cairo_matrix_t toCairo(const ui::AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

void setColor(cairo_t* cr, const ui::Color& c, double alphaFactor) {
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * alphaFactor);
}

void appendPath(cairo_t* cr, const ui::Path& path) {
    using Kind = ui::Path::Kind;
    for (const auto& e : path.elements()) {
        switch (e.kind) {
            case Kind::moveTo: cairo_move_to(cr, e.points[0].x, e.points[0].y); break;
            case Kind::lineTo: cairo_line_to(cr, e.points[0].x, e.points[0].y); break;
            case Kind::quadCurveTo: {
                double x0 = e.points[1].x, y0 = e.points[1].y;
                if (cairo_has_current_point(cr)) cairo_get_current_point(cr, &x0, &y0);
                const ui::Point c = e.points[1], end = e.points[0];
                cairo_curve_to(cr, x0 + 2.0 / 3 * (c.x - x0), y0 + 2.0 / 3 * (c.y - y0),
                               end.x + 2.0 / 3 * (c.x - end.x), end.y + 2.0 / 3 * (c.y - end.y), end.x, end.y);
                break;
            }
            case Kind::curveTo:
                cairo_curve_to(cr, e.points[1].x, e.points[1].y, e.points[2].x, e.points[2].y, e.points[0].x,
                               e.points[0].y);
                break;
            case Kind::arc: {
                // The same sweep the path's own geometry uses: clockwise (y down) grows the angle.
                constexpr double full = 2 * ui::kPi;
                double sweep = e.endAngle - e.startAngle;
                if (e.clockwise) {
                    while (sweep < 0) sweep += full;
                    if (sweep > full) sweep = std::fmod(sweep, full);
                    cairo_arc(cr, e.points[0].x, e.points[0].y, e.radius, e.startAngle, e.startAngle + sweep);
                } else {
                    while (sweep > 0) sweep -= full;
                    if (sweep < -full) sweep = std::fmod(sweep, full);
                    cairo_arc_negative(cr, e.points[0].x, e.points[0].y, e.radius, e.startAngle,
                                       e.startAngle + sweep);
                }
                break;
            }
            case Kind::close: cairo_close_path(cr); break;
        }
    }
}

void appendRoundedRect(cairo_t* cr, const ui::Rect& rect, double radius) {
    const ui::Rect r = rect.standardized();
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    radius = std::clamp(radius, 0.0, std::min(w, h) / 2);
    if (radius <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -ui::kPi / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, ui::kPi / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, ui::kPi / 2, ui::kPi);
    cairo_arc(cr, x + radius, y + radius, radius, ui::kPi, 3 * ui::kPi / 2);
    cairo_close_path(cr);
}

}  // namespace kartova::render::detail

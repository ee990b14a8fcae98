#include "render/detail/CairoContext.hpp"

#include "render/detail/CairoSupport.hpp"
#include "render/detail/TextEngine.hpp"
#include "ui/images/Image.hpp"

#include <algorithm>

namespace kartova::render::detail {

void paintImage(cairo_t* cr, const ui::Image& image, const ui::Rect& rect, double alpha) {
    const ui::Rect r = rect.standardized();
    if (image.pixelWidth() == 0 || image.pixelHeight() == 0 || r.size.width <= 0 || r.size.height <= 0) return;
    SurfacePtr surface = surfaceFromImage(image);
    cairo_save(cr);
    cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
    cairo_clip(cr);
    cairo_translate(cr, r.origin.x, r.origin.y);
    cairo_scale(cr, r.size.width / image.pixelWidth(), r.size.height / image.pixelHeight());
    cairo_set_source_surface(cr, surface.get(), 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void CairoContext::save() {
    cairo_save(cr_);
    savedAlpha_.push_back(alpha_);
}

void CairoContext::restore() {
    if (savedAlpha_.empty()) return;  // unbalanced restore: ignore rather than corrupt the renderer's state
    cairo_restore(cr_);
    alpha_ = savedAlpha_.back();
    savedAlpha_.pop_back();
}

void CairoContext::concat(const ui::AffineTransform& transform) {
    const cairo_matrix_t m = toCairo(transform);
    cairo_transform(cr_, &m);
}

void CairoContext::setAlpha(double alpha) { alpha_ = std::clamp(alpha, 0.0, 1.0); }

void CairoContext::clipToRect(const ui::Rect& rect) {
    const ui::Rect r = rect.standardized();
    cairo_rectangle(cr_, r.origin.x, r.origin.y, r.size.width, r.size.height);
    cairo_clip(cr_);
}

void CairoContext::clipToPath(const ui::Path& path, bool evenOdd) {
    cairo_new_path(cr_);
    appendPath(cr_, path);
    cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

void CairoContext::fillRect(const ui::Rect& rect, const ui::Color& color) {
    const ui::Rect r = rect.standardized();
    cairo_rectangle(cr_, r.origin.x, r.origin.y, r.size.width, r.size.height);
    setColor(cr_, color, alpha_);
    cairo_fill(cr_);
}

void CairoContext::strokeRect(const ui::Rect& rect, const ui::Color& color, double lineWidth) {
    const ui::Rect r = rect.standardized();
    cairo_rectangle(cr_, r.origin.x, r.origin.y, r.size.width, r.size.height);
    setColor(cr_, color, alpha_);
    cairo_set_line_width(cr_, lineWidth);
    cairo_stroke(cr_);
}

void CairoContext::fillPath(const ui::Path& path, const ui::Color& color, bool evenOdd) {
    cairo_new_path(cr_);
    appendPath(cr_, path);
    cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    setColor(cr_, color, alpha_);
    cairo_fill(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

void CairoContext::strokePath(const ui::Path& path, const ui::Color& color, double lineWidth) {
    cairo_new_path(cr_);
    appendPath(cr_, path);
    setColor(cr_, color, alpha_);
    cairo_set_line_width(cr_, lineWidth);
    cairo_stroke(cr_);
}

void CairoContext::drawImage(const ui::Image& image, const ui::Rect& rect) { paintImage(cr_, image, rect, alpha_); }

void CairoContext::drawText(const ui::AttributedString& text, const ui::Rect& rect, const ui::TextDrawStyle& style) {
    if (alpha_ >= 1) {
        detail::drawText(cr_, text, rect, style);
        return;
    }
    cairo_push_group(cr_);
    detail::drawText(cr_, text, rect, style);
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, alpha_);
}

}  // namespace kartova::render::detail

#pragma once

#include "ui/core/GraphicsContext.hpp"

#include <cairo.h>

namespace kartova::render::detail {

/// The drawing context of views drawn by the renderer: Cairo underneath. Alpha set with
/// setAlpha multiplies every fill, stroke, image and text until the matching restore.
class CairoContext final : public ui::GraphicsContext {
public:
    explicit CairoContext(cairo_t* cr) : cr_(cr) {}

    void save() override;
    void restore() override;
    void concat(const ui::AffineTransform& transform) override;
    void setAlpha(double alpha) override;
    void clipToRect(const ui::Rect& rect) override;
    void clipToPath(const ui::Path& path, bool evenOdd) override;
    void fillRect(const ui::Rect& rect, const ui::Color& color) override;
    void strokeRect(const ui::Rect& rect, const ui::Color& color, double lineWidth) override;
    void fillPath(const ui::Path& path, const ui::Color& color, bool evenOdd) override;
    void strokePath(const ui::Path& path, const ui::Color& color, double lineWidth) override;
    void drawImage(const ui::Image& image, const ui::Rect& rect) override;
    void drawText(const ui::AttributedString& text, const ui::Rect& rect, const ui::TextDrawStyle& style) override;

private:
    cairo_t* cr_;
    double alpha_ = 1;
    std::vector<double> savedAlpha_;
};

/// Draws the image stretched into `rect`, with `alpha`.
void paintImage(cairo_t* cr, const ui::Image& image, const ui::Rect& rect, double alpha = 1);

}  // namespace kartova::render::detail

#pragma once

#include "ui/core/AttributedString.hpp"
#include "ui/core/GraphicsContext.hpp"

#include <cairo.h>

namespace kartova::render::detail {

/// What a block of text takes once laid out with Pango.
struct TextBlock {
    /// The shown lines' extent (the widest line, the lines' total height).
    ui::Size size;
    int lineCount = 0;
    /// Lines cut off by the line limit, or an ellipsis put in.
    bool truncated = false;
};

/// Lays `text` out at `width` (<= 0: unlimited, one line per paragraph) and, for truncating
/// modes with no line limit, `height` (<= 0: unlimited).
TextBlock layOutText(const ui::AttributedString& text, const ui::TextDrawStyle& style, double width,
                     double height = 0);
/// Draws `text` laid out in `rect`, clipped to it, with the cairo source colour untouched.
void drawText(cairo_t* cr, const ui::AttributedString& text, const ui::Rect& rect, const ui::TextDrawStyle& style);

}  // namespace kartova::render::detail

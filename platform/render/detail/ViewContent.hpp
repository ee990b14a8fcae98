#pragma once

#include "ui/core/UiForward.hpp"

#include <cairo.h>

namespace kartova::render::detail {

/// Draws what a view shows beyond its layer: its own draw(rect), with a drawing context
/// current, in its bounds coordinates. The one place that knows view types.
void drawViewContent(cairo_t* cr, ui::View& view);

}  // namespace kartova::render::detail

#pragma once

#include "ui/core/UiForward.hpp"

#include <cairo.h>

namespace kartova::render::detail {

/// Paints a layer tree as the renderer does, in the root's bounds coordinates.
void paintLayerTree(cairo_t* cr, const ui::Layer& root, bool presentation);

}  // namespace kartova::render::detail

#pragma once

#include <cairo.h>

namespace kartova::ui {
class Layer;
}

namespace kartova::render::detail {

/// Paints a layer tree as the renderer does, in the root's bounds coordinates.
void paintLayerTree(cairo_t* cr, const ui::Layer& root, bool presentation);

}  // namespace kartova::render::detail

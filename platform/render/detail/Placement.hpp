#pragma once

#include "ui/layers/Layer.hpp"
#include "ui/views/View.hpp"

namespace kartova::render::detail {

/// Where content of `size` goes in `bounds` (edges as seen on screen, y down).
ui::Rect placeContent(ui::ContentsGravity gravity, ui::Size size, const ui::Rect& bounds);
/// The gravity that draws a view's content the way its content mode says (redraw stretches).
ui::ContentsGravity gravityFor(ui::ContentMode mode);

}  // namespace kartova::render::detail

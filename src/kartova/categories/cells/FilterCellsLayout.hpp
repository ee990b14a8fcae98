#pragma once

#include "ui/core/Geometry.hpp"

namespace kartova {

/// A frame laid out left to right, mirrored inside `width` in a right-to-left language.
ui::Rect filterCellFrame(const ui::Rect& leftToRight, ui::Float width);

}  // namespace kartova

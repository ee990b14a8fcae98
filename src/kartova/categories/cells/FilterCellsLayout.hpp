#pragma once

#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

/// A frame laid out left to right, mirrored inside `width` in a right-to-left language.
ui::Rect filterCellFrame(const ui::Rect& leftToRight, ui::Float width);
/// A filter row's container in `content` and its centred title in the container.
void addFilterTitle(ui::View& content, std::shared_ptr<ui::View>& container, std::shared_ptr<ui::Label>& title);

}  // namespace kartova

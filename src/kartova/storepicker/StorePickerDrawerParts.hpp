#pragma once

#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

namespace StorePickerDrawers {

/// The drawer's blurred background, its top corners rounded, under every other subview.
std::shared_ptr<ui::View> addBlur(ui::View& drawer);
/// The drawer's grab handle, centred at its top, in `color`.
std::shared_ptr<ui::Button> addHandle(ui::View& drawer, const ui::Color& color);

}  // namespace StorePickerDrawers

}  // namespace kartova

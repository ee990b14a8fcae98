#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// Puts the cells of Brenmoor's home page into `registry` under the nib names its view model
/// registers them by (`BrenmoorHomePageViewModel::nibName`), with the SDK's own section cells.
void registerBrenmoorHomeCellNibs(ui::ScreenRegistry& registry);

}  // namespace kartova

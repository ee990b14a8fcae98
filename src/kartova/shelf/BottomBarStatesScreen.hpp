#pragma once

#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <string>

namespace kartova {

class DefaultShelfCustomizationLayer;

/// Registers "Shelf/BottomBarStates": the shelf's bottom bar in each of its six states, one
/// under the other, as the default shelf layer sets them up.
void registerBottomBarStatesScreen(ui::ScreenRegistry& registry);
/// The same drawing of the bars a retailer's shelf layer makes, under `group`/`name`; each row
/// gets a new layer from `makeLayer`. A layer whose rich content state leaves the bar as it is
/// (`richStateHasLook` false) gets no rich content row.
void registerBottomBarStatesScreen(ui::ScreenRegistry& registry, const std::string& group, const std::string& name,
                                   std::function<std::shared_ptr<DefaultShelfCustomizationLayer>()> makeLayer,
                                   bool richStateHasLook = true);

}  // namespace kartova

#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// Registers "Elements/WidgetGallery.Labels": the marquee, promotions, comments, attributed,
/// card-number, linked and aligned labels together, for drawing and looking at.
void registerLabelGallery(ui::ScreenRegistry& registry);

}  // namespace kartova

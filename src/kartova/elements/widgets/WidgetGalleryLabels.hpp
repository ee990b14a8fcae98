#pragma once

namespace kartova::ui {
class ScreenRegistry;
}

namespace kartova {

/// Registers "Elements/WidgetGallery.Labels": the marquee, promotions, comments, attributed,
/// card-number, linked and aligned labels together, for drawing and looking at.
void registerLabelGallery(ui::ScreenRegistry& registry);

}  // namespace kartova

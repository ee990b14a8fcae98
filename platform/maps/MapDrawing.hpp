#pragma once

#include "maps/Geometry.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <span>

namespace kartova::maps {

/// Draws the map under `visible` into a `size`-point area at the context's origin: land, water,
/// parks, building blocks and streets. There are no real map tiles on this platform, so the
/// land is laid out from fixed hashes of each place (no two districts alike, the same place
/// always drawn the same); detail fades out as the map zooms out. Too far out for streets, a
/// country view (woods, towns, lakes, rivers and highways) takes over, until that too would be
/// specks and only land shows. `places` are what the map marks (stores, the shopper): they
/// stand on land, so no water or park is laid under them.
void drawMap(ui::GraphicsContext& context, const MapRect& visible, ui::Size size, std::span<const MapPoint> places = {});

/// Whether drawMap lays water at `point`, with the same marked places.
bool isWaterAt(MapPoint point, std::span<const MapPoint> places = {});

}  // namespace kartova::maps

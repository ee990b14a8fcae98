#pragma once

#include "maps/Geometry.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

namespace kartova::maps {

/// Draws the map under `visible` into a `size`-point area at the context's origin: land, water,
/// parks, building blocks and streets. There are no real map tiles on this platform, so the
/// streets and water come from one bundled neighbourhood that repeats across the world (about
/// 3 km wide at mid latitudes); detail fades out as the map zooms out. Too far out for streets,
/// a country view (the same shapes 128 times bigger: woods, towns, water and highways) takes
/// over, until that too would be specks and only land shows.
void drawMap(ui::GraphicsContext& context, const MapRect& visible, ui::Size size);

}  // namespace kartova::maps

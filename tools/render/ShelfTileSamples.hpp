#pragma once

#include "ui/core/UiForward.hpp"

#include <cstdint>
#include <string>

namespace kartova::catalog_generator {
struct Catalog;
}

namespace kartova::tools {

/// Sample products with pictures for the shelf tile and price view screens.
void registerShelfTileSamples(ui::ScreenRegistry& registry);

/// Installs the sample catalogue, with every product's picture ready under the address its tile
/// asks for (once per run), as a screen's fixture.
void installShelfTileSamples(ui::ViewController& screen);

/// The package the installed sample catalogue draws a product's picture as (0 a box, 1 a bag,
/// 2 a bottle); 0 for a product it does not hold.
std::int64_t shelfTileSamplePackage(const std::string& productId);

/// Puts a packshot of every product of a catalogue that is open as the catalogue database into
/// the picture cache, under the addresses its tiles ask for.
void cacheSamplePackshots(const catalog_generator::Catalog& catalog);
/// Caches the pictures of the catalogue's packs (its variants of more than one), each showing its
/// packages side by side, at the addresses the catalogue serves them at.
void cacheSamplePackPictures(const catalog_generator::Catalog& catalog);

/// Gives every promotion of the open catalogue database without an icon one (generated
/// promotions carry none), in the picture cache under the address the promotion names.
void cacheSamplePromotionIcons();

/// Puts one promotion icon, sharp at the largest badge a tile or a bubble draws, in the picture
/// cache under `url`.
void cacheSamplePromotionIcon(const std::string& url);

}  // namespace kartova::tools

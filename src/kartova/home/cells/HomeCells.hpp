#pragma once

#include "kartova/home/cells/BannerPromoCell.hpp"
#include "kartova/home/cells/BestSellerCell.hpp"
#include "kartova/home/cells/ContentPlayCell.hpp"
#include "kartova/home/cells/ContentPromoCell.hpp"
#include "kartova/home/cells/HeaderPromoCell.hpp"
#include "kartova/home/cells/ImageLinkCells.hpp"
#include "kartova/home/cells/KovaMembershipPromoCell.hpp"
#include "kartova/home/cells/KovaLocationCell.hpp"
#include "kartova/home/cells/KovaPromoCell.hpp"
#include "kartova/home/cells/ShelfPromoCell.hpp"
#include "ui/core/UiForward.hpp"

namespace kartova {

/// Registers the section cells under their section types' raw values.
void registerHomeSectionCells(ui::CollectionView& collectionView);
/// Puts the SDK's own section cells into `registry` as nibs of their class names
/// ("BannerPromoCell", "SharePromoCell", "ShelfPromoCell", "ContentPlayCell",
/// "MaintenanceModeCell", "ExternalUrlPromoCell"), for a retailer that registers its cells by nib.
void registerHomeCellNibs(ui::ScreenRegistry& registry);

}  // namespace kartova

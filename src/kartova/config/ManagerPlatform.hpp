#pragma once

#include "kartova/backend/KovaError.hpp"
#include "ui/core/UiForward.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The choice of a platform and the two images that stand in for product pictures: kept in
// memory and as PNG data in the "Data" store. Every function may be called from any thread.
namespace kartova::Manager {

using PlatformLoadHandler = std::function<void(bool success, std::optional<KovaError> error)>;

/// Loads and saves the whole configuration of the platform `appId` the user picked. The handler
/// runs exactly once, on the load's delivery queue: (true, none) once saved, (false, the error)
/// when the load failed, (false, code -999) when it was interrupted or there is no layer to ask.
void getPlatform(std::int64_t appId, PlatformLoadHandler handler);

/// The product placeholder: the kept image unless `update`, else the stored one, else the
/// SDK bundle's "place_holder" image. Never null.
std::shared_ptr<const ui::Image> getProductPlaceHolder(bool update);
/// The image of a product without a picture: the kept image unless `forceUpdate`, else the
/// stored one, else the theme's "Shelf.ShelfView.UnavailableProductImage", else the error
/// image (not kept). Never null.
std::shared_ptr<const ui::Image> getUnavailableProductImage(bool forceUpdate);
/// Keeps the image and stores its PNG data under "prdPlaceHolder"; an image without PNG data
/// changes nothing (logged).
void saveProductPlaceHolder(const std::shared_ptr<const ui::Image>& image);
/// Keeps the image and stores its PNG data under "prdUnavailableImage"; likewise.
void saveUnavailableProductImage(const std::shared_ptr<const ui::Image>& image);
/// Forgets the kept placeholder (not the unavailable image): the app-cache clearing calls it.
void resetProductPlaceHolderCache();

}  // namespace kartova::Manager

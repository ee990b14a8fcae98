#pragma once

#include "ui/core/UiForward.hpp"

// Whether a view's remote picture is still on its way, for whoever must wait until what a
// shopper sees is complete (a screenshot, a walk through the screens).

namespace kartova::ImageViewExtensions {

/// True while the view's current load (ImageViewExtensions::loadImage) waits for its download:
/// false once its picture or failure picture is shown, when the load was cancelled or taken from
/// the cache, and for a view that never loaded one. Main thread.
bool isWaitingForImage(ui::ImageView& view);

}  // namespace kartova::ImageViewExtensions

#pragma once

#include "ui/core/Geometry.hpp"

namespace kartova {

class ScalledView;

/// Lays an account page's carousel over the page, `size` from its corner, with cards of `item`
/// and the centre card `centreItem`. Through bounds and centre, not the frame: in a right-to-left
/// layout the carousel is mirrored by its transform, which a frame does not survive. True when the
/// carousel's size changed (its cards were laid out at the old one).
bool fitProfileCarousel(ScalledView& carousel, ui::Size size, ui::Size item, ui::Size centreItem);

}  // namespace kartova

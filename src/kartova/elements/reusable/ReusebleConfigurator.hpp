#pragma once

#include "ui/core/Geometry.hpp"

namespace kartova {

/// The tunable sizes and scales of a reusable scroll layout; owners change the fields freely.
struct ReusebleConfigurator {
    /// Scale of the item shown at mega size.
    ui::Float megaScale = 1.0;
    /// Scale of an ordinary item at the centre of the view.
    ui::Float maxScale = 0.85;
    /// Scale of an item half the view width or more from the centre.
    ui::Float minScale = 0.65;
    ui::Float megaAlpha = 1.0;
    ui::Float maxAlpha = 1.0;
    ui::Float minAlpha = 1.0;
    /// Gap between neighbouring items, in points.
    ui::Float cellHorizontalSpace = 16.0;
    /// Unscaled size of an ordinary item.
    ui::Size itemSize{400, 250};
    /// Unscaled size of the mega item.
    ui::Size itemMegaSize{400, 250};
    /// Vertical offsets from the centred position.
    ui::Float megaOffsetY = -40.0;
    ui::Float normalOffsetY = 0.0;
};

}  // namespace kartova

#pragma once

#include "ui/core/Color.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

/// Stroked vector marks that status widgets draw and animate. Every stroked layer has the given
/// stroke colour and line width and no fill; the caller owns the layer and adds it to its tree.
class ShapeUtility {
public:
    ShapeUtility() = default;

    /// A two-stroke tick inside the size inset by `padding`, round caps and joins.
    static std::shared_ptr<ui::ShapeLayer> createCheckmarkLayer(const ui::Size& size, ui::Float padding,
                                                                ui::Float lineWidth, const ui::Color& strokeColor);
    /// A plain container holding two stroke layers: the bar, then the dot.
    static std::shared_ptr<ui::ShapeLayer> createExclamationMarkLayer(const ui::Size& size, ui::Float lineWidth,
                                                                      const ui::Color& strokeColor);
    /// A full circle; only the frame's size counts. `insideFrame` shrinks the layer by the line
    /// width so the stroke stays inside the given size.
    static std::shared_ptr<ui::ShapeLayer> createCircleLayer(const ui::Rect& frame, ui::Float lineWidth,
                                                             const ui::Color& strokeColor, bool insideFrame);
    /// A closed square of side `size.width` in a layer of the whole size.
    static std::shared_ptr<ui::ShapeLayer> createSquareLayer(const ui::Size& size, ui::Float lineWidth,
                                                             const ui::Color& strokeColor);
};

}  // namespace kartova

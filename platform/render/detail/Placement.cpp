#include "render/detail/Placement.hpp"

#include <algorithm>

namespace kartova::render::detail {

ui::Rect placeContent(ui::ContentsGravity gravity, ui::Size size, const ui::Rect& bounds) {
    using G = ui::ContentsGravity;
    const ui::Rect b = bounds.standardized();
    if (gravity == G::resize || size.width <= 0 || size.height <= 0) return b;
    if (gravity == G::resizeAspect || gravity == G::resizeAspectFill) {
        const double sx = b.size.width / size.width, sy = b.size.height / size.height;
        const double s = gravity == G::resizeAspect ? std::min(sx, sy) : std::max(sx, sy);
        size = {size.width * s, size.height * s};
        gravity = G::center;
    }
    double x = b.origin.x + (b.size.width - size.width) / 2;
    double y = b.origin.y + (b.size.height - size.height) / 2;
    if (gravity == G::left || gravity == G::topLeft || gravity == G::bottomLeft) x = b.origin.x;
    if (gravity == G::right || gravity == G::topRight || gravity == G::bottomRight) x = b.maxX() - size.width;
    if (gravity == G::top || gravity == G::topLeft || gravity == G::topRight) y = b.origin.y;
    if (gravity == G::bottom || gravity == G::bottomLeft || gravity == G::bottomRight) y = b.maxY() - size.height;
    return {x, y, size.width, size.height};
}

ui::ContentsGravity gravityFor(ui::ContentMode mode) {
    using M = ui::ContentMode;
    using G = ui::ContentsGravity;
    switch (mode) {
        case M::scaleToFill:
        case M::redraw: return G::resize;
        case M::scaleAspectFit: return G::resizeAspect;
        case M::scaleAspectFill: return G::resizeAspectFill;
        case M::center: return G::center;
        case M::top: return G::top;
        case M::bottom: return G::bottom;
        case M::left: return G::left;
        case M::right: return G::right;
        case M::topLeft: return G::topLeft;
        case M::topRight: return G::topRight;
        case M::bottomLeft: return G::bottomLeft;
        case M::bottomRight: return G::bottomRight;
    }
    return G::resize;
}

}  // namespace kartova::render::detail

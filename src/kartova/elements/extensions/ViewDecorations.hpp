#pragma once

#include "kartova/util/ViewExtensions.hpp"

#include <memory>
#include <vector>

namespace kartova {

/// Edges of a view, combinable.
enum ViewEdge : unsigned { edgeTop = 1 << 0, edgeLeft = 1 << 1, edgeBottom = 1 << 2, edgeRight = 1 << 3,
                           edgeAll = edgeTop | edgeLeft | edgeBottom | edgeRight };

/// Looks of a view beyond its corners and plain shadow: named shadows, cards, borders and lines,
/// and pinning into a container. Main thread.
namespace ViewExtensions {

/// One of the named shadows; platformCard takes its values from the theme.
void dropShadow(ui::View& view, ShadowType type);
/// The theme's card shadow ("Cards.Shadow.*"): radius 8, black, offset 0, opacity 0.5 for what
/// the theme lacks or cannot be read as a number.
void addPlatformCardShadow(ui::View& view);
/// Card look: corner radius, shadow, rasterized, the corners not clipping the content.
void setCardView(ui::View& view, double radius, double shadowRadius, ui::Size offset, float shadowOpacity,
                 const ui::Color& shadowColor);
/// Thin views along the chosen edges, held by constraints (full edge length, `thickness` across),
/// in the order top, left, right, bottom.
std::vector<std::shared_ptr<ui::View>> addBorder(ui::View& view, unsigned edges, const ui::Color& color,
                                                 double thickness);
/// A 1-point line from one point to another in a shape layer under every other sublayer.
void addLine(ui::View& view, ui::Point from, ui::Point to, const ui::Color& color);
/// Adds `view` to `container` and pins the chosen edges: top and bottom to theirs, left and right
/// to the leading and trailing edges (so they swap in right-to-left layouts).
void addAsSubviewAndAlignByConstrains(const std::shared_ptr<ui::View>& view, ui::View& container, unsigned edges,
                                      ui::EdgeInsets insets);

}  // namespace ViewExtensions

}  // namespace kartova

#pragma once

#include "ui/core/Color.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/layers/Path.hpp"

#include <variant>
#include <vector>

namespace kartova::ui {

/// A value an animation can carry: whatever a layer's animatable properties hold.
/// `monostate` means "no value" (an unset from/to, or a key a layer does not know).
using AnimValue = std::variant<std::monostate, double, bool, Point, Size, Rect, Color, Transform3D, Path,
                               std::vector<Color>, std::vector<double>>;

inline bool hasValue(const AnimValue& v) { return !std::holds_alternative<std::monostate>(v); }

/// Blends two values of the same kind. Numbers, points, sizes, rectangles and colours blend
/// linearly (t may leave 0...1, as springs overshoot); transforms blend their affine parts by
/// translation, scale and rotation, other 3D terms linearly; paths blend point by point when
/// their commands match; lists blend element-wise when their lengths match. Everything else
/// (booleans, mismatched kinds or shapes) switches to `to` once t reaches 1 and shows `from`
/// before.
AnimValue interpolate(const AnimValue& from, const AnimValue& to, double t);
/// a + b for the kinds that add (numbers, points, sizes, rectangles, transforms concatenate);
/// otherwise b.
AnimValue add(const AnimValue& a, const AnimValue& b);
/// a - b for the kinds that add; otherwise a.
AnimValue subtract(const AnimValue& a, const AnimValue& b);

}  // namespace kartova::ui

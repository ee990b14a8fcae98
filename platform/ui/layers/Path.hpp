#pragma once

#include "ui/core/Geometry.hpp"

#include <vector>

namespace kartova::ui {

/// A vector path (the toolkit's bezier path) kept as its drawing commands, so that shape
/// layers can read it back, animate between paths of the same structure and render it.
class Path {
public:
    enum class Kind { moveTo, lineTo, quadCurveTo, curveTo, arc, close };

    /// One command. For `arc`: points[0] is the centre, `radius`, `startAngle`, `endAngle` and
    /// `clockwise` describe it (angles in radians, clockwise as seen with y growing downwards).
    struct Element {
        Kind kind = Kind::moveTo;
        Point points[3];
        Float radius = 0;
        Float startAngle = 0;
        Float endAngle = 0;
        bool clockwise = true;
        friend bool operator==(const Element&, const Element&) = default;
    };

    Path() = default;
    static Path rect(const Rect& r);
    static Path ovalIn(const Rect& r);
    static Path roundedRect(const Rect& r, Float cornerRadius);
    /// Corners of a rectangle, combined as flags.
    enum RectCorner : unsigned { topLeft = 1 << 0, topRight = 1 << 1, bottomLeft = 1 << 2, bottomRight = 1 << 3, allCorners = 15 };
    /// Only the `corners` rounded, each by `cornerRadius` (clamped to half the shorter side); the
    /// others square.
    static Path roundedRect(const Rect& r, unsigned corners, Float cornerRadius);
    static Path arc(const Point& center, Float radius, Float startAngle, Float endAngle, bool clockwise);

    Path& moveTo(const Point& p);
    Path& lineTo(const Point& p);
    Path& quadCurveTo(const Point& end, const Point& control);
    Path& curveTo(const Point& end, const Point& control1, const Point& control2);
    Path& addArc(const Point& center, Float radius, Float startAngle, Float endAngle, bool clockwise);
    Path& close();
    Path& append(const Path& other);

    const std::vector<Element>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    /// The end point of the last command.
    Point currentPoint() const;
    /// Bounding box of every point the path passes through (arcs by their sampled outline).
    Rect bounds() const;
    /// A polygon approximation of each subpath (curves and arcs sampled).
    std::vector<std::vector<Point>> flattened(int segmentsPerCurve = 16) const;
    /// Even-odd or non-zero containment on the flattened outline.
    bool contains(const Point& p, bool evenOdd = false) const;
    Path applying(const AffineTransform& t) const;

    /// Paths of the same commands blend point by point; otherwise the result is `to`.
    static Path interpolate(const Path& from, const Path& to, double t);
    bool sameStructure(const Path& other) const;

    friend bool operator==(const Path&, const Path&) = default;

private:
    std::vector<Element> elements_;
};

}  // namespace kartova::ui

#pragma once

#include <cmath>
#include <iosfwd>
#include <optional>
#include <utility>

namespace kartova::ui {

/// Points, as the toolkit measures them (a CGFloat is a double on every 64-bit device).
using Float = double;

struct Point {
    Float x = 0;
    Float y = 0;

    constexpr Point() = default;
    constexpr Point(Float x_, Float y_) : x(x_), y(y_) {}
    static constexpr Point zero() { return {}; }

    friend constexpr bool operator==(const Point&, const Point&) = default;
    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator*(Float s) const { return {x * s, y * s}; }
    Float distanceTo(const Point& o) const { return std::hypot(x - o.x, y - o.y); }
};

struct Size {
    Float width = 0;
    Float height = 0;

    constexpr Size() = default;
    constexpr Size(Float w, Float h) : width(w), height(h) {}
    static constexpr Size zero() { return {}; }

    friend constexpr bool operator==(const Size&, const Size&) = default;
};

struct EdgeInsets {
    Float top = 0;
    Float left = 0;
    Float bottom = 0;
    Float right = 0;

    static constexpr EdgeInsets zero() { return {}; }
    friend constexpr bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

enum class RectEdge { minX, minY, maxX, maxY };

/// A rectangle with an origin and a size. A negative width or height is allowed and normalised by
/// the operations that read edges (as the toolkit's geometry functions do).
struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    constexpr Rect(Float x, Float y, Float w, Float h) : origin(x, y), size(w, h) {}
    static constexpr Rect zero() { return {}; }
    /// The "null" rectangle that intersections without overlap return.
    static Rect null();

    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    Rect standardized() const;
    Float minX() const { return standardized().origin.x; }
    Float minY() const { return standardized().origin.y; }
    Float maxX() const { const Rect r = standardized(); return r.origin.x + r.size.width; }
    Float maxY() const { const Rect r = standardized(); return r.origin.y + r.size.height; }
    Float midX() const { return origin.x + size.width / 2; }
    Float midY() const { return origin.y + size.height / 2; }
    Float width() const { return std::abs(size.width); }
    Float height() const { return std::abs(size.height); }
    Point center() const { return {midX(), midY()}; }

    bool isNull() const;
    bool isEmpty() const;
    /// Half-open on the max edges, as the toolkit's containment test.
    bool contains(const Point& p) const;
    bool contains(const Rect& r) const;
    bool intersects(const Rect& r) const;
    Rect intersection(const Rect& r) const;
    Rect unionWith(const Rect& r) const;
    Rect offsetBy(Float dx, Float dy) const;
    /// Positive values shrink the rectangle on each side.
    Rect insetBy(Float dx, Float dy) const;
    Rect inset(const EdgeInsets& insets) const;
    /// Rounds outwards to whole points.
    Rect integral() const;
    /// Splits off `amount` from `edge`; returns {slice, remainder}.
    std::pair<Rect, Rect> divided(Float amount, RectEdge edge) const;
};

/// A 2D affine transform: [a b 0; c d 0; tx ty 1] applied to row vectors (x, y, 1).
struct AffineTransform {
    Float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(Float x, Float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(Float sx, Float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform rotation(Float radians);

    friend constexpr bool operator==(const AffineTransform&, const AffineTransform&) = default;
    bool isIdentity() const { return *this == identity(); }

    /// `this` first, then `t` (the toolkit's concatenating(t)).
    AffineTransform concatenating(const AffineTransform& t) const;
    AffineTransform translatedBy(Float x, Float y) const { return translation(x, y).concatenating(*this); }
    AffineTransform scaledBy(Float sx, Float sy) const { return scale(sx, sy).concatenating(*this); }
    AffineTransform rotatedBy(Float radians) const { return rotation(radians).concatenating(*this); }
    /// The inverse, or the transform itself when it is not invertible (as the toolkit does).
    AffineTransform inverted() const;
    bool isInvertible() const { return a * d - b * c != 0; }

    Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Size apply(const Size& s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
    /// The bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const;
};

/// A 4x4 layer transform (row-vector convention, as the toolkit's 3D transform). The view layer
/// uses the affine part plus 3D scale; the other terms are carried along, but frames, hit testing
/// and coordinate conversion read only the affine part.
struct Transform3D {
    Float m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    Float m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    Float m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    Float m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    static constexpr Transform3D identity() { return {}; }
    static Transform3D translation(Float tx, Float ty, Float tz = 0);
    static Transform3D scale(Float sx, Float sy, Float sz = 1);
    /// Rotation about the axis (x, y, z); the view layer only uses the z axis.
    static Transform3D rotation(Float radians, Float x, Float y, Float z);
    static Transform3D fromAffine(const AffineTransform& t);

    friend constexpr bool operator==(const Transform3D&, const Transform3D&) = default;
    bool isIdentity() const { return *this == identity(); }
    bool isAffine() const;
    /// The affine part (m11, m12, m21, m22, m41, m42).
    AffineTransform affine() const { return {m11, m12, m21, m22, m41, m42}; }

    /// `this` first, then `t`.
    Transform3D concatenating(const Transform3D& t) const;
    Transform3D scaledBy(Float sx, Float sy, Float sz = 1) const { return scale(sx, sy, sz).concatenating(*this); }
    Transform3D translatedBy(Float tx, Float ty, Float tz = 0) const {
        return translation(tx, ty, tz).concatenating(*this);
    }
    Transform3D rotatedBy(Float radians, Float x, Float y, Float z) const {
        return rotation(radians, x, y, z).concatenating(*this);
    }

    /// Readings the animation key paths use ("transform.scale.x", "transform.rotation.z", ...).
    Float scaleX() const { return std::hypot(m11, m12); }
    Float scaleY() const { return std::hypot(m21, m22); }
    Float rotationZ() const { return std::atan2(m12, m11); }
};

inline constexpr Float kPi = 3.14159265358979323846;

/// Equality within a tolerance, for tests and for "did anything change" checks.
bool nearlyEqual(Float a, Float b, Float epsilon = 1e-9);
bool nearlyEqual(const Point& a, const Point& b, Float epsilon = 1e-9);
bool nearlyEqual(const Rect& a, const Rect& b, Float epsilon = 1e-9);

std::ostream& operator<<(std::ostream& os, const Point& p);
std::ostream& operator<<(std::ostream& os, const Size& s);
std::ostream& operator<<(std::ostream& os, const Rect& r);
std::ostream& operator<<(std::ostream& os, const EdgeInsets& e);
std::ostream& operator<<(std::ostream& os, const AffineTransform& t);

}  // namespace kartova::ui

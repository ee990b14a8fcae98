#include "ui/core/Geometry.hpp"

#include <algorithm>
#include <limits>
#include <ostream>

namespace kartova::ui {

Rect Rect::null() {
    const Float inf = std::numeric_limits<Float>::infinity();
    return {inf, inf, 0, 0};
}

Rect Rect::standardized() const {
    Rect r = *this;
    if (r.size.width < 0) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

bool Rect::isNull() const { return std::isinf(origin.x) || std::isinf(origin.y); }

bool Rect::isEmpty() const { return isNull() || size.width == 0 || size.height == 0; }

bool Rect::contains(const Point& p) const {
    if (isEmpty()) return false;
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::contains(const Rect& r) const {
    if (isNull() || r.isNull()) return false;
    return r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() && r.maxY() <= maxY();
}

bool Rect::intersects(const Rect& r) const { return !intersection(r).isNull(); }

Rect Rect::intersection(const Rect& r) const {
    if (isNull() || r.isNull()) return null();
    const Float x0 = std::max(minX(), r.minX());
    const Float y0 = std::max(minY(), r.minY());
    const Float x1 = std::min(maxX(), r.maxX());
    const Float y1 = std::min(maxY(), r.maxY());
    if (x1 < x0 || y1 < y0) return null();
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::unionWith(const Rect& r) const {
    if (isNull()) return r.standardized();
    if (r.isNull()) return standardized();
    const Float x0 = std::min(minX(), r.minX());
    const Float y0 = std::min(minY(), r.minY());
    return {x0, y0, std::max(maxX(), r.maxX()) - x0, std::max(maxY(), r.maxY()) - y0};
}

Rect Rect::offsetBy(Float dx, Float dy) const {
    if (isNull()) return *this;
    Rect s = standardized();
    s.origin.x += dx;
    s.origin.y += dy;
    return s;
}

Rect Rect::insetBy(Float dx, Float dy) const {
    if (isNull()) return *this;
    Rect s = standardized();
    s.origin.x += dx;
    s.origin.y += dy;
    s.size.width -= 2 * dx;
    s.size.height -= 2 * dy;
    if (s.size.width < 0 || s.size.height < 0) return null();
    return s;
}

Rect Rect::inset(const EdgeInsets& e) const {
    return {origin.x + e.left, origin.y + e.top, size.width - e.left - e.right, size.height - e.top - e.bottom};
}

Rect Rect::integral() const {
    if (isNull()) return *this;
    const Rect s = standardized();
    const Float x0 = std::floor(s.minX());
    const Float y0 = std::floor(s.minY());
    return {x0, y0, std::ceil(s.maxX()) - x0, std::ceil(s.maxY()) - y0};
}

std::pair<Rect, Rect> Rect::divided(Float amount, RectEdge edge) const {
    const Rect s = standardized();
    const bool horizontal = edge == RectEdge::minX || edge == RectEdge::maxX;
    const Float extent = horizontal ? s.size.width : s.size.height;
    amount = std::clamp(amount, Float{0}, extent);
    Rect slice = s;
    Rect rest = s;
    switch (edge) {
        case RectEdge::minX:
            slice.size.width = amount;
            rest.origin.x += amount;
            rest.size.width -= amount;
            break;
        case RectEdge::maxX:
            slice.origin.x = s.maxX() - amount;
            slice.size.width = amount;
            rest.size.width -= amount;
            break;
        case RectEdge::minY:
            slice.size.height = amount;
            rest.origin.y += amount;
            rest.size.height -= amount;
            break;
        case RectEdge::maxY:
            slice.origin.y = s.maxY() - amount;
            slice.size.height = amount;
            rest.size.height -= amount;
            break;
    }
    return {slice, rest};
}

AffineTransform AffineTransform::rotation(Float radians) {
    const Float c = std::cos(radians);
    const Float s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
}

AffineTransform AffineTransform::concatenating(const AffineTransform& t) const {
    return {a * t.a + b * t.c,         a * t.b + b * t.d,         c * t.a + d * t.c,
            c * t.b + d * t.d,         tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::inverted() const {
    const Float det = a * d - b * c;
    if (det == 0) return *this;
    const Float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
}

Rect AffineTransform::apply(const Rect& r) const {
    if (r.isNull()) return r;
    const Rect s = r.standardized();
    const Point corners[4] = {apply(Point{s.minX(), s.minY()}), apply(Point{s.maxX(), s.minY()}),
                              apply(Point{s.minX(), s.maxY()}), apply(Point{s.maxX(), s.maxY()})};
    Float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const auto& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Transform3D Transform3D::translation(Float tx, Float ty, Float tz) {
    Transform3D t;
    t.m41 = tx;
    t.m42 = ty;
    t.m43 = tz;
    return t;
}

Transform3D Transform3D::scale(Float sx, Float sy, Float sz) {
    Transform3D t;
    t.m11 = sx;
    t.m22 = sy;
    t.m33 = sz;
    return t;
}

Transform3D Transform3D::rotation(Float radians, Float x, Float y, Float z) {
    const Float len = std::sqrt(x * x + y * y + z * z);
    if (len == 0) return identity();
    x /= len;
    y /= len;
    z /= len;
    const Float c = std::cos(radians), s = std::sin(radians), t = 1 - c;
    Transform3D r;
    r.m11 = t * x * x + c;
    r.m12 = t * x * y + s * z;
    r.m13 = t * x * z - s * y;
    r.m21 = t * x * y - s * z;
    r.m22 = t * y * y + c;
    r.m23 = t * y * z + s * x;
    r.m31 = t * x * z + s * y;
    r.m32 = t * y * z - s * x;
    r.m33 = t * z * z + c;
    return r;
}

Transform3D Transform3D::fromAffine(const AffineTransform& a) {
    Transform3D t;
    t.m11 = a.a;
    t.m12 = a.b;
    t.m21 = a.c;
    t.m22 = a.d;
    t.m41 = a.tx;
    t.m42 = a.ty;
    return t;
}

bool Transform3D::isAffine() const {
    return m13 == 0 && m14 == 0 && m23 == 0 && m24 == 0 && m31 == 0 && m32 == 0 && m33 == 1 && m34 == 0 &&
           m43 == 0 && m44 == 1;
}

Transform3D Transform3D::concatenating(const Transform3D& b) const {
    const Float A[4][4] = {{m11, m12, m13, m14}, {m21, m22, m23, m24}, {m31, m32, m33, m34}, {m41, m42, m43, m44}};
    const Float B[4][4] = {{b.m11, b.m12, b.m13, b.m14},
                           {b.m21, b.m22, b.m23, b.m24},
                           {b.m31, b.m32, b.m33, b.m34},
                           {b.m41, b.m42, b.m43, b.m44}};
    Float R[4][4] = {};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) R[i][j] += A[i][k] * B[k][j];
    return {R[0][0], R[0][1], R[0][2], R[0][3], R[1][0], R[1][1], R[1][2], R[1][3],
            R[2][0], R[2][1], R[2][2], R[2][3], R[3][0], R[3][1], R[3][2], R[3][3]};
}

bool nearlyEqual(Float a, Float b, Float epsilon) { return std::abs(a - b) <= epsilon; }
bool nearlyEqual(const Point& a, const Point& b, Float epsilon) {
    return nearlyEqual(a.x, b.x, epsilon) && nearlyEqual(a.y, b.y, epsilon);
}
bool nearlyEqual(const Rect& a, const Rect& b, Float epsilon) {
    return nearlyEqual(a.origin, b.origin, epsilon) && nearlyEqual(a.size.width, b.size.width, epsilon) &&
           nearlyEqual(a.size.height, b.size.height, epsilon);
}

std::ostream& operator<<(std::ostream& os, const Point& p) { return os << "(" << p.x << ", " << p.y << ")"; }
std::ostream& operator<<(std::ostream& os, const Size& s) { return os << "(" << s.width << " x " << s.height << ")"; }
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height << ")";
}
std::ostream& operator<<(std::ostream& os, const EdgeInsets& e) {
    return os << "{" << e.top << ", " << e.left << ", " << e.bottom << ", " << e.right << "}";
}
std::ostream& operator<<(std::ostream& os, const AffineTransform& t) {
    return os << "[" << t.a << " " << t.b << " " << t.c << " " << t.d << " " << t.tx << " " << t.ty << "]";
}

}  // namespace kartova::ui

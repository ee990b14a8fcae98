#include "ui/layers/Path.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kartova::ui {

namespace {

Point lerp(const Point& a, const Point& b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

Point arcPoint(const Path::Element& e, Float angle) {
    return {e.points[0].x + e.radius * std::cos(angle), e.points[0].y + e.radius * std::sin(angle)};
}

// Angles swept by an arc, from start to end in the drawing direction.
Float arcSweep(const Path::Element& e) {
    Float sweep = e.endAngle - e.startAngle;
    const Float full = 2 * kPi;
    if (e.clockwise) {
        while (sweep < 0) sweep += full;
        if (sweep > full) sweep = std::fmod(sweep, full);
    } else {
        while (sweep > 0) sweep -= full;
        if (sweep < -full) sweep = std::fmod(sweep, full);
    }
    return sweep;
}

}  // namespace

Path Path::rect(const Rect& r) {
    Path p;
    p.moveTo({r.minX(), r.minY()}).lineTo({r.maxX(), r.minY()}).lineTo({r.maxX(), r.maxY()}).lineTo({r.minX(), r.maxY()});
    return p.close();
}

Path Path::ovalIn(const Rect& r) {
    // Four cubic quarter-arcs, the usual kappa approximation.
    const Float k = 0.5522847498;
    const Float cx = r.midX(), cy = r.midY(), rx = r.width() / 2, ry = r.height() / 2;
    Path p;
    p.moveTo({cx + rx, cy});
    p.curveTo({cx, cy + ry}, {cx + rx, cy + k * ry}, {cx + k * rx, cy + ry});
    p.curveTo({cx - rx, cy}, {cx - k * rx, cy + ry}, {cx - rx, cy + k * ry});
    p.curveTo({cx, cy - ry}, {cx - rx, cy - k * ry}, {cx - k * rx, cy - ry});
    p.curveTo({cx + rx, cy}, {cx + k * rx, cy - ry}, {cx + rx, cy - k * ry});
    return p.close();
}

Path Path::roundedRect(const Rect& r, Float radius) {
    radius = std::clamp(radius, Float{0}, std::min(r.width(), r.height()) / 2);
    if (radius == 0) return rect(r);
    Path p;
    p.moveTo({r.minX() + radius, r.minY()});
    p.lineTo({r.maxX() - radius, r.minY()});
    p.addArc({r.maxX() - radius, r.minY() + radius}, radius, -kPi / 2, 0, true);
    p.lineTo({r.maxX(), r.maxY() - radius});
    p.addArc({r.maxX() - radius, r.maxY() - radius}, radius, 0, kPi / 2, true);
    p.lineTo({r.minX() + radius, r.maxY()});
    p.addArc({r.minX() + radius, r.maxY() - radius}, radius, kPi / 2, kPi, true);
    p.lineTo({r.minX(), r.minY() + radius});
    p.addArc({r.minX() + radius, r.minY() + radius}, radius, kPi, 3 * kPi / 2, true);
    return p.close();
}

Path Path::roundedRect(const Rect& r, unsigned corners, Float radius) {
    radius = std::clamp(radius, Float{0}, std::min(r.width(), r.height()) / 2);
    if (radius == 0 || (corners & allCorners) == 0) return rect(r);
    const auto rad = [&](RectCorner c) { return (corners & c) ? radius : Float{0}; };
    Path p;
    p.moveTo({r.minX() + rad(topLeft), r.minY()});
    p.lineTo({r.maxX() - rad(topRight), r.minY()});
    if (corners & topRight) p.addArc({r.maxX() - radius, r.minY() + radius}, radius, -kPi / 2, 0, true);
    p.lineTo({r.maxX(), r.maxY() - rad(bottomRight)});
    if (corners & bottomRight) p.addArc({r.maxX() - radius, r.maxY() - radius}, radius, 0, kPi / 2, true);
    p.lineTo({r.minX() + rad(bottomLeft), r.maxY()});
    if (corners & bottomLeft) p.addArc({r.minX() + radius, r.maxY() - radius}, radius, kPi / 2, kPi, true);
    p.lineTo({r.minX(), r.minY() + rad(topLeft)});
    if (corners & topLeft) p.addArc({r.minX() + radius, r.minY() + radius}, radius, kPi, 3 * kPi / 2, true);
    return p.close();
}

Path Path::arc(const Point& center, Float radius, Float startAngle, Float endAngle, bool clockwise) {
    Path p;
    p.addArc(center, radius, startAngle, endAngle, clockwise);
    return p;
}

Path& Path::moveTo(const Point& p) {
    Element e;
    e.kind = Kind::moveTo;
    e.points[0] = p;
    elements_.push_back(e);
    return *this;
}

Path& Path::lineTo(const Point& p) {
    Element e;
    e.kind = Kind::lineTo;
    e.points[0] = p;
    elements_.push_back(e);
    return *this;
}

Path& Path::quadCurveTo(const Point& end, const Point& control) {
    Element e;
    e.kind = Kind::quadCurveTo;
    e.points[0] = end;
    e.points[1] = control;
    elements_.push_back(e);
    return *this;
}

Path& Path::curveTo(const Point& end, const Point& c1, const Point& c2) {
    Element e;
    e.kind = Kind::curveTo;
    e.points[0] = end;
    e.points[1] = c1;
    e.points[2] = c2;
    elements_.push_back(e);
    return *this;
}

Path& Path::addArc(const Point& center, Float radius, Float startAngle, Float endAngle, bool clockwise) {
    Element e;
    e.kind = Kind::arc;
    e.points[0] = center;
    e.radius = radius;
    e.startAngle = startAngle;
    e.endAngle = endAngle;
    e.clockwise = clockwise;
    elements_.push_back(e);
    return *this;
}

Path& Path::close() {
    Element e;
    e.kind = Kind::close;
    elements_.push_back(e);
    return *this;
}

Path& Path::append(const Path& other) {
    elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
    return *this;
}

Point Path::currentPoint() const {
    const auto poly = flattened(1);
    if (poly.empty() || poly.back().empty()) return {};
    return poly.back().back();
}

std::vector<std::vector<Point>> Path::flattened(int segments) const {
    std::vector<std::vector<Point>> out;
    Point current;
    Point subpathStart;
    const auto ensure = [&]() -> std::vector<Point>& {
        if (out.empty()) out.push_back({current});
        return out.back();
    };
    for (const auto& e : elements_) {
        switch (e.kind) {
            case Kind::moveTo:
                current = subpathStart = e.points[0];
                out.push_back({current});
                break;
            case Kind::lineTo:
                ensure().push_back(e.points[0]);
                current = e.points[0];
                break;
            case Kind::quadCurveTo: {
                auto& poly = ensure();
                for (int i = 1; i <= segments; ++i) {
                    const double t = double(i) / segments;
                    poly.push_back(lerp(lerp(current, e.points[1], t), lerp(e.points[1], e.points[0], t), t));
                }
                current = e.points[0];
                break;
            }
            case Kind::curveTo: {
                auto& poly = ensure();
                for (int i = 1; i <= segments; ++i) {
                    const double t = double(i) / segments, u = 1 - t;
                    const Point& p0 = current;
                    const Point &p1 = e.points[1], &p2 = e.points[2], &p3 = e.points[0];
                    poly.push_back({u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                                    u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y});
                }
                current = e.points[0];
                break;
            }
            case Kind::arc: {
                const Point start = arcPoint(e, e.startAngle);
                if (out.empty()) {
                    out.push_back({start});
                    subpathStart = start;
                } else {
                    out.back().push_back(start);
                }
                const Float sweep = arcSweep(e);
                for (int i = 1; i <= segments; ++i) out.back().push_back(arcPoint(e, e.startAngle + sweep * i / segments));
                current = out.back().back();
                break;
            }
            case Kind::close:
                if (!out.empty()) out.back().push_back(subpathStart);
                current = subpathStart;
                break;
        }
    }
    return out;
}

Rect Path::bounds() const {
    const auto polys = flattened();
    Rect box = Rect::null();
    for (const auto& poly : polys) {
        for (const auto& p : poly) box = box.unionWith(Rect{p.x, p.y, 0, 0});
    }
    return box;
}

bool Path::contains(const Point& p, bool evenOdd) const {
    int winding = 0;
    int crossings = 0;
    for (const auto& poly : flattened()) {
        if (poly.size() < 2) continue;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Point& a = poly[i];
            const Point& b = poly[(i + 1) % poly.size()];
            if ((a.y <= p.y) != (b.y <= p.y)) {
                const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (x > p.x) {
                    ++crossings;
                    winding += b.y > a.y ? 1 : -1;
                }
            }
        }
    }
    return evenOdd ? (crossings % 2) == 1 : winding != 0;
}

Path Path::applying(const AffineTransform& t) const {
    Path out;
    out.elements_.reserve(elements_.size());
    for (Element e : elements_) {
        if (e.kind == Kind::arc) {
            // Uniform scale and translation keep an arc an arc; that is all layers apply to paths.
            e.points[0] = t.apply(e.points[0]);
            e.radius *= std::sqrt(std::abs(t.a * t.d - t.b * t.c));
        } else {
            for (auto& p : e.points) p = t.apply(p);
        }
        out.elements_.push_back(e);
    }
    return out;
}

bool Path::sameStructure(const Path& other) const {
    if (elements_.size() != other.elements_.size()) return false;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        if (elements_[i].kind != other.elements_[i].kind) return false;
        if (elements_[i].kind == Kind::arc && elements_[i].clockwise != other.elements_[i].clockwise) return false;
    }
    return true;
}

Path Path::interpolate(const Path& from, const Path& to, double t) {
    if (!from.sameStructure(to)) return to;
    Path out = from;
    for (std::size_t i = 0; i < out.elements_.size(); ++i) {
        auto& e = out.elements_[i];
        const auto& target = to.elements_[i];
        for (int k = 0; k < 3; ++k) e.points[k] = lerp(e.points[k], target.points[k], t);
        e.radius += (target.radius - e.radius) * t;
        e.startAngle += (target.startAngle - e.startAngle) * t;
        e.endAngle += (target.endAngle - e.endAngle) * t;
    }
    return out;
}

}  // namespace kartova::ui

#include "ui/animation/AnimValue.hpp"

#include <cmath>

namespace kartova::ui {

namespace {

double mixD(double a, double b, double t) { return a + (b - a) * t; }

Transform3D mixTransform(const Transform3D& a, const Transform3D& b, double t) {
    if (a.isAffine() && b.isAffine()) {
        // Decompose into translation, scale, rotation (and the shear left over) so a rotation
        // or a scale in flight stays one.
        struct Parts {
            double tx, ty, sx, sy, angle;
        };
        const auto decompose = [](const Transform3D& m) {
            Parts p{m.m41, m.m42, std::hypot(m.m11, m.m12), 0, std::atan2(m.m12, m.m11)};
            const double det = m.m11 * m.m22 - m.m12 * m.m21;
            p.sy = p.sx == 0 ? std::hypot(m.m21, m.m22) : det / p.sx;
            return p;
        };
        const Parts pa = decompose(a), pb = decompose(b);
        double da = pb.angle - pa.angle;
        if (da > kPi) da -= 2 * kPi;
        if (da < -kPi) da += 2 * kPi;
        const AffineTransform r = AffineTransform::scale(mixD(pa.sx, pb.sx, t), mixD(pa.sy, pb.sy, t))
                                      .concatenating(AffineTransform::rotation(pa.angle + da * t))
                                      .concatenating(AffineTransform::translation(mixD(pa.tx, pb.tx, t),
                                                                                  mixD(pa.ty, pb.ty, t)));
        return Transform3D::fromAffine(r);
    }
    const double* pa = &a.m11;
    const double* pb = &b.m11;
    Transform3D out;
    double* po = &out.m11;
    for (int i = 0; i < 16; ++i) po[i] = mixD(pa[i], pb[i], t);
    return out;
}

Rect mixRect(const Rect& a, const Rect& b, double t) {
    return {mixD(a.origin.x, b.origin.x, t), mixD(a.origin.y, b.origin.y, t), mixD(a.size.width, b.size.width, t),
            mixD(a.size.height, b.size.height, t)};
}

}  // namespace

AnimValue interpolate(const AnimValue& from, const AnimValue& to, double t) {
    if (!hasValue(from)) return to;
    if (!hasValue(to)) return from;
    if (from.index() != to.index()) return t >= 1 ? to : from;
    return std::visit(
        [&](const auto& a) -> AnimValue {
            using T = std::decay_t<decltype(a)>;
            const auto& b = std::get<T>(to);
            if constexpr (std::is_same_v<T, double>) {
                return mixD(a, b, t);
            } else if constexpr (std::is_same_v<T, Point>) {
                return Point{mixD(a.x, b.x, t), mixD(a.y, b.y, t)};
            } else if constexpr (std::is_same_v<T, Size>) {
                return Size{mixD(a.width, b.width, t), mixD(a.height, b.height, t)};
            } else if constexpr (std::is_same_v<T, Rect>) {
                return mixRect(a, b, t);
            } else if constexpr (std::is_same_v<T, Color>) {
                return mix(a, b, t);
            } else if constexpr (std::is_same_v<T, Transform3D>) {
                return mixTransform(a, b, t);
            } else if constexpr (std::is_same_v<T, Path>) {
                if (!a.sameStructure(b)) return t >= 1 ? b : a;
                return Path::interpolate(a, b, t);
            } else if constexpr (std::is_same_v<T, std::vector<Color>>) {
                if (a.size() != b.size()) return t >= 1 ? b : a;
                std::vector<Color> out(a.size());
                for (std::size_t i = 0; i < a.size(); ++i) out[i] = mix(a[i], b[i], t);
                return out;
            } else if constexpr (std::is_same_v<T, std::vector<double>>) {
                if (a.size() != b.size()) return t >= 1 ? b : a;
                std::vector<double> out(a.size());
                for (std::size_t i = 0; i < a.size(); ++i) out[i] = mixD(a[i], b[i], t);
                return out;
            } else {
                return t >= 1 ? b : a;
            }
        },
        from);
}

AnimValue add(const AnimValue& a, const AnimValue& b) {
    if (!hasValue(a)) return b;
    if (a.index() != b.index()) return b;
    if (const auto* x = std::get_if<double>(&a)) return *x + std::get<double>(b);
    if (const auto* p = std::get_if<Point>(&a)) return *p + std::get<Point>(b);
    if (const auto* s = std::get_if<Size>(&a)) {
        const auto& o = std::get<Size>(b);
        return Size{s->width + o.width, s->height + o.height};
    }
    if (const auto* r = std::get_if<Rect>(&a)) {
        const auto& o = std::get<Rect>(b);
        return Rect{r->origin.x + o.origin.x, r->origin.y + o.origin.y, r->size.width + o.size.width,
                    r->size.height + o.size.height};
    }
    if (const auto* m = std::get_if<Transform3D>(&a)) return std::get<Transform3D>(b).concatenating(*m);
    return b;
}

AnimValue subtract(const AnimValue& a, const AnimValue& b) {
    if (!hasValue(b) || a.index() != b.index()) return a;
    if (const auto* x = std::get_if<double>(&a)) return *x - std::get<double>(b);
    if (const auto* p = std::get_if<Point>(&a)) return *p - std::get<Point>(b);
    if (const auto* s = std::get_if<Size>(&a)) {
        const auto& o = std::get<Size>(b);
        return Size{s->width - o.width, s->height - o.height};
    }
    if (const auto* r = std::get_if<Rect>(&a)) {
        const auto& o = std::get<Rect>(b);
        return Rect{r->origin.x - o.origin.x, r->origin.y - o.origin.y, r->size.width - o.size.width,
                    r->size.height - o.size.height};
    }
    return a;
}

}  // namespace kartova::ui

#include "maps/MapDrawing.hpp"

#include "ui/core/Color.hpp"
#include "ui/core/GraphicsContext.hpp"
#include "ui/layers/Path.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

namespace kartova::maps {
namespace {

// The world is laid out on its own, from fixed hashes of where a place is, so no two districts
// look alike and every draw of a place shows the same map. Everything is in map units.
//
// Town level: main streets run the whole world along jittered lines (one grid for north-south,
// one for east-west), a district is the block between two of each. A district holds side
// streets, a park or a lake; some bands between two east-west main streets carry a river.
// Country level: the same plan 64 times bigger, with towns, woods, lakes and highways.

// Between two main streets, about 1.5 km at mid latitudes.
constexpr double kDistrict = 16384;
constexpr double kRegionDistrict = kDistrict * 64;
// Building blocks: a cell of this size holds one or two buildings.
constexpr double kBlockCell = 2048;
// Districts drawn smaller than this (in points) would be specks; streets stop, the country
// view takes over.
constexpr double kMinDistrictPoints = 15;
// Country districts smaller than this show only land.
constexpr double kMinRegionPoints = 16;
// Side streets show once a district is this wide in points, buildings once a block cell is.
constexpr double kSideStreetPoints = 40;
constexpr double kMinBlockPoints = 9;

const ui::Color kLand{0.96, 0.95, 0.92, 1};
const ui::Color kWaterColor{0.66, 0.81, 0.95, 1};
const ui::Color kParkColor{0.80, 0.91, 0.76, 1};
const ui::Color kMajorFill{1.0, 0.88, 0.55, 1};
const ui::Color kMajorCasing{0.86, 0.72, 0.45, 1};
const ui::Color kMinorFill{1, 1, 1, 1};
const ui::Color kMinorCasing{0.76, 0.74, 0.70, 1};
const ui::Color kBuilding{0.89, 0.87, 0.83, 1};
const ui::Color kTownColor{0.91, 0.89, 0.86, 1};
const ui::Color kWoodColor{0.76, 0.88, 0.72, 1};

// A fixed value in [0, 1) for a place and a purpose.
double unit(long long x, long long y, std::uint32_t salt) {
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^
                      static_cast<std::uint64_t>(salt) * 0x165667B19E3779F9ull;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return static_cast<double>(h >> 11) / 9007199254740992.0;
}

long long wrapIndex(long long index, double spacing) {
    const auto count = static_cast<long long>(kMapWorldSize / spacing);
    return ((index % count) + count) % count;
}

// One plan (town or country) at one spacing.
struct Plan {
    double spacing;
    std::uint32_t salt;
    // How far the main roads bend off the grid's lines at each crossing (a share of the spacing).
    double bend;

    // The k-th north-south main line (x) and east-west one (y); jittered but always in order.
    double lineX(long long k) const { return spacing * (static_cast<double>(k) + 0.3 * (unit(wrapIndex(k, spacing), 0, salt) - 0.5)); }
    double lineY(long long k) const { return spacing * (static_cast<double>(k) + 0.3 * (unit(0, k, salt + 1) - 0.5)); }
    long long columnOf(double x) const {
        auto k = static_cast<long long>(std::floor(x / spacing));
        if (x < lineX(k)) --k;
        if (x >= lineX(k + 1)) ++k;
        return k;
    }
    long long rowOf(double y) const {
        auto k = static_cast<long long>(std::floor(y / spacing));
        if (y < lineY(k)) --k;
        if (y >= lineY(k + 1)) ++k;
        return k;
    }
    double at(long long k, long long l, std::uint32_t purpose) const { return unit(wrapIndex(k, spacing), l, salt * 31 + purpose); }
    // Where the k-th north-south and the l-th east-west main road cross.
    MapPoint crossing(long long k, long long l) const {
        return {lineX(k) + bend * spacing * (2 * at(k, l, 95) - 1), lineY(l) + bend * spacing * (2 * at(k, l, 96) - 1)};
    }
    // A river runs through this band of districts (between east-west lines l and l + 1).
    bool bandHasRiver(long long l) const { return unit(0, l, salt + 7) < 0.22; }
    // The river's middle at x, within its band, and its half width.
    double riverY(long long l, double x) const {
        const double top = lineY(l), bottom = lineY(l + 1);
        const double phase = 2 * std::numbers::pi * unit(0, l, salt + 8);
        const double wave = std::sin(x / spacing * 0.9 + phase) * 0.6 + std::sin(x / spacing * 2.3 + 2 * phase) * 0.4;
        return (top + bottom) / 2 + wave * (bottom - top) * 0.22;
    }
    double riverHalfWidth() const { return spacing * 0.05; }
};

constexpr Plan kTown{kDistrict, 11, 0};
constexpr Plan kCountry{kRegionDistrict, 23, 0.18};

enum class DistrictKind { built, park, lake };

// What the map knows of the world: the places it shows stand on land, so no water is drawn
// under them and no park takes their district.
class Ground {
public:
    Ground(const Plan& plan, std::span<const MapPoint> dry) : plan_(plan) {
        for (const auto& p : dry) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
            const double x = std::fmod(std::fmod(p.x, kMapWorldSize) + kMapWorldSize, kMapWorldSize);
            dry_.push_back({x, p.y});
        }
    }

    DistrictKind kind(long long k, long long l) const {
        const double u = plan_.at(k, l, 1);
        if (u >= 0.2) return DistrictKind::built;
        for (const auto& p : dry_) {
            const auto pk = plan_.columnOf(p.x);
            if (wrapIndex(pk, plan_.spacing) == wrapIndex(k, plan_.spacing) && plan_.rowOf(p.y) == l) return DistrictKind::built;
        }
        return u < 0.08 ? DistrictKind::lake : DistrictKind::park;
    }

    bool river(long long l) const {
        if (!plan_.bandHasRiver(l)) return false;
        const double reach = (plan_.lineY(l + 1) - plan_.lineY(l)) * 0.22 + plan_.riverHalfWidth() * 3;
        for (const auto& p : dry_) {
            if (std::abs(p.y - plan_.riverY(l, p.x)) < reach) return false;
        }
        return true;
    }

private:
    const Plan& plan_;
    std::vector<MapPoint> dry_;
};

// From map units to the drawing's points.
struct View {
    MapRect visible;
    double unitsPerPoint;
    ui::Point at(double x, double y) const { return {(x - visible.minX()) / unitsPerPoint, (y - visible.minY()) / unitsPerPoint}; }
    double points(double units) const { return units / unitsPerPoint; }
};

struct Range {
    long long first, last;
};

struct District {
    long long k, l;
    double x0, y0, x1, y1;
};

std::vector<District> districtsUnder(const Plan& plan, const MapRect& visible) {
    const Range columns{plan.columnOf(visible.minX()), plan.columnOf(visible.maxX())};
    const Range rows{plan.rowOf(std::max(0.0, visible.minY())), plan.rowOf(std::min(kMapWorldSize, visible.maxY()))};
    std::vector<District> districts;
    for (auto l = rows.first; l <= rows.last; ++l) {
        for (auto k = columns.first; k <= columns.last; ++k) {
            districts.push_back({k, l, plan.lineX(k), plan.lineY(l), plan.lineX(k + 1), plan.lineY(l + 1)});
        }
    }
    return districts;
}

// A smooth closed blob around a centre, its radius varying around the turn.
ui::Path blob(const View& view, double cx, double cy, double rx, double ry, long long k, long long l, std::uint32_t salt) {
    constexpr int kCorners = 10;
    std::array<ui::Point, kCorners> corners{};
    for (int i = 0; i < kCorners; ++i) {
        const double angle = 2 * std::numbers::pi * i / kCorners;
        const double r = 0.72 + 0.28 * unit(k * 16 + i, l, salt);
        corners[static_cast<std::size_t>(i)] = view.at(cx + std::cos(angle) * rx * r, cy + std::sin(angle) * ry * r);
    }
    auto mid = [](const ui::Point& a, const ui::Point& b) { return ui::Point{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    ui::Path path;
    path.moveTo(mid(corners[kCorners - 1], corners[0]));
    for (int i = 0; i < kCorners; ++i) {
        const auto& c = corners[static_cast<std::size_t>(i)];
        path.quadCurveTo(mid(c, corners[static_cast<std::size_t>((i + 1) % kCorners)]), c);
    }
    path.close();
    return path;
}

ui::Path line(const View& view, std::span<const MapPoint> points) {
    ui::Path path;
    path.moveTo(view.at(points[0].x, points[0].y));
    for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(view.at(points[i].x, points[i].y));
    return path;
}

// The river of band l across the visible width, as a filled ribbon.
ui::Path riverPath(const Plan& plan, const View& view, long long l) {
    const double step = std::max(view.unitsPerPoint * 4, plan.spacing / 16);
    const double from = view.visible.minX() - step, to = view.visible.maxX() + step;
    const double half = plan.riverHalfWidth();
    ui::Path path;
    path.moveTo(view.at(from, plan.riverY(l, from) - half));
    for (double x = from + step; x < to + step; x += step) path.lineTo(view.at(x, plan.riverY(l, x) - half));
    for (double x = to + step; x > from - step; x -= step) path.lineTo(view.at(x, plan.riverY(l, x) + half));
    path.close();
    return path;
}

// One or two buildings per block cell; the water, parks and streets drawn after them cover
// the ones in their way, so what shows reads as city blocks between streets.
void drawBuildings(ui::GraphicsContext& context, const View& view) {
    const double block = view.points(kBlockCell);
    const auto firstX = static_cast<long long>(std::floor(view.visible.minX() / kBlockCell));
    const auto lastX = static_cast<long long>(std::floor(view.visible.maxX() / kBlockCell));
    const auto firstY = static_cast<long long>(std::floor(view.visible.minY() / kBlockCell));
    const auto lastY = static_cast<long long>(std::floor(view.visible.maxY() / kBlockCell));
    for (auto by = firstY; by <= lastY; ++by) {
        for (auto bx = firstX; bx <= lastX; ++bx) {
            const auto wx = wrapIndex(bx, kBlockCell);
            const auto origin = view.at(static_cast<double>(bx) * kBlockCell, static_cast<double>(by) * kBlockCell);
            const double inset = block * (0.12 + 0.06 * unit(wx, by, 3));
            const double inner = block - 2 * inset;
            if (unit(wx, by, 4) < 0.12) continue;  // a yard or a square
            if (unit(wx, by, 1) < 0.55) {
                context.fillRect({origin.x + inset, origin.y + inset, inner, inner}, kBuilding);
            } else {
                // Two buildings side by side, with a yard between them.
                const double first = inner * (0.35 + 0.3 * unit(wx, by, 2));
                context.fillRect({origin.x + inset, origin.y + inset, first - block * 0.05, inner}, kBuilding);
                context.fillRect({origin.x + inset + first + block * 0.05, origin.y + inset, inner - first - block * 0.05, inner},
                                 kBuilding);
            }
        }
    }
}

// The side streets of a built district: a few north-south and east-west lanes, slightly
// askew, and now and then one that bends.
std::vector<std::vector<MapPoint>> sideStreets(const Plan& plan, const District& d) {
    std::vector<std::vector<MapPoint>> streets;
    const double w = d.x1 - d.x0, h = d.y1 - d.y0;
    const int across = 2 + static_cast<int>(plan.at(d.k, d.l, 10) * 3);
    const int down = 2 + static_cast<int>(plan.at(d.k, d.l, 11) * 3);
    for (int i = 0; i < across; ++i) {
        const double base = d.x0 + w * (i + 1) / (across + 1);
        const double top = base + w * 0.08 * (plan.at(d.k, d.l, 20 + static_cast<std::uint32_t>(i)) - 0.5);
        const double bottom = base + w * 0.08 * (plan.at(d.k, d.l, 30 + static_cast<std::uint32_t>(i)) - 0.5);
        if (plan.at(d.k, d.l, 40 + static_cast<std::uint32_t>(i)) < 0.25) {
            const double bend = base + w * 0.12 * (plan.at(d.k, d.l, 50 + static_cast<std::uint32_t>(i)) - 0.5);
            streets.push_back({{top, d.y0}, {bend, d.y0 + h / 2}, {bottom, d.y1}});
        } else {
            streets.push_back({{top, d.y0}, {bottom, d.y1}});
        }
    }
    for (int i = 0; i < down; ++i) {
        const double base = d.y0 + h * (i + 1) / (down + 1);
        const double left = base + h * 0.08 * (plan.at(d.k, d.l, 60 + static_cast<std::uint32_t>(i)) - 0.5);
        const double right = base + h * 0.08 * (plan.at(d.k, d.l, 70 + static_cast<std::uint32_t>(i)) - 0.5);
        // Some lanes stop at a crossing lane instead of running through.
        const double end = plan.at(d.k, d.l, 80 + static_cast<std::uint32_t>(i)) < 0.3 ? d.x0 + w * 0.5 : d.x1;
        streets.push_back({{d.x0, left}, {end, left + (right - left) * (end - d.x0) / w}});
    }
    return streets;
}

// An avenue corner to corner through some districts.
bool hasAvenue(const Plan& plan, const District& d) { return plan.at(d.k, d.l, 90) < 0.18; }

void strokeAll(ui::GraphicsContext& context, const View& view, const std::vector<std::vector<MapPoint>>& streets,
               const ui::Color& casing, const ui::Color& fill, double width, double casingExtra) {
    for (const auto& street : streets) context.strokePath(line(view, street), casing, width + casingExtra);
    for (const auto& street : streets) context.strokePath(line(view, street), fill, width);
}

// The main streets (or highways) under the view: the grid's lines and the avenues.
std::vector<std::vector<MapPoint>> mainStreets(const Plan& plan, const std::vector<District>& districts, const MapRect& visible) {
    std::vector<std::vector<MapPoint>> streets;
    // Every road runs from crossing to crossing, one beyond the view on each side.
    const auto firstColumn = plan.columnOf(visible.minX()) - 1, lastColumn = plan.columnOf(visible.maxX()) + 2;
    const auto firstRow = plan.rowOf(std::max(0.0, visible.minY())) - 1;
    const auto lastRow = plan.rowOf(std::min(kMapWorldSize, visible.maxY())) + 2;
    for (auto k = firstColumn; k <= lastColumn; ++k) {
        std::vector<MapPoint> road;
        for (auto l = firstRow; l <= lastRow; ++l) road.push_back(plan.crossing(k, l));
        streets.push_back(std::move(road));
    }
    for (auto l = firstRow; l <= lastRow; ++l) {
        std::vector<MapPoint> road;
        for (auto k = firstColumn; k <= lastColumn; ++k) road.push_back(plan.crossing(k, l));
        streets.push_back(std::move(road));
    }
    for (const auto& d : districts) {
        if (!hasAvenue(plan, d)) continue;
        if (plan.at(d.k, d.l, 91) < 0.5) {
            streets.push_back({plan.crossing(d.k, d.l + 1), plan.crossing(d.k + 1, d.l)});
        } else {
            streets.push_back({plan.crossing(d.k, d.l), plan.crossing(d.k + 1, d.l + 1)});
        }
    }
    return streets;
}

void drawWater(ui::GraphicsContext& context, const Plan& plan, const View& view, const Ground& ground,
               const std::vector<District>& districts) {
    for (const auto& d : districts) {
        if (ground.kind(d.k, d.l) != DistrictKind::lake) continue;
        const double w = d.x1 - d.x0, h = d.y1 - d.y0;
        const double cx = d.x0 + w * (0.45 + 0.1 * plan.at(d.k, d.l, 100));
        const double cy = d.y0 + h * (0.45 + 0.1 * plan.at(d.k, d.l, 101));
        context.fillPath(blob(view, cx, cy, w * 0.36, h * 0.32, wrapIndex(d.k, plan.spacing), d.l, plan.salt + 102), kWaterColor);
    }
    const auto firstRow = plan.rowOf(std::max(0.0, view.visible.minY()));
    const auto lastRow = plan.rowOf(std::min(kMapWorldSize, view.visible.maxY()));
    for (auto l = firstRow; l <= lastRow; ++l) {
        if (ground.river(l)) context.fillPath(riverPath(plan, view, l), kWaterColor);
    }
}

// The country view: woods, water, towns and the highways between them.
void drawRegion(ui::GraphicsContext& context, const View& view, std::span<const MapPoint> dry) {
    const Plan& plan = kCountry;
    const Ground ground(plan, dry);
    const auto districts = districtsUnder(plan, view.visible);
    for (const auto& d : districts) {
        const double w = d.x1 - d.x0, h = d.y1 - d.y0;
        const int woods = 3 + static_cast<int>(plan.at(d.k, d.l, 200) * 4);
        for (int i = 0; i < woods; ++i) {
            const auto n = static_cast<std::uint32_t>(i) * 4;
            const double cx = d.x0 + w * (0.15 + 0.7 * plan.at(d.k, d.l, 210 + n));
            const double cy = d.y0 + h * (0.15 + 0.7 * plan.at(d.k, d.l, 211 + n));
            const double r = w * (0.05 + 0.08 * plan.at(d.k, d.l, 212 + n));
            context.fillPath(blob(view, cx, cy, r * 1.3, r, wrapIndex(d.k, plan.spacing) * 8 + i, d.l, plan.salt + 213), kWoodColor);
        }
        // A town where the district's roads meet, and villages about.
        const int towns = 5 + static_cast<int>(plan.at(d.k, d.l, 300) * 5);
        for (int i = 0; i < towns; ++i) {
            const auto n = static_cast<std::uint32_t>(i) * 4;
            const bool first = i == 0;
            const MapPoint at = plan.crossing(d.k, d.l);
            const double cx = first ? at.x : d.x0 + w * (0.1 + 0.8 * plan.at(d.k, d.l, 310 + n));
            const double cy = first ? at.y : d.y0 + h * (0.1 + 0.8 * plan.at(d.k, d.l, 311 + n));
            const double r = w * (first ? 0.08 + 0.04 * plan.at(d.k, d.l, 312) : 0.025 + 0.035 * plan.at(d.k, d.l, 312 + n));
            context.fillPath(blob(view, cx, cy, r * 1.2, r, wrapIndex(d.k, plan.spacing) * 8 + i, d.l, plan.salt + 313), kTownColor);
        }
    }
    drawWater(context, plan, view, ground, districts);
    const double width = std::clamp(view.points(plan.spacing) / 60, 1.2, 4.0);
    strokeAll(context, view, mainStreets(plan, districts, view.visible), kMajorCasing, kMajorFill, width, 0.8);
}

void drawTown(ui::GraphicsContext& context, const View& view, std::span<const MapPoint> dry) {
    const Plan& plan = kTown;
    const Ground ground(plan, dry);
    const auto districts = districtsUnder(plan, view.visible);
    const double districtPoints = view.points(plan.spacing);

    if (view.points(kBlockCell) >= kMinBlockPoints) drawBuildings(context, view);
    drawWater(context, plan, view, ground, districts);
    for (const auto& d : districts) {
        if (ground.kind(d.k, d.l) != DistrictKind::park) continue;
        const double w = d.x1 - d.x0, h = d.y1 - d.y0;
        const double inset = 0.06 + 0.08 * plan.at(d.k, d.l, 110);
        const auto a = view.at(d.x0 + w * inset, d.y0 + h * inset);
        const auto b = view.at(d.x1 - w * inset, d.y1 - h * inset);
        context.fillPath(ui::Path::roundedRect({a.x, a.y, b.x - a.x, b.y - a.y}, view.points(w) * 0.04), kParkColor);
    }
    if (districtPoints >= kSideStreetPoints) {
        std::vector<std::vector<MapPoint>> side;
        for (const auto& d : districts) {
            if (ground.kind(d.k, d.l) != DistrictKind::built) continue;
            for (auto& street : sideStreets(plan, d)) side.push_back(std::move(street));
        }
        const double minorWidth = std::clamp(view.points(plan.spacing) / 90, 0.8, 9.0);
        strokeAll(context, view, side, kMinorCasing, kMinorFill, minorWidth, 1);
    }
    const double majorWidth = std::clamp(view.points(plan.spacing) / 32, 1.6, 14.0);
    strokeAll(context, view, mainStreets(plan, districts, view.visible), kMajorCasing, kMajorFill, majorWidth, 1.2);
}

}  // namespace

void drawMap(ui::GraphicsContext& context, const MapRect& visible, ui::Size size, std::span<const MapPoint> places) {
    context.fillRect({0, 0, size.width, size.height}, kLand);
    if (visible.isNull() || !(visible.size.width > 0) || !(size.width > 0) || !(size.height > 0)) return;
    const View view{visible, visible.size.width / size.width};

    context.save();
    context.clipToRect({0, 0, size.width, size.height});
    if (view.points(kDistrict) >= kMinDistrictPoints) {
        drawTown(context, view, places);
    } else if (view.points(kRegionDistrict) >= kMinRegionPoints) {
        // Too far out for streets: the country view takes over.
        drawRegion(context, view, places);
    }
    context.restore();
}

bool isWaterAt(MapPoint point, std::span<const MapPoint> places) {
    for (const Plan* plan : {&kTown, &kCountry}) {
        const Ground ground(*plan, places);
        const auto k = plan->columnOf(point.x), l = plan->rowOf(point.y);
        if (ground.kind(k, l) == DistrictKind::lake) {
            // The lake's blob reaches at most this far from its centre.
            const double w = plan->lineX(k + 1) - plan->lineX(k), h = plan->lineY(l + 1) - plan->lineY(l);
            const double cx = plan->lineX(k) + w * (0.45 + 0.1 * plan->at(k, l, 100));
            const double cy = plan->lineY(l) + h * (0.45 + 0.1 * plan->at(k, l, 101));
            const double dx = (point.x - cx) / (w * 0.36), dy = (point.y - cy) / (h * 0.32);
            if (dx * dx + dy * dy <= 1) return true;
        }
        if (ground.river(l) && std::abs(point.y - plan->riverY(l, point.x)) <= plan->riverHalfWidth()) return true;
    }
    return false;
}

}  // namespace kartova::maps

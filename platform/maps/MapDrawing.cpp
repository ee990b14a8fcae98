#include "maps/MapDrawing.hpp"

#include "ui/core/Color.hpp"
#include "ui/core/GraphicsContext.hpp"
#include "ui/layers/Path.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace kartova::maps {
namespace {

// The bundled neighbourhood: coordinates in units of a 1024-unit square tile, x east, y south.
// Everything that leaves the tile comes back at the same place on the opposite edge, so tiles
// join without seams.
struct P {
    double x, y;
};

constexpr P kRiver[] = {{0, 600},    {150, 580}, {300, 620}, {450, 700}, {600, 720}, {750, 660},
                        {900, 610},  {1024, 600}, {1024, 670}, {900, 680}, {750, 735}, {600, 800},
                        {450, 775},  {300, 690}, {150, 650}, {0, 670}};
constexpr P kLake[] = {{140, 150}, {230, 120}, {300, 170}, {290, 250}, {200, 280}, {130, 230}};
constexpr P kParkNorth[] = {{700, 120}, {880, 120}, {880, 260}, {700, 260}};
constexpr P kParkSouth[] = {{420, 860}, {560, 850}, {580, 980}, {430, 990}};

constexpr P kMajor1[] = {{0, 80}, {1024, 80}};
constexpr P kMajor2[] = {{0, 420}, {1024, 420}};
constexpr P kMajor3[] = {{340, 0}, {340, 1024}};
constexpr P kMajor4[] = {{820, 0}, {820, 1024}};
constexpr P kMajor5[] = {{340, 420}, {580, 250}, {820, 80}};

constexpr P kMinor1[] = {{100, 0}, {100, 420}};
constexpr P kMinor2[] = {{100, 860}, {100, 1024}};
constexpr P kMinor3[] = {{560, 0}, {560, 1024}};
constexpr P kMinor4[] = {{960, 420}, {960, 1024}};
constexpr P kMinor5[] = {{340, 250}, {820, 250}};
constexpr P kMinor6[] = {{0, 900}, {1024, 900}};
constexpr P kMinor7[] = {{0, 520}, {340, 520}};
constexpr P kMinor8[] = {{560, 800}, {1024, 800}};
constexpr P kMinor9[] = {{600, 300}, {650, 350}, {700, 340}, {760, 380}, {820, 380}};
constexpr P kMinor10[] = {{100, 860}, {340, 860}};
constexpr P kMinor11[] = {{340, 160}, {560, 160}};
constexpr P kMinor12[] = {{0, 330}, {340, 330}};
constexpr P kMinor13[] = {{820, 520}, {1024, 520}};
constexpr P kMinor14[] = {{580, 940}, {820, 940}};
constexpr P kMinor15[] = {{700, 420}, {700, 560}};
constexpr P kMinor16[] = {{200, 420}, {200, 560}};
constexpr P kMinor17[] = {{460, 80}, {460, 335}};
constexpr P kMinor18[] = {{900, 80}, {900, 420}};
constexpr P kMinor19[] = {{100, 420}, {140, 470}, {220, 500}, {340, 490}};
constexpr P kMinor20[] = {{0, 180}, {100, 180}};
constexpr P kMinor21[] = {{820, 330}, {1024, 330}};
constexpr P kMinor22[] = {{220, 860}, {220, 1024}};
constexpr P kMinor23[] = {{220, 0}, {220, 80}};
constexpr P kPond[] = {{880, 880}, {930, 860}, {960, 900}, {920, 940}, {870, 925}};

constexpr std::span<const P> kWater[] = {kRiver, kLake, kPond};
constexpr std::span<const P> kParks[] = {kParkNorth, kParkSouth};
constexpr std::span<const P> kMajorStreets[] = {kMajor1, kMajor2, kMajor3, kMajor4, kMajor5};
constexpr std::span<const P> kMinorStreets[] = {
    kMinor1,  kMinor2,  kMinor3,  kMinor4,  kMinor5,  kMinor6,  kMinor7,  kMinor8,  kMinor9,  kMinor10, kMinor11, kMinor12,
    kMinor13, kMinor14, kMinor15, kMinor16, kMinor17, kMinor18, kMinor19, kMinor20, kMinor21, kMinor22, kMinor23};

// Towns of the regional view, in the same tile units: built-up areas around a centre.
struct Town {
    P centre;
    double radius;
};
constexpr Town kTowns[] = {{{560, 420}, 120}, {{150, 860}, 60}, {{900, 250}, 45}, {{250, 300}, 35}, {{760, 900}, 40}};

constexpr double kTileUnits = 1024;
// One tile in map units: 2^15, which divides the world evenly.
constexpr double kTileMapSize = 32768;
// The regional view repeats the neighbourhood's shapes 128 times bigger (about 400 km across at
// mid latitudes): its river and lakes, its parks as woods, its main streets as highways, and
// towns where its centre and corners are.
constexpr double kRegionMapSize = kTileMapSize * 128;
// Tiles drawn smaller than this (in points) would be specks; the map shows only land then.
constexpr double kMinTilePoints = 8;
// Building blocks show once a block (a 64-unit cell) is this many points wide.
constexpr double kMinBlockPoints = 9;
constexpr double kBlockUnits = 64;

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

struct Tile {
    double originX, originY;  // in points
    double pointsPerUnit;
    ui::Point at(const P& p) const { return {originX + p.x * pointsPerUnit, originY + p.y * pointsPerUnit}; }
};

ui::Path polyline(const Tile& tile, std::span<const P> points, bool closed) {
    ui::Path path;
    path.moveTo(tile.at(points[0]));
    for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(tile.at(points[i]));
    if (closed) path.close();
    return path;
}

std::vector<Tile> tilesUnder(const MapRect& visible, double unitsPerPoint, double tileMapSize) {
    const double pointsPerUnit = tileMapSize / unitsPerPoint / kTileUnits;
    const auto firstX = static_cast<long long>(std::floor(visible.minX() / tileMapSize));
    const auto lastX = static_cast<long long>(std::floor(visible.maxX() / tileMapSize));
    const auto firstY = std::max(0LL, static_cast<long long>(std::floor(visible.minY() / tileMapSize)));
    const auto lastY = std::min(static_cast<long long>(kMapWorldSize / tileMapSize) - 1,
                                static_cast<long long>(std::floor(visible.maxY() / tileMapSize)));
    std::vector<Tile> tiles;
    for (auto ty = firstY; ty <= lastY; ++ty) {
        for (auto tx = firstX; tx <= lastX; ++tx) {
            tiles.push_back({(static_cast<double>(tx) * tileMapSize - visible.minX()) / unitsPerPoint,
                             (static_cast<double>(ty) * tileMapSize - visible.minY()) / unitsPerPoint, pointsPerUnit});
        }
    }
    return tiles;
}

// A fixed scatter in [0, 1) per block, so every draw of a place shows the same buildings.
double scatter(int x, int y, int salt) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                      static_cast<std::uint32_t>(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<double>(h % 1000) / 1000.0;
}

// One or two buildings per block of the grid; the water, parks and streets drawn after them
// cover the ones that stand in their way, so what shows reads as city blocks between streets.
void drawBuildings(ui::GraphicsContext& context, const Tile& tile, ui::Size size) {
    const double block = kBlockUnits * tile.pointsPerUnit;
    const int cells = static_cast<int>(kTileUnits / kBlockUnits);
    for (int by = 0; by < cells; ++by) {
        const double top = tile.originY + by * block;
        if (top > size.height || top + block < 0) continue;
        for (int bx = 0; bx < cells; ++bx) {
            const double left = tile.originX + bx * block;
            if (left > size.width || left + block < 0) continue;
            const double split = scatter(bx, by, 1);
            const double inset = block * 0.14;
            const double inner = block - 2 * inset;
            if (split < 0.55) {
                context.fillRect({left + inset, top + inset, inner, inner}, kBuilding);
            } else {
                // Two buildings side by side, with a yard between them.
                const double first = inner * (0.35 + 0.3 * scatter(bx, by, 2));
                context.fillRect({left + inset, top + inset, first - block * 0.05, inner}, kBuilding);
                context.fillRect({left + inset + first + block * 0.05, top + inset, inner - first - block * 0.05, inner},
                                 kBuilding);
            }
        }
    }
}

void drawStreets(ui::GraphicsContext& context, const std::vector<Tile>& tiles, std::span<const std::span<const P>> streets,
                 const ui::Color& casing, const ui::Color& fill, double width, double casingExtra) {
    for (const auto& tile : tiles) {
        for (const auto& street : streets) context.strokePath(polyline(tile, street, false), casing, width + casingExtra);
    }
    for (const auto& tile : tiles) {
        for (const auto& street : streets) context.strokePath(polyline(tile, street, false), fill, width);
    }
}

// The country view: woods, water, towns and the highways between them.
void drawRegion(ui::GraphicsContext& context, const MapRect& visible, double unitsPerPoint) {
    const auto tiles = tilesUnder(visible, unitsPerPoint, kRegionMapSize);
    for (const auto& tile : tiles) {
        for (const auto& area : kParks) context.fillPath(polyline(tile, area, true), kWoodColor);
        for (const auto& town : kTowns) {
            const double r = town.radius * tile.pointsPerUnit;
            const auto c = tile.at(town.centre);
            context.fillPath(ui::Path::roundedRect({c.x - r, c.y - r * 0.8, 2 * r, 1.6 * r}, r * 0.7), kTownColor);
        }
        for (const auto& area : kWater) context.fillPath(polyline(tile, area, true), kWaterColor);
    }
    const double width = std::clamp(8 * tiles.front().pointsPerUnit, 1.2, 4.0);
    drawStreets(context, tiles, kMajorStreets, kMajorCasing, kMajorFill, width, 0.8);
}

}  // namespace

void drawMap(ui::GraphicsContext& context, const MapRect& visible, ui::Size size) {
    context.fillRect({0, 0, size.width, size.height}, kLand);
    if (visible.isNull() || !(visible.size.width > 0) || !(size.width > 0) || !(size.height > 0)) return;
    const double unitsPerPoint = visible.size.width / size.width;
    const double tilePoints = kTileMapSize / unitsPerPoint;
    const double regionPoints = kRegionMapSize / unitsPerPoint;

    context.save();
    context.clipToRect({0, 0, size.width, size.height});
    if (tilePoints < 30 && regionPoints >= 8 * kMinTilePoints) {
        // Too far out for streets: the regional view takes over.
        drawRegion(context, visible, unitsPerPoint);
        context.restore();
        return;
    }
    if (tilePoints < kMinTilePoints) {
        context.restore();
        return;
    }
    const double pointsPerUnit = tilePoints / kTileUnits;
    const auto tiles = tilesUnder(visible, unitsPerPoint, kTileMapSize);

    if (kBlockUnits * pointsPerUnit >= kMinBlockPoints) {
        for (const auto& tile : tiles) drawBuildings(context, tile, size);
    }
    // Layer by layer over all tiles, so streets of one tile pass over the water of the next.
    for (const auto& tile : tiles) {
        for (const auto& area : kWater) context.fillPath(polyline(tile, area, true), kWaterColor);
        for (const auto& area : kParks) context.fillPath(polyline(tile, area, true), kParkColor);
    }
    const double minorWidth = std::clamp(9 * pointsPerUnit, 0.8, 9.0);
    const double majorWidth = std::clamp(16 * pointsPerUnit, 1.6, 14.0);
    if (tilePoints >= 30) drawStreets(context, tiles, kMinorStreets, kMinorCasing, kMinorFill, minorWidth, 1);
    if (tilePoints >= 12) drawStreets(context, tiles, kMajorStreets, kMajorCasing, kMajorFill, majorWidth, 1.2);
    context.restore();
}

}  // namespace kartova::maps

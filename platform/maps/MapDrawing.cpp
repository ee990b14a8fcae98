#include "maps/MapDrawing.hpp"

#include "ui/core/Color.hpp"
#include "ui/core/GraphicsContext.hpp"
#include "ui/layers/Path.hpp"

#include <algorithm>
#include <cmath>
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

constexpr double kTileUnits = 1024;
// One tile in map units: 2^15, which divides the world evenly.
constexpr double kTileMapSize = 32768;
// Tiles drawn smaller than this (in points) would be specks; the map shows only land then.
constexpr double kMinTilePoints = 8;

const ui::Color kLand{0.96, 0.95, 0.92, 1};
const ui::Color kWaterColor{0.66, 0.81, 0.95, 1};
const ui::Color kParkColor{0.80, 0.91, 0.76, 1};
const ui::Color kMajorFill{1.0, 0.88, 0.55, 1};
const ui::Color kMajorCasing{0.86, 0.72, 0.45, 1};
const ui::Color kMinorFill{1, 1, 1, 1};
const ui::Color kMinorCasing{0.76, 0.74, 0.70, 1};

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

}  // namespace

void drawMap(ui::GraphicsContext& context, const MapRect& visible, ui::Size size) {
    context.fillRect({0, 0, size.width, size.height}, kLand);
    if (visible.isNull() || !(visible.size.width > 0) || !(size.width > 0) || !(size.height > 0)) return;
    const double unitsPerPoint = visible.size.width / size.width;
    const double tilePoints = kTileMapSize / unitsPerPoint;
    if (tilePoints < kMinTilePoints) return;
    const double pointsPerUnit = tilePoints / kTileUnits;

    context.save();
    context.clipToRect({0, 0, size.width, size.height});
    const auto firstX = static_cast<long long>(std::floor(visible.minX() / kTileMapSize));
    const auto lastX = static_cast<long long>(std::floor(visible.maxX() / kTileMapSize));
    const auto firstY = std::max(0LL, static_cast<long long>(std::floor(visible.minY() / kTileMapSize)));
    const auto lastY = std::min(static_cast<long long>(kMapWorldSize / kTileMapSize) - 1,
                                static_cast<long long>(std::floor(visible.maxY() / kTileMapSize)));
    std::vector<Tile> tiles;
    for (auto ty = firstY; ty <= lastY; ++ty) {
        for (auto tx = firstX; tx <= lastX; ++tx) {
            tiles.push_back({(static_cast<double>(tx) * kTileMapSize - visible.minX()) / unitsPerPoint,
                             (static_cast<double>(ty) * kTileMapSize - visible.minY()) / unitsPerPoint, pointsPerUnit});
        }
    }

    // Layer by layer over all tiles, so streets of one tile pass over the water of the next.
    for (const auto& tile : tiles) {
        for (const auto& area : kWater) context.fillPath(polyline(tile, area, true), kWaterColor);
        for (const auto& area : kParks) context.fillPath(polyline(tile, area, true), kParkColor);
    }
    const double minorWidth = std::clamp(9 * pointsPerUnit, 0.8, 9.0);
    const double majorWidth = std::clamp(16 * pointsPerUnit, 1.6, 14.0);
    const bool showMinor = tilePoints >= 30;
    if (showMinor) {
        for (const auto& tile : tiles) {
            for (const auto& street : kMinorStreets) context.strokePath(polyline(tile, street, false), kMinorCasing, minorWidth + 1);
        }
        for (const auto& tile : tiles) {
            for (const auto& street : kMinorStreets) context.strokePath(polyline(tile, street, false), kMinorFill, minorWidth);
        }
    }
    if (tilePoints >= 12) {
        for (const auto& tile : tiles) {
            for (const auto& street : kMajorStreets) context.strokePath(polyline(tile, street, false), kMajorCasing, majorWidth + 1.2);
        }
        for (const auto& tile : tiles) {
            for (const auto& street : kMajorStreets) context.strokePath(polyline(tile, street, false), kMajorFill, majorWidth);
        }
    }
    context.restore();
}

}  // namespace kartova::maps

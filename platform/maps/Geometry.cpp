#include "maps/Geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kartova::maps {

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;
constexpr double kRadians = std::numbers::pi / 180.0;

}  // namespace

bool isValid(const LocationCoordinate2D& coordinate) {
    return std::isfinite(coordinate.latitude) && std::isfinite(coordinate.longitude) &&
           std::abs(coordinate.latitude) <= 90 && std::abs(coordinate.longitude) <= 180;
}

CoordinateRegion regionMakeWithDistance(LocationCoordinate2D center, double latitudinalMeters,
                                        double longitudinalMeters) {
    const double halfNorthSouth = std::max(0.0, latitudinalMeters) / 2 / kEarthRadiusMeters;  // radians
    const double halfEastWest = std::max(0.0, longitudinalMeters) / 2 / kEarthRadiusMeters;

    // The widest longitude a spherical cap of angular radius d reaches from latitude phi is
    // asin(sin d / cos phi); past the pole the cap wraps the whole parallel.
    const double cosLatitude = std::cos(center.latitude * kRadians);
    const double sinHalf = std::sin(std::min(halfEastWest, std::numbers::pi / 2));
    double halfLongitude = 180;
    if (cosLatitude > sinHalf) halfLongitude = std::asin(sinHalf / cosLatitude) * kDegrees;

    return {center, {2 * halfNorthSouth * kDegrees, 2 * halfLongitude}};
}

double distance(LocationCoordinate2D from, LocationCoordinate2D to) {
    const double phi1 = from.latitude * kRadians;
    const double phi2 = to.latitude * kRadians;
    const double dPhi = phi2 - phi1;
    const double dLambda = (to.longitude - from.longitude) * kRadians;
    const double h = std::pow(std::sin(dPhi / 2), 2) + std::cos(phi1) * std::cos(phi2) * std::pow(std::sin(dLambda / 2), 2);
    return 2 * kEarthRadiusMeters * std::asin(std::min(1.0, std::sqrt(h)));
}

MapPoint mapPointForCoordinate(LocationCoordinate2D coordinate) {
    const double latitude = std::clamp(coordinate.latitude, -kMaxMercatorLatitude, kMaxMercatorLatitude) * kRadians;
    const double x = (coordinate.longitude + 180) / 360 * kMapWorldSize;
    const double y = (1 - std::log(std::tan(std::numbers::pi / 4 + latitude / 2)) / std::numbers::pi) / 2 * kMapWorldSize;
    return {x, y};
}

LocationCoordinate2D coordinateForMapPoint(MapPoint point) {
    const double longitude = point.x / kMapWorldSize * 360 - 180;
    const double n = std::numbers::pi * (1 - 2 * point.y / kMapWorldSize);
    const double latitude = std::atan(std::sinh(n)) * kDegrees;
    return {latitude, longitude};
}

}  // namespace kartova::maps

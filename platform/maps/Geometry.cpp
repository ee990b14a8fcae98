#include "maps/Geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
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

MapRect MapRect::null() {
    const double inf = std::numeric_limits<double>::infinity();
    return {{inf, inf}, {0, 0}};
}

// A rectangle at a non-finite point (a coordinate of NaN) is no rectangle either: kept in a union
// it would make every later rectangle NaN.
bool MapRect::isNull() const { return !std::isfinite(origin.x) || !std::isfinite(origin.y); }

MapRect mapRectUnion(const MapRect& a, const MapRect& b) {
    if (a.isNull()) return b;
    if (b.isNull()) return a;
    const double minX = std::min(a.minX(), b.minX()), minY = std::min(a.minY(), b.minY());
    const double maxX = std::max(a.maxX(), b.maxX()), maxY = std::max(a.maxY(), b.maxY());
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

bool mapRectContainsRect(const MapRect& outer, const MapRect& inner) {
    if (outer.isNull() || inner.isNull()) return false;
    return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() && inner.maxX() <= outer.maxX() &&
           inner.maxY() <= outer.maxY();
}

bool mapRectContainsPoint(const MapRect& rect, MapPoint point) {
    if (rect.isNull()) return false;
    return point.x >= rect.minX() && point.x <= rect.maxX() && point.y >= rect.minY() && point.y <= rect.maxY();
}

bool mapRectIntersectsRect(const MapRect& a, const MapRect& b) {
    if (a.isNull() || b.isNull()) return false;
    return a.minX() <= b.maxX() && b.minX() <= a.maxX() && a.minY() <= b.maxY() && b.minY() <= a.maxY();
}

MapRect mapRectInset(const MapRect& rect, double dx, double dy) {
    if (rect.isNull()) return rect;
    return {{rect.origin.x - dx, rect.origin.y - dy},
            {std::max(0.0, rect.size.width + 2 * dx), std::max(0.0, rect.size.height + 2 * dy)}};
}

MapRect mapRectForCoordinateRegion(const CoordinateRegion& region) {
    const auto& c = region.center;
    const double halfLat = region.span.latitudeDelta / 2, halfLon = region.span.longitudeDelta / 2;
    const MapPoint topLeft = mapPointForCoordinate({c.latitude + halfLat, c.longitude - halfLon});
    const MapPoint bottomRight = mapPointForCoordinate({c.latitude - halfLat, c.longitude + halfLon});
    return {topLeft, {std::abs(bottomRight.x - topLeft.x), std::abs(bottomRight.y - topLeft.y)}};
}

CoordinateRegion coordinateRegionForMapRect(const MapRect& rect) {
    const auto topLeft = coordinateForMapPoint(rect.origin);
    const auto bottomRight = coordinateForMapPoint({rect.maxX(), rect.maxY()});
    const auto center = coordinateForMapPoint({rect.midX(), rect.midY()});
    return {center, {topLeft.latitude - bottomRight.latitude, bottomRight.longitude - topLeft.longitude}};
}

double mapPointsPerMeterAtLatitude(double latitude) {
    const double clamped = std::clamp(latitude, -kMaxMercatorLatitude, kMaxMercatorLatitude);
    return kMapWorldSize / (2 * std::numbers::pi * kEarthRadiusMeters * std::cos(clamped * kRadians));
}

MapCamera MapCamera::lookingAt(LocationCoordinate2D centerCoordinate, LocationCoordinate2D eyeCoordinate,
                               double eyeAltitude) {
    MapCamera camera{centerCoordinate, std::max(0.0, eyeAltitude), 0, 0};
    const double ground = distance(eyeCoordinate, centerCoordinate);
    if (ground > 0) {
        const double phi1 = eyeCoordinate.latitude * kRadians, phi2 = centerCoordinate.latitude * kRadians;
        const double dLambda = (centerCoordinate.longitude - eyeCoordinate.longitude) * kRadians;
        const double bearing = std::atan2(std::sin(dLambda) * std::cos(phi2),
                                          std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda));
        camera.heading = std::fmod(bearing * kDegrees + 360, 360);
        camera.pitch = std::atan2(ground, std::max(camera.altitude, 1e-9)) * kDegrees;
    }
    return camera;
}

}  // namespace kartova::maps

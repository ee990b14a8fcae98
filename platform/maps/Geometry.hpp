#pragma once

namespace kartova::maps {

/// A point on the earth in degrees (WGS 84).
struct LocationCoordinate2D {
    double latitude = 0;
    double longitude = 0;
    friend bool operator==(const LocationCoordinate2D&, const LocationCoordinate2D&) = default;
};

/// Extent of a region in degrees.
struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
    friend bool operator==(const CoordinateSpan&, const CoordinateSpan&) = default;
};

/// A region centred on a coordinate.
struct CoordinateRegion {
    LocationCoordinate2D center;
    CoordinateSpan span;
    friend bool operator==(const CoordinateRegion&, const CoordinateRegion&) = default;
};

/// A point of the flat Web-Mercator world: x grows east, y grows south, the whole world is
/// kMapWorldSize units wide and high.
struct MapPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const MapPoint&, const MapPoint&) = default;
};

struct MapSize {
    double width = 0;
    double height = 0;
    friend bool operator==(const MapSize&, const MapSize&) = default;
};

/// A rectangle of the flat world. The null rectangle (no rectangle at all, origin at infinity)
/// is what unions start from.
struct MapRect {
    MapPoint origin;
    MapSize size;

    static MapRect null();
    bool isNull() const;
    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    friend bool operator==(const MapRect&, const MapRect&) = default;
};

/// The smallest rectangle holding both; a null side gives the other.
MapRect mapRectUnion(const MapRect& a, const MapRect& b);
/// Whether `inner` lies wholly inside `outer` (edges included); nothing contains or is
/// contained by the null rectangle.
bool mapRectContainsRect(const MapRect& outer, const MapRect& inner);
bool mapRectContainsPoint(const MapRect& rect, MapPoint point);
bool mapRectIntersectsRect(const MapRect& a, const MapRect& b);
/// The rectangle grown by dx and dy on each side (shrunk when negative).
MapRect mapRectInset(const MapRect& rect, double dx, double dy);

/// The rectangle covering a region (its corners projected).
MapRect mapRectForCoordinateRegion(const CoordinateRegion& region);
CoordinateRegion coordinateRegionForMapRect(const MapRect& rect);
/// How many map units one metre covers at a latitude.
double mapPointsPerMeterAtLatitude(double latitude);

/// Where a map is looked at from: straight above `centerCoordinate` at `altitude` metres
/// unless pitched.
struct MapCamera {
    LocationCoordinate2D centerCoordinate;
    double altitude = 0;
    /// Degrees clockwise from north the camera faces.
    double heading = 0;
    /// Degrees from straight down.
    double pitch = 0;

    /// A camera at `eyeAltitude` over `eyeCoordinate` looking at `centerCoordinate`.
    static MapCamera lookingAt(LocationCoordinate2D centerCoordinate, LocationCoordinate2D eyeCoordinate,
                               double eyeAltitude);
    friend bool operator==(const MapCamera&, const MapCamera&) = default;
};

inline constexpr double kMapWorldSize = 268435456.0;  // 2^28

/// Horizontal map distance from `from` to `to`, the short way round the antimeridian.
inline constexpr double wrappedDeltaX(double from, double to) {
    double dx = to - from;
    if (dx > kMapWorldSize / 2) dx -= kMapWorldSize;
    if (dx < -kMapWorldSize / 2) dx += kMapWorldSize;
    return dx;
}
/// The mean earth radius every distance here is measured on.
inline constexpr double kEarthRadiusMeters = 6371008.8;
/// Web Mercator cannot show the poles; latitudes are clamped to this.
inline constexpr double kMaxMercatorLatitude = 85.05112877980659;

bool isValid(const LocationCoordinate2D& coordinate);

/// The region centred on `center` that spans `latitudinalMeters` north-south and
/// `longitudinalMeters` east-west. The spans enclose every point whose great-circle distance
/// from the centre is at most half the extent in that direction.
CoordinateRegion regionMakeWithDistance(LocationCoordinate2D center, double latitudinalMeters,
                                        double longitudinalMeters);

/// Great-circle distance in metres.
double distance(LocationCoordinate2D from, LocationCoordinate2D to);

MapPoint mapPointForCoordinate(LocationCoordinate2D coordinate);
LocationCoordinate2D coordinateForMapPoint(MapPoint point);

}  // namespace kartova::maps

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
};

inline constexpr double kMapWorldSize = 268435456.0;  // 2^28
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

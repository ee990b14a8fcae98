#pragma once

#include "maps/Geometry.hpp"

#include <optional>
#include <string>

namespace kartova::maps {

/// Something placed on a map at a coordinate.
class Annotation {
public:
    virtual ~Annotation() = default;
    virtual LocationCoordinate2D coordinate() const = 0;
    virtual std::optional<std::string> title() const { return std::nullopt; }
    virtual std::optional<std::string> subtitle() const { return std::nullopt; }
};

/// A plain annotation with settable coordinate and texts.
class PointAnnotation : public Annotation {
public:
    PointAnnotation() = default;
    explicit PointAnnotation(LocationCoordinate2D coordinate, std::optional<std::string> title = std::nullopt)
        : coordinate_(coordinate), title_(std::move(title)) {}

    LocationCoordinate2D coordinate() const override { return coordinate_; }
    void setCoordinate(LocationCoordinate2D coordinate) { coordinate_ = coordinate; }
    std::optional<std::string> title() const override { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    std::optional<std::string> subtitle() const override { return subtitle_; }
    void setSubtitle(std::optional<std::string> subtitle) { subtitle_ = std::move(subtitle); }

private:
    LocationCoordinate2D coordinate_;
    std::optional<std::string> title_;
    std::optional<std::string> subtitle_;
};

/// The device's own position on a map that shows it (MapView::setShowsUserLocation). The host
/// or a test moves it.
class UserLocation : public Annotation {
public:
    LocationCoordinate2D coordinate() const override { return coordinate_.value_or(LocationCoordinate2D{}); }
    std::optional<std::string> title() const override { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    /// None until the device reports a position.
    const std::optional<LocationCoordinate2D>& location() const { return coordinate_; }
    void setLocation(std::optional<LocationCoordinate2D> coordinate) { coordinate_ = coordinate; }

private:
    std::optional<LocationCoordinate2D> coordinate_;
    std::optional<std::string> title_ = "My Location";
};

}  // namespace kartova::maps

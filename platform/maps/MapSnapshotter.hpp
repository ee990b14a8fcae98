#pragma once

#include "maps/Geometry.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova::maps {

/// A finished snapshot: the map image and where coordinates fall on it.
class MapSnapshot {
public:
    MapSnapshot(std::shared_ptr<const ui::Image> image, CoordinateRegion region, ui::Size size);

    const std::shared_ptr<const ui::Image>& image() const { return image_; }
    /// In points of the image; coordinates outside the region fall outside the image.
    ui::Point pointForCoordinate(LocationCoordinate2D coordinate) const;
    /// The part of the world the image shows.
    MapRect visibleMapRect() const;

private:
    std::shared_ptr<const ui::Image> image_;
    MapPoint center_;
    ui::Size size_;
    double pointsPerMapUnit_;
};

/// Draws a region of the map into an image off the main thread, with the streets and water of
/// drawMap. The region is shown whole and centred (Web-Mercator), so the side with room to
/// spare shows a little more than asked.
class MapSnapshotter {
public:
    struct Options {
        CoordinateRegion region;
        /// In points; absent: kDefaultSize.
        std::optional<ui::Size> size;
        /// Pixels per point; 0: the main screen's scale.
        double scale = 0;
    };
    static constexpr ui::Size kDefaultSize{256, 256};

    /// Called once on the main queue: the snapshot, or nullptr with the reason.
    using Completion = std::function<void(std::shared_ptr<const MapSnapshot>, std::optional<std::string> error)>;

    explicit MapSnapshotter(Options options);
    ~MapSnapshotter();
    MapSnapshotter(const MapSnapshotter&) = delete;
    MapSnapshotter& operator=(const MapSnapshotter&) = delete;

    const Options& options() const { return options_; }

    /// Starts drawing; the snapshotter may be released meanwhile. Call once.
    void start(Completion completion);
    /// The completion is not called after this (unless it is already running).
    void cancel();

private:
    Options options_;
    std::shared_ptr<std::atomic<bool>> cancelled_;
};

}  // namespace kartova::maps

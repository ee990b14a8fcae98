#include "maps/MapSnapshotter.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "maps/MapDrawing.hpp"
#include "render/ImageContext.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

namespace kartova::maps {

namespace {

std::optional<std::string> problemWith(const MapSnapshotter::Options& options, ui::Size size, double scale) {
    const auto& region = options.region;
    if (!isValid(region.center)) return "The region's centre is not a coordinate";
    if (!(region.span.latitudeDelta > 0) || !(region.span.longitudeDelta > 0) ||
        !std::isfinite(region.span.latitudeDelta) || !std::isfinite(region.span.longitudeDelta)) {
        return "The region has no extent";
    }
    if (!(size.width >= 1) || !(size.height >= 1) || !(scale > 0)) return "The snapshot size is empty";
    if (size.width * scale > ui::Image::kMaxDimension || size.height * scale > ui::Image::kMaxDimension) {
        return "The snapshot size is too large";
    }
    return std::nullopt;
}

}  // namespace

MapSnapshot::MapSnapshot(std::shared_ptr<const ui::Image> image, CoordinateRegion region, ui::Size size)
    : image_(std::move(image)), center_(mapPointForCoordinate(region.center)), size_(size) {
    const double halfLatitude = region.span.latitudeDelta / 2;
    const double top = mapPointForCoordinate({region.center.latitude + halfLatitude, region.center.longitude}).y;
    const double bottom = mapPointForCoordinate({region.center.latitude - halfLatitude, region.center.longitude}).y;
    const double width = std::min(region.span.longitudeDelta, 360.0) / 360 * kMapWorldSize;
    // Mercator stretches the poleward half more; the taller half decides so both fit.
    const double halfHeight = std::max({center_.y - top, bottom - center_.y, 1e-9});
    pointsPerMapUnit_ = std::min(size.width / width, size.height / (2 * halfHeight));
}

MapRect MapSnapshot::visibleMapRect() const {
    const double width = size_.width / pointsPerMapUnit_, height = size_.height / pointsPerMapUnit_;
    return {{center_.x - width / 2, center_.y - height / 2}, {width, height}};
}

ui::Point MapSnapshot::pointForCoordinate(LocationCoordinate2D coordinate) const {
    const MapPoint p = mapPointForCoordinate(coordinate);
    return {size_.width / 2 + wrappedDeltaX(center_.x, p.x) * pointsPerMapUnit_,
            size_.height / 2 + (p.y - center_.y) * pointsPerMapUnit_};
}

MapSnapshotter::MapSnapshotter(Options options)
    : options_(std::move(options)), cancelled_(std::make_shared<std::atomic<bool>>(false)) {}

MapSnapshotter::~MapSnapshotter() = default;

void MapSnapshotter::start(Completion completion) {
    const ui::Size size = options_.size.value_or(kDefaultSize);
    const double scale = options_.scale > 0 ? options_.scale : ui::Screen::main().scale();
    auto deliver = [cancelled = cancelled_, completion = std::move(completion)](
                       std::shared_ptr<const MapSnapshot> snapshot, std::optional<std::string> error) mutable {
        dispatch::DispatchQueue::main().async(
            [cancelled, completion = std::move(completion), snapshot = std::move(snapshot), error = std::move(error)] {
                if (!cancelled->load()) completion(snapshot, error);
            });
    };
    if (auto problem = problemWith(options_, size, scale)) {
        deliver(nullptr, std::move(problem));
        return;
    }
    dispatch::DispatchQueue::global(dispatch::QoS::userInitiated)
        .async([region = options_.region, size, scale, cancelled = cancelled_, deliver = std::move(deliver)]() mutable {
            if (cancelled->load()) return;
            const MapRect visible = MapSnapshot(nullptr, region, size).visibleMapRect();
            render::ImageContext canvas(size, true, scale);
            // A snapshot is taken of a place: its centre stands on land.
            const MapPoint centre = mapPointForCoordinate(region.center);
            drawMap(canvas.context(), visible, size, std::span<const MapPoint>(&centre, 1));
            auto image = canvas.image();
            if (!image) {
                deliver(nullptr, "The snapshot could not be drawn");
                return;
            }
            deliver(std::make_shared<MapSnapshot>(std::move(image), region, size), std::nullopt);
        });
}

void MapSnapshotter::cancel() { cancelled_->store(true); }

}  // namespace kartova::maps

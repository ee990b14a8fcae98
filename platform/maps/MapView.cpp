#include "maps/MapView.hpp"

#include "maps/ClusterManager.hpp"
#include "maps/MapDrawing.hpp"
#include "ui/core/GraphicsContext.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layers/Layer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kartova::maps {
namespace {

constexpr double kMinUnitsPerPoint = 0.5;               // zoom 21
constexpr double kMaxUnitsPerPoint = 1048576.0;         // zoom 0: the world in 256 points
constexpr double kInitialUnitsPerPoint = 262144.0;      // zoom 2
// A map without a size yet fits regions as if it were this big.
constexpr ui::Size kFallbackSize{256, 256};
// Annotations this far (in parts of the visible size) outside the map still get views.
constexpr double kViewMargin = 0.25;

double tanHalfFieldOfView() { return std::tan(MapView::kCameraFieldOfViewDegrees / 2 * std::numbers::pi / 180); }

}  // namespace

MapView::MapView() : MapView(ui::Rect{}) {}

MapView::MapView(const ui::Rect& frame)
    : ui::View(frame),
      center_{kMapWorldSize / 2, kMapWorldSize / 2},
      unitsPerPoint_(kInitialUnitsPerPoint),
      userLocation_(std::make_shared<UserLocation>()),
      laidOutSize_(frame.size) {}

MapView::~MapView() = default;

ClusterManager& MapView::clusterManager() {
    if (!clusterManager_) clusterManager_ = std::make_unique<ClusterManager>(*this);
    return *clusterManager_;
}

ui::Size MapView::viewSize() const {
    const auto size = bounds().size;
    if (size.width > 0 && size.height > 0) return size;
    return kFallbackSize;
}

// Where the map looks

MapRect MapView::visibleMapRect() const {
    const auto size = viewSize();
    return {{center_.x - size.width * unitsPerPoint_ / 2, center_.y - size.height * unitsPerPoint_ / 2},
            {size.width * unitsPerPoint_, size.height * unitsPerPoint_}};
}

CoordinateRegion MapView::region() const {
    auto region = coordinateRegionForMapRect(visibleMapRect());
    region.center = centerCoordinate();
    return region;
}

void MapView::setRegion(const CoordinateRegion& region, bool animated) {
    if (!isValid(region.center)) return;
    const MapPoint center = mapPointForCoordinate(region.center);
    const MapRect rect = mapRectForCoordinateRegion(region);
    // Mercator stretches the poleward half more; the taller half decides so both fit.
    const double halfHeight = std::max(center.y - rect.minY(), rect.maxY() - center.y);
    const auto size = viewSize();
    double units = std::max(rect.size.width / size.width, 2 * halfHeight / size.height);
    if (!(units > 0)) units = unitsPerPoint_;
    moveTo(center, units, animated);
}

LocationCoordinate2D MapView::centerCoordinate() const { return coordinateForMapPoint(center_); }

void MapView::setCenterCoordinate(LocationCoordinate2D center, bool animated) {
    if (!isValid(center)) return;
    moveTo(mapPointForCoordinate(center), unitsPerPoint_, animated);
}

MapCamera MapView::camera() const {
    const auto center = centerCoordinate();
    const double visibleMeters = viewSize().height * unitsPerPoint_ / mapPointsPerMeterAtLatitude(center.latitude);
    return {center, visibleMeters / (2 * tanHalfFieldOfView()), 0, 0};
}

void MapView::setCamera(const MapCamera& camera, bool animated) {
    if (!isValid(camera.centerCoordinate) || !(camera.altitude > 0)) return;
    const double visibleMeters = 2 * camera.altitude * tanHalfFieldOfView();
    const double units = visibleMeters * mapPointsPerMeterAtLatitude(camera.centerCoordinate.latitude) / viewSize().height;
    moveTo(mapPointForCoordinate(camera.centerCoordinate), units, animated);
}

MapRect MapView::mapRectThatFits(const MapRect& rect, const ui::EdgeInsets& edgePadding) const {
    if (rect.isNull()) return visibleMapRect();
    const auto size = viewSize();
    const double width = std::max(1.0, size.width - edgePadding.left - edgePadding.right);
    const double height = std::max(1.0, size.height - edgePadding.top - edgePadding.bottom);
    double units = std::max(rect.size.width / width, rect.size.height / height);
    if (!(units > 0)) units = unitsPerPoint_;
    units = std::clamp(units, kMinUnitsPerPoint, kMaxUnitsPerPoint);
    // The rectangle's middle goes to the middle of the padded area.
    const double centerX = rect.midX() - (edgePadding.left - edgePadding.right) / 2 * units;
    const double centerY = rect.midY() - (edgePadding.top - edgePadding.bottom) / 2 * units;
    return {{centerX - size.width * units / 2, centerY - size.height * units / 2},
            {size.width * units, size.height * units}};
}

void MapView::setVisibleMapRect(const MapRect& rect, const ui::EdgeInsets& edgePadding, bool animated) {
    if (rect.isNull()) return;
    const MapRect fitted = mapRectThatFits(rect, edgePadding);
    moveTo({fitted.midX(), fitted.midY()}, fitted.size.width / viewSize().width, animated);
}

void MapView::showAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations,
                              const ui::EdgeInsets& edgePadding, bool animated) {
    MapRect all = MapRect::null();
    for (const auto& annotation : annotations) {
        // A pin that is not on the earth has no place in the rectangle.
        if (annotation && isValid(annotation->coordinate())) {
            all = mapRectUnion(all, {mapPointForCoordinate(annotation->coordinate()), {0, 0}});
        }
    }
    setVisibleMapRect(all, edgePadding, animated);
}

double MapView::zoomLevel() const { return 20 - std::log2(unitsPerPoint_); }

ui::Point MapView::convertCoordinate(LocationCoordinate2D coordinate) const {
    const MapPoint p = mapPointForCoordinate(coordinate);
    const auto size = viewSize();
    return {size.width / 2 + wrappedDeltaX(center_.x, p.x) / unitsPerPoint_,
            size.height / 2 + (p.y - center_.y) / unitsPerPoint_};
}

LocationCoordinate2D MapView::convertPoint(ui::Point point) const {
    const auto size = viewSize();
    return coordinateForMapPoint(
        {center_.x + (point.x - size.width / 2) * unitsPerPoint_, center_.y + (point.y - size.height / 2) * unitsPerPoint_});
}

void MapView::moveTo(MapPoint center, double unitsPerPoint, bool animated) {
    unitsPerPoint = std::clamp(unitsPerPoint, kMinUnitsPerPoint, kMaxUnitsPerPoint);
    center.x = std::fmod(std::fmod(center.x, kMapWorldSize) + kMapWorldSize, kMapWorldSize);
    center.y = std::clamp(center.y, 0.0, kMapWorldSize);
    if (center == center_ && unitsPerPoint == unitsPerPoint_) return;
    if (const auto d = delegate()) d->mapViewRegionWillChangeAnimated(*this, animated);
    center_ = center;
    unitsPerPoint_ = unitsPerPoint;
    updateAnnotationViews();
    setNeedsDisplay();
    if (const auto d = delegate()) d->mapViewRegionDidChangeAnimated(*this, animated);
}

// Annotations

void MapView::addAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations) {
    for (const auto& annotation : annotations) {
        if (annotation && std::find(annotations_.begin(), annotations_.end(), annotation) == annotations_.end()) {
            annotations_.push_back(annotation);
        }
    }
    updateAnnotationViews();
}

void MapView::removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& given) {
    const auto annotations = given;  // callers may hand in annotations() itself
    for (const auto& annotation : annotations) {
        if (!annotation) continue;
        std::erase(annotations_, annotation);
        if (selected_ == annotation) {
            if (const auto view = viewFor(*annotation)) view->setSelected(false, false);
            selected_.reset();
        }
    }
    updateAnnotationViews();
}

std::shared_ptr<AnnotationView> MapView::viewFor(const Annotation& annotation) const {
    for (const auto& shown : shown_) {
        if (shown.annotation.get() == &annotation) return shown.view;
    }
    return nullptr;
}

std::shared_ptr<AnnotationView> MapView::dequeueReusableAnnotationView(const std::string& identifier) {
    auto it = reusable_.find(identifier);
    if (it == reusable_.end() || it->second.empty()) return nullptr;
    auto view = std::move(it->second.back());
    it->second.pop_back();
    view->prepareForReuse();
    return view;
}

std::shared_ptr<AnnotationView> MapView::makeView(const std::shared_ptr<Annotation>& annotation) {
    std::shared_ptr<AnnotationView> view;
    if (const auto d = delegate()) view = d->mapViewViewFor(*this, annotation);
    if (!view) {
        const bool user = annotation == userLocation_;
        const std::string identifier = user ? "kartova.maps.userLocation" : "kartova.maps.pin";
        view = dequeueReusableAnnotationView(identifier);
        if (!view && user) {
            // The device's place: a blue dot in a white ring.
            view = std::make_shared<AnnotationView>(annotation, identifier);
            view->setFrame({0, 0, 18, 18});
            view->setBackgroundColor(ui::Color::rgb255(0, 122, 255));
            view->layer().setCornerRadius(9);
            view->layer().setBorderWidth(3);
            view->layer().setBorderColor(ui::Color::white());
        }
        if (!view) {
            view = std::make_shared<PinAnnotationView>(annotation, identifier);
            // The pin's point, not its middle, marks the place.
            view->setFrame({{0, 0}, PinAnnotationView::kSize});
            view->setCenterOffset({0, -PinAnnotationView::kSize.height / 2});
        }
        if (view->bounds().size.width == 0) view->setFrame({0, 0, 16, 16});
    }
    view->setAnnotation(annotation);
    // A tap on an annotation's view selects its annotation, as on the device; the recognizer
    // stays with the view when it is reused.
    constexpr const char* kSelectTap = "kartova.maps.selectTap";
    const auto& recognizers = view->gestureRecognizers();
    if (std::none_of(recognizers.begin(), recognizers.end(), [&](const auto& r) { return r->name() == kSelectTap; })) {
        std::weak_ptr<AnnotationView> weakView = view;
        auto tap = std::make_shared<ui::TapGestureRecognizer>([this, weakView](ui::GestureRecognizer&) {
            const auto tapped = weakView.lock();
            if (!tapped || !tapped->annotation() || tapped->superview() != this) return;
            selectAnnotation(tapped->annotation(), true);
        });
        tap->setName(kSelectTap);
        view->addGestureRecognizer(tap);
    }
    return view;
}

void MapView::retire(Shown shown) {
    shown.view->removeFromSuperview();
    if (const auto& identifier = shown.view->reuseIdentifier()) reusable_[*identifier].push_back(shown.view);
}

void MapView::placeView(AnnotationView& view, const Annotation& annotation) const {
    const auto point = convertCoordinate(annotation.coordinate());
    const auto offset = view.centerOffset();
    view.setCenter({point.x + offset.x, point.y + offset.y});
}

void MapView::updateAnnotationViews() {
    const MapRect visible = visibleMapRect();
    const MapRect area = mapRectInset(visible, visible.size.width * kViewMargin, visible.size.height * kViewMargin);
    const auto wanted = [&](const std::shared_ptr<Annotation>& annotation) {
        if (annotation == selected_) return true;
        if (std::find(annotations_.begin(), annotations_.end(), annotation) == annotations_.end()) return false;
        MapPoint p = mapPointForCoordinate(annotation->coordinate());
        p.x = center_.x + wrappedDeltaX(center_.x, p.x);
        return mapRectContainsPoint(area, p);
    };

    std::vector<Shown> keep;
    for (auto& shown : shown_) {
        if (wanted(shown.annotation)) {
            keep.push_back(std::move(shown));
        } else {
            retire(std::move(shown));
        }
    }
    shown_ = std::move(keep);

    std::vector<std::shared_ptr<AnnotationView>> added;
    const auto current = annotations_;  // a delegate may change the list while views are made
    for (const auto& annotation : current) {
        if (!wanted(annotation) || viewFor(*annotation)) continue;
        auto view = makeView(annotation);
        shown_.push_back({annotation, view});
        addSubview(view);
        added.push_back(std::move(view));
    }
    for (const auto& shown : shown_) placeView(*shown.view, *shown.annotation);
    // The chosen pin stays drawn over the views that came after it.
    if (selected_) {
        if (const auto chosen = viewFor(*selected_)) bringSubviewToFront(chosen.get());
    }
    if (!added.empty()) {
        if (const auto d = delegate()) d->mapViewDidAdd(*this, added);
    }
}

std::vector<std::shared_ptr<Annotation>> MapView::selectedAnnotations() const {
    if (!selected_) return {};
    return {selected_};
}

void MapView::selectAnnotation(const std::shared_ptr<Annotation>& annotation, bool animated) {
    if (!annotation || annotation == selected_) return;
    if (std::find(annotations_.begin(), annotations_.end(), annotation) == annotations_.end()) return;
    if (const auto previous = selected_) deselectAnnotation(previous, animated);
    selected_ = annotation;
    updateAnnotationViews();
    const auto view = viewFor(*annotation);
    if (!view) return;
    // As on the platform's maps, the chosen pin is drawn over its neighbours.
    bringSubviewToFront(view.get());
    view->setSelected(true, animated);
    if (const auto d = delegate()) d->mapViewDidSelect(*this, *view);
}

void MapView::deselectAnnotation(std::shared_ptr<Annotation> annotation, bool animated) {
    if (!annotation || annotation != selected_) return;
    selected_.reset();
    const auto view = viewFor(*annotation);
    if (!view) return;
    view->setSelected(false, animated);
    if (const auto d = delegate()) d->mapViewDidDeselect(*this, *view);
}

void MapView::setShowsUserLocation(bool shows) {
    showsUserLocation_ = shows;
    setUserLocationCoordinate(userLocation_->location());
}

void MapView::setUserLocationCoordinate(std::optional<LocationCoordinate2D> coordinate) {
    userLocation_->setLocation(coordinate);
    const bool present = std::find(annotations_.begin(), annotations_.end(), userLocation_) != annotations_.end();
    const bool wantedNow = showsUserLocation_ && coordinate;
    if (wantedNow && !present) {
        addAnnotation(userLocation_);
    } else if (!wantedNow && present) {
        removeAnnotation(userLocation_);
    } else {
        updateAnnotationViews();
    }
}

void MapView::layoutSubviews() {
    View::layoutSubviews();
    const auto size = bounds().size;
    if (size != laidOutSize_) {
        // A new size shows a new area, which the delegate hears like any move.
        laidOutSize_ = size;
        if (const auto d = delegate()) d->mapViewRegionWillChangeAnimated(*this, false);
        updateAnnotationViews();
        if (const auto d = delegate()) d->mapViewRegionDidChangeAnimated(*this, false);
    } else {
        updateAnnotationViews();
    }
}

void MapView::draw(const ui::Rect& /*rect*/) {
    auto* context = ui::GraphicsContext::current();
    if (!context) return;
    // Whatever the map marks stands on land: its annotations and the clustered ones.
    std::vector<MapPoint> places;
    places.reserve(annotations_.size() + (clusterManager_ ? clusterManager_->annotations().size() : 0));
    for (const auto& annotation : annotations_) places.push_back(mapPointForCoordinate(annotation->coordinate()));
    if (clusterManager_) {
        for (const auto& annotation : clusterManager_->annotations()) places.push_back(mapPointForCoordinate(annotation->coordinate()));
    }
    drawMap(*context, visibleMapRect(), bounds().size, places);
}

}  // namespace kartova::maps

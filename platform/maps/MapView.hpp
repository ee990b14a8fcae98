#pragma once

#include "maps/Annotation.hpp"
#include "maps/AnnotationView.hpp"
#include "maps/Geometry.hpp"
#include "ui/views/View.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kartova::maps {

class ClusterManager;
class MapView;

/// Told about the map's annotation views, selection and moves; every call has a default.
class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    /// The view for `annotation`; none gives the map's own (a pin, or a dot for the user).
    virtual std::shared_ptr<AnnotationView> mapViewViewFor(MapView& /*mapView*/, const std::shared_ptr<Annotation>& /*annotation*/) {
        return nullptr;
    }
    /// Views just placed on the map, in annotation order.
    virtual void mapViewDidAdd(MapView&, const std::vector<std::shared_ptr<AnnotationView>>& /*views*/) {}
    virtual void mapViewDidSelect(MapView&, AnnotationView& /*view*/) {}
    virtual void mapViewDidDeselect(MapView&, AnnotationView& /*view*/) {}
    virtual void mapViewRegionWillChangeAnimated(MapView&, bool /*animated*/) {}
    virtual void mapViewRegionDidChangeAnimated(MapView&, bool /*animated*/) {}
};

/// A map in the view tree, looked at straight from above (Web-Mercator). Its position is a
/// centre and a scale; region, camera and visible rectangle are views of those. Moves take
/// effect at once (animated or not) and are reported to the delegate before and after.
///
/// Annotation views exist for annotations near the visible area (and for the selected one);
/// views that leave it wait in a reuse queue per reuse identifier. One annotation at a time is
/// selected. The map draws the same streets and water as map snapshots.
class MapView : public ui::View {
public:
    /// The camera's vertical field of view: its altitude decides how many metres the map's
    /// height shows.
    static constexpr double kCameraFieldOfViewDegrees = 30;

    MapView();
    explicit MapView(const ui::Rect& frame);
    ~MapView() override;

    const char* typeName() const override { return "MapView"; }

    std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MapViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Where the map looks

    CoordinateRegion region() const;
    /// Shows the whole region, centred, fitted to the map's shape.
    void setRegion(const CoordinateRegion& region, bool animated);
    LocationCoordinate2D centerCoordinate() const;
    void setCenterCoordinate(LocationCoordinate2D center, bool animated);
    MapCamera camera() const;
    /// Looks from straight above the camera's centre; heading and pitch are not drawn.
    void setCamera(const MapCamera& camera, bool animated);
    MapRect visibleMapRect() const;
    void setVisibleMapRect(const MapRect& rect, bool animated) { setVisibleMapRect(rect, {}, animated); }
    /// Shows the whole rectangle within the map's bounds less `edgePadding`. A null rectangle
    /// changes nothing; one without extent is centred at the current scale.
    void setVisibleMapRect(const MapRect& rect, const ui::EdgeInsets& edgePadding, bool animated);
    /// The rectangle the map would show for `rect` with `edgePadding`.
    MapRect mapRectThatFits(const MapRect& rect, const ui::EdgeInsets& edgePadding = {}) const;
    /// Shows every given annotation within `edgePadding`.
    void showAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations, const ui::EdgeInsets& edgePadding,
                         bool animated);
    void showAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations, bool animated) {
        showAnnotations(annotations, {}, animated);
    }
    /// 20 is one map unit per point; each level less halves the scale. At most 21.
    double zoomLevel() const;
    ui::Point convertCoordinate(LocationCoordinate2D coordinate) const;
    LocationCoordinate2D convertPoint(ui::Point point) const;

    // Annotations

    const std::vector<std::shared_ptr<Annotation>>& annotations() const { return annotations_; }
    void addAnnotation(std::shared_ptr<Annotation> annotation) { addAnnotations({std::move(annotation)}); }
    void addAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations);
    void removeAnnotation(const std::shared_ptr<Annotation>& annotation) { removeAnnotations({annotation}); }
    void removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations);
    /// The view showing `annotation`, if it has one now.
    std::shared_ptr<AnnotationView> viewFor(const Annotation& annotation) const;
    /// A view that left the map, ready for another annotation; none when none waits.
    std::shared_ptr<AnnotationView> dequeueReusableAnnotationView(const std::string& identifier);

    std::vector<std::shared_ptr<Annotation>> selectedAnnotations() const;
    void selectAnnotation(const std::shared_ptr<Annotation>& annotation, bool animated);
    void deselectAnnotation(std::shared_ptr<Annotation> annotation, bool animated);

    bool showsUserLocation() const { return showsUserLocation_; }
    void setShowsUserLocation(bool shows);
    const std::shared_ptr<UserLocation>& userLocation() const { return userLocation_; }
    /// The device moved (or lost its fix); the user's annotation follows.
    void setUserLocationCoordinate(std::optional<LocationCoordinate2D> coordinate);

    /// The grid clusterer attached to this map.
    ClusterManager& clusterManager();

    void layoutSubviews() override;
    void draw(const ui::Rect& rect) override;

private:
    struct Shown {
        std::shared_ptr<Annotation> annotation;
        std::shared_ptr<AnnotationView> view;
    };

    void moveTo(MapPoint center, double unitsPerPoint, bool animated);
    ui::Size viewSize() const;
    void updateAnnotationViews();
    void placeView(AnnotationView& view, const Annotation& annotation) const;
    std::shared_ptr<AnnotationView> makeView(const std::shared_ptr<Annotation>& annotation);
    void retire(Shown shown);

    std::weak_ptr<MapViewDelegate> delegate_;
    MapPoint center_;
    double unitsPerPoint_;
    std::vector<std::shared_ptr<Annotation>> annotations_;
    std::vector<Shown> shown_;
    std::map<std::string, std::vector<std::shared_ptr<AnnotationView>>> reusable_;
    std::shared_ptr<Annotation> selected_;
    bool showsUserLocation_ = false;
    std::shared_ptr<UserLocation> userLocation_;
    std::unique_ptr<ClusterManager> clusterManager_;
    ui::Size laidOutSize_;
};

}  // namespace kartova::maps

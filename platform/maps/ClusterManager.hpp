#pragma once

#include "maps/Annotation.hpp"
#include "maps/Geometry.hpp"

#include <cstddef>
#include <memory>
#include <vector>

namespace kartova::maps {

class MapView;

/// A group of annotations shown as one; a lone annotation is a group of one. It sits at its
/// members' mean position (a lone member's own coordinate).
class ClusterAnnotation : public Annotation {
public:
    explicit ClusterAnnotation(std::vector<std::shared_ptr<Annotation>> members);

    LocationCoordinate2D coordinate() const override { return coordinate_; }
    const std::vector<std::shared_ptr<Annotation>>& memberAnnotations() const { return members_; }
    std::size_t count() const { return members_.size(); }
    const std::shared_ptr<Annotation>& memberAt(std::size_t index) const { return members_.at(index); }
    const std::shared_ptr<Annotation>& firstMember() const { return members_.front(); }

private:
    std::vector<std::shared_ptr<Annotation>> members_;
    LocationCoordinate2D coordinate_;
};

/// Distance-based clustering in Web-Mercator space: in input order, each point not yet grouped
/// starts a group and takes the points around it in a square `cellSize` screen points wide at
/// the map's zoom, except those already nearer the point that took them; so two points closer
/// than half a square never show as two markers over each other, as fixed cells would leave
/// them across a cell's border. Only points inside the visible rectangle grown by
/// `marginFactor` of its size on each side are shown. At `maxZoomLevel` and closer nothing is
/// grouped. Groups depend on the points alone, so panning does not regroup.
struct ClusterOptions {
    double cellSize = 200;
    double marginFactor = 0.5;
    double maxZoomLevel = 19;
};

/// The groups, as indices into `points`, each in input order, ordered by their first member.
/// `zoomLevel` is the map's (20 is one map unit per screen point, one less doubles it).
std::vector<std::vector<std::size_t>> gridClusters(const std::vector<MapPoint>& points, const MapRect& visible,
                                                   double zoomLevel, const ClusterOptions& options = {});

/// Keeps a map view's annotations grouped: it owns the member annotations, puts one
/// ClusterAnnotation per group on the map, and regroups when asked (after the map moved) or
/// when members come and go. Main thread only; made by its map view.
class ClusterManager {
public:
    explicit ClusterManager(MapView& mapView) : mapView_(mapView) {}

    const ClusterOptions& options() const { return options_; }
    void setOptions(ClusterOptions options) { options_ = options; }

    /// The member annotations, in the order they were added.
    const std::vector<std::shared_ptr<Annotation>>& annotations() const { return members_; }
    void add(const std::vector<std::shared_ptr<Annotation>>& annotations);
    void remove(const std::vector<std::shared_ptr<Annotation>>& annotations);
    void removeAll();
    /// The groups on the map now.
    const std::vector<std::shared_ptr<ClusterAnnotation>>& clusters() const { return clusters_; }
    /// The group holding `member`, if it is on the map.
    std::shared_ptr<ClusterAnnotation> clusterContaining(const Annotation& member) const;

    /// Regroups for the map's current rectangle and zoom. Groups whose members did not change
    /// stay on the map as they are; the others are replaced.
    void updateIfNeeded();

    /// The member the shopper chose, if any.
    const std::shared_ptr<Annotation>& selectedAnnotation() const { return selected_; }
    /// Remembers `member` and selects its group on the map.
    void selectAnnotation(std::shared_ptr<Annotation> member, bool animated);
    /// Forgets the chosen member (the map's own selection is the caller's).
    void deselectAnnotation(const std::shared_ptr<Annotation>& member, bool animated);

private:
    MapView& mapView_;
    ClusterOptions options_;
    std::vector<std::shared_ptr<Annotation>> members_;
    std::vector<std::shared_ptr<ClusterAnnotation>> clusters_;
    std::shared_ptr<Annotation> selected_;
};

}  // namespace kartova::maps

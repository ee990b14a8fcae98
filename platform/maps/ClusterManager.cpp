#include "maps/ClusterManager.hpp"

#include "maps/MapView.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kartova::maps {

ClusterAnnotation::ClusterAnnotation(std::vector<std::shared_ptr<Annotation>> members) : members_(std::move(members)) {
    if (members_.size() == 1) {
        coordinate_ = members_.front()->coordinate();
        return;
    }
    MapPoint sum;
    for (const auto& member : members_) {
        const MapPoint p = mapPointForCoordinate(member->coordinate());
        sum.x += p.x;
        sum.y += p.y;
    }
    const double n = static_cast<double>(std::max<std::size_t>(1, members_.size()));
    coordinate_ = coordinateForMapPoint({sum.x / n, sum.y / n});
}

std::vector<std::vector<std::size_t>> gridClusters(const std::vector<MapPoint>& points, const MapRect& visible,
                                                   double zoomLevel, const ClusterOptions& options) {
    std::vector<std::vector<std::size_t>> groups;
    if (visible.isNull()) return groups;
    const MapRect area = mapRectInset(visible, visible.size.width * options.marginFactor,
                                      visible.size.height * options.marginFactor);
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (mapRectContainsPoint(area, points[i])) shown.push_back(i);
    }
    const bool grouping = zoomLevel < options.maxZoomLevel && options.cellSize > 0;
    if (!grouping) {
        for (const auto i : shown) groups.push_back({i});
        return groups;
    }
    // The square's side in map units at this zoom: a point takes the points around it, up to half
    // a side away each way, that no nearer point took first.
    const double half = options.cellSize * std::exp2(20 - zoomLevel) / 2;
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::vector<std::size_t> groupOf(points.size(), none);
    std::vector<double> distanceOf(points.size(), 0);
    std::vector<bool> taken(points.size(), false);
    for (const auto i : shown) {
        if (taken[i]) continue;
        const std::size_t group = groups.size();
        groups.emplace_back();
        for (const auto j : shown) {
            const double dx = points[j].x - points[i].x, dy = points[j].y - points[i].y;
            if (std::abs(dx) > half || std::abs(dy) > half) continue;
            const double distance = dx * dx + dy * dy;
            if (groupOf[j] != none) {
                if (distanceOf[j] <= distance) continue;
                std::erase(groups[groupOf[j]], j);
            }
            groupOf[j] = group;
            distanceOf[j] = distance;
            taken[j] = true;
            groups[group].push_back(j);
        }
    }
    std::erase_if(groups, [](const auto& members) { return members.empty(); });
    for (auto& members : groups) std::sort(members.begin(), members.end());
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.front() < b.front(); });
    return groups;
}

void ClusterManager::add(const std::vector<std::shared_ptr<Annotation>>& annotations) {
    for (const auto& annotation : annotations) {
        if (annotation && std::find(members_.begin(), members_.end(), annotation) == members_.end()) {
            members_.push_back(annotation);
        }
    }
    updateIfNeeded();
}

void ClusterManager::remove(const std::vector<std::shared_ptr<Annotation>>& given) {
    const auto annotations = given;  // callers may hand in annotations() itself
    for (const auto& annotation : annotations) {
        std::erase(members_, annotation);
        if (selected_ == annotation) selected_.reset();
    }
    updateIfNeeded();
}

void ClusterManager::removeAll() {
    members_.clear();
    selected_.reset();
    updateIfNeeded();
}

std::shared_ptr<ClusterAnnotation> ClusterManager::clusterContaining(const Annotation& member) const {
    for (const auto& cluster : clusters_) {
        for (const auto& m : cluster->memberAnnotations()) {
            if (m.get() == &member) return cluster;
        }
    }
    return nullptr;
}

void ClusterManager::updateIfNeeded() {
    const MapRect visible = mapView_.visibleMapRect();
    std::vector<MapPoint> points;
    points.reserve(members_.size());
    for (const auto& member : members_) {
        MapPoint p = mapPointForCoordinate(member->coordinate());
        // The copy of the world the map shows: a store at longitude 180 is at the map's middle
        // when the map looks at the antimeridian from either side.
        if (!visible.isNull()) p.x = visible.midX() + wrappedDeltaX(visible.midX(), p.x);
        points.push_back(p);
    }
    const auto groups = gridClusters(points, visible, mapView_.zoomLevel(), options_);

    std::vector<std::shared_ptr<ClusterAnnotation>> next;
    std::vector<std::shared_ptr<Annotation>> added;
    auto old = clusters_;
    for (const auto& group : groups) {
        std::vector<std::shared_ptr<Annotation>> members;
        for (const auto i : group) members.push_back(members_[i]);
        const auto same = std::find_if(old.begin(), old.end(),
                                       [&](const auto& cluster) { return cluster->memberAnnotations() == members; });
        if (same != old.end()) {
            next.push_back(*same);
            old.erase(same);
        } else {
            next.push_back(std::make_shared<ClusterAnnotation>(std::move(members)));
            added.push_back(next.back());
        }
    }
    clusters_ = std::move(next);
    if (!old.empty()) mapView_.removeAnnotations(std::vector<std::shared_ptr<Annotation>>(old.begin(), old.end()));
    if (!added.empty()) mapView_.addAnnotations(added);
}

void ClusterManager::selectAnnotation(std::shared_ptr<Annotation> member, bool animated) {
    if (!member) return;
    selected_ = std::move(member);
    if (const auto cluster = clusterContaining(*selected_)) mapView_.selectAnnotation(cluster, animated);
}

void ClusterManager::deselectAnnotation(const std::shared_ptr<Annotation>& member, bool /*animated*/) {
    if (member && member == selected_) selected_.reset();
}

}  // namespace kartova::maps

#pragma once

#include "maps/MapView.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace kartova::maps {
class ClusterAnnotation;
}

namespace kartova {

class MapHandlerDelegate;
class ShopAnnotation;
struct StorePickerClusterViewConfiguration;

/// The store map's delegate: how pins and clusters look, what a tap on them does, the fade-in
/// of new views, and keeping the drawers out of the way while the map moves. Every annotation
/// on the map is a cluster of the map's clusterer (a lone store is a cluster of one), besides
/// the user's own position.
class KovaStorePickerMapHandler : public maps::MapViewDelegate {
public:
    static constexpr const char* kPinIdentifier = "ImagePin";
    static constexpr const char* kClusterIdentifier = "Cluster";
    /// How a cluster view looks, as a configuration's maker.
    using ClusterLook = StorePickerClusterViewConfiguration (*)();

    std::weak_ptr<MapHandlerDelegate> delegate;

    /// The store id of a store's annotation; none for anything else.
    virtual std::optional<std::string> getStoreId(const maps::Annotation& annotation) const;

    std::shared_ptr<maps::AnnotationView> mapViewViewFor(maps::MapView& mapView,
                                                         const std::shared_ptr<maps::Annotation>& annotation) override;
    void mapViewDidAdd(maps::MapView& mapView, const std::vector<std::shared_ptr<maps::AnnotationView>>& views) override;
    void mapViewDidSelect(maps::MapView& mapView, maps::AnnotationView& view) override;
    void mapViewDidDeselect(maps::MapView& mapView, maps::AnnotationView& view) override;
    void mapViewRegionWillChangeAnimated(maps::MapView& mapView, bool animated) override;
    void mapViewRegionDidChangeAnimated(maps::MapView& mapView, bool animated) override;

protected:
    /// The pin of a lone store: a reused or new pin view showing its cluster of one.
    virtual std::shared_ptr<maps::AnnotationView> storePinView(maps::MapView& mapView,
                                                               const std::shared_ptr<maps::ClusterAnnotation>& cluster,
                                                               const std::shared_ptr<ShopAnnotation>& shop);
    /// How clusters of two or more stores look.
    virtual ClusterLook clusterConfiguration() const;
    /// A reused or new cluster view showing `cluster`.
    static std::shared_ptr<maps::AnnotationView> clusterView(maps::MapView& mapView,
                                                             const std::shared_ptr<maps::ClusterAnnotation>& cluster,
                                                             StorePickerClusterViewConfiguration (*configuration)());
    /// Fades a new view in from almost transparent, at `scale` (1: as it is).
    static void fadeIn(maps::AnnotationView& view, double scale);
};

}  // namespace kartova

#include "kartova/storepicker/KovaStorePickerMapHandler.hpp"

#include "kartova/keys/ThemeKeysStoreMap.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storepicker/KovaStorePickerViewController.hpp"
#include "kartova/storepicker/ShopAnnotation.hpp"
#include "kartova/storepicker/StorePickerClusterViews.hpp"
#include "kartova/util/Utilities.hpp"
#include "maps/ClusterManager.hpp"

#include <algorithm>

namespace kartova {

using MapHandlerKeys = keys::theme::AppleMapsWithShops;

namespace {

bool isActiveOrFavourite(const ShopAnnotation& shop) {
    const auto type = storeType(shop.storeId);
    return type == storeTypes::favorite || type == storeTypes::active;
}

std::shared_ptr<maps::AnnotationView> clusterViewOf(maps::MapView& mapView, const std::shared_ptr<maps::ClusterAnnotation>& cluster,
                                                  StorePickerClusterViewConfiguration (*configuration)()) {
    auto view = mapView.dequeueReusableAnnotationView(KovaStorePickerMapHandler::kClusterIdentifier);
    if (!view) {
        view = std::make_shared<ClusterAnnotationView>(cluster, KovaStorePickerMapHandler::kClusterIdentifier, configuration());
    }
    view->setAnnotation(cluster);
    view->setCanShowCallout(false);
    return view;
}

void fadeInView(maps::AnnotationView& view, double scale) {
    view.setAlpha(0.01);
    if (scale != 1) view.setTransform(ui::AffineTransform::scale(scale, scale));
    std::weak_ptr<ui::View> weak = view.shared_from_this();
    ui::View::animate(0.5, [weak] {
        if (const auto shown = weak.lock()) shown->setAlpha(1.0);
    });
}

}  // namespace

std::shared_ptr<maps::AnnotationView> KovaStorePickerMapHandler::clusterView(
    maps::MapView& mapView, const std::shared_ptr<maps::ClusterAnnotation>& cluster,
    StorePickerClusterViewConfiguration (*configuration)()) {
    return clusterViewOf(mapView, cluster, configuration);
}

void KovaStorePickerMapHandler::fadeIn(maps::AnnotationView& view, double scale) { fadeInView(view, scale); }

std::optional<std::string> KovaStorePickerMapHandler::getStoreId(const maps::Annotation& annotation) const {
    if (const auto* shop = dynamic_cast<const ShopAnnotation*>(&annotation)) return shop->storeId;
    return std::nullopt;
}

std::shared_ptr<maps::AnnotationView> KovaStorePickerMapHandler::mapViewViewFor(
    maps::MapView& mapView, const std::shared_ptr<maps::Annotation>& annotation) {
    const auto cluster = std::dynamic_pointer_cast<maps::ClusterAnnotation>(annotation);
    if (!cluster) return nullptr;
    if (cluster->count() < 2) {
        const auto shop = std::dynamic_pointer_cast<ShopAnnotation>(cluster->memberAt(0));
        if (!shop) return std::make_shared<maps::AnnotationView>(annotation, std::nullopt);
        return storePinView(mapView, cluster, shop);
    }
    return clusterView(mapView, cluster, clusterConfiguration());
}

std::shared_ptr<maps::AnnotationView> KovaStorePickerMapHandler::storePinView(
    maps::MapView& mapView, const std::shared_ptr<maps::ClusterAnnotation>& cluster,
    const std::shared_ptr<ShopAnnotation>& shop) {
    auto view = mapView.dequeueReusableAnnotationView(kPinIdentifier);
    if (!view) view = std::make_shared<ResizingStoreAnnotationView>(cluster, kPinIdentifier);
    view->setAnnotation(cluster);
    ThemeBindings::set_image(*view, std::string(isActiveOrFavourite(*shop) ? MapHandlerKeys::annotationActiveImage
                                                                            : MapHandlerKeys::annotationRegularImage));
    return view;
}

KovaStorePickerMapHandler::ClusterLook KovaStorePickerMapHandler::clusterConfiguration() const {
    return &StorePickerClusterViewConfiguration::marker;
}

void KovaStorePickerMapHandler::mapViewDidAdd(maps::MapView&, const std::vector<std::shared_ptr<maps::AnnotationView>>& views) {
    for (const auto& view : views) fadeIn(*view, 0.75);
}

void KovaStorePickerMapHandler::mapViewDidSelect(maps::MapView& mapView, maps::AnnotationView& view) {
    const auto cluster = std::dynamic_pointer_cast<maps::ClusterAnnotation>(view.annotation());
    if (!cluster) return;
    if (cluster->count() < 2) {
        const auto shop = std::dynamic_pointer_cast<ShopAnnotation>(cluster->firstMember());
        if (!shop) return;
        // A quarter of the visible height above the centre, clear of the description drawer.
        const auto span = mapView.region().span;
        mapView.setCenterCoordinate({shop->latitude - 0.25 * span.latitudeDelta, shop->longitude}, true);
        mapView.clusterManager().selectAnnotation(shop, true);
        if (const auto receiver = delegate.lock()) receiver->mapHandlerDidSelectShop(shop);
        return;
    }
    const auto receiver = delegate.lock();
    const ui::EdgeInsets padding = receiver ? receiver->mapHandlerClusterEdgePadding() : ui::EdgeInsets{};
    mapView.showAnnotations(cluster->memberAnnotations(), padding, true);
}

void KovaStorePickerMapHandler::mapViewDidDeselect(maps::MapView& mapView, maps::AnnotationView& view) {
    auto& clusters = mapView.clusterManager();
    if (const auto selected = clusters.selectedAnnotation()) {
        clusters.deselectAnnotation(selected, false);
        if (const auto cluster = clusters.clusterContaining(*selected)) mapView.deselectAnnotation(cluster, false);
    }
    if (const auto receiver = delegate.lock()) receiver->mapHandlerDidDeselect(view);
}

void KovaStorePickerMapHandler::mapViewRegionWillChangeAnimated(maps::MapView&, bool) {
    if (const auto receiver = delegate.lock()) receiver->mapHandlerRegionWillChange();
}

void KovaStorePickerMapHandler::mapViewRegionDidChangeAnimated(maps::MapView& mapView, bool) {
    mapView.clusterManager().updateIfNeeded();
}

}  // namespace kartova

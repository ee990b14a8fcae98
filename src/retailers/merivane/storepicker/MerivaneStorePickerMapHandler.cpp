#include "retailers/merivane/storepicker/MerivaneStorePickerMapHandler.hpp"

#include "kartova/storepicker/KovaStorePickerViewController.hpp"
#include "kartova/storepicker/SegmentItem.hpp"
#include "kartova/storepicker/ShopAnnotation.hpp"
#include "kartova/storepicker/StorePickerClusterViews.hpp"
#include "kartova/util/Utilities.hpp"
#include "maps/ClusterManager.hpp"

#include <algorithm>

namespace kartova {

void MerivaneResizingStoreAnnotationView::setSelected(bool selected, bool /*animated*/) {
    resizeOnce(0.2, selected ? kSelectedScale : kDeselectedScale);
}

void MerivaneResizingStoreAnnotationView::resizeOnce(double duration, double scale) {
    ui::View::animate(duration, 0, ui::animationAllowUserInteraction | ui::animationCurveEaseOut,
                      [this, scale] { setTransform(ui::AffineTransform::scale(scale, scale)); }, [](bool) {});
}

std::optional<MerivaneStorePickerMapHandler::ImagePair> MerivaneStorePickerMapHandler::getImagesWithPriority(
    const std::shared_ptr<maps::Annotation>& annotation) const {
    const auto shop = std::dynamic_pointer_cast<ShopAnnotation>(annotation);
    if (!shop) return std::nullopt;
    const auto has = [&](const char* code) {
        return std::find(shop->storeParameters.begin(), shop->storeParameters.end(), code) != shop->storeParameters.end();
    };
    const char* name = has("livraison") ? "livraison_map" : has("consigne") ? "drive24_map" : has("retrait") ? "drivePieton_map"
                                                                                                            : "drive_map";
    auto image = Utilities::getImage(name);
    return ImagePair{image, image};
}

std::optional<std::string> MerivaneStorePickerMapHandler::pinImageName(maps::MapView& mapView,
                                                                       const std::shared_ptr<maps::Annotation>& member) const {
    const auto shop = std::dynamic_pointer_cast<ShopAnnotation>(member);
    if (!shop) return std::nullopt;
    std::vector<SegmentItem> segments;
    if (const auto receiver = delegate.lock()) {
        for (const auto& text : receiver->mapHandlerSelectedParametersFor(mapView)) {
            if (const auto item = segmentItemFromString(text)) segments.push_back(*item);
        }
    }
    const auto has = [&](const char* code) {
        return std::find(shop->storeParameters.begin(), shop->storeParameters.end(), code) != shop->storeParameters.end();
    };
    if (segments.size() == 1) {
        switch (segments.front()) {
            case SegmentItem::drive: return has("retrait") ? "drivePieton_map" : "drive_map";
            case SegmentItem::drive24: return "drive24_map";
            case SegmentItem::livraison: return "livraison_map";
        }
    }
    return has("livraison") ? "livraison_map" : has("consigne") ? "drive24_map" : has("retrait") ? "drivePieton_map" : "drive_map";
}

std::shared_ptr<maps::AnnotationView> MerivaneStorePickerMapHandler::storePinView(
    maps::MapView& mapView, const std::shared_ptr<maps::ClusterAnnotation>& cluster,
    const std::shared_ptr<ShopAnnotation>& shop) {
    auto view = mapView.dequeueReusableAnnotationView(kPinIdentifier);
    if (!view) view = std::make_shared<MerivaneResizingStoreAnnotationView>(cluster, kPinIdentifier);
    view->setAnnotation(cluster);
    // The same picture serves favourite and other stores, so one name decides.
    const auto name = pinImageName(mapView, shop);
    view->setImage(name ? Utilities::getImage(*name) : nullptr);
    return view;
}

MerivaneStorePickerMapHandler::ClusterLook MerivaneStorePickerMapHandler::clusterConfiguration() const {
    return &StorePickerClusterViewConfiguration::defaultConfiguration;
}

void MerivaneStorePickerMapHandler::mapViewDidAdd(maps::MapView& mapView,
                                                  const std::vector<std::shared_ptr<maps::AnnotationView>>& views) {
    for (const auto& view : views) {
        if (view->annotation() == mapView.userLocation()) continue;
        fadeIn(*view, dynamic_cast<ClusterAnnotationView*>(view.get()) ? 1.0 : 0.25);
    }
}

}  // namespace kartova

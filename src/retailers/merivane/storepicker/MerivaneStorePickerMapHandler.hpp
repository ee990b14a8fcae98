#pragma once

#include "kartova/storepicker/KovaStorePickerMapHandler.hpp"
#include "maps/AnnotationView.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace kartova {

/// The Merivane pin: scales around its centre, smaller than the default pin.
class MerivaneResizingStoreAnnotationView : public maps::AnnotationView {
public:
    static constexpr double kSelectedScale = 0.5;
    static constexpr double kDeselectedScale = 0.25;

    using maps::AnnotationView::AnnotationView;
    const char* typeName() const override { return "MerivaneResizingStoreAnnotationView"; }
    using maps::AnnotationView::setSelected;
    void setSelected(bool selected, bool animated) override;
    void resizeOnce(double duration, double scale);
    ui::Float centerOffsetY = 0;
};

/// The Merivane map handler: pins drawn from the store's services and the service filter.
class MerivaneStorePickerMapHandler : public KovaStorePickerMapHandler {
public:
    using ImagePair = std::pair<std::shared_ptr<const ui::Image>, std::shared_ptr<const ui::Image>>;

    void mapViewDidAdd(maps::MapView& mapView, const std::vector<std::shared_ptr<maps::AnnotationView>>& views) override;
    /// (favourite and active stores, other stores); none for anything but a store.
    std::optional<ImagePair> getImagesWithPriority(const std::shared_ptr<maps::Annotation>& annotation) const;
    /// The pin image name for the store's services and the selected filters.
    std::optional<std::string> pinImageName(maps::MapView& mapView, const std::shared_ptr<maps::Annotation>& member) const;

protected:
    std::shared_ptr<maps::AnnotationView> storePinView(maps::MapView& mapView,
                                                       const std::shared_ptr<maps::ClusterAnnotation>& cluster,
                                                       const std::shared_ptr<ShopAnnotation>& shop) override;
    ClusterLook clusterConfiguration() const override;
};

}  // namespace kartova

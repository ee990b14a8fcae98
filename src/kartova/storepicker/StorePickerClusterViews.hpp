#pragma once

#include "maps/AnnotationView.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kartova {

/// A cluster drawn as a filled circle of `sideLength` points in `color`.
struct StorePickerClusterSolidColor {
    ui::Float sideLength = 0;
    ui::Color color;
};
/// A cluster drawn as the theme image of the key path `imageName`, looked up at each restyle.
struct StorePickerClusterImage {
    std::string imageName;
};
using StorePickerClusterDisplayMode = std::variant<StorePickerClusterSolidColor, StorePickerClusterImage>;

/// How a cluster with a member count in `range` (lower bound included, upper excluded) is drawn.
/// No range: the template never matches a count.
struct StorePickerClusterTemplate {
    struct Range {
        int lower = 0;
        int upper = 0;
        bool contains(int count) const { return lower <= count && count < upper; }
    };
    std::optional<Range> range;
    StorePickerClusterDisplayMode displayMode;
    ui::Float borderWidth = 0;
    ui::Float fontSize = 0;
    /// None: the bold system font.
    std::optional<std::string> fontName;
};

/// Templates searched in order, and the one used when none holds the count.
struct StorePickerClusterViewConfiguration {
    std::vector<StorePickerClusterTemplate> templates;
    StorePickerClusterTemplate defaultTemplate;

    StorePickerClusterTemplate templateForCount(int count) const;
    /// Circles that grow with the count (a lone store shows the active-store image).
    static StorePickerClusterViewConfiguration defaultConfiguration();
    /// One cluster image for every count.
    static StorePickerClusterViewConfiguration marker();
};

/// The view of a cluster: restyled for its member count whenever an annotation is assigned,
/// with the count in a centred label. Selecting it changes nothing on screen.
class ClusterAnnotationView : public maps::AnnotationView {
public:
    ClusterAnnotationView(std::shared_ptr<maps::Annotation> annotation, std::optional<std::string> reuseIdentifier);
    ClusterAnnotationView(std::shared_ptr<maps::Annotation> annotation, std::optional<std::string> reuseIdentifier,
                          StorePickerClusterViewConfiguration configuration);
    const char* typeName() const override { return "ClusterAnnotationView"; }

    void setAnnotation(std::shared_ptr<maps::Annotation> annotation) override;
    void layoutSubviews() override;
    using maps::AnnotationView::setSelected;
    void setSelected(bool selected, bool animated) override;

    /// The last selected flag handed in.
    bool animated = false;
    const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
    const StorePickerClusterViewConfiguration& configuration() const { return configuration_; }

private:
    void updateClusterSize();
    StorePickerClusterViewConfiguration configuration_;
    std::shared_ptr<ui::Label> countLabel_;
};

/// A single store's pin: it grows when selected and shrinks when deselected, upwards from its
/// lower edge.
class ResizingStoreAnnotationView : public maps::AnnotationView {
public:
    static constexpr double kSelectedScale = 4.0 / 3.0;
    static constexpr double kDeselectedScale = 0.75;

    using maps::AnnotationView::AnnotationView;
    const char* typeName() const override { return "ResizingStoreAnnotationView"; }
    using maps::AnnotationView::setSelected;
    void setSelected(bool selected, bool animated) override;
    /// Animates to an absolute scale (it replaces the transform, it is not multiplied onto it).
    void resizeOnce(double duration, double scale);
    ui::Float centerOffsetY = 0;
};

}  // namespace kartova

#include "kartova/storepicker/StorePickerClusterViews.hpp"

#include "kartova/keys/ThemeKeysStoreMap.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "maps/ClusterManager.hpp"
#include "ui/text/Label.hpp"

#include <string>

namespace kartova {

using ClusterKeys = keys::theme::AppleMapsWithShops;

StorePickerClusterTemplate StorePickerClusterViewConfiguration::templateForCount(int count) const {
    for (const auto& candidate : templates) {
        if (candidate.range && candidate.range->contains(count)) return candidate;
    }
    return defaultTemplate;
}

StorePickerClusterViewConfiguration StorePickerClusterViewConfiguration::defaultConfiguration() {
    const auto& resources = ResourceManager::shared();
    auto circle = [&](ui::Float side) {
        return StorePickerClusterSolidColor{side, resources.UIColorBy(ClusterKeys::shopPinTintColor)};
    };
    StorePickerClusterViewConfiguration configuration;
    configuration.templates = {
        {StorePickerClusterTemplate::Range{0, 2}, StorePickerClusterImage{ClusterKeys::annotationActiveImage}, 3, 13, std::nullopt},
        {StorePickerClusterTemplate::Range{2, 6}, circle(30), 3, 13, std::nullopt},
        {StorePickerClusterTemplate::Range{6, 15}, circle(40), 4, 14, std::nullopt},
    };
    configuration.defaultTemplate = {std::nullopt, circle(50), 5, 15, std::nullopt};
    return configuration;
}

StorePickerClusterViewConfiguration StorePickerClusterViewConfiguration::marker() {
    StorePickerClusterViewConfiguration configuration;
    configuration.defaultTemplate = {std::nullopt, StorePickerClusterImage{ClusterKeys::annotationClusterImage}, 0, 15,
                                     std::nullopt};
    return configuration;
}

ClusterAnnotationView::ClusterAnnotationView(std::shared_ptr<maps::Annotation> annotation,
                                             std::optional<std::string> reuseIdentifier)
    : ClusterAnnotationView(std::move(annotation), std::move(reuseIdentifier),
                            StorePickerClusterViewConfiguration::defaultConfiguration()) {}

ClusterAnnotationView::ClusterAnnotationView(std::shared_ptr<maps::Annotation> annotation,
                                             std::optional<std::string> reuseIdentifier,
                                             StorePickerClusterViewConfiguration configuration)
    : maps::AnnotationView(nullptr, std::move(reuseIdentifier)), configuration_(std::move(configuration)) {
    countLabel_ = ui::View::make<ui::Label>();
    countLabel_->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    countLabel_->setTextAlignment(ui::TextAlignment::center);
    countLabel_->setBackgroundColor(ui::Color::clear());
    ThemeBindings::set_textColor(*countLabel_, std::string(ClusterKeys::annotationClusterTextColor));
    countLabel_->setAdjustsFontSizeToFitWidth(true);
    // A scale factor below 1 lets a long count shrink; 2.0 would mean nothing.
    countLabel_->setMinimumScaleFactor(0.5);
    countLabel_->setNumberOfLines(1);
    setBackgroundColor(ui::Color::clear());
    layer().setBorderColor(ui::Color::white());
    addSubview(countLabel_);
    // The first look comes from the configuration handed in.
    setAnnotation(std::move(annotation));
}

void ClusterAnnotationView::setAnnotation(std::shared_ptr<maps::Annotation> annotation) {
    maps::AnnotationView::setAnnotation(std::move(annotation));
    updateClusterSize();
}

void ClusterAnnotationView::updateClusterSize() {
    const auto cluster = std::dynamic_pointer_cast<maps::ClusterAnnotation>(this->annotation());
    if (!cluster || !countLabel_) return;
    const int count = static_cast<int>(cluster->count());
    const auto chosen = configuration_.templateForCount(count);
    if (const auto* solid = std::get_if<StorePickerClusterSolidColor>(&chosen.displayMode)) {
        setBackgroundColor(solid->color);
        setImage(nullptr);
        layer().setBorderWidth(chosen.borderWidth);
        auto rect = frame();
        rect.size = {solid->sideLength, solid->sideLength};
        setFrame(rect);
    } else if (const auto* image = std::get_if<StorePickerClusterImage>(&chosen.displayMode)) {
        setImage(ResourceManager::shared().UIImageBy(image->imageName, true));
        setBackgroundColor(ui::Color::clear());
        layer().setBorderWidth(0);
        setTintColor(ui::Color::systemBlue());
    }
    countLabel_->setFont(chosen.fontName ? ui::Font::named(*chosen.fontName, chosen.fontSize)
                                         : ui::Font::boldSystem(chosen.fontSize));
    countLabel_->setText(count == 1 ? "" : std::to_string(count));
    setNeedsLayout();
}

void ClusterAnnotationView::layoutSubviews() {
    maps::AnnotationView::layoutSubviews();
    const auto area = bounds();
    const auto cluster = std::dynamic_pointer_cast<maps::ClusterAnnotation>(this->annotation());
    const bool imageDefault = std::holds_alternative<StorePickerClusterImage>(configuration_.defaultTemplate.displayMode);
    if (imageDefault && cluster &&
        std::holds_alternative<StorePickerClusterImage>(
            configuration_.templateForCount(static_cast<int>(cluster->count())).displayMode)) {
        countLabel_->setFrame({0, area.size.height * 3 / 20, area.size.width, area.size.height / 3});
    } else {
        countLabel_->setFrame(area);
    }
    layer().setCornerRadius(image() ? 0 : area.size.width / 2);
}

void ClusterAnnotationView::setSelected(bool selected, bool /*animated*/) { animated = selected; }

void ResizingStoreAnnotationView::setSelected(bool selected, bool /*animated*/) {
    resizeOnce(0.2, selected ? kSelectedScale : kDeselectedScale);
}

void ResizingStoreAnnotationView::resizeOnce(double duration, double scale) {
    ui::View::animate(duration, 0, ui::animationAllowUserInteraction | ui::animationCurveEaseOut, [this, scale] {
        const ui::Float height = frame().size.height;
        centerOffsetY = (scale - 1) * (-height / 2);
        setCenterOffset({centerOffset().x, centerOffsetY});
        setTransform(ui::AffineTransform::scale(scale, scale));
    }, [](bool) {});
}

}  // namespace kartova

#include "maps/AnnotationView.hpp"

#include "maps/Annotation.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/Layer.hpp"

namespace kartova::maps {

AnnotationView::AnnotationView(std::shared_ptr<Annotation> annotation, std::optional<std::string> reuseIdentifier)
    : annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier)) {}

void AnnotationView::setImage(std::shared_ptr<const ui::Image> image) {
    image_ = std::move(image);
    layer().setContents(image_);
    if (image_) {
        const auto center = this->center();
        setFrame({0, 0, image_->size().width, image_->size().height});
        setCenter(center);
    }
    setNeedsDisplay();
}

void AnnotationView::setCenterOffset(ui::Point offset) {
    const auto center = this->center();
    setCenter({center.x - centerOffset_.x + offset.x, center.y - centerOffset_.y + offset.y});
    centerOffset_ = offset;
}

void AnnotationView::setSelected(bool selected, bool /*animated*/) { selected_ = selected; }

void AnnotationView::prepareForReuse() { selected_ = false; }

void PinAnnotationView::setPinTintColor(ui::Color color) {
    pinTint_ = color;
    setNeedsDisplay();
}

}  // namespace kartova::maps

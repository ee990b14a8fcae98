#include "maps/AnnotationView.hpp"

#include "ui/images/Image.hpp"
#include "ui/layers/Layer.hpp"

namespace kartova::maps {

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

void PinAnnotationView::setPinTintColor(ui::Color color) {
    pinTint_ = color;
    setNeedsDisplay();
}

}  // namespace kartova::maps

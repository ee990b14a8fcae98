#include "maps/AnnotationView.hpp"

#include "maps/Annotation.hpp"
#include "ui/core/GraphicsContext.hpp"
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

void PinAnnotationView::draw(const ui::Rect& /*rect*/) {
    auto* context = ui::GraphicsContext::current();
    if (!context) return;
    const auto size = bounds().size;
    const ui::Float w = size.width;
    const ui::Float h = size.height;
    if (!(w > 0) || !(h > 0)) return;
    const ui::Float r = w / 2 - 1;
    const ui::Point head{w / 2, r + 1};
    // The head and the two sides that meet at the point.
    ui::Path pin;
    pin.moveTo({w / 2, h});
    pin.lineTo({head.x - r * 0.8, head.y + r * 0.6});
    pin.addArc(head, r, 2.5, 0.64, true);
    pin.close();
    const ui::Color edge{pinTint_.red * 0.7, pinTint_.green * 0.7, pinTint_.blue * 0.7, pinTint_.alpha};
    context->fillPath(pin, pinTint_);
    context->strokePath(pin, edge, 1);
    context->fillPath(ui::Path::ovalIn({head.x - r * 0.38, head.y - r * 0.38, r * 0.76, r * 0.76}), ui::Color::white());
}

}  // namespace kartova::maps

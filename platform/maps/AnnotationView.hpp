#pragma once

#include "ui/views/View.hpp"

#include <memory>
#include <optional>

namespace kartova::ui {
class Image;
}

namespace kartova::maps {

/// The view of one map annotation: its image, centred on the annotation's point.
class AnnotationView : public ui::View {
public:
    const char* typeName() const override { return "AnnotationView"; }
    const std::shared_ptr<const ui::Image>& image() const { return image_; }
    /// Sizes the view to the image.
    void setImage(std::shared_ptr<const ui::Image> image);

private:
    std::shared_ptr<const ui::Image> image_;
};

/// The standard pin, drawn in its pin tint colour (red unless set).
class PinAnnotationView : public AnnotationView {
public:
    const char* typeName() const override { return "PinAnnotationView"; }
    ui::Color pinTintColor() const { return pinTint_; }
    void setPinTintColor(ui::Color color);

private:
    ui::Color pinTint_ = ui::Color::redColor();
};

}  // namespace kartova::maps

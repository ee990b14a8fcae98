#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova::maps {

class Annotation;

/// The view of one map annotation: its image, centred on the annotation's point moved by the
/// centre offset. A map view reuses views by their reuse identifier.
class AnnotationView : public ui::View {
public:
    AnnotationView() = default;
    AnnotationView(std::shared_ptr<Annotation> annotation, std::optional<std::string> reuseIdentifier);

    const char* typeName() const override { return "AnnotationView"; }
    const std::shared_ptr<const ui::Image>& image() const { return image_; }
    /// Sizes the view to the image.
    void setImage(std::shared_ptr<const ui::Image> image);

    const std::shared_ptr<Annotation>& annotation() const { return annotation_; }
    virtual void setAnnotation(std::shared_ptr<Annotation> annotation) { annotation_ = std::move(annotation); }
    const std::optional<std::string>& reuseIdentifier() const { return reuseIdentifier_; }

    /// Points the view's centre lies from the annotation's point (x right, y down).
    ui::Point centerOffset() const { return centerOffset_; }
    void setCenterOffset(ui::Point offset);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { setSelected(selected, false); }
    virtual void setSelected(bool selected, bool animated);

    bool canShowCallout() const { return canShowCallout_; }
    void setCanShowCallout(bool can) { canShowCallout_ = can; }

    /// Called as a map view hands the view out again; resets the selection.
    virtual void prepareForReuse();

private:
    std::shared_ptr<const ui::Image> image_;
    std::shared_ptr<Annotation> annotation_;
    std::optional<std::string> reuseIdentifier_;
    ui::Point centerOffset_{};
    bool selected_ = false;
    bool canShowCallout_ = false;
};

/// The standard pin, drawn in its pin tint colour (red unless set): a round head over a point
/// at the bottom centre of the view.
class PinAnnotationView : public AnnotationView {
public:
    /// The size the map gives a pin; its point is at the bottom, half a height under the centre.
    static constexpr ui::Size kSize{24, 36};

    using AnnotationView::AnnotationView;
    const char* typeName() const override { return "PinAnnotationView"; }
    ui::Color pinTintColor() const { return pinTint_; }
    void setPinTintColor(ui::Color color);
    void draw(const ui::Rect& rect) override;

private:
    ui::Color pinTint_ = ui::Color::redColor();
};

}  // namespace kartova::maps

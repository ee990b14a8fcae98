#pragma once

#include "kartova/resources/ThemeBoundElement.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class SteppedProgressBar;

/// What the owner of a stepped bar may supply and hear; every operation has a neutral default.
class SteppedProgressBarDelegate {
public:
    virtual ~SteppedProgressBarDelegate() = default;
    virtual void progressBarWillSelectItemAtIndex(SteppedProgressBar& /*bar*/, int /*index*/) {}
    virtual void progressBarDidSelectItemAtIndex(SteppedProgressBar& /*bar*/, int /*index*/) {}
    /// Whether a touch may select the step.
    virtual bool progressBarCanSelectItemAtIndex(SteppedProgressBar& /*bar*/, int /*index*/) { return true; }
    /// The image drawn on the step's circle.
    virtual std::shared_ptr<const ui::Image> progressBarImageAtIndex(SteppedProgressBar& /*bar*/, int /*index*/) {
        return nullptr;
    }
};

/// The progress of an order through a fixed number of steps: circles joined by a bar in the
/// background colour, and the same shape in the selected colour revealed from the leading end
/// up to the current step, the reveal animated when the step changes. Taps and pans select the
/// nearest step. Sizes of 0 are automatic (from the bar's height). Main thread only.
class SteppedProgressBar : public ui::View, public ThemeBoundElement {
public:
    SteppedProgressBar();
    explicit SteppedProgressBar(const ui::Rect& frame);

    const char* typeName() const override { return "SteppedProgressBar"; }
    /// Its own shape colour bindings (below), at once.
    void reapplyThemes() override;

    int numberOfPoints() const { return numberOfPoints_; }
    void setNumberOfPoints(int points);
    /// Counts from 0. Setting it tells the delegate it will select the step; touches also ask
    /// whether they may.
    int currentIndex() const { return currentIndex_; }
    void setCurrentIndex(int index);
    ui::Float lineHeight() const { return lineHeight_; }
    void setLineHeight(ui::Float height);
    ui::Float radius() const { return radius_; }
    void setRadius(ui::Float radius);
    ui::Float progressRadius() const { return progressRadius_; }
    void setProgressRadius(ui::Float radius);
    ui::Float progressLineHeight() const { return progressLineHeight_; }
    void setProgressLineHeight(ui::Float height);
    /// Seconds of reveal per step moved.
    double stepAnimationDuration = 0.4;
    bool displayStepText() const { return displayStepText_; }
    void setDisplayStepText(bool display);
    ui::Color backgroundShapeColor() const { return backgroundShapeColor_; }
    void setBackgroundShapeColor(ui::Color color);
    ui::Color selectedBackgoundColor() const { return selectedBackgoundColor_; }
    void setSelectedBackgoundColor(ui::Color color);
    /// Mirrors the step images (for a bar its owner mirrors).
    bool isRTL = false;
    /// Runs the bar from the right (or back from the left): the bar mirrored as a whole about its
    /// centre, its step images mirrored back so they read the right way. Set before the bar
    /// first draws its images; place a mirrored bar by bounds and centre, not by frame.
    void setRunsRightToLeft(bool rightToLeft);
    std::weak_ptr<SteppedProgressBarDelegate> delegate;

    // Effective sizes in the current bounds.
    ui::Float effectiveRadius() const;
    ui::Float effectiveProgressRadius() const;
    ui::Float effectiveLineHeight() const;
    ui::Float effectiveProgressLineHeight() const;

    /// The step centres of the last drawing pass.
    const std::vector<ui::Point>& centerPoints() const { return centerPoints_; }
    /// True until the next drawing pass renders the shapes.
    bool needsRedraw() const { return needsRedraw_; }
    ui::ShapeLayer& backgroundLayer() const { return *backgroundLayer_; }
    ui::ShapeLayer& progressLayer() const { return *progressLayer_; }
    ui::ShapeLayer& maskLayer() const { return *maskLayer_; }
    /// The image layer of a step, once made.
    std::shared_ptr<ui::Layer> textLayer(int index) const;

    void draw(const ui::Rect& rect) override;
    /// The action of the bar's tap and pan recognizers.
    void gestureAction(ui::GestureRecognizer& recognizer);

private:
    void commonInit();
    void markNeedsRedraw();
    ui::Path shapePath(ui::Float radius, ui::Float lineHeight) const;
    ui::Path maskPath(const ui::Point& center) const;
    void renderTextIndexes();
    void selectionCompleted();

    int numberOfPoints_ = 3;
    int currentIndex_ = 0;
    ui::Float lineHeight_ = 0;
    ui::Float radius_ = 0;
    ui::Float progressRadius_ = 0;
    ui::Float progressLineHeight_ = 0;
    bool displayStepText_ = true;
    ui::Color backgroundShapeColor_ = ui::Color::rgb255(166, 160, 151, 0.8);
    ui::Color selectedBackgoundColor_ = ui::Color::rgb255(150, 24, 33);

    std::shared_ptr<ui::ShapeLayer> backgroundLayer_;
    std::shared_ptr<ui::ShapeLayer> progressLayer_;
    std::shared_ptr<ui::ShapeLayer> maskLayer_;
    std::vector<ui::Point> centerPoints_;
    std::map<int, std::shared_ptr<ui::Layer>> textLayers_;
    int previousIndex_ = 0;
    bool animationRendering_ = false;
    bool needsRedraw_ = true;
    // The bounds size the shapes were last rendered for: a new size renders them again.
    ui::Size renderedSize_{-1, -1};
};

namespace ThemeBindings {
void set_backgroundShapeColor(SteppedProgressBar& bar, std::optional<std::string> keyPath);
void set_selectedBackgoundColor(SteppedProgressBar& bar, std::optional<std::string> keyPath);
}  // namespace ThemeBindings

}  // namespace kartova

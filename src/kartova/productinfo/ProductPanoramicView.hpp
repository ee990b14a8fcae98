#pragma once

#include "kartova/productinfo/ProductPanoramicViewModel.hpp"

#include "ui/core/UiForward.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

class DotsIndicatorView;

/// How the panorama view reports to its screen.
class ProductPanoramicViewDelegate {
public:
    virtual ~ProductPanoramicViewDelegate() = default;
    virtual void imageLoadingFailed() = 0;
    virtual void imageLoaded() = 0;
    virtual void imageDidReset() = 0;
};

/// How the screen drives the panorama view.
class ProductPanoramicViewControls {
public:
    virtual ~ProductPanoramicViewControls() = default;
    virtual void loadPanorama(const std::string& productId) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void rotateLeft() = 0;
    virtual void rotateRight() = 0;
    virtual void continueRotateLeft() = 0;
    virtual void continueRotateRight() = 0;
    virtual void resetImageView() = 0;
};

namespace PanoramaViewConstants {
inline constexpr double loaderHeight = 60;
inline constexpr double loaderWidth = 100;
/// A closing pinch faster than this (scale per second) resets the zoom.
inline constexpr double resetAtPinchVelocity = 4;
/// The image's centre sits this far from the view's centre (40 points above).
inline constexpr double imageCenteringConstraintConstant = -40;
inline constexpr double maximumZoom = 12;
/// Sideways finger travel that steps one frame.
inline constexpr double frameStepDistance = 5;
inline constexpr double resetSeconds = 0.3;
}  // namespace PanoramaViewConstants

/// A product as a turning sequence of still frames: one frame per timer tick, per button press
/// or per 5 points of sideways drag; pinch zoom about the fingers, moving the zoomed image, and
/// a double tap back. Shows loading dots and then the first frame faded as a preview while the
/// frames are prepared. Main thread.
class ProductPanoramicView : public ui::View,
                             public ProductPanoramicViewControls,
                             public ProductPanoramicViewModelProtocol,
                             public ui::GestureRecognizerDelegate {
public:
    ProductPanoramicView();
    const char* typeName() const override { return "ProductPanoramicView"; }
    void layoutSubviews() override;

    std::weak_ptr<ProductPanoramicViewDelegate> delegate;
    std::shared_ptr<ProductPanoramicViewModel> viewModel;
    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<DotsIndicatorView> activityIndicator;
    bool isZoomedOrPanned = false;
    std::shared_ptr<ui::PinchGestureRecognizer> pinchGesture;
    std::shared_ptr<ui::PanGestureRecognizer> panGesture;
    std::shared_ptr<ui::TapGestureRecognizer> doubleTapGesture;
    ui::Point lastPoint;
    std::optional<ui::Point> firstImageCenter;

    // ProductPanoramicViewControls.
    void loadPanorama(const std::string& productId) override;
    void play() override;
    void pause() override;
    void rotateLeft() override;
    void rotateRight() override;
    void continueRotateLeft() override;
    void continueRotateRight() override;
    void resetImageView() override;

    // ProductPanoramicViewModelProtocol.
    void showLoading() override;
    void hideLoading() override;
    void loadingFailed() override;
    void setImage(std::shared_ptr<const ui::Image> image, double alpha) override;
    void panoramaLoaded() override;

    // Gesture arbitration.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    bool shouldRecognizeSimultaneously(ui::GestureRecognizer& recognizer, ui::GestureRecognizer& other) override;

    void pinchGestureHandler(ui::PinchGestureRecognizer& gesture);
    void panGestureHandler(ui::PanGestureRecognizer& gesture);

private:
    void setImageView();
    void setActivityIndicator();
    void setGesture();
    void didMoveToSuperviewOnce();
    bool built_ = false;
};

}  // namespace kartova

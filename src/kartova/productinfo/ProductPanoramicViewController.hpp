#pragma once

#include "kartova/productinfo/ProductPanoramicView.hpp"

#include "ui/controllers/ViewController.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <string>

namespace kartova {

class Interactor;

/// The full-screen 360-degree viewer of one product: the turning panorama, its four controls
/// (rotate left, play, pause, rotate right), a close button, the error panel that replaces the
/// panorama when loading fails, and a swipe down that dismisses it interactively. Main thread.
class ProductPanoramicViewController : public ui::ViewController, public ProductPanoramicViewDelegate {
public:
    /// A swipe further down than this share of the screen's height finishes the dismissal.
    static constexpr double kDismissThreshold = 0.3;
    static constexpr double kControlsFadeSeconds = 0.5;

    ProductPanoramicViewController(std::string productId, std::function<void()> dismissCallback);
    const char* typeName() const override { return "ProductPanoramicViewController"; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;

    const std::string& productId() const { return productId_; }

    // Button actions.
    void rotateLeft();
    void rotateRight();
    void play();
    void pause();
    void continueRotateLeft();
    void continueRotateRight();
    void close();

    // ProductPanoramicViewDelegate.
    void imageLoadingFailed() override;
    void imageLoaded() override;
    void imageDidReset() override;

    void panGestureHandler(ui::PanGestureRecognizer& gesture);

    std::shared_ptr<ui::PanGestureRecognizer> panGesture;
    std::shared_ptr<ui::View> errorView;
    std::shared_ptr<ui::ImageView> errorImageView;
    std::shared_ptr<ui::Label> errorTitleLabel;
    std::shared_ptr<ui::Label> errorSubtitleLabel;
    std::shared_ptr<ui::Button> errorButton;
    std::shared_ptr<ui::View> productPanoramaHolder;
    std::shared_ptr<ProductPanoramicView> productPanoramicView;
    std::shared_ptr<ui::Button> rotateLeftButton;
    std::shared_ptr<ui::Button> playButton;
    std::shared_ptr<ui::Button> pauseButton;
    std::shared_ptr<ui::Button> rotateRightButton;
    std::shared_ptr<ui::StackView> controlsStackView;
    std::shared_ptr<ui::View> controlsWrapperView;
    std::shared_ptr<ui::Button> closeButton;
    /// Lent by the presenter before presentation; the swipe drives it.
    std::shared_ptr<Interactor> interactor;

private:
    void buildViews();
    void setupControls();
    void setupCloseButton();
    void setupErrorTitleLabel();
    void setupErrorSubtitleLabel();
    void setupErrorButton();
    void setPanGesture();
    void showControls();
    void showPlayingState();

    std::string productId_;
    std::function<void()> dismissCallback_;
};

}  // namespace kartova

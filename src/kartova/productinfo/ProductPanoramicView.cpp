#include "kartova/productinfo/ProductPanoramicView.hpp"

#include "kartova/elements/base/DotsIndicatorView.hpp"
#include "kartova/keys/ThemeKeysProductInfo.hpp"
#include "kartova/resources/ResourceManager.hpp"

#include "ui/controls/ImageView.hpp"
#include "ui/layout/LayoutConstraint.hpp"

#include <cmath>

namespace kartova {

namespace {
using PVC = ui::GestureRecognizer::State;
}

ProductPanoramicView::ProductPanoramicView() {
    viewModel = std::make_shared<ProductPanoramicViewModel>();
    imageView = ui::View::make<ui::ImageView>();
    activityIndicator = ui::View::make<DotsIndicatorView>();
    setImageView();
    setActivityIndicator();
}

void ProductPanoramicView::didMoveToSuperviewOnce() {
    if (built_) return;
    built_ = true;
    // The view model talks back to its view through the protocol, held weakly.
    viewModel->delegate = std::dynamic_pointer_cast<ProductPanoramicViewModelProtocol>(shared_from_this());
    setGesture();
}

void ProductPanoramicView::layoutSubviews() {
    didMoveToSuperviewOnce();
    ui::View::layoutSubviews();
}

void ProductPanoramicView::setImageView() {
    if (imageView->superview()) return;
    imageView->setContentMode(ui::ContentMode::scaleAspectFit);
    imageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(imageView);
    ui::LayoutConstraint::activate({imageView->leftAnchor().constraintEqualTo(leftAnchor()),
                                    imageView->rightAnchor().constraintEqualTo(rightAnchor()),
                                    imageView->heightAnchor().constraintEqualTo(imageView->widthAnchor(), 1.0),
                                    imageView->centerYAnchor().constraintEqualTo(centerYAnchor(),
                                                                                 PanoramaViewConstants::imageCenteringConstraintConstant)});
}

void ProductPanoramicView::setActivityIndicator() {
    if (activityIndicator->superview()) return;
    activityIndicator->color = ResourceManager::shared().UIColorBy(keys::theme::ProductPanoramicView::panoramaLoadingColor);
    activityIndicator->setHidden(true);
    activityIndicator->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(activityIndicator);
    ui::LayoutConstraint::activate({activityIndicator->centerXAnchor().constraintEqualTo(centerXAnchor()),
                                    activityIndicator->centerYAnchor().constraintEqualTo(centerYAnchor()),
                                    activityIndicator->heightAnchor().constraintEqualToConstant(PanoramaViewConstants::loaderHeight),
                                    activityIndicator->widthAnchor().constraintEqualToConstant(PanoramaViewConstants::loaderWidth)});
}

void ProductPanoramicView::setGesture() {
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    const auto self = [weakSelf] { return std::static_pointer_cast<ProductPanoramicView>(weakSelf.lock()); };
    pinchGesture = std::make_shared<ui::PinchGestureRecognizer>([self](ui::GestureRecognizer& g) {
        if (const auto view = self()) view->pinchGestureHandler(static_cast<ui::PinchGestureRecognizer&>(g));
    });
    panGesture = std::make_shared<ui::PanGestureRecognizer>([self](ui::GestureRecognizer& g) {
        if (const auto view = self()) view->panGestureHandler(static_cast<ui::PanGestureRecognizer&>(g));
    });
    pinchGesture->setDelegate(this);
    panGesture->setDelegate(this);
    addGestureRecognizer(pinchGesture);
    addGestureRecognizer(panGesture);
    doubleTapGesture = std::make_shared<ui::TapGestureRecognizer>([self](ui::GestureRecognizer&) {
        if (const auto view = self()) view->resetImageView();
    });
    doubleTapGesture->setNumberOfTapsRequired(2);
    addGestureRecognizer(doubleTapGesture);
}

// ---- Controls ----------------------------------------------------------------------------------

void ProductPanoramicView::loadPanorama(const std::string& productId) {
    didMoveToSuperviewOnce();
    viewModel->loadPanorama(productId);
}

void ProductPanoramicView::play() { viewModel->play(PlayDirection::right); }

void ProductPanoramicView::pause() { viewModel->pause(); }

void ProductPanoramicView::rotateLeft() {
    pause();
    viewModel->rotate(PlayDirection::left);
}

void ProductPanoramicView::rotateRight() {
    pause();
    viewModel->rotate(PlayDirection::right);
}

void ProductPanoramicView::continueRotateLeft() { viewModel->play(PlayDirection::left); }

void ProductPanoramicView::continueRotateRight() { viewModel->play(PlayDirection::right); }

void ProductPanoramicView::resetImageView() {
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    ui::View::animate(
        PanoramaViewConstants::resetSeconds,
        [weakSelf] {
            const auto self = std::static_pointer_cast<ProductPanoramicView>(weakSelf.lock());
            if (!self) return;
            self->imageView->setTransform(ui::AffineTransform::identity());
            if (self->firstImageCenter) self->imageView->setCenter(*self->firstImageCenter);
        },
        [weakSelf](bool) {
            const auto self = std::static_pointer_cast<ProductPanoramicView>(weakSelf.lock());
            if (!self) return;
            self->isZoomedOrPanned = false;
            if (const auto screen = self->delegate.lock()) screen->imageDidReset();
        });
}

// ---- What the view model shows -----------------------------------------------------------------

void ProductPanoramicView::showLoading() {
    activityIndicator->setHidden(false);
    activityIndicator->startAnimating();
}

void ProductPanoramicView::hideLoading() {
    activityIndicator->stopAnimating();
    activityIndicator->setHidden(true);
}

void ProductPanoramicView::loadingFailed() {
    if (const auto screen = delegate.lock()) screen->imageLoadingFailed();
}

void ProductPanoramicView::setImage(std::shared_ptr<const ui::Image> image, double alpha) {
    imageView->setImage(std::move(image));
    imageView->setAlpha(alpha);
}

void ProductPanoramicView::panoramaLoaded() {
    if (const auto screen = delegate.lock()) screen->imageLoaded();
}

// ---- Gestures ------------------------------------------------------------------------------------

bool ProductPanoramicView::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    if (&recognizer != panGesture.get()) return true;
    const auto velocity = panGesture->velocityIn(this);
    if (std::abs(velocity.y) < std::abs(velocity.x)) return true;
    return isZoomedOrPanned;
}

bool ProductPanoramicView::shouldRecognizeSimultaneously(ui::GestureRecognizer& recognizer, ui::GestureRecognizer& other) {
    const auto* pan = panGesture.get();
    const auto* pinch = pinchGesture.get();
    return (&recognizer == pan && &other == pinch) || (&recognizer == pinch && &other == pan);
}

void ProductPanoramicView::pinchGestureHandler(ui::PinchGestureRecognizer& gesture) {
    switch (gesture.state()) {
        case PVC::began:
            isZoomedOrPanned = true;
            pause();
            break;
        case PVC::changed: {
            const auto location = gesture.locationIn(imageView.get());
            const auto bounds = imageView->bounds();
            const double dx = location.x - bounds.midX();
            const double dy = location.y - bounds.midY();
            const auto candidate =
                imageView->transform().translatedBy(dx, dy).scaledBy(gesture.scale(), gesture.scale()).translatedBy(-dx, -dy);
            if (std::sqrt(candidate.a * candidate.a + candidate.c * candidate.c) <= PanoramaViewConstants::maximumZoom) {
                imageView->setTransform(candidate);
            }
            gesture.setScale(1);
            break;
        }
        case PVC::ended:
            if (gesture.velocity() < 0 && std::abs(gesture.velocity()) > PanoramaViewConstants::resetAtPinchVelocity) {
                resetImageView();
            } else if (imageView->transform().a < 1) {
                resetImageView();
            }
            break;
        default: break;
    }
}

void ProductPanoramicView::panGestureHandler(ui::PanGestureRecognizer& gesture) {
    if (!firstImageCenter) firstImageCenter = imageView->center();
    if (isZoomedOrPanned) {
        const auto translation = gesture.translationIn(this);
        const auto centre = imageView->center();
        imageView->setCenter({centre.x + translation.x, centre.y + translation.y});
        gesture.setTranslation({0, 0}, this);
        return;
    }
    const auto p = gesture.locationIn(imageView.get());
    switch (gesture.state()) {
        case PVC::began: lastPoint = p; break;
        case PVC::changed:
            if (gesture.velocityIn(imageView.get()).x > 0 && p.x > lastPoint.x + PanoramaViewConstants::frameStepDistance) {
                pause();
                viewModel->rotate(PlayDirection::right);
                lastPoint = p;
            } else if (p.x < lastPoint.x - PanoramaViewConstants::frameStepDistance) {
                pause();
                viewModel->rotate(PlayDirection::left);
                lastPoint = p;
            }
            break;
        default: break;
    }
}

}  // namespace kartova

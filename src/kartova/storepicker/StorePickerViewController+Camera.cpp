// The store picker's camera: the shopper's position, the nearest store, all pins, the pin
// nearest the centre after a filter change, and the my-location button that rides above the
// drawers.
#include "kartova/storepicker/StorePickerViewController.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "kartova/storage/ManagerStoreQueries.hpp"
#include "maps/ClusterManager.hpp"
#include "maps/MapView.hpp"
#include "ui/controls/Button.hpp"
#include "ui/views/PropertyAnimator.hpp"

#include <algorithm>
#include <limits>

namespace kartova {

void StorePickerViewController::getMyLocation() {
    locationManager = std::make_unique<location::LocationManager>();
    const auto known = locationManager->location();
    if (!known) return;
    myLocation = location::Location(known->coordinate());
    if (!nearestShop()) setNearestShop(Manager::DBGetNearestStore(kNearestStoreRadius));
}

void StorePickerViewController::moveCameraToCoordinates(maps::LocationCoordinate2D coordinate, bool animated) {
    std::weak_ptr<StorePickerViewController> weak = self();
    auto move = [weak, coordinate] {
        const auto screen = weak.lock();
        if (!screen || !screen->mapView) return;
        screen->mapView->setCamera(maps::MapCamera::lookingAt(coordinate, coordinate, kCameraAltitude), false);
    };
    auto run = [move, animated] {
        if (animated) {
            ui::View::animate(0.4, move);
        } else {
            move();
        }
    };
    if (dispatch::isMainThread()) {
        run();
    } else {
        dispatch::DispatchQueue::main().async(run);
    }
}

void StorePickerViewController::cameraToNearestShop() {
    if (!isEditable_ || !nearShopCoord) return;
    if (isDescrViewOpen) hideViewWithShopDescr();
    if (isShopsListViewOpen) listViewDrawer->setState(VerticalDrawerState::closed);
    moveCameraToCoordinates(*nearShopCoord, true);
}

void StorePickerViewController::cameraToMyLocation() {
    getMyLocation();
    if (!myLocation) return;
    if (isDescrViewOpen) hideViewWithShopDescr();
    if (isShopsListViewOpen) listViewDrawer->setState(VerticalDrawerState::closed);
    moveCameraToCoordinates(myLocation->coordinate(), true);
}

ui::EdgeInsets StorePickerViewController::pinPadding() {
    const ui::Float bar = fakeNavigationBar ? fakeNavigationBar->frame().size.height : 0;
    return {bar + 20, 20, view().frame().size.height - minSizePositionY + 20, 20};
}

namespace {
maps::MapRect pinRect(const maps::Annotation& annotation) {
    const auto point = maps::mapPointForCoordinate(annotation.coordinate());
    return {point, {0.1, 0.1}};
}
}  // namespace

void StorePickerViewController::showAllAnnotations() {
    if (!mapView) return;
    auto rect = maps::MapRect::null();
    for (const auto& annotation : mapView->clusterManager().annotations()) {
        const auto c = annotation->coordinate();
        if (c.latitude == 0 && c.longitude == 0) continue;
        rect = rect.isNull() ? pinRect(*annotation) : maps::mapRectUnion(rect, pinRect(*annotation));
    }
    // With no usable pin the map keeps its place (a null rectangle changes nothing).
    mapView->setVisibleMapRect(rect, pinPadding(), true);
}

void StorePickerViewController::showNearestFilteredAnnotation() {
    if (!mapView) return;
    const auto visible = mapView->visibleMapRect();
    const auto center = mapView->centerCoordinate();
    std::shared_ptr<maps::Annotation> nearest;
    double best = std::numeric_limits<double>::max();
    for (const auto& annotation : mapView->clusterManager().annotations()) {
        const double metres = maps::distance(annotation->coordinate(), center);
        if (metres < best) {
            best = metres;
            nearest = annotation;
        }
    }
    if (!nearest) return;
    const auto pin = pinRect(*nearest);
    if (maps::mapRectContainsRect(visible, pin)) return;
    const auto u = maps::mapRectUnion(visible, pin);
    mapView->setVisibleMapRect({{u.origin.x - u.size.width / 2, u.origin.y - u.size.height / 2},
                                {2 * u.size.width, 2 * u.size.height}},
                               pinPadding(), true);
}

void StorePickerViewController::initMyLocationButton() {
    const ui::Rect frame{view().frame().size.width - kLocationButtonSize - kLocationButtonOffset,
                         minSizePositionY - kLocationButtonSize - kLocationButtonOffset, kLocationButtonSize,
                         kLocationButtonSize};
    if (myLocationButton_) {
        myLocationButton_->setFrame(frame);
        return;
    }
    myLocationButton_ = ui::View::make<ui::Button>();
    myLocationButton_->setFrame(frame);
    // A fisheye: the circled bullet (U+29BF) is in none of the fonts the devices draw with.
    myLocationButton_->setTitle("\u25C9", ui::controlStateNormal);
    myLocationButton_->setTitleColor(ui::Color::darkGray(), ui::controlStateNormal);
    myLocationButton_->setTitleColor(ui::Color::black(), ui::controlStateHighlighted);
    myLocationButton_->setBackgroundColor(ui::Color::white());
    myLocationButton_->layer().setCornerRadius(kLocationButtonSize / 2);
    std::weak_ptr<StorePickerViewController> weak = self();
    myLocationButton_->addTarget(this, [weak](ui::Control&) {
        if (const auto screen = weak.lock()) screen->cameraToMyLocation();
    }, ui::touchUpInside);
    myLocationButton_->layer().setShadowColor(ui::Color::black());
    myLocationButton_->layer().setShadowOffset({0, 1});
    myLocationButton_->layer().setShadowOpacity(0.25);
    myLocationButton_->layer().setMasksToBounds(false);
    myLocationButton_->setAccessibilityIdentifier("StorePicker_myLocation");
    view().insertSubviewAbove(myLocationButton_, mapView.get());
}

void StorePickerViewController::verticalViewDrawerWillAnimateToPositionY(VerticalViewDrawer&, ui::Float y,
                                                                         double dampingRatio, double duration) {
    if (!myLocationButton_) return;
    if (myLocationButtonAnimator_) myLocationButtonAnimator_->stopAnimation(true);
    const ui::Float top = std::min(y, minSizePositionY);
    std::weak_ptr<ui::Button> weak = myLocationButton_;
    myLocationButtonAnimator_ = std::make_shared<ui::ViewPropertyAnimator>(duration, dampingRatio, [weak, top] {
        if (const auto button = weak.lock()) {
            auto frame = button->frame();
            frame.origin.y = top - kLocationButtonSize - kLocationButtonOffset;
            button->setFrame(frame);
        }
    });
    myLocationButtonAnimator_->startAnimation();
}

}  // namespace kartova

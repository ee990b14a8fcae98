#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layers/Path.hpp"
#include "ui/layers/ShapeLayers.hpp"

#include <functional>

namespace kartova {

namespace {

bool shelfLayoutMaintenanceOn() {
    return Manager::defaultsGetBool(Platform::Data::Maintenance::enabled, DataStorageIdentificators::platform, false) ||
           Manager::defaultsGetBool(Platform::Data::Overload::enabled, DataStorageIdentificators::platform, false);
}

// The rectangle with its two top corners rounded.
ui::Path shelfLayoutTopRoundedRect(const ui::Rect& r, double radius) {
    constexpr double pi = 3.14159265358979323846;
    const double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    ui::Path path;
    path.moveTo({x0, y1});
    path.lineTo({x0, y0 + radius});
    path.addArc({x0 + radius, y0 + radius}, radius, pi, 1.5 * pi, true);
    path.lineTo({x1 - radius, y0});
    path.addArc({x1 - radius, y0 + radius}, radius, 1.5 * pi, 2 * pi, true);
    path.lineTo({x1, y1});
    path.close();
    return path;
}

void shelfLayoutSet(const ShelfViewController::Outlet& constraint, double value) {
    if (constraint) constraint->setConstant(value);
}

}  // namespace

// One layout class for every table: derived from the screen's size and safe-area insets, so
// phones unknown when the tables were made get the sizes of their shape.
double ShelfViewController::topOffset(DeviceTypes type) {
    switch (type) {
        case DeviceTypes::iphonePlus: return 24;
        case DeviceTypes::iphone6: return 8;
        case DeviceTypes::iphone5: return 4;
        case DeviceTypes::iphoneX: return 16;
        case DeviceTypes::iphoneXSMAX: return 24;
    }
    return 24;
}

double ShelfViewController::carouselHeightFactor(DeviceTypes type) {
    return type == DeviceTypes::iphoneX || type == DeviceTypes::iphoneXSMAX ? 0.317 : 0.324;
}

double ShelfViewController::barcodeHeightFactor(DeviceTypes type) {
    return type == DeviceTypes::iphone6 || type == DeviceTypes::iphone5 ? 0.33 : 0.24;
}

double ShelfViewController::bubblesHeightFactor(DeviceTypes type) {
    switch (type) {
        case DeviceTypes::iphoneX: return 0.13;
        case DeviceTypes::iphoneXSMAX: return 0.135;
        default: return 0.125;
    }
}

void ShelfViewController::configureConstraints() {
    const auto type = ShelfConstants::layoutClass();
    const bool notched = type == DeviceTypes::iphoneX || type == DeviceTypes::iphoneXSMAX;
    const double height = LayoutConstants::mainScreenHeight();
    const double offset = topOffset(type);
    shelfLayoutSet(shelfHeightConstants, carouselHeightFactor(type) * height);
    shelfLayoutSet(cartHeight, ShelfConstants::basketViewHeight);
    shelfLayoutSet(cartWidth, ShelfConstants::basketViewWidthMin());
    shelfLayoutSet(cartToShelfMin, offset);
    shelfLayoutSet(shelfToPriceLayout, offset);
    shelfLayoutSet(productNameToTopMin, offset);
    shelfLayoutSet(categoriesHeight, LayoutConstants::categoriesViewFullyOpenedHeight());
    shelfLayoutSet(barCodeHeight, barcodeHeightFactor(type) * height + (notched ? 20 : 0));
    shelfLayoutSet(productInfoViewHeight, LayoutConstants::productInfoViewHeight());
    shelfLayoutSet(minusButtonPositionFromCenter, -ShelfConstants::plusMinusButtonsSpaceToCenter());
    shelfLayoutSet(plusButtonPositionFromCenter, ShelfConstants::plusMinusButtonsSpaceToCenter());
    shelfLayoutSet(multiShelfButtonsHeight, ShelfConstants::microphoneButtonHeight());
    shelfLayoutSet(minusPlusWidth, ShelfConstants::plusMinusButtonHeight());
    shelfLayoutSet(productNameToTop, LayoutConstants::navigationBarHeight() + offset);
    shelfLayoutSet(bubblesHeightConstraint, bubblesHeightFactor(type) * height);
    shelfLayoutSet(multiShelfLeading, ShelfConstants::multiShelfButtonPadding);
    shelfLayoutSet(microphoneButtonTralling, ShelfConstants::microphoneButtonPadding);
    shelfLayoutSet(bottomBarHeight, LayoutConstants::bottomBarHeight());
    shelfLayoutSet(bottomBarPosition, LayoutConstants::bottomBarHeight());
    shelfLayoutSet(cartViewToBottom, LayoutConstants::bottomBarHeight());
    if (isIphoneX) {
        if (categoriesToBottomPanel) LayoutConstants::setBottomBarToCategories(categoriesToBottomPanel->constant());
        if (barcodeToBottomBar) LayoutConstants::setBottomBarToBarCode(barcodeToBottomBar->constant());
    }
    shelfLayoutSet(bubblesToBottomDistance, offset + LayoutConstants::bottomBarHeight() + ShelfConstants::basketViewHeight);
    for (const auto& constraint : {cartToBubblesConnectionMinLimit, cartToBubblesConnectionMaxLimit,
                                   cartToBubblesConnection, bubblesToShelfConnection}) {
        if (constraint) constraint->setActive(isBubblesMagnitedToCart());
    }
    view().layoutIfNeeded();
}

void ShelfViewController::viewDidLayoutSubviews() {
    KovaViewController::viewDidLayoutSubviews();
    if (auto container = productInfoViewContainer.lock()) {
        auto mask = std::make_shared<ui::ShapeLayer>();
        mask->setPath(shelfLayoutTopRoundedRect(container->bounds(), 20));
        container->layer().setMask(mask);
    }
    layoutCategoryBrowser();
}

void ShelfViewController::setExclusiveTouch() {
    std::function<void(ui::View&, int)> walk = [&walk](ui::View& parent, int depth) {
        if (depth == 0) return;
        for (const auto& child : parent.subviews()) {
            child->setExclusiveTouch(true);
            walk(*child, depth - 1);
        }
    };
    walk(view(), 3);
}

void ShelfViewController::showMessageForMaintenanceMode(bool /*animated*/) {
    if (!shelfLayoutMaintenanceOn()) return;
    const bool existed = maintenanceModeView != nullptr;
    KovaViewController::showMessageForMaintenanceMode(true);
    if (existed || !maintenanceModeView || !productNameToTop) return;
    // The name moves down by the banner from wherever the layout put it, and back by the same
    // amount when the banner goes.
    maintenanceNameShift_ = maintenanceModeView->bounds().size.height;
    auto constraint = productNameToTop;
    const double target = constraint->constant() + maintenanceNameShift_;
    auto self = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    ui::View::animate(0.5, [self, constraint, target] {
        constraint->setConstant(target);
        self->view().layoutIfNeeded();
    });
}

void ShelfViewController::hideMessageForMaintenanceMode(bool /*animated*/) {
    if (!maintenanceModeView) return;
    if (productNameToTop && maintenanceNameShift_ != 0) {
        auto constraint = productNameToTop;
        const double target = constraint->constant() - maintenanceNameShift_;
        maintenanceNameShift_ = 0;
        auto self = std::static_pointer_cast<ShelfViewController>(shared_from_this());
        ui::View::animate(0.5, [self, constraint, target] {
            constraint->setConstant(target);
            self->view().layoutIfNeeded();
        });
    }
    KovaViewController::hideMessageForMaintenanceMode(true);
}

}  // namespace kartova

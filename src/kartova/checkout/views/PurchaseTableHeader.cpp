#include "kartova/checkout/views/PurchaseTableHeader.hpp"

#include "kartova/checkout/views/DefaultPurchaseHeaderTopView.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"

namespace kartova {

void PurchaseTableHeader::sizeTo(ui::Float height, bool withFloatingNavBar) {
    const auto origin = frame().origin;
    setFrame({origin.x, origin.y, static_cast<ui::Float>(LayoutConstants::mainScreenWidth()), height});
    floatingLayout_ = withFloatingNavBar;
    if (!withFloatingNavBar && topView) topView->setHidden(true);
    layOut();
}

void PurchaseTableHeader::layoutSubviews() {
    ui::View::layoutSubviews();
    if (floatingLayout_) layOut();
}

void PurchaseTableHeader::layOut() {
    if (*floatingLayout_) {
        setupTopViewPositionWithFloatingBar();
        setupSummuryViewPositionWithFloatingBar();
    } else {
        setupSummuryViewPosition();
    }
}

}  // namespace kartova

#include "kartova/checkout/views/DefaultPurchaseTableViewHeader.hpp"

#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/checkout/DefaultPurchaseTableViewHeaderCustomizationLayer.hpp"
#include "kartova/checkout/views/CheckoutAmountsView.hpp"
#include "kartova/checkout/views/DefaultPurchaseHeaderTopView.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"

namespace kartova {

DefaultPurchaseTableViewHeader::DefaultPurchaseTableViewHeader() : DefaultPurchaseTableViewHeader(ui::Rect{}) {}

DefaultPurchaseTableViewHeader::DefaultPurchaseTableViewHeader(const ui::Rect& frame) : PurchaseTableHeader(frame) {
    if (const auto purchase = DefaultPurchaseCustomizationLayer::current()) customLayer = purchase->headerCustomLayer;
}

void DefaultPurchaseTableViewHeader::setupUI() {
    if (customLayer) {
        customLayer->controll = std::static_pointer_cast<DefaultPurchaseTableViewHeader>(shared_from_this());
    }
    topView = DefaultPurchaseHeaderTopView::initView();
    summuryView = customLayer ? customLayer->makeSummuryView() : CheckoutAmountsView::loadFromNib();
    if (topView) addSubview(topView);
    if (summuryView) addSubview(summuryView);
}

void DefaultPurchaseTableViewHeader::setupHeaderSize(bool withFloatingNavBar) {
    const ui::Float height =
        withFloatingNavBar ? (topView ? topView->topViewHeight : 0) + summaryAreaHeight : heightWithoutFloatingBar;
    sizeTo(height, withFloatingNavBar);
}

void DefaultPurchaseTableViewHeader::setupTopViewPositionWithFloatingBar() {
    if (!topView) return;
    topView->setFrame({0, 0, frame().size.width, topView->topViewHeight});
}

void DefaultPurchaseTableViewHeader::setupSummuryViewPositionWithFloatingBar() {
    if (!summuryView) return;
    const auto width = frame().size.width;
    const ui::Float top = (topView ? topView->frame().maxY() : 0) + summuryViewTopPosition;
    summuryView->setFrame({8, top, width - 16, std::max<ui::Float>(0, frame().size.height - top)});
}

void DefaultPurchaseTableViewHeader::setupSummuryViewPosition() {
    if (!summuryView) return;
    const auto width = frame().size.width;
    summuryView->setFrame({8, 4, width - 16, std::max<ui::Float>(0, frame().size.height - 4)});
}

}  // namespace kartova

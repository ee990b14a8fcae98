#include "kartova/checkout/views/DefaultHeaderPurchaseSummury.hpp"

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutManager.hpp"
#include "kartova/checkout/DefaultPurchaseHeaderSummuryViewCustomLayer.hpp"
#include "kartova/checkout/views/DefaultPurchaseHeaderSummuryView.hpp"
#include "kartova/checkout/views/DefaultPurchaseHeaderTopView.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"

#include <algorithm>

namespace kartova {

DefaultHeaderPurchaseSummury::DefaultHeaderPurchaseSummury(const ui::Rect& frame) : PurchaseTableHeader(frame) { setupUI(); }

void DefaultHeaderPurchaseSummury::setupUI() {
    topView = DefaultPurchaseHeaderTopView::initView();
    if (topView) addSubview(topView);
    // Added after the strip so that it is drawn over it.
    summuryView = DefaultPurchaseHeaderSummuryView::initView();
    if (summuryView) addSubview(summuryView);
}

void DefaultHeaderPurchaseSummury::setRetailerImage() {
    if (topView) topView->setImageRetailer(DefaultCheckoutManager::manager().current()->logoURL, true);
}

void DefaultHeaderPurchaseSummury::setupHeaderSize(bool withFloatingNavBar) {
    ui::Float content = contentBaseHeight;
    if (summuryView) {
        if (!summuryView->isPromoContainerHidden && summuryView->customLayer) {
            content += summuryView->customLayer->getPromoTableViewContentHeight();
        }
        content += summuryView->getGiftCardsContainerHeight();
        if (!summuryView->isDeliveryContainderHidden) content += deliveryNoteHeight;
    }
    const ui::Float topHeight = topView ? topView->topViewHeight : 0;
    const ui::Float height = withFloatingNavBar ? topHeight + content + summuryViewTopPosition + 4 : content + 8;
    sizeTo(height, withFloatingNavBar);
}

void DefaultHeaderPurchaseSummury::setupTopViewPositionWithFloatingBar() {
    if (!topView) return;
    topView->setFrame({0, 0, frame().size.width, topView->topViewHeight});
    // The price card overlaps the strip's foot by the (negative) offset.
    topView->setCoveredHeight(std::max<ui::Float>(0, -summuryViewTopPosition));
}

void DefaultHeaderPurchaseSummury::setupSummuryViewPositionWithFloatingBar() {
    if (!summuryView) return;
    const ui::Float top = (topView ? topView->topViewHeight : 0) + summuryViewTopPosition;
    summuryView->setFrame({8, top, frame().size.width - 16, std::max<ui::Float>(0, frame().size.height - top)});
}

void DefaultHeaderPurchaseSummury::setupSummuryViewPosition() {
    if (!summuryView) return;
    summuryView->setFrame({8, 4, frame().size.width - 16, std::max<ui::Float>(0, frame().size.height - 4)});
}

}  // namespace kartova

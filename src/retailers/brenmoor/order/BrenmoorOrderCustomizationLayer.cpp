#include "retailers/brenmoor/order/BrenmoorOrderCustomizationLayer.hpp"

#include "kartova/elements/reusable/ReusebleScrollView.hpp"
#include "kartova/orders/OrderViewController.hpp"
#include "retailers/brenmoor/order/BrenmoorOrderCardFrameCell.hpp"
#include "retailers/brenmoor/order/BrenmoorOrderViewEmptyFrameCell.hpp"

namespace kartova {

void BrenmoorOrderCustomizationLayer::registerCells(OrderViewController& carousel) {
    DefaultOrderCustomizationLayer::registerCells(carousel);
    // The later registrations replace the default cards.
    auto& cards = *carousel.scalledCollection->collectionView;
    cards.registerCell<BrenmoorOrderViewEmptyFrameCell>(kOrderEmptyCellIdent);
    cards.registerCell<BrenmoorOrderCardFrameCell>(kOrderCellIdent);
}

}  // namespace kartova

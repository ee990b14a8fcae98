#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/shelf/tile/KovaPriceView.hpp"

// Least bodies of operations whose Parts are built elsewhere, so that the screen links before
// they land. Each block goes away in the commit that brings the real body.

namespace kartova {

// ---- 19.102-19.108 (search, deep links, plus/minus, customization) ----
// least: the word search lands with the search Part.
void ShelfViewController::detectWord(const std::string&, bool, bool, const std::vector<ProductsFilterType>&, bool,
                                     bool, bool, std::function<void(bool)> completion) {
    if (completion) completion(false);
}
// least: the add gesture lands with the plus/minus Part.
bool ShelfViewController::addProduct(const std::optional<CartEvent::Gesture>&) { return false; }
// least: lands with the plus/minus Part.
void ShelfViewController::didTapToAddButton() {}
// least: lands with the plus/minus Part.
void ShelfViewController::checkMinusButtonState(bool) {}
// least: lands with the plus/minus Part.
void ShelfViewController::setPlusMinusButtons() {}
// least: lands with the plus/minus Part.
void ShelfViewController::updateAddButtonState() {}
// least: lands with the customization layer.
void ShelfViewController::showPlusMinusButtons(bool, bool) {}
// least: lands with the customization layer.
void ShelfViewController::hidePlusMinusButtons(bool, bool) {}
// least: lands with the customization layer (5 tiles, the default layer's count).
double ShelfViewController::shelfVisibleItemsForNormalState() const { return 5; }
// least: lands with the customization layer.
bool ShelfViewController::isBubblesMagnitedToCart() const { return false; }
// least: lands with the customization layer.
void ShelfViewController::showLayerBubbles(const std::optional<Product>&, bool) {}
// least: lands with the customization layer.
void ShelfViewController::configureMultishelfButton() {}
// least: lands with the rich content refresh Part.
void ShelfViewController::setRichContentData() {}

// ---- 19.109-19.116 (bubbles, labels, back stack, categories, navigation bar, segues, analytics) ----
// least: the bottom bar's category name lands with the bottom bar Part.
void ShelfViewController::showCatName() {}
// least: the root shelf scroll lands with the shelf's scrolling Part.
void ShelfViewController::scrollToRootShelf() {}
// least: voice search lands with the search input Part.
void ShelfViewController::stopRecognizing() {}
// least: the search bar lands with the search input Part.
void ShelfViewController::resetSearchBar() {}
// least: voice search lands with the search input Part.
void ShelfViewController::finishVoiceSearchMode() {}
// least: rich content full size lands with the rich content Part.
void ShelfViewController::closeFullSize() {}
// least: promotion messages land with the messages Part.
void ShelfViewController::showLastMessage() {}
// least: promotion messages land with the messages Part.
void ShelfViewController::hidePromotionMessage() {}
// least: the buttons' fade lands with the shelf's buttons Part.
void ShelfViewController::changeAlphaOfButtonsAndCartView(double, bool) {}
// least: the buy action lands with the basket panel's Part.
void ShelfViewController::buyProducts() {}
// least: the basket panel's tap lands with the basket panel's Part.
void ShelfViewController::openBasketPanel() {}
// least: the shelf customization layer is not on this branch yet.
void ShelfViewController::initLayerPriceLabel() {}
// least: the shelf customization layer is not on this branch yet.
CurrencySymbolType ShelfViewController::layerCurrencySymbolType() const { return CurrencySymbolType::before; }
// least: the shelf customization layer is not on this branch yet.
void ShelfViewController::setLayerShelfVisibleItems(double) {}
// least: the shelf customization layer is not on this branch yet.
void ShelfViewController::cancelLayerBasketCalculation() {}
// least: the shelf customization layer is not on this branch yet; its default tap.
void ShelfViewController::layerDidSelectBubble(int atIndex) { selectBubble(atIndex); }

// ---- 19.206 basket (adding to and removing from the basket on the shelf) ----
// least: lands with the basket Part.
void ShelfViewController::canEditProduct(const std::optional<Product>&) {}
// least: lands with the basket Part.
bool ShelfViewController::shelfCanDragItem(std::int64_t) { return false; }
// least: lands with the basket Part.
void ShelfViewController::didTapToRemoveButton() {}
// least: lands with the basket Part.
void ShelfViewController::didBeginMoveItemWithIndex(std::int64_t, const std::shared_ptr<ui::View>&) {}
// least: lands with the basket Part.
void ShelfViewController::didMoveItemWithIndex(std::int64_t, const std::shared_ptr<ui::View>&, double) {}
// least: lands with the basket Part.
void ShelfViewController::didEndMoveItemWithIndex(std::int64_t, const std::shared_ptr<ui::View>&, bool) {}
// least: lands with the basket Part.
void ShelfViewController::didCancellMoveItemIndex(std::int64_t, const std::shared_ptr<ui::View>&) {}

// ---- Parts outside this issue ----
// Closing a panel returns the screen to its plain state; the panels themselves come later.
// least: the search field's fake view comes with the bottom bar.
void ShelfViewController::showFakeView(bool) {}
// least: the bottom bar's looks come with the bottom bar.
void ShelfViewController::changeBottomBarState() {}
// least: the barcode panel comes with the bottom bar.
void ShelfViewController::showHideBarCode(bool hide, double) {
    if (hide) setCurrentState(ShelfViewControllerState::normalState);
}
// least: the product info drawer comes later.
void ShelfViewController::showHideProductInfoView(bool hide, double) {
    if (hide) setCurrentState(ShelfViewControllerState::normalState);
}
// least: the basket panel's moves come with the basket panel.
void ShelfViewController::automaticMoveCart(bool toOpenState) {
    if (!toOpenState) setCurrentState(ShelfViewControllerState::normalState);
}
// least: comes with the basket panel.
void ShelfViewController::enableCartToShelfConstraints() {}
// least: the keyboard search comes with the bottom bar.
void ShelfViewController::openCloseSearch(bool hide, double, bool, std::function<void()> completion) {
    if (hide) setCurrentState(ShelfViewControllerState::normalState);
    if (completion) completion();
}
// least: the rich content panel comes later.
void ShelfViewController::showHideRichContent(bool hide, double, bool, bool, bool) {
    if (hide) setCurrentState(ShelfViewControllerState::normalState);
}
// least: basket renaming comes with the basket panel.
void ShelfViewController::willEndChangeCartName() { setCurrentState(ShelfViewControllerState::normalState); }
// least: the product info drawer comes later.
void ShelfViewController::hideProductInfoWithRichContent() { setCurrentState(ShelfViewControllerState::richContentViewState); }
// least: the basket preview comes with the basket panel.
void ShelfViewController::hideCartPreview() {}
// least: shared-element transitions come with the transitions Part.
void ShelfViewController::setupUIForHeroTransitions() {}
// least: comes with the transitions Part.
void ShelfViewController::prepareBottomElementsForHeroTransitions() {}
// least: comes with the transitions Part.
void ShelfViewController::removeShelfViewForHeroTransitions() {}
// least: comes with the transitions Part.
void ShelfViewController::prepareShelfViewForHeroTransitions() {}
// least: comes with the transitions Part.
void ShelfViewController::prepareForMultishelfTransition() {}
// least: comes with the transitions Part.
void ShelfViewController::prepareForPurchaseTransition() {}
// least: the multi-shelf screen comes later.
void ShelfViewController::showMultiShelf() {}
// least: the product info drawer comes later.
void ShelfViewController::openProductInfo(const Product&) {}
// least: the hand hint comes later.
void ShelfViewController::startWalkThroughTimer() {}
// least: the hand hint comes later.
void ShelfViewController::stopWalkThroughTimer() {}
// least: the filter button comes with the bottom bar.
void ShelfViewController::filterButtonStates() {}
// least: the star button comes with the bottom bar.
void ShelfViewController::stopBlinkingStar() {}
// least: the product info drawer comes later.
void ShelfViewController::checkRefreshProductInfo() {}
// least: the product info drawer comes later.
void ShelfViewController::showProductInProductInfo(const Product&) {}
// least: the product info drawer comes later.
void ShelfViewController::hideProductInfoSections() {}
// least: the promotion pop-ups come with the messages manager.
void ShelfViewController::showPromotionPopUps(const Product&) {}

}  // namespace kartova

#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/shelf/tile/KovaPriceView.hpp"

// Least bodies of operations whose Parts are built elsewhere, so that the screen links before
// they land. Each block goes away in the commit that brings the real body.

namespace kartova {

// ---- 19.102-19.108 (search, deep links, plus/minus, customization) ----
// least: the product info drawer's add button is not built yet.
void ShelfViewController::updateAddButtonState() {}

// ---- 19.109-19.116 (bubbles, labels, back stack, categories, navigation bar, segues, analytics) ----
// least: the root shelf scroll lands with the shelf's scrolling Part.
void ShelfViewController::scrollToRootShelf() {}
// least: voice search lands with the search input Part.
void ShelfViewController::stopRecognizing() {}
// least: the search bar lands with the search input Part.
void ShelfViewController::resetSearchBar() {}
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

// ---- 19.206 basket (adding to and removing from the basket on the shelf) ----
// least: the basket preview row lands with the basket panel.
void ShelfViewController::showCartPreview() {}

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

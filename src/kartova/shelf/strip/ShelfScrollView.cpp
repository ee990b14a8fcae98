#include "kartova/shelf/strip/ShelfScrollView.hpp"

#include "kartova/storage/catalog/Product.hpp"

// least: bodies below wait for the tile and the shelf data manager to land on this branch.

namespace kartova {

ui::Float ShelfScrollView::minAriaModifire = ShelfScrollView::kDefaultMinAriaModifire;

std::optional<ShelfScrollVector> shelfScrollVectorFromRawValue(int rawValue) {
    if (rawValue == 0) return ShelfScrollVector::fromLeftToRight;
    if (rawValue == 1) return ShelfScrollVector::fromRightToLeft;
    return std::nullopt;
}

ShelfScrollView::ShelfScrollView() : ShelfScrollView(ui::Rect{}) {}
ShelfScrollView::ShelfScrollView(const ui::Rect& frame) : ui::ScrollView(frame) { setDelegate(this); }
ShelfScrollView::~ShelfScrollView() {
    *alive_ = false;
    setDelegate(nullptr);
}

void ShelfScrollView::setup(ShelfViewControllerDataManager& with) { shelfData = &with; }  // least: header slice
void ShelfScrollView::calculateItemSize() {}                                               // least: header slice
void ShelfScrollView::layoutSubviews() { ui::ScrollView::layoutSubviews(); }
void ShelfScrollView::updateLayouts(bool) {}                                               // least: header slice
ui::Size ShelfScrollView::contentSizeForStripScrollView() const { return {}; }             // least: header slice
ui::Rect ShelfScrollView::baseFrame(int) const { return {}; }                              // least: header slice
int ShelfScrollView::productCount() const { return 0; }                                    // least: header slice
void ShelfScrollView::reloadData(bool) {}                                                  // least: header slice
void ShelfScrollView::reloadDataInVisibleViews() {}                                        // least: header slice
std::shared_ptr<ProductView> ShelfScrollView::viewFor(int) const { return nullptr; }       // least: header slice
ShelfScrollView::VisibleIndexes ShelfScrollView::getVisibleIndexes() const { return {}; }  // least: header slice
void ShelfScrollView::configureViews(bool) {}                                              // least: header slice
std::shared_ptr<ProductView> ShelfScrollView::dequeueRecycledView(int) { return nullptr; } // least: header slice
void ShelfScrollView::configureView(ProductView&) {}                                       // least: header slice
void ShelfScrollView::configureImage(ProductView&, int, bool) {}                           // least: header slice
void ShelfScrollView::setAccessibilityIdentifiersForProductViews() {}                      // least: header slice
std::optional<Product> ShelfScrollView::showPromoContainer() { return std::nullopt; }      // least: header slice
void ShelfScrollView::hidePromoContainer() {}                                              // least: header slice
std::pair<ui::Rect, ui::Float> ShelfScrollView::getMaginificationForFrame(const ui::Rect& frame, bool,
                                                                          std::optional<ui::Float>) const {
    return {frame, 1};  // least: header slice
}
void ShelfScrollView::makeCenterViewBigger() {}                             // least: header slice
void ShelfScrollView::returnCenterViewToNormal() {}                         // least: header slice
int ShelfScrollView::getCenterIndex(const ui::Point&) const { return 0; }   // least: header slice
void ShelfScrollView::scrollToIndex(int, bool, bool, double) {}             // least: header slice
void ShelfScrollView::interpolateScrollToIndex(int, double) {}              // least: header slice
std::string ShelfScrollView::futureProductId() const { return {}; }         // least: header slice
void ShelfScrollView::updateRemoveButton() {}                               // least: header slice
void ShelfScrollView::makeTransitionToProductsWithScrollIndex(std::shared_ptr<ShelfProvider>, int, ShelfScrollVector,
                                                              bool, bool) {}  // least: header slice
bool ShelfScrollView::scrollToProduct(const Product&, bool) { return false; }  // least: header slice
int ShelfScrollView::insertProduct(const std::string&, ShelfInsertPosition) { return 0; }  // least: header slice
void ShelfScrollView::handleTap(ui::GestureRecognizer&) {}                 // least: header slice
void ShelfScrollView::longPressHandler(ui::GestureRecognizer&) {}          // least: header slice
void ShelfScrollView::dragHandler(ui::GestureRecognizer&) {}               // least: header slice
void ShelfScrollView::didBeginDraging() {}                                 // least: header slice
void ShelfScrollView::didDragView(const ui::Point&, const ui::Point&, const ui::Point&) {}  // least: header slice
void ShelfScrollView::didEndDragView(std::optional<CartEvent::Gesture>) {}  // least: header slice
void ShelfScrollView::cancelDrag() {}                                       // least: header slice
void ShelfScrollView::clearAllDraggetViews() {}                             // least: header slice
void ShelfScrollView::scrollViewDidScroll(ui::ScrollView&) {}               // least: header slice
void ShelfScrollView::scrollViewWillBeginDragging(ui::ScrollView&) {}       // least: header slice
void ShelfScrollView::scrollViewWillBeginDecelerating(ui::ScrollView&) {}   // least: header slice
void ShelfScrollView::scrollViewWillEndDragging(ui::ScrollView&, ui::Point, ui::Point&) {}  // least: header slice
void ShelfScrollView::scrollViewDidEndDragging(ui::ScrollView&, bool) {}    // least: header slice
void ShelfScrollView::scrollViewDidEndDecelerating(ui::ScrollView&) {}      // least: header slice
void ShelfScrollView::scrollViewDidEndScrollingAnimation(ui::ScrollView&) {}  // least: header slice
bool ShelfScrollView::gestureRecognizerShouldBegin(ui::GestureRecognizer&) { return true; }  // least: header slice
bool ShelfScrollView::shouldRecognizeSimultaneously(ui::GestureRecognizer&, ui::GestureRecognizer&) {
    return true;  // least: header slice
}

}  // namespace kartova

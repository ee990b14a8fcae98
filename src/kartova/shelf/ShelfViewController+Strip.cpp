#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/storage/ManagerCategoryQueries.hpp"

// The strip's share of the screen: every call the screen makes into the product strip and its
// tiles goes through here.

namespace kartova {

// least: the strip type lands with the strip's branch; until then the screen has no strip.
void ShelfViewController::configureShelf() {
    currentCategoryID = Manager::DBGetRootCategory().categoryId();
    showRootShelf();
    setupIndicatorView();
}

// least: the indicator is a strip view that lands with the strip's branch.
void ShelfViewController::setupIndicatorView() {}

// least: no strip yet, so no tile.
std::shared_ptr<ProductView> ShelfViewController::getCenterShelfView() const { return nullptr; }

// least: no strip yet.
void ShelfViewController::layoutStripAfterFirstShowing() {}
// least: no strip yet.
void ShelfViewController::hideStripPromoContainer() {}
// least: no strip yet.
void ShelfViewController::reloadStripAndScroll(std::int64_t /*index*/, bool /*twice*/) {}
// least: no strip yet.
void ShelfViewController::refreshStrip() {}
// least: no strip yet.
ui::Rect ShelfViewController::stripFrame() const { return {}; }
// least: no strip yet: the second product, as the strip starts.
std::int64_t ShelfViewController::stripCenterIndex() const { return 1; }
// least: no strip yet.
void ShelfViewController::setStripCanEditItem(bool /*canEdit*/) {}
// least: no strip yet.
std::pair<double, double> ShelfViewController::stripTileSize() const { return {0, 1}; }
// least: no strip yet.
void ShelfViewController::clearStripDraggedViews() {}
// least: no strip yet.
void ShelfViewController::rebindCenterTile() {}
// least: no strip yet: the centred product stands in for the strip's answer.
std::optional<Product> ShelfViewController::stripShowPromoContainer() { return getCentralProduct(); }
// least: no strip yet.
std::string ShelfViewController::stripFutureProductId() const { return {}; }
// least: no strip yet.
bool ShelfViewController::stripIsDraggingHorisontally() const { return false; }
// least: no strip yet.
void ShelfViewController::stripMakeCenterViewBigger() {}

}  // namespace kartova

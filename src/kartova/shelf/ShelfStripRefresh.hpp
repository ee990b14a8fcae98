#pragma once

#include <memory>

namespace kartova {

class ShelfScrollView;

/// The strip's content after a basket change: a full reload when one is due, else its content
/// size and live tiles. Shared by the shelf's own basket moves and the basket panel's.
void refreshShelfStripAfterBasketChange(const std::shared_ptr<ShelfScrollView>& strip);

}  // namespace kartova

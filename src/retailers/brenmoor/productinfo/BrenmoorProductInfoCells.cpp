#include "retailers/brenmoor/productinfo/BrenmoorProductInfoCells.hpp"

#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {
namespace {

template <class Cell>
void brenmoorRegisterCellNib(ui::ScreenRegistry& registry) {
    if (registry.hasNib(Cell::kNibName)) return;
    registry.registerNib(Cell::kNibName, [](std::any&) -> std::shared_ptr<ui::View> { return ui::View::make<Cell>(); });
}

}  // namespace

void registerBrenmoorProductInfoCells(ui::ScreenRegistry& registry) {
    brenmoorRegisterCellNib<BrenmoorActionsCell>(registry);
    brenmoorRegisterCellNib<BrenmoorRatingCell>(registry);
    brenmoorRegisterCellNib<BrenmoorCommentCell>(registry);
    brenmoorRegisterCellNib<BrenmoorPromotionCell>(registry);
    brenmoorRegisterCellNib<BrenmoorPromotionInnerCell>(registry);
}

}  // namespace kartova

#include "kartova/categories/cells/FilterSaleCell.hpp"

#include "kartova/categories/cells/FilterCellsLayout.hpp"

#include "ui/text/Label.hpp"

namespace kartova {

FilterSaleCell::FilterSaleCell() : FilterSaleCell(ui::Rect{0, 0, 170, 44}) {}

FilterSaleCell::FilterSaleCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {
    addFilterTitle(*contentView(), mainView_, title_);
    mainView = mainView_;
    title = title_;
}

void FilterSaleCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const auto size = bounds().size;
    mainView_->setFrame({0, 0, size.width, size.height});
    title_->setFrame({8, 0, std::max<ui::Float>(0, size.width - 16), size.height});
}

}  // namespace kartova

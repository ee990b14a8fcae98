#include "kartova/categories/cells/FilterSaleCell.hpp"

#include "ui/text/Label.hpp"

namespace kartova {

FilterSaleCell::FilterSaleCell() : FilterSaleCell(ui::Rect{0, 0, 170, 44}) {}

FilterSaleCell::FilterSaleCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {
    mainView_ = ui::View::make<ui::View>();
    title_ = ui::View::make<ui::Label>();
    title_->setTextAlignment(ui::TextAlignment::center);
    contentView()->addSubview(mainView_);
    mainView_->addSubview(title_);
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


#include "kartova/multishelf/MultiShelfCollectionViewCell.hpp"

#include "kartova/shelf/tile/ProductView.hpp"

namespace kartova {

MultiShelfCollectionViewCell::MultiShelfCollectionViewCell() {
    productView = ui::View::make<ProductView>(contentView()->bounds());
    contentView()->addSubview(productView);
}

void MultiShelfCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    productView->setFrame(contentView()->bounds());
}

}  // namespace kartova

#pragma once

#include "ui/views/CollectionView.hpp"

#include <memory>

namespace kartova {

class ProductView;

/// A product tile cell: the cell's content view holds one tile filling it.
class MultiShelfCollectionViewCell : public ui::CollectionViewCell {
public:
    MultiShelfCollectionViewCell();
    const char* typeName() const override { return "MultiShelfCollectionViewCell"; }
    void layoutSubviews() override;

    std::shared_ptr<ProductView> productView;
};

}  // namespace kartova

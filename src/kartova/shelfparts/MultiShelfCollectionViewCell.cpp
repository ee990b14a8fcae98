#include "kartova/shelfparts/MultiShelfCollectionViewCell.hpp"

#include "kartova/shelfparts/MultiShelfHelper.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"

#include "ui/controls/AnimatedImageView.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

MultiShelfCollectionViewCell::MultiShelfCollectionViewCell() {
    productView = ui::View::make<ProductView>(contentView()->bounds());
    contentView()->addSubview(productView);
}

void MultiShelfCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    setupProductView();
}

void MultiShelfCollectionViewCell::setupProductView() {
    // The tile's container takes the cell's size: a tile never drawn at a scale of its own.
    const auto bounds = contentView()->bounds();
    if (bounds.size.width <= 0 || bounds.size.height <= 0) return;
    productView->setFrameForMultishelf(bounds, bounds);
}

void MultiShelfCollectionViewCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    productView->prepareToReuse();
    productView->clearHeroIds();
}

void MultiShelfCollectionViewCell::setProduct(const std::string& productId, const std::optional<Cart>& inBasket, bool) {
    currentBasket = inBasket;
    prdID = productId;
    const bool hero = MultiShelfHelper::isHeroEnabled();
    productView->setProductById(productId, false, inBasket, hero);
    if (hero) {
        setupHeroViews(productId);
    } else {
        productView->clearHeroIds();
    }
    if (const auto weight = productView->averageWeightLabel()) weight->setHidden(true);
    const bool placeholder = productId == emptyStringID;
    // A placeholder at either end of a row is an empty place, not a picture that failed.
    if (productView->imageView) productView->imageView->setHidden(placeholder);
    if (placeholder) {
        if (productView->promoContainer) productView->promoContainer->setHidden(true);
        if (productView->imageView) productView->imageView->setImage(nullptr);
        if (productView->countLabel) productView->countLabel->setText("");
    }
}

void MultiShelfCollectionViewCell::setupHeroViews(const std::string& productId) {
    const auto& targets = MultiShelfHelper::catToProdTarget();
    const auto found = targets.find(categoryID);
    if (found == targets.end()) {
        productView->clearHeroIds();
    } else if (productId == found->second.centerProduct) {
        productView->prepareHeroAsCenter();
    } else if (productId == found->second.leftProduct) {
        productView->prepareHeroAsLeft();
    } else if (productId == found->second.rightProduct) {
        productView->prepareHeroAsRight();
    } else {
        productView->clearHeroIds();
    }
}

}  // namespace kartova


#include "kartova/productinfo/AlternativeProductsCell.hpp"

#include "kartova/shelfparts/MultiShelfCollectionViewCell.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"

#include <cmath>

namespace kartova {

AlternativeProductsCell::AlternativeProductsCell() : AlternativeProductsCell(ui::Rect{}) {}

AlternativeProductsCell::AlternativeProductsCell(const ui::Rect& frame) : BorderedCollectionViewCell() {
    setFrame(frame);
    initCollectionView(frame);
}

void AlternativeProductsCell::initCollectionView(const ui::Rect& frame) {
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::horizontal);
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    collectionView = ui::View::make<ui::CollectionView>(ui::Rect{0, 0, frame.size.width, frame.size.height}, layout);
    collectionView->registerClass<MultiShelfCollectionViewCell>(kTileIdentifier);
    collectionView->setDataSource(this);
    collectionView->setDelegate(this);
    collectionView->setBackgroundColor(ui::Color::clear());
    collectionView->setShowsVerticalScrollIndicator(false);
    collectionView->setShowsHorizontalScrollIndicator(false);
    applyStripGeometry(frame);
    addSubview(collectionView);
}

void AlternativeProductsCell::applyStripGeometry(const ui::Rect& frame) {
    itemSize = {frame.size.height, std::max<ui::Float>(0, frame.size.height - 28)};
    collectionView->setFrame({0, 0, frame.size.width, frame.size.height});
    if (auto* flow = dynamic_cast<ui::CollectionViewFlowLayout*>(collectionView->collectionViewLayout().get())) {
        if (flow->itemSize() != itemSize) flow->setItemSize(itemSize);
    }
}

void AlternativeProductsCell::layoutSubviews() {
    BorderedCollectionViewCell::layoutSubviews();
    if (collectionView && collectionView->frame().size != bounds().size) applyStripGeometry(bounds());
}

void AlternativeProductsCell::setProducts(const db::Results<Product>& products,
                                          std::shared_ptr<ProductInfoRangeProductsCellDelegate> newDelegate) {
    if (!collectionView) return;
    delegate = std::move(newDelegate);
    prds = products;
    collectionView->reloadData();
}

void AlternativeProductsCell::setProducts(const std::vector<std::string>& ids,
                                          std::shared_ptr<ProductInfoRangeProductsCellDelegate> newDelegate) {
    if (!collectionView) return;
    delegate = std::move(newDelegate);
    productIds = ids;
    prds.reset();
    collectionView->reloadData();
}

long AlternativeProductsCell::itemCount() const {
    return prds ? static_cast<long>(prds->count()) : static_cast<long>(productIds.size());
}

long AlternativeProductsCell::numberOfItemsInSection(ui::CollectionView&, long) { return itemCount(); }

std::shared_ptr<ui::CollectionViewCell> AlternativeProductsCell::cellForItemAt(ui::CollectionView& strip,
                                                                               const ui::IndexPath& indexPath) {
    auto cell = strip.dequeueReusableCell(kTileIdentifier, indexPath);
    auto* tile = dynamic_cast<MultiShelfCollectionViewCell*>(cell.get());
    if (!tile || !tile->productView) return cell;
    const auto index = static_cast<std::size_t>(indexPath.item);
    if (prds) {
        tile->productView->setProduct(prds->at(index), false, std::nullopt, false, false);
    } else if (!productIds.empty()) {
        tile->productView->setProductById(productIds.at(index), false, std::nullopt, false);
    }
    return cell;
}

std::optional<ui::EdgeInsets> AlternativeProductsCell::insetForSectionAt(ui::CollectionView& strip, ui::CollectionViewLayout&,
                                                                         long) {
    const double gap = static_cast<double>(itemCount()) * itemSize.width - strip.frame().size.width;
    if (gap < 0) return ui::EdgeInsets{0, -gap / 2, 0, -gap / 2};
    return ui::EdgeInsets{0, 0, 0, 0};
}

void AlternativeProductsCell::didSelectItemAt(ui::CollectionView&, const ui::IndexPath& indexPath) {
    const auto target = delegate.lock();
    if (!target) return;
    const int index = static_cast<int>(indexPath.item);
    if (prds) {
        target->select(index, RangeProducts(*prds));
    } else if (!productIds.empty()) {
        target->select(index, RangeProducts(productIds));
    }
}

void AlternativeProductsCell::scrollViewWillEndDragging(ui::ScrollView& scrollView, ui::Point velocity,
                                                        ui::Point& targetOffset) {
    double x = targetOffset.x;
    if (velocity.x >= 0) x = std::max(x, static_cast<double>(scrollView.contentOffset().x));
    // The tiles are lower than the strip and sit centred in its height: the row is looked up on
    // the strip's middle line, which every tile crosses.
    const auto item = collectionView->indexPathForItem({x, targetOffset.y + scrollView.frame().size.height / 2});
    if (!item) return;
    const double width = scrollView.frame().size.width;
    const double content = scrollView.contentSize().width;
    if (std::round(x + width) >= std::round(content)) {
        targetOffset.x = content - width;
        return;
    }
    targetOffset.x = static_cast<double>(item->item) * itemSize.width - 0.25 * itemSize.width;
}

}  // namespace kartova

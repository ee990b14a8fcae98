#include "kartova/home/cells/BestSellerCell.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/util/Utilities.hpp"

namespace kartova {

BestSellerCell::BestSellerCell() {
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::horizontal);
    layout->setFlipsHorizontallyInOppositeLayoutDirection(true);
    collectionView = ui::View::make<ui::CollectionView>(ui::Rect{}, layout);
    collectionView->setShowsVerticalScrollIndicator(false);
    collectionView->setShowsHorizontalScrollIndicator(false);
    collectionView->setDelegate(this);
    collectionView->setDataSource(this);
    collectionView->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                                   : ui::SemanticContentAttribute::forceLeftToRight);
    collectionView->setContentInset(ui::EdgeInsets{0, 0, 0, 0});
    collectionView->registerClass<KovaBestSellerInnerCell>(kInnerCellIdentifier);
    contentView()->addSubview(collectionView);
}

void BestSellerCell::layoutSubviews() {
    KovaPromoCell::layoutSubviews();
    if (collectionView->frame() != contentView()->bounds()) collectionView->setFrame(contentView()->bounds());
}

long BestSellerCell::itemCount() const {
    return static_cast<long>(dataless ? bestSellerDataLess.size() : bestPromosProducts.size());
}

long BestSellerCell::realIndex(long item) const {
    const auto count = itemCount();
    if (count == 0) return -1;
    return isInfiniteScroll ? item % count : item;
}

long BestSellerCell::numberOfItemsInSection(ui::CollectionView&, long) {
    if (isInfiniteScroll) return itemCount() > 0 ? infiniteCount : 0;
    return itemCount();
}

std::shared_ptr<ui::CollectionViewCell> BestSellerCell::cellForItemAt(ui::CollectionView& view,
                                                                      const ui::IndexPath& indexPath) {
    auto cell = view.dequeueReusableCell(kInnerCellIdentifier, indexPath);
    auto inner = std::dynamic_pointer_cast<KovaBestSellerInnerCell>(cell);
    if (!inner) return std::make_shared<ui::CollectionViewCell>();
    inner->bestSellerCellDelegate = this;
    return cell;
}

std::optional<ui::Float> BestSellerCell::minimumLineSpacingForSectionAt(ui::CollectionView&, ui::CollectionViewLayout&,
                                                                        long) {
    return minimumLineSpacing;
}

std::optional<ui::Size> BestSellerCell::sizeForItemAt(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                      const ui::IndexPath&) {
    return ui::Size{view.frame().width() / spanCount, itemHeight};
}

void BestSellerCell::didSelectItemAt(ui::CollectionView& view, const ui::IndexPath& indexPath) {
    if (!isHomeCatalogueReady()) {
        startLoading();
        return;
    }
    if (!dynamic_cast<KovaBestSellerInnerCell*>(view.cellForItem(indexPath))) return;
    const auto index = realIndex(indexPath.item);
    if (index < 0 || index >= itemCount()) return;
    std::string destination;
    if (dataless) {
        const auto& data = bestSellerDataLess[static_cast<std::size_t>(index)].data;
        if (data.is_object() && data.contains("link") && data["link"].is_string()) destination = data["link"].get<std::string>();
    } else {
        destination = bestPromosProducts[static_cast<std::size_t>(index)].productId();
    }
    KovaEventManager::current()->bannerClick(Json{{"strip_type", bannerType}, {"destination_link", destination}});
}

void BestSellerCell::scrollViewWillBeginDragging(ui::ScrollView&) {
    KovaEventManager::current()->bannerSwipe(Json{{"strip_type", bannerType}});
}

double BestSellerCell::calculateOffset(double itemWidth, ui::Point target, double velocity) {
    const double spacing = minimumLineSpacing;
    const double width = collectionView->frame().width();
    long index = 0;
    if (const auto item = collectionView->indexPathForItem(target)) {
        index = item->item;
    } else if (const auto next = collectionView->indexPathForItem(ui::Point{target.x + spacing, target.y})) {
        index = next->item;
    }
    const long n = velocity < -kFlingVelocity || velocity > kFlingVelocity ? index : index + 1;
    // Item n centred in the strip.
    return static_cast<double>(n) * (itemWidth + spacing) + (itemWidth - width) / 2;
}

void BestSellerCell::scrollViewWillEndDragging(ui::ScrollView&, ui::Point velocity, ui::Point& targetOffset) {
    const double itemWidth = collectionView->bounds().width() / spanCount;
    targetOffset.x = calculateOffset(itemWidth, targetOffset, velocity.x);
}

}  // namespace kartova

#include "kartova/productinfo/KovaProductInfoView.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"

#include "foundation/NotificationCenter.hpp"
#include "ui/text/FirstResponder.hpp"


namespace kartova {

std::optional<ProductInfoSections> ProductInfoOrder::sectionAt(int value) const {
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] == value) return static_cast<ProductInfoSections>(i);
    }
    return std::nullopt;
}

std::string headerTitle(ProductInfoSections section) {
    using Titles = keys::text::ProductInfoView::HeaderTitle;
    switch (section) {
        case ProductInfoSections::prices: return ResourceManager::shared().LocalizedStringBy(Titles::prices);
        case ProductInfoSections::products: return ResourceManager::shared().LocalizedStringBy(Titles::productVariants);
        case ProductInfoSections::description: return ResourceManager::shared().LocalizedStringBy(Titles::description);
        default: return {};
    }
}

ProductInfoOrder KovaProductInfoView::defaultOrder() {
    using S = ProductInfoSections;
    ProductInfoOrder order;
    order[S::rating] = 0;
    order[S::homeDeliveryOnly] = 1;
    order[S::otcWarning] = 2;
    order[S::images] = 3;
    order[S::prices] = 4;
    order[S::onlyOnline] = 5;
    order[S::loyalty] = 6;
    order[S::promotions] = 7;
    order[S::products] = 8;
    order[S::comment] = 9;
    order[S::description] = 10;
    order[S::digitalTicket] = 11;
    order[S::actions] = 12;
    return order;
}

KovaProductInfoView::KovaProductInfoView() : KovaProductInfoView(ui::Rect{}) {}

KovaProductInfoView::KovaProductInfoView(const ui::Rect& frame) : ui::View(frame) {
    keyboardObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(CommentNotificationName), [this](const foundation::Notification&) { keyboardWillShow(); });
    KovaProductInfoView::setupOrder();
}

KovaProductInfoView::~KovaProductInfoView() = default;

void KovaProductInfoView::setupOrder() { productInfoOrder = defaultOrder(); }

int KovaProductInfoView::getOrderValueForSectionType(ProductInfoSections section) const {
    return productInfoOrder ? (*productInfoOrder)[section] : 0;
}

std::optional<ProductInfoSections> KovaProductInfoView::getSectionTypeForOrderValue(int value) const {
    return productInfoOrder ? productInfoOrder->sectionAt(value) : std::nullopt;
}

void KovaProductInfoView::keyboardWillShow() {
    if (!collectionView) return;
    // The comment's own section number: the order decides where it sits.
    const int section = getOrderValueForSectionType(ProductInfoSections::comment);
    if (section >= collectionView->numberOfSections() || collectionView->numberOfItems(section) < 1) return;
    collectionView->scrollToItem(ui::IndexPath(0, section), ui::scrollPositionTop, true);
}

void KovaProductInfoView::show(const Product&, double, std::optional<ProductInfoSections>, const std::optional<std::string>&,
                               bool) {}

bool KovaProductInfoView::isProductCollectionViewHidden() const { return collectionView && collectionView->alpha() == 0; }

void KovaProductInfoView::hideCollectionView() {
    const auto list = collectionView;
    if (!list) return;
    ui::View::animate(0.1, 0, ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState,
                      [list] { list->setAlpha(0); });
}

void KovaProductInfoView::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    ui::endEditing(*this, true);
    isProductInfoScrolledByUser_ = true;
    if (const auto shelf = currentDelegate()) shelf->productInfoWillBeginDragging();
    lastContentOffset_ = scrollView.contentOffset().y;
}

void KovaProductInfoView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (isProductInfoScrolledByUser_) productInfoDidScrollByUser(scrollView);
}

void KovaProductInfoView::productInfoDidScrollByUser(ui::ScrollView& scrollView) {
    if (const auto shelf = currentDelegate()) shelf->productInfoDidScrollByUser(scrollView);
}

void KovaProductInfoView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool /*willDecelerate*/) {
    isProductInfoScrolledByUser_ = false;
    if (const auto shelf = currentDelegate()) shelf->updateProductInfoAppearanceAfterScrolling();
    finishScroll(scrollView);
}

void KovaProductInfoView::scrollViewDidEndDecelerating(ui::ScrollView&) {
    if (const auto shelf = currentDelegate()) shelf->updateProductInfoAppearanceAfterScrolling();
}

void KovaProductInfoView::finishScroll(ui::ScrollView& scrollView) {
    const double delta = scrollView.contentOffset().y - lastContentOffset_;
    KovaEventManager::current()->productInfoScroll(Json{{"scroll_type", delta > 0 ? "up" : "down"}});
    lastContentOffset_ = scrollView.contentOffset().y;
}

void KovaProductInfoView::select(int index, const RangeProducts& products) {
    state = ProductInfoStates::products;
    if (const auto shelf = currentDelegate()) shelf->showRangeProducts(index, products);
}

}  // namespace kartova

#include "retailers/brenmoor/productinfo/BrenmoorProductInfoCells.hpp"

#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "dispatch/Timer.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/text/TextMeasurer.hpp"

#include <cmath>

namespace kartova {
namespace {

constexpr double kBrenmoorPromotionDotSide = 8;

ui::Font brenmoorPromotionFont() {
    auto label = ui::View::make<ui::Label>();
    ElementCustomization::setCustomization(*label, keys::theme::ProductInfoView::promotionCellLabel);
    return label->font();
}

}  // namespace

// ---- Inner cell ----------------------------------------------------------------------------------

void BrenmoorPromotionInnerCell::awakeFromNib() {
    ui::CollectionViewCell::awakeFromNib();
    promoText = ui::View::make<ui::Label>();
    dotView = ui::View::make<ui::View>();
    dotView->layer().setCornerRadius(kBrenmoorPromotionDotSide / 2);
    dotView->setClipsToBounds(true);
    contentView()->addSubview(dotView);
    contentView()->addSubview(promoText);
    setupPromoLabel();
}

void BrenmoorPromotionInnerCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    // The dot leads the text, on the right in a right-to-left language.
    const auto bounds = contentView()->bounds();
    const bool rtl = Utilities::isRTL();
    const double dotX = rtl ? bounds.size.width - kBrenmoorPromotionDotSide : 0;
    dotView->setFrame({dotX, (bounds.size.height - kBrenmoorPromotionDotSide) / 2, kBrenmoorPromotionDotSide,
                       kBrenmoorPromotionDotSide});
    const double textWidth = std::max(0.0, bounds.size.width - kBrenmoorPromotionDotSide - 4);
    promoText->setFrame({rtl ? 0 : kBrenmoorPromotionDotSide + 4, 0, textWidth, bounds.size.height});
}

void BrenmoorPromotionInnerCell::setupPromoLabel() {
    ElementCustomization::setCustomization(*promoText, keys::theme::ProductInfoView::promotionCellLabel);
    promoText->setTextAlignment(ui::TextAlignment::left);
    promoText->setBackgroundColor(ui::Color::clear());
    promoText->setNumberOfLines(1);
}

void BrenmoorPromotionInnerCell::setupInnerPromotionCell(const std::optional<Promotion>& promo) {
    promotion = promo;
    if (!promo) return;
    ElementCustomization::setCustomization(*promoText, keys::theme::ProductInfoView::promotionCellLabel);
    // The catalogue writes bare amounts ("2 for 3.00"): the band adds the currency as the shelf does.
    promoText->setText(KovaPriceView::pricedText(promo->promotionDescription()));
    const auto key = std::string(keys::theme::ProductInfoView::PromotionCell::DotsColors::finalPath) +
                     std::to_string(promo->promotionType());
    dotView->setBackgroundColor(ResourceManager::shared().UIColorBy(key));
}

// ---- The band ------------------------------------------------------------------------------------

BrenmoorPromotionCell::~BrenmoorPromotionCell() {
    stopAutoScroll();
    if (collectionView) {
        collectionView->setDataSource(nullptr);
        collectionView->setDelegate(nullptr);
    }
}

void BrenmoorPromotionCell::awakeFromNib() {
    BorderedCollectionViewCell::awakeFromNib();
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::horizontal);
    collectionView = ui::View::make<ui::CollectionView>(contentView()->bounds(), layout);
    contentView()->addSubview(collectionView);
    setupCollectionView();
    scrollingForward = !Utilities::isRTL();
}

void BrenmoorPromotionCell::layoutSubviews() {
    BorderedCollectionViewCell::layoutSubviews();
    if (collectionView && collectionView->frame() != contentView()->bounds()) collectionView->setFrame(contentView()->bounds());
}

void BrenmoorPromotionCell::setupCollectionView() {
    collectionView->setDelegate(this);
    collectionView->setDataSource(this);
    collectionView->setBackgroundColor(ui::Color::clear());
    collectionView->setShowsHorizontalScrollIndicator(false);
    collectionView->registerNib(BrenmoorPromotionInnerCell::kNibName, BrenmoorPromotionInnerCell::kNibName);
    collectionView->setSemanticContentAttribute(ui::SemanticContentAttribute::forceRightToLeft);
}

void BrenmoorPromotionCell::prepareForReuse() {
    BorderedCollectionViewCell::prepareForReuse();
    isInfiniteScrollAvailable = false;
    stopAutoScroll();
}

void BrenmoorPromotionCell::stopAutoScroll() {
    if (timer) timer->invalidate();
    timer.reset();
    // A recycled cell must not start scrolling for the product it showed before.
    if (startDelay_) startDelay_(true);
    startDelay_ = nullptr;
}

double BrenmoorPromotionCell::calculateLabelWidth(const Promotion& promotion) const {
    const auto size = ui::currentTextMeasurer()->measure(ui::AttributedString(KovaPriceView::pricedText(promotion.promotionDescription())),
                                                          brenmoorPromotionFont());
    return std::ceil(size.width) + dotWidth;
}

void BrenmoorPromotionCell::setupPromotionCell(const std::vector<Promotion>& promos, bool isInfiniteScroll) {
    promotions.clear();
    isInfiniteScrollAvailable = isInfiniteScroll;
    for (const auto& promotion : promos) promotions.push_back({promotion, calculateLabelWidth(promotion)});
    collectionView->reloadData();
    const std::weak_ptr<ui::View> weakSelf = shared_from_this();
    dispatch::DispatchQueue::main().async([weakSelf] {
        const auto cell = std::static_pointer_cast<BrenmoorPromotionCell>(weakSelf.lock());
        if (!cell) return;
        cell->collectionView->collectionViewLayout()->invalidateLayout();
        cell->collectionView->layoutIfNeeded();
        if (Utilities::isRTL()) {
            const auto& band = *cell->collectionView;
            cell->collectionView->setContentOffset(
                {band.contentSize().width - band.frame().size.width, band.contentOffset().y});
        }
    });
    scheduleAutoScroll();
}

void BrenmoorPromotionCell::scheduleAutoScroll() {
    if (startDelay_) startDelay_(true);
    const std::weak_ptr<ui::View> weakSelf = shared_from_this();
    startDelay_ = Utilities::delay(autoScrollDelay, [weakSelf] {
        if (const auto cell = std::static_pointer_cast<BrenmoorPromotionCell>(weakSelf.lock())) cell->startAutoScroll();
    });
}

void BrenmoorPromotionCell::startAutoScroll() {
    startDelay_ = nullptr;
    if (timer) return;
    contentOffsetX = collectionView->contentOffset().x;
    const std::weak_ptr<ui::View> weakSelf = shared_from_this();
    timer = dispatch::Timer::scheduled(autoScrollSpeed, true, [weakSelf](dispatch::Timer& running) {
        const auto cell = std::static_pointer_cast<BrenmoorPromotionCell>(weakSelf.lock());
        if (!cell) {
            running.invalidate();
            return;
        }
        cell->autoScroll();
    });
}

void BrenmoorPromotionCell::autoScroll() {
    const auto offset = collectionView->contentOffset();
    if (offset.x != contentOffsetX || offset.y != 0) {
        contentOffsetX = offset.x;  // moved by someone else
        return;
    }
    const double content = collectionView->collectionViewLayout()->collectionViewContentSize().width;
    const double width = collectionView->frame().size.width;
    if (scrollingForward) {
        if (contentOffsetX < content - width) {
            contentOffsetX += contentScrollWidth;
        } else {
            scrollingForward = false;
            return;
        }
    } else {
        if (contentOffsetX > 0) {
            contentOffsetX -= contentScrollWidth;
        } else {
            scrollingForward = true;
            return;
        }
    }
    collectionView->setContentOffset({contentOffsetX, 0}, false);
}

void BrenmoorPromotionCell::scrollViewWillBeginDragging(ui::ScrollView&) { stopAutoScroll(); }

void BrenmoorPromotionCell::scrollViewDidEndDragging(ui::ScrollView&, bool) { scheduleAutoScroll(); }

void BrenmoorPromotionCell::scrollViewDidEndDecelerating(ui::ScrollView&) { scheduleAutoScroll(); }

long BrenmoorPromotionCell::numberOfItemsInSection(ui::CollectionView&, long) {
    if (promotions.empty()) return 0;
    return isInfiniteScrollAvailable ? infiniteCount : static_cast<long>(promotions.size());
}

std::shared_ptr<ui::CollectionViewCell> BrenmoorPromotionCell::cellForItemAt(ui::CollectionView& band,
                                                                             const ui::IndexPath& indexPath) {
    auto cell = band.dequeueReusableCell(BrenmoorPromotionInnerCell::kNibName, indexPath);
    const auto index = static_cast<std::size_t>(indexPath.item) % promotions.size();
    if (auto* inner = dynamic_cast<BrenmoorPromotionInnerCell*>(cell.get())) {
        inner->setupInnerPromotionCell(promotions[index].promoObject);
    }
    return cell;
}

std::optional<ui::Size> BrenmoorPromotionCell::sizeForItemAt(ui::CollectionView& band, ui::CollectionViewLayout&,
                                                             const ui::IndexPath& indexPath) {
    const auto index = static_cast<std::size_t>(indexPath.item) % promotions.size();
    return ui::Size{promotions[index].width, band.frame().size.height};
}

std::optional<ui::Float> BrenmoorPromotionCell::minimumLineSpacingForSectionAt(ui::CollectionView&, ui::CollectionViewLayout&,
                                                                               long) {
    return 8.0;
}

}  // namespace kartova

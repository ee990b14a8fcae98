#include "kartova/home/cells/BannerPromoCell.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/LabelExtensions.hpp"
#include "kartova/home/HomePageCustomizationLayer.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/URLText.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/PageControl.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

// --- ImagePromoCell -------------------------------------------------------------------------------

ImagePromoCell::ImagePromoCell() {
    backgroundImage = ui::View::make<ui::ImageView>();
    contentView()->addSubview(backgroundImage);
    setupUI();
}

void ImagePromoCell::setupUI() {
    backgroundImage->setUserInteractionEnabled(true);
    backgroundImage->setClipsToBounds(true);
    backgroundImage->setContentMode(ui::ContentMode::scaleAspectFill);
}

void ImagePromoCell::layoutSubviews() {
    KovaPromoCell::layoutSubviews();
    backgroundImage->setFrame(contentView()->bounds());
}

void ImagePromoCell::prepareForReuse() {
    KovaPromoCell::prepareForReuse();
    dataIsFetched = false;
}

void ImagePromoCell::setupCell(const SectionData& item) {
    if (dataIsFetched) return;
    imageURL = item.imageURL.value_or("");
    if (const auto url = urlForHomePageResourceURL(imageURL)) {
        ImageViewExtensions::LoadOptions options;
        options.showPreloader = true;
        ImageViewExtensions::loadImage(backgroundImage, *url, options);
    }
    dataIsFetched = true;
}

// --- BannerPromoCell ------------------------------------------------------------------------------

BannerPromoCell::BannerPromoCell() {
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::horizontal);
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    // Every page is the carousel's own size, one size for the whole endless range: asked of
    // each item instead, every layout pass asked a hundred thousand times.
    layout->setItemSize({});
    collectionView = ui::View::make<ui::CollectionView>(ui::Rect{}, layout);
    collectionView->setPagingEnabled(true);
    collectionView->setShowsVerticalScrollIndicator(false);
    collectionView->setShowsHorizontalScrollIndicator(false);
    collectionView->setDelegate(this);
    collectionView->setDataSource(this);
    // The carousel reads from the leading edge in either direction.
    collectionView->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                                   : ui::SemanticContentAttribute::forceLeftToRight);
    layout->setFlipsHorizontallyInOppositeLayoutDirection(true);
    collectionView->registerClass<ImagePromoCell>(kImageCellIdentifier);
    contentView()->addSubview(collectionView);

    pageControl = ui::View::make<ui::PageControl>();
    pageControl->setHidesForSinglePage(true);
    pageControl->setUserInteractionEnabled(false);
    pageControl->setTransform(ui::AffineTransform::scale(1.5, 1.5));
    // The dots run the way the carousel runs.
    pageControl->setSemanticContentAttribute(collectionView->semanticContentAttribute());
    contentView()->addSubview(pageControl);
    using Header = keys::theme::HomePage::CellHeader;
    pageIndicatorTintColor = ResourceManager::shared().UIColorBy(Header::pageIndicatorTintColor);
    currentPageIndicatorTintColor = ResourceManager::shared().UIColorBy(Header::currentPageIndicatorTintColor);
    updatePageControlDotsColor();
}

BannerPromoCell::~BannerPromoCell() {
    cancelRestart();
    deactivateAutoscrollTimer();
}

void BannerPromoCell::layoutSubviews() {
    KovaPromoCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    if (collectionView->frame().size != bounds.size) collectionView->setFrame(bounds);
    if (auto* pages = dynamic_cast<ui::CollectionViewFlowLayout*>(collectionView->collectionViewLayout().get());
        pages && pages->itemSize() != bounds.size) {
        pages->setItemSize(bounds.size);
    }
    pageControl->setFrame(ui::Rect{0, bounds.height() - 28, bounds.width(), 20});
    updatePageControlDotsColor();
}

void BannerPromoCell::prepareForReuse() {
    KovaPromoCell::prepareForReuse();
    // A reused cell belongs to another section until it is set up again.
    cancelRestart();
    deactivateAutoscrollTimer();
}

void BannerPromoCell::updatePageControlDotsColor() {
    // The current dot is filled; every dot has the border colour, so the shown page stands out
    // even when the theme gives both colours alike.
    ButtonExtensions::updateFillAndBorderColorForDots(*pageControl, currentPageIndicatorTintColor.value_or(ui::Color::white()),
                                                      pageIndicatorTintColor.value_or(ui::Color::white()), 1.0);
}

void BannerPromoCell::setupCell(const std::shared_ptr<HPBannerSectionSettings>& settings) {
    if (!settings) {
        bannerSettings = nullptr;
        return;
    }
    if (dataIsFetched && settings == bannerSettings) return;
    bannerSettings = settings;
    sectionData = settings->data.value_or(std::vector<std::shared_ptr<SectionData>>{});
    isAutoscrolling = settings->autoScroll && *settings->autoScroll == "true";
    configureCell();
    dataIsFetched = true;
}

void BannerPromoCell::configureCell() {
    pageControl->setHidden(false);
    pageControl->setNumberOfPages(static_cast<long>(sectionData.size()));
    deactivateAutoscrollTimer();
    if (isAutoscrolling) activateAutoscrollTimer(scrollingInterval);
    collectionView->reloadData();
    std::weak_ptr<ui::View> weak = weak_from_this();
    // Once the reload has laid the items out: start in the middle of the endless range.
    dispatch::MainQueue::shared().async([this, weak] {
        if (!weak.lock() || sectionData.empty()) return;
        collectionView->layoutIfNeeded();
        collectionView->scrollToItem(ui::IndexPath(kInfiniteCount / 2, 0), ui::scrollPositionCenteredHorizontally, false);
        updatePageControlPosition();
    });
}

long BannerPromoCell::numberOfItemsInSection(ui::CollectionView&, long) {
    return sectionData.empty() ? 0 : kInfiniteCount;
}

std::shared_ptr<ui::CollectionViewCell> BannerPromoCell::cellForItemAt(ui::CollectionView& view,
                                                                       const ui::IndexPath& indexPath) {
    auto cell = view.dequeueReusableCell(kImageCellIdentifier, indexPath);
    if (auto page = std::dynamic_pointer_cast<ImagePromoCell>(cell); page && !sectionData.empty()) {
        const auto& banner = sectionData[static_cast<std::size_t>(indexPath.item) % sectionData.size()];
        if (banner) page->setupCell(*banner);
    }
    return cell;
}

void BannerPromoCell::didSelectItemAt(ui::CollectionView&, const ui::IndexPath& indexPath) {
    if (!bannerSettings || sectionData.empty()) return;
    const auto index = static_cast<std::size_t>(indexPath.item) % sectionData.size();
    if (delegate) delegate->homeCell(*this, static_cast<long>(index));
    if (const auto layer = DefaultHomePageCustomizationLayer::current()) {
        if (const auto& provider = layer->homePageActionProvider()) provider->performSectionAction(bannerSettings, sectionData[index]);
    }
}

long BannerPromoCell::centredItem() const {
    const auto width = collectionView->frame().width();
    if (width <= 0) return -1;
    return std::lround(collectionView->contentOffset().x / width);
}

void BannerPromoCell::autoScrolling() {
    const auto item = centredItem();
    if (item < 0 || sectionData.empty()) return;
    // Turn round at the ends of the endless range.
    if (item <= 0) isScrollToForward = true;
    if (item >= kInfiniteCount - 1) isScrollToForward = false;
    if (isScrollToForward) {
        scrollForward();
    } else {
        scrollBackward();
    }
    updatePageControlDotsColor();
}

void BannerPromoCell::scrollForward() {
    const auto item = centredItem();
    if (item < 0 || item + 1 >= kInfiniteCount) return;
    collectionView->scrollToItem(ui::IndexPath(item + 1, 0), ui::scrollPositionCenteredHorizontally, true);
}

void BannerPromoCell::scrollBackward() {
    const auto item = centredItem();
    if (item <= 0) return;
    collectionView->scrollToItem(ui::IndexPath(item - 1, 0), ui::scrollPositionCenteredHorizontally, true);
    if (item - 1 == 0) isScrollToForward = true;
}

void BannerPromoCell::activateAutoscrollTimer(double interval) {
    if (isTimerRunning()) return;
    // The timer holds the cell weakly: it never keeps a cell (or the home page) alive.
    std::weak_ptr<ui::View> weak = weak_from_this();
    timer_ = dispatch::Timer::scheduled(interval, true, [this, weak](dispatch::Timer& timer) {
        if (!weak.lock()) {
            timer.invalidate();
            return;
        }
        autoScrolling();
    });
}

void BannerPromoCell::deactivateAutoscrollTimer() {
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
}

void BannerPromoCell::resumeAutoScroll() {
    if (isAutoscrolling && !sectionData.empty()) activateAutoscrollTimer(scrollingInterval);
}

void BannerPromoCell::pauseAutoScroll() {
    cancelRestart();
    deactivateAutoscrollTimer();
}

void BannerPromoCell::cancelRestart() {
    if (timerDelay_) timerDelay_(true);
    timerDelay_ = nullptr;
}

void BannerPromoCell::updatePageControlPosition() {
    const auto width = collectionView->frame().width();
    if (width <= 0 || sectionData.empty()) return;
    const long count = static_cast<long>(sectionData.size());
    // Right to left the carousel is mirrored: its items are counted from the right end of the
    // content. The page control mirrors its own dots.
    const bool mirrored = collectionView->effectiveUserInterfaceLayoutDirection() == ui::LayoutDirection::rightToLeft;
    const auto offset = mirrored ? collectionView->contentSize().width - width - collectionView->contentOffset().x
                                 : collectionView->contentOffset().x;
    const auto position = static_cast<float>(offset / width);
    const auto value = std::fmod(position, static_cast<float>(count));
    const auto page = (value == std::floor(value) ? static_cast<long>(value) : static_cast<long>(value) + 1) % count;
    pageControl->setCurrentPage(page);
    // The control recolours its dots on a page change; the filled dot follows the page.
    updatePageControlDotsColor();
}

void BannerPromoCell::scrollViewDidScroll(ui::ScrollView&) {
    updatePageControlPosition();
}

void BannerPromoCell::scrollViewWillBeginDragging(ui::ScrollView&) {
    deactivateAutoscrollTimer();
    cancelRestart();
}

void BannerPromoCell::scrollViewDidEndDragging(ui::ScrollView&, bool) {
    updatePageControlPosition();
}

void BannerPromoCell::scrollViewDidEndDecelerating(ui::ScrollView&) {
    updatePageControlPosition();
    if (!isAutoscrolling) return;
    std::weak_ptr<ui::View> weak = weak_from_this();
    timerDelay_ = Utilities::delay(scrollingInterval, [this, weak] {
        if (!weak.lock()) return;
        timerDelay_ = nullptr;
        activateAutoscrollTimer(scrollingInterval);
    });
}

}  // namespace kartova

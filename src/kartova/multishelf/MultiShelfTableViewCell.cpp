#include "kartova/multishelf/MultiShelfTableViewCell.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/elements/extensions/LayoutExtensions.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/elements/widgets/EmptyLoadingView.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/keys/ThemeKeysMultiShelf.hpp"
#include "kartova/shelfparts/MultiShelfCollectionViewCell.hpp"
#include "kartova/shelfparts/MultiShelfHelper.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"

#include "ui/text/Label.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

namespace {

// Outside store builds: a non-blank identifier makes the view an accessibility element.
void multiShelfTag(ui::View& view, const std::string& identifier) {
    if (StoreLinks::isFromAppStore()) return;
    const bool blank = identifier.find_first_not_of(" \t\r\n") == std::string::npos;
    view.setAccessibilityElement(!blank);
    view.setAccessibilityIdentifier(blank ? std::string() : identifier);
}

}  // namespace

double MultiShelfTableViewCell::tileSide() { return std::round((LayoutConstants::mainScreenWidth() - 8) / 3); }

MultiShelfTableViewCell::MultiShelfTableViewCell() {
    categyNameLabel = ui::View::make<ui::Label>();
    ThemeBindings::set_font(*categyNameLabel, std::string(keys::theme::MultiShelf::cellCategoryNameLabelTextFont));
    ThemeBindings::set_textColor(*categyNameLabel, std::string(keys::theme::MultiShelf::cellCategoryNameLabelTextColor));
    categyNameLabel->setLineBreakMode(ui::LineBreakMode::byTruncatingTail);
    categyNameLabel->setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
    contentView()->addSubview(categyNameLabel);

    layout_ = std::make_shared<ui::CollectionViewFlowLayout>();
    layout_->setScrollDirection(ui::ScrollDirection::horizontal);
    layout_->setItemSize({tileSide(), tileSide()});
    layout_->setMinimumLineSpacing(kTileSpacing);
    layout_->setMinimumInteritemSpacing(kTileSpacing);
    // Right to left the strip starts at the right: item 0 there, scrolled to that end.
    layout_->setFlipsHorizontallyInOppositeLayoutDirection(true);
    collectionView = ui::View::make<ui::CollectionView>(ui::Rect{}, layout_);
    collectionView->registerClass<MultiShelfCollectionViewCell>(kProductCellIden);
    collectionView->setBackgroundColor(ui::Color::clear());
    collectionView->setShowsHorizontalScrollIndicator(false);
    collectionView->setContentInset({0, kTileSpacing, 0, kTileSpacing});
    collectionView->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                                   : ui::SemanticContentAttribute::forceLeftToRight);
    collectionView->setDataSource(this);
    collectionView->setDelegate(this);
    collectionView->panGestureRecognizer()->setDelegate(this);
    contentView()->addSubview(collectionView);

    nameTap_ = BlockTap::attach(*categyNameLabel, [this](BlockTap& tap) {
        if (tap.view()) nameTapped();
    });
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
}

void MultiShelfTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    categyNameLabel->setFrame({12, 0, bounds.size.width - 24, kTitleHeight});
    const double stripHeight = std::max(0.0, bounds.size.height - kTitleHeight);
    collectionView->setFrame({0, kTitleHeight, bounds.size.width, stripHeight});
    const double side = std::min(tileSide(), stripHeight);
    if (layout_->itemSize().width != side) layout_->setItemSize({side, side});
    if (loadingView_) loadingView_->setFrame(collectionView->frame());
}

void MultiShelfTableViewCell::setLoading(bool loading) {
    if (loading == isLoading()) return;
    if (!loading) {
        loadingView_->removeFromSuperview();
        loadingView_.reset();
        return;
    }
    loadingView_ = ui::View::make<EmptyLoadingView>(collectionView->frame());
    loadingView_->setAccessibilityIdentifier("MultiShelfCell_loading");
    contentView()->addSubview(loadingView_);
}

void MultiShelfTableViewCell::setPrds(std::vector<std::string> ids) {
    prds_ = std::move(ids);
    if (isIgnoreReloadOnSet || !collectionView) return;
    collectionView->reloadData();
    scrollToTarget();
}

void MultiShelfTableViewCell::initCategoryNameLabel(const std::string& name) {
    categyNameLabel->setText(name);
    multiShelfTag(*categyNameLabel, "MultiShelfCell_title_" + std::to_string(indexPathRow));
}

void MultiShelfTableViewCell::scrollToTarget() {
    if (prds_.empty() || !collectionView) return;
    const unsigned leading = Utilities::isRTL() ? ui::scrollPositionRight : ui::scrollPositionLeft;
    const auto& targets = MultiShelfHelper::catToProdTarget();
    long item = 1;
    if (const auto found = targets.find(categoryID); found != targets.end()) {
        const auto at = std::find(prds_.begin(), prds_.end(), found->second.centerProduct);
        if (at != prds_.end()) item = std::max<long>(at - prds_.begin() - 1, 0);
    }
    if (item >= static_cast<long>(prds_.size())) return;
    if (item == 1 && prds_.size() < 2) return;
    collectionView->layoutIfNeeded();
    collectionView->scrollToItem(ui::IndexPath::forItem(item, 0), leading, false);
}

std::optional<long> MultiShelfTableViewCell::itemAtMiddle(const ui::Point& offset) {
    const auto size = collectionView->bounds().size;
    const auto found = collectionView->indexPathForItem({offset.x + size.width / 2, offset.y + size.height / 2});
    if (!found) return std::nullopt;
    return found->item;
}

void MultiShelfTableViewCell::setFocusedProducts() {
    auto& targets = MultiShelfHelper::catToProdTarget();
    MultiShelfHeroTargets entry{std::string(emptyStringID), std::string(emptyStringID), std::string(emptyStringID)};
    if (const auto found = targets.find(categoryID); found != targets.end()) entry = found->second;
    if (const auto middle = itemAtMiddle(collectionView->contentOffset())) focusedIndex = *middle;
    const auto at = [this](std::int64_t index) -> const std::string* {
        if (index < 0 || index >= static_cast<std::int64_t>(prds_.size())) return nullptr;
        return &prds_[static_cast<std::size_t>(index)];
    };
    if (const auto* centre = at(focusedIndex)) entry.centerProduct = *centre;
    if (const auto* left = at(focusedIndex - 1)) entry.leftProduct = *left;
    if (const auto* right = at(focusedIndex + 1)) entry.rightProduct = *right;
    targets[categoryID] = entry;
}

void MultiShelfTableViewCell::setIdentifiers() {
    multiShelfTag(*categyNameLabel, "MultiShelfTableViewCell_title");
    const auto cells = collectionView->visibleCells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (dynamic_cast<MultiShelfCollectionViewCell*>(cells[i])) {
            multiShelfTag(*cells[i], "MultiShelfTableViewCell_prd_" + std::to_string(i));
        }
    }
}

void MultiShelfTableViewCell::removeIdentifiers() {
    multiShelfTag(*categyNameLabel, "");
    for (auto* cell : collectionView->visibleCells()) {
        if (dynamic_cast<MultiShelfCollectionViewCell*>(cell)) multiShelfTag(*cell, "");
    }
}

void MultiShelfTableViewCell::forseStop(bool animated) {
    if (selectedIndexPath && collectionView->layoutAttributesForItem(*selectedIndexPath)) return;
    if (lastPosition) collectionView->setContentOffset(*lastPosition, animated);
}

long MultiShelfTableViewCell::numberOfItemsInSection(ui::CollectionView&, long) { return static_cast<long>(prds_.size()); }

std::shared_ptr<ui::CollectionViewCell> MultiShelfTableViewCell::cellForItemAt(ui::CollectionView& cv,
                                                                               const ui::IndexPath& indexPath) {
    auto cell = cv.dequeueReusableCell(kProductCellIden, indexPath);
    auto* tile = dynamic_cast<MultiShelfCollectionViewCell*>(cell.get());
    if (!tile || indexPath.item < 0 || indexPath.item >= static_cast<long>(prds_.size())) return cell;
    tile->categoryID = categoryID;
    tile->setProduct(prds_[static_cast<std::size_t>(indexPath.item)], currentBasket, false);
    return cell;
}

void MultiShelfTableViewCell::didSelectItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) {
    if (indexPath.item < 0 || indexPath.item >= static_cast<long>(prds_.size())) return;
    const auto screen = delegate.lock();
    if (screen) screen->rowWillMoveByItself();
    Manager::generateFeedback(FeedbackType::heavy);
    focusedIndex = indexPath.item;
    setFocusedProducts();
    selectedIndexPath = indexPath;
    cv.scrollToItem(indexPath, ui::scrollPositionCenteredHorizontally, true);
    if (screen) screen->autoscrollingInCollectionViewDidStarted(categoryID);
}

void MultiShelfTableViewCell::scrollViewWillEndDragging(ui::ScrollView&, ui::Point, ui::Point& targetOffset) {
    if (const auto item = itemAtMiddle(targetOffset)) {
        focusedIndex = *item;
        if (const auto attributes = collectionView->layoutAttributesForItem(ui::IndexPath::forItem(*item, 0))) {
            targetOffset.x = attributes->frame.origin.x - attributes->frame.size.width - kTileSpacing;
            lastPosition = targetOffset;
            return;
        }
    } else if (const auto attributes =
                   collectionView->layoutAttributesForItem(ui::IndexPath::forItem(static_cast<long>(focusedIndex), 0))) {
        targetOffset.x = attributes->frame.origin.x - attributes->frame.size.width - 2 * kTileSpacing;
        return;
    }
    Utilities::print("scrollViewWillEndDragging 2 Return");
}

void MultiShelfTableViewCell::scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) {
    lastPosition = scrollView.contentOffset();
}

void MultiShelfTableViewCell::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (!lastPosition) return;
    Json data{{"scroll_type", lastPosition->x <= scrollView.contentOffset().x ? "left" : "right"},
              {"category_id", categoryID},
              {"category_name", categyNameLabel->text()}};
    auto visible = collectionView->indexPathsForVisibleItems();
    std::sort(visible.begin(), visible.end(), [](const ui::IndexPath& a, const ui::IndexPath& b) { return a.item > b.item; });
    const char* keys[] = {"right_product_id", "cntr_product_id", "left_product_id"};
    for (std::size_t i = 0; i < visible.size() && i < 3; ++i) {
        if (auto* tile = dynamic_cast<MultiShelfCollectionViewCell*>(collectionView->cellForItem(visible[i]))) {
            data[keys[i]] = tile->prdID;
        }
    }
    if (const auto events = KovaEventManager::current()) events->shelvesHorizontalScroll(data);
}

bool MultiShelfTableViewCell::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&recognizer);
    if (!pan) return true;
    const auto t = pan->translationIn(collectionView.get());
    return std::abs(t.x) >= std::abs(t.y);
}

void MultiShelfTableViewCell::nameTapped() {
    Manager::generateFeedback(FeedbackType::medium);
    std::weak_ptr<ui::View> weakSelf = shared_from_this();
    ViewAnimations::animateSize(*categyNameLabel, 0.1, 0.8, ui::animationAutoreverse, [weakSelf](bool) {
        const auto self = std::static_pointer_cast<MultiShelfTableViewCell>(weakSelf.lock());
        if (!self) return;
        Manager::generateFeedback(FeedbackType::heavy);
        if (const auto screen = self->delegate.lock()) screen->autoscrollingInCollectionViewDidStarted(self->categoryID);
    });
    categyNameLabel->setTransform(ui::AffineTransform::identity());
}

}  // namespace kartova

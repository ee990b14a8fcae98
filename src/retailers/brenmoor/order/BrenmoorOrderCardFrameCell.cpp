#include "retailers/brenmoor/order/BrenmoorOrderCardFrameCell.hpp"

#include "kartova/basket/BasketItemCollectionCell.hpp"
#include "kartova/basket/RAReorderableLayout.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/util/DeviceExtensions.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/TextKeysProfile.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/orders/DefaultOrderCustomizationLayer.hpp"
#include "kartova/orders/OrderDates.hpp"
#include "kartova/orders/OrderStatusSteps.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/layers/Path.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

namespace {

using OrderTexts = keys::text::Profile::BottomCardViews::Orders;
using BarTheme = ProfileControllerTheme::BottomCardViews::Order;
using LineTheme = keys::theme::BottomCardViews::AddressCard;

constexpr ui::Float kSummaryHeight = KovaOrderViewCell::summaryHeight;

/// The points of the order's bar, from the active order layer when there is one.
int stepsOf(const Order& order) {
    if (const auto layer = DefaultOrderCustomizationLayer::active()) return layer->numberOfOrderSteps(order);
    return OrderStatusSteps::numberOfSteps(order, ExtractedLogic::platformID());
}

}  // namespace

BrenmoorOrderCardFrameCell::BrenmoorOrderCardFrameCell() : BrenmoorOrderCardFrameCell(ui::Rect{}) {}

BrenmoorOrderCardFrameCell::BrenmoorOrderCardFrameCell(const ui::Rect& frame) : KovaOrderViewCell(frame) { buildCard(); }

ui::Float BrenmoorOrderCardFrameCell::defaultStatusBarContainerWidth(int numberOfSteps) {
    return static_cast<ui::Float>(numberOfSteps * 44 + (numberOfSteps - 1) * 15);
}

const Order* BrenmoorOrderCardFrameCell::shownOrder() const {
    return currentOrder && !currentOrder->isInvalidated() ? &*currentOrder : nullptr;
}

void BrenmoorOrderCardFrameCell::layoutSubviews() {
    KovaOrderViewCell::layoutSubviews();
    buildCard();
}

void BrenmoorOrderCardFrameCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    KovaOrderViewCell::applyAttribute(attribute);
    buildCard();
}

void BrenmoorOrderCardFrameCell::buildCard() {
    if (!containerView) return;
    ViewExtensions::addPlatformCardShadow(*containerView);
    setBackgroundColor(ui::Color::clear());
    initLayout();
    initBottomView();
    initCollectionView();
    initBottomLabel();
    initSummaryLabel();
    initStatusBarContainer();
    initStatusOrderView();
    if (outletsNamed_) return;
    // Once the views are made: the carousel lays its cards out on every frame of a scroll.
    KARTOVA_OUTLET(statusBar);
    KARTOVA_OUTLET(statusBarContainer);
    KARTOVA_OUTLET(bottomView);
    KARTOVA_OUTLET(label);
    KARTOVA_OUTLET(summaryLabel);
    DeviceExtensions::setAccessibilityIdentifiers(*this);
    outletsNamed_ = true;
}

void BrenmoorOrderCardFrameCell::initLayout() {
    if (!flowLayout) {
        flowLayout = std::make_shared<RAReorderableLayout>();
        flowLayout->setMinimumLineSpacing(8);
        flowLayout->setMinimumInteritemSpacing(8);
        flowLayout->setScrollDirection(ui::ScrollDirection::vertical);
    }
    // The tiles only show the order: no lifting or dragging them.
    if (flowLayout->panGesture) flowLayout->panGesture->setEnabled(false);
    if (flowLayout->longPress) flowLayout->longPress->setEnabled(false);
    const auto size = containerViewFrame.size;
    flowLayout->setItemSize({size.width / 5, size.height / 5});
}

void BrenmoorOrderCardFrameCell::initBottomView() {
    const auto W = containerViewFrame.size.width;
    const auto H = containerViewFrame.size.height;
    addCardFace(bottomView);
    bottomView->setFrame({0, 0.1 * H, W, 0.9 * H});
    // Masked over the bounds just set, so a card that changes size is rounded for its new size
    // at once; the same size keeps its mask.
    const auto box = bottomView->bounds();
    auto mask = std::dynamic_pointer_cast<ui::ShapeLayer>(bottomView->layer().mask());
    if (mask && maskedBox_ == box) return;
    mask = ui::ShapeLayer::create();
    mask->setPath(ui::Path::roundedRect(box, 0.222 * std::min(box.size.width, box.size.height)));
    bottomView->layer().setMask(mask);
    maskedBox_ = box;
}

void BrenmoorOrderCardFrameCell::initCollectionView() {
    const auto H = containerViewFrame.size.height;
    const auto lower = bottomView->frame();
    if (!collectionView) {
        makeProductGrid(flowLayout, "BrenmoorOrderCardFrameCell_collectionView", *this, padding);
        collectionView->setContentOffset({-padding, -4});
        containerView->addSubview(collectionView);
        // The grid made the layout's drag recognizers.
        initLayout();
    }
    // The tiles start on the reading side.
    collectionView->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                                   : ui::SemanticContentAttribute::forceLeftToRight);
    // The tiles leave room at their bottom for the lines that say what the order is, and show
    // only whole rows in it: a row cut by those lines reads as a pack cut in half. Further rows
    // scroll into the grid.
    const ui::Float room = gridRoom();
    const ui::Float row = flowLayout->itemSize().height + 8;
    const auto rows = row > 0 ? std::floor(room / row) : 0.0;
    const ui::Float height = rows >= 1 ? rows * row : room;
    collectionView->setFrame({0, lower.minY() + 0.1 * H, lower.size.width, height});
}

ui::Float BrenmoorOrderCardFrameCell::gridRoom() const {
    const auto H = containerViewFrame.size.height;
    return std::max<ui::Float>(0, bottomView->frame().size.height - 0.378 * H - kSummaryHeight);
}

ui::Float BrenmoorOrderCardFrameCell::gridRoomBottom() const {
    return bottomView->frame().minY() + 0.1 * containerViewFrame.size.height + gridRoom();
}

void BrenmoorOrderCardFrameCell::initSummaryLabel() {
    const auto lower = bottomView->frame();
    if (!summaryLabel) {
        summaryLabel = ui::View::make<ui::Label>();
        summaryLabel->setTextAlignment(ui::TextAlignment::center);
        summaryLabel->setNumberOfLines(2);
        // A narrower card shrinks the two lines rather than cutting them.
        summaryLabel->setAdjustsFontSizeToFitWidth(true);
        summaryLabel->setMinimumScaleFactor(0.6);
        ThemeBindings::set_textColor(*summaryLabel, std::string(LineTheme::activeAddressCardNameLabelTextColor));
        ThemeBindings::set_font(*summaryLabel, std::string(LineTheme::addressCardNameLabelTextFont));
        bottomView->addSubview(summaryLabel);
    }
    const auto y = gridRoomBottom() - lower.minY();
    // A little air above the date line.
    summaryLabel->setFrame({padding, y - 2, std::max<ui::Float>(0, lower.size.width - 2 * padding), kSummaryHeight - 2});
}

void BrenmoorOrderCardFrameCell::initBottomLabel() {
    const auto lower = bottomView->frame();
    const auto y = gridRoomBottom() + kSummaryHeight - lower.minY();
    if (!label) {
        label = ui::View::make<ui::Label>();
        label->setTextAlignment(ui::TextAlignment::center);
        ThemeBindings::set_textColor(*label, std::string(LineTheme::activeAddressCardNameLabelTextColor));
        ThemeBindings::set_font(*label, std::string(LineTheme::addressCardNameLabelTextFont));
        ThemeBindings::setT_backgroundColor(*label, std::string(LineTheme::activeAddressCardBackgroundColor));
        bottomView->addSubview(label);
    }
    label->setFrame({0, y, lower.size.width, std::max<ui::Float>(0, lower.size.height - y)});
}

void BrenmoorOrderCardFrameCell::initStatusBarContainer() {
    const auto lower = bottomView->frame();
    const auto* order = shownOrder();
    const auto width = order ? defaultStatusBarContainerWidth(stepsOf(*order)) : 0.31 * lower.size.width;
    if (!statusBarContainer) {
        statusBarContainer = ui::View::make<ui::View>();
        statusBarContainer->setBackgroundColor(ui::Color::clear());
        containerView->addSubview(statusBarContainer);
    }
    // Across the lower area's top edge, in its middle.
    statusBarContainer->setFrame({lower.minX() + (lower.size.width - width) / 2, lower.minY() - 22, width, 44});
}

void BrenmoorOrderCardFrameCell::initStatusOrderView() {
    const auto H = containerViewFrame.size.height;
    if (!statusBar) {
        statusBar = ui::View::make<SteppedProgressBar>();
        statusBar->setUserInteractionEnabled(false);
        ThemeBindings::set_backgroundShapeColor(*statusBar, std::string(BarTheme::progressBarEmptyColor));
        ThemeBindings::set_selectedBackgoundColor(*statusBar, std::string(BarTheme::progressBarFilledColor));
        ThemeBindings::set_tintColor(*statusBar, std::string(BarTheme::progressBarFilledColor));
        statusBarContainer->addSubview(statusBar);
    }
    // The bar runs the reading way: from the right in a right-to-left language, mirrored as a
    // whole with its step images mirrored back.
    statusBar->setRunsRightToLeft(Utilities::isRTL());
    // A card made by the carousel is shared only once made: the delegate is set on each pass.
    statusBar->delegate = std::dynamic_pointer_cast<SteppedProgressBarDelegate>(weak_from_this().lock());
    statusBar->setRadius(0.1 * H);
    statusBar->setLineHeight(0.2 * statusBar->radius());
    statusBar->setProgressRadius(0.1 * H);
    statusBar->setProgressLineHeight(0.2 * statusBar->progressRadius());
    // Filling the container; placed by bounds and centre, as its frame is mirrored.
    const auto box = statusBarContainer->bounds().size;
    statusBar->setBounds({{0, 0}, box});
    statusBar->setCenter({box.width / 2, box.height / 2});
}

void BrenmoorOrderCardFrameCell::replaceStatusBar() {
    if (statusBar) statusBar->removeFromSuperview();
    statusBar.reset();
    initStatusOrderView();
    KARTOVA_OUTLET(statusBar);
}

void BrenmoorOrderCardFrameCell::setData(const Order& order) {
    if (currentOrder && currentOrder->isSameObject(order)) return;
    currentOrder = order;
    setInsideCellData();
}

void BrenmoorOrderCardFrameCell::setInsideCellData() {
    const auto* order = shownOrder();
    if (!order || !containerView) return;
    replaceStatusBar();
    collectionView->reloadData();
    // The order's tiles from its first line, inside the grid's insets.
    collectionView->setContentOffset({-padding, -4});
    // The line names this order's method, or nothing: a method without a text of its own (or an
    // unknown one) must not leave the previous order's text on a recycled card.
    methodString.clear();
    const auto delivery = order->deliveryInfo();
    if (const auto known = deliveryMethodFromString(delivery ? delivery->method().value_or("") : "")) {
        method = *known;
        if (*known == DeliveryMethods::pickUpInStore) {
            methodString = ResourceManager::shared().LocalizedStringBy(OrderTexts::pickUpStore);
        } else if (*known == DeliveryMethods::homeDelivery) {
            methodString = ResourceManager::shared().LocalizedStringBy(OrderTexts::homeDelivery);
        }
    }
    // The status's progress index; past the last point the whole bar is lit, so an order on its
    // way lights both points of a two-point bar. A cancelled order has one point (its cancel image).
    statusBar->setCurrentIndex(OrderStatusSteps::progressIndex(order->orderStatusName()));
    statusBar->setNumberOfPoints(stepsOf(*order));
    // The container's width follows the points.
    initStatusBarContainer();
    initStatusOrderView();
    statusBar->layoutIfNeeded();
    label->setText(orderPlacedDateString().value_or(methodString));
    summaryLabel->setText(orderSummaryText());
}

std::string BrenmoorOrderCardFrameCell::orderSummaryText() const {
    const auto* order = shownOrder();
    return order ? KovaOrderViewCell::orderSummaryText(*order) : std::string();
}

std::optional<std::string> BrenmoorOrderCardFrameCell::orderPlacedDateString() const {
    const auto* order = shownOrder();
    const auto created = order ? order->createdAt() : std::nullopt;
    if (!created) return std::nullopt;
    return OrderDates::headerText(foundation::Date{created->secondsSince1970});
}

long BrenmoorOrderCardFrameCell::numberOfItemsInSection(ui::CollectionView&, long) {
    const auto* order = shownOrder();
    return order ? static_cast<long>(order->products().count()) : 0;
}

std::shared_ptr<ui::CollectionViewCell> BrenmoorOrderCardFrameCell::cellForItemAt(ui::CollectionView& view,
                                                                                 const ui::IndexPath& indexPath) {
    auto cell = view.dequeueReusableCell(cellIdentifier, indexPath);
    const auto* order = shownOrder();
    auto* tile = dynamic_cast<BasketItemCollectionCell*>(cell.get());
    if (!tile || !order || indexPath.item < 0 || static_cast<std::size_t>(indexPath.item) >= order->products().count()) {
        return cell;
    }
    tile->configure(order->products()[static_cast<std::size_t>(indexPath.item)]);
    return cell;
}

std::shared_ptr<const ui::Image> BrenmoorOrderCardFrameCell::progressBarImageAtIndex(SteppedProgressBar& bar, int index) {
    if (const auto* order = shownOrder()) {
        if (OrderStatusSteps::status(order->orderStatusName()) == ProgressOrderStatus::canceled && bar.numberOfPoints() != 1) {
            bar.setNumberOfPoints(1);
        }
        if (const auto layer = DefaultOrderCustomizationLayer::active()) return layer->progressImage(index, *order);
    }
    // The SDK's logo, loaded once.
    return Utilities::placeholderKartovaLogoImage();
}

}  // namespace kartova

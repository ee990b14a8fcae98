#include "kartova/orders/OrderCardCells.hpp"

#include "kartova/basket/BasketItemCollectionCell.hpp"
#include "kartova/elements/extensions/DateExtensions.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/TextKeysOrderHistory.hpp"
#include "kartova/orders/DefaultOrderCustomizationLayer.hpp"
#include "kartova/orders/OrderDates.hpp"
#include "kartova/orders/OrderStatusSteps.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/layers/Path.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/Bidi.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"
#include "ui/views/FlowLayout.hpp"

#include <algorithm>

namespace kartova {

namespace {

bool isCancelled(const std::optional<Order>& order) {
    return order && !order->isInvalidated() &&
           OrderStatusSteps::status(order->orderStatusName()) == ProgressOrderStatus::canceled;
}

/// The step image of a card's bar: the cancel image for a cancelled order, else the image the
/// step names ("OrderImageAt" and the index), else the placeholder logo.
std::shared_ptr<const ui::Image> cardStepImage(const std::optional<Order>& order, int index) {
    if (isCancelled(order)) {
        if (auto layer = DefaultOrderCustomizationLayer::active()) return layer->progressImage(0, *order);
    }
    if (auto image = Utilities::getImage("OrderImageAt" + std::to_string(index))) return image;
    return Utilities::placeholderKartovaLogoImage();
}

std::shared_ptr<ui::CollectionViewCell> productTile(ui::CollectionView& view, const ui::IndexPath& indexPath,
                                                    const std::string& identifier, const std::optional<Order>& order) {
    auto cell = view.dequeueReusableCell(identifier, indexPath);
    auto* tile = dynamic_cast<BasketItemCollectionCell*>(cell.get());
    if (!tile || !order || order->isInvalidated() || indexPath.item < 0 ||
        static_cast<std::size_t>(indexPath.item) >= order->products().count()) {
        return cell;
    }
    const auto line = order->products()[static_cast<std::size_t>(indexPath.item)];
    tile->set(line.availableQuantity(), std::nullopt);
    if (const auto product = Manager::DBGetProductByID(line.productId())) tile->setImageFromURL(product->imageURLString());
    return cell;
}

long productCount(const std::optional<Order>& order) {
    return order && !order->isInvalidated() ? static_cast<long>(order->products().count()) : 0;
}

}  // namespace

KovaOrderViewCell::KovaOrderViewCell() = default;
KovaOrderViewCell::KovaOrderViewCell(const ui::Rect& frame) : ReusebleCell(frame) {}

void KovaOrderViewCell::addCardFace(std::shared_ptr<ui::View>& face) {
    if (face) return;
    face = ui::View::make<ui::View>();
    face->setBackgroundColor(ui::Color::white());
    face->setClipsToBounds(true);
    containerView->addSubview(face);
}

void KovaOrderViewCell::makeProductGrid(const std::shared_ptr<ui::CollectionViewLayout>& layout,
                                        const std::string& identifier, ui::CollectionViewDataSource& source,
                                        ui::Float padding) {
    collectionView = ui::View::make<ui::CollectionView>(ui::Rect{}, layout);
    collectionView->setAccessibilityIdentifier(identifier);
    collectionView->setAllowsSelection(false);
    collectionView->setDataSource(&source);
    collectionView->setClipsToBounds(true);
    collectionView->setShowsVerticalScrollIndicator(false);
    collectionView->setBackgroundColor(ui::Color::clear());
    collectionView->setContentInset({4, padding, 4, padding});
    collectionView->registerClass<BasketItemCollectionCell>(cellIdentifier);
}

// --- Default card ---------------------------------------------------------------------------------

DefaultOrderViewFrameCell::DefaultOrderViewFrameCell() : DefaultOrderViewFrameCell(ui::Rect{}) {}

DefaultOrderViewFrameCell::DefaultOrderViewFrameCell(const ui::Rect& frame) : KovaOrderViewCell(frame) {
    initContainerView();
    setupUI();
}

void DefaultOrderViewFrameCell::setData(const Order& order) {
    KovaOrderViewCell::setData(order);
    set(order);
}

void DefaultOrderViewFrameCell::set(const Order& order) {
    const bool changed = !purchasedCardObject || !purchasedCardObject->isSameObject(order);
    purchasedCardObject = order;
    if (!changed) return;
    if (collectionView) collectionView->reloadData();
    initStatusOrderView();
}

int DefaultOrderViewFrameCell::points() const { return isCancelled(purchasedCardObject) ? 1 : 4; }

void DefaultOrderViewFrameCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    KovaOrderViewCell::applyAttribute(attribute);
    setupUI();
}

ui::Float DefaultOrderViewFrameCell::cardPadding() {
    return DeviceClass::screen() == DeviceTypes::iphone5 ? 4 : 4 * ui::Screen::main().scale();
}

namespace {
constexpr ui::Float kNameLineHeight = 30;
constexpr ui::Float kStripSpacing = 8;

// A strip tile: a sixth of the strip's width, never under 50 points high.
ui::Size stripTileSize(ui::Float stripWidth) {
    const auto side = stripWidth / 6;
    return {side, std::max<ui::Float>(side, 50)};
}
}  // namespace

ui::Float DefaultOrderViewFrameCell::heightShowingRows(ui::Float width, int rows) {
    const auto p = cardPadding();
    const auto tiles = rows * stripTileSize(width - 2 * p).height + std::max(0, rows - 1) * kStripSpacing;
    return 4 * p + kNameLineHeight + tiles + kStatusBoxHeight;
}

void DefaultOrderViewFrameCell::setupUI() {
    padding = cardPadding();
    const auto W = containerViewFrame.size.width;
    const auto H = containerViewFrame.size.height;
    const auto p = padding;
    containerView->setBackgroundColor(ui::Color::white());
    ViewExtensions::setCardView(*containerView, bounds().size.height / 15, 2, {0.5, 1.0}, 0.35f, ui::Color::black());
    if (!cartNameLabel) {
        cartNameLabel = ui::View::make<ui::TextField>();
        cartNameLabel->setAccessibilityIdentifier("DefaultOrderViewFrameCell_name");
        cartNameLabel->setEnabled(false);
        cartNameLabel->setTextAlignment(ui::TextAlignment::center);
        ThemeBindings::set_placeholder(*cartNameLabel, std::string("SupportingViews.BasketView.CartNameLabel"));
        ThemeBindings::set_font(*cartNameLabel, std::string("Shelf.BasketView.CartPickerView.BasketNameLabelTextFont"));
        ThemeBindings::set_textColor(*cartNameLabel, std::string("Shelf.BasketView.CartPickerView.BasketNameLabelTextColor"));
        containerView->addSubview(cartNameLabel);
    }
    cartNameLabel->setFrame({p, p, W - 2 * p, kNameLineHeight});
    if (!collectionView) {
        auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
        collectionView = ui::View::make<ui::CollectionView>(ui::Rect{}, layout);
        collectionView->setAccessibilityIdentifier("DefaultOrderViewFrameCell_products");
        collectionView->registerClass<BasketItemCollectionCell>(cellIdentifier);
        collectionView->setDataSource(this);
        collectionView->setShowsVerticalScrollIndicator(false);
        collectionView->setBackgroundColor(ui::Color::clear());
        collectionView->setClipsToBounds(true);
        containerView->addSubview(collectionView);
    }
    const auto stripHeight = std::max<ui::Float>(0, H - 4 * p - kNameLineHeight - statusOrderViewContainerHeight);
    // The tiles start on the reading side.
    collectionView->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                                   : ui::SemanticContentAttribute::forceLeftToRight);
    collectionView->setFrame({p, p + kNameLineHeight + p, W - 2 * p, stripHeight});
    if (auto* flow = dynamic_cast<ui::CollectionViewFlowLayout*>(collectionView->collectionViewLayout().get())) {
        flow->setItemSize(stripTileSize(W - 2 * p));
        flow->setMinimumLineSpacing(kStripSpacing);
        flow->setMinimumInteritemSpacing(kStripSpacing);
    }
    collectionView->setAllowsSelection(false);
    if (!statusOrderViewContainer) {
        statusOrderViewContainer = ui::View::make<ui::View>();
        statusOrderViewContainer->setBackgroundColor(ui::Color::white());
        containerView->addSubview(statusOrderViewContainer);
    }
    statusOrderViewContainer->setFrame({p, collectionView->frame().maxY() + p, W - 2 * p, statusOrderViewContainerHeight});
    initStatusOrderView();
}

void DefaultOrderViewFrameCell::initStatusOrderView() {
    if (!statusOrderViewContainer) return;
    if (!statusOrderedView) {
        statusOrderedView = ui::View::make<SteppedProgressBar>();
        statusOrderedView->setAccessibilityIdentifier("DefaultOrderViewFrameCell_statusBar");
        statusOrderViewContainer->addSubview(statusOrderedView);
    }
    // The steps run the reading way. The bar keeps its place (shifted left by twice the padding)
    // whichever way it runs, so it is placed by bounds and centre, as its frame is mirrored.
    statusOrderedView->setRunsRightToLeft(Utilities::isRTL());
    const auto box = statusOrderViewContainer->bounds().size;
    statusOrderedView->setBounds({{0, 0}, box});
    statusOrderedView->setCenter({-2 * padding + box.width / 2, box.height / 2});
    statusOrderedView->setUserInteractionEnabled(false);
    statusOrderedView->setNumberOfPoints(points());
    statusOrderedView->setLineHeight(5);
    statusOrderedView->setRadius(15);
    statusOrderedView->setProgressRadius(15);
    statusOrderedView->setProgressLineHeight(5);
    statusOrderedView->delegate = std::dynamic_pointer_cast<SteppedProgressBarDelegate>(weak_from_this().lock());
    ThemeBindings::set_backgroundShapeColor(*statusOrderedView,
                                            std::string("Shelf.BasketView.CartPickerView.OrderStatusBackgroundShapeColor"));
    ThemeBindings::set_selectedBackgoundColor(*statusOrderedView,
                                              std::string("Shelf.BasketView.CartPickerView.OrderStatusSelectedBackgoundColor"));
    const int index = purchasedCardObject && !isCancelled(purchasedCardObject)
                          ? OrderStatusSteps::progressIndex(purchasedCardObject->orderStatusName())
                          : 0;
    if (statusOrderedView->currentIndex() != index) statusOrderedView->setCurrentIndex(index);
}

long DefaultOrderViewFrameCell::numberOfItemsInSection(ui::CollectionView&, long) { return productCount(purchasedCardObject); }

std::shared_ptr<ui::CollectionViewCell> DefaultOrderViewFrameCell::cellForItemAt(ui::CollectionView& view,
                                                                                const ui::IndexPath& indexPath) {
    return productTile(view, indexPath, cellIdentifier, purchasedCardObject);
}

std::shared_ptr<const ui::Image> DefaultOrderViewFrameCell::progressBarImageAtIndex(SteppedProgressBar&, int index) {
    return cardStepImage(purchasedCardObject, index);
}

// --- Older card -----------------------------------------------------------------------------------

OrderViewCell::OrderViewCell() : OrderViewCell(ui::Rect{}) {}

OrderViewCell::OrderViewCell(const ui::Rect& frame) : ReusebleCell(frame) {
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::horizontal);
    collectionView = ui::View::make<ui::CollectionView>(ui::Rect{}, layout);
    collectionView->registerClass<BasketItemCollectionCell>("orderCell");
    collectionView->setDataSource(this);
    addSubview(collectionView);
}

long OrderViewCell::numberOfItemsInSection(ui::CollectionView&, long) { return productCount(purchasetCartObject); }

std::shared_ptr<ui::CollectionViewCell> OrderViewCell::cellForItemAt(ui::CollectionView& view, const ui::IndexPath& indexPath) {
    return productTile(view, indexPath, "orderCell", purchasetCartObject);
}

std::shared_ptr<const ui::Image> OrderViewCell::progressBarImageAtIndex(SteppedProgressBar&, int index) {
    return cardStepImage(purchasetCartObject, index);
}

// --- Empty card -----------------------------------------------------------------------------------

DefaultOrderViewEmptyFrameCell::DefaultOrderViewEmptyFrameCell() : DefaultOrderViewEmptyFrameCell(ui::Rect{}) {}

DefaultOrderViewEmptyFrameCell::DefaultOrderViewEmptyFrameCell(const ui::Rect& frame) : ReusebleCell(frame) {
    initCardStyle();
    initEmptyLabel();
}

void DefaultOrderViewEmptyFrameCell::initCardStyle() {
    if (!containerView) return;
    containerView->setBackgroundColor(ui::Color::white());
    const auto size = containerView->bounds().size;
    ViewExtensions::setCardView(*containerView, std::min(size.width, size.height) / 5, 2, {0.5, 1.0}, 0.35f,
                                ui::Color::black());
}

void DefaultOrderViewEmptyFrameCell::initEmptyLabel() {
    if (!emptyLabel) {
        emptyLabel = ui::View::make<ui::Label>(containerViewFrame);
        emptyLabel->setAccessibilityIdentifier("DefaultOrderViewEmptyFrameCell_label");
        emptyLabel->setAdjustsFontSizeToFitWidth(true);
        emptyLabel->setTextAlignment(ui::TextAlignment::center);
        ThemeBindings::set_text(*emptyLabel, std::string("Profile.BottomCardViews.Orders.EmptyLabel"));
        ThemeBindings::set_font(*emptyLabel, std::string("Profile.OrdersPlaceholderTextFont"));
        ThemeBindings::set_textColor(*emptyLabel, std::string("Profile.OrdersPlaceholderTextColor"));
        if (containerView) containerView->addSubview(emptyLabel);
    }
    emptyLabel->setFrame({{0, 0}, containerViewFrame.size});
}

void DefaultOrderViewEmptyFrameCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    ReusebleCell::applyAttribute(attribute);
    initCardStyle();
    initEmptyLabel();
}

// --- Profile order card --------------------------------------------------------------------------

std::string KovaOrderViewCell::orderSummaryText(const Order& order) {
    if (order.isInvalidated()) return {};
    // In a right-to-left line the number and the total are each set apart: run together they
    // read as one left-to-right stretch, the total beside the title and the number at the end.
    const bool rightToLeft = Utilities::isRTL();
    const auto run = [rightToLeft](std::string text) { return rightToLeft ? ui::leftToRightIsolate(text) : text; };
    std::string text = ResourceManager::shared().LocalizedStringBy(OrderHistoryLocalization::HeaderCell::orderNumberTitle) + " " +
                       run(order.externalOrderId().value_or(""));
    if (const auto summary = order.summaryPrice()) {
        text += " \u00B7 " + run(KovaPriceView::priceText(std::string_view(summary->finalPrice())));
    }
    if (const auto layer = DefaultOrderCustomizationLayer::active()) {
        text += '\n';
        text += layer->orderStatusText(order);
    }
    return text;
}

OrderCardView::OrderCardView() : OrderCardView(ui::Rect{}) {}

OrderCardView::OrderCardView(const ui::Rect& frame) : KovaOrderViewCell(frame) { setupUI(); }

void OrderCardView::setData(const Order& order) {
    if (currentOrder && currentOrder->isSameObject(order)) return;
    currentOrder = order;
    setInsideCellData();
}

void OrderCardView::layoutSubviews() {
    KovaOrderViewCell::layoutSubviews();
    setupUI();
}

void OrderCardView::applyAttribute(const ReusebleCellAttribute& attribute) {
    KovaOrderViewCell::applyAttribute(attribute);
    setupUI();
}

void OrderCardView::setupUI() {
    if (!containerView) return;
    ViewExtensions::dropShadow(*containerView, ShadowType::light);
    setBackgroundColor(ui::Color::clear());
    const auto W = containerViewFrame.size.width;
    const auto H = containerViewFrame.size.height;
    addCardFace(bottomView);
    bottomView->setFrame({0, 0, W, H});
    bottomView->layer().setCornerRadius(DeviceClass::screen() == DeviceTypes::iphone5 ? 50 : 70);
    if (!collectionView) {
        auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
        layout->setMinimumLineSpacing(8);
        layout->setMinimumInteritemSpacing(8);
        makeProductGrid(layout, "OrderCardView_products", *this, padding);
        containerView->addSubview(collectionView);
    }
    if (auto* flow = dynamic_cast<ui::CollectionViewFlowLayout*>(collectionView->collectionViewLayout().get())) {
        flow->setItemSize({W / 5, H / 5});
    }
    // The tiles start on the reading side.
    collectionView->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                                   : ui::SemanticContentAttribute::forceLeftToRight);
    // The tiles leave room at their bottom for the lines that say what the order is.
    collectionView->setFrame({0, 50, W, std::max<ui::Float>(0, H * 2.75 * 0.25 - 50 - summaryHeight)});
    if (!summaryLabel) {
        summaryLabel = ui::View::make<ui::Label>();
        summaryLabel->setAccessibilityIdentifier("OrderCardView_summary");
        summaryLabel->setTextAlignment(ui::TextAlignment::center);
        summaryLabel->setNumberOfLines(2);
        // A narrower card shrinks the two lines rather than cutting them.
        summaryLabel->setAdjustsFontSizeToFitWidth(true);
        summaryLabel->setMinimumScaleFactor(0.6);
        ThemeBindings::set_textColor(*summaryLabel, std::string("Profile.BottomCardViews.AddressCard.ActiveAddressCardNameLabelTextColor"));
        ThemeBindings::set_font(*summaryLabel, std::string("Profile.BottomCardViews.AddressCard.AddressCardNameLabelTextFont"));
        bottomView->addSubview(summaryLabel);
    }
    summaryLabel->setFrame({padding, collectionView->frame().maxY() - 2, std::max<ui::Float>(0, W - 2 * padding), summaryHeight - 2});
    if (!label) {
        label = ui::View::make<ui::Label>();
        label->setAccessibilityIdentifier("OrderCardView_bottomLine");
        label->setTextAlignment(ui::TextAlignment::center);
        ThemeBindings::set_textColor(*label, std::string("Profile.BottomCardViews.AddressCard.ActiveAddressCardNameLabelTextColor"));
        ThemeBindings::set_font(*label, std::string("Profile.BottomCardViews.AddressCard.AddressCardNameLabelTextFont"));
        ThemeBindings::setT_backgroundColor(*label, std::string("Profile.BottomCardViews.AddressCard.ActiveAddressCardBackgroundColor"));
        bottomView->addSubview(label);
    }
    const auto y = collectionView->frame().maxY() + summaryHeight;
    label->setFrame({0, y, bottomView->bounds().size.width, std::max<ui::Float>(0, H - y)});
    if (!statusBarContainer) {
        statusBarContainer = ui::View::make<ui::View>();
        statusBarContainer->setBackgroundColor(ui::Color::clear());
        containerView->addSubview(statusBarContainer);
    }
    statusBarContainer->setFrame({(W - 0.7 * W) / 2, 0, 0.7 * W, collectionView->frame().minY()});
    if (!statusBar) {
        statusBar = ui::View::make<SteppedProgressBar>();
        statusBar->setAccessibilityIdentifier("OrderCardView_statusBar");
        statusBar->setUserInteractionEnabled(false);
        statusBar->setLineHeight(10);
        statusBar->setRadius(25);
        statusBar->setProgressRadius(25);
        statusBar->setProgressLineHeight(10);
        ThemeBindings::set_backgroundShapeColor(*statusBar, std::string("Profile.BottomCardViews.OrderCell.ProgressBarEmptyColor"));
        ThemeBindings::set_selectedBackgoundColor(*statusBar, std::string("Profile.BottomCardViews.OrderCell.ProgressBarFilledColor"));
        ThemeBindings::set_tintColor(*statusBar, std::string("Profile.BottomCardViews.OrderCell.ProgressBarFilledColor"));
        statusBar->setNumberOfPoints(4);
        statusBarContainer->addSubview(statusBar);
    }
    statusBar->delegate = std::dynamic_pointer_cast<SteppedProgressBarDelegate>(weak_from_this().lock());
    // The steps run the reading way; nine tenths of the band, in its middle (by bounds and centre,
    // as a mirrored bar's frame is mirrored too).
    statusBar->setRunsRightToLeft(Utilities::isRTL());
    const auto band = statusBarContainer->bounds().size;
    statusBar->setBounds({0, 0, 0.9 * band.width, 0.9 * band.height});
    statusBar->setCenter({band.width / 2, band.height / 2});
}

void OrderCardView::setInsideCellData() {
    if (!currentOrder || currentOrder->isInvalidated()) return;
    if (collectionView) collectionView->reloadData();
    if (statusBar) {
        const auto duration = statusBar->stepAnimationDuration;
        statusBar->stepAnimationDuration = 0;
        const bool cancelled = isCancelled(currentOrder);
        statusBar->setNumberOfPoints(cancelled ? 1 : 4);
        statusBar->setCurrentIndex(cancelled ? 0 : OrderStatusSteps::progressIndex(currentOrder->orderStatusName()));
        statusBar->stepAnimationDuration = duration;
    }
    switch (currentOrder->deliveryMethod().value_or(DeliveryMethods::none)) {
        case DeliveryMethods::homeDelivery:
            methodString = ResourceManager::shared().LocalizedStringBy("Profile.BottomCardViews.Orders.HomeDelivery");
            break;
        case DeliveryMethods::pickUpInStore:
        case DeliveryMethods::checkOutInStore:
            methodString = ResourceManager::shared().LocalizedStringBy("Profile.BottomCardViews.Orders.PickUpStore");
            break;
        default: break;
    }
    const auto date = setOrderDate();
    if (label) label->setText(date ? *date + " " + methodString : methodString);
    if (summaryLabel) summaryLabel->setText(orderSummaryText(*currentOrder));
}

std::optional<std::string> OrderCardView::setOrderDate() const {
    const auto created = currentOrder ? currentOrder->createdAt() : std::nullopt;
    if (!created) return std::nullopt;
    return OrderDates::headerText(foundation::Date{created->secondsSince1970});
}

long OrderCardView::numberOfItemsInSection(ui::CollectionView&, long) { return productCount(currentOrder); }

std::shared_ptr<ui::CollectionViewCell> OrderCardView::cellForItemAt(ui::CollectionView& view, const ui::IndexPath& indexPath) {
    return productTile(view, indexPath, cellIdentifier, currentOrder);
}

std::shared_ptr<const ui::Image> OrderCardView::progressBarImageAtIndex(SteppedProgressBar&, int index) {
    return cardStepImage(currentOrder, index);
}

}  // namespace kartova

#include "kartova/orders/OrderViewController.hpp"

#include "foundation/NotificationCenter.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/reusable/ReusebleScrollView.hpp"
#include "kartova/orders/DefaultOrderCustomizationLayer.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "objectdb/Database.hpp"

#include <algorithm>

namespace kartova {

OrderViewController::OrderViewController() : customizationLayer(DefaultOrderCustomizationLayer::active()) {
    if (!customizationLayer) customizationLayer = std::make_shared<DefaultOrderCustomizationLayer>();
}

OrderViewController::~OrderViewController() {
    if (notificationToken_) notificationToken_->invalidate();
}

void OrderViewController::viewDidLoad() {
    KovaViewController::viewDidLoad();
    initScalledCollection();
    loadOrders();
}

void OrderViewController::initScalledCollection() {
    const auto size = view().frame().size;
    if (!scalledCollection) {
        scalledCollection = std::make_shared<ScalledView>(ui::Rect{0, 0, size.width, size.height}, false, false, std::nullopt, false);
        scalledCollection->setAccessibilityIdentifier("OrderViewController_carousel");
        scalledCollection->setBackgroundColor(ui::Color::clear());
        scalledCollection->delegate = this;
        view().addSubview(scalledCollection);
        customizationLayer->registerCells(*this);
    }
    customizationLayer->configureScalledCollection(*this);
    scalledCollection->setFrame({0, 0, size.width, size.height});
    scalledCollection->updateCollectionViewFrame();
}

void OrderViewController::loadOrders() {
    if (!scalledCollection) return;
    const auto layer = CustomizationLayer::current();
    const auto data = layer ? layer->data() : nullptr;
    const auto configuration = data ? data->getRealmConfig(false) : std::nullopt;
    auto database = configuration ? db::Database::open(*configuration) : nullptr;
    if (notificationToken_) notificationToken_->invalidate();
    notificationToken_.reset();
    orderList.reset();
    if (database) {
        orderList = database->objects<Order>().sorted("createdAt", false);
        std::weak_ptr<ui::ViewController> weak = weak_from_this();
        notificationToken_ = orderList->observe([this, weak](const db::Results<Order>&, const db::CollectionChange&) {
            if (!weak.lock() || !scalledCollection) return;
            scalledCollection->reloadData(false, false, true);
        });
    }
    scalledCollection->reloadData(false, false, true);
    scalledCollection->setAlpha(1);
    scalledCollection->collectionView->scrollToIndex(0, false, false, false);
}

void OrderViewController::viewWillAppear(bool animated) {
    KovaViewController::viewWillAppear(animated);
    initScalledCollection();
    const int remembered = scalledCollection->scalledLayout->targetIndex;
    loadOrders();
    const int last = std::max(0, numberOfItems() - 1);
    scalledCollection->collectionView->scrollToIndex(std::min(remembered, last), false, false, false);
    if (orderList && remembered >= 0 && static_cast<std::size_t>(remembered) < orderList->count()) {
        customizationLayer->presentedOrder.setValue((*orderList)[static_cast<std::size_t>(remembered)]);
    }
}

void OrderViewController::viewDidAppear(bool animated) {
    KovaViewController::viewDidAppear(animated);
    if (scalledCollection) scalledCollection->updateCollectionViewFrame();
}

void OrderViewController::viewWillLayoutSubviews() {
    KovaViewController::viewWillLayoutSubviews();
    initScalledCollection();
}

void OrderViewController::initNotifications() {
    KovaViewController::initNotifications();
    observers_.push_back(foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(UserOrderLoaded), [this](const foundation::Notification&) { loadOrders(); }));
}

void OrderViewController::deinitNotifications() {
    KovaViewController::deinitNotifications();
    observers_.clear();
}

int OrderViewController::numberOfItems() {
    if (!orderList) return 0;
    return orderList->count() > 0 ? static_cast<int>(orderList->count()) : 1;
}

std::shared_ptr<ReusebleCell> OrderViewController::cellForItemAt(ReusebleScrollView& scaleView, int index) {
    if (orderList && orderList->count() > 0 && index >= 0 && static_cast<std::size_t>(index) < orderList->count()) {
        return customizationLayer->createOrderCell(scaleView, index, (*orderList)[static_cast<std::size_t>(index)]);
    }
    return customizationLayer->createEmptyCell(scaleView, index);
}

void OrderViewController::scaledScrollDidScrollToViewAtIndex(int index) {
    if (orderList && index >= 0 && static_cast<std::size_t>(index) < orderList->count()) {
        customizationLayer->presentedOrder.setValue((*orderList)[static_cast<std::size_t>(index)]);
    }
}

void OrderViewController::scaledScrollDidSelectViewAtIndex(int index) { customizationLayer->didSelectView(*this, index); }

void OrderViewController::scaledScrollDidAddViewAtIndex(int index) {
    scalledCollection->collectionView->scrollToIndex(index, true, false, false);
}

void OrderViewController::scaledScrollDidRemoveViewAtIndex(int index) {
    scalledCollection->collectionView->scrollToIndex(index, true, false, false);
}

}  // namespace kartova

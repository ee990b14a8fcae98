#include "kartova/orders/OrdersViewController.hpp"

#include "foundation/NotificationCenter.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/elements/extensions/WindowExtensions.hpp"
#include "kartova/elements/reusable/ReusebleScrollView.hpp"
#include "kartova/orders/DefaultOrderCustomizationLayer.hpp"
#include "kartova/orders/DefaultOrderHistoryCustomizationLayer.hpp"
#include "kartova/orders/OrderCardCells.hpp"
#include "kartova/orders/OrderHistoryViewController.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "objectdb/Database.hpp"
#include "ui/app/Window.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"

#include <algorithm>
#include <any>
#include <cmath>

namespace kartova {

namespace {

/// Builds that never show orders on this page.
bool showsNoOrders() {
    const auto platform = ExtractedLogic::platformID();
    if (platform == PlatformId::merivane) return true;
    return platform == PlatformId::unknown &&
           Manager::defaultsGetInt("platformData.platform_id", DataStorageIdentificators::platform) ==
               static_cast<std::int64_t>(PlatformId::merivane);
}

}  // namespace

OrdersViewController::OrdersViewController() = default;

OrdersViewController::~OrdersViewController() {
    if (scalledCollection) scalledCollection->delegate = nullptr;
}

void OrdersViewController::viewDidLoad() {
    KovaProfileViewController::viewDidLoad();
    initScalledCollection();
    loadOrders();
    configureHeroTransition();
}

void OrdersViewController::viewWillLayoutSubviews() {
    KovaProfileViewController::viewWillLayoutSubviews();
    initScalledCollection();
}

void OrdersViewController::viewDidAppear(bool animated) {
    KovaProfileViewController::viewDidAppear(animated);
    if (scalledCollection) scalledCollection->updateCollectionViewFrame();
}

void OrdersViewController::viewWillAppear(bool animated) {
    KovaProfileViewController::viewWillAppear(animated);
    if (!scalledCollection) return;
    const int remembered = scalledCollection->scalledLayout->targetIndex;
    loadOrders();
    const int last = std::max(0, numberOfItems() - 1);
    scalledCollection->collectionView->scrollToIndex(std::max(0, std::min(remembered, last)), false, false, false);
}

void OrdersViewController::initScalledCollection() {
    const auto size = view().frame().size;
    if (!scalledCollection) {
        scalledCollection = std::make_shared<ScalledView>(ui::Rect{0, 0, size.width, size.height}, false, false, std::nullopt, false);
        scalledCollection->setAccessibilityIdentifier("OrdersViewController_carousel");
        scalledCollection->setBackgroundColor(ui::Color::clear());
        scalledCollection->delegate = this;
        view().addSubview(scalledCollection);
        registerCells();
    }
    configureScalledCollection();
    scalledCollection->setFrame({0, 0, size.width, size.height});
    scalledCollection->updateCollectionViewFrame();
}

void OrdersViewController::configureScalledCollection() {
    const auto size = view().frame().size;
    const ui::Size card{size.width, std::round(size.height)};
    auto& configurator = scalledCollection->scalledLayout->configurator;
    configurator.itemSize = card;
    configurator.itemMegaSize = card;
    configurator.megaOffsetY = 0;
    scalledCollection->setAlpha(1);
}

void OrdersViewController::registerCells() {
    auto& cards = *scalledCollection->collectionView;
    cards.registerCell<DefaultOrderViewEmptyFrameCell>(kOrderEmptyCellIdent);
    cards.registerCell<OrderCardView>(kOrderCellIdent);
}

void OrdersViewController::loadOrders() {
    const auto reload = [this] {
        scalledCollection->reloadData(false, false, true);
        scalledCollection->setAlpha(1);
        scalledCollection->collectionView->scrollToIndex(0, false, false, false);
    };
    if (showsNoOrders()) {
        orderList = std::vector<Order>{};
        if (scalledCollection) reload();
        return;
    }
    if (!scalledCollection) return;
    const auto layer = CustomizationLayer::current();
    const auto data = layer ? layer->data() : nullptr;
    const auto configuration = data ? data->getRealmConfig(false) : std::nullopt;
    auto database = configuration ? db::Database::open(*configuration) : nullptr;
    if (!database) {
        orderList.reset();
    } else {
        // A snapshot: orders stored later wait for the next load.
        const auto stored = database->objects<Order>().sorted("createdAt", false);
        std::vector<Order> orders;
        orders.reserve(stored.count());
        for (std::size_t i = 0; i < stored.count(); ++i) orders.push_back(stored[i]);
        orderList = std::move(orders);
    }
    reload();
}

void OrdersViewController::configureHeroTransition() {
    if (!scalledCollection) return;
    using Modifier = ui::TransitionModifier;
    // The carousel slides down out of the screen as the page leaves.
    ui::setTransitionModifiers(*scalledCollection,
                               {Modifier::whenDisappearing({Modifier::zPosition(0), Modifier::forceNonFade(), Modifier::duration(0.5),
                                                            Modifier::easeIn(),
                                                            Modifier::translate(0, scalledCollection->frame().height() + 49, 0)})});
}

void OrdersViewController::initNotifications() {
    KovaProfileViewController::initNotifications();
    observers_.push_back(foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(UserOrderLoaded), [this](const foundation::Notification&) { loadOrders(); }));
}

void OrdersViewController::deinitNotifications() {
    KovaProfileViewController::deinitNotifications();
    observers_.clear();
}

int OrdersViewController::numberOfItems() {
    // Without a database there is nothing to show, not even the empty card.
    if (!orderList) return 0;
    return orderList->empty() ? 1 : static_cast<int>(orderList->size());
}

std::shared_ptr<ReusebleCell> OrdersViewController::cellForItemAt(ReusebleScrollView& scaleView, int index) {
    if (orderList && !orderList->empty()) return createOrderCell(scaleView, index);
    return scaleView.dequeueReusableCell(kOrderEmptyCellIdent, index);
}

std::shared_ptr<ReusebleCell> OrdersViewController::createOrderCell(ReusebleScrollView& scaleView, int index) {
    auto cell = scaleView.dequeueReusableCell(kOrderCellIdent, index);
    if (index < 0 || static_cast<std::size_t>(index) >= orderList->size()) return cell;
    if (auto* card = dynamic_cast<KovaOrderViewCell*>(cell.get())) card->setData((*orderList)[static_cast<std::size_t>(index)]);
    if (!StoreLinks::isFromAppStore()) {
        cell->setAccessibilityElement(true);
        cell->setAccessibilityIdentifier("ordersView_" + std::to_string(index));
    }
    return cell;
}

void OrdersViewController::scaledScrollDidSelectViewAtIndex(int index) { openPurchaseDetailView(index); }

void OrdersViewController::scaledScrollDidAddViewAtIndex(int index) {
    scalledCollection->collectionView->scrollToIndex(index, true, false, false);
}

void OrdersViewController::scaledScrollDidRemoveViewAtIndex(int index) {
    scalledCollection->collectionView->scrollToIndex(index, true, false, false);
}

void OrdersViewController::openPurchaseDetailView(int index) {
    if (!orderList || index < 0 || static_cast<std::size_t>(index) >= orderList->size()) return;
    auto* window = view().window();
    auto* root = window ? dynamic_cast<ui::ViewController*>(window->rootViewController().get()) : nullptr;
    auto* visible = root ? getVisibleViewControllerFrom(root) : nullptr;
    if (!visible || std::string_view(visible->typeName()) != "ProfileViewController") return;
    selectedIndex = index;
    auto* navigation = visible->navigationController();
    if (!navigation) return;
    const auto& order = (*orderList)[static_cast<std::size_t>(index)];
    const auto profile = CustomizationLayer::current()->profileCustomizationLayer();
    auto details = profile ? profile->getOrderHistoryViewController(std::any(order)) : nullptr;
    if (!details) return;
    // The details layer is shared by every details screen: it shows this order's rows.
    if (auto* screen = dynamic_cast<OrderHistoryViewController*>(details.get())) screen->customizationLayer->setData(order);
    navigation->pushViewController(details, true);
}

}  // namespace kartova

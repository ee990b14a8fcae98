#include "kartova/orders/OrderHistoryAction.hpp"

#include "foundation/NotificationCenter.hpp"
#include "foundation/UserDefaults.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/carts/DefaultOrdersAPILayer.hpp"
#include "kartova/carts/OrderAPILayerProtocol.hpp"
#include "kartova/backend/SessionManagerAPILayerProtocol.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/carts/CartsServiceProtocol.hpp"
#include "kartova/carts/DefaultActivationService.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/extensions/WindowExtensions.hpp"
#include "kartova/keys/ThemeKeysOrderHistory.hpp"
#include "kartova/orders/SimpleWebViewController.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "dispatch/MainQueue.hpp"
#include "net/RequestAdapter.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/WindowRoot.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

namespace kartova {

namespace {

std::optional<double> parseNumber(const std::string& text) {
    double value = 0;
    const auto* begin = text.data();
    const auto* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::int64_t> parseInteger(const std::string& text) {
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::string applicationIdText() {
    const auto platform = ExtractedLogic::platformID();
    if (platform == PlatformId::unknown) {
        return std::to_string(Manager::defaultsGetInt("platformData.platform_id", DataStorageIdentificators::platform));
    }
    return std::to_string(static_cast<std::int64_t>(platform));
}

ui::ViewController* windowTop() {
    auto shell = appDelegate();
    auto window = shell ? shell->window() : nullptr;
    return window ? topViewController(*window) : nullptr;
}

/// The re-ordered basket's shelf while it is built: a second tap meanwhile makes no second basket.
std::weak_ptr<ui::NavigationController>& orderHistoryShelfOnItsWay() {
    static std::weak_ptr<ui::NavigationController> building;
    return building;
}

/// Puts the re-ordered basket's shelf on screen once its parts are built, then opens its basket.
void orderHistoryShowWhenBuilt(const std::shared_ptr<ui::NavigationController>& navigation,
                               const std::shared_ptr<ShelfViewController>& shelf) {
    const auto again = [navigation, shelf] {
        dispatch::MainQueue::shared().async([navigation, shelf] { orderHistoryShowWhenBuilt(navigation, shelf); });
    };
    if (shelf && !shelf->isViewLoaded()) {
        shelf->loadViewInParts();
        return again();
    }
    if (shelf && shelf->isLoadingInParts()) return again();
    // Its first products (the strip filled) in a turn of their own, before it appears.
    if (shelf && !shelf->alreadySet) {
        shelf->setInitialShelfData();
        return again();
    }
    orderHistoryShelfOnItsWay().reset();
    const auto shell = appDelegate();
    if (!shell) return;
    std::weak_ptr<ui::NavigationController> shown = navigation;
    shell->changeRootViewController(navigation, true, [shown](bool) {
        // The basket opens in a turn after the swap's end (with it, past a frame), and only on
        // the shelf still shown then.
        dispatch::MainQueue::shared().async([shown] {
            const auto navigation = shown.lock();
            const auto shell = appDelegate();
            const auto window = shell ? shell->window() : nullptr;
            if (!navigation || !window || ui::rootViewController(*window) != navigation.get()) return;
            foundation::NotificationCenter::defaultCenter().post("OpenCartNotification");
        });
    });
}

}  // namespace

DefaultOrderHistoryAction::DefaultOrderHistoryAction() {
    actionType = OrderHistoryActionType::make(OrderHistoryActionType::Kind::none);
    auto& resources = ResourceManager::shared();
    font = resources.UIFontBy(OrderHistoryThemes::HeaderCell::buttonBottomTextFont);
    color = resources.UIColorBy(OrderHistoryThemes::HeaderCell::buttonBottomTextColor);
    selectedColor = resources.UIColorBy(OrderHistoryThemes::HeaderCell::buttonBottomActiveTextColor);
}

void DefaultOrderHistoryAction::execute() {
    using Kind = OrderHistoryActionType::Kind;
    switch (actionType.kind) {
        case Kind::addToBasket:
            if (actionType.order) addToBasket(*actionType.order);
            break;
        case Kind::openReciept:
            if (actionType.order) openReciept(*actionType.order);
            break;
        case Kind::callServiceNumber: callServiceNumber(); break;
        default: break;
    }
}

void DefaultOrderHistoryAction::executeWithConfirmation(std::function<void(bool)> completion) {
    if (actionType.kind != OrderHistoryActionType::Kind::cancel || !actionType.order) {
        completion(true);
        return;
    }
    const auto& order = *actionType.order;
    const auto external = !order.isInvalidated() ? order.externalOrderId() : std::nullopt;
    if (!external) {
        completion(false);
        return;
    }
    auto api = CustomizationLayer::current()->apiCustomizationLayer();
    auto orders = api ? api->orderAPILayer() : nullptr;
    auto database = CustomizationLayer::current()->dataBaseManager();
    if (!orders) {
        completion(false);
        return;
    }
    const std::int64_t retailer = database ? database->retailerID() : 0;
    // One report per request: the first event decides.
    auto reported = std::make_shared<bool>(false);
    auto report = [completion, reported](bool success) {
        if (*reported) return;
        *reported = true;
        completion(success);
    };
    orders->cancel(*external, applicationIdText(), retailer)
        .observeOn(rx::QueueScheduler::main())
        .start(rx::Observer<bool, KovaError>({.value = [report](const bool&) { report(true); },
                                              .failed = [report](const KovaError&) { report(false); },
                                              .interrupted = [report] { report(false); }}));
}

std::optional<double> DefaultOrderHistoryAction::basketQuantity(const OrderProduct& line, std::optional<double> saleStep) {
    const auto text = line.availableQuantity();
    double amount = 1;
    if (text) {
        const auto parsed = parseNumber(*text);
        amount = parsed ? *parsed : 1;
    }
    if (saleStep && *saleStep > 0) amount = std::round(amount / *saleStep);
    else amount = std::round(amount);
    if (amount <= 0) return std::nullopt;
    // A count of 1e19 (or a sale step of 1e-300) does not fit an integer quantity.
    return std::min(amount, static_cast<double>(CartProduct::kLargestQuantity));
}

void DefaultOrderHistoryAction::addToBasket(const Order& order) {
    auto manager = CartsManager::current();
    if (!manager || !manager->service() || !orderHistoryShelfOnItsWay().expired()) return;
    const auto cart = manager->service()->createCartLocally();
    if (auto api = manager->apiUtility()) api->create(cart).start();
    for (std::size_t i = 0; i < order.products().count(); ++i) {
        const auto line = order.products()[i];
        const auto product = Manager::DBGetProductByID(line.productId());
        if (!product) continue;
        const double step = product->productSaleStep();
        const auto quantity = basketQuantity(line, step > 0 ? std::optional<double>(step) : std::nullopt);
        if (!quantity) continue;
        manager->addCartProduct(line.productId(), cart, static_cast<std::int64_t>(*quantity));
    }
    DefaultActivationService().setActive(cart);
    auto main = ui::ScreenRegistry::shared().instantiateViewController("KartovaMain", "MainNavigation");
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(main);
    if (!navigation || !appDelegate()) return;
    // The new shelf is built a part per turn behind this screen, then shown: built and shown in
    // the tap's own turn it held the main thread for several frames.
    const auto shelf = navigation->viewControllers().empty()
                           ? nullptr
                           : std::dynamic_pointer_cast<ShelfViewController>(navigation->viewControllers().front());
    orderHistoryShelfOnItsWay() = navigation;
    dispatch::MainQueue::shared().async([navigation, shelf] { orderHistoryShowWhenBuilt(navigation, shelf); });
}

void DefaultOrderHistoryAction::openReciept(const Order& order) {
    const auto id = parseInteger(order.orderId());
    if (!id) return;
    auto api = CustomizationLayer::current()->apiCustomizationLayer();
    auto session = api ? api->sessionManagerAPILayer() : nullptr;
    auto adapter = session ? session->requestAdapter() : nullptr;
    if (!adapter) return;
    net::Request request;
    try {
        request = DefaultOrdersRequests::reciept(*id).asURLRequest();
        adapter->adapt(request);
    } catch (const std::exception&) {
        return;
    }
    auto* top = windowTop();
    if (!top) return;
    web::URLRequest page;
    page.url = request.url;
    for (const auto& [name, value] : request.headers) page.headers.emplace_back(name, value);
    auto controller = std::make_shared<SimpleWebViewController>();
    controller->setup(std::move(page));
    controller->setModalPresentationStyle(ui::ModalPresentationStyle::overCurrentContext);
    top->present(controller, true);
}

std::string DefaultOrderHistoryAction::serviceNumberLink() {
    const auto stored = foundation::UserDefaults::standard().stringForKey("contact_tel");
    return "tel://" + stored.value_or(defaultServiceNumber);
}

void DefaultOrderHistoryAction::callServiceNumber() {
    const auto link = serviceNumberLink();
    auto& application = ui::Application::shared();
    if (application.canOpenURL(link)) application.openURL(link);
}

}  // namespace kartova

#include "kartova/orders/OrderScreens.hpp"

#include "kartova/orders/SimpleWebViewController.hpp"
#include "kartova/util/Utilities.hpp"

#include "kartova/carts/DefaultOrdersAPILayer.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/orders/DefaultOrderCustomizationLayer.hpp"
#include "kartova/orders/DefaultOrderHistoryCustomizationLayer.hpp"
#include "kartova/orders/DefaultOrderHistoryHeader.hpp"
#include "kartova/orders/DefaultOrderHistoryPopupCustomizationLayer.hpp"
#include "kartova/orders/OrderHistoryDeliveryCell.hpp"
#include "kartova/orders/OrderHistoryPopupView.hpp"
#include "kartova/orders/OrderHistorySummuryCell.hpp"
#include "kartova/orders/OrderHistoryViewController.hpp"
#include "kartova/orders/OrderViewController.hpp"
#include "kartova/orders/OrdersViewController.hpp"
#include "kartova/elements/base/KovaProfileViewController.hpp"
#include "objectdb/Database.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/layers/Layer.hpp"

#include <functional>

namespace kartova {

namespace {

/// A page that shows the orders it is given in the views it builds for them.
class OrderSampleScreen : public ui::ViewController {
public:
    using Show = std::function<void(OrderSampleScreen& screen, const std::vector<Order>& orders)>;
    OrderSampleScreen(const char* name, Show show) : name_(name), show_(std::move(show)) {}
    const char* typeName() const override { return name_; }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::rgb255(244, 246, 245));
    }
    void set(const std::vector<Order>& orders) {
        view();
        show_(*this, orders);
    }
    std::vector<std::shared_ptr<ui::View>> shown;

private:
    const char* name_;
    Show show_;
};

/// The popup as a caller would place it: a white rounded sheet over the page, the order header
/// filled in as the details screen fills its own.
void showPopup(OrderSampleScreen& screen, const std::vector<Order>& orders) {
    const auto bounds = screen.view().bounds();
    auto sheet = ui::View::make<ui::View>(ui::Rect{16, 60, bounds.width() - 32, bounds.height() - 100});
    sheet->setBackgroundColor(ui::Color::white());
    sheet->layer().setCornerRadius(12);
    sheet->setClipsToBounds(true);
    screen.view().addSubview(sheet);
    auto popup = OrderHistoryPopupView::create(sheet->bounds());
    sheet->addSubview(popup);
    screen.shown = {sheet, popup};
    if (orders.empty()) return;
    popup->customizationLayer->setData(orders.front());
    popup->layoutIfNeeded();
    popup->tableView->layoutIfNeeded();
    if (auto* header = dynamic_cast<DefaultOrderHistoryHeader*>(popup->tableView->headerView(0))) {
        header->fill(orders.front(), orders.front());
    }
}

/// An orders page where the shopper meets it: the profile's page band, as wide as the screen
/// and two thirds of that high, its bottom one tab row above the safe area. Each card of the
/// carousel is as large as its page, so the band sizes the cards.
class ProfileBandSample : public ui::ViewController {
public:
    using Make = std::function<std::shared_ptr<ui::ViewController>()>;
    ProfileBandSample(const char* name, Make make) : name_(name), make_(std::move(make)) {}
    const char* typeName() const override { return name_; }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        page = make_();
        addChild(page);
        page->view().setFrame(pageFrame());
        view().addSubview(page->viewPtr());
        page->didMoveToParent(this);
    }
    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        if (page) page->view().setFrame(pageFrame());
    }
    ui::Rect pageFrame() {
        const auto bounds = view().bounds();
        const ui::Float height = bounds.width() * 2 / 3;
        const ui::Float bottom = bounds.height() - view().safeAreaInsets().bottom - KovaProfileViewController::kTabBarItemRowHeight;
        return {0, bottom - height, bounds.width(), height};
    }
    std::shared_ptr<ui::ViewController> page;

private:
    const char* name_;
    Make make_;
};

// The two order cards stacked as an order's details list them: where and when, then what it
// cost. The delivery cards of each sample order come first, then the first order's summary.
ui::Float addDeliveryCards(OrderSampleScreen& screen, const std::vector<Order>& orders, ui::Float y) {
    const auto width = screen.view().bounds().width();
    for (const auto& order : orders) {
        auto cell = OrderHistoryDeliveryCell::loadFromNib();
        cell->setFrame({0, y, width, 130});
        cell->setData(order);
        screen.view().addSubview(cell);
        screen.shown.push_back(cell);
        y += 140;
    }
    return y;
}

ui::Float addSummaryCard(OrderSampleScreen& screen, const std::vector<Order>& orders, ui::Float y) {
    auto cell = OrderHistorySummuryCell::loadFromNib();
    cell->setFrame({0, y, screen.view().bounds().width(), 232});
    if (!orders.empty()) cell->setData(orders.front());
    screen.view().addSubview(cell);
    screen.shown.push_back(cell);
    return y + 242;
}

void showDeliveryCards(OrderSampleScreen& screen, const std::vector<Order>& orders) {
    const auto y = addDeliveryCards(screen, orders, 40);
    addSummaryCard(screen, orders, y);
}

void showSummaryCard(OrderSampleScreen& screen, const std::vector<Order>& orders) {
    const auto y = addSummaryCard(screen, orders, 40);
    addDeliveryCards(screen, orders.empty() ? orders : std::vector<Order>{orders.front()}, y);
}

}  // namespace

void registerOrderScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen("Orders", "OrderHistoryViewController", ui::ScreenRegistry::factoryOf<OrderHistoryViewController>());
    registry.registerScreen("Orders", "SimpleWebViewController", ui::ScreenRegistry::factoryOf<SimpleWebViewController>());
}

void registerOrderSampleScreens(ui::ScreenRegistry& registry) {
    registerOrderScreens(registry);
    registry.registerScreen("Orders", "OrderHistoryViewController.Canceled",
                            ui::ScreenRegistry::factoryOf<OrderHistoryViewController>());
    for (const char* identifier : {"OrderViewController", "OrderViewController.Empty"}) {
        registry.registerScreen("Orders", identifier, [identifier = identifier] {
            return std::make_shared<ProfileBandSample>(identifier, [] { return std::make_shared<OrderViewController>(); });
        });
    }
    // A web page under the SDK's header: the terms page the settings open.
    registry.registerFixture("Orders", "SimpleWebViewController", [](ui::ViewController& screen) {
        auto* page = dynamic_cast<SimpleWebViewController*>(&screen);
        if (!page) return;
        const bool he = Utilities::isRTL();
        page->setup(web::URLRequest{.url = std::string("https://www.brenmoor.example/terms")});
        page->webView->webView->commitNavigation(
            he ? "<html><body><h1>תנאי שימוש</h1><p>ברוכים הבאים לברנמור. השימוש באפליקציה כפוף לתנאים "
                 "הבאים.</p><h2>הזמנות</h2><p>הזמנה נשמרת לאחר אישור התשלום. ניתן לבטל עד שעתיים לפני "
                 "חלון המשלוח.</p><h2>משלוחים</h2><p>המשלוח מגיע בחלון הזמן שבחרתם. מוצר שחסר במלאי יוחלף "
                 "במוצר דומה רק אם אישרתם זאת בהזמנה.</p><h2>פרטיות</h2><p>פרטי התשלום נשמרים אצל חברת "
                 "הסליקה בלבד. איננו שומרים את מספר הכרטיס.</p><h2>החזרות</h2><p>מוצר פגום או שגוי יוחלף או "
                 "יזוכה במלואו. ניתן לפנות אלינו עד שבעה ימים מיום המשלוח.</p><h2>מחירים ומבצעים</h2><p>המחיר "
                 "בסל מחושב מחדש לפני כל הזמנה. מבצע חל עד תום המלאי או עד התאריך שבו הוא מסתיים.</p><h2>יצירת "
                 "קשר</h2><p>שירות הלקוחות זמין בימים א'-ה' בין 08:00 ל-20:00 ובימי ו' עד 13:00.</p></body></html>"
               : "<html><body><h1>Terms of use</h1><p>Welcome to Brenmoor. Using the app means you accept "
                 "these terms.</p><h2>Orders</h2><p>An order is kept once its payment is approved. You can "
                 "cancel it up to two hours before its delivery window.</p><h2>Deliveries</h2><p>Your order arrives "
                 "in the delivery window you chose. A product out of stock is replaced by a similar one only "
                 "when you allowed it.</p><h2>Privacy</h2><p>Your payment details stay with the card "
                 "processor. We never keep your card number.</p><h2>Returns</h2><p>A damaged or wrong product is "
                 "replaced or refunded in full. Tell us within seven days of the delivery.</p><h2>Prices and "
                 "offers</h2><p>Your basket is priced again before each order. An offer lasts while stocks last or "
                 "until the day it ends.</p><h2>Contact</h2><p>Our service team is there Sunday to Thursday from "
                 "08:00 to 20:00 and on Friday until 13:00.</p></body></html>");
        page->webView->webView->finishNavigation();
    });
    // The older orders page, a page of the profile like the carousel.
    registry.registerScreen("Orders", "OrdersViewController", [] {
        return std::make_shared<ProfileBandSample>("OrdersViewController", [] { return std::make_shared<OrdersViewController>(); });
    });
    for (auto [identifier, show] : {std::pair{"OrderHistoryPopupView", &showPopup},
                                    std::pair{"OrderHistoryDeliveryCell", &showDeliveryCards},
                                    std::pair{"OrderHistoryDeliveryCell.Pickup", &showDeliveryCards},
                                    std::pair{"OrderHistorySummuryCell", &showSummaryCard}}) {
        registry.registerScreen("Orders", identifier, [identifier = identifier, show = show] {
            return std::make_shared<OrderSampleScreen>(identifier, show);
        });
    }
}

std::vector<Order> installOrderHistorySample(const std::vector<Json>& orders, const std::vector<std::string>& statuses) {
    DefaultOrdersAPILayer::saveOrders(orders).start();
    // The user database of the active data layer, where the history stores its orders.
    const auto layer = CustomizationLayer::current();
    const auto data = layer ? layer->data() : nullptr;
    const auto configuration = data ? data->getRealmConfig(false) : std::nullopt;
    auto database = configuration ? db::Database::open(*configuration) : nullptr;
    std::vector<Order> found;
    if (!database) return found;
    for (const auto& status : statuses) {
        auto stored = database->objects<Order>().filter("orderStatusName == %@", status);
        if (stored.count() > 0) found.push_back(stored[0]);
    }
    return found;
}

std::optional<Order> installOrderHistorySample(const std::vector<Json>& orders, std::string_view status) {
    auto found = installOrderHistorySample(orders, std::vector<std::string>{std::string(status)});
    if (found.empty()) return std::nullopt;
    return found.front();
}

void showOrderDetails(ui::ViewController& screen, const std::vector<Order>& orders) {
    if (auto* sample = dynamic_cast<OrderSampleScreen*>(&screen)) {
        sample->set(orders);
        return;
    }
    if (!orders.empty()) showOrderDetails(screen, orders.front());
}

void showOrderDetails(ui::ViewController& screen, const Order& order) {
    if (dynamic_cast<OrderSampleScreen*>(&screen)) return showOrderDetails(screen, std::vector<Order>{order});
    auto* details = dynamic_cast<OrderHistoryViewController*>(&screen);
    if (!details) return;
    details->customizationLayer->setData(order);
    details->set(order);
}

}  // namespace kartova

#include "kartova/checkout/popups/CheckoutPopupScreens.hpp"

#include "foundation/Date.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutManager.hpp"
#include "kartova/checkout/popups/DefaultPurchaseLoyaltyCardCell.hpp"
#include "kartova/checkout/popups/DeliveryMethodsPopupView.hpp"
#include "kartova/checkout/popups/ExpiredTimeSlotViewController.hpp"
#include "kartova/checkout/views/CheckoutSelections.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "kartova/carts/TimeSlot.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/util/Utilities.hpp"

namespace kartova {

void PurchaseTimeslotsPopupPage::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The popup sits over the dimmed checkout.
    view().setBackgroundColor(ui::Color::black().withAlpha(0.3));
    PurchaseTimeslotsPopupView::Host host;
    host.checkout = []() -> std::shared_ptr<DefaultCheckoutDataModel> {
        const auto& open = DefaultCheckoutManager::manager().purchaseArray;
        return open.empty() ? nullptr : open.front();
    };
    host.hidePopup = [this] { popupHidden = true; };
    selections = std::make_shared<CheckoutSelections>(host.checkout, nullptr, nullptr);
    host.reserve = [this](std::int64_t index) { return selections->handleTimeSlotReservation(index); };
    const auto size = view().bounds().size;
    const ui::Float height = LayoutConstants::purchaseViewPopUpHeight();
    deliveryPopupView = ui::View::make<PurchaseTimeslotsPopupView>(ui::Rect{0, size.height - height, size.width, height},
                                                                   std::move(host));
    view().addSubview(deliveryPopupView);
}

void PurchaseTimeslotsPopupPage::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto size = view().bounds().size;
    const ui::Float height = LayoutConstants::purchaseViewPopUpHeight();
    deliveryPopupView->setFrame({0, size.height - height, size.width, height});
}

void PurchaseTimeslotsPopupPage::showCheckoutSlots() {
    const auto checkout = deliveryPopupView->host.checkout();
    if (!checkout || !checkout->shippingDetails) return;
    deliveryPopupView->setData(checkout->logoURL.value_or(""), checkout->shippingDetails->timeslots);
}

void DeliveryMethodsPopupPage::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view().setBackgroundColor(ui::Color::black().withAlpha(0.3));
    DeliveryMethodsPopupView::Host host;
    host.checkout = []() -> std::shared_ptr<DefaultCheckoutDataModel> {
        const auto& open = DefaultCheckoutManager::manager().purchaseArray;
        return open.empty() ? nullptr : open.front();
    };
    host.selectedMethod = [this](const std::string& raw) { chosenMethods.push_back(raw); };
    const auto size = view().bounds().size;
    const ui::Float height = LayoutConstants::purchaseViewPopUpHeight();
    deliveryMethodsPopup =
        ui::View::make<DeliveryMethodsPopupView>(ui::Rect{0, size.height - height, size.width, height}, std::move(host));
    deliveryMethodsPopup->setBackgroundColor(ui::Color::white());
    view().addSubview(deliveryMethodsPopup);
}

void DeliveryMethodsPopupPage::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto size = view().bounds().size;
    const ui::Float height = LayoutConstants::purchaseViewPopUpHeight();
    deliveryMethodsPopup->setFrame({0, size.height - height, size.width, height});
}

void installDeliveryMethodsPopupSample(ui::ViewController& screen) {
    const auto checkout = installTimeslotsSampleCheckout();
    checkout->shippingDetails->deliveryMethod = DeliveryMethods::homeDelivery;
    auto* page = dynamic_cast<DeliveryMethodsPopupPage*>(&screen);
    if (!page) return;
    screen.view();
    page->deliveryMethodsPopup->deliveryMethodsView->collectionView->reloadData();
    page->deliveryMethodsPopup->set(DeliveryMethods::homeDelivery);
}

std::vector<double> sampleDeliveryDays(double now, int count) {
    std::vector<double> days;
    for (auto day = static_cast<long long>(std::floor(now / 86400)) + 1; static_cast<int>(days.size()) < count; ++day) {
        // 1 January 1970 (day 0) was a Thursday, so day 2 of each week counted from it is a Saturday.
        if (((day % 7) + 7) % 7 == 2) continue;
        days.push_back(static_cast<double>(day) * 86400);
    }
    return days;
}

std::shared_ptr<DefaultCheckoutDataModel> installTimeslotsSampleCheckout() {
    const foundation::DateFormatter text(foundation::DateFormats::dateTime, foundation::TimeZone::utc());
    Json slots = Json::array();
    for (const double day : sampleDeliveryDays(foundation::Date::now().secondsSince1970, 2)) {
        for (const int hour : {8, 12, 16}) {
            const double start = day + hour * 3600;
            Json slot{{"slotId", "address-sample-" + std::to_string(static_cast<long long>(start))},
                      {"startTime", text.format(foundation::Date{start})},
                      {"endDate", text.format(foundation::Date{start + 2 * 3600})},
                      {"delimeterDate", text.format(foundation::Date{day})}};
            // The early window is free: its card carries no price badge.
            if (hour != 8) slot["price"] = hour == 12 ? "15.90" : "12.50";
            slots.push_back(std::move(slot));
        }
    }
    auto checkout = std::make_shared<DefaultCheckoutDataModel>();
    checkout->shippingDetails = DefaultCheckoutShippingData{};
    checkout->shippingDetails->timeslots = TimeSlot::parse(slots);
    if (checkout->shippingDetails->timeslots.size() > 1) {
        checkout->shippingDetails->activeTimeslot = checkout->shippingDetails->timeslots[1];
    }
    auto& open = DefaultCheckoutManager::manager().purchaseArray;
    open.insert(open.begin(), checkout);
    return checkout;
}

void fillHomeDeliverySample(DefaultCheckoutShippingData& details) {
    details.deliveryMethod = DeliveryMethods::homeDelivery;
    // The shopper's own street, written in the language they read.
    const bool hebrew = Utilities::isRTL();
    UserAddress address;
    address.set("addressId", std::int64_t{12});
    address.set("street", db::Value(hebrew ? "\u05D3\u05D9\u05D6\u05E0\u05D2\u05D5\u05E3" : "Dizengoff"));
    address.set("house", db::Value("50"));
    address.set("city", db::Value(hebrew ? "\u05EA\u05DC \u05D0\u05D1\u05D9\u05D1" : "Tel Aviv"));
    address.set("zip", db::Value("6433201"));
    details.activeAddress = address;
    const double tomorrow = sampleDeliveryDays(foundation::Date::now().secondsSince1970, 1).front();
    const foundation::DateFormatter text(foundation::DateFormats::dateTime, foundation::TimeZone::utc());
    const auto slots = TimeSlot::parse(Json::array({{{"slotId", "summary-sample"},
                                                     {"startTime", text.format(foundation::Date{tomorrow + 12 * 3600})},
                                                     {"endDate", text.format(foundation::Date{tomorrow + 14 * 3600})},
                                                     {"delimeterDate", text.format(foundation::Date{tomorrow})}}}));
    if (!slots.empty()) details.activeTimeslot = slots.front();
}

void installTimeslotsPopupSample(ui::ViewController& screen) {
    installTimeslotsSampleCheckout();
    auto* page = dynamic_cast<PurchaseTimeslotsPopupPage*>(&screen);
    if (!page) return;
    screen.view();
    page->showCheckoutSlots();
    page->deliveryPopupView->collection->collectionView->scrollToIndex(1, false, false, false);
}

namespace {

// The loyalty card row on its own, as it stands in the open loyalty section of the checkout.
class LoyaltyCardRowPage : public ui::ViewController {
public:
    const char* typeName() const override { return "LoyaltyCardRowPage"; }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::white());
        row = ui::View::make<DefaultPurchaseLoyaltyCardCell>();
        view().addSubview(row);
    }
    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        row->setFrame({0, 120, view().bounds().size.width, 150});
    }
    std::shared_ptr<DefaultPurchaseLoyaltyCardCell> row;
};

}  // namespace

void registerCheckoutPopupScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen("Purchase", DefaultPurchaseLoyaltyCardCell::reuseIdentifier,
                            [] { return std::make_shared<LoyaltyCardRowPage>(); });
    registry.registerStoryboard(ExpiredTimeSlotViewController::storyboardName,
                                {{.identifier = ExpiredTimeSlotViewController::identifier,
                                  .factory = [] { return std::make_shared<ExpiredTimeSlotViewController>(); }}});
    PurchaseTimeslotsPopupView::registerNib(registry);
    DeliveryMethodsPopupView::registerNib(registry);
    DeliveryMethodCell::registerNib(registry);
    registry.registerScreen(PurchaseTimeslotsPopupPage::storyboardName, PurchaseTimeslotsPopupPage::identifier,
                            [] { return std::make_shared<PurchaseTimeslotsPopupPage>(); });
    registry.registerScreen(DeliveryMethodsPopupPage::storyboardName, DeliveryMethodsPopupPage::identifier,
                            [] { return std::make_shared<DeliveryMethodsPopupPage>(); });
}

}  // namespace kartova

#include "kartova/checkout/popups/DeliveryMethodsPopupView.hpp"

#include "kartova/checkout/popups/CheckoutPopupOwner.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/views/CheckoutSelections.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

#include <stdexcept>

namespace kartova {

namespace {

using Picker = PurchaseTheme::MethodPicker;

DeliveryMethod catalogueEntry(DeliveryMethods method, const char* titleKey, const char* imageKey) {
    auto& resources = ResourceManager::shared();
    DeliveryMethodAppearance look;
    look.checkMarkBackgroundColor = resources.UIColorBy(Picker::inactiveCheckMarkBackgoundColor);
    look.backgroundColor = resources.UIColorBy(Picker::inactiveBackgroundColor);
    look.image = resources.UIImageBy(imageKey, true);
    look.color = resources.UIColorBy(Picker::inactiveColor);
    look.shadow = ThemeManager::getShadowStyle(Picker::shadowStyle);
    look.font = resources.UIFontBy(Picker::inactiveLabelTextFont);
    return {method, {look}, resources.LocalizedStringBy(titleKey), ""};
}

}  // namespace

std::vector<DeliveryMethod> checkoutDeliveryMethodCatalogue() {
    using Texts = PurchaseLocalized::MethodPicker;
    return {catalogueEntry(DeliveryMethods::homeDelivery, Texts::homeDelivery, Picker::homeImage),
            catalogueEntry(DeliveryMethods::pickUpInStore, Texts::pickUpStore, Picker::pickImage),
            catalogueEntry(DeliveryMethods::checkOutInStore, Texts::selfScan, Picker::selfScanImage)};
}

std::vector<DeliveryMethod> checkoutDeliveryMethods() {
    static constexpr const char* offered[] = {"address"};
    const auto catalogue = checkoutDeliveryMethodCatalogue();
    std::vector<DeliveryMethod> methods;
    for (const char* raw : offered) {
        for (const auto& entry : catalogue) {
            if (toString(entry.method) == raw) {
                methods.push_back(entry);
                break;
            }
        }
    }
    return methods;
}

std::optional<long> selectedDeliveryMethodIndex(const DefaultCheckoutDataModel* checkout) {
    if (!checkout || !checkout->shippingDetails) return std::nullopt;
    const auto methods = checkoutDeliveryMethods();
    for (std::size_t i = 0; i < methods.size(); ++i) {
        if (methods[i].method == checkout->shippingDetails->deliveryMethod) return static_cast<long>(i);
    }
    return std::nullopt;
}

DeliveryMethodsPopupView::Host DeliveryMethodsPopupView::hostFor(const std::shared_ptr<PurchaseCheckoutViewController>& screen) {
    std::weak_ptr<PurchaseCheckoutViewController> weak = screen;
    Host host;
    host.checkout = checkoutOf(screen);
    host.selectedMethod = [weak](const std::string& raw) {
        if (const auto page = weak.lock(); page && page->selections) page->selections->selectedMethod(raw);
    };
    return host;
}

void DeliveryMethodsPopupView::registerNib(ui::ScreenRegistry& registry) {
    registry.registerNib("DeliveryMethodsPopupView", [](std::any& owner) -> std::shared_ptr<ui::View> {
        const auto screen = checkoutPageOwning(owner);
        auto popup = ui::View::make<DeliveryMethodsPopupView>(ui::Rect{}, hostFor(screen));
        if (const auto checkout = popup->host.checkout ? popup->host.checkout() : nullptr;
            checkout && checkout->shippingDetails) {
            popup->set(checkout->shippingDetails->deliveryMethod);
        }
        return popup;
    });
}

DeliveryMethodsPopupView::DeliveryMethodsPopupView(const ui::Rect& frame, Host popupHost)
    : ui::View(frame), deliveryMethods(checkoutDeliveryMethods()), host(std::move(popupHost)) {
    setupUI();
}

DeliveryMethodsPopupView::~DeliveryMethodsPopupView() {
    if (deliveryMethodsView) {
        deliveryMethodsView->delegate = nullptr;
        deliveryMethodsView->setDataSource(nullptr);
    }
}

void DeliveryMethodsPopupView::setupUI() {
    setBackgroundColor(ui::Color::clear());
    deliveryMethodsView = ui::View::make<DeliveryMethodsView>(bounds());
    addSubview(deliveryMethodsView);
    deliveryMethodsView->selectedIndex = [this]() -> std::optional<long> {
        const auto checkout = host.checkout ? host.checkout() : nullptr;
        return selectedDeliveryMethodIndex(checkout.get());
    };
    deliveryMethodsView->delegate = this;
    deliveryMethodsView->setDataSource(this);
}

void DeliveryMethodsPopupView::layoutSubviews() {
    ui::View::layoutSubviews();
    deliveryMethodsView->setFrame(bounds());
}

void DeliveryMethodsPopupView::set(DeliveryMethods state) {
    for (std::size_t i = 0; i < deliveryMethods.size(); ++i) {
        if (deliveryMethods[i].method != state) continue;
        const auto item = ui::IndexPath::forItem(static_cast<long>(i), 0);
        auto& strip = *deliveryMethodsView->collectionView;
        strip.selectItem(item, false, ui::scrollPositionCenteredHorizontally);
        strip.scrollToItem(item, ui::scrollPositionCenteredHorizontally, true);
        setUserInteractionEnabled(true);
        return;
    }
}

long DeliveryMethodsPopupView::numberOfDeliveryMethods(DeliveryMethodsView& /*view*/) {
    return static_cast<long>(checkoutDeliveryMethods().size());
}

std::optional<DeliveryMethod> DeliveryMethodsPopupView::deliveryMethodsViewMethodAt(DeliveryMethodsView& /*view*/,
                                                                                   long index) {
    const auto methods = checkoutDeliveryMethods();
    if (index < 0 || static_cast<std::size_t>(index) >= methods.size()) return std::nullopt;
    return methods[static_cast<std::size_t>(index)];
}

void DeliveryMethodsPopupView::deliveryMethodsViewDidSelectMethodAt(DeliveryMethodsView& /*view*/, long index) {
    // A tap on a card the list no longer has chooses nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= deliveryMethods.size()) return;
    const std::string raw(toString(deliveryMethods[static_cast<std::size_t>(index)].method));
    // Further taps wait for the next opening.
    setUserInteractionEnabled(false);
    if (const auto events = KovaEventManager::current()) events->selectShippingMethodSuccess(Json{{"select_shipping_method", raw}});
    // Not cancelled: a choice made just before the popup closes still arrives.
    auto chosen = host.selectedMethod;
    Utilities::delay(0.25, [chosen, raw] {
        if (chosen) chosen(raw);
    });
}

}  // namespace kartova

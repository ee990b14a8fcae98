#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"

#include "kartova/carts/Order.hpp"
#include "kartova/carts/TimeSlot.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"
#include "recorders/EventStore.hpp"
#include "ui/controllers/AlertController.hpp"

namespace kartova {
namespace {

constexpr const char* kSlotDateFormat = "yyyy-MM-dd HH:mm:ss";

std::string finishText(const char* keyPath) { return ResourceManager::shared().LocalizedStringBy(keyPath); }

}  // namespace

void DefaultPurchaseCustomizationLayer::showFinishView(FinishViewState) { finishShown_.setValue(true); }

void DefaultPurchaseCustomizationLayer::confirmFinishViewButtonAction() {
    hideFinishView(needsAddEventToCalendar);
    page_.setValue(Page::none);
    checkoutLayer->reset();
}

void DefaultPurchaseCustomizationLayer::checkForChanges() {
    if (finishShown_.value()) confirmFinishViewButtonAction();
}

void DefaultPurchaseCustomizationLayer::hideFinishView(bool addEvent) {
    if (!finishShown_.value() || !orderProccessor) return;
    finishShown_.setValue(false);
    if (successfulPurchaseCounter) successfulPurchaseCounter(orderProccessor->orderID);
    if (addEvent) checkForCalendarPermission();
}

void DefaultPurchaseCustomizationLayer::checkForCalendarPermission() {
    using recorders::AuthorizationStatus;
    using recorders::EventStore;
    switch (EventStore::authorizationStatus(EventStore::EntityType::event)) {
        case AuthorizationStatus::restricted:
        case AuthorizationStatus::denied: askForChangePermission(); break;
        case AuthorizationStatus::notDetermined: {
            // The store answers on the main queue.
            std::weak_ptr<DefaultPurchaseCustomizationLayer> weak = weak_from_this();
            EventStore().requestAccess(EventStore::EntityType::event,
                                       [weak](bool granted, const std::optional<std::string>&) {
                                           const auto self = weak.lock();
                                           if (!self) return;
                                           if (granted) {
                                               self->saveToCalendar();
                                           } else {
                                               self->askForChangePermission();
                                           }
                                       });
            break;
        }
        case AuthorizationStatus::authorized: saveToCalendar(); break;
    }
}

void DefaultPurchaseCustomizationLayer::askForChangePermission() {
    using Keys = PurchaseLocalized::FinishView;
    auto alert = ui::AlertController::make(finishText(Keys::noPermissionAlertTitle),
                                           finishText(Keys::noPermissionAlertMessage), ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::make(finishText(Keys::noPermissionAlertDontChange), ui::AlertAction::Style::cancel));
    alert->addAction(ui::AlertAction::make(finishText(Keys::noPermissionAlertChange), ui::AlertAction::Style::defaultStyle,
                                           [](ui::AlertAction&) { Utilities::openSettings(""); }));
    permissionAlert_ = alert;
    Utilities::showAlert(std::move(alert));
}

void DefaultPurchaseCustomizationLayer::saveToCalendar() {
    recorders::EventStore store;
    const auto layer = CustomizationLayer::current();
    const auto data = layer ? layer->data() : nullptr;
    const auto configuration = data ? data->getRealmConfig(false) : std::nullopt;
    if (!configuration || !orderProccessor || orderProccessor->orderID.empty()) return;
    const auto database = db::Database::open(*configuration);
    if (!database) return;
    database->refresh();
    const auto order = database->object<Order>(db::Value(orderProccessor->orderID));
    if (!order) return;
    const auto start = order->startDate(kSlotDateFormat);
    const auto end = order->finishDate(kSlotDateFormat);
    const auto delivery = order->deliveryInfo();
    const auto method = delivery ? delivery->method().value_or("") : std::string();

    recorders::Event event;
    event.title = finishText(PurchaseLocalized::FinishView::calendarEventTitleText) + " " +
                  Manager::defaultsGetString("platformName", DataStorageIdentificators::platform, false);
    event.calendar = store.defaultCalendarForNewEvents();
    if (method == "address") {
        event.title = finishText(PurchaseLocalized::saveToCalendarTitle);
        const auto address = delivery->address();
        event.location = address ? address->city().value_or("") : "";
    } else if (method != "store" && method != "checkOutInStore" && method != "none") {
        return;
    }
    // A reminder needs the slot's times; an order without them (pick-up included) gets none
    // rather than an event the calendar refuses.
    if (!start || !end) {
        Utilities::print("No calendar reminder: the order has no delivery time");
        return;
    }
    event.startDate = start->secondsSince1970;
    event.endDate = end->secondsSince1970;
    recorders::Alarm alarm;
    alarm.absoluteDate = start->secondsSince1970;
    event.alarms.push_back(alarm);
    std::string error;
    if (!store.save(event, recorders::EventStore::Span::thisEvent, true, &error)) {
        Utilities::print("Could not save event to calendar with error \"" + error + "\"");
        return;
    }
    Utilities::print("Event saved");
}

}  // namespace kartova

#include "kartova/checkout/views/DefaultPurchaseSummuryViewDataCell.hpp"

#include "kartova/carts/TimeSlot.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/popups/DefaultDeliveryCellFrame.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/TextWithDefault.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/TimeRangeText.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

namespace kartova {
namespace {

using SummaryRowTheme = PurchaseTheme::CheckOutSummuryCell;

void showSummaryLabel(ui::Label& label, const std::string& text) {
    ThemeBindings::set_text(label, std::nullopt);
    label.setText(text);
}

/// Height of a label's text at the row's width, at least one line.
ui::Float summaryLabelHeight(const ui::Label& label, ui::Float width) {
    const auto fitted = label.sizeThatFits({width, 1000}).height;
    return std::max<ui::Float>(fitted, 18);
}

}  // namespace

DefaultPurchaseSummuryViewDataCell::DefaultPurchaseSummuryViewDataCell()
    : timeslotStackView(ui::View::make<ui::View>()),
      mainView(ui::View::make<ui::View>()),
      deliveryBlockMainView(ui::View::make<ui::View>()),
      deliveryBlockHeader(ui::View::make<ui::Label>()),
      deliveryBlockLabel(ui::View::make<ui::Label>()),
      timeslotBlockMainView(ui::View::make<ui::View>()),
      timeslotBlockHeader(ui::View::make<ui::Label>()),
      timeslotBlockLabel(ui::View::make<ui::Label>()),
      digitalBlockMainView(ui::View::make<ui::View>()),
      digitalBlockHeader(ui::View::make<ui::Label>()),
      digitalBlockLabel(ui::View::make<ui::Label>()),
      digitalBlockEmail(ui::View::make<ui::Label>()) {
    contentView()->addSubview(mainView);
    mainView->addSubview(timeslotStackView);
    timeslotStackView->addSubview(deliveryBlockMainView);
    timeslotStackView->addSubview(timeslotBlockMainView);
    timeslotStackView->addSubview(digitalBlockMainView);
    deliveryBlockMainView->addSubview(deliveryBlockHeader);
    deliveryBlockMainView->addSubview(deliveryBlockLabel);
    timeslotBlockMainView->addSubview(timeslotBlockHeader);
    timeslotBlockMainView->addSubview(timeslotBlockLabel);
    digitalBlockMainView->addSubview(digitalBlockHeader);
    digitalBlockMainView->addSubview(digitalBlockLabel);
    digitalBlockMainView->addSubview(digitalBlockEmail);
    mainView->setBackgroundColor(ui::Color::white());
    // What the nib shows before the first fill.
    deliveryBlockHeader->setText(localizedTextOr(PurchaseLocalized::GenericCells::deliveryAddressHeader, "Bezorgadres"));
    timeslotBlockHeader->setText(localizedTextOr(PurchaseLocalized::GenericCells::deliveryDateHeader, "Bezorgdatum"));
    for (const auto& label : {deliveryBlockLabel, timeslotBlockLabel, digitalBlockLabel, digitalBlockEmail}) {
        label->setNumberOfLines(0);
    }
    KARTOVA_OUTLET(timeslotStackView);
    KARTOVA_OUTLET(mainView);
    KARTOVA_OUTLET(deliveryBlockMainView);
    KARTOVA_OUTLET(deliveryBlockHeader);
    KARTOVA_OUTLET(deliveryBlockLabel);
    KARTOVA_OUTLET(timeslotBlockMainView);
    KARTOVA_OUTLET(timeslotBlockHeader);
    KARTOVA_OUTLET(timeslotBlockLabel);
    KARTOVA_OUTLET(digitalBlockMainView);
    KARTOVA_OUTLET(digitalBlockHeader);
    KARTOVA_OUTLET(digitalBlockLabel);
    KARTOVA_OUTLET(digitalBlockEmail);
    ui::setAccessibilityIdentifiers(*this);
}

void DefaultPurchaseSummuryViewDataCell::registerNib() {
    auto& registry = ui::ScreenRegistry::shared();
    if (registry.hasNib(reuseIdentifier)) return;
    registry.registerNib(reuseIdentifier,
                         [](std::any&) -> std::shared_ptr<ui::View> { return ui::View::make<DefaultPurchaseSummuryViewDataCell>(); });
}

void DefaultPurchaseSummuryViewDataCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    setSelectionStyle(ui::TableViewCell::SelectionStyle::none);
    ViewExtensions::setCardView(*mainView, 5, 2, {0.5, 1}, 0.35f, ui::Color::black());
    setupHeaders();
    setupLabels();
}

void DefaultPurchaseSummuryViewDataCell::setupHeaders() {
    // Resolved once: the headers keep these through theme changes.
    auto& resources = ResourceManager::shared();
    const auto font = resources.UIFontBy(SummaryRowTheme::detailsHeaderTextFont);
    const auto color = resources.UIColorBy(SummaryRowTheme::detailsHeaderTextColor);
    for (const auto& header : {deliveryBlockHeader, timeslotBlockHeader, digitalBlockHeader}) {
        header->setFont(font);
        header->setTextColor(color);
    }
}

void DefaultPurchaseSummuryViewDataCell::setupLabels() {
    for (const auto& label : {deliveryBlockLabel, timeslotBlockLabel, digitalBlockLabel}) {
        ThemeBindings::set_font(*label, SummaryRowTheme::smallLabelsTextFont);
        ThemeBindings::set_textColor(*label, SummaryRowTheme::detailsHeaderTextColor);
    }
    ThemeBindings::set_font(*digitalBlockEmail, SummaryRowTheme::smallLabelsTextFont);
    ThemeBindings::set_textColor(*digitalBlockEmail, SummaryRowTheme::smallLabelsTextColor);
}

void DefaultPurchaseSummuryViewDataCell::setData(const DefaultCheckoutDataModel& purchaseObject) {
    const auto method = purchaseObject.shippingDetails ? purchaseObject.shippingDetails->deliveryMethod : DeliveryMethods::none;
    if (method != DeliveryMethods::none) {
        fillDeliveryBlock(purchaseObject);
        fillTimeslotBlock(purchaseObject);
    }
    fillDigitalBlock(purchaseObject);
    setNeedsLayout();
}

void DefaultPurchaseSummuryViewDataCell::fillDeliveryBlock(const DefaultCheckoutDataModel& purchaseObject) {
    deliveryBlockHeader->setHidden(false);
    deliveryBlockLabel->setHidden(false);
    if (!purchaseObject.shippingDetails) return;
    const auto& details = *purchaseObject.shippingDetails;
    switch (details.deliveryMethod) {
        case DeliveryMethods::homeDelivery: {
            const auto& address = details.activeAddress;
            if (!address || (address->isManaged() && address->isInvalidated())) return;
            ThemeBindings::set_text(*deliveryBlockHeader, PurchaseLocalized::SummaryCell::homeDelivery);
            // A missing part is an empty text; the separators stay.
            showSummaryLabel(*deliveryBlockLabel, address->street().value_or("") + ", " + address->city().value_or("") +
                                                      ", " + address->zip().value_or(""));
            return;
        }
        case DeliveryMethods::pickUpInStore: {
            const auto& shop = details.activeShop;
            if (!shop) return;
            const auto catalogue = db::Database::open();
            if (!catalogue) {
                Utilities::print("Failed to connect to DB");
                return;
            }
            const auto store = catalogue->object<Store>(db::Value(shop->favoriteStoreID()));
            if (!store) return;
            ThemeBindings::set_text(*deliveryBlockHeader, PurchaseLocalized::SummaryCell::pickUpStore);
            showSummaryLabel(*deliveryBlockLabel, store->storeName());
            return;
        }
        case DeliveryMethods::checkOutInStore:
        case DeliveryMethods::none:
            // The header keeps what it shows; only its binding ends.
            ThemeBindings::set_text(*deliveryBlockHeader, std::nullopt);
            showSummaryLabel(*deliveryBlockLabel, "");
            return;
    }
}

void DefaultPurchaseSummuryViewDataCell::fillTimeslotBlock(const DefaultCheckoutDataModel& purchaseObject) {
    if (!purchaseObject.shippingDetails || !purchaseObject.shippingDetails->activeTimeslot) return;
    const auto& slot = *purchaseObject.shippingDetails->activeTimeslot;
    timeslotBlockHeader->setHidden(false);
    timeslotBlockLabel->setHidden(false);
    // Weekday and date in the zone the server wrote the slot in and in the shopper's language,
    // so the weekday always names the date beside it; hours start to end.
    std::string text = DefaultDeliveryCellFrame::dateLineText(slot);
    if (purchaseObject.shippingDetails->deliveryMethod == DeliveryMethods::homeDelivery) {
        const auto strings = slot.weekDayDateHourMinutesStrings();
        text += ", " + timeRangeText(strings[2], strings[3]);
    }
    showSummaryLabel(*timeslotBlockLabel, text);
    ThemeBindings::set_text(*timeslotBlockHeader, std::nullopt);
    timeslotBlockHeader->setText(localizedTextOr(PurchaseLocalized::GenericCells::deliveryDateHeader, "Bezorgdatum"));
}

void DefaultPurchaseSummuryViewDataCell::fillDigitalBlock(const DefaultCheckoutDataModel& purchaseObject) {
    const auto digital = purchaseObject.allProducts ? purchaseObject.allProducts->filter("isDigitalProduct == true").count() : 0;
    if (digital == 0) {
        for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{digitalBlockLabel, digitalBlockHeader,
                                                                                 digitalBlockEmail, digitalBlockMainView}) {
            view->setHidden(true);
        }
        return;
    }
    digitalBlockMainView->setHidden(false);
    digitalBlockLabel->setHidden(false);
    digitalBlockHeader->setHidden(false);
    if (purchaseObject.checkIfOnlyDigitalProducts()) {
        for (const auto& label : {deliveryBlockHeader, deliveryBlockLabel, timeslotBlockLabel, timeslotBlockHeader}) {
            label->setHidden(true);
        }
    }
    digitalBlockLabel->setText("Dit product is verzonden naar jouw e-mailadres");
    digitalBlockHeader->setText("Digitale producten");
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) return;
    digitalBlockEmail->setHidden(false);
    const auto profile = user->profile();
    digitalBlockEmail->setText(profile ? profile->email().value_or("") : std::string());
}

void DefaultPurchaseSummuryViewDataCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    mainView->setFrame({12, 6, size.width - 24, size.height - 12});
    const auto card = mainView->bounds().size;
    timeslotStackView->setFrame({16, 12, card.width - 32, card.height - 24});
    const ui::Float width = timeslotStackView->bounds().size.width;
    const auto alignment = Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left;
    // A stack: hidden labels take no room, a block without a visible label none at all.
    ui::Float y = 0;
    const auto place = [&](ui::View& block, std::initializer_list<std::shared_ptr<ui::Label>> labels) {
        ui::Float inner = 0;
        for (const auto& label : labels) {
            label->setTextAlignment(alignment);
            if (label->isHidden()) continue;
            const auto height = summaryLabelHeight(*label, width);
            label->setFrame({0, inner, width, height});
            inner += height + 2;
        }
        const bool shown = !block.isHidden() && inner > 0;
        block.setFrame({0, y, width, shown ? inner : 0});
        if (shown) y += inner + 10;
    };
    place(*deliveryBlockMainView, {deliveryBlockHeader, deliveryBlockLabel});
    place(*timeslotBlockMainView, {timeslotBlockHeader, timeslotBlockLabel});
    place(*digitalBlockMainView, {digitalBlockHeader, digitalBlockLabel, digitalBlockEmail});
}

}  // namespace kartova

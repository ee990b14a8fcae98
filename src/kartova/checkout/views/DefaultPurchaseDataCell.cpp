#include "kartova/checkout/views/DefaultPurchaseDataCell.hpp"

#include "kartova/carts/DeliveryMethods.hpp"
#include "kartova/carts/TimeSlot.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/popups/DefaultDeliveryCellFrame.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

#include <string>

namespace kartova {


namespace {

using DataCellDetails = PurchaseLocalized::PurchaseHeader::DetailsDictionary;
using DataCellDetailsNone = PurchaseLocalized::PurchaseHeader::DetailsDictionaryNone;

void dataCellTitle(ui::Label& label, const char* key) { ThemeBindings::set_text(label, key); }

void dataCellValue(ui::Label& label, const std::string& text) {
    ThemeBindings::set_text(label, std::nullopt);
    label.setText(text);
}

}  // namespace

DefaultPurchaseDataCell::DefaultPurchaseDataCell()
    : label(ui::View::make<ui::Label>()),
      valueLabel(ui::View::make<ui::Label>()),
      statusImageView(ui::View::make<ui::ImageView>()),
      mainContainer(ui::View::make<ui::View>()) {
    contentView()->addSubview(mainContainer);
    mainContainer->addSubview(label);
    mainContainer->addSubview(valueLabel);
    mainContainer->addSubview(statusImageView);
    mainContainer->setBackgroundColor(ui::Color::white());
    // The row mirrors with the language (below), and its arrow with it.
    mainContainer->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                                  : ui::SemanticContentAttribute::forceLeftToRight);
    awakeFromNib();
}

void DefaultPurchaseDataCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    ViewExtensions::setCardView(*mainContainer, 0, 3.5, {0, 0}, 0.25f, ui::Color::lightGray().withAlpha(0.8));
    setTitleLabel();
}

void DefaultPurchaseDataCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    mainContainer->setFrame({12, 4, size.width - 24, size.height - 8});
    const auto card = mainContainer->bounds().size;
    const ui::Float mark = 22;
    // Texts read from the leading edge, the mark stands at the row's far end, where a row's
    // arrow goes; both mirror.
    const bool rtl = Utilities::isRTL();
    const ui::Float markX = rtl ? 12 : card.width - 12 - mark;
    statusImageView->setFrame({markX, (card.height - mark) / 2, mark, mark});
    const ui::Float textX = rtl ? 12 + mark + 10 : 12;
    // The titles read from the edge away from the mark.
    const auto alignment = rtl ? ui::TextAlignment::right : ui::TextAlignment::left;
    if (label->textAlignment() != ui::TextAlignment::natural) label->setTextAlignment(alignment);
    if (valueLabel->textAlignment() != ui::TextAlignment::natural) valueLabel->setTextAlignment(alignment);
    const ui::Float textWidth = card.width - 12 - mark - 10 - 12;
    // A title without a value sits on the mark's line rather than above it.
    const bool titleOnly = valueLabel->text().empty();
    label->setFrame({textX, 8, textWidth, titleOnly ? card.height - 16 : (card.height - 16) / 2});
    valueLabel->setFrame({textX, card.height / 2, textWidth, (card.height - 16) / 2});
}

void DefaultPurchaseDataCell::setTitleLabel() {
    using Keys = PurchaseTheme::UserDataCells;
    const auto alignment = Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left;
    label->setTextAlignment(alignment);
    ThemeBindings::set_textColor(*label, Keys::labelTextColor);
    ThemeBindings::set_font(*label, Keys::labelTextFont);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    label->setNumberOfLines(2);
    valueLabel->setTextAlignment(alignment);
    ThemeBindings::set_textColor(*valueLabel, Keys::valueTextColor);
    ThemeBindings::set_font(*valueLabel, Keys::valueTextFont);
    // An address with its apartment and floor is read whole on the row's one line.
    valueLabel->setAdjustsFontSizeToFitWidth(true);
    valueLabel->setMinimumScaleFactor(0.75);
    valueLabel->setText("");
}

void DefaultPurchaseDataCell::setIdentifiers(const char* title, const char* value) {
    if (StoreLinks::isFromAppStore()) return;
    label->setAccessibilityIdentifier(title);
    label->setAccessibilityElement(true);
    valueLabel->setAccessibilityIdentifier(value);
    valueLabel->setAccessibilityElement(true);
}

void DefaultPurchaseDataCell::fill(DefaultPurchaseDataViews kind) {
    using V = DefaultPurchaseDataViews;
    switch (kind) {
        case V::digitalTicket: setupDigitalTicketView(); break;
        case V::deliveryMethodView: setDeliveryMethod(); break;
        case V::addressView: setDeliveryMethodToAddressView(); break;
        case V::storeView: setDeliveryMethodToStoreView(); break;
        case V::timeslotView: setTimeslot(); break;
        case V::creditCard: setCreditCard(); break;
        case V::none: break;
    }
    // The value may have come or gone, which moves the title.
    setNeedsLayout();
}

void DefaultPurchaseDataCell::viewState(PurchaseShippingDetailsViewStates state) {
    using Keys = PurchaseTheme::UserDataCells;
    state_ = state;
    statusImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    ThemeBindings::set_image(*statusImageView, state == PurchaseShippingDetailsViewStates::selected ? Keys::completedImage
                                                                                    : Keys::incompletedImage);
    // The "incomplete" picture points at the row's text; the check mark has no direction.
    statusImageView->setFlipsImageForRightToLeftLayoutDirection(state != PurchaseShippingDetailsViewStates::selected);
    auto container = mainContainer;
    const double alpha = state == PurchaseShippingDetailsViewStates::unavailable ? 0.4 : 1.0;
    ui::View::animate(0.25, 0, ui::animationCurveEaseOut, [container, alpha] { container->setAlpha(alpha); }, nullptr);
}

void DefaultPurchaseDataCell::setDeliveryMethod() {
    if (!purchaseObject || !purchaseObject->shippingDetails) return;
    setUserInteractionEnabled(true);
    dataCellTitle(*label, DataCellDetailsNone::shippingMethod);
    switch (purchaseObject->shippingDetails->deliveryMethod) {
        case DeliveryMethods::pickUpInStore: ThemeBindings::set_text(*valueLabel, DataCellDetailsNone::pickUpStore); break;
        case DeliveryMethods::homeDelivery: ThemeBindings::set_text(*valueLabel, DataCellDetailsNone::homeDelivery); break;
        case DeliveryMethods::checkOutInStore: ThemeBindings::set_text(*valueLabel, DataCellDetailsNone::selfScan); break;
        case DeliveryMethods::none:
            dataCellValue(*valueLabel, "");
            viewState(PurchaseShippingDetailsViewStates::notSelected);
            return;
    }
    viewState(PurchaseShippingDetailsViewStates::selected);
}

void DefaultPurchaseDataCell::setDeliveryMethodToAddressView() {
    if (!purchaseObject || !purchaseObject->shippingDetails) return;
    setUserInteractionEnabled(true);
    setIdentifiers("addressTitle", "addressValueLabel");
    const auto& details = *purchaseObject->shippingDetails;
    dataCellTitle(*label, DataCellDetails::address);
    if (details.deliveryMethod != DeliveryMethods::homeDelivery) {
        dataCellValue(*valueLabel, "");
        viewState(PurchaseShippingDetailsViewStates::unavailable);
        return;
    }
    if (!details.activeAddress) {
        dataCellValue(*valueLabel, "");
        viewState(PurchaseShippingDetailsViewStates::notSelected);
        return;
    }
    const auto root = CustomizationLayer::current();
    const auto data = root ? root->dataCustomizationLayer() : nullptr;
    dataCellValue(*valueLabel, data ? data->getCustomNameFromAddress(*details.activeAddress) : std::string());
    viewState(PurchaseShippingDetailsViewStates::selected);
}

void DefaultPurchaseDataCell::setDeliveryMethodToStoreView() {
    if (!purchaseObject || !purchaseObject->shippingDetails) return;
    setUserInteractionEnabled(true);
    const auto& details = *purchaseObject->shippingDetails;
    const auto method = details.deliveryMethod;
    if (method != DeliveryMethods::pickUpInStore && method != DeliveryMethods::checkOutInStore) {
        dataCellTitle(*label, DataCellDetails::shop);
        dataCellValue(*valueLabel, "");
        viewState(PurchaseShippingDetailsViewStates::unavailable);
        return;
    }
    if (!details.activeShop) {
        dataCellTitle(*label, DataCellDetails::shop);
        dataCellValue(*valueLabel, "");
        viewState(PurchaseShippingDetailsViewStates::notSelected);
        return;
    }
    viewState(PurchaseShippingDetailsViewStates::selected);
    const auto catalogue = db::Database::open();
    if (!catalogue) {
        Utilities::print("Failed to connect to DB");
        return;
    }
    const auto store = catalogue->object<Store>(db::Value(details.activeShop->favoriteStoreID()));
    if (!store) return;
    dataCellTitle(*label, DataCellDetails::shop);
    dataCellValue(*valueLabel, store->storeName());
}

void DefaultPurchaseDataCell::setTimeslot() {
    if (!purchaseObject || !purchaseObject->shippingDetails) return;
    setUserInteractionEnabled(true);
    const auto& details = *purchaseObject->shippingDetails;
    dataCellTitle(*label, DataCellDetails::delivery);
    const auto method = details.deliveryMethod;
    if (method == DeliveryMethods::homeDelivery) setIdentifiers("timeSlotsTitle", "timeSlotsValueLabel");
    if (details.timeslots.empty() || method == DeliveryMethods::none || !details.activeTimeslot) {
        dataCellValue(*valueLabel, "");
        viewState(PurchaseShippingDetailsViewStates::notSelected);
        return;
    }
    viewState(PurchaseShippingDetailsViewStates::selected);
    // The slot as the order screens and the slot cards write it: the weekday in the shopper's
    // language, then the date, then (delivered) the hours.
    const auto& slot = *details.activeTimeslot;
    auto text = DefaultDeliveryCellFrame::dateLineText(slot);
    if (method == DeliveryMethods::homeDelivery) text += ", " + DefaultDeliveryCellFrame::hoursLineText(slot);
    dataCellValue(*valueLabel, text);
}

void DefaultPurchaseDataCell::setCreditCard() {
    if (!purchaseObject) return;
    setUserInteractionEnabled(true);
    setIdentifiers("creditCardTitle", "creditCardValueLabel");
    const auto& card = purchaseObject->creditCard;
    if (!card) {
        dataCellTitle(*label, DataCellDetails::creditCard);
        dataCellValue(*valueLabel, "");
        viewState(PurchaseShippingDetailsViewStates::notSelected);
        return;
    }
    const auto digits = card->lastDigits();
    // A card without its last digits cannot be named: the row stays as it was.
    if (!digits || digits->empty()) return;
    dataCellTitle(*label, DataCellDetails::creditCard);
    dataCellValue(*valueLabel, card->type().value_or("") + " " + *digits);
    viewState(PurchaseShippingDetailsViewStates::selected);
}

void DefaultPurchaseDataCell::setupDigitalTicketView() {
    if (const auto user = Manager::DBGetCurrentUser(true)) {
        using Keys = PurchaseTheme::UserDataCells;
        label->setTextAlignment(ui::TextAlignment::natural);
        ThemeBindings::set_textColor(*label, Keys::labelTextColor);
        ThemeBindings::set_font(*label, Keys::labelTextFont);
        label->setNumberOfLines(0);
        dataCellValue(*label, user->profile() ? user->profile()->email().value_or("") : std::string());
        valueLabel->setTextAlignment(ui::TextAlignment::natural);
        ThemeBindings::set_textColor(*valueLabel, PurchaseTheme::OrderTopSummuryCell::labelsTextColorLeftSide);
        ThemeBindings::set_font(*valueLabel, PurchaseTheme::OrderTopSummuryCell::labelsTextFontLeftSide);
        ThemeBindings::set_text(*valueLabel, PurchaseLocalized::digitalTicketInfo);
    }
    statusImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    ThemeBindings::set_image(*statusImageView, PurchaseTheme::digitalTicketImage);
    statusImageView->setFlipsImageForRightToLeftLayoutDirection(false);
    mainContainer->setAlpha(1);
}

}  // namespace kartova

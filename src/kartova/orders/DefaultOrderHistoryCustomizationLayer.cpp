#include "kartova/orders/DefaultOrderHistoryCustomizationLayer.hpp"

#include "kartova/carts/TimeSlot.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/base/SteppedProgressBar.hpp"
#include "kartova/keys/TextKeysOrderHistory.hpp"
#include "kartova/keys/ThemeKeysOrderHistory.hpp"
#include "kartova/orders/DefaultOrderCustomizationLayer.hpp"
#include "kartova/orders/OrderDates.hpp"
#include "kartova/orders/OrderDetailCells.hpp"
#include "kartova/orders/OrderHistoryAction.hpp"
#include "kartova/orders/OrderStatusSteps.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextLayout.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/views/TableView.hpp"

#include <charconv>
#include <optional>
#include <string>
#include <system_error>

namespace kartova {

using Texts = OrderHistoryLocalization;
using Themes = OrderHistoryThemes;

namespace {

// A section title's frame is as tall as its font's size, less than the font's line: it draws
// its line centred on the frame and whole, as a label that does not clip does, so that the
// descenders are not cut flat.
class SectionTitleLabel : public ui::Label {
public:
    void draw(const ui::Rect& /*rect*/) override {
        const ui::Rect box = bounds();
        const ui::Float line = textRectForBounds({0, 0, box.width(), ui::TextLayout::kUnlimited}, numberOfLines()).height();
        if (line <= box.height()) {
            drawTextInRect(box);
            return;
        }
        drawTextInRect({box.minX(), box.midY() - line / 2, box.width(), line});
    }
};

}  // namespace

DefaultOrderHistoryCustomizationLayer::DefaultOrderHistoryCustomizationLayer() = default;

DefaultOrderHistoryCustomizationLayer::~DefaultOrderHistoryCustomizationLayer() = default;

bool DefaultOrderHistoryCustomizationLayer::shouldUseWhiteBackgroundForOrderDetails() const {
    return ResourceManager::shared().stringBy(Themes::whiteBackgroundForOrderDetails) == "true";
}

void DefaultOrderHistoryCustomizationLayer::registerCells(ui::TableView& tableView) {
    tableView.registerClass<DefaultOrderPopupSummaryCell>(orderSummaryId);
    tableView.registerClass<DefaultOrderHistoryDeliveryCell>(orderDeliveryId);
    tableView.registerClass<DefaultOrderHistoryCommentCell>(orderCommentCellId);
    tableView.registerClass<DefaultOrderProductCell>(orderProductId);
    tableView.registerClass<DefaultOrderHistoryDeliveryStandardCell>(orderDeliveryStandardId);
}

long DefaultOrderHistoryCustomizationLayer::numberOfRowsInSection(long section) const {
    if (section == 3) return orderObject && !orderObject->isInvalidated() ? static_cast<long>(orderObject->products().count()) : 0;
    return 1;
}

std::shared_ptr<ui::TableViewCell> DefaultOrderHistoryCustomizationLayer::cellForItem(ui::TableView& tableView,
                                                                                    const ui::IndexPath& indexPath) {
    switch (indexPath.section) {
        case 1: return cellForDeliverySection(tableView, indexPath);
        case 2: return cellForCommentSection(tableView, indexPath);
        case 3: return cellForProductSection(tableView, indexPath);
        default: return cellForSummarySection(tableView, indexPath);
    }
}

std::shared_ptr<ui::View> DefaultOrderHistoryCustomizationLayer::viewForHeaderInSection(ui::TableView& tableView, long section) {
    if (section == 2 || section > 3) return nullptr;
    return createSectionTitleHeader(tableView, section);
}

double DefaultOrderHistoryCustomizationLayer::heightForHeaderInSection(ui::TableView& /*tableView*/, long /*section*/) {
    return ResourceManager::shared().UIFontBy(Themes::sectionHeaderTextFont).pointSize + 35;
}

double DefaultOrderHistoryCustomizationLayer::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    switch (indexPath.section) {
        // The table has no self-sizing rows: the summary's four lines, and the delivery
        // text's three lines measured at the row's width.
        case 0: return DefaultOrderPopupSummaryCell::rowHeight;
        case 1: {
            ui::Label measure;
            measure.setNumberOfLines(0);
            measure.setFont(ResourceManager::shared().UIFontBy(Themes::DeliveryCell::headerTextFont));
            measure.setText(orderObject && !orderObject->isInvalidated() ? deliveryString(*orderObject) : "\n\n");
            const double width = tableView.frame().size.width * (1 - 0.266);
            return measure.sizeThatFits({width, 10000}).height + 16;
        }
        case 2: return orderObject && !orderObject->isInvalidated() && orderObject->orderComment() ? 40 : 0;
        case 3: return DefaultOrderProductCell::rowHeight;
        default: return 0;
    }
}

std::shared_ptr<ui::TableViewCell> DefaultOrderHistoryCustomizationLayer::cellForCommentSection(ui::TableView& tableView,
                                                                                              const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCell(orderCommentCellId, indexPath);
    if (auto* comment = dynamic_cast<DefaultOrderHistoryCommentCell*>(cell.get()); comment && orderObject) {
        comment->setComment(*orderObject);
    }
    return cell;
}

std::shared_ptr<ui::TableViewCell> DefaultOrderHistoryCustomizationLayer::cellForSummarySection(ui::TableView& tableView,
                                                                                              const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCell(orderSummaryId, indexPath);
    if (auto* summary = dynamic_cast<DefaultOrderPopupSummaryCell*>(cell.get()); summary && orderObject) {
        summary->setData(*orderObject);
    }
    cell->setBackgroundColor(shouldUseWhiteBackgroundForOrderDetails() ? ui::Color::white() : ui::Color::clear());
    return cell;
}

std::string DefaultOrderHistoryCustomizationLayer::getOrderDeliveryTitle() const {
    const auto delivery = orderObject && !orderObject->isInvalidated() ? orderObject->deliveryInfo() : std::nullopt;
    const auto method = delivery ? delivery->method() : std::nullopt;
    return method && *method == "address" ? Texts::shippingDetailsHeader : Texts::pickupStoreHeader;
}

std::pair<std::string, std::string> DefaultOrderHistoryCustomizationLayer::deliveryPlaceAndTime(const Order& order) {
    std::string place;
    std::string time;
    const auto delivery = order.deliveryInfo();
    const auto method = delivery ? delivery->method() : std::nullopt;
    if (method && *method == "address") {
        if (auto address = delivery->address()) place = address->textForFullAddress();
        // The slot in the active language (the slot's own text is always Hebrew).
        if (auto slot = delivery->timeSlot()) time = OrderDates::deliverySlotText(slot->startTime(), slot->endDate());
    } else if (method && *method == "store") {
        if (auto catalogue = db::Database::open()) {
            // The catalogue keeps a store's address as a record: the shopper reads its line.
            if (auto store = catalogue->object<Store>(db::Value(delivery->objectId().value_or("")))) {
                place = Utilities::getAddressFrom(store->storeAddress());
            }
        } else {
            Utilities::print("Failed to connect to DB");
        }
        const auto slot = delivery->timeSlot();
        const auto start = slot ? slot->startTime() : std::nullopt;
        if (start) time = OrderDates::pickupDayText(*start);
    }
    return {place, time};
}

namespace {

// The card's brand as printed on it; the backend's type names are compared exactly.
std::string orderCardBrandName(const std::optional<std::string>& type) {
    if (type == "MasterCard") return "Mastercard";
    if (type == "American") return "American Express";
    if (type == "diners") return "Diners";
    if (type == "IsraCard") return "Isracard";
    if (type && !type->empty() && *type != "Visa" && *type != "visa") return *type;
    return "Visa";
}

}  // namespace

std::string DefaultOrderHistoryCustomizationLayer::cardText(const std::optional<std::string>& type, const std::string& lastDigits) {
    return orderCardBrandName(type) + " \u2022\u2022\u2022\u2022 " + lastDigits;
}

std::string DefaultOrderHistoryCustomizationLayer::paymentText(const Order& order) {
    const auto payment = order.paymentInfo();
    if (!payment) return {};
    auto card = payment->creditCard();
    // A placed order names its card by id: the shopper's saved card of that id.
    if (!card && payment->method() == "creditCard") {
        std::int64_t id = 0;
        const auto objectId = payment->objectId().value_or("");
        const auto [end, error] = std::from_chars(objectId.data(), objectId.data() + objectId.size(), id);
        if (error == std::errc() && end == objectId.data() + objectId.size() && id > 0) {
            if (const auto user = Manager::DBGetCurrentUser(false)) card = user->getCreditCard(id);
        }
    }
    if (card && card->lastDigits() && !card->lastDigits()->empty()) return cardText(card->type(), *card->lastDigits());
    // The key itself is no text for the shopper; the server's own wording is.
    if (payment->method() == "creditCard") return ResourceManager::shared().LocalizedStringBy(Texts::paymentByCard);
    return payment->method();
}

std::string DefaultOrderHistoryCustomizationLayer::deliveryString(const Order& order) const {
    const auto [place, time] = deliveryPlaceAndTime(order);
    return place + "\n" + time + "\n" + paymentText(order);
}

std::shared_ptr<ui::TableViewCell> DefaultOrderHistoryCustomizationLayer::cellForDeliverySection(ui::TableView& tableView,
                                                                                               const ui::IndexPath& indexPath) {
    auto cell = std::static_pointer_cast<DefaultOrderHistoryDeliveryStandardCell>(
        tableView.dequeueReusableCell(orderDeliveryStandardId, indexPath));
    if (!cell->configured) {
        cell->configured = true;
        const double side = tableView.frame().size.width * 0.266 * 0.5;
        cell->margins = {0, side, 0, side};
        cell->setBackgroundColor(shouldUseWhiteBackgroundForOrderDetails() ? ui::Color::white() : ui::Color::clear());
        cell->contentView()->setBackgroundColor(ui::Color::clear());
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::none);
        cell->textLabel->setNumberOfLines(0);
        cell->textLabel->setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
        ThemeBindings::set_font(*cell->textLabel, std::string(Themes::DeliveryCell::headerTextFont));
        ThemeBindings::set_textColor(*cell->textLabel, std::string(Themes::DeliveryCell::headerTextColor));
    }
    if (orderObject && !orderObject->isInvalidated()) cell->textLabel->setText(deliveryString(*orderObject));
    return cell;
}

std::shared_ptr<ui::TableViewCell> DefaultOrderHistoryCustomizationLayer::cellForProductSection(ui::TableView& tableView,
                                                                                              const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCell(orderProductId, indexPath);
    auto* product = dynamic_cast<DefaultOrderProductCell*>(cell.get());
    if (product && orderObject && !orderObject->isInvalidated() && indexPath.item >= 0 &&
        static_cast<std::size_t>(indexPath.item) < orderObject->products().count()) {
        product->setData(orderObject->products()[static_cast<std::size_t>(indexPath.item)]);
    }
    return cell;
}

std::shared_ptr<ui::View> DefaultOrderHistoryCustomizationLayer::createSectionTitleHeader(ui::TableView& tableView, long section) {
    const double width = tableView.frame().size.width;
    const double height = heightForHeaderInSection(tableView, section);
    auto header = ui::View::make<ui::View>(ui::Rect{0, 0, width, height});
    if (section < 3 && shouldUseWhiteBackgroundForOrderDetails()) {
        header->setBackgroundColor(ui::Color::white());
    } else {
        ThemeBindings::setT_backgroundColor(*header, std::string(Themes::backgroundColor));
    }
    auto title = ui::View::make<SectionTitleLabel>();
    title->setAccessibilityIdentifier("OrderHistory_sectionTitle_" + std::to_string(section));
    title->setFont(ResourceManager::shared().UIFontBy(Themes::sectionHeaderTextFont));
    ThemeBindings::set_textColor(*title, std::string(Themes::sectionHeaderTextColor));
    title->setAdjustsFontSizeToFitWidth(true);
    title->setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
    auto& resources = ResourceManager::shared();
    switch (section) {
        case 0: title->setText(resources.LocalizedStringBy(Texts::summaryHeader)); break;
        case 1: title->setText(resources.LocalizedStringBy(getOrderDeliveryTitle())); break;
        case 3: title->setText(resources.LocalizedStringBy(Texts::itemsPurchasedHeader)); break;
        default: break;
    }
    // Leading edge at the card's side inset, so that the title lines up with the rows.
    const double side = width * 0.266 * 0.5;
    title->setFrame({side, 20, width - 2 * side, std::max(0.0, height - 35)});
    header->addSubview(title);
    return header;
}

void DefaultOrderHistoryCustomizationLayer::setData(const Order& order) { orderObject = order; }

namespace {

bool isCancelled(const Order& order) {
    return !order.isInvalidated() && OrderStatusSteps::status(order.orderStatusName()) == ProgressOrderStatus::canceled;
}

std::shared_ptr<DefaultOrderHistoryAction> makeAction(OrderHistoryActionType type, const char* textKey, const char* imageKey) {
    auto action = std::make_shared<DefaultOrderHistoryAction>();
    auto& resources = ResourceManager::shared();
    action->text = resources.LocalizedStringBy(textKey);
    action->image = resources.UIImageBy(imageKey, true);
    action->actionType = std::move(type);
    return action;
}

}  // namespace

std::vector<std::shared_ptr<Action>> DefaultOrderHistoryCustomizationLayer::ableToDeleteOrEditActions() const {
    if (!orderObject) return {};
    std::vector<std::shared_ptr<Action>> actions{addToBasketAction(*orderObject)};
    // A cancelled order can be neither edited nor cancelled again.
    if (!isCancelled(*orderObject)) {
        actions.push_back(editOrderAction(*orderObject));
        if (Manager::defaultsGetBool("modules.cancel_order_enable", DataStorageIdentificators::platform, false)) {
            actions.push_back(cancelOrderAction(*orderObject));
        }
    }
    for (auto& support : getSupportServicesActions()) actions.push_back(support);
    return actions;
}

std::vector<std::shared_ptr<Action>> DefaultOrderHistoryCustomizationLayer::basicOrderActions() const {
    if (!orderObject) return {};
    std::vector<std::shared_ptr<Action>> actions{addToBasketAction(*orderObject)};
    if (ExtractedLogic::platformID() != PlatformId::halvessa) actions.push_back(openRecieptAction(*orderObject));
    for (auto& support : getSupportServicesActions()) actions.push_back(support);
    return actions;
}

std::vector<std::shared_ptr<Action>> DefaultOrderHistoryCustomizationLayer::getSupportServicesActions() const {
    if (ExtractedLogic::platformID() == PlatformId::halvessa) return {chatWithServiceAction()};
    return {callServiceNumberAction()};
}

std::shared_ptr<Action> DefaultOrderHistoryCustomizationLayer::addToBasketAction(const Order& order) {
    return makeAction(OrderHistoryActionType::make(OrderHistoryActionType::Kind::addToBasket, order),
                      Texts::HeaderCell::loadItemsText, Themes::HeaderCell::loadItemsToCartImage);
}

std::shared_ptr<Action> DefaultOrderHistoryCustomizationLayer::editOrderAction(const Order& order) {
    return makeAction(OrderHistoryActionType::make(OrderHistoryActionType::Kind::edit, order), Texts::HeaderCell::editText,
                      Themes::HeaderCell::editOrderImage);
}

std::shared_ptr<Action> DefaultOrderHistoryCustomizationLayer::cancelOrderAction(const Order& order) {
    auto action = makeAction(OrderHistoryActionType::make(OrderHistoryActionType::Kind::cancel, order),
                             Texts::HeaderCell::deleteText, Themes::HeaderCell::cancelOrderImage);
    action->confirmationType = ActionConfirmationType::binaryConfirmation(
        ResourceManager::shared().LocalizedStringBy(Texts::ActionConfirmationView::titleText));
    return action;
}

std::shared_ptr<Action> DefaultOrderHistoryCustomizationLayer::openRecieptAction(const Order& order) {
    return makeAction(OrderHistoryActionType::make(OrderHistoryActionType::Kind::openReciept, order),
                      Texts::HeaderCell::receiptText, Themes::HeaderCell::receiptOrderImage);
}

std::shared_ptr<Action> DefaultOrderHistoryCustomizationLayer::chatWithServiceAction() {
    return makeAction(OrderHistoryActionType::make(OrderHistoryActionType::Kind::chatService), Texts::HeaderCell::writeToServiceText,
                      Themes::HeaderCell::chatContactServiceImage);
}

std::shared_ptr<Action> DefaultOrderHistoryCustomizationLayer::callServiceNumberAction() {
    return makeAction(OrderHistoryActionType::make(OrderHistoryActionType::Kind::callServiceNumber),
                      Texts::HeaderCell::contactServiceText, Themes::HeaderCell::phoneContactServiceImage);
}

void DefaultOrderHistoryCustomizationLayer::executeWithConfirmation(const std::shared_ptr<Action>& action, ui::View& view,
                                                                    const ui::Rect& rect,
                                                                    std::function<void(ConfirmationState)> completion) {
    auto orderAction = std::dynamic_pointer_cast<OrderHistoryAction>(action);
    if (!orderAction || orderAction->confirmationType.kind != ActionConfirmationType::Kind::binaryConfirmation) return;
    // Views are made on the main thread, the layer perhaps before it: the bubble on first use.
    if (!confirmationPopTip) confirmationPopTip = ui::View::make<ConfirmationPopTip>();
    std::weak_ptr<ConfirmationPopTip> weakTip = confirmationPopTip;
    confirmationPopTip->show(
        orderAction->confirmationType.text, ui::PopTipView::Direction::down, view, rect,
        [orderAction, completion, weakTip](ConfirmationPopTip&, ConfirmationState state) {
            if (completion) completion(state);
            if (state != ConfirmationState::confirming) return;
            orderAction->executeWithConfirmation([orderAction, completion, weakTip](bool success) {
                auto tip = weakTip.lock();
                if (!tip) return;
                if (success) {
                    tip->hide(false);
                    if (completion) completion(ConfirmationState::confirmed);
                    return;
                }
                if (completion) completion(ConfirmationState::confirmed);
                if (orderAction->actionType.kind == OrderHistoryActionType::Kind::cancel) {
                    tip->stopLoading(ResourceManager::shared().LocalizedStringBy(Texts::HeaderCell::orderCancelErrorText));
                } else {
                    tip->hide(false);
                }
                Utilities::delay(3.0, [weakTip] {
                    if (auto later = weakTip.lock()) later->hide(false);
                });
            });
        });
}

std::shared_ptr<const ui::Image> DefaultOrderHistoryCustomizationLayer::progressImage(int index, SteppedProgressBar& progressBar) {
    if (!orderObject || orderObject->isInvalidated()) return nullptr;
    if (OrderStatusSteps::status(orderObject->orderStatusName()) == ProgressOrderStatus::canceled &&
        progressBar.numberOfPoints() != 1) {
        progressBar.setNumberOfPoints(1);
    }
    auto layer = DefaultOrderCustomizationLayer::active();
    return layer ? layer->progressImage(index, *orderObject) : nullptr;
}

int DefaultOrderHistoryCustomizationLayer::orderHistoryModalPresentationStyle() const {
    const auto text = ResourceManager::shared().stringBy(Themes::modalPresentationStyle);
    int value = 0;
    auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || ptr != text.data() + text.size()) return 0;
    return value;
}

}  // namespace kartova

#include "kartova/checkout/DefaultPurchaseHeaderSummuryViewCustomLayer.hpp"

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutManager.hpp"
#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"
#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/checkout/Purchase.hpp"
#include "kartova/checkout/views/DefaultPurchaseHeaderSummuryView.hpp"
#include "kartova/checkout/views/DefaultPurchaseSummuryPromoCell.hpp"
#include "ui/core/IndexPath.hpp"
#include "ui/views/TableView.hpp"

#include <nlohmann/json.hpp>


namespace kartova {
namespace {

std::shared_ptr<DefaultCheckoutViewCustomLayer> summaryCardCheckoutLayer() {
    const auto purchase = DefaultPurchaseCustomizationLayer::current();
    return purchase ? purchase->checkoutLayer : nullptr;
}

// A value as the shopper reads it: a text unchanged, a number in its shortest decimal form
// (a whole amount keeps one decimal), anything else nothing.
std::string summaryCardValueText(const Json& params, const std::string& key) {
    const auto found = params.find(key);
    if (found == params.end()) return "";
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number_integer()) return std::to_string(found->get<std::int64_t>());
    if (found->is_number()) return decimalText(found->get<double>());
    return "";
}

}  // namespace

DefaultPurchaseHeaderSummuryViewCustomLayer::DefaultPurchaseHeaderSummuryViewCustomLayer(std::string xibName)
    : xibName(std::move(xibName)) {}

std::shared_ptr<DefaultCheckoutDataModel> DefaultPurchaseHeaderSummuryViewCustomLayer::purchaseObject() const {
    return DefaultCheckoutManager::manager().current();
}

std::int64_t DefaultPurchaseHeaderSummuryViewCustomLayer::itemsCount(const DefaultCheckoutDataModel& purchase) {
    if (!purchase.allProducts) return 0;
    std::int64_t count = 0;
    for (const auto& product : purchase.allProducts->filter("isProblematic == false")) count += product.orderedCount();
    return count;
}

std::int64_t DefaultPurchaseHeaderSummuryViewCustomLayer::productsQty() const { return itemsCount(*purchaseObject()); }

void DefaultPurchaseHeaderSummuryViewCustomLayer::setData(bool isSummury) {
    const auto card = controll.lock();
    if (!card) return;
    card->setItemsCountLabel(productsQty());
    card->reloadPriceData();
    for (long row = 0; row < 3; ++row) card->clearGiftCardUI(row);
    const auto cards = getGiftCards();
    for (std::size_t position = 0; position < cards.size(); ++position) {
        card->addGiftCard(static_cast<long>(position), cards[position]);
    }
    card->reloadPromotions();
    if (isSummury) card->summuryState();
}

void DefaultPurchaseHeaderSummuryViewCustomLayer::registerPromoCell() {
    const auto card = controll.lock();
    if (!card || !card->discountInfoTableView) return;
    DefaultPurchaseSummuryPromoCell::registerNib();
    card->discountInfoTableView->registerNib(xibName, xibName);
}

ui::Float DefaultPurchaseHeaderSummuryViewCustomLayer::getPromoTableViewContentHeight() const {
    return static_cast<ui::Float>(purchaseObject()->promos.size()) * promoRowHeight + 8;
}

void DefaultPurchaseHeaderSummuryViewCustomLayer::tapGiftCardLink() {
    const auto layer = summaryCardCheckoutLayer();
    if (!layer) return;
    std::weak_ptr<DefaultCheckoutViewCustomLayer> weak = layer;
    layer->showHideGiftCardView(false, [weak] {
        if (const auto strong = weak.lock()) strong->giftCardBecomeFirstResponder();
    });
}

void DefaultPurchaseHeaderSummuryViewCustomLayer::tapMembershipLink() {
    const auto layer = summaryCardCheckoutLayer();
    if (!layer) return;
    std::weak_ptr<DefaultCheckoutViewCustomLayer> weak = layer;
    layer->showHideLoyaltyCardView(false, [weak] {
        if (const auto strong = weak.lock()) strong->loyaltyCardBecomeFirstResponder();
    });
}

long DefaultPurchaseHeaderSummuryViewCustomLayer::numberOfSections(ui::TableView&) const { return 1; }

long DefaultPurchaseHeaderSummuryViewCustomLayer::numberOfRowsInSection(long, ui::TableView&) const {
    return static_cast<long>(purchaseObject()->promos.size());
}

std::shared_ptr<ui::TableViewCell> DefaultPurchaseHeaderSummuryViewCustomLayer::cellForRow(
    ui::TableView& tableView, const ui::IndexPath& indexPath) const {
    const auto purchase = purchaseObject();
    std::shared_ptr<ui::TableViewCell> dequeued;
    try {
        dequeued = tableView.dequeueReusableCell(DefaultPurchaseSummuryPromoCell::reuseIdentifier, indexPath);
    } catch (const std::invalid_argument&) {
        dequeued = nullptr;
    }
    const auto row = static_cast<std::size_t>(indexPath.row());
    if (auto cell = std::dynamic_pointer_cast<DefaultPurchaseSummuryPromoCell>(dequeued); cell && row < purchase->promos.size()) {
        cell->setData(purchase->promos[row]);
        return cell;
    }
    return ui::View::make<ui::TableViewCell>();
}

ui::Float DefaultPurchaseHeaderSummuryViewCustomLayer::heightForRow(const ui::IndexPath&) const { return promoRowHeight; }

std::vector<Json> DefaultPurchaseHeaderSummuryViewCustomLayer::getGiftCards() const {
    std::vector<Json> cards;
    for (const auto& card : purchaseObject()->giftCards) cards.push_back(card.getParameters());
    return cards;
}

std::string DefaultPurchaseHeaderSummuryViewCustomLayer::giftCardLabelText(const Json& params) const {
    const auto purchase = purchaseObject();
    if (purchase->giftCards.empty()) return "";
    // The key names come from the first card, whichever card `params` describes.
    const auto& first = purchase->giftCards.front();
    return "Gift card " + summaryCardValueText(params, first.numberKey) + " " +
           summaryCardValueText(params, first.leftAmountKey) + " left";
}

std::string DefaultPurchaseHeaderSummuryViewCustomLayer::giftCardValueLabelText(const Json& params) const {
    const auto purchase = purchaseObject();
    if (purchase->giftCards.empty()) return "";
    const auto found = params.find(purchase->giftCards.front().usedAmountKey);
    return found != params.end() && found->is_string() ? found->get<std::string>() : std::string();
}

void DefaultPurchaseHeaderSummuryViewCustomLayer::removeGiftCard(long tag) {
    if (const auto layer = summaryCardCheckoutLayer()) layer->removeGiftCard(tag);
}

}  // namespace kartova

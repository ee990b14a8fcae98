#include "kartova/checkout/views/PurchaseHeaderSummuryView.hpp"

#include "kartova/carts/ItemsCount.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"

#include "kartova/checkout/DefaultCheckoutPriceObject.hpp"
#include "kartova/checkout/views/PurchaseSummuryPromoCell.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/TextKeysOrderHistory.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ActivityIndicatorView.hpp"
#include "ui/controls/Button.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Bidi.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <any>
#include <cmath>

namespace kartova {
namespace {

using PanelKeys = PurchaseTheme::OrderTopSummuryCell;
using PanelTexts = PurchaseLocalized::CheckOutCell;

std::shared_ptr<ui::View> buildHistoryPanelNib(std::any&) {
    auto panel = ui::View::make<PurchaseHeaderSummuryView>();
    PurchaseSummaryCardView::buildOutlets(*panel, PurchaseHeaderSummuryView::nibName);
    return panel;
}

void historyPanelStyle(ui::Label& label, const char* font, const char* colour, ui::TextAlignment alignment) {
    ThemeBindings::set_font(label, font);
    ThemeBindings::set_textColor(label, colour);
    label.setTextAlignment(alignment);
}

ui::AttributedString historyPanelLink(const char* key) {
    auto& resources = ResourceManager::shared();
    ui::TextAttributes attributes;
    attributes.font = resources.UIFontBy(PanelKeys::discountButtonTextFont);
    attributes.foregroundColor = resources.UIColorBy(PanelKeys::discountButtonTextColor);
    attributes.underlineStyle = ui::UnderlineStyle::single;
    return ui::AttributedString(resources.LocalizedStringBy(key), attributes);
}

// An amount as the application writes every amount; a purchase made in another currency keeps
// its own symbol in the same place.
std::string historyPanelAmount(const std::string& symbol, const std::string& amount) {
    const auto text = KovaPriceView::priceText(amount);
    const auto platform = PlatformCurrencySymbol();
    if (symbol.empty() || symbol == platform || platform.empty()) return text;
    const auto at = text.find(platform);
    return at == std::string::npos ? text : text.substr(0, at) + symbol + text.substr(at + platform.size());
}

// A sum taken off the items (a discount, a gift card's part): the amount with a minus before it,
// whichever sign the record gives it; nothing off reads as a plain zero amount.
std::string historyPanelDeduction(const std::string& symbol, double amount) {
    const auto off = std::fabs(amount);
    const auto text = historyPanelAmount(symbol, DefaultCheckoutPriceObject::money(off));
    if (DefaultCheckoutPriceObject::money(off) == "0.00") return text;
    // A line without letters reads right to left in Hebrew, which would put the minus after the
    // amount: a left-to-right mark keeps it in front.
    return (Utilities::isRTL() ? "\u200E-" : "-") + text;
}

std::string historyPanelDeduction(const std::string& symbol, const std::string& amount) {
    const auto value = DefaultCheckoutPriceObject::number(amount);
    return value ? historyPanelDeduction(symbol, *value) : historyPanelAmount(symbol, amount);
}

}  // namespace

PurchaseHeaderSummuryView::~PurchaseHeaderSummuryView() {
    *alive_ = false;
    if (discountInfoTableView) {
        discountInfoTableView->setDataSource(nullptr);
        discountInfoTableView->setDelegate(nullptr);
    }
}

void PurchaseHeaderSummuryView::registerNib(ui::ScreenRegistry& registry) {
    if (!registry.hasNib(nibName)) registry.registerNib(nibName, buildHistoryPanelNib);
    PurchaseSummuryPromoCell::registerNib(registry);
}

std::shared_ptr<PurchaseHeaderSummuryView> PurchaseHeaderSummuryView::initSummuryView(
    std::optional<AnalyticsContext> analyticsContext) {
    auto& registry = ui::ScreenRegistry::shared();
    registerNib(registry);
    auto panel = registry.loadNib<PurchaseHeaderSummuryView>(nibName);
    if (panel) panel->analyticsContext = analyticsContext;
    return panel;
}

void PurchaseHeaderSummuryView::awakeFromNib() {
    ui::View::awakeFromNib();
    using K = PanelKeys;
    using T = PanelTexts;
    const auto left = ui::TextAlignment::left;
    const auto right = ui::TextAlignment::right;
    setBackgroundColor(ui::Color::white());
    ViewExtensions::setCardView(*this, 5, 2, {0.5, 1.0}, 0.35f, ui::Color::black());
    historyPanelStyle(*headerLabel, K::summuryLabelTextFont, K::summuryLabelTextColor, left);
    ThemeBindings::set_text(*headerLabel, T::summuryLabelText);
    historyPanelStyle(*itemsCountLabel, K::itemsTextFont, K::itemsTextColor, right);
    setupItemsLabel(-1);
    for (auto* title : {priceLabel.get(), discountLabel.get(), giftCard1Label.get(), giftCard2Label.get(),
                        giftCard3Label.get(), deliveryLabel.get()}) {
        historyPanelStyle(*title, K::labelsTextFontLeftSide, K::labelsTextColorLeftSide, left);
    }
    for (auto* value : {priceValueLabel.get(), discountValueLabel.get(), giftCard1ValueLabel.get(),
                        giftCard2ValueLabel.get(), giftCard3ValueLabel.get(), deliveryValueLabel.get()}) {
        historyPanelStyle(*value, K::labelsTextFontRightSide, K::labelsTextColorLeftSide, right);
        value->setText(std::string("0.00"));
    }
    ThemeBindings::set_text(*priceLabel, T::priceLabel);
    ThemeBindings::set_text(*discountLabel, T::discountLabel);
    ThemeBindings::set_text(*deliveryLabel, T::deliveryLabel);
    for (auto* hidden : std::vector<ui::View*>{totalIndicator.get(), priceIndicator.get(), discountIndicator.get(),
                                               highVATIndicator.get(), lowVATIndicator.get(), deliveryIndicator.get(),
                                               giftCard1Container.get(), giftCard2Container.get(),
                                               giftCard3Container.get(), discountInfoView.get(), deliveryInfoView.get()}) {
        hidden->setHidden(true);
    }
    // The border colour is looked up once.
    const auto border = ResourceManager::shared().UIColorBy(K::bordersColor);
    topBorderView->setBackgroundColor(border);
    bottomBorderView->setBackgroundColor(border);
    topBorderHeight = 2;
    bottomBorderHeight = 2;

    std::weak_ptr<bool> alive = alive_;
    const auto action = [this, alive](void (PurchaseHeaderSummuryView::*method)()) {
        return [this, alive, method](ui::Control&) {
            if (alive.lock()) (this->*method)();
        };
    };
    styleInfoButtons(ResourceManager::shared().UIColorBy(K::discountButtonTextColor));
    deliveryInfoButton->addTarget(this, action(&PurchaseHeaderSummuryView::tapInfoDeliveryButton), ui::touchUpInside);
    discountInfoButton->addTarget(this, action(&PurchaseHeaderSummuryView::tapInfoDiscountButton), ui::touchUpInside);
    discountInfoButton->setHidden(true);

    giftCardButton->setAttributedTitle(historyPanelLink(T::discountButton), ui::controlStateNormal);
    giftCardButton->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::left);
    giftCardButton->addTarget(this, action(&PurchaseHeaderSummuryView::tapDiscountButton), ui::touchUpInside);
    // Gift cards are typed in only where the platform offers coupon entry.
    if (!Manager::defaultsGetBool(Platform::Modules::K_CouponTextInput_Support, DataStorageIdentificators::platform, false)) {
        giftCardButton->setAlpha(0);
    }
    membershipButton->setAttributedTitle(historyPanelLink(T::attachMembershipCard), ui::controlStateNormal);
    membershipButton->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::left);
    membershipButton->setContentVerticalAlignment(ui::ContentVerticalAlignment::bottom);
    membershipButton->addTarget(this, action(&PurchaseHeaderSummuryView::tapAttachCardButton), ui::touchUpInside);
    membershipButton->setAlpha(0);

    totalIndicator->setHidden(true);
    historyPanelStyle(*totalValueLabel, K::totalPriceTextFont, K::totalPriceTextColor, right);
    totalValueLabel->setText(std::string("0.00"));
    historyPanelStyle(*totalLabel, K::totalPriceTextFont, K::totalPriceTextColor, left);
    ThemeBindings::set_text(*totalLabel, T::totalLabel);

    historyPanelStyle(*loyaltyPointsLabel, K::smallLabelsTextFont, K::smallLabelsTextColor, left);
    ThemeBindings::set_text(*loyaltyPointsLabel, T::couldEarnPoints);
    historyPanelStyle(*loyaltyPointsValueLabel, K::smallLabelsTextFont, K::smallLabelsTextColor, right);
    loyaltyPointsValueLabel->setText(std::string("0 points"));

    for (const auto& [title, value, key] : {std::tuple{lowVATLabel, lowVATValueLabel, T::lowVAT},
                                            std::tuple{highVATLabel, highVATValueLabel, T::highVAT}}) {
        ThemeBindings::set_text(*title, key);
        historyPanelStyle(*title, K::smallestLabelsTextFont, K::smallestLabelsTextColor, left);
        historyPanelStyle(*value, K::smallestLabelsTextFont, K::smallestLabelsTextColor, right);
        value->setText(std::string("0.00"));
    }

    const std::array<void (PurchaseHeaderSummuryView::*)(), 3> removals{&PurchaseHeaderSummuryView::removeGiftCard1,
                                                                         &PurchaseHeaderSummuryView::removeGiftCard2,
                                                                         &PurchaseHeaderSummuryView::removeGiftCard3};
    const std::array<ui::Button*, 3> removeButtons{giftCard1DeleteButton.get(), giftCard2DeleteButton.get(),
                                                   giftCard3DeleteButton.get()};
    for (std::size_t row = 0; row < 3; ++row) {
        removeButtons[row]->setImage(Utilities::getImage("Velmstad_X"), ui::controlStateNormal);
        removeButtons[row]->addTarget(this, action(removals[row]), ui::touchUpInside);
    }

    historyPanelStyle(*deliveryInfoView, K::smallLabelsTextFont, K::smallLabelsTextColor, ui::TextAlignment::center);
    deliveryInfoView->setNumberOfLines(2);
    ThemeBindings::set_text(*deliveryInfoView, T::deliveryInfo);

    discountInfoTableView->setDataSource(this);
    discountInfoTableView->setDelegate(this);
    discountInfoTableView->registerNib(PurchaseSummuryPromoCell::reuseIdentifier, PurchaseSummuryPromoCell::reuseIdentifier);
    ui::setAccessibilityIdentifiers(*this);
}

void PurchaseHeaderSummuryView::setupItemsLabel(std::int64_t count) {
    const auto shown = count == -1 ? productsQty : count;
    ThemeBindings::_setText(*itemsCountLabel, std::to_string(shown) + " %@", {PanelTexts::items});
}

void PurchaseHeaderSummuryView::setData(const Purchase& purchase) {
    purchaseObject = purchase;
    productsQty = 0;
    // One connection for every line: a lookup alone opened the catalogue anew each time.
    const auto catalogue = db::Database::open();
    for (const auto& line : purchase.products) {
        productsQty += ItemsCount::ofLine(line.productId(), line.quantity(), catalogue.get());
    }
    setupItemsLabel(-1);
    if (purchase.prices) {
        const auto& prices = *purchase.prices;
        const auto money = [&](double amount) {
            return historyPanelAmount(purchase.currencySymbol, DefaultCheckoutPriceObject::money(amount));
        };
        priceValueLabel->setText(money(prices.total));
        discountValueLabel->setText(historyPanelDeduction(purchase.currencySymbol, prices.discount));
        deliveryValueLabel->setText(money(prices.delivery));
        totalValueLabel->setText(money(prices.final));
        lowVATValueLabel->setText(money(prices.lowVAT));
        highVATValueLabel->setText(money(prices.highVAT));
        // The count and the word for points, in the shopper's language (the order history's).
        ThemeBindings::_setText(*loyaltyPointsValueLabel, std::to_string(prices.points) + " %@",
                                {OrderHistoryLocalization::SummaryCell::points});
    }
    // Each caption's tag is its card's position in the purchase.
    const auto rows = giftCardRows();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const bool shown = row < purchase.giftCards.size();
        giftCardHiddenFlag(static_cast<long>(row)) = !shown;
        rows[row].container->setHidden(!shown);
        rows[row].title->setTag(static_cast<long>(row));
        if (!shown) continue;
        const auto& card = purchase.giftCards[row];
        // The number keeps its groups' order inside a right-to-left caption.
        rows[row].title->setText(ResourceManager::shared().LocalizedStringBy(PurchaseLocalized::addGiftCardHeader) + " " +
                                 ui::leftToRightIsolate(card.cardNumber));
        rows[row].value->setText(historyPanelDeduction(purchase.currencySymbol, card.usedAmount));
    }
    discountInfoButton->setHidden(purchase.promos.empty());
    discountInfoTableView->reloadData();
    setNeedsLayout();
}

void PurchaseHeaderSummuryView::setData(const Order& order) {
    orderObject = order;
    productsQty = 0;
    for (const auto& product : order.products()) productsQty += ItemsCount::ofOrderLine(product);
    setupItemsLabel(-1);
    if (const auto summary = order.summaryPrice()) {
        const auto symbol = PlatformCurrencySymbol();
        priceValueLabel->setText(historyPanelAmount(symbol, summary->totalPrice()));
        discountValueLabel->setText(historyPanelDeduction(symbol, summary->discount()));
        deliveryValueLabel->setText(historyPanelAmount(symbol, summary->delivery()));
        totalValueLabel->setText(historyPanelAmount(symbol, summary->finalPrice()));
    }
    for (long row = 0; row < 3; ++row) {
        giftCardHiddenFlag(row) = true;
        giftCardRows()[static_cast<std::size_t>(row)].container->setHidden(true);
    }
    setNeedsLayout();
}

bool& PurchaseHeaderSummuryView::giftCardHiddenFlag(long row) {
    return row == 0 ? isGiftCard1Hidden : row == 1 ? isGiftCard2Hidden : isGiftCard3Hidden;
}

void PurchaseHeaderSummuryView::removeGiftCard(long row) {
    const auto gift = giftCardRows()[static_cast<std::size_t>(row)];
    giftCardHiddenFlag(row) = true;
    gift.container->setHidden(true);
    if (const auto receiver = delegate.lock()) receiver->didRemoveGiftCard(std::to_string(gift.title->tag()));
    gift.title->setText(std::string());
    gift.value->setText(std::string());
    setNeedsLayout();
}

void PurchaseHeaderSummuryView::tapInfoDeliveryButton() {
    isDeliveryContainderHidden = !isDeliveryContainderHidden;
    deliveryInfoView->setHidden(isDeliveryContainderHidden);
    setNeedsLayout();
    if (const auto receiver = delegate.lock()) receiver->didTapInfoDeliveryButton();
}

void PurchaseHeaderSummuryView::tapInfoDiscountButton() {
    if (!purchaseObject || purchaseObject->promos.empty()) return;
    isPromoContainerHidden = !isPromoContainerHidden;
    discountInfoView->setHidden(isPromoContainerHidden);
    setNeedsLayout();
    if (const auto receiver = delegate.lock()) receiver->didTapInfoDiscountButton();
}

void PurchaseHeaderSummuryView::tapDiscountButton() {
    if (const auto receiver = delegate.lock()) receiver->didTapDiscountButton();
}

void PurchaseHeaderSummuryView::tapAttachCardButton() {
    if (const auto receiver = delegate.lock()) receiver->didTapAttachCardButton();
}

ui::Float PurchaseHeaderSummuryView::promotionsPanelHeight() const {
    return static_cast<ui::Float>(purchaseObject ? purchaseObject->promos.size() : 0) * promoRowHeight + 8;
}

long PurchaseHeaderSummuryView::numberOfSections(ui::TableView&) { return 1; }

long PurchaseHeaderSummuryView::numberOfRowsInSection(ui::TableView&, long) {
    return purchaseObject ? static_cast<long>(purchaseObject->promos.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> PurchaseHeaderSummuryView::cellForRowAt(ui::TableView& tableView,
                                                                         const ui::IndexPath& indexPath) {
    std::shared_ptr<ui::TableViewCell> dequeued;
    try {
        dequeued = tableView.dequeueReusableCell(PurchaseSummuryPromoCell::reuseIdentifier, indexPath);
    } catch (const std::invalid_argument&) {
        dequeued = nullptr;
    }
    const auto row = static_cast<std::size_t>(indexPath.row());
    if (auto cell = std::dynamic_pointer_cast<PurchaseSummuryPromoCell>(dequeued);
        cell && purchaseObject && row < purchaseObject->promos.size()) {
        cell->setData(purchaseObject->promos[row]);
        return cell;
    }
    return ui::View::make<ui::TableViewCell>();
}

std::optional<ui::Float> PurchaseHeaderSummuryView::heightForRowAt(ui::TableView&, const ui::IndexPath&) {
    return promoRowHeight;
}

}  // namespace kartova

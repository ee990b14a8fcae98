#include "retailers/brenmoor/checkout/BrenmoorPurchaseHeaderSummaryView.hpp"

#include "kartova/carts/ItemsCount.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutManager.hpp"
#include "kartova/checkout/DefaultCheckoutPriceObject.hpp"
#include "kartova/checkout/views/CheckoutHeaderScreens.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/elements/base/DotsIndicatorView.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <algorithm>

namespace kartova {
namespace {

using Keys = PurchaseTheme::OrderTopSummuryCell;
using Texts = PurchaseLocalized::CheckOutCell;

constexpr const char* amountPlaceholder = "0.00";
// Shown nowhere; kept in the card as Brenmoor wrote it.
constexpr const char* discountInfoSentence = "\u05D4\u05E0\u05D7\u05EA \u05D4\u05DE\u05D5\u05E2\u05D3\u05D5\u05DF \u05D1\u05E7\u05E0\u05D9\u05D5\u05EA \u05DE\u05E2\u05DC 200 ";

std::shared_ptr<ui::View> buildBrenmoorHeaderSummaryNib(std::any&) {
    auto card = ui::View::make<BrenmoorPurchaseHeaderSummaryView>();
    const auto label = [&card] {
        auto made = ui::View::make<ui::Label>();
        card->addSubview(made);
        return made;
    };
    const auto view = [&card]<typename T>(std::shared_ptr<T>& slot) {
        slot = ui::View::make<T>(ui::Rect{0, 0, 44, 22});
        card->addSubview(slot);
    };
    card->titleLabel = label();
    card->itemsCountLabel = label();
    view(card->topSeparatorView);
    card->priceTitleLabel = label();
    card->priceValueLabel = label();
    card->discountTitleLabel = label();
    card->discountValueLabel = label();
    card->deliveryTitleLabel = label();
    card->deliveryValueLabel = label();
    card->totalTitleLabel = label();
    card->totalValueLabel = label();
    view(card->bottomSeparatorView);
    card->discountTotalInfo = label();
    view(card->dotsIndicatorView1);
    view(card->dotsIndicatorView2);
    view(card->dotsIndicatorView3);
    view(card->dotsIndicatorView4);
    return card;
}

}  // namespace

BrenmoorPurchaseHeaderSummaryView::BrenmoorPurchaseHeaderSummaryView() = default;

void BrenmoorPurchaseHeaderSummaryView::registerNib(ui::ScreenRegistry& registry) {
    // Replaces the SDK's generic block under the same name.
    registry.registerNib(nibName, buildBrenmoorHeaderSummaryNib);
}

std::shared_ptr<BrenmoorPurchaseHeaderSummaryView> BrenmoorPurchaseHeaderSummaryView::initializeView() {
    auto& registry = ui::ScreenRegistry::shared();
    registerNib(registry);
    return registry.loadNib<BrenmoorPurchaseHeaderSummaryView>(nibName);
}

void BrenmoorPurchaseHeaderSummaryView::awakeFromNib() {
    CheckoutAmountsView::awakeFromNib();
    setupUI();
    showActivityIndicators();
}

void BrenmoorPurchaseHeaderSummaryView::setupUI() {
    setBackgroundColor(ui::Color::white());
    ViewExtensions::setCardView(*this, 0, 3.5, {0, 0}, 0.25f, ui::Color::lightGray().withAlpha(0.8));
    setupTitleLabel();
    setupItemsCountLabel();
    setupTitleLabels();
    setupValueLabels();
    setupTotalRightLabel();
    setupTotalLeftLabel();
    setupSeparatorViews();
    setupDiscountInfoLabel();
    setupActivityIndicators();
    KARTOVA_OUTLET(titleLabel);
    KARTOVA_OUTLET(itemsCountLabel);
    KARTOVA_OUTLET(topSeparatorView);
    KARTOVA_OUTLET(priceTitleLabel);
    KARTOVA_OUTLET(priceValueLabel);
    KARTOVA_OUTLET(discountTitleLabel);
    KARTOVA_OUTLET(discountValueLabel);
    KARTOVA_OUTLET(deliveryTitleLabel);
    KARTOVA_OUTLET(deliveryValueLabel);
    KARTOVA_OUTLET(totalTitleLabel);
    KARTOVA_OUTLET(totalValueLabel);
    KARTOVA_OUTLET(bottomSeparatorView);
    KARTOVA_OUTLET(discountTotalInfo);
    KARTOVA_OUTLET(dotsIndicatorView1);
    KARTOVA_OUTLET(dotsIndicatorView2);
    KARTOVA_OUTLET(dotsIndicatorView3);
    KARTOVA_OUTLET(dotsIndicatorView4);
    ui::setAccessibilityIdentifiers(*this);
}

void BrenmoorPurchaseHeaderSummaryView::setupTitleLabel() {
    if (!titleLabel) return;
    ThemeBindings::set_textColor(*titleLabel, Keys::summuryLabelTextColor);
    ThemeBindings::set_font(*titleLabel, Keys::summuryLabelTextFont);
    ThemeBindings::set_text(*titleLabel, Texts::summuryLabelText);
}

void BrenmoorPurchaseHeaderSummaryView::setupItemsCountLabel() {
    if (!itemsCountLabel) return;
    ThemeBindings::set_textColor(*itemsCountLabel, Keys::itemsTextColor);
    ThemeBindings::set_font(*itemsCountLabel, Keys::itemsTextFont);
}

void BrenmoorPurchaseHeaderSummaryView::setupTitleLabels() {
    const std::pair<ui::Label*, const char*> rows[] = {{priceTitleLabel.get(), Texts::priceLabel},
                                                       {discountTitleLabel.get(), Texts::discountLabel},
                                                       {deliveryTitleLabel.get(), Texts::deliveryLabel}};
    for (const auto& [title, text] : rows) {
        if (!title) continue;
        ThemeBindings::set_font(*title, Keys::labelsTextFontLeftSide);
        ThemeBindings::set_textColor(*title, Keys::labelsTextColorLeftSide);
        ThemeBindings::set_text(*title, text);
    }
}

void BrenmoorPurchaseHeaderSummaryView::setupValueLabels() {
    for (auto* value : {priceValueLabel.get(), discountValueLabel.get(), deliveryValueLabel.get()}) {
        if (!value) continue;
        ThemeBindings::set_font(*value, Keys::labelsTextFontRightSide);
        ThemeBindings::set_textColor(*value, Keys::labelsTextColorLeftSide);
        value->setText(std::string(amountPlaceholder));
        // An amount reads as written ("₪ 152.07") in every language: the symbol stays before the
        // digits, as every amount of the application writes it.
        value->setSemanticContentAttribute(ui::SemanticContentAttribute::forceLeftToRight);
    }
}

void BrenmoorPurchaseHeaderSummaryView::setupTotalRightLabel() {
    if (!totalTitleLabel) return;
    ThemeBindings::set_font(*totalTitleLabel, Keys::totalPriceTextFont);
    ThemeBindings::set_textColor(*totalTitleLabel, Keys::totalPriceTextColor);
    ThemeBindings::set_text(*totalTitleLabel, Texts::totalLabel);
}

void BrenmoorPurchaseHeaderSummaryView::setupTotalLeftLabel() {
    if (!totalValueLabel) return;
    ThemeBindings::set_font(*totalValueLabel, Keys::totalPriceTextFont);
    ThemeBindings::set_textColor(*totalValueLabel, Keys::totalPriceTextColor);
    totalValueLabel->setText(std::string(amountPlaceholder));
    totalValueLabel->setAdjustsFontSizeToFitWidth(true);
    totalValueLabel->setSemanticContentAttribute(ui::SemanticContentAttribute::forceLeftToRight);
}

void BrenmoorPurchaseHeaderSummaryView::setupSeparatorViews() {
    for (auto* separator : {topSeparatorView.get(), bottomSeparatorView.get()}) {
        if (separator) ThemeBindings::setT_backgroundColor(*separator, Keys::bordersColor);
    }
}

void BrenmoorPurchaseHeaderSummaryView::setupDiscountInfoLabel() {
    if (!discountTotalInfo) return;
    discountTotalInfo->setHidden(true);
    ThemeBindings::set_font(*discountTotalInfo, Keys::discountInfoLabelTextFont);
    ThemeBindings::set_textColor(*discountTotalInfo, Keys::discountInfoLabelTextColor);
    discountTotalInfo->setText(std::string(discountInfoSentence) + PlatformCurrencySymbol());
}

void BrenmoorPurchaseHeaderSummaryView::setupActivityIndicators() {
    for (auto* dots : indicators()) {
        if (!dots) continue;
        dots->setTintColor(ui::Color::lightGray());
        dots->padding = 0;
    }
}

std::array<DotsIndicatorView*, 4> BrenmoorPurchaseHeaderSummaryView::indicators() const {
    return {dotsIndicatorView1.get(), dotsIndicatorView2.get(), dotsIndicatorView3.get(), dotsIndicatorView4.get()};
}

void BrenmoorPurchaseHeaderSummaryView::showActivityIndicators() {
    for (auto* dots : indicators()) {
        if (dots) dots->startAnimating();
    }
}

void BrenmoorPurchaseHeaderSummaryView::hideActivityIndicators() {
    for (auto* dots : indicators()) {
        if (dots) dots->stopAnimating();
    }
}

std::shared_ptr<DefaultCheckoutDataModel> BrenmoorPurchaseHeaderSummaryView::purchaseObject() const {
    return DefaultCheckoutManager::manager().current();
}

std::int64_t BrenmoorPurchaseHeaderSummaryView::productsQty() const {
    const auto purchase = purchaseObject();
    if (!purchase || !purchase->allProducts) return 0;
    std::int64_t units = 0;
    // One connection for every line: a lookup alone opened the catalogue anew each time.
    const auto catalogue = db::Database::open();
    for (const auto& product : purchase->allProducts->filter("isProblematic == false")) {
        units += ItemsCount::ofLine(product.productID(), product.orderedCount(), catalogue.get());
    }
    return units;
}

void BrenmoorPurchaseHeaderSummaryView::setData() {
    if (itemsCountLabel) ThemeBindings::_setText(*itemsCountLabel, std::to_string(productsQty()) + " %@", {Texts::items});
    const auto purchase = purchaseObject();
    if (!purchase || !purchase->prices) return;
    const auto& prices = *purchase->prices;
    const std::pair<ui::Label*, const std::string*> amounts[] = {{priceValueLabel.get(), &prices.totalPriceBeforeDiscount},
                                                                 {deliveryValueLabel.get(), &prices.delivery},
                                                                 {discountValueLabel.get(), &prices.discount},
                                                                 {totalValueLabel.get(), &prices.final}};
    for (const auto& [label, text] : amounts) {
        if (label) label->setText(DefaultCheckoutPriceObject::amountText(*text));
    }
}

void BrenmoorPurchaseHeaderSummaryView::layoutSubviews() {
    CheckoutAmountsView::layoutSubviews();
    const auto size = bounds().size;
    const bool rtl = Utilities::isRTL();
    const auto leading = rtl ? ui::TextAlignment::right : ui::TextAlignment::left;
    const auto trailing = rtl ? ui::TextAlignment::left : ui::TextAlignment::right;
    const ui::Float inner = std::max<ui::Float>(0, size.width - 32);
    const ui::Float half = inner / 2;
    // A title and a value side by side, mirrored in right-to-left languages; the row's loader
    // sits in the gap between the two, clear of both texts.
    const auto row = [&](ui::Label* title, ui::Label* value, DotsIndicatorView* dots, ui::Float y, ui::Float height) {
        if (title) {
            title->setFrame({rtl ? 16 + half : 16, y, half, height});
            title->setTextAlignment(leading);
        }
        if (value) {
            value->setFrame({rtl ? 16 : 16 + half, y, half, height});
            value->setTextAlignment(trailing);
        }
        if (dots) {
            constexpr ui::Float width = 36;
            constexpr ui::Float dotsHeight = 12;
            dots->setFrame({16 + half - width / 2, y + (height - dotsHeight) / 2, width, dotsHeight});
        }
    };
    row(titleLabel.get(), itemsCountLabel.get(), nullptr, 14, 30);
    if (topSeparatorView) topSeparatorView->setFrame({16, 52, inner, 2});
    const ui::Float rows = 62;
    constexpr ui::Float pitch = 36;
    row(priceTitleLabel.get(), priceValueLabel.get(), dotsIndicatorView1.get(), rows, 30);
    row(discountTitleLabel.get(), discountValueLabel.get(), dotsIndicatorView2.get(), rows + pitch, 30);
    row(deliveryTitleLabel.get(), deliveryValueLabel.get(), dotsIndicatorView3.get(), rows + 2 * pitch, 30);
    const ui::Float bottomLine = rows + 3 * pitch + 4;
    if (bottomSeparatorView) bottomSeparatorView->setFrame({16, bottomLine, inner, 2});
    // The total in the rest of the card, under the second line.
    row(totalTitleLabel.get(), totalValueLabel.get(), dotsIndicatorView4.get(), bottomLine + 8,
        std::max<ui::Float>(30, size.height - bottomLine - 16));
    if (discountTotalInfo) discountTotalInfo->setFrame({16, rows + pitch + 30, inner, 0});
}

// --- Drawing -------------------------------------------------------------------------------------

void registerBrenmoorCheckoutHeaderScreens(ui::ScreenRegistry& registry) {
    BrenmoorPurchaseHeaderSummaryView::registerNib(registry);
    registry.registerScreen("Brenmoor", "BrenmoorPurchaseHeaderSummaryView", [] {
        return std::make_shared<CheckoutHeaderPage>(CheckoutHeaderPage::Shows::tableHeader);
    });
}

}  // namespace kartova

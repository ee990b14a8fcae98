#include "kartova/shelfparts/tile/KovaPriceView.hpp"

#include "kartova/config/PlatformGetters.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelfparts/tile/ShelfLotaltyPriceViewModel.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Promotion.hpp"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cmath>
#include <string_view>

namespace kartova {
namespace {

// The whole text must be a finite number; blanks around it are allowed.
std::optional<double> kovaPriceViewNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool isFigure(char c) { return c >= '0' && c <= '9'; }

}  // namespace

KovaPriceView::KovaPriceView(const ui::Rect& frame) : ui::View(frame) {}

void KovaPriceView::setPromoPrice(std::optional<std::string> price) {
    if (price) oldPrice = *price;
    promoPrice_ = std::move(price);
    if (!promoPrice_) updatePromoPrice();
}

void KovaPriceView::showProductPriceLabel(const Product& product, CurrencySymbolType currencySymbol, bool fromShelf) {
    ui::View::animate(0.3, [this] { setAlpha(0); });
    updatePrice(product, currencySymbol, fromShelf);
    ui::View::animate(0.3, [this] {
        setAlpha(1);
        setHidden(false);
    });
}

void KovaPriceView::updatePrice(const Product& product, CurrencySymbolType currencySymbol, bool fromShelf) {
    this->fromShelf = fromShelf;
    priceDetails.reset();
    const auto price = product.currentPrice();
    if (!price || *price <= 0) {
        // Nothing of the previous product may stay: no struck price, no loyalty price.
        currentPrice.clear();
        setPromoPrice(std::nullopt);
        setPriceViewModel(nullptr);
    } else {
        priceDetails = product.parsePriceDetails();
        const bool promotion = checkForPromoPrice(product, currencySymbol);
        currentPrice = priceWithCurrencySymbol(twoDecimals(*price), currencySymbol);
        if (promotion) {
            auto regular = product.nonPromotionPrice();
            if (!regular || *regular <= 0) regular = price;
            currentPrice = priceWithCurrencySymbol(twoDecimals(*regular), currencySymbol);
        }
        auto model = ShelfLotaltyPriceViewModel::make(product);
        setPriceViewModel(model ? std::make_shared<const ShelfLotaltyPriceViewModel>(std::move(*model)) : nullptr);
    }
    priceDidSet();
}

void KovaPriceView::configure() {
    setFrame(ui::Rect{{0, 0}, frame().size});
    setAutoresizingMask(ui::AutoresizingMask::flexibleLeftMargin | ui::AutoresizingMask::flexibleWidth |
                        ui::AutoresizingMask::flexibleRightMargin | ui::AutoresizingMask::flexibleTopMargin |
                        ui::AutoresizingMask::flexibleHeight | ui::AutoresizingMask::flexibleBottomMargin);
}

void KovaPriceView::hideProductPriceLabel(double time) {
    if (time == 0) {
        setAlpha(0);
        return;
    }
    ui::View::animate(time, [this] { setAlpha(0); });
}

std::string KovaPriceView::priceWithCurrencySymbol(const std::string& price, CurrencySymbolType currencySymbol) {
    if (price.empty()) return {};
    switch (currencySymbol) {
        case CurrencySymbolType::before: return PlatformCurrencySymbol() + price;
        case CurrencySymbolType::after: return price + PlatformCurrencySymbol();
        case CurrencySymbolType::hidden: return price;
    }
    return price;
}

std::string KovaPriceView::priceText(double amount) {
    const auto root = CustomizationLayer::current();
    const auto shelf = root ? std::dynamic_pointer_cast<ShelfCustomizationLayer>(root->shelfCustomizationLayer()) : nullptr;
    return priceWithCurrencySymbol(twoDecimals(amount), shelf ? shelf->priceCurrencySymbolType() : CurrencySymbolType::after);
}

std::string KovaPriceView::priceText(std::string_view amount) {
    const auto value = kovaPriceViewNumber(amount);
    return value ? priceText(*value) : std::string(amount);
}

std::string KovaPriceView::discountText(std::string_view amount) {
    const auto value = kovaPriceViewNumber(amount);
    if (!value) return std::string(amount);
    // The backend writes a discount either way round; the shopper always reads it taken off.
    const double off = std::fabs(*value);
    return twoDecimals(off) == "0.00" ? priceText(0.0) : "-" + priceText(off);
}

std::string KovaPriceView::twoDecimals(double amount) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string KovaPriceView::pricedText(const std::string& description) {
    const auto root = CustomizationLayer::current();
    const auto shelf = root ? std::dynamic_pointer_cast<ShelfCustomizationLayer>(root->shelfCustomizationLayer()) : nullptr;
    return pricedText(description, shelf ? shelf->priceCurrencySymbolType() : CurrencySymbolType::after);
}

std::string KovaPriceView::pricedText(const std::string& description, CurrencySymbolType currencySymbol) {
    const std::string symbol = PlatformCurrencySymbol();
    const auto touchesSymbol = [&](std::size_t begin, std::size_t end) {
        if (symbol.empty()) return false;
        const auto before = description.substr(0, begin);
        const auto trimmedBefore = before.substr(0, before.find_last_not_of(' ') + 1);
        const auto after = description.substr(end);
        const auto trimmedAfter = after.substr(std::min(after.size(), after.find_first_not_of(' ')));
        return trimmedBefore.ends_with(symbol) || trimmedAfter.starts_with(symbol);
    };
    std::string written;
    std::size_t i = 0;
    while (i < description.size()) {
        if (!isFigure(description[i]) || (i > 0 && (isFigure(description[i - 1]) || description[i - 1] == '.'))) {
            written += description[i++];
            continue;
        }
        std::size_t end = i;
        while (end < description.size() && isFigure(description[end])) ++end;
        // An amount: whole units, a point and two decimals, and no more figures.
        const bool amount =
            end + 2 < description.size() && description[end] == '.' && isFigure(description[end + 1]) &&
            isFigure(description[end + 2]) &&
            (end + 3 == description.size() || (!isFigure(description[end + 3]) && description[end + 3] != '.'));
        if (amount && !touchesSymbol(i, end + 3)) {
            const auto value = kovaPriceViewNumber(std::string_view(description).substr(i, end + 3 - i));
            written += value ? priceWithCurrencySymbol(twoDecimals(*value), currencySymbol) : description.substr(i, end + 3 - i);
            end += 3;
        } else {
            written += description.substr(i, end - i);
        }
        i = end;
    }
    return written;
}

bool KovaPriceView::checkForPromoPrice(const Product& product, CurrencySymbolType currencySymbol) {
    setPromoPrice(std::nullopt);
    const auto variant = product.activeVariant();
    if (!variant || variant->productVariantInventoryPromotions().size() == 0) return false;
    const auto promotions = product.getProductPromotions();
    if (!promotions) return false;
    auto promotion =
        promotions->filter("promotionType == %ld", static_cast<std::int64_t>(PromotionCatalogType::newPrice)).first();
    if (!promotion) return false;
    promotion->parseAttributes();
    const auto value = kovaPriceViewNumber(promotion->newPrice());
    if (!value) return false;
    setPromoPrice(priceWithCurrencySymbol(twoDecimals(*value), currencySymbol));
    return true;
}

}  // namespace kartova

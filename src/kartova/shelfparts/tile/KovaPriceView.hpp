#pragma once

#include "kartova/storage/catalog/Product.hpp"
#include "ui/views/View.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kartova {

class PriceViewModel;

/// Where a price text carries the currency symbol (no space either way).
enum class CurrencySymbolType { before = 0, after = 1, hidden = 2 };

/// Base of the price views: computes a product's price texts and hands them to the subclass
/// through its hooks. Main thread.
class KovaPriceView : public ui::View {
public:
    explicit KovaPriceView(const ui::Rect& frame = {});
    const char* typeName() const override { return "KovaPriceView"; }

    std::int64_t currentProductID = -1;
    /// The product's price to show ("" without a positive price); the regular price while a
    /// new-price promotion runs.
    std::string currentPrice;
    /// The last promotion price set.
    std::string oldPrice;
    double priceMax = 0;
    double priceAvg = 0;
    std::optional<PriceDetails> priceDetails;
    bool fromShelf = false;

    /// The running new-price promotion's price text; clearing it runs updatePromoPrice().
    const std::optional<std::string>& promoPrice() const { return promoPrice_; }
    void setPromoPrice(std::optional<std::string> price);

    virtual std::shared_ptr<const PriceViewModel> priceViewModel() const { return priceViewModel_; }
    virtual void setPriceViewModel(std::shared_ptr<const PriceViewModel> model) { priceViewModel_ = std::move(model); }

    /// Fades out, updates, fades in (0.3 s each, started one after the other).
    virtual void showProductPriceLabel(const Product& product, CurrencySymbolType currencySymbol, bool fromShelf);
    /// Recomputes the fields for `product`, then priceDidSet().
    virtual void updatePrice(const Product& product, CurrencySymbolType currencySymbol, bool fromShelf);
    /// Origin to (0, 0), resizing with the container in every direction.
    virtual void configure();
    virtual void priceDidSet() {}
    virtual void updatePromoPrice() {}

    /// Alpha to 0, animated over `time` seconds (at once for 0).
    void hideProductPriceLabel(double time);

    /// `price` (two decimals) with the platform currency symbol placed as asked; "" stays "".
    static std::string priceWithCurrencySymbol(const std::string& price, CurrencySymbolType currencySymbol);
    /// `amount` with two decimals and a point, whatever the locale.
    static std::string twoDecimals(double amount);
    /// The application's one way of writing an amount, wherever it is shown: two decimals with
    /// the platform currency symbol placed as the active shelf layer places it on the shelf.
    static std::string priceText(double amount);
    /// The same for an amount given as a number text ("152.07", "15"); a text that is not a
    /// number stays as it is ("" stays "").
    static std::string priceText(std::string_view amount);
    /// A discount as that formatter writes it, with a minus before it ("-5.00" and the sign);
    /// nothing off reads as a plain zero amount, and a text that is not a number stays.
    static std::string discountText(std::string_view amount);
    /// `description` with every amount of two decimals ("3.00") written as priceText writes it;
    /// an amount already beside the currency sign stays as it is.
    static std::string pricedText(const std::string& description);
    /// The same with the symbol placed as `currencySymbol` says, for a page that writes its own
    /// amounts that way.
    static std::string pricedText(const std::string& description, CurrencySymbolType currencySymbol);

private:
    bool checkForPromoPrice(const Product& product, CurrencySymbolType currencySymbol);

    std::optional<std::string> promoPrice_;
    std::shared_ptr<const PriceViewModel> priceViewModel_;
};

}  // namespace kartova

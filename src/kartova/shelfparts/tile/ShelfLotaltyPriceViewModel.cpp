#include "kartova/shelfparts/tile/ShelfLotaltyPriceViewModel.hpp"

#include "kartova/shelfparts/tile/KovaPriceView.hpp"

#include "kartova/config/PlatformGetters.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"


namespace kartova {
namespace {

struct LoyaltyStyledRange {
    ui::TextAttributes attributes;
    ui::TextRange range;
};

std::optional<LoyaltyStyledRange> loyaltyFractionalPortion(const std::string& text, PriceLabelKey key) {
    const auto point = text.find('.');
    if (point == std::string::npos) return std::nullopt;
    // The length is that of the last non-empty piece of the text split at ".".
    std::size_t lastLength = 0;
    bool anyPiece = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('.', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) {
            lastLength = ui::utf16Length(std::string_view(text).substr(start, end - start));
            anyPiece = true;
        }
        start = end + 1;
    }
    if (!anyPiece) lastLength = 1;
    const auto location = ui::utf16Length(std::string_view(text).substr(0, point)) + 1;
    return LoyaltyStyledRange{
        ResourceManager::shared().attributedParameters(ShelfLotaltyPriceViewModel::elementKey(key, "FractionalPortion")),
        ui::TextRange{location, lastLength}};
}

std::optional<LoyaltyStyledRange> loyaltyCurrency(const std::string& text, PriceLabelKey key) {
    const auto symbol = PlatformCurrencySymbol();
    if (symbol.empty()) return std::nullopt;
    const auto at = text.find(symbol);
    if (at == std::string::npos) return std::nullopt;
    return LoyaltyStyledRange{
        ResourceManager::shared().attributedParameters(ShelfLotaltyPriceViewModel::elementKey(key, "Currency")),
        ui::TextRange{ui::utf16Length(std::string_view(text).substr(0, at)), ui::utf16Length(symbol)}};
}

}  // namespace

std::string_view toString(PriceLabelKey key) {
    switch (key) {
        case PriceLabelKey::priceLabel: return "PriceLabel";
        case PriceLabelKey::oldPriceLabel: return "OldPriceLabel";
        case PriceLabelKey::loyaltyPriceLabel: return "LoyaltyPriceLabel";
        case PriceLabelKey::singlePriceLabel: return "SinglePriceLabel";
    }
    return "PriceLabel";
}

std::string ShelfLotaltyPriceViewModel::elementKey(PriceLabelKey key, std::string_view part) {
    return std::string("Shelf.PriceViews.Loyalty.").append(toString(key)).append(".").append(part);
}

std::string ShelfLotaltyPriceViewModel::formattedPrice(double amount) {
    // One way of writing amounts across the shelf: the loyalty line beside the tile's own price.
    return KovaPriceView::priceText(amount);
}

ui::AttributedString ShelfLotaltyPriceViewModel::attributedPrice(const std::string& price, PriceLabelKey key) {
    ui::AttributedString text(price);
    const ui::TextRange whole{0, text.length()};
    text.addAttributes(ResourceManager::shared().attributedParameters(elementKey(key, "Price")), whole);
    if (auto fraction = loyaltyFractionalPortion(price, key)) text.addAttributes(fraction->attributes, fraction->range);
    if (auto currency = loyaltyCurrency(price, key)) {
        auto attributes = currency->attributes;
        attributes.kern = 1.2;
        text.addAttributes(attributes, currency->range);
    }
    if (key == PriceLabelKey::oldPriceLabel) {
        ui::TextAttributes struck;
        struck.strikethroughStyle = ui::UnderlineStyle::single;
        text.addAttributes(struck, whole);
    }
    return text;
}

std::optional<ShelfLotaltyPriceViewModel> ShelfLotaltyPriceViewModel::make(const Product& product) {
    const auto current = product.currentPrice();
    if (!current) return std::nullopt;
    ShelfLotaltyPriceViewModel model;
    const auto regular = product.nonPromotionPrice();
    const auto loyalty = product.loyaltyPrice();
    if (regular) model.oldPrice_ = attributedPrice(formattedPrice(*regular), PriceLabelKey::oldPriceLabel);
    if (auto attribute = product.costPerUnit()) {
        ui::AttributedString text(attribute->productAttributeValue());
        text.addAttributes(ResourceManager::shared().attributedParameters(detailsLabelKey), {0, text.length()});
        model.costPerUnit_ = std::move(text);
    }
    if (loyalty) {
        LoyaltyPriceGroup group{attributedPrice(formattedPrice(*loyalty), PriceLabelKey::loyaltyPriceLabel), imageKey,
                                std::nullopt};
        if (model.costPerUnit_) group.details = model.costPerUnit_->string();
        model.loyaltyViewModel_ = std::move(group);
    }
    const auto role = (!regular && !loyalty) ? PriceLabelKey::singlePriceLabel : PriceLabelKey::priceLabel;
    model.mainPrice_ = attributedPrice(formattedPrice(*current), role);
    return model;
}

}  // namespace kartova

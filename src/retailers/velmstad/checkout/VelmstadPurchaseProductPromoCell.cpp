#include "retailers/velmstad/checkout/VelmstadPurchaseProductPromoCell.hpp"

#include "kartova/config/PlatformGetters.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/shelf/tile/KovaPriceView.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

#include <cstddef>

namespace kartova {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string VelmstadPurchaseProductPromoCell::pricedText(const std::string& description) {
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
        if (!isDigit(description[i]) || (i > 0 && (isDigit(description[i - 1]) || description[i - 1] == '.'))) {
            written += description[i++];
            continue;
        }
        std::size_t end = i;
        while (end < description.size() && isDigit(description[end])) ++end;
        // An amount: whole units, a point and two decimals, and no more figures.
        const bool amount =
            end + 2 < description.size() && description[end] == '.' && isDigit(description[end + 1]) &&
            isDigit(description[end + 2]) &&
            (end + 3 == description.size() || (!isDigit(description[end + 3]) && description[end + 3] != '.'));
        if (amount && !touchesSymbol(i, end + 3)) {
            written += KovaPriceView::priceText(std::string_view(description).substr(i, end + 3 - i));
            end += 3;
        } else {
            written += description.substr(i, end - i);
        }
        i = end;
    }
    return written;
}

void VelmstadPurchaseProductPromoCell::setupInnerPromotionCell(const Promotion& promo, bool hideOr) {
    PurchaseProductPromoCell::setupInnerPromotionCell(promo, hideOr);
    promoText->setText(pricedText(promo.promotionDescription()));
}

void VelmstadPurchaseProductPromoCell::registerNib(ui::ScreenRegistry& registry) {
    if (registry.hasNib(nibName)) return;
    registry.registerNib(nibName, [](std::any&) -> std::shared_ptr<ui::View> {
        return ui::View::make<VelmstadPurchaseProductPromoCell>();
    });
}

}  // namespace kartova

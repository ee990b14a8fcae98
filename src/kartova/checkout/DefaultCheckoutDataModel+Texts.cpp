#include "kartova/checkout/DefaultCheckoutDataModel.hpp"

#include "kartova/keys/TextKeysBasket.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeManager.hpp"

namespace kartova {
namespace {

std::string checkoutText(const char* keyPath) { return ResourceManager::shared().LocalizedStringBy(keyPath); }

std::optional<ui::Font> bottomBarFont() {
    const auto theme = ThemeManager::listDict();
    return ThemeManager::UIFontBy(PurchaseTheme::BottomView::topLabelTextFont, theme.get());
}

}  // namespace

std::string DefaultCheckoutDataModel::textBottomBarNormalState() const {
    using V = DefaultPurchaseDataViews;
    using Bar = PurchaseLocalized::BottomPanel;
    // The same rule that decides whether the order may start names what is still missing.
    switch (notFilledDataView()) {
        case V::deliveryMethodView: return checkoutText(Bar::shippingMethod);
        case V::addressView: return checkoutText(Bar::address);
        case V::storeView: return checkoutText(Bar::shop);
        case V::timeslotView: return checkoutText(Bar::delivery);
        case V::creditCard: return checkoutText(Bar::creditCard);
        case V::digitalTicket:
        case V::none: break;
    }
    return prices ? checkoutText(Bar::buy) : std::string();
}

ui::AttributedString DefaultCheckoutDataModel::getNormalPurchasePriceText() const {
    using P = DefaultCheckoutPriceObject;
    using Keys = keys::text::BasketView;
    const auto font = bottomBarFont();
    if (!font || !prices) return {};
    const double goods = P::numberOrZero(prices->final) - P::numberOrZero(prices->delivery);
    const double missing = P::numberOrZero(prices->minimumPrice) - goods;
    const auto top = checkoutText(Keys::buyButtonTitleClickToContinue) + " " + P::money(goods);
    const auto bottom = checkoutText(Keys::buyButtonTitleForNotAllowPrefix) + " " + P::money(missing) + " " +
                        checkoutText(Keys::buyButtonTitleForNotAllowPostfix);
    return formatText(top, bottom, *font, 0.7, std::string(PurchaseTheme::BottomView::disabledTextColor));
}

ui::AttributedString DefaultCheckoutDataModel::getMinimalPurchasePrice() const {
    using P = DefaultCheckoutPriceObject;
    using Keys = keys::text::BasketView;
    const auto font = bottomBarFont();
    if (!font || !prices) return {};
    const auto top = checkoutText(Keys::buyButtonTitleForNoAllow) + " " + P::money(P::numberOrZero(prices->minimumPrice));
    const auto bottom = checkoutText(Keys::buyButtonBottomTitleForNoAllow);
    return formatText(top, bottom, *font, 0.7, std::string(PurchaseTheme::BottomView::disabledTextColor));
}

ui::AttributedString DefaultCheckoutDataModel::formatText(const std::string& topText, const std::string& bottomText,
                                                          const ui::Font& font, double bottomFontScale,
                                                          const std::optional<std::string>& textColorKey) {
    const std::string text = topText + "\n" + bottomText;
    ui::ParagraphStyle paragraph;
    paragraph.alignment = ui::TextAlignment::center;
    paragraph.lineSpacing = 4;
    ui::TextAttributes whole;
    whole.paragraphStyle = paragraph;
    if (textColorKey) {
        const auto theme = ThemeManager::listDict();
        auto colour = ThemeManager::UIColorBy(*textColorKey, theme.get());
        whole.foregroundColor = colour ? *colour : ResourceManager::shared().UIColorBy(*textColorKey);
    }
    ui::AttributedString result(text, whole);
    // Ranges count UTF-16 units: the smaller font starts exactly at the line break.
    const auto breakAt = ui::utf16Length(topText);
    ui::TextAttributes second;
    second.font = font.withSize(font.pointSize * bottomFontScale);
    result.addAttributes(second, ui::TextRange{breakAt, result.length() - breakAt});
    return result;
}

}  // namespace kartova

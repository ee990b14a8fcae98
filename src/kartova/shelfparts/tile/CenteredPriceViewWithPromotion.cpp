#include "kartova/shelfparts/tile/CenteredPriceViewWithPromotion.hpp"

#include "kartova/config/PlatformGetters.hpp"
#include "kartova/elements/extensions/LabelExtensions.hpp"
#include "kartova/keys/TextKeysShared.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/tile/TileTextBinding.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/text/TextMeasurer.hpp"
#include "ui/views/Outlets.hpp"

#include <charconv>

namespace kartova {
namespace {

constexpr std::int64_t kCenteredPriceHalvessaId = 10197;
constexpr double kCenteredPriceSmallFactor = 0.62;
constexpr double kCenteredPriceGap = 8;

using ShelfViewKeys = keys::theme::ShelfView;

bool centeredPriceOnHalvessa() { return PlatformApplicationId() == kCenteredPriceHalvessaId; }

// The shortest text that reads back as the same double, with at least one digit after the point.
std::string centeredPriceShortest(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

void centeredPriceAccessibility(ui::Label& label, const char* identifier) {
    if (StoreLinks::isFromAppStore()) return;
    label.setAccessibilityElement(true);
    label.setAccessibilityIdentifier(identifier);
}

std::shared_ptr<ui::View> buildCenteredPriceView(std::any& owner) {
    auto view = ui::View::make<CenteredPriceViewWithPromotion>(ui::Rect{0, 0, 240, 64});
    view->priceLabel = ui::View::make<ui::Label>();
    view->oldPriceLabel = ui::View::make<StrikedLabel>();
    view->bottomDetailsLabel = ui::View::make<ui::Label>();
    view->addSubview(view->oldPriceLabel);
    view->addSubview(view->priceLabel);
    view->addSubview(view->bottomDetailsLabel);
    auto& outlets = ui::outletsOf(*view);
    const char* type = CenteredPriceViewWithPromotion::nibName;
    outlets.add(type, "priceLabel", view->priceLabel);
    outlets.add(type, "oldPriceLabel", view->oldPriceLabel);
    outlets.add(type, "bottomDetailsLabel", view->bottomDetailsLabel);
    (void)owner;
    return view;
}

}  // namespace

// ---- StrikedLabel ----------------------------------------------------------------------------

StrikedLabel::StrikedLabel() = default;
StrikedLabel::StrikedLabel(const ui::Rect& frame) : ui::Label(frame) {}

void StrikedLabel::setText(std::string text) {
    ui::Label::setText(std::move(text));
    strikeIfNeeded();
}

void StrikedLabel::setAttributedText(ui::AttributedString text) {
    ui::Label::setAttributedText(std::move(text));
    strikeIfNeeded();
}

void StrikedLabel::layoutSubviews() {
    ui::Label::layoutSubviews();
    strikeIfNeeded();
}

void StrikedLabel::strikeIfNeeded() {
    if (strikeType_ == StrikeType::horizontalMiddle || striking_) return;
    // The strike lays the label out, which comes back here.
    striking_ = true;
    LabelExtensions::strike(*this);
    striking_ = false;
}

// ---- CenteredPriceViewWithPromotion ----------------------------------------------------------

CenteredPriceViewWithPromotion::CenteredPriceViewWithPromotion(const ui::Rect& frame)
    : KovaPriceView(ui::Rect{{0, 0}, frame.size}),
      priceFont_(ResourceManager::shared().UIFontBy(ShelfViewKeys::productPriceLabelTextFont)),
      currencyFont_(ResourceManager::shared().UIFontBy(ShelfViewKeys::productPriceCurrencySymbolTextFont)),
      currencyColor_(ResourceManager::shared().UIColorBy(ShelfViewKeys::productPriceCurrencySymbolTextColor)) {
    setBackgroundColor(ui::Color::clear());
}

void CenteredPriceViewWithPromotion::registerNib() {
    auto& registry = ui::ScreenRegistry::shared();
    if (!registry.hasNib(nibName)) registry.registerNib(nibName, buildCenteredPriceView);
}

std::shared_ptr<CenteredPriceViewWithPromotion> CenteredPriceViewWithPromotion::initFromNib(bool upperFractionalPortion,
                                                                                            StrikeType strikeType,
                                                                                            bool animated) {
    registerNib();
    auto view = ui::ScreenRegistry::shared().loadNib<CenteredPriceViewWithPromotion>(nibName);
    if (!view) return ui::View::make<CenteredPriceViewWithPromotion>();
    view->upperFractionalPortion_ = upperFractionalPortion;
    view->strikeType_ = strikeType;
    view->animated = animated;
    view->setBackgroundColor(ui::Color::clear());
    view->configure();
    return view;
}

BottomDetailsMode CenteredPriceViewWithPromotion::defaultThemeBottomDetailsMode() {
    return BottomDetailsMode::themed(ShelfViewKeys::productAveragePriceLabelTextColor,
                                     ShelfViewKeys::productAveragePriceLabelTextFont);
}

void CenteredPriceViewWithPromotion::setBottomDetailsMode(BottomDetailsMode mode) {
    bottomDetailsMode_ = std::move(mode);
    updateBottomDetailsLabel();
}

void CenteredPriceViewWithPromotion::configure() {
    if (oldPriceLabel) {
        ThemeBindings::set_textColor(*oldPriceLabel, std::string(ShelfViewKeys::productAdditionalPriceLabelTextColor));
        ThemeBindings::set_font(*oldPriceLabel, std::string(ShelfViewKeys::productAdditionalPriceLabelTextFont));
        oldPriceLabel->setTextAlignment(ui::TextAlignment::center);
        oldPriceLabel->setBackgroundColor(ui::Color::clear());
        oldPriceLabel->setHidden(true);
    }
    if (priceLabel) {
        ThemeBindings::set_textColor(*priceLabel, std::string(ShelfViewKeys::productPriceLabelTextColor));
        priceLabel->setFont(priceFont_);
        priceLabel->setTextAlignment(ui::TextAlignment::center);
        priceLabel->setBackgroundColor(ui::Color::clear());
        centeredPriceAccessibility(*priceLabel, "productPriceView");
    }
    if (bottomDetailsLabel) {
        updateBottomDetailsLabelAppearance();
        bottomDetailsLabel->setBackgroundColor(ui::Color::clear());
        bottomDetailsLabel->setTextAlignment(ui::TextAlignment::center);
        centeredPriceAccessibility(*bottomDetailsLabel, "bottomDetailsLabel");
    }
}

void CenteredPriceViewWithPromotion::layoutSubviews() {
    KovaPriceView::layoutSubviews();
    const auto size = bounds().size;
    // Price row above, details line below; during a promotion the struck old price sits beside
    // the price and the pair is centred.
    const double detailsHeight = bottomDetailsLabel ? std::min(20.0, size.height * 0.3) : 0;
    const double rowHeight = size.height - detailsHeight;
    const bool showsOld = oldPriceLabel && !oldPriceLabel->isHidden();
    const double priceWidth = priceLabel ? std::min(size.width, priceLabel->sizeThatFits(size).width) : 0;
    const double oldWidth = showsOld ? oldPriceLabel->sizeThatFits(size).width : 0;
    const double total = showsOld ? oldWidth + kCenteredPriceGap + priceWidth : priceWidth;
    const double start = std::max(0.0, (size.width - total) / 2);
    // The old price is read first: at the left, or at the right in a right-to-left language.
    const bool rightToLeft = Utilities::isRTL();
    double priceX = start;
    if (showsOld) {
        const double oldX = rightToLeft ? start + priceWidth + kCenteredPriceGap : start;
        if (!rightToLeft) priceX = start + oldWidth + kCenteredPriceGap;
        oldPriceLabel->setFrame(ui::Rect{oldX, 0, oldWidth, rowHeight});
        // The line follows the text in its new frame now, not at the next pass.
        oldPriceLabel->setNeedsLayout();
        oldPriceLabel->layoutIfNeeded();
    }
    if (priceLabel) priceLabel->setFrame(ui::Rect{showsOld ? priceX : 0, 0, showsOld ? priceWidth : size.width, rowHeight});
    if (bottomDetailsLabel) bottomDetailsLabel->setFrame(ui::Rect{0, rowHeight, size.width, detailsHeight});
}

ui::AttributedString CenteredPriceViewWithPromotion::formattedPrice(const std::string& text, const ui::Color& color,
                                                                    const ui::Font& font,
                                                                    const std::optional<ui::Font>& currencyFont,
                                                                    const std::optional<ui::Color>& currencyColor) {
    const ui::Font small = font.withSize(font.pointSize * kCenteredPriceSmallFactor);
    const auto measurer = ui::currentTextMeasurer();
    const double offset = measurer->metrics(font).capHeight - measurer->metrics(small).capHeight;
    ui::AttributedString attributed(text);
    ui::TextAttributes whole;
    whole.font = font;
    whole.foregroundColor = color;
    attributed.addAttributes(whole, {0, attributed.length()});
    const auto point = text.find('.');
    if (text.empty() || point == std::string::npos) return attributed;
    const auto start = ui::utf16Length(std::string_view(text).substr(0, point)) + 1;
    ui::TextAttributes raised;
    raised.font = small;
    raised.baselineOffset = offset;
    attributed.addAttributes(raised, {start, std::min<std::size_t>(2, attributed.length() - start)});
    const auto symbol = PlatformCurrencySymbol();
    const auto at = symbol.empty() ? std::string::npos : text.find(symbol);
    if (at != std::string::npos && currencyFont && currencyColor) {
        ui::TextAttributes currency;
        currency.font = *currencyFont;
        currency.foregroundColor = *currencyColor;
        attributed.addAttributes(currency, {ui::utf16Length(std::string_view(text).substr(0, at)), ui::utf16Length(symbol)});
    }
    return attributed;
}

void CenteredPriceViewWithPromotion::priceDidSet() {
    if (!priceLabel) return;
    if (!centeredPriceOnHalvessa()) updateBottomDetailsLabel();
    if (promoPrice()) {
        configureWithPromoPrice(*promoPrice());
        return;
    }
    if (oldPriceLabel) oldPriceLabel->setHidden(true);
    ThemeBindings::setS_backgroundColor(*priceLabel, std::nullopt);
    priceLabel->setBackgroundColor(ui::Color::clear());
    priceLabel->setAttributedText(formattedPrice(currentPrice,
                                                 ResourceManager::shared().UIColorBy(ShelfViewKeys::productPriceLabelTextColor),
                                                 priceFont_, currencyFont_, currencyColor_));
    setNeedsLayout();
}

void CenteredPriceViewWithPromotion::configureWithPromoPrice(const std::string& priceValue) {
    if (!priceLabel) return;
    const ui::Font oldFont = oldPriceLabel ? oldPriceLabel->font() : priceFont_;
    const ui::Font oldCurrencyFont = currencyFont_.withSize(oldFont.pointSize);
    const auto oldColor = ResourceManager::shared().UIColorBy(ShelfViewKeys::productAdditionalPriceLabelTextColor);
    const auto priceColor = ResourceManager::shared().UIColorBy(ShelfViewKeys::productPriceLabelTextColor);
    ThemeBindings::setS_backgroundColor(*priceLabel, std::string(ShelfViewKeys::productPriceLabelBackgroundColor));
    priceLabel->setAttributedText(formattedPrice(priceValue, priceColor, priceFont_, currencyFont_, priceColor));
    if (oldPriceLabel) {
        oldPriceLabel->setHidden(false);
        oldPriceLabel->setAttributedText(formattedPrice(currentPrice, oldColor, oldFont, oldCurrencyFont, oldColor));
    }
    setNeedsLayout();
}

void CenteredPriceViewWithPromotion::updatePromoPrice() {
    if (oldPriceLabel) oldPriceLabel->setHidden(true);
    if (priceLabel) priceLabel->setTextAlignment(ui::TextAlignment::center);
    setNeedsLayout();
}

bool CenteredPriceViewWithPromotion::bottomDetailsHidden() const {
    if (std::holds_alternative<BottomDetailsMode::Hidden>(bottomDetailsMode_.value)) return true;
    return centeredPriceOnHalvessa();
}

void CenteredPriceViewWithPromotion::updateBottomDetailsLabelAppearance() {
    if (!bottomDetailsLabel) return;
    bottomDetailsLabel->setHidden(bottomDetailsHidden());
    auto mode = bottomDetailsMode_;
    if (std::holds_alternative<BottomDetailsMode::DefaultTheme>(mode.value)) mode = defaultThemeBottomDetailsMode();
    if (const auto* styled = std::get_if<BottomDetailsMode::Styled>(&mode.value)) {
        ThemeBindings::set_textColor(*bottomDetailsLabel, std::nullopt);
        ThemeBindings::set_font(*bottomDetailsLabel, std::nullopt);
        bottomDetailsLabel->setTextColor(styled->color);
        bottomDetailsLabel->setFont(styled->font);
    } else if (const auto* themed = std::get_if<BottomDetailsMode::Themed>(&mode.value)) {
        ThemeBindings::set_textColor(*bottomDetailsLabel, themed->color);
        ThemeBindings::set_font(*bottomDetailsLabel, themed->font);
    }
}

void CenteredPriceViewWithPromotion::updateBottomDetailsLabel() {
    if (!bottomDetailsLabel) return;
    updateBottomDetailsLabelAppearance();
    if (std::holds_alternative<BottomDetailsMode::Hidden>(bottomDetailsMode_.value)) {
        clearBoundText(*bottomDetailsLabel);
        return;
    }
    if (!priceDetails || !priceDetails->measureType) {
        clearBoundText(*bottomDetailsLabel);
        return;
    }
    const auto& details = *priceDetails;
    if (details.value && details.weight && details.measure && !fromShelf) {
        const std::string pattern = centeredPriceShortest(*details.value) + " " + PlatformCurrencySymbol() + " %@-" +
                                    *details.weight + " " + *details.measure;
        ThemeBindings::_setText(*bottomDetailsLabel, pattern, {keys::text::General::Prepositions::to});
        return;
    }
    const char* unit = keys::text::General::Measurements::unit;
    switch (*details.measureType) {
        case ProductMeasureType::gram: unit = keys::text::General::Measurements::kgShorty; break;
        case ProductMeasureType::liter: unit = keys::text::General::Measurements::literShortly; break;
        case ProductMeasureType::lbs: unit = keys::text::General::Measurements::lbsShortly; break;
        case ProductMeasureType::item: break;
    }
    ThemeBindings::_setText(*bottomDetailsLabel, "%@%@", {keys::text::General::Prepositions::to, unit});
}

}  // namespace kartova

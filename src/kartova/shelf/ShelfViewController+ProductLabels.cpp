#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/elements/extensions/LabelExtensions.hpp"
#include "kartova/elements/widgets/LinkedLabel.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"

#include "ui/controls/Button.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Label.hpp"

namespace kartova {
namespace {

constexpr double shelfPromoSignAnimation = 0.15;

bool shelfLabelsModuleOn(std::string_view key) {
    return Manager::defaultsGetBool(key, DataStorageIdentificators::platform, false);
}

bool shelfLabelsIsBlank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

void shelfLabelsFadeTo(const std::shared_ptr<ui::View>& view, double alpha, double time) {
    if (!view) return;
    ui::View::animate(time, 0, ui::animationNoOptions, [view, alpha] { view->setAlpha(alpha); });
}

}  // namespace

void ShelfViewController::setLabels() {
    if (auto name = productNameLabel.lock()) {
        name->setTextAlignment(ui::TextAlignment::center);
        name->setAdjustsFontSizeToFitWidth(true);
    }
    initLayerPriceLabel();
    initPromotionSignView();
}

void ShelfViewController::initPromotionSignView() {
    const auto container = productPriceContainerView.lock();
    if (promotionSignView || !container || !shelfLabelsModuleOn(Platform::Modules::K_PromoStar_Support)) return;
    const double h = container->frame().size.height;
    const double width = ui::Screen::main().bounds().size.width;
    auto sign = ui::View::make<ui::Button>(ui::Rect{width - 1.5 * h, 0, h, h});
    ThemeBindings::_setImage(*sign, std::string(ThemeManager::ShelfView::promotionStarImage), ui::controlStateNormal);
    sign->addTarget(this, [this](ui::Control&) { tapPromoSignView(); }, ui::touchUpInside);
    container->addSubview(sign);
    sign->setAlpha(0);
    promotionSignView = std::move(sign);
}

void ShelfViewController::initOutOfStockLabel() {
    const auto label = productAvailabilityLabel.lock();
    if (!label) return;
    ThemeBindings::set_font(*label, std::string(ThemeManager::OtherViews::outOfStockLabelTextFont));
    ThemeBindings::set_textColor(*label, std::string(ThemeManager::OtherViews::outOfStockLabelTextColor));
    label->setAdjustsFontSizeToFitWidth(true);
}

void ShelfViewController::setupMaximumQuantityLabel() {
    if (!maximumQuantityLabel) return;
    auto& label = *maximumQuantityLabel;
    ThemeBindings::set_font(label, std::string(ThemeManager::OtherViews::maximumQuantityTextFont));
    ThemeBindings::set_textColor(label, std::string(ThemeManager::OtherViews::maximumQuantityTextColor));
    label.setText("");
    label.setTextAlignment(ui::TextAlignment::center);
    label.setNumberOfLines(1);
    label.setAdjustsFontSizeToFitWidth(true);
    view().addSubview(maximumQuantityLabel);
}

void ShelfViewController::checkShowPromoSignView(bool fromProductInfo, const std::optional<Product>& product) {
    const auto state = currentState();
    if (!fromProductInfo && (state == ShelfViewControllerState::productInfoViewState ||
                             state == ShelfViewControllerState::productInfoRichContentState)) {
        return;  // the open drawer owns the sign
    }
    const auto shown = product ? product : getCentralProduct();
    if (!shown || !promotionSignView) return;
    const auto variants = shown->productVariants();
    const auto promotions = variants.isEmpty() ? 0 : variants[0].productVariantInventoryPromotions().count();
    if (promotions == 0) {
        hidePromotionSignView(false);
    } else {
        showPromotionSignView();
    }
}

void ShelfViewController::showPromotionSignView() {
    const auto sign = promotionSignView;
    if (!sign) return;
    ui::View::animate(shelfPromoSignAnimation, 0, ui::animationBeginFromCurrentState | ui::animationCurveEaseOut, [sign] {
        sign->setTransform(ui::AffineTransform::identity());
        sign->setAlpha(1);
    });
}

void ShelfViewController::hidePromotionSignView(bool toProductInfo) {
    const auto sign = promotionSignView;
    if (!sign) return;
    const auto transform = toProductInfo ? ui::AffineTransform::translation(1.5 * sign->frame().size.height, 0)
                                         : ui::AffineTransform::identity();
    ui::View::animate(shelfPromoSignAnimation, 0, ui::animationBeginFromCurrentState | ui::animationCurveEaseIn,
                      [sign, transform] {
                          sign->setAlpha(0);
                          sign->setTransform(transform);
                      });
}

void ShelfViewController::tapPromoSignView() {
    const auto product = getCentralProduct();
    if (!product) {
        Utilities::print("didTapOnOTCNotification with error; product == nil");
        return;
    }
    openProductInfo(*product, ProductInfoSections::prices, std::nullopt, false, false);
}

void ShelfViewController::showProductTitleLabel(const std::optional<Product>& product) {
    const auto name = productNameLabel.lock();
    const auto brand = productBrandLabel.lock();
    const auto shown = product ? product : getCentralProduct();
    if (!shown) {
        if (name) name->setAlpha(0);
        if (brand) brand->setAlpha(0);
        return;
    }
    const auto secondTitle = shown->productSecondTitle();
    const auto subtitle = shelfLabelsIsBlank(secondTitle) ? shown->productBrand() : secondTitle;
    if (name) name->setText(shown->productName());
    if (brand) brand->setText(subtitle);
    updateFontSizeAccordingToDevice();
    if (name) {
        name->setFont(nameFont);
        name->setTextColor(nameTextColor);
    }
    if (brand) {
        brand->setFont(brandFont);
        brand->setTextColor(brandTextColor);
    }
    if (name && name->alpha() == 0) {
        ui::View::animate(Constants::animationDuration, 0, ui::animationNoOptions, [name, brand] {
            name->setAlpha(1);
            if (brand) brand->setAlpha(1);
        });
    }
}

void ShelfViewController::updateFontSizeAccordingToDevice() {
    // The layout class comes from the screen size and safe-area insets, not a model table.
    switch (ShelfConstants::layoutClass()) {
        case DeviceTypes::iphone5:
            nameFont = nameFont.withSize(18);
            brandFont = brandFont.withSize(14);
            break;
        case DeviceTypes::iphonePlus:
        case DeviceTypes::iphoneXSMAX:
            nameFont = nameFont.withSize(19);
            brandFont = brandFont.withSize(15);
            break;
        default:
            break;
    }
}

void ShelfViewController::showProductPriceLabelBy(const std::string& /*productId*/, const std::optional<Product>& product) {
    const auto shown = product ? product : getCentralProduct();
    if (!shown || !productPriceView) return;
    CurrencySymbolType symbol = CurrencySymbolType::hidden;
    if (!shelfLabelsModuleOn(Platform::Modules::K_Custom_Price_Label_Support)) {
        symbol = layerCurrencySymbolType();
    }
    productPriceView->showProductPriceLabel(*shown, symbol, true);
}

void ShelfViewController::showNavigationTitleLabel() { shelfLabelsFadeTo(titleLabel, 1, Constants::animationDuration); }

// The two names are swapped: hideNavigationTitleLabel fades the product's name and
// hideProductTitleLabel the screen's title. Callers depend on the names as they are.
void ShelfViewController::hideProductTitleLabel(double time) { shelfLabelsFadeTo(titleLabel, 0, time); }

void ShelfViewController::hideNavigationTitleLabel(double time) { shelfLabelsFadeTo(productNameLabel.lock(), 0, time); }

}  // namespace kartova

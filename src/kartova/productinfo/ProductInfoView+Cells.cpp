
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/productinfo/AlternativeProductsCell.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/productinfo/ProductInfoPriceCells.hpp"
#include "kartova/productinfo/ProductInfoTextCells.hpp"
#include "kartova/productinfo/ProductInfoView.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelfparts/tile/CenteredPriceViewWithPromotion.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerStoreQueries.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "kartova/util/StoreLinks.hpp"

#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextLayout.hpp"
#include "ui/text/TextMeasurer.hpp"

#include <cmath>

namespace kartova {
namespace {

constexpr const char* kProductInfoTitlesPrefix = "MetaData.AttributesTitles.";

void productInfoCellAccessibility(ui::View& cell, const std::string& identifier, const std::string& label) {
    if (!StoreLinks::isFromAppStore()) cell.setAccessibilityIdentifier("contentCell_" + identifier);
    cell.setAccessibilityElement(true);
    cell.setAccessibilityLabel(label);
}

/// The height `text` takes wrapped at `width`, rounded up.
double productInfoTextHeight(const ui::AttributedString& text, double width, const ui::Font& font) {
    ui::TextLayoutStyle style;
    style.font = font;
    style.numberOfLines = 0;
    style.lineBreakMode = ui::LineBreakMode::byWordWrapping;
    const ui::TextLayout layout(text, style, {width, ui::TextLayout::kUnlimited});
    return std::ceil(layout.usedRect().size.height);
}

}  // namespace

std::shared_ptr<ui::CollectionViewCell> ProductInfoView::retailerCell(const char* identifier, const ui::IndexPath& indexPath) {
    if (!ui::ScreenRegistry::shared().hasNib(identifier)) {
        // A build without this retailer cell shows the row empty rather than failing.
        return collectionView->dequeueReusableCell(kMissingRetailerCellIdentifier, indexPath);
    }
    return collectionView->dequeueReusableCell(identifier, indexPath);
}

std::shared_ptr<ui::CollectionViewCell> ProductInfoView::cellForItemAt(ui::CollectionView& list, const ui::IndexPath& indexPath) {
    if (indexPath.section >= kFirstAttributeSection) return cellForAttribute(indexPath);
    const auto fixed = getSectionTypeForOrderValue(static_cast<int>(indexPath.section));
    const auto self = std::static_pointer_cast<ProductInfoView>(shared_from_this());
    switch (fixed.value_or(ProductInfoSections::images)) {
        case ProductInfoSections::rating: {
            auto cell = retailerCell(ProductInfoRatingCell::kIdentifier, indexPath);
            if (auto* rating = dynamic_cast<ProductInfoRatingCell*>(cell.get())) {
                if (productId != "-999") {
                    rating->setPrdID(productId);
                    rating->setUserRating();
                    rating->setAverageRating();
                } else {
                    rating->resetRating();
                }
            }
            return cell;
        }
        case ProductInfoSections::actions: {
            auto cell = retailerCell(ProductInfoActionsCell::kIdentifier, indexPath);
            if (auto* actions = dynamic_cast<ProductInfoActionsCell*>(cell.get())) {
                actions->setProductID(productId);
                actions->setDelegate(std::shared_ptr<ActionsCellDelegate>(self, static_cast<ActionsCellDelegate*>(this)));
                addButtonDelegate = actions->addButtonDelegate();
            }
            return cell;
        }
        case ProductInfoSections::prices: {
            auto cell = list.dequeueReusableCell(kPriceSingleCellIdeintifier, indexPath);
            auto* price = dynamic_cast<PriceSingleCell*>(cell.get());
            const auto layer = ShelfCustomizationLayer::current();
            const auto product = Manager::DBGetProductByID(productId);
            if (price && price->priceView && product && layer) {
                price->priceView->showProductPriceLabel(*product, layer->priceCurrencySymbolType(), false);
            }
            return cell;
        }
        case ProductInfoSections::comment: {
            auto cell = retailerCell(ProductInfoCommentCell::kIdentifier, indexPath);
            if (auto* comment = dynamic_cast<ProductInfoCommentCell*>(cell.get())) {
                const auto info = Manager::getUserRelatedInfo(productId);
                const auto stored = info ? info->comment() : std::nullopt;
                comment->setCommentText(stored ? stored->text() : std::string());
                comment->setPrdID(productId);
                comment->setDelegate(std::shared_ptr<ProductInfoCellDelegate>(self, static_cast<ProductInfoCellDelegate*>(this)));
                commentCell = cell;
            }
            return cell;
        }
        case ProductInfoSections::description: {
            auto cell = list.dequeueReusableCell(kDescriptionCellIdentifier, indexPath);
            const auto row = rowAt(indexPath);
            if (auto* description = dynamic_cast<DescriptionCell*>(cell.get()); description && row) {
                description->set(row->value, row->headTitle);
            }
            return cell;
        }
        case ProductInfoSections::products: {
            auto cell = list.dequeueReusableCell(AlternativeProductsCell::kIdentifier, indexPath);
            auto* range = dynamic_cast<AlternativeProductsCell*>(cell.get());
            const std::shared_ptr<ProductInfoRangeProductsCellDelegate> delegate(
                self, static_cast<ProductInfoRangeProductsCellDelegate*>(this));
            if (range && rangeProducts) {
                range->setProducts(*rangeProducts, delegate);
            } else if (range && !alternativeProductsIds.empty()) {
                range->setProducts(alternativeProductsIds, delegate);
            }
            return cell;
        }
        case ProductInfoSections::promotions: {
            auto cell = retailerCell(ProductInfoPromotionCell::kIdentifier, indexPath);
            auto* band = dynamic_cast<ProductInfoPromotionCell*>(cell.get());
            if (!band || promotions.empty()) return cell;
            bool infinite = promotions.size() >= 2;
            if (promotions.size() == 1) {
                const double room = (collectionView->bounds().size.width * 0.9 - 8) * 0.72;
                infinite = room <= widthForPromoText(promotions.front());
            }
            band->setupPromotionCell(promotions, infinite);
            return cell;
        }
        default: return list.dequeueReusableCell(kMissingRetailerCellIdentifier, indexPath);
    }
}

double ProductInfoView::widthForPromoText(const std::optional<Promotion>& promotion) const {
    if (!promotion) return 0;
    auto label = ui::View::make<ui::Label>();
    ElementCustomization::setCustomization(*label, keys::theme::ProductInfoView::promotionCellLabel);
    const auto size = ui::currentTextMeasurer()->measure(ui::AttributedString(promotion->promotionDescription()), label->font());
    return std::ceil(size.width) + 12;
}

std::shared_ptr<ui::CollectionViewCell> ProductInfoView::cellForAttribute(const ui::IndexPath& indexPath) {
    const auto row = rowAt(indexPath);
    if (row && row->headTitle == MetadataManager::K_JSON_NUTRITIONALS_GROUP) {
        auto cell = collectionView->dequeueReusableCell(kPropertiesCellIdentifier, indexPath);
        auto* properties = dynamic_cast<PropertiesCell*>(cell.get());
        if (!properties) return cell;
        properties->setPropQtyText(row->value);
        const auto name = MetadataManager::localizedValue(row->keySearching, std::nullopt);
        if (!name.empty()) properties->propertyType->setText(name);
        const auto* property = MetadataManager::property(row->keySearching);
        const std::string units = property ? property->unit : std::string();
        if (!units.empty()) properties->unitsLabel->setText(units);
        productInfoCellAccessibility(*cell, getHeadTitle(indexPath), name + " " + row->value + " " + units);
        return cell;
    }
    auto cell = collectionView->dequeueReusableCell(kLongCellIdentifier, indexPath);
    auto* longText = dynamic_cast<LongTextCell*>(cell.get());
    const auto shown = longTextFor(indexPath);
    if (!longText || !shown) return cell;
    longText->set(shown->text, shown->key);
    const bool plain = LongTextCell::keyShowsNoTitle(shown->key);
    productInfoCellAccessibility(*cell, getHeadTitle(indexPath),
                                 plain ? shown->text : shown->key + " " + shown->text);
    return cell;
}

std::optional<ProductInfoView::LongText> ProductInfoView::longTextFor(const ui::IndexPath& indexPath) const {
    if (isGroupedSection(indexPath.section)) {
        const auto text = getGroupedString(indexPath.section);
        const auto inlineKey = sectionInlineTitleKey(indexPath.section);
        if (!inlineKey) return LongText{text, "0"};
        auto title = ResourceManager::shared().LocalizedStringBy(kProductInfoTitlesPrefix + *inlineKey);
        if (title.empty()) title = *inlineKey;
        return LongText{text, title};
    }
    const auto row = rowAt(indexPath);
    if (!row) return std::nullopt;
    const auto attribute = Manager::fetchAttributeWithAliasName(row->keySearching);
    // A set flag is named by its alias alone.
    if (!attribute || (attribute->attributeDataType() == "bool" && row->value == "1")) return LongText{row->keySearching, "0"};
    return LongText{row->value, MetadataManager::localizedValue(row->keySearching, attribute)};
}

ui::Size ProductInfoView::calculateHeightForLongTextCell(const ui::IndexPath& indexPath) const {
    const auto row = rowAt(indexPath);
    const bool grouped = isGroupedSection(indexPath.section);
    if (!row && !grouped) return {0, 0};
    const double w = rowWidth();
    if (row && row->headTitle == MetadataManager::K_JSON_NUTRITIONALS_GROUP) return {w, 28};
    const auto shown = longTextFor(indexPath);
    if (!shown) return {0, 0};
    // Measured on what the row shows, in the fonts of both runs, so long values are not cut.
    const auto font = ResourceManager::shared().UIFontBy(keys::theme::ProductInfoView::longTextTextFont);
    return {w, productInfoTextHeight(LongTextCell::shownText(shown->text, shown->key), w, font)};
}

}  // namespace kartova

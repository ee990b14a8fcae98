#pragma once

#include "kartova/checkout/DefaultCheckoutProduct.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"
#include "ui/views/View.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class DefaultAlternativeProductsCustomLayer;
class MaterialDesignTextField;
class PromosLabel;

/// The card over the alternatives list: the tapped product with its picture (grey when it
/// cannot be supplied), name, unit price, total and promotions, a plus and minus stepper, the
/// shopper's comment on it and the replace icon on the card's lower edge. Main queue only.
class DefaultPurchaseAltProductsTableViewHeader : public ui::View, public ui::TextFieldDelegate {
public:
    static constexpr const char* nibName = "DefaultPurchaseAltProductsTableViewHeader";

    DefaultPurchaseAltProductsTableViewHeader();
    ~DefaultPurchaseAltProductsTableViewHeader() override;
    const char* typeName() const override { return "DefaultPurchaseAltProductsTableViewHeader"; }

    /// A header with its views made and styled.
    static std::shared_ptr<DefaultPurchaseAltProductsTableViewHeader> initFromNib();
    void awakeFromNib() override;
    void layoutSubviews() override;

    /// Shows `product` at `qty` sale steps; `maxQty` none: no limit.
    void setData(const DefaultCheckoutProduct& product, std::optional<std::int64_t> maxQty, std::int64_t qty);

    // --- Views ------------------------------------------------------------------------------
    std::shared_ptr<ui::View> containerView;
    std::shared_ptr<ui::View> containerImageView;
    std::shared_ptr<ui::ImageView> productImageView;
    std::shared_ptr<ui::Label> productNameLabel;
    std::shared_ptr<ui::Label> productPriceLabel;
    std::shared_ptr<ui::Label> productCountLabel;
    std::shared_ptr<ui::Label> totalPriceLabel;
    std::shared_ptr<PromosLabel> promosLabel;
    std::shared_ptr<ui::View> containerPlusButton;
    std::shared_ptr<ui::View> containerMinusButton;
    std::shared_ptr<ui::ImageView> plusButtonImageView;
    std::shared_ptr<ui::ImageView> minusButtonImageView;
    std::shared_ptr<ui::ImageView> digitalTicketImageView;
    std::shared_ptr<MaterialDesignTextField> commentTextField;
    std::shared_ptr<ui::Label> productQtyLabelOnImage;
    std::shared_ptr<ui::Label> productWeightLabelOnImage;

    // --- State ------------------------------------------------------------------------------
    std::optional<DefaultCheckoutProduct> product;
    std::int64_t productQty = 0;
    std::optional<std::int64_t> productMaxQty;
    std::shared_ptr<ui::ImageView> replaceImageView;
    /// The comment was edited or removed on this header.
    bool commentHasChanged = false;
    std::vector<Promotion> promotions;
    std::shared_ptr<DefaultAlternativeProductsCustomLayer> customLayer;

    // --- Overridable steps ------------------------------------------------------------------
    virtual void updateCornerRadiusForMinusPlusButtons();
    virtual void setupUI();
    virtual void initDigitalTicketImageView();
    virtual void setDigitalTicketImage(const std::string& productId);
    /// A tap on the name, price, count or total closes the screen.
    virtual void tapHandler();
    virtual void initReplaceProduct();
    virtual void initProductNameLabel();
    virtual void initProductPriceLabel();
    virtual void initProductCountLabel();
    virtual void initTotalPriceLabel();
    virtual void initWeightLabel();
    virtual void setupProductQtyLabelOnImage();
    virtual void configureMinusButton();
    virtual void configurePlusButton();
    /// The stepper: plus adds a sale step up to the maximum, minus takes one off down to 1
    /// (at 1 the product's delete action opens on the checkout instead).
    virtual void animateButtonTap(ui::GestureRecognizer& gesture);
    virtual void hideReplaceImageView();
    virtual void showReplaceImageView();
    /// At the maximum the plus icon fades to half its colour.
    virtual void updatePlusMinusColor();

    // --- Comment field ----------------------------------------------------------------------
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason reason) override;
    bool textFieldShouldClear(ui::TextField& field) override;

protected:
    void setPriceLabel();
    void setTotalPriceLabel();
    void setWeightLabel();
    void updateImage();
    void updateProductCount();
    void getAlternativeProductPromotions();
    void setupCommentTextField();
    static void configShadow(ui::Label& label);

private:
    std::function<void(bool)> pendingUnpause_;
};

}  // namespace kartova

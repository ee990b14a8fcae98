#pragma once

// Theme keys of the Brenmoor checkout summary page.
#include "kartova/keys/ThemeKeysCheckout.hpp"

namespace kartova {

struct PurchaseTheme::BrenmoorSummaryTheme {
    static constexpr const char* retailerImage =
        "Purchase.BrenmoorSummaryScreen.RetailerImage";
    static constexpr const char* headerTitleTextColor =
        "Purchase.BrenmoorSummaryScreen.HeaderTitleTextColor";
    static constexpr const char* headerTitleTextFont =
        "Purchase.BrenmoorSummaryScreen.HeaderTitleTextFont";
    static constexpr const char* summarySectionLabelTextColor =
        "Purchase.BrenmoorSummaryScreen.SummarySectionLabelTextColor";
    static constexpr const char* summarySectionLabelTextFont =
        "Purchase.BrenmoorSummaryScreen.SummarySectionLabelTextFont";
    static constexpr const char* priceTitleLabelTextFont =
        "Purchase.BrenmoorSummaryScreen.PriceTitleLabelTextFont";
    static constexpr const char* priceTitleLabelTextColor =
        "Purchase.BrenmoorSummaryScreen.PriceTitleLabelTextColor";
    static constexpr const char* priceValueLabelTextFont =
        "Purchase.BrenmoorSummaryScreen.PriceValueLabelTextFont";
    static constexpr const char* priceValueLabelTextColor =
        "Purchase.BrenmoorSummaryScreen.PriceValueLabelTextColor";
    static constexpr const char* discountTitleLabelTextFont =
        "Purchase.BrenmoorSummaryScreen.DiscountTitleLabelTextFont";
    static constexpr const char* discountTitleLabelTextColor =
        "Purchase.BrenmoorSummaryScreen.DiscountTitleLabelTextColor";
    static constexpr const char* discountValueLabelTextFont =
        "Purchase.BrenmoorSummaryScreen.DiscountValueLabelTextFont";
    static constexpr const char* discountValueLabelTextColor =
        "Purchase.BrenmoorSummaryScreen.DiscountValueLabelTextColor";
    static constexpr const char* shippingTitleLabelTextFont =
        "Purchase.BrenmoorSummaryScreen.ShippingTitleLabelTextFont";
    static constexpr const char* shippingTitleLabelTextColor =
        "Purchase.BrenmoorSummaryScreen.ShippingTitleLabelTextColor";
    static constexpr const char* shippingValueLabelTextFont =
        "Purchase.BrenmoorSummaryScreen.ShippingValueLabelTextFont";
    static constexpr const char* shippingValueLabelTextColor =
        "Purchase.BrenmoorSummaryScreen.ShippingValueLabelTextColor";
    static constexpr const char* totalTitleLabelTextFont =
        "Purchase.BrenmoorSummaryScreen.TotalTitleLabelTextFont";
    static constexpr const char* totalTitleLabelTextColor =
        "Purchase.BrenmoorSummaryScreen.TotalTitleLabelTextColor";
    static constexpr const char* totalValueLabelTextFont =
        "Purchase.BrenmoorSummaryScreen.TotalValueLabelTextFont";
    static constexpr const char* totalValueLabelTextColor =
        "Purchase.BrenmoorSummaryScreen.TotalValueLabelTextColor";
    static constexpr const char* deliverySectionLabelTextColor =
        "Purchase.BrenmoorSummaryScreen.DeliverySectionLabelTextColor";
    static constexpr const char* deliverySectionLabelTextFont =
        "Purchase.BrenmoorSummaryScreen.DeliverySectionLabelTextFont";
    static constexpr const char* deliverAddressLabelTextColor =
        "Purchase.BrenmoorSummaryScreen.DeliverAddressLabelTextColor";
    static constexpr const char* deliverAddressLabelTextFont =
        "Purchase.BrenmoorSummaryScreen.DeliverAddressLabelTextFont";
    static constexpr const char* deliveryCreditCardLabelTextColor =
        "Purchase.BrenmoorSummaryScreen.DeliveryCreditCardLabelTextColor";
    static constexpr const char* deliveryCreditCardLabelTextFont =
        "Purchase.BrenmoorSummaryScreen.DeliveryCreditCardLabelTextFont";
    static constexpr const char* addCommentTextFieldTextFont =
        "Purchase.BrenmoorSummaryScreen.AddCommentTextFieldTextFont";
    static constexpr const char* addCommentTextFieldTextColor =
        "Purchase.BrenmoorSummaryScreen.AddCommentTextFieldTextColor";
    static constexpr const char* addCommentTextFieldPlaceholderTextColor =
        "Purchase.BrenmoorSummaryScreen.AddCommentTextFieldPlaceholderTextColor";
    static constexpr const char* addCommentTextFieldPlaceholderTextFont =
        "Purchase.BrenmoorSummaryScreen.AddCommentTextFieldPlaceholderTextFont";
    static constexpr const char* ifNotInStockTitleLabelTextFont =
        "Purchase.BrenmoorSummaryScreen.IfNotInStockTitleLabelTextFont";
    static constexpr const char* ifNotInStockTitleLabelTextColor =
        "Purchase.BrenmoorSummaryScreen.IfNotInStockTitleLabelTextColor";
    static constexpr const char* contactAboutAlternativeVariantsLabelTextColor =
        "Purchase.BrenmoorSummaryScreen.ContactAboutAlternativeVariantsLabelTextColor";
    static constexpr const char* contactAboutAlternativeVariantsLabelTextFont =
        "Purchase.BrenmoorSummaryScreen.ContactAboutAlternativeVariantsLabelTextFont";
    static constexpr const char* doNotProvideAlternativeProductsLabelTextColor =
        "Purchase.BrenmoorSummaryScreen.DoNotProvideAlternativeProductsLabelTextColor";
    static constexpr const char* doNotProvideAlternativeProductsLabelTextFont =
        "Purchase.BrenmoorSummaryScreen.DoNotProvideAlternativeProductsLabelTextFont";
    static constexpr const char* buttonSelectionChosenImage =
        "Purchase.BrenmoorSummaryScreen.ButtonSelectionChosenImage";
    static constexpr const char* buttonSelectionDefaultImage =
        "Purchase.BrenmoorSummaryScreen.ButtonSelectionDefaultImage";
    static constexpr const char* bottomContinueButtonBackgroundColor =
        "Purchase.BrenmoorSummaryScreen.BottomContinueButtonBackgroundColor";
    static constexpr const char* bottomContinueButtonTextColor =
        "Purchase.BrenmoorSummaryScreen.BottomContinueButtonTextColor";
    static constexpr const char* bottomContinueButtonTextFont =
        "Purchase.BrenmoorSummaryScreen.BottomContinueButtonTextFont";

private:
    static constexpr const char* subPath = "Purchase.BrenmoorSummaryScreen.";
};

}  // namespace kartova

#pragma once

// Text keys of the Brenmoor checkout summary page.
#include "kartova/keys/TextKeysCheckout.hpp"

namespace kartova {

struct PurchaseLocalized::BrenmoorSummaryLocalized {
    static constexpr const char* headerTitleLabel =
        "Purchase.BrenmoorSummaryVC.HeaderTitleLabel";
    static constexpr const char* summarySectionTitle =
        "Purchase.BrenmoorSummaryVC.SummarySectionTitle";
    static constexpr const char* priceLabel =
        "Purchase.BrenmoorSummaryVC.PriceLabel";
    static constexpr const char* discountLabel =
        "Purchase.BrenmoorSummaryVC.DiscountLabel";
    static constexpr const char* shippingLabel =
        "Purchase.BrenmoorSummaryVC.ShippingLabel";
    static constexpr const char* totalLabel =
        "Purchase.BrenmoorSummaryVC.TotalLabel";
    static constexpr const char* shippingSectionLabel =
        "Purchase.BrenmoorSummaryVC.ShippingSectionLabel";
    static constexpr const char* addCommentPlaceholder =
        "Purchase.BrenmoorSummaryVC.AddCommentPlaceholder";
    static constexpr const char* ifNotInStockLabel =
        "Purchase.BrenmoorSummaryVC.IfNotInStockLabel";
    static constexpr const char* contactAboutAlternativeLabel =
        "Purchase.BrenmoorSummaryVC.ContactAboutAlternativeLabel";
    static constexpr const char* notContactAboutAlternativeLabel =
        "Purchase.BrenmoorSummaryVC.NotContactAboutAlternativeLabel";
    static constexpr const char* doNotProvideAlternativeLabel =
        "Purchase.BrenmoorSummaryVC.DoNotProvideAlternativeLabel";
    static constexpr const char* bottomContinueButtonText =
        "Purchase.BrenmoorSummaryVC.BottomContinueButtonText";
    static constexpr const char* bottomContinueButtonLoadingText =
        "Purchase.BrenmoorSummaryVC.BottomContinueButtonLoadingText";

private:
    static constexpr const char* subPath = "Purchase.BrenmoorSummaryVC.";
};

}  // namespace kartova

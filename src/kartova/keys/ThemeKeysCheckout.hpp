#pragma once

// Theme keys of the checkout flow and the multi-purchase check box.

namespace kartova {

struct PurchaseTheme {
    /// The Brenmoor summary page's look (ThemeKeysBrenmoorSummary.hpp).
    struct BrenmoorSummaryTheme;

    static constexpr const char* backgroundColor = "Purchase.BackgroundColor";
    static constexpr const char* statusBarColorPath = "Purchase.StatusbarColor";
    static constexpr const char* sectionHeaderTextColor = "Purchase.SectionHeaderTextColor";
    static constexpr const char* sectionHeaderTextFont = "Purchase.SectionHeaderTextFont";
    static constexpr const char* headerPointsTextFont = "Purchase.HeaderPointsTextFont";
    static constexpr const char* digitalTicketImage = "Purchase.DigitalTicketImage";
    static constexpr const char* backButtonImage = "Purchase.BackButtonImage";

    struct AlternativeProducts {
        static constexpr const char* plusButtonImageColor =
            "Purchase.AlternativeProduct.AlternativeProductHeaderPlusButtonImageColor";
        static constexpr const char* plusButtonImage =
            "Purchase.AlternativeProduct.AlternativeProductHeaderPlusButtonImage";
        static constexpr const char* minusButtonImageColor =
            "Purchase.AlternativeProduct.AlternativeProductHeaderMinusButtonImageColor";
        static constexpr const char* minusButtonImage =
            "Purchase.AlternativeProduct.AlternativeProductHeaderMinusButtonImage";
        static constexpr const char* commentTextFieldTextColor =
            "Purchase.AlternativeProduct.CommentTextFieldTextColor";
        static constexpr const char* commentTextFieldTextFont =
            "Purchase.AlternativeProduct.CommentTextFieldTextFont";
        static constexpr const char* commentTextFieldPlaceholderTextColor =
            "Purchase.AlternativeProduct.CommentTextFieldPlaceholderTextColor";
        static constexpr const char* commentTextFieldPlaceholderTextFont =
            "Purchase.AlternativeProduct.CommentTextFieldPlaceholderTextFont";
        static constexpr const char* clearButtonColor =
            "Purchase.AlternativeProduct.ClearButtonColor";
    };

    struct SliderCell {
        static constexpr const char* addButtonBackgroundColor =
            "Purchase.SliderCell.AddButtonBackgroundColor";
        static constexpr const char* addButtonTextColor = "Purchase.SliderCell.AddButtonTextColor";
        static constexpr const char* addButtonTextFont = "Purchase.SliderCell.AddButtonTextFont";
        static constexpr const char* priceColor = "Purchase.SliderCell.PriceColor";
        static constexpr const char* priceFont = "Purchase.SliderCell.PriceFont";
        static constexpr const char* titleColor = "Purchase.SliderCell.TitleColor";
        static constexpr const char* titleFont = "Purchase.SliderCell.TitleFont";
        static constexpr const char* shadowType = "Purchase.SliderCell.ShadowType";
        static constexpr const char* backgroundColor = "Purchase.SliderCell.BackgroundColor";
    };

    struct NavigationBar {
        static constexpr const char* backgroundColor = "Purchase.NavigationBar.BackgroundColor";
        static constexpr const char* navigationControllerTintColor =
            "Purchase.NavigationBar.NavigationControllerTintColor";
        static constexpr const char* navigationControllerTintFont =
            "Purchase.NavigationBar.NavigationControllerTintFont";
        static constexpr const char* fakeNavBarBackgroundColor =
            "Purchase.NavigationBar.FakeNavBarBackgroundColor";
    };

    struct OrderTopSummuryCell {
        static constexpr const char* bordersColor = "Purchase.OrderTopSummuryCell.BordersColor";
        static constexpr const char* itemsTextFont = "Purchase.OrderTopSummuryCell.ItemsTextFont";
        static constexpr const char* itemsTextColor = "Purchase.OrderTopSummuryCell.ItemsTextColor";
        static constexpr const char* labelsTextColorLeftSide =
            "Purchase.OrderTopSummuryCell.LabelsTextColorLeftSide";
        static constexpr const char* summuryLabelTextColor =
            "Purchase.OrderTopSummuryCell.SummuryLabelTextColor";
        static constexpr const char* labelsTextFontLeftSide =
            "Purchase.OrderTopSummuryCell.LabelsTextFontLeftSide";
        static constexpr const char* labelsTextFontRightSide =
            "Purchase.OrderTopSummuryCell.LabelsTextFontRightSide";
        static constexpr const char* summuryLabelTextFont =
            "Purchase.OrderTopSummuryCell.SummuryLabelTextFont";
        static constexpr const char* discountButtonTextColor =
            "Purchase.OrderTopSummuryCell.DiscountButtonTextColor";
        static constexpr const char* discountButtonTextFont =
            "Purchase.OrderTopSummuryCell.DiscountButtonTextFont";
        static constexpr const char* totalPriceTextColor =
            "Purchase.OrderTopSummuryCell.TotalPriceTextColor";
        static constexpr const char* totalPriceTextFont =
            "Purchase.OrderTopSummuryCell.TotalPriceTextFont";
        static constexpr const char* discountInfoLabelTextFont =
            "Purchase.OrderTopSummuryCell.DiscountInfoLabelTextFont";
        static constexpr const char* discountInfoLabelTextColor =
            "Purchase.OrderTopSummuryCell.DiscountInfoLabelTextColor";
        static constexpr const char* smallestLabelsTextFont =
            "Purchase.OrderTopSummuryCell.SmallestLabelsTextFont";
        static constexpr const char* smallLabelsTextFont =
            "Purchase.OrderTopSummuryCell.SmallLabelsTextFont";
        static constexpr const char* smallestLabelsTextColor =
            "Purchase.OrderTopSummuryCell.SmallestLabelsTextColor";
        static constexpr const char* smallLabelsTextColor =
            "Purchase.OrderTopSummuryCell.SmallLabelsTextColor";

    private:
        static constexpr const char* subPath = "Purchase.OrderTopSummuryCell.";
    };

    struct CheckOutSummuryCell {
        static constexpr const char* smallLabelsTextFont =
            "Purchase.CheckOutSummuryCell.SmallLabelsTextFont";
        static constexpr const char* smallLabelsTextColor =
            "Purchase.CheckOutSummuryCell.SmallLabelsTextColor";
        static constexpr const char* detailsHeaderTextFont =
            "Purchase.CheckOutSummuryCell.DetailsHeaderTextFont";
        static constexpr const char* detailsHeaderTextColor =
            "Purchase.CheckOutSummuryCell.DetailsHeaderTextColor";

    private:
        static constexpr const char* subPath = "Purchase.CheckOutSummuryCell.";
    };

    struct UserDataCells {
        static constexpr const char* labelTextColor = "Purchase.UserDataCells.LabelTextColor";
        static constexpr const char* labelTextFont = "Purchase.UserDataCells.LabelTextFont";
        static constexpr const char* valueTextColor = "Purchase.UserDataCells.ValueLabelTextColor";
        static constexpr const char* valueTextFont = "Purchase.UserDataCells.ValueLabelTextFont";
        static constexpr const char* incompletedImage = "Purchase.UserDataCells.IncompletedImage";
        static constexpr const char* completedImage = "Purchase.UserDataCells.CompletedImage";

    private:
        static constexpr const char* subPath = "Purchase.UserDataCells.";
    };

    struct CouponCell {
        static constexpr const char* textCursorColor = "Purchase.CouponCell.TextCursorColor";
        static constexpr const char* textColor = "Purchase.CouponCell.TextColor";
        static constexpr const char* textFont = "Purchase.CouponCell.TextFont";

    private:
        static constexpr const char* subPath = "Purchase.CouponCell.";
    };

    struct MethodPicker {
        static constexpr const char* backgroundColor = "Purchase.MethodPicker.BackgroundColor";
        static constexpr const char* inactiveCheckMarkBackgoundColor =
            "Purchase.MethodPicker.InactiveCheckMarkBackgoundColor";
        static constexpr const char* inactiveCheckMarkColor =
            "Purchase.MethodPicker.InactiveCheckMarkColor";
        static constexpr const char* inactiveColor = "Purchase.MethodPicker.InactiveColor";
        static constexpr const char* inactiveBackgroundColor =
            "Purchase.MethodPicker.InactiveBackgroundColor";
        static constexpr const char* homeImage = "Purchase.MethodPicker.HomeImage";
        static constexpr const char* pickImage = "Purchase.MethodPicker.PickImage";
        static constexpr const char* shadowStyle = "Purchase.MethodPicker.ShadowStyle";
        static constexpr const char* selfScanImage = "Purchase.MethodPicker.SelfScanImage";
        static constexpr const char* inactiveLabelTextFont =
            "Purchase.MethodPicker.InactiveLabelTextFont";

    private:
        static constexpr const char* subPath = "Purchase.MethodPicker.";
    };

    struct DeliveryTimeslot {
        // Prefix of every time-slot card key, the nested holders included.
        static constexpr const char* subPath = "Purchase.DeliveryTimeslot.";
        static constexpr const char* dateTextColor = "Purchase.DeliveryTimeslot.DateTextColor";
        static constexpr const char* timeTextColor = "Purchase.DeliveryTimeslot.TimeTextColor";
        static constexpr const char* truckBackgroundColor =
            "Purchase.DeliveryTimeslot.TruckBackgroundColor";
        static constexpr const char* dateTimeBackgroundColor =
            "Purchase.DeliveryTimeslot.DateTimeBackgroundColor";
        static constexpr const char* dateTextFont = "Purchase.DeliveryTimeslot.DateTextFont";
        static constexpr const char* timeTextFont = "Purchase.DeliveryTimeslot.TimeTextFont";

        struct InactiveView {
            static constexpr const char* textColor =
                "Purchase.DeliveryTimeslot.InactiveView.TextColor";
            static constexpr const char* textFont =
                "Purchase.DeliveryTimeslot.InactiveView.TextFont";

        private:
            static constexpr const char* inactiveViewPath =
                "Purchase.DeliveryTimeslot.InactiveView.";
        };

        struct PriceTag {
            static constexpr const char* digitsFont =
                "Purchase.DeliveryTimeslot.PriceTag.DigitsFont";
            static constexpr const char* descriptionFont =
                "Purchase.DeliveryTimeslot.PriceTag.DescriptionFont";
            static constexpr const char* currencyFont =
                "Purchase.DeliveryTimeslot.PriceTag.CurrencyFont";
            static constexpr const char* textColor = "Purchase.DeliveryTimeslot.PriceTag.TextColor";
            static constexpr const char* backgroundColor =
                "Purchase.DeliveryTimeslot.PriceTag.BackgroundColor";
            static constexpr const char* rightDigitsFont =
                "Purchase.DeliveryTimeslot.PriceTag.RightDigitsFont";

        private:
            static constexpr const char* priceTagPath = "Purchase.DeliveryTimeslot.PriceTag.";
        };
    };

    struct ProductCell {
        static constexpr const char* productNameLabelTextColor =
            "Purchase.ProductCell.ProductNameLabelTextColor";
        static constexpr const char* priceForItemLabelTextColor =
            "Purchase.ProductCell.PriceForItemLabelTextColor";
        static constexpr const char* priceTextColor = "Purchase.ProductCell.PriceTextColor";
        static constexpr const char* numberItemsLabelTextColor =
            "Purchase.ProductCell.NumberItemsLabelTextColor";
        static constexpr const char* productNameLabelTextFont =
            "Purchase.ProductCell.ProductNameLabelTextFont";
        static constexpr const char* priceForItemLabelTextFont =
            "Purchase.ProductCell.PriceForItemLabelTextFont";
        static constexpr const char* productCountLabelTextFont =
            "Purchase.ProductCell.ProductCountLabelTextFont";
        static constexpr const char* averageWeightLabelTextFont =
            "Purchase.ProductCell.AverageWeightLabelTextFont";
        static constexpr const char* averageWeightLabelTextColor =
            "Purchase.ProductCell.AverageWeightLabelTextColor";
        static constexpr const char* priceTextFont = "Purchase.ProductCell.PriceTextFont";
        static constexpr const char* numberItemsLabelTextFont =
            "Purchase.ProductCell.NumberItemsLabelTextFont";
        static constexpr const char* totalPriceTextColor =
            "Purchase.ProductCell.TotalPriceTextColor";
        static constexpr const char* totalPriceTextFont = "Purchase.ProductCell.TotalPriceTextFont";
        static constexpr const char* replaceImage = "Purchase.ProductCell.ReplaceImage";
        static constexpr const char* digitalTicketBorderColor =
            "Purchase.ProductCell.DigitalTicketBorderColor";
        static constexpr const char* digitalDeliveredProductTextColor =
            "Purchase.ProductCell.DigitalDeliveredProductTextColor";
        static constexpr const char* digitalDeliveredProductTextFont =
            "Purchase.ProductCell.DigitalDeliveredProductTextFont";
        static constexpr const char* commentTextFont = "Purchase.ProductCell.CommentTextFont";
        static constexpr const char* commentTextColor = "Purchase.ProductCell.CommentTextColor";
        static constexpr const char* promotionBorderColor =
            "Purchase.ProductCell.PromotionBorderColor";
        static constexpr const char* promotionLabelColor =
            "Purchase.ProductCell.PromotionLabelColor";
        static constexpr const char* promotionLabelFont = "Purchase.ProductCell.PromotionLabelFont";
        static constexpr const char* promotionButtonBackgroundColor =
            "Purchase.ProductCell.PromotionButtonBackgroundColor";
        static constexpr const char* promotionButtonTextColor =
            "Purchase.ProductCell.PromotionButtonTextColor";
        static constexpr const char* swipeDeleteBackground =
            "Purchase.ProductCell.SwipeDeleteBackground";
        static constexpr const char* swipeDeleteIcon = "Purchase.ProductCell.SwipeDeleteIcon";

    private:
        static constexpr const char* subPath = "Purchase.ProductCell.";
    };

    struct BottomView {
        static constexpr const char* topLabelTextColor = "Purchase.BottomView.TopLabelTextColor";
        static constexpr const char* backgroundColorForNormalState =
            "Purchase.BottomView.BackgroundColorForNormalState";
        static constexpr const char* backgroundColorForFilledState =
            "Purchase.BottomView.BackgroundColorForFilledState";
        static constexpr const char* backgroundColorForPopupOpenState =
            "Purchase.BottomView.BackgroundColorForPopupOpenState";
        static constexpr const char* disabledBackgroundColor =
            "Purchase.BottomView.DisabledBackgroundColor";
        static constexpr const char* disabledTextColor = "Purchase.BottomView.DisabledTextColor";
        static constexpr const char* topLabelTextFont = "Purchase.BottomView.TopLabelTextFont";
        static constexpr const char* completedTopLabelTextColor =
            "Purchase.BottomView.CompletedTopLabelTextColor";
        static constexpr const char* completedBackgroundColor =
            "Purchase.BottomView.CompletedBackgroundColor";
        static constexpr const char* completedTopLabelTextFont =
            "Purchase.BottomView.CompletedTopLabelTextFont";

    private:
        static constexpr const char* subPath = "Purchase.BottomView.";
    };

    struct ExpiredTimeSlotViewController {
        static constexpr const char* failureImage =
            "Purchase.ExpiredTimeSlotViewController.FailureImage";
        static constexpr const char* titleLabelTextColor =
            "Purchase.ExpiredTimeSlotViewController.TitleLabelTextColor";
        static constexpr const char* titleLabelTextFont =
            "Purchase.ExpiredTimeSlotViewController.TitleLabelTextFont";
        static constexpr const char* messageLabelTextColor =
            "Purchase.ExpiredTimeSlotViewController.MessageLabelTextColor";
        static constexpr const char* messageLabelTextFont =
            "Purchase.ExpiredTimeSlotViewController.MessageLabelTextFont";
        static constexpr const char* continueButtonBackgroundColor =
            "Purchase.ExpiredTimeSlotViewController.ContinueButtonBackgroundColor";
        static constexpr const char* continueButtonTextColor =
            "Purchase.ExpiredTimeSlotViewController.ContinueButtonTextColor";

    private:
        static constexpr const char* subPath = "Purchase.ExpiredTimeSlotViewController.";
    };
};

}  // namespace kartova

namespace kartova::keys::theme {

struct MultiPurchase {
    struct CheckBox {
        static constexpr const char* emptyImageColor = "MultiPurchase.CheckBox.EmptyImageColor";
        static constexpr const char* filledImageColor = "MultiPurchase.CheckBox.FilledImageColor";
        static constexpr const char* emptyImage = "MultiPurchase.CheckBox.EmptyImage";
        static constexpr const char* filledImage = "MultiPurchase.CheckBox.FilledImage";
    };
};

}  // namespace kartova::keys::theme

namespace kartova::keys::theme {

// The order-finished card.
struct PurchaseFinishView {
    static constexpr const char* successImage = "Purchase.FinishView.SuccessImage";
    static constexpr const char* topTextLabelColor = "Purchase.FinishView.TopTextLabelColor";
    static constexpr const char* topTextLabelFont = "Purchase.FinishView.TopTextLabelFont";
    static constexpr const char* middleTextLabelColor = "Purchase.FinishView.MiddleTextLabelColor";
    static constexpr const char* middleTextLabelFont = "Purchase.FinishView.MiddleTextLabelFont";
    static constexpr const char* addReminderColor = "Purchase.FinishView.AddReminderColor";
    static constexpr const char* addReminderFont = "Purchase.FinishView.AddReminderFont";
    static constexpr const char* bottomTextLabelColor = "Purchase.FinishView.BottomTextLabelColor";
    static constexpr const char* bottomTextLabelFont = "Purchase.FinishView.BottomTextLabelFont";
    static constexpr const char* switcherActiveColor = "Purchase.FinishView.SwitcherActiveColor";
};

}  // namespace kartova::keys::theme

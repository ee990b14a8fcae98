#pragma once

// Text keys of the checkout flow, and the comment placeholder of the product panel.

namespace kartova {

struct PurchaseLocalized {
    /// The Brenmoor summary page's texts (TextKeysBrenmoorSummary.hpp).
    struct BrenmoorSummaryLocalized;

    static constexpr const char* confirmButtonTitle = "Purchase.ConfirmButtonTitle";
    static constexpr const char* navigationBarTitle = "Purchase.NavigationBarTitle";
    static constexpr const char* navigationBarTitleForSummary =
        "Purchase.NavigationBarTitleForSummary";
    static constexpr const char* alternativeProducts = "Purchase.AlternativeProducts";
    static constexpr const char* digitalTicketInfo = "Purchase.DigitalTicketInfo";
    static constexpr const char* shippingDetailsHeader = "Purchase.ShippingDetailsHeader";
    static constexpr const char* itemsInCartHeader = "Purchase.ItemsInCartHeader";
    static constexpr const char* unavailableHeader = "Purchase.UnavailableHeader";
    static constexpr const char* attachMembershipHeader = "Purchase.AttachMembershipHeader";
    static constexpr const char* addGiftCardHeader = "Purchase.AddGiftCardHeader";
    static constexpr const char* saveToCalendarTitle = "Purchase.SaveToCalendarTitle";
    /// Told when the server would not make the picked address the active one.
    static constexpr const char* addressActivationFailed = "Purchase.AddressActivationFailed";
    /// Told when a typed or read gift card number cannot be a card's number.
    static constexpr const char* giftCardNumberInvalid = "Purchase.GiftCardNumberInvalid";
    /// Texts of the generic cells whose default, without a value in the language, is the
    /// cell's own literal.
    struct GenericCells {
        static constexpr const char* summaryTitle = "Purchase.GenericCells.SummaryTitle";
        static constexpr const char* deliveryAddressHeader = "Purchase.GenericCells.DeliveryAddressHeader";
        static constexpr const char* deliveryDateHeader = "Purchase.GenericCells.DeliveryDateHeader";
        static constexpr const char* giftCardPlaceholder = "Purchase.GenericCells.GiftCardPlaceholder";
        static constexpr const char* loyaltyCardPlaceholder = "Purchase.GenericCells.LoyaltyCardPlaceholder";
    };

    struct MethodPicker {
        static constexpr const char* homeDelivery = "Purchase.MethodPicker.HomeDelivery";
        static constexpr const char* pickUpStore = "Purchase.MethodPicker.PickUpStore";
        static constexpr const char* selfScan = "Purchase.MethodPicker.SelfScan";

    private:
        static constexpr const char* subPath = "Purchase.MethodPicker.";
    };

    struct SliderCell {
        static constexpr const char* addButtonTitle = "Purchase.SliderCell.AddButtonTitle";
        static constexpr const char* sliderSectionHeader =
            "Purchase.SliderCell.SliderSectionHeader";

    private:
        static constexpr const char* subPath = "Purchase.SliderCell.";
    };

    struct PurchaseHeader {
        struct DetailsDictionary {
            static constexpr const char* address =
                "Purchase.PurchaseHeader.DetailsDictionary.Address";
            static constexpr const char* creditCard =
                "Purchase.PurchaseHeader.DetailsDictionary.CreditCard";
            static constexpr const char* delivery =
                "Purchase.PurchaseHeader.DetailsDictionary.Delivery";
            static constexpr const char* shop = "Purchase.PurchaseHeader.DetailsDictionary.Shop";

        private:
            static constexpr const char* subSubPath = "Purchase.PurchaseHeader.DetailsDictionary.";
        };

        struct DetailsDictionaryNone {
            static constexpr const char* shippingMethod =
                "Purchase.PurchaseHeader.DetailsDictionaryNone.ShippingMethod";
            static constexpr const char* homeDelivery =
                "Purchase.PurchaseHeader.DetailsDictionaryNone.HomeDelivery";
            static constexpr const char* pickUpStore =
                "Purchase.PurchaseHeader.DetailsDictionaryNone.PickUpStore";
            static constexpr const char* selfScan =
                "Purchase.PurchaseHeader.DetailsDictionaryNone.SelfScan";

        private:
            static constexpr const char* subSubPath =
                "Purchase.PurchaseHeader.DetailsDictionaryNone.";
        };

    private:
        static constexpr const char* subPath = "Purchase.PurchaseHeader.";
    };

    struct SummaryCell {
        static constexpr const char* homeDelivery = "Purchase.SummaryCell.HomeDelivery";
        static constexpr const char* pickUpStore = "Purchase.SummaryCell.PickUpStore";

    private:
        static constexpr const char* subPath = "Purchase.SummaryCell.";
    };

    struct ProductCell {
        static constexpr const char* productsCountSingle =
            "Purchase.ProductCell.ProductsCountSingle";
        static constexpr const char* productsCountPlural =
            "Purchase.ProductCell.ProductsCountPlural";
        static constexpr const char* productsCount0 = "Purchase.ProductCell.ProductsCount0";
        static constexpr const char* digitalTicket = "Purchase.ProductCell.DigitalTicket";
        static constexpr const char* commentPlaceholder = "Purchase.ProductCell.CommentPlaceholder";
        static constexpr const char* promoButtonText = "Purchase.ProductCell.PromoButtonText";
        static constexpr const char* promoLabelText = "Purchase.ProductCell.PromoLabelText";

    private:
        static constexpr const char* subPath = "Purchase.ProductCell.";
    };

    struct CheckOutCell {
        static constexpr const char* summuryLabelText = "Purchase.CheckOutCell.SummuryLabelText";
        static constexpr const char* items = "Purchase.CheckOutCell.Items";
        static constexpr const char* discountButton = "Purchase.CheckOutCell.DiscountButton";
        static constexpr const char* attachMembershipCard =
            "Purchase.CheckOutCell.AttachMembershipCard";
        static constexpr const char* couldEarnPoints = "Purchase.CheckOutCell.CouldEarnPoints";
        static constexpr const char* highVAT = "Purchase.CheckOutCell.HighVAT";
        static constexpr const char* lowVAT = "Purchase.CheckOutCell.LowVAT";
        static constexpr const char* deliveryInfo = "Purchase.CheckOutCell.DeliveryInfo";
        static constexpr const char* priceLabel = "Purchase.CheckOutCell.PriceLabel";
        static constexpr const char* deliveryLabel = "Purchase.CheckOutCell.DeliveryLabel";
        static constexpr const char* discountLabel = "Purchase.CheckOutCell.DiscountLabel";
        static constexpr const char* totalLabel = "Purchase.CheckOutCell.TotalLabel";

    private:
        static constexpr const char* subPath = "Purchase.CheckOutCell.";
    };

    struct BottomPanel {
        static constexpr const char* address = "Purchase.BottomPanel.Address";
        static constexpr const char* creditCard = "Purchase.BottomPanel.CreditCard";
        static constexpr const char* delivery = "Purchase.BottomPanel.Delivery";
        static constexpr const char* shop = "Purchase.BottomPanel.Shop";
        static constexpr const char* shippingMethod = "Purchase.BottomPanel.ShippingMethod";
        static constexpr const char* payAndPlaceOrder = "Purchase.BottomPanel.PayAndPlaceOrder";
        static constexpr const char* attachMembership = "Purchase.BottomPanel.AttachMembership";
        static constexpr const char* addGiftCard = "Purchase.BottomPanel.AddGiftCard";
        static constexpr const char* buy = "Purchase.BottomPanel.Buy";
        static constexpr const char* maintenanceMode = "Purchase.BottomPanel.MaintenanceMode";
        static constexpr const char* loading = "Purchase.BottomPanel.Loading";

    private:
        static constexpr const char* subPath = "Purchase.BottomPanel.";
    };

    struct FinishView {
        static constexpr const char* calendarEventTitleText = "Purchase.FinishView.CalendarEventTitleText";
        static constexpr const char* noPermissionAlertTitle = "Purchase.FinishView.NoPermissionAlertTitle";
        static constexpr const char* noPermissionAlertMessage = "Purchase.FinishView.NoPermissionAlertMessage";
        static constexpr const char* noPermissionAlertDontChange = "Purchase.FinishView.NoPermissionAlertDontChange";
        static constexpr const char* noPermissionAlertChange = "Purchase.FinishView.NoPermissionAlertChange";
        static constexpr const char* topTextLabel = "Purchase.FinishView.TopTextLabel";
        static constexpr const char* middleTextLabelPrefix = "Purchase.FinishView.MiddleTextLabelPrefix";
        static constexpr const char* middleTextLabelSuffix = "Purchase.FinishView.MiddleTextLabelSuffix";
        static constexpr const char* reminderLabel = "Purchase.FinishView.ReminderLabel";
        static constexpr const char* bottomTextLabel = "Purchase.FinishView.BottomTextLabel";
    };

    struct ExpiredTimeSlotViewController {
        static constexpr const char* titleLabelText =
            "Purchase.ExpiredTimeSlotViewController.TitleLabelText";
        static constexpr const char* messageLabelText =
            "Purchase.ExpiredTimeSlotViewController.MessageLabelText";
        static constexpr const char* continueButtonText =
            "Purchase.ExpiredTimeSlotViewController.ContinueButtonText";

    private:
        static constexpr const char* subPath = "Purchase.ExpiredTimeSlotViewController.";
    };

    struct DeliveryTimeslot {
        // Prefix of every time-slot card key, the nested holder included.
        static constexpr const char* subPath = "Purchase.DeliveryTimeslot.";

        struct PriceTag {
            static constexpr const char* currency = "Purchase.DeliveryTimeslot.PriceTag.Currency";
            static constexpr const char* description =
                "Purchase.DeliveryTimeslot.PriceTag.Description";

        private:
            static constexpr const char* priceTagPath = "Purchase.DeliveryTimeslot.PriceTag.";
        };

        static constexpr const char* inactiveText = "Purchase.DeliveryTimeslot.InactiveText";
    };
};

}  // namespace kartova

namespace kartova::keys::text {

struct SummaryCell {
    static constexpr const char* textViewPlaceholderText =
        "MultiPurchase.SummaryCell.TextViewPlaceholderText";
};

}  // namespace kartova::keys::text

namespace kartova::keys::text {

// The checkout page's leave dialog and its refused order start.
struct PurchaseCheckout {
    struct CartModified {
        static constexpr const char* titleText = "PurchaseCheckout.CartModified.TitleText";
        static constexpr const char* messageText = "PurchaseCheckout.CartModified.MessageText";
        static constexpr const char* confirmText = "PurchaseCheckout.CartModified.ConfirmText";
        static constexpr const char* cancelText = "PurchaseCheckout.CartModified.CancelText";
    };
    static constexpr const char* orderStartFailedText = "PurchaseCheckout.OrderStartFailedText";
    static constexpr const char* orderPlaceFailedText = "PurchaseCheckout.OrderPlaceFailedText";
};

}  // namespace kartova::keys::text

#pragma once

// Text keys of the order history: the details screen and popup, their header with status and
// actions, the price summary, delivery and comment rows, the confirmation bubble and the profile's
// last-order block. Every retailer's order history reads them. The member names are the ones the
// retailers' code has always used, misspellings included ("Witing"); the key texts are what the
// language files hold.

namespace kartova {

struct OrderHistoryLocalization {
    static constexpr const char* navigationBarTitle = "OrderHistory.NavigationBarTitle";
    static constexpr const char* summaryHeader = "OrderHistory.SummaryHeader";
    static constexpr const char* shippingDetailsHeader = "OrderHistory.ShippingDetailsHeader";
    static constexpr const char* pickupStoreHeader = "OrderHistory.PickUpStoreHeader";
    static constexpr const char* itemsPurchasedHeader = "OrderHistory.ItemsPurchasedHeader";
    /// An order paid by a card the device does not know.
    static constexpr const char* paymentByCard = "OrderHistory.PaymentByCard";

    struct HeaderCell {
        static constexpr const char* orderNumberTitle = "OrderHistory.HeaderCell.OrderNumberTitle";
        static constexpr const char* statusText = "OrderHistory.HeaderCell.StatusText";
        static constexpr const char* loadItemsText = "OrderHistory.HeaderCell.LoadItemsText";
        static constexpr const char* editText = "OrderHistory.HeaderCell.EditText";
        static constexpr const char* deleteText = "OrderHistory.HeaderCell.DeleteText";
        static constexpr const char* receiptText = "OrderHistory.HeaderCell.ReceiptText";
        static constexpr const char* writeToServiceText = "OrderHistory.HeaderCell.ContactUsText";
        static constexpr const char* contactServiceText = "OrderHistory.HeaderCell.ContactServiceText";
        static constexpr const char* orderCancelErrorText = "OrderHistory.HeaderCell.OrderCancelErrorText";
        static constexpr const char* orderStatusUndefined = "OrderHistory.HeaderCell.OrderStatusUndefined";
        static constexpr const char* orderStatusNew = "OrderHistory.HeaderCell.OrderStatusNew";
        static constexpr const char* orderStatusWaitingForProcessing =
            "OrderHistory.HeaderCell.OrderStatusWaitingForProcessing";
        static constexpr const char* orderStatusWitingForTreatment =
            "OrderHistory.HeaderCell.OrderStatusWaitingForTreatment";
        static constexpr const char* orderStatusInProgress = "OrderHistory.HeaderCell.OrderStatusInProgress";
        static constexpr const char* orderStatusWaitingForDelivery =
            "OrderHistory.HeaderCell.OrderStatusWaitingForDelivery";
        static constexpr const char* orderStatusInDelivery = "OrderHistory.HeaderCell.OrderStatusInDelivery";
        static constexpr const char* orderStatusPaymentError = "OrderHistory.HeaderCell.OrderStatusPaymentError";
        static constexpr const char* orderStatusCanceled = "OrderHistory.HeaderCell.OrderStatusCanceled";
        static constexpr const char* orderStatusWitingForPickup = "OrderHistory.HeaderCell.OrderStatusWaitingForPickup";
        static constexpr const char* orderStatusCollectionProcess =
            "OrderHistory.HeaderCell.OrderStatusCollectionProcess";
        static constexpr const char* orderStatusProvidedToCustomer =
            "OrderHistory.HeaderCell.OrderStatusProvidedToCustomer";
    };
    struct SummaryCell {
        static constexpr const char* priceLabel = "OrderHistory.SummaryCell.PriceLabel";
        static constexpr const char* discountLabel = "OrderHistory.SummaryCell.DiscountLabel";
        static constexpr const char* deliveryLabel = "OrderHistory.SummaryCell.DeliveryLabel";
        static constexpr const char* totalLabel = "OrderHistory.SummaryCell.TotalLabel";
        /// The total of a cancelled order, which was not charged.
        static constexpr const char* totalCancelledLabel = "OrderHistory.SummaryCell.TotalCancelledLabel";
        static constexpr const char* headerLabel = "OrderHistory.SummaryCell.HeaderLabel";
        static constexpr const char* items = "OrderHistory.SummaryCell.Items";
        static constexpr const char* couldEarnPoints = "OrderHistory.SummaryCell.CouldEarnPoints";
        static constexpr const char* points = "OrderHistory.SummaryCell.Points";
        static constexpr const char* lowVAT = "OrderHistory.SummaryCell.LowVAT";
        static constexpr const char* highVAT = "OrderHistory.SummaryCell.HighVAT";
    };
    struct DeliveryCell {
        static constexpr const char* addressTitle = "OrderHistory.DeliveryCell.AddressTitle";
        static constexpr const char* timeslotTitle = "OrderHistory.DeliveryCell.TimeslotTitle";
        static constexpr const char* storeTitle = "OrderHistory.DeliveryCell.StoreTitle";
        static constexpr const char* pickupTimeTitle = "OrderHistory.DeliveryCell.PickupTimeTitle";
    };
    struct ActionConfirmationView {
        static constexpr const char* titleText = "OrderHistory.ActionConfirmationView.TitleText";
        static constexpr const char* yesText = "OrderHistory.ActionConfirmationView.YesText";
        static constexpr const char* noText = "OrderHistory.ActionConfirmationView.NoText";
    };
};

}  // namespace kartova

#pragma once

// Theme keys of the order history: the details screen and popup, their header, rows, actions, the
// confirmation bubble and the order cards' progress images. The progress images end in
// lower-camel names, unlike every other key.

namespace kartova {

struct OrderHistoryThemes {
    static constexpr const char* backgroundColor = "OrderHistory.BackgroundColor";
    static constexpr const char* statusBarColorPath = "OrderHistory.StatusbarColor";
    static constexpr const char* sectionHeaderTextFont = "OrderHistory.SectionHeaderTextFont";
    static constexpr const char* sectionHeaderTextColor = "OrderHistory.SectionHeaderTextColor";
    static constexpr const char* whiteBackgroundForOrderDetails = "OrderHistory.UseWhiteBackgroundForOrderDetails";
    static constexpr const char* modalPresentationStyle = "OrderHistory.ModalPresentationStyle";

    struct NavigationBar {
        static constexpr const char* backButtonImage = "OrderHistory.NavigationBar.BackButtonImage";
        static constexpr const char* backButtonColor = "OrderHistory.NavigationBar.BackButtonColor";
        static constexpr const char* orderDateLabelTextFont = "OrderHistory.NavigationBar.OrderDateLabelTextFont";
        static constexpr const char* orderDateLabelTextColor = "OrderHistory.NavigationBar.OrderDateLabelTextColor";
    };
    struct BottomView {
        static constexpr const char* backgroundShapeColor = "OrderHistory.BottomView.BackgroundShapeColor";
        static constexpr const char* selectedBackgoundColor = "OrderHistory.BottomView.SelectedBackgoundColor";
    };
    struct HeaderCell {
        static constexpr const char* topBackgroundColor = "OrderHistory.HeaderCell.TopBackgroundColor";
        static constexpr const char* orderNumberLabelFont = "OrderHistory.HeaderCell.OrderNumberLabelFont";
        static constexpr const char* orderNumberLabelTextColor = "OrderHistory.HeaderCell.OrderNumberLabelTextColor";
        static constexpr const char* orderStatusTitleLabelFont = "OrderHistory.HeaderCell.OrderStatusTitleLabelFont";
        static constexpr const char* orderStatusTitleLabelColor = "OrderHistory.HeaderCell.OrderStatusTitleLabelColor";
        static constexpr const char* orderStatusLabelFont = "OrderHistory.HeaderCell.OrderStatusLabelFont";
        static constexpr const char* orderStatusLabelColor = "OrderHistory.HeaderCell.OrderStatusLabelColor";
        static constexpr const char* buttonBottomTextFont = "OrderHistory.HeaderCell.ButtonBottomTextFont";
        static constexpr const char* buttonBottomTextColor = "OrderHistory.HeaderCell.ButtonBottomTextColor";
        static constexpr const char* buttonBottomActiveTextColor = "OrderHistory.HeaderCell.ButtonBottomActiveTextColor";
        static constexpr const char* loadItemsToCartImage = "OrderHistory.HeaderCell.LoadItemsToCartImage";
        static constexpr const char* editOrderImage = "OrderHistory.HeaderCell.EditOrderImage";
        static constexpr const char* cancelOrderImage = "OrderHistory.HeaderCell.CancelOrderImage";
        static constexpr const char* receiptOrderImage = "OrderHistory.HeaderCell.ReceiptOrderImage";
        static constexpr const char* chatContactServiceImage = "OrderHistory.HeaderCell.ContactServiceByChatImage";
        static constexpr const char* phoneContactServiceImage = "OrderHistory.HeaderCell.ContactServiceImage";

        struct Images {
            static constexpr const char* orderReceived = "OrderHistory.HeaderCell.Images.orderReceived";
            static constexpr const char* orderPacked = "OrderHistory.HeaderCell.Images.orderPacked";
            static constexpr const char* orderShipped = "OrderHistory.HeaderCell.Images.orderShipped";
            static constexpr const char* orderWaitingAtStore = "OrderHistory.HeaderCell.Images.orderWaitingAtStore";
            static constexpr const char* orderDelivered = "OrderHistory.HeaderCell.Images.orderDelivered";
            static constexpr const char* orderCancelled = "OrderHistory.HeaderCell.Images.cancelOrder";
        };
    };
    struct DeliveryCell {
        static constexpr const char* headerTextFont = "OrderHistory.DeliveryCell.HeaderTextFont";
        static constexpr const char* headerTextColor = "OrderHistory.DeliveryCell.HeaderTextColor";
        static constexpr const char* smallLabelsTextFont = "OrderHistory.DeliveryCell.SmallLabelsTextFont";
        static constexpr const char* smallLabelsTextColor = "OrderHistory.DeliveryCell.SmallLabelsTextColor";
    };
    struct SummuryCell {
        static constexpr const char* labelsTextFontLeftSide = "OrderHistory.SummuryCell.LabelsTextFontLeftSide";
        static constexpr const char* labelsTextColorLeftSide = "OrderHistory.SummuryCell.LabelsTextColorLeftSide";
        static constexpr const char* labelsTextFontRightSide = "OrderHistory.SummuryCell.LabelsTextFontRightSide";
        static constexpr const char* labelsTextColorRightSide = "OrderHistory.SummuryCell.LabelsTextColorRightSide";
        static constexpr const char* totalPriceTextFont = "OrderHistory.SummuryCell.TotalPriceTextFont";
        static constexpr const char* totalPriceTextColor = "OrderHistory.SummuryCell.TotalPriceTextColor";
        static constexpr const char* summuryLabelTextColor = "OrderHistory.SummuryCell.SummuryLabelTextColor";
        static constexpr const char* summuryLabelTextFont = "OrderHistory.SummuryCell.SummuryLabelTextFont";
        static constexpr const char* itemsTextColor = "OrderHistory.SummuryCell.ItemsTextColor";
        static constexpr const char* itemsTextFont = "OrderHistory.SummuryCell.ItemsTextFont";
        static constexpr const char* smallLabelsTextFont = "OrderHistory.SummuryCell.SmallLabelsTextFont";
        static constexpr const char* smallLabelsTextColor = "OrderHistory.SummuryCell.SmallLabelsTextColor";
        static constexpr const char* smallestLabelsTextFont = "OrderHistory.SummuryCell.SmallestLabelsTextFont";
        static constexpr const char* smallestLabelsTextColor = "OrderHistory.SummuryCell.SmallestLabelsTextColor";
    };
    struct CommentCell {
        static constexpr const char* commentLabelTextColor = "OrderHistory.CommentCell.CommentLabelTextColor";
        static constexpr const char* commentLabelTextFont = "OrderHistory.CommentCell.CommentLabelTextFont";
        static constexpr const char* commentLabelBorderColor = "OrderHistory.CommentCell.CommentLabelBorderColor";
    };
    struct ActionConfirmationView {
        static constexpr const char* backgroundColor = "OrderHistory.ActionConfirmationView.BackgroundColor";
        static constexpr const char* indicatorColor = "OrderHistory.ActionConfirmationView.IndicatorColor";
        static constexpr const char* titleColor = "OrderHistory.ActionConfirmationView.TitleColor";
        static constexpr const char* titleFont = "OrderHistory.ActionConfirmationView.TitleFont";
        static constexpr const char* optionsFont = "OrderHistory.ActionConfirmationView.OptionsFont";
        static constexpr const char* optionsColor = "OrderHistory.ActionConfirmationView.OptionsColor";
        static constexpr const char* delimiterColor = "OrderHistory.ActionConfirmationView.DelimiterColor";
    };
};

}  // namespace kartova

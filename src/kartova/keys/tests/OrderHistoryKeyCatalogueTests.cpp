#include "kartova/keys/TextKeysOrderHistory.hpp"
#include "kartova/keys/ThemeKeysOrderHistory.hpp"

#include "KeyCase.hpp"

#include <set>
#include <string>

namespace kartova {
namespace {

using test::expectKeys;
using Texts = OrderHistoryLocalization;
using Themes = OrderHistoryThemes;

// Every text the order history, its popup and the profile's last-order block read, as the
// language files spell it: the irregular ones are the chat action ("ContactUsText"), the capital U
// of the pick-up header and the "Witing" members that still name the "Waiting" keys.
TEST(OrderHistoryKeyCatalogues, EveryTextKeyIsItsFilePath) {
    expectKeys({
        KARTOVA_KEY(Texts::navigationBarTitle, "OrderHistory.NavigationBarTitle"),
        KARTOVA_KEY(Texts::summaryHeader, "OrderHistory.SummaryHeader"),
        KARTOVA_KEY(Texts::shippingDetailsHeader, "OrderHistory.ShippingDetailsHeader"),
        KARTOVA_KEY(Texts::pickupStoreHeader, "OrderHistory.PickUpStoreHeader"),
        KARTOVA_KEY(Texts::itemsPurchasedHeader, "OrderHistory.ItemsPurchasedHeader"),
        KARTOVA_KEY(Texts::HeaderCell::orderStatusUndefined, "OrderHistory.HeaderCell.OrderStatusUndefined"),
        KARTOVA_KEY(Texts::HeaderCell::orderStatusNew, "OrderHistory.HeaderCell.OrderStatusNew"),
        KARTOVA_KEY(Texts::HeaderCell::orderStatusInProgress, "OrderHistory.HeaderCell.OrderStatusInProgress"),
        KARTOVA_KEY(Texts::HeaderCell::orderStatusWaitingForProcessing,
                    "OrderHistory.HeaderCell.OrderStatusWaitingForProcessing"),
        KARTOVA_KEY(Texts::HeaderCell::orderStatusWaitingForDelivery,
                    "OrderHistory.HeaderCell.OrderStatusWaitingForDelivery"),
        KARTOVA_KEY(Texts::HeaderCell::orderStatusWitingForPickup, "OrderHistory.HeaderCell.OrderStatusWaitingForPickup"),
        KARTOVA_KEY(Texts::HeaderCell::orderStatusWitingForTreatment,
                    "OrderHistory.HeaderCell.OrderStatusWaitingForTreatment"),
        KARTOVA_KEY(Texts::HeaderCell::orderStatusInDelivery, "OrderHistory.HeaderCell.OrderStatusInDelivery"),
        KARTOVA_KEY(Texts::HeaderCell::orderStatusPaymentError, "OrderHistory.HeaderCell.OrderStatusPaymentError"),
        KARTOVA_KEY(Texts::HeaderCell::orderStatusCanceled, "OrderHistory.HeaderCell.OrderStatusCanceled"),
        KARTOVA_KEY(Texts::HeaderCell::orderStatusProvidedToCustomer,
                    "OrderHistory.HeaderCell.OrderStatusProvidedToCustomer"),
        KARTOVA_KEY(Texts::HeaderCell::orderStatusCollectionProcess,
                    "OrderHistory.HeaderCell.OrderStatusCollectionProcess"),
        KARTOVA_KEY(Texts::HeaderCell::orderNumberTitle, "OrderHistory.HeaderCell.OrderNumberTitle"),
        KARTOVA_KEY(Texts::HeaderCell::contactServiceText, "OrderHistory.HeaderCell.ContactServiceText"),
        KARTOVA_KEY(Texts::HeaderCell::writeToServiceText, "OrderHistory.HeaderCell.ContactUsText"),
        KARTOVA_KEY(Texts::HeaderCell::loadItemsText, "OrderHistory.HeaderCell.LoadItemsText"),
        KARTOVA_KEY(Texts::HeaderCell::statusText, "OrderHistory.HeaderCell.StatusText"),
        KARTOVA_KEY(Texts::HeaderCell::orderCancelErrorText, "OrderHistory.HeaderCell.OrderCancelErrorText"),
        KARTOVA_KEY(Texts::HeaderCell::editText, "OrderHistory.HeaderCell.EditText"),
        KARTOVA_KEY(Texts::HeaderCell::receiptText, "OrderHistory.HeaderCell.ReceiptText"),
        KARTOVA_KEY(Texts::HeaderCell::deleteText, "OrderHistory.HeaderCell.DeleteText"),
        KARTOVA_KEY(Texts::SummaryCell::headerLabel, "OrderHistory.SummaryCell.HeaderLabel"),
        KARTOVA_KEY(Texts::SummaryCell::couldEarnPoints, "OrderHistory.SummaryCell.CouldEarnPoints"),
        KARTOVA_KEY(Texts::SummaryCell::points, "OrderHistory.SummaryCell.Points"),
        KARTOVA_KEY(Texts::SummaryCell::highVAT, "OrderHistory.SummaryCell.HighVAT"),
        KARTOVA_KEY(Texts::SummaryCell::lowVAT, "OrderHistory.SummaryCell.LowVAT"),
        KARTOVA_KEY(Texts::SummaryCell::priceLabel, "OrderHistory.SummaryCell.PriceLabel"),
        KARTOVA_KEY(Texts::SummaryCell::deliveryLabel, "OrderHistory.SummaryCell.DeliveryLabel"),
        KARTOVA_KEY(Texts::SummaryCell::discountLabel, "OrderHistory.SummaryCell.DiscountLabel"),
        KARTOVA_KEY(Texts::SummaryCell::totalLabel, "OrderHistory.SummaryCell.TotalLabel"),
        KARTOVA_KEY(Texts::ActionConfirmationView::titleText, "OrderHistory.ActionConfirmationView.TitleText"),
        KARTOVA_KEY(Texts::ActionConfirmationView::yesText, "OrderHistory.ActionConfirmationView.YesText"),
        KARTOVA_KEY(Texts::ActionConfirmationView::noText, "OrderHistory.ActionConfirmationView.NoText"),
    });
}

// Twelve statuses, twelve different keys: a copied line would show one status's text for another.
TEST(OrderHistoryKeyCatalogues, EveryOrderStatusHasItsOwnKey) {
    using H = Texts::HeaderCell;
    const std::set<std::string> statuses{
        H::orderStatusUndefined,           H::orderStatusNew,           H::orderStatusWaitingForProcessing,
        H::orderStatusWitingForTreatment,  H::orderStatusInProgress,    H::orderStatusWaitingForDelivery,
        H::orderStatusInDelivery,          H::orderStatusPaymentError,  H::orderStatusCanceled,
        H::orderStatusWitingForPickup,     H::orderStatusCollectionProcess, H::orderStatusProvidedToCustomer};
    EXPECT_EQ(statuses.size(), 12u);
    EXPECT_EQ(statuses.count(H::statusText), 0u) << "the title before the status is not a status";
}

// The theme keys, by namespace; the progress images end in lower-camel names and the status bar
// key has a lower-case b.
TEST(OrderHistoryKeyCatalogues, EveryThemeKeyIsItsFilePath) {
    expectKeys({
        KARTOVA_KEY(Themes::backgroundColor, "OrderHistory.BackgroundColor"),
        KARTOVA_KEY(Themes::sectionHeaderTextColor, "OrderHistory.SectionHeaderTextColor"),
        KARTOVA_KEY(Themes::sectionHeaderTextFont, "OrderHistory.SectionHeaderTextFont"),
        KARTOVA_KEY(Themes::statusBarColorPath, "OrderHistory.StatusbarColor"),
        KARTOVA_KEY(Themes::modalPresentationStyle, "OrderHistory.ModalPresentationStyle"),
        KARTOVA_KEY(Themes::whiteBackgroundForOrderDetails, "OrderHistory.UseWhiteBackgroundForOrderDetails"),
        KARTOVA_KEY(Themes::NavigationBar::orderDateLabelTextFont, "OrderHistory.NavigationBar.OrderDateLabelTextFont"),
        KARTOVA_KEY(Themes::NavigationBar::orderDateLabelTextColor, "OrderHistory.NavigationBar.OrderDateLabelTextColor"),
        KARTOVA_KEY(Themes::NavigationBar::backButtonColor, "OrderHistory.NavigationBar.BackButtonColor"),
        KARTOVA_KEY(Themes::NavigationBar::backButtonImage, "OrderHistory.NavigationBar.BackButtonImage"),
        KARTOVA_KEY(Themes::HeaderCell::Images::orderReceived, "OrderHistory.HeaderCell.Images.orderReceived"),
        KARTOVA_KEY(Themes::HeaderCell::Images::orderPacked, "OrderHistory.HeaderCell.Images.orderPacked"),
        KARTOVA_KEY(Themes::HeaderCell::Images::orderShipped, "OrderHistory.HeaderCell.Images.orderShipped"),
        KARTOVA_KEY(Themes::HeaderCell::Images::orderWaitingAtStore, "OrderHistory.HeaderCell.Images.orderWaitingAtStore"),
        KARTOVA_KEY(Themes::HeaderCell::Images::orderDelivered, "OrderHistory.HeaderCell.Images.orderDelivered"),
        KARTOVA_KEY(Themes::HeaderCell::Images::orderCancelled, "OrderHistory.HeaderCell.Images.cancelOrder"),
        KARTOVA_KEY(Themes::HeaderCell::topBackgroundColor, "OrderHistory.HeaderCell.TopBackgroundColor"),
        KARTOVA_KEY(Themes::HeaderCell::phoneContactServiceImage, "OrderHistory.HeaderCell.ContactServiceImage"),
        KARTOVA_KEY(Themes::HeaderCell::chatContactServiceImage, "OrderHistory.HeaderCell.ContactServiceByChatImage"),
        KARTOVA_KEY(Themes::HeaderCell::loadItemsToCartImage, "OrderHistory.HeaderCell.LoadItemsToCartImage"),
        KARTOVA_KEY(Themes::HeaderCell::editOrderImage, "OrderHistory.HeaderCell.EditOrderImage"),
        KARTOVA_KEY(Themes::HeaderCell::cancelOrderImage, "OrderHistory.HeaderCell.CancelOrderImage"),
        KARTOVA_KEY(Themes::HeaderCell::receiptOrderImage, "OrderHistory.HeaderCell.ReceiptOrderImage"),
        KARTOVA_KEY(Themes::HeaderCell::buttonBottomTextFont, "OrderHistory.HeaderCell.ButtonBottomTextFont"),
        KARTOVA_KEY(Themes::HeaderCell::buttonBottomTextColor, "OrderHistory.HeaderCell.ButtonBottomTextColor"),
        KARTOVA_KEY(Themes::HeaderCell::buttonBottomActiveTextColor, "OrderHistory.HeaderCell.ButtonBottomActiveTextColor"),
        KARTOVA_KEY(Themes::HeaderCell::orderStatusTitleLabelFont, "OrderHistory.HeaderCell.OrderStatusTitleLabelFont"),
        KARTOVA_KEY(Themes::HeaderCell::orderStatusTitleLabelColor, "OrderHistory.HeaderCell.OrderStatusTitleLabelColor"),
        KARTOVA_KEY(Themes::HeaderCell::orderStatusLabelFont, "OrderHistory.HeaderCell.OrderStatusLabelFont"),
        KARTOVA_KEY(Themes::HeaderCell::orderStatusLabelColor, "OrderHistory.HeaderCell.OrderStatusLabelColor"),
        KARTOVA_KEY(Themes::HeaderCell::orderNumberLabelFont, "OrderHistory.HeaderCell.OrderNumberLabelFont"),
        KARTOVA_KEY(Themes::HeaderCell::orderNumberLabelTextColor, "OrderHistory.HeaderCell.OrderNumberLabelTextColor"),
        KARTOVA_KEY(Themes::SummuryCell::itemsTextFont, "OrderHistory.SummuryCell.ItemsTextFont"),
        KARTOVA_KEY(Themes::SummuryCell::itemsTextColor, "OrderHistory.SummuryCell.ItemsTextColor"),
        KARTOVA_KEY(Themes::SummuryCell::labelsTextColorLeftSide, "OrderHistory.SummuryCell.LabelsTextColorLeftSide"),
        KARTOVA_KEY(Themes::SummuryCell::labelsTextColorRightSide, "OrderHistory.SummuryCell.LabelsTextColorRightSide"),
        KARTOVA_KEY(Themes::SummuryCell::summuryLabelTextColor, "OrderHistory.SummuryCell.SummuryLabelTextColor"),
        KARTOVA_KEY(Themes::SummuryCell::labelsTextFontLeftSide, "OrderHistory.SummuryCell.LabelsTextFontLeftSide"),
        KARTOVA_KEY(Themes::SummuryCell::labelsTextFontRightSide, "OrderHistory.SummuryCell.LabelsTextFontRightSide"),
        KARTOVA_KEY(Themes::SummuryCell::summuryLabelTextFont, "OrderHistory.SummuryCell.SummuryLabelTextFont"),
        KARTOVA_KEY(Themes::SummuryCell::totalPriceTextColor, "OrderHistory.SummuryCell.TotalPriceTextColor"),
        KARTOVA_KEY(Themes::SummuryCell::totalPriceTextFont, "OrderHistory.SummuryCell.TotalPriceTextFont"),
        KARTOVA_KEY(Themes::SummuryCell::smallestLabelsTextFont, "OrderHistory.SummuryCell.SmallestLabelsTextFont"),
        KARTOVA_KEY(Themes::SummuryCell::smallLabelsTextFont, "OrderHistory.SummuryCell.SmallLabelsTextFont"),
        KARTOVA_KEY(Themes::SummuryCell::smallestLabelsTextColor, "OrderHistory.SummuryCell.SmallestLabelsTextColor"),
        KARTOVA_KEY(Themes::SummuryCell::smallLabelsTextColor, "OrderHistory.SummuryCell.SmallLabelsTextColor"),
        KARTOVA_KEY(Themes::ActionConfirmationView::backgroundColor, "OrderHistory.ActionConfirmationView.BackgroundColor"),
        KARTOVA_KEY(Themes::ActionConfirmationView::indicatorColor, "OrderHistory.ActionConfirmationView.IndicatorColor"),
        KARTOVA_KEY(Themes::ActionConfirmationView::titleColor, "OrderHistory.ActionConfirmationView.TitleColor"),
        KARTOVA_KEY(Themes::ActionConfirmationView::titleFont, "OrderHistory.ActionConfirmationView.TitleFont"),
        KARTOVA_KEY(Themes::ActionConfirmationView::optionsFont, "OrderHistory.ActionConfirmationView.OptionsFont"),
        KARTOVA_KEY(Themes::ActionConfirmationView::optionsColor, "OrderHistory.ActionConfirmationView.OptionsColor"),
        KARTOVA_KEY(Themes::ActionConfirmationView::delimiterColor, "OrderHistory.ActionConfirmationView.DelimiterColor"),
        KARTOVA_KEY(Themes::DeliveryCell::headerTextFont, "OrderHistory.DeliveryCell.HeaderTextFont"),
        KARTOVA_KEY(Themes::DeliveryCell::headerTextColor, "OrderHistory.DeliveryCell.HeaderTextColor"),
        KARTOVA_KEY(Themes::DeliveryCell::smallLabelsTextFont, "OrderHistory.DeliveryCell.SmallLabelsTextFont"),
        KARTOVA_KEY(Themes::DeliveryCell::smallLabelsTextColor, "OrderHistory.DeliveryCell.SmallLabelsTextColor"),
        KARTOVA_KEY(Themes::BottomView::backgroundShapeColor, "OrderHistory.BottomView.BackgroundShapeColor"),
        KARTOVA_KEY(Themes::BottomView::selectedBackgoundColor, "OrderHistory.BottomView.SelectedBackgoundColor"),
        KARTOVA_KEY(Themes::CommentCell::commentLabelTextColor, "OrderHistory.CommentCell.CommentLabelTextColor"),
        KARTOVA_KEY(Themes::CommentCell::commentLabelTextFont, "OrderHistory.CommentCell.CommentLabelTextFont"),
        KARTOVA_KEY(Themes::CommentCell::commentLabelBorderColor, "OrderHistory.CommentCell.CommentLabelBorderColor"),
    });
}

}  // namespace
}  // namespace kartova

#pragma once

// Text keys of the basket panel.

namespace kartova::keys::text {

struct BasketView {
    static constexpr const char* buyAvailableButtonTitle = "Shelf.BasketView.BuyAvailableButtonTitle";
    static constexpr const char* buyButtonTitleForNoAllow = "Shelf.BasketView.buyButtonTitleForNoAllow";
    static constexpr const char* buyButtonBottomTitleForNoAllow = "Shelf.BasketView.buyButtonBottomTitleForNoAllow";
    static constexpr const char* buyButtonTitleForUserIsAnonymous = "Shelf.BasketView.BuyButtonTitleForUserIsAnonymous";
    static constexpr const char* buyButtonTitleClickToContinue = "Shelf.BasketView.BuyButtonTitleClickToContinue";
    static constexpr const char* buyButtonTitleForMaintenance = "Shelf.BasketView.BuyButtonTitleForMaintenance";
    static constexpr const char* buyButtonTitleForNotAllowPrefix = "Shelf.BasketView.BuyButtonTitleForNotAllowPrefix";
    static constexpr const char* buyButtonTitleForNotAllowPostfix = "Shelf.BasketView.BuyButtonTitleForNotAllowPostfix";
    static constexpr const char* buyButtonTitleForMinimialOrderValue =
        "Shelf.BasketView.BuyButtonTitleForMinimialOrderValue";
    static constexpr const char* buyButtonTitleClickToContinueWithAvaillableProducts =
        "Shelf.BasketView.BuyButtonTitleClickToContinueWithAvaillableProducts";
    static constexpr const char* emptyBasket = "Shelf.BasketView.EmptyBasket";
    static constexpr const char* list = "Shelf.BasketView.List";
    // The question before a long press on the delete button removes every basket.
    static constexpr const char* removeAllBasketsTitle = "Shelf.BasketView.RemoveAllBasketsTitle";
    static constexpr const char* removeAllBasketsMessage = "Shelf.BasketView.RemoveAllBasketsMessage";
    static constexpr const char* removeAllBasketsConfirmButton = "Shelf.BasketView.RemoveAllBasketsConfirmButton";
    static constexpr const char* removeAllBasketsCancelButton = "Shelf.BasketView.RemoveAllBasketsCancelButton";

    struct PendingShareView {
        static constexpr const char* descriptionLabel = "Shelf.BasketView.PendingShareView.DescriptionLabel";
        static constexpr const char* acceptButtonText = "Shelf.BasketView.PendingShareView.AcceptButtonText";
        static constexpr const char* declineButtonText = "Shelf.BasketView.PendingShareView.DeclineButtonText";
    };
};

}  // namespace kartova::keys::text

#pragma once

// Theme keys of the basket panel.

namespace kartova::keys::theme {

struct BasketView {
    static constexpr const char* topViewBasketColorBackground = "Shelf.BasketView.TopViewBasketColorBackground";
    static constexpr const char* topViewBasketOpenedColorBackground =
        "Shelf.BasketView.TopViewBasketOpenedColorBackground";
    static constexpr const char* qtyItemsLabelTextColor = "Shelf.BasketView.QtyItemsLabelTextColor";
    static constexpr const char* shareButtonColor = "Shelf.BasketView.ShareButtonColor";
    static constexpr const char* cartPickerButtonColor = "Shelf.BasketView.CartPickerButtonColor";
    static constexpr const char* basketBackGroundColor = "Shelf.BasketView.BasketBackGroundColor";
    static constexpr const char* buyButtonBackgroundColor = "Shelf.BasketView.BuyButtonBackgroundColor";
    static constexpr const char* buyButtonDisabledBackgroundColor = "Shelf.BasketView.BuyButtonDisabledBackgroundColor";
    static constexpr const char* emptyBasketBuyButtonBackgroundColor =
        "Shelf.BasketView.EmptyBasketBuyButtonBackgroundColor";
    static constexpr const char* buyButtonTextColor = "Shelf.BasketView.BuyButtonTextColor";
    static constexpr const char* buyButtonDisabledTextColor = "Shelf.BasketView.BuyButtonDisabledTextColor";
    static constexpr const char* buyButtonDisabledFirstLabelTextFont =
        "Shelf.BasketView.BuyButtonDisabledFirstLabelTextFont";
    static constexpr const char* buyButtonDisabledSecondLabelTextFont =
        "Shelf.BasketView.BuyButtonDisabledSecondLabelTextFont";
    static constexpr const char* productCountLabelTextColor = "Shelf.BasketView.ProductCountLabelTextColor";
    static constexpr const char* showInShelfButtonColor = "Shelf.BasketView.ShowInShelfButtonColor";
    static constexpr const char* emptyBasketImageColor = "Shelf.BasketView.EmptyBasketImageColor";
    static constexpr const char* productCountLabelTextFont = "Shelf.BasketView.ProductCountLabelTextFont";
    static constexpr const char* buyButtonFont = "Shelf.BasketView.BuyButtonFont";
    static constexpr const char* qtyItemsInImageFont = "Shelf.BasketView.QtyItemsInImageFont";
    static constexpr const char* qtyItemsFont = "Shelf.BasketView.QtyItemsFont";
    static constexpr const char* cartPickerButtonImage = "Shelf.BasketView.CartPickerButtonImage";
    static constexpr const char* shareButtonImage = "Shelf.BasketView.ShareButtonImage";
    static constexpr const char* emptyBasketImage = "Shelf.BasketView.EmptyBasketImage";
    static constexpr const char* topViewBasketImage = "Shelf.BasketView.TopViewBasketImage";
    static constexpr const char* addNewListOfProductsImage = "Shelf.BasketView.AddNewListOfProductsImage";
    static constexpr const char* replaceUnavaliableProductInBasketImage =
        "Shelf.BasketView.ReplaceUnavaliableProductInBasketImage";

    struct CircleContactsView {
        static constexpr const char* circleLabelColor = "Shelf.BasketView.CircleContactsView.CircleLabelColor";
        static constexpr const char* circleBorderColor = "Shelf.BasketView.CircleContactsView.CircleBorderColor";
        static constexpr const char* circleLabelFont = "Shelf.BasketView.CircleContactsView.CircleLabelFont";
        static constexpr const char* moreCircleImage = "Shelf.BasketView.CircleContactsView.MoreCircleImage";
    };

    struct PendingShareView {
        static constexpr const char* descriptionLabelTextFont =
            "Shelf.BasketView.PendingShareView.DescriptionLabelTextFont";
        static constexpr const char* descriptionLabelTextColor =
            "Shelf.BasketView.PendingShareView.DescriptionLabelTextColor";
        static constexpr const char* acceptButtonBackgroundColor =
            "Shelf.BasketView.PendingShareView.AcceptButtonBackgroundColor";
        static constexpr const char* acceptButtonTitleFont = "Shelf.BasketView.PendingShareView.AcceptButtonTitleFont";
        static constexpr const char* acceptButtonTitleColor = "Shelf.BasketView.PendingShareView.AcceptButtonTitleColor";
        static constexpr const char* decilneButtonTitleFont = "Shelf.BasketView.PendingShareView.DecilneButtonTitleFont";
        static constexpr const char* declineButtonTitleColor =
            "Shelf.BasketView.PendingShareView.DeclineButtonTitleColor";
        static constexpr const char* declineButtonBackgroundColor =
            "Shelf.BasketView.PendingShareView.DeclineButtonBackgroundColor";
        static constexpr const char* backgroundColor = "Shelf.BasketView.PendingShareView.BackgroundColor";
    };

    struct CartPickerView {
        static constexpr const char* basketNameLabelTextColor = "Shelf.BasketView.CartPickerView.BasketNameLabelTextColor";
        static constexpr const char* minusButtonColor = "Shelf.BasketView.CartPickerView.MinusButtonColor";
        static constexpr const char* minusImageTintColor = "Shelf.BasketView.CartPickerView.MinusImageTintColor";
        static constexpr const char* orderStatusBackgroundShapeColor =
            "Shelf.BasketView.CartPickerView.OrderStatusBackgroundShapeColor";
        static constexpr const char* orderStatusSelectedBackgoundColor =
            "Shelf.BasketView.CartPickerView.OrderStatusSelectedBackgoundColor";
        static constexpr const char* deleteButtonTextFont = "Shelf.BasketView.CartPickerView.DeleteButtonTextFont";
        static constexpr const char* deleteButtonTextColor = "Shelf.BasketView.CartPickerView.DeleteButtonTextColor";
        static constexpr const char* basketNameLabelTextFont = "Shelf.BasketView.CartPickerView.BasketNameLabelTextFont";
        static constexpr const char* basketStatusLabelTextFont =
            "Shelf.BasketView.CartPickerView.BasketStatusLabelTextFont";
        static constexpr const char* emptyBasketTextFont = "Shelf.BasketView.CartPickerView.EmptyBasketTextFont";
        static constexpr const char* emptyBasketTextColor = "Shelf.BasketView.CartPickerView.EmptyBasketTextColor";
        static constexpr const char* emptyBasketImage = "Shelf.BasketView.CartPickerView.EmptyBasketImage";
        static constexpr const char* minusButtonImage = "Shelf.BasketView.CartPickerView.MinusButtonImage";
        static constexpr const char* deleteImage = "Shelf.BasketView.CartPickerView.DeleteImage";
        // Element dictionaries.
        static constexpr const char* plusButton = "Shelf.BasketView.CartPickerView.PlusButton";
        static constexpr const char* minusButton = "Shelf.BasketView.CartPickerView.MinusButton";
    };
};

}  // namespace kartova::keys::theme

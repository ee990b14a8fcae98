#pragma once

// Theme keys of the shelf screen and everything it shows.

namespace kartova::keys::theme {

struct NavigationBar {
    static constexpr const char* statusBarColorPath = "Shelf.NavigationBar.StatusbarColor";
    static constexpr const char* backgroundColor = "Shelf.NavigationBar.BackgroundColor";
    static constexpr const char* addAddressTextColor = "Shelf.NavigationBar.AddAddressTextColor";
    static constexpr const char* centerTitleLabelTextColor =
        "Shelf.NavigationBar.CenterTitleLabelTextColor";
    static constexpr const char* borderLineColor = "Shelf.NavigationBar.BorderLineColor";
    // Holds the name of a shadow style, not a colour.
    static constexpr const char* shadowColor = "Shelf.NavigationBar.ShadowColor";
    static constexpr const char* addAddressTextFont = "Shelf.NavigationBar.AddAddressTextFont";
    static constexpr const char* centerTitleLabelTextFont =
        "Shelf.NavigationBar.CenterTitleLabelTextFont";
};

struct BubblesView {
    static constexpr const char* textBubbleBorderColor = "Shelf.BubblesView.TextBubbleBorderColor";
    static constexpr const char* textBubbleBackGroundColor =
        "Shelf.BubblesView.TextBubbleBackGroundColor";
    static constexpr const char* topLabelTextFont = "Shelf.BubblesView.TopLabelTextFont";
    static constexpr const char* bottomLabelTextFont = "Shelf.BubblesView.BottomLabelTextFont";
    static constexpr const char* ratingLabelTextColor = "Shelf.BubblesView.RatingLabelTextColor";
    static constexpr const char* ratingLabelTextFont = "Shelf.BubblesView.RatingLabelTextFont";
    static constexpr const char* ratingBubbleImage = "Shelf.BubblesView.RatingBubbleImage";
    // A prefix: the reaction image key is this followed directly by the rating digit.
    static constexpr const char* userReactionImage = "Shelf.BubblesView.UserReactionImage";
    static constexpr const char* commentTintColor = "Shelf.BubblesView.CommentTintColor";
    static constexpr const char* commentImage = "Shelf.BubblesView.CommentImage";
    static constexpr const char* favoriteTintColor = "Shelf.BubblesView.FavoriteTintColor";
    static constexpr const char* favoriteBackgroundColor =
        "Shelf.BubblesView.FavoriteBackgroundColor";
    static constexpr const char* favoriteImage = "Shelf.BubblesView.FavoriteImage";
};

struct ProductInfoViewContainer {
    static constexpr const char* backgroundColor = "Shelf.ProductInfoViewContainer.BackgroundColor";
    static constexpr const char* drawerSignViewColor =
        "Shelf.ProductInfoViewContainer.DrawerSignViewColor";
};

struct ProductInfoView {
    static constexpr const char* headerTitleTextColor =
        "Shelf.ProductInfoView.HeaderTitleTextColor";
    static constexpr const char* propertiesTypeTextColor =
        "Shelf.ProductInfoView.PropertiesTypeTextColor";
    static constexpr const char* propertiesQuantityTextColor =
        "Shelf.ProductInfoView.PropertiesQuantityTextColor";
    static constexpr const char* descriptionNameTextColor =
        "Shelf.ProductInfoView.DescriptionNameTextColor";
    static constexpr const char* desctiptionTextTextColor =
        "Shelf.ProductInfoView.DesctiptionTextTextColor";
    static constexpr const char* priceTextColor = "Shelf.ProductInfoView.PriceTextColor";
    static constexpr const char* productRatingLabelTextColor =
        "Shelf.ProductInfoView.ProductRatingLabelTextColor";
    static constexpr const char* productRatingTopTextColor =
        "Shelf.ProductInfoView.ProductRatingTopTextColor";
    static constexpr const char* productAveragePriceLabelTextColor =
        "Shelf.ProductInfoView.ProductAveragePriceLabelTextColor";
    static constexpr const char* productAveragePriceLabelTextFont =
        "Shelf.ProductInfoView.ProductAveragePriceLabelTextFont";
    static constexpr const char* productRatingLabelTextFont =
        "Shelf.ProductInfoView.ProductRatingLabelTextFont";
    static constexpr const char* productRatingTopTextFont =
        "Shelf.ProductInfoView.ProductRatingTopTextFont";
    static constexpr const char* headerTitleTextFont = "Shelf.ProductInfoView.HeaderTitleTextFont";
    static constexpr const char* propertiesTypeTextFont =
        "Shelf.ProductInfoView.PropertiesTypeTextFont";
    static constexpr const char* propertiesQuantityTextFont =
        "Shelf.ProductInfoView.PropertiesQuantityTextFont";
    static constexpr const char* descriptionNameTextFont =
        "Shelf.ProductInfoView.DescriptionNameTextFont";
    static constexpr const char* desctiptionTextTextFont =
        "Shelf.ProductInfoView.DesctiptionTextTextFont";
    static constexpr const char* longTextTextFont = "Shelf.ProductInfoView.LongTextTextFont";
    static constexpr const char* longTextTextColor = "Shelf.ProductInfoView.LongTextTextColor";
    static constexpr const char* longTextKeyTextFont = "Shelf.ProductInfoView.LongTextKeyTextFont";
    static constexpr const char* longTextKeyTextColor =
        "Shelf.ProductInfoView.LongTextKeyTextColor";
    static constexpr const char* priceTextFont = "Shelf.ProductInfoView.PriceTextFont";
    static constexpr const char* promotionCellLabel = "Shelf.ProductInfoView.PromotionCellLabel";

    struct PromotionCell {
        struct DotsColors {
            // A promotion dot colour key is this prefix followed by the promotion type in decimal digits.
            static constexpr const char* finalPath =
                "Shelf.ProductInfoView.PromotionCell.DotColors.";
        };
    };
};

struct ShelfView {
    static constexpr const char* productNameLabelTextColor =
        "Shelf.ShelfView.ProductNameLabelTextColor";
    static constexpr const char* productPriceLabelTextColor =
        "Shelf.ShelfView.ProductPriceLabelTextColor";
    static constexpr const char* productPriceCurrencySymbolTextColor =
        "Shelf.ShelfView.ProductPriceCurrencySymbolTextColor";
    static constexpr const char* productAdditionalPriceLabelTextColor =
        "Shelf.ShelfView.ProductAdditionalPriceLabelTextColor";
    static constexpr const char* productPriceLabelBackgroundColor =
        "Shelf.ShelfView.ProductPriceLabelBackgroundColor";
    static constexpr const char* productAveragePriceLabelTextColor =
        "Shelf.ShelfView.ProductAveragePriceLabelTextColor";
    static constexpr const char* productCountLabelTextColor =
        "Shelf.ShelfView.ProductCountLabelTextColor";
    static constexpr const char* plusButtonColor = "Shelf.ShelfView.PlusButtonColor";
    static constexpr const char* minusButtonColor = "Shelf.ShelfView.MinusButtonColor";
    static constexpr const char* voiceButtonIndicateColor =
        "Shelf.ShelfView.VoiceButtonIndicateColor";
    static constexpr const char* brandNameTextColor = "Shelf.ShelfView.BrandTextColor";
    static constexpr const char* shelfIndicatorColor = "Shelf.ShelfView.ShelfIndicatorColor";
    static constexpr const char* shelfIndicatorBackgroundColor =
        "Shelf.ShelfView.ShelfIndicatorBackgroundColor";
    static constexpr const char* averageWeightLabelTextColor =
        "Shelf.ShelfView.AverageWeightLabelTextColor";
    static constexpr const char* productNameLabelTextFont =
        "Shelf.ShelfView.ProductNameLabelTextFont";
    static constexpr const char* productPriceLabelTextFont =
        "Shelf.ShelfView.ProductPriceLabelTextFont";
    static constexpr const char* productAveragePriceLabelTextFont =
        "Shelf.ShelfView.ProductAveragePriceLabelTextFont";
    static constexpr const char* productPriceCurrencySymbolTextFont =
        "Shelf.ShelfView.ProductPriceCurrencySymbolTextFont";
    static constexpr const char* productAdditionalPriceLabelTextFont =
        "Shelf.ShelfView.ProductAdditionalPriceLabelTextFont";
    static constexpr const char* productCountLabelTextFont =
        "Shelf.ShelfView.ProductCountLabelTextFont";
    static constexpr const char* brandTextFont = "Shelf.ShelfView.BrandTextFont";
    static constexpr const char* averageWeightLabelTextFont =
        "Shelf.ShelfView.AverageWeightLabelTextFont";
    static constexpr const char* plusButtonImage = "Shelf.ShelfView.PlusButtonImage";
    static constexpr const char* minusButtonImage = "Shelf.ShelfView.MinusButtonImage";
    static constexpr const char* promotionStarImage = "Shelf.ShelfView.PromotionStarImage";
    static constexpr const char* unavailableProductImage =
        "Shelf.ShelfView.UnavailableProductImage";
    static constexpr const char* multiShelfButton = "Shelf.ShelfView.MultiShelfButton";
    static constexpr const char* voiceButton = "Shelf.ShelfView.VoiceButton";
    static constexpr const char* voiceButtonFilled = "Shelf.ShelfView.VoiceButtonFilled";
    // Holds a keyboard appearance word, "light" or "dark".
    static constexpr const char* keyboardColor = "Shelf.ShelfView.KeyboardColor";

    struct RatingImages {
        static constexpr const char* empty1 = "Shelf.ShelfView.RatingImages.Empty1";
        static constexpr const char* empty2 = "Shelf.ShelfView.RatingImages.Empty2";
        static constexpr const char* empty3 = "Shelf.ShelfView.RatingImages.Empty3";
        static constexpr const char* empty4 = "Shelf.ShelfView.RatingImages.Empty4";
        static constexpr const char* empty5 = "Shelf.ShelfView.RatingImages.Empty5";
        static constexpr const char* full = "Shelf.ShelfView.RatingImages.Full";
    };
};

struct BottomBar {
    static constexpr const char* backgroundColor = "Shelf.BottomBar.BackgroundColor";
    static constexpr const char* catsButtonColor = "Shelf.BottomBar.CatsButtonColor";
    static constexpr const char* homeButtonColor = "Shelf.BottomBar.HomeButtonColor";
    static constexpr const char* searchFieldTextColor = "Shelf.BottomBar.SearchFieldTextColor";
    static constexpr const char* searchFieldTextColorForVoice =
        "Shelf.BottomBar.SearchFieldTextColorForVoice";
    static constexpr const char* searchFieldTintColor = "Shelf.BottomBar.SearchFieldTintColor";
    static constexpr const char* searchFieldXButtonColor =
        "Shelf.BottomBar.SearchFieldXButtonColor";
    static constexpr const char* catsArrowButtonColor = "Shelf.BottomBar.CatsArrowButtonColor";
    static constexpr const char* basketButtonColor = "Shelf.BottomBar.BasketButtonColor";
    static constexpr const char* basketButtonFilledColor =
        "Shelf.BottomBar.BasketButtonFilledColor";
    static constexpr const char* flashButtonColor = "Shelf.BottomBar.FlashButtonColor";
    static constexpr const char* flashButtonFilledColor = "Shelf.BottomBar.FlashButtonFilledColor";
    static constexpr const char* starButtonColor = "Shelf.BottomBar.StarButtonColor";
    static constexpr const char* starButtonFilledColor = "Shelf.BottomBar.StarButtonFilledColor";
    static constexpr const char* microphoneButtonColor = "Shelf.BottomBar.MicrophoneButtonColor";
    static constexpr const char* microphoneButtonFilledColor =
        "Shelf.BottomBar.MicrophoneButtonFilledColor";
    static constexpr const char* arrowDownImageTint = "Shelf.BottomBar.ArrowDownImageTint";
    static constexpr const char* sortButtonTintColor = "Shelf.BottomBar.SortButtonTintColor";
    static constexpr const char* sortButtonActiveTintColor =
        "Shelf.BottomBar.SortButtonActiveTintColor";
    static constexpr const char* filterButtonTintColor = "Shelf.BottomBar.FilterButtonTintColor";
    static constexpr const char* filterButtonActiveTintColor =
        "Shelf.BottomBar.FilterButtonActiveTintColor";
    static constexpr const char* backButtonColor = "Shelf.BottomBar.BackButtonColor";
    static constexpr const char* backButtonDisabledColor =
        "Shelf.BottomBar.BackButtonDisabledColor";
    static constexpr const char* scanImageColor = "Shelf.BottomBar.ScanImageColor";
    static constexpr const char* topViewButtonsColor = "Shelf.BottomBar.TopViewButtonsColor";
    static constexpr const char* searchFieldTextFont = "Shelf.BottomBar.SearchFieldTextFont";
    static constexpr const char* searchFieldXButtonImage =
        "Shelf.BottomBar.SearchFieldXButtonImage";
    static constexpr const char* catsArrowButtonImage = "Shelf.BottomBar.CatsArrowButtonImage";
    static constexpr const char* basketButtonImage = "Shelf.BottomBar.BasketButtonImage";
    static constexpr const char* flashButtonImage = "Shelf.BottomBar.FlashButtonImage";
    static constexpr const char* starButtonImage = "Shelf.BottomBar.StarButtonImage";
    static constexpr const char* starButtonFilledImage = "Shelf.BottomBar.StarButtonFilledImage";
    static constexpr const char* microphoneButtonImage = "Shelf.BottomBar.MicrophoneButtonImage";
    static constexpr const char* microphoneButtonFilledImage =
        "Shelf.BottomBar.MicrophoneButtonFilledImage";
    static constexpr const char* catsButtonImage = "Shelf.BottomBar.CatsButtonImage";
    static constexpr const char* cameraButtonFilledImage =
        "Shelf.BottomBar.CameraButtonFilledImage";
    static constexpr const char* cameraButtonImage = "Shelf.BottomBar.CameraButtonImage";
    static constexpr const char* homeButtonImage = "Shelf.BottomBar.HomeButtonImage";
    static constexpr const char* arrowDownImage = "Shelf.BottomBar.ArrowDownImage";
    static constexpr const char* backButtonImage = "Shelf.BottomBar.BackButtonImage";
    static constexpr const char* backButtonImageWithText =
        "Shelf.BottomBar.BackButtonImageWithText";
    static constexpr const char* likeButtonImage = "Shelf.BottomBar.LikeButtonImage";
    static constexpr const char* likeButtonImageSelected =
        "Shelf.BottomBar.LikeButtonImageSelected";
    static constexpr const char* closeDownImage = "Shelf.BottomBar.CloseDownImage";
    static constexpr const char* scanImage = "Shelf.BottomBar.ScanImage";
    static constexpr const char* backButtonWithoutText = "Shelf.BottomBar.BackButtonWithoutText";
};

struct Categories {
    struct Views {
        struct Scale {
            static constexpr const char* clearButtonActiveColor =
                "Shelf.Categories.Views.Scale.ClearButtonActiveColor";
            static constexpr const char* clearButtonDisabledColor =
                "Shelf.Categories.Views.Scale.ClearButtonDisabledColor";
            static constexpr const char* clearButtonFont =
                "Shelf.Categories.Views.Scale.ClearButtonFont";
            static constexpr const char* sliderColor = "Shelf.Categories.Views.Scale.SliderColor";
            static constexpr const char* sliderTextFont =
                "Shelf.Categories.Views.Scale.SliderTextFont";
            static constexpr const char* noRelevantProductFont =
                "Shelf.Categories.Views.Scale.NoRelevantProductFont";
            static constexpr const char* noRelevantProductColor =
                "Shelf.Categories.Views.Scale.NoRelevantProductColor";
        };
    };

    struct Cells {
        struct Category {
            static constexpr const char* cellBackgroundColor =
                "Shelf.Categories.Cells.Category.CellBackgroundColor";
            static constexpr const char* catLabelBackgroundColor =
                "Shelf.Categories.Cells.Category.CatLabelBackgroundColor";
            static constexpr const char* catNameTextColor =
                "Shelf.Categories.Cells.Category.CatNameTextColor";
            static constexpr const char* favoriteNameTextColor =
                "Shelf.Categories.Cells.Category.FavoriteNameTextColor";
            static constexpr const char* favoriteNameTextFont =
                "Shelf.Categories.Cells.Category.FavoriteNameTextFont";
            static constexpr const char* selectedCatLabelBackgroundColor =
                "Shelf.Categories.Cells.Category.SelectedCatLabelBackgroundColor";
            static constexpr const char* selectedCatNameTextColor =
                "Shelf.Categories.Cells.Category.SelectedCatNameTextColor";
            static constexpr const char* borderColor =
                "Shelf.Categories.Cells.Category.BorderColor";
            static constexpr const char* selectedPromotionCatNameTextColor =
                "Shelf.Categories.Cells.Category.SelectedPromotionCatNameTextColor";
            static constexpr const char* promotioncatNameTextColor =
                "Shelf.Categories.Cells.Category.PromotionCatNameTextColor";
            static constexpr const char* catNameTextFont =
                "Shelf.Categories.Cells.Category.CatNameTextFont";
            static constexpr const char* focusedCategoryNameFont =
                "Shelf.Categories.Cells.Category.FocusedCategoryNameFont";
        };

        struct Filter {
            static constexpr const char* titleTextFont =
                "Shelf.Categories.Cells.Filter.TitleTextFont";
            static constexpr const char* titleTextColor =
                "Shelf.Categories.Cells.Filter.TitleTextColor";
            static constexpr const char* selectedTitleTextColor =
                "Shelf.Categories.Cells.Filter.SelectedTitleTextColor";
            static constexpr const char* disabledTitleTextColor =
                "Shelf.Categories.Cells.Filter.DisabledTitleTextColor";
            static constexpr const char* subtitleTextFont =
                "Shelf.Categories.Cells.Filter.SubtitleTextFont";
            static constexpr const char* subtitleTextColor =
                "Shelf.Categories.Cells.Filter.SubtitleTextColor";
            static constexpr const char* borderColor = "Shelf.Categories.Cells.Filter.BorderColor";
            static constexpr const char* activeBorderColor =
                "Shelf.Categories.Cells.Filter.ActiveBorderColor";
            static constexpr const char* disabledBorderColor =
                "Shelf.Categories.Cells.Filter.DisabledBorderColor";
            static constexpr const char* backgroundColor =
                "Shelf.Categories.Cells.Filter.BackgroundColor";
            static constexpr const char* activeBackgroundColor =
                "Shelf.Categories.Cells.Filter.ActiveBackgroundColor";
            static constexpr const char* disabledBackgroundColor =
                "Shelf.Categories.Cells.Filter.DisabledBackgroundColor";
            static constexpr const char* arrowImage = "Shelf.Categories.Cells.Filter.ArrowImage";
            static constexpr const char* arrowImageTintColor =
                "Shelf.Categories.Cells.Filter.ArrowImageTintColor";
        };

        struct Clear {
            static constexpr const char* titleTextColor =
                "Shelf.Categories.Cells.Clear.TitleTextColor";
            static constexpr const char* cellImage = "Shelf.Categories.Cells.Clear.CellImage";
            static constexpr const char* disabledTitleTextColor =
                "Shelf.Categories.Cells.Clear.DisabledTitleTextColor";
        };

        struct Leaf {
            static constexpr const char* titleTextFont =
                "Shelf.Categories.Cells.Leaf.TitleTextFont";
        };
    };
};

struct BarCode {
    static constexpr const char* cameraInitLabelTextColor =
        "Shelf.BarCodeView.CameraInitLabelTextColor";
    static constexpr const char* backgroundColor = "Shelf.BarCodeView.BackgroundColor";
    static constexpr const char* cameraInitLabelTextFont =
        "Shelf.BarCodeView.CameraInitLabelTextFont";
};

struct RichContent {
    static constexpr const char* topPanelBackgroundColor =
        "Shelf.RichContent.TopPanelBackgroundColor";
    static constexpr const char* topPanelLabelTextColor =
        "Shelf.RichContent.TopPanelLabelTextColor";
    static constexpr const char* microphoneTintColor = "Shelf.RichContent.MicrophoneTintColor";
    static constexpr const char* microphoneActiveTintColor =
        "Shelf.RichContent.MicrophoneActiveTintColor";
    static constexpr const char* activityIndicatorColor =
        "Shelf.RichContent.ActivityIndicatorColor";
    static constexpr const char* topPanelLabelTextFont = "Shelf.RichContent.TopPanelLabelTextFont";
    static constexpr const char* shareButtonImage = "Shelf.RichContent.ShareButtonImage";
    static constexpr const char* microphoneButtonImage = "Shelf.RichContent.MicrophoneButtonImage";
    static constexpr const char* minimizeButtonImage = "Shelf.RichContent.MinimizeImage";
    static constexpr const char* maximizeButtonImage = "Shelf.RichContent.MaximizeImage";
    static constexpr const char* closeImage = "Shelf.RichContent.CloseImage";

    struct EmptyView {
        static constexpr const char* titleFont = "Shelf.RichContent.EmptyView.TitleFont";
        static constexpr const char* subtitleFont = "Shelf.RichContent.EmptyView.SubtitleFont";
        static constexpr const char* textColor = "Shelf.RichContent.EmptyView.TextColor";
        static constexpr const char* image = "Shelf.RichContent.EmptyView.Image";
    };
};

struct VoicePermissionView {
    static constexpr const char* microphoneImage = "Shelf.VoicePermissionView.MicrophoneImage";
    static constexpr const char* titleLabelTextFont =
        "Shelf.VoicePermissionView.TitleLabelTextFont";
    static constexpr const char* titleLabelTextColor =
        "Shelf.VoicePermissionView.TitleLabelTextColor";
    static constexpr const char* acceptButtonBackgroundColor =
        "Shelf.VoicePermissionView.AcceptButtonBackgroundColor";
    static constexpr const char* acceptButtonTextFont =
        "Shelf.VoicePermissionView.AcceptButtonTextFont";
    static constexpr const char* acceptButtonTextColor =
        "Shelf.VoicePermissionView.AcceptButtonTextColor";
    static constexpr const char* cancelButtonBackgroundColor =
        "Shelf.VoicePermissionView.CancelButtonBackgroundColor";
    static constexpr const char* cancelButtonTextColor =
        "Shelf.VoicePermissionView.CancelButtonTextColor";
    static constexpr const char* cancelButtonTextFont =
        "Shelf.VoicePermissionView.CancelButtonTextFont";
    static constexpr const char* arrowImage = "Shelf.VoicePermissionView.ArrowImage";
};

struct OtherViews {
    static constexpr const char* outOfStockLabelTextFont =
        "Shelf.OtherViews.OutOfStockLabelTextFont";
    static constexpr const char* outOfStockLabelTextColor =
        "Shelf.OtherViews.OutOfStockLabelTextColor";
    static constexpr const char* maximumQuantityTextFont =
        "Shelf.OtherViews.MaximumQuantityTextFont";
    static constexpr const char* maximumQuantityTextColor =
        "Shelf.OtherViews.MaximumQuantityTextColor";
};

}  // namespace kartova::keys::theme

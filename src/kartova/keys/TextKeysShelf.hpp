#pragma once

// Text keys of the shelf screen, the product info drawer and the multi-shelf screen.

namespace kartova::keys::text {

struct OtherViews {
    static constexpr const char* outOfStockLabel = "Shelf.OtherViews.OutOfStockLabel";
    static constexpr const char* priceExpirationLabel = "Shelf.OtherViews.PriceExpirationLabel";
    static constexpr const char* maxAvailable = "Shelf.OtherViews.MaxAvailable";
    static constexpr const char* homeDeliveryOnly = "Shelf.OtherViews.HomeDeliveryOnly";
    static constexpr const char* maxAvailableQuantity = "Shelf.OtherViews.MaxAvailableQuantity";
    static constexpr const char* maxAvailableQuantityPrefix =
        "Shelf.OtherViews.MaxAvailableQuantityPrefix";

private:
    static constexpr const char* path = "Shelf.OtherViews.";
};

struct Search {
    static constexpr const char* searchPlaceHolder = "Shelf.Search.SearchPlaceHolder";
    static constexpr const char* searchPlaceHolderForVoice =
        "Shelf.Search.SearchPlaceHolderForVoice";

private:
    static constexpr const char* path = "Shelf.Search.";
};

struct Share {
    static constexpr const char* cantAddContactAlertTitle = "Shelf.Share.CantAddContactAlertTitle";
    static constexpr const char* cantAddContactAlertMessage =
        "Shelf.Share.CantAddContactAlertMessage";
    static constexpr const char* cantAddContactAlertAction =
        "Shelf.Share.CantAddContactAlertAction";
    static constexpr const char* cantAddContactAlertOk = "Shelf.Share.CantAddContactAlertOk";

private:
    static constexpr const char* path = "Shelf.Share.";
};

struct Buttons {
    static constexpr const char* noPermissionMicrophoneAlertTitle =
        "Shelf.Buttons.NoPermissionMicrophoneAlertTitle";
    static constexpr const char* noPermissionMicrophoneAlertMessage =
        "Shelf.Buttons.NoPermissionMicrophoneAlertMessage";
    static constexpr const char* noPermissionMicrophoneAlertAction =
        "Shelf.Buttons.NoPermissionMicrophoneAlertAction";
    static constexpr const char* noPermissionMicrophoneAlertNo =
        "Shelf.Buttons.NoPermissionMicrophoneAlertNo";

private:
    static constexpr const char* path = "Shelf.Buttons.";
};

struct BarCodeView {
    static constexpr const char* labelText = "Shelf.BarCodeView.LabelText";
    static constexpr const char* enableCameraButtonTitle =
        "Shelf.BarCodeView.EnableCameraButtonTitle";
    static constexpr const char* didDetectErrorMessagePt1 =
        "Shelf.BarCodeView.DidDetectErrorMessagePt1";
    static constexpr const char* cantOpenCameraAlertTitile =
        "Shelf.BarCodeView.CantOpenCameraAlertTitile";
    static constexpr const char* cantOpenCameraAlertMessage =
        "Shelf.BarCodeView.CantOpenCameraAlertMessage";
    static constexpr const char* cantOpenCameraAlertAction =
        "Shelf.BarCodeView.CantOpenCameraAlertAction";
    static constexpr const char* cantOpenCameraAlertCancel =
        "Shelf.BarCodeView.CantOpenCameraAlertCancel";

private:
    static constexpr const char* path = "Shelf.BarCodeView.";
};

struct NavigationBar {
    static constexpr const char* titleLabel = "Shelf.NavigationBar.TitleLabel";
    static constexpr const char* setTitlleLabel = "Shelf.NavigationBar.SetTitlleLabel";
    static constexpr const char* addAddressText = "Shelf.NavigationBar.AddAddressText";
    static constexpr const char* loginText = "Shelf.NavigationBar.LoginText";
    static constexpr const char* searchResult = "Shelf.NavigationBar.SearchResult";

private:
    static constexpr const char* path = "Shelf.NavigationBar.";
};

struct Categories {
    static constexpr const char* parentCatName = "Shelf.Categories.ParentCatName";
    static constexpr const char* producNameLabelNotFound =
        "Shelf.Categories.ProducNameLabelNotFound";
    static constexpr const char* smartShelfTitle = "Shelf.Categories.SmartShelfTitle";
    static constexpr const char* productHasNoCategory = "Shelf.Categories.ProductHasNoCategory";
    static constexpr const char* favoriteCatName = "Shelf.Categories.FavoriteCatName";
    static constexpr const char* promotionCatName = "Shelf.Categories.PromotionCatName";

    struct FiltersNames {
        static constexpr const char* brands = "Shelf..Categories.FiltersNames.BrandsCatName";
        static constexpr const char* promotion = "Shelf..Categories.FiltersNames.PromotionCatName";
        static constexpr const char* prices = "Shelf..Categories.FiltersNames.PricesCatName";
        static constexpr const char* ratings = "Shelf..Categories.FiltersNames.RatingsCatName";
        static constexpr const char* moreThan = "Shelf..Categories.FiltersNames.MoreThan";

    private:
        static constexpr const char* path = "Shelf..Categories.FiltersNames.";
    };

    struct Views {
        struct Scale {
            static constexpr const char* clearText = "Shelf.Categories.Views.Scale.ClearText";
            static constexpr const char* noRelevantProductText =
                "Shelf.Categories.Views.Scale.NoRelevantProductText";

        private:
            static constexpr const char* path = "Shelf.Categories.Views.Scale.";
        };
    };

    struct FilterCell {
        static constexpr const char* resetText = "Shelf.Categories.FilterCell.ResetText";

    private:
        static constexpr const char* path = "Shelf.Categories.FilterCell.";
    };

private:
    static constexpr const char* path = "Shelf.Categories.";
};

struct RichContent {
    // The rich content empty view builds its own keys from this prefix.
    static constexpr const char* path = "Shelf.RichContent.";
    static constexpr const char* titleText = "Shelf.RichContent.TitleText";
    static constexpr const char* toastDidFind = "Shelf.RichContent.ToastDidFind";
    static constexpr const char* toastDidntFind = "Shelf.RichContent.ToastDidNotFind";

    struct EmptyView {
        static constexpr const char* titleText = "Shelf.RichContent.EmptyView.EmptyTitleText";
        static constexpr const char* subtitleText = "Shelf.RichContent.EmptyView.SubtitleText";
    };
};

struct VoicePermissionView {
    static constexpr const char* titleLabelText = "Shelf.VoicePermissionView.TitleLabelText";
    static constexpr const char* acceptButtonText = "Shelf.VoicePermissionView.AcceptButtonText";
    static constexpr const char* cancelButtonText = "Shelf.VoicePermissionView.CancelButtonText";

private:
    static constexpr const char* path = "Shelf.VoicePermissionView.";
};

struct ProductInfoView {
    struct HeaderTitle {
        static constexpr const char* prices = "ProductInfoView.HeaderTitle.Prices";
        static constexpr const char* description = "ProductInfoView.HeaderTitle.Description";
        static constexpr const char* productVariants =
            "ProductInfoView.HeaderTitle.ProductVariants";
    };

    struct RatingCell {
        static constexpr const char* ratingLabelForNotRates =
            "ProductInfoView.RatingCell.RatingLabelForNotRates";
        static constexpr const char* ratingLabelWIthRatesPt1 =
            "ProductInfoView.RatingCell.RatingLabelWIthRatesPt1";
        static constexpr const char* ratingLabelWithRatesPt2 =
            "ProductInfoView.RatingCell.RatingLabelWithRatesPt2";
        static constexpr const char* ratingLabelWithRatesPt3 =
            "ProductInfoView.RatingCell.RatingLabelWithRatesPt3";
        static constexpr const char* shareProducShareText =
            "ProductInfoView.RatingCell.ShareProducShareText";
        static constexpr const char* activitiesItemsPrefix =
            "ProductInfoView.RatingCell.ActivitiesItemsPrefix";
        static constexpr const char* anonymousText = "ProductInfoView.RatingCell.AnonymousText";
    };

    struct PromotionInnerCell {
        static constexpr const char* or_ = "ProductInfoView.PromotionInnerCell.Or";
    };
};

struct MultiShelf {
    static constexpr const char* filterButtonText = "MultiShelf.FilterButtonText";
};

}  // namespace kartova::keys::text

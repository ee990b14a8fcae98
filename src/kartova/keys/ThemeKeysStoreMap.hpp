#pragma once

// Theme keys of the store map screen and its drawers.

namespace kartova::keys::theme {

struct AppleMapsWithShops {
    static constexpr const char* annotationRegularImage =
        "AppleMapsWithShops.AnnotationRegularImage";
    static constexpr const char* annotationActiveImage = "AppleMapsWithShops.AnnotationActiveImage";
    static constexpr const char* annotationClusterImage =
        "AppleMapsWithShops.AnnotationClusterImage";
    static constexpr const char* annotationClusterTextColor =
        "AppleMapsWithShops.AnnotationClusterTextColor";
    static constexpr const char* shopPinTintColor = "AppleMapsWithShops.ShopPinTintColor";
    static constexpr const char* backButtonColor = "AppleMapsWithShops.BackButtonColor";
    static constexpr const char* backButtonFont = "AppleMapsWithShops.BackButtonFont";
    static constexpr const char* titleLabelTextColor = "AppleMapsWithShops.TitleLabelTextColor";
    static constexpr const char* titleLabelTextFont = "AppleMapsWithShops.TitleLabelTextFont";
    static constexpr const char* nearestShopButtonImage =
        "AppleMapsWithShops.NearestShopButtonImage";
    static constexpr const char* closeButtonBackgroundColor =
        "AppleMapsWithShops.CloseButtonBackgroundColor";

    struct DescriptionView {
        static constexpr const char* directionImage =
            "AppleMapsWithShops.DescriptionView.DirectionImage";
        static constexpr const char* directionImageColor =
            "AppleMapsWithShops.DescriptionView.DirectionImageColor";
        static constexpr const char* callImage = "AppleMapsWithShops.DescriptionView.CallImage";
        static constexpr const char* callImageColor =
            "AppleMapsWithShops.DescriptionView.CallImageColor";
        static constexpr const char* storeTitleTextFont =
            "AppleMapsWithShops.DescriptionView.StoreTitleTextFont";
        static constexpr const char* storeTitleTextColor =
            "AppleMapsWithShops.DescriptionView.StoreTitleTextColor";
        static constexpr const char* favoriteButtonTextFont =
            "AppleMapsWithShops.DescriptionView.FavoriteButtonTextFont";
        static constexpr const char* favoriteButtonTextColor =
            "AppleMapsWithShops.DescriptionView.FavoriteButtonTextColor";
        static constexpr const char* favoriteButtonBackgroundColor =
            "AppleMapsWithShops.DescriptionView.FavoriteButtonBackgroundColor";
        static constexpr const char* contactLeftTextFont =
            "AppleMapsWithShops.DescriptionView.ContactLeftTextFont";
        static constexpr const char* contactLeftTextColor =
            "AppleMapsWithShops.DescriptionView.ContactLeftTextColor";
        static constexpr const char* contactRightTextFont =
            "AppleMapsWithShops.DescriptionView.ContactRightTextFont";
        static constexpr const char* contactRightTextColor =
            "AppleMapsWithShops.DescriptionView.ContactRightTextColor";
        static constexpr const char* timeLeftTextFont =
            "AppleMapsWithShops.DescriptionView.TimeLeftTextFont";
        static constexpr const char* timeLeftTextColor =
            "AppleMapsWithShops.DescriptionView.TimeLeftTextColor";
        static constexpr const char* timeRightTextFont =
            "AppleMapsWithShops.DescriptionView.TimeRightTextFont";
        static constexpr const char* timeRightTextColor =
            "AppleMapsWithShops.DescriptionView.TimeRightTextColor";
    };

    /// The contact rows of the Brenmoor store description.
    struct StorePickerContactsCell {
        static constexpr const char* addressImage =
            "AppleMapsWithShops.DescriptionView.ContactsCell.AddressImage";
        static constexpr const char* phoneImage =
            "AppleMapsWithShops.DescriptionView.ContactsCell.PhoneImage";
        static constexpr const char* faxImage = "AppleMapsWithShops.DescriptionView.ContactsCell.FaxImage";
        static constexpr const char* contactLabelTextColor =
            "AppleMapsWithShops.DescriptionView.ContactsCell.ContactLabelTextColor";
        static constexpr const char* contactLabelTextClickableColor =
            "AppleMapsWithShops.DescriptionView.ContactsCell.ContactLabelTextClickableColor";
        static constexpr const char* contactLabelTextFont =
            "AppleMapsWithShops.DescriptionView.ContactsCell.ContactLabelTextFont";
    };

    /// The service-notes row of the Brenmoor store description.
    struct StorePickerServiceNotesCell {
        static constexpr const char* titleLabelTextColor =
            "AppleMapsWithShops.DescriptionView.ServiceNotesCell.TitleLabelTextColor";
        static constexpr const char* titleLabelTextFont =
            "AppleMapsWithShops.DescriptionView.ServiceNotesCell.TitleLabelTextFont";
    };

    struct ListView {
        static constexpr const char* nameTextFont = "AppleMapsWithShops.ListView.NameTextFont";
        static constexpr const char* nameTextColor = "AppleMapsWithShops.ListView.NameTextColor";
        static constexpr const char* descriptionTextFont =
            "AppleMapsWithShops.ListView.DescriptionTextFont";
        static constexpr const char* descriptionTextColor =
            "AppleMapsWithShops.ListView.DescriptionTextColor";
        static constexpr const char* distanceTextFont =
            "AppleMapsWithShops.ListView.DistanceTextFont";
        static constexpr const char* distanceTextColor =
            "AppleMapsWithShops.ListView.DistanceTextColor";
        static constexpr const char* searchTextColor =
            "AppleMapsWithShops.ListView.SearchTextColor";
        static constexpr const char* searchTextFont = "AppleMapsWithShops.ListView.SearchTextFont";
        static constexpr const char* searchTextTint = "AppleMapsWithShops.ListView.SearchTextTint";
    };

    struct SegmentView {
        static constexpr const char* textFont = "AppleMapsWithShops.SegmentView.TextFont";
        static constexpr const char* selectedBackgroundColor =
            "AppleMapsWithShops.SegmentView.SelectedBackgroundColor";
        static constexpr const char* selectedTextColor =
            "AppleMapsWithShops.SegmentView.SelectedTextColor";
        static constexpr const char* textColor = "AppleMapsWithShops.SegmentView.TextColor";
        static constexpr const char* backgroundColor =
            "AppleMapsWithShops.SegmentView.BackgroundColor";
    };
};

}  // namespace kartova::keys::theme

#pragma once

// Theme keys of the home page, its cells and the rate-the-app prompt.

namespace kartova::keys::theme {

struct HomePage {
    static constexpr const char* statusBarColorPath = "HomePage.StatusbarColor";
    static constexpr const char* rightViewImage = "HomePage.RightViewImage";
    static constexpr const char* rightViewImageTintColor = "HomePage.RightViewTintColor";
    static constexpr const char* navigationControllerTintColor =
        "HomePage.NavigationControllerTintColor";
    static constexpr const char* goShoppingViewBackgroundColor =
        "HomePage.GoShoppingViewBackgroundColor";
    static constexpr const char* goShoppingViewDisabledBackgroundColor =
        "HomePage.GoShoppingViewDisabledBackgroundColor";
    static constexpr const char* goShoppingViewTitleTextColor =
        "HomePage.GoShoppingViewTitleTextColor";
    static constexpr const char* progressBarColor = "HomePage.ProgressBarColor";
    static constexpr const char* goShoppingViewTitleTextFont =
        "HomePage.GoShoppingViewTitleTextFont";

    struct CellHeader {
        static constexpr const char* backgroundColor = "HomePage.Cells.Header.BackgroundColor";
        static constexpr const char* pageIndicatorTintColor =
            "HomePage.Cells.Header.PageIndicatorTintColor";
        static constexpr const char* currentPageIndicatorTintColor =
            "HomePage.Cells.Header.CurrentPageIndicatorTintColor";
        static constexpr const char* titleTextFont = "HomePage.Cells.Header.TitleTextFont";
        static constexpr const char* titleTextColor = "HomePage.Cells.Header.TitleTextColor";
        static constexpr const char* textLabelFont = "HomePage.Cells.Header.TextLabelFont";
        static constexpr const char* textLabelColor = "HomePage.Cells.Header.TextLabelColor";
    };

    struct CellLocation {
        static constexpr const char* backgroundColor = "HomePage.Cells.Location.BackgroundColor";
        static constexpr const char* labelTopTextFont = "HomePage.Cells.Location.LabelTopTextFont";
        static constexpr const char* labelMiddleTextFont =
            "HomePage.Cells.Location.LabelMiddleTextFont";
        static constexpr const char* labelBottomTextOpenFont =
            "HomePage.Cells.Location.LabelBottomTextOpenFont";
        static constexpr const char* labelTopTextColor =
            "HomePage.Cells.Location.LabelTopTextColor";
        static constexpr const char* labelMiddleTextColor =
            "HomePage.Cells.Location.LabelMiddleTextColor";
        static constexpr const char* labelBottomTextOpenColor =
            "HomePage.Cells.Location.LabelBottomTextOpenColor";
        static constexpr const char* labelBottomTextClosedColor =
            "HomePage.Cells.Location.LabelBottomTextClosedColor";
        static constexpr const char* labelBottomTextClosedFont =
            "HomePage.Cells.Location.LabelBottomTextClosedFont";
        static constexpr const char* noPermissionTextLabelTextFont =
            "HomePage.Cells.Location.NoPermissionLabelTextFont";
        static constexpr const char* noPermissionTextLabelTextColor =
            "HomePage.Cells.Location.NoPermissionLabelTextColor";
        static constexpr const char* backgroundImage = "HomePage.Cells.Location.BackgroundImage";
        static constexpr const char* locationPinImage = "HomePage.Cells.Location.LocationPinImage";
        static constexpr const char* locateStoreButtonTextFont =
            "HomePage.Cells.Location.LocateStoreButtonTextFont";
        static constexpr const char* locateStoreButtonTextColor =
            "HomePage.Cells.Location.LocateStoreButtonTextColor";
        static constexpr const char* locateStoreButtonBackgroundColor =
            "HomePage.Cells.Location.LocateStoreButtonBackgroundColor";
        static constexpr const char* allStoresButtonTextColor =
            "HomePage.Cells.Location.AllStoresButtonTextColor";
        static constexpr const char* allStoresButtonTextFont =
            "HomePage.Cells.Location.AllStoresButtonTextFont";
        static constexpr const char* allStoresBackgroundColor =
            "HomePage.Cells.Location.AllStoresBackgroundColor";
        static constexpr const char* backgroundGradientTopColor =
            "HomePage.Cells.Location.BackgroundGradientTopColor";
        static constexpr const char* backgroundGradientBottomColor =
            "HomePage.Cells.Location.BackgroundGradientBottomColor";
    };

    struct FolderPromoCell {
        static constexpr const char* topLabelTextColor =
            "HomePage.Cells.FolderCell.TopLabelTextColor";
        static constexpr const char* topLabelTextFont =
            "HomePage.Cells.FolderCell.TopLabelTextFont";
        static constexpr const char* middleLabelTextColor =
            "HomePage.Cells.FolderCell.MiddleLabelTextColor";
        static constexpr const char* middleLabelTextFont =
            "HomePage.Cells.FolderCell.MiddleLabelTextFont";
        static constexpr const char* bottomLabelTextColor =
            "HomePage.Cells.FolderCell.BottomLabelTextColor";
        static constexpr const char* bottomLabelTextFont =
            "HomePage.Cells.FolderCell.BottomLabelTextFont";
        static constexpr const char* closeButtonTextColor =
            "HomePage.Cells.FolderCell.CloseButtonTextColor";
        static constexpr const char* closeButtonBackgroundColor =
            "HomePage.Cells.FolderCell.CloseButtonBackgroundColor";
    };

    struct ServiceView {
        static constexpr const char* mailImage = "HomePage.ServiceView.MailImage";
        static constexpr const char* telephoneImage = "HomePage.ServiceView.TelephoneImage";
        static constexpr const char* reportImage = "HomePage.ServiceView.ReportImage";
        static constexpr const char* termsAndConditionsImage =
            "HomePage.ServiceView.TermsAndConditionsImage";
        static constexpr const char* accessibilityImage = "HomePage.ServiceView.AccessibilityImage";
        static constexpr const char* faqImage = "HomePage.ServiceView.FAQImage";
        static constexpr const char* backgoundColor = "HomePage.ServiceView.BackgoundColor";
        static constexpr const char* titleLabelTextColor =
            "HomePage.ServiceView.TitleLabelTextColor";
        static constexpr const char* titleLabelTextFont = "HomePage.ServiceView.TitleLabelTextFont";
    };

    struct ReportFeedbackView {
        static constexpr const char* titleLabelTextFont =
            "HomePage.ReportFeedbackView.TitleLabelTextFont";
        static constexpr const char* titleLabelTextColor =
            "HomePage.ReportFeedbackView.TitleLabelTextColor";
        static constexpr const char* textViewTextFont =
            "HomePage.ReportFeedbackView.TextViewTextFont";
        static constexpr const char* textViewTextColor =
            "HomePage.ReportFeedbackView.TextViewTextColor";
        static constexpr const char* textViewBorderColor =
            "HomePage.ReportFeedbackView.TextViewBorderColor";
        static constexpr const char* textViewPlaceholderColor =
            "HomePage.ReportFeedbackView.TextViewPlaceholderColor";
        static constexpr const char* confirmContactLabelTextFont =
            "HomePage.ReportFeedbackView.ConfirmContactLabelTextFont";
        static constexpr const char* reportImage = "HomePage.ReportFeedbackView.ReportImage";
    };

    // ---- home page video banners (h/home) ----
    struct ContentPlayCell {
        static constexpr const char* iconColor = "HomePage.Cells.ContentPlayCell.IconColor";
        static constexpr const char* volumeOnIcon = "HomePage.Cells.ContentPlayCell.VolumeOnIcon";
        static constexpr const char* volumeOffIcon = "HomePage.Cells.ContentPlayCell.VolumeOffIcon";
    };

    struct ShelfPromoCell {
        static constexpr const char* TopLabelFont = "HomePage.Cells.ShelfPromoCell.TopLabelFont";
        static constexpr const char* TopLabelColor = "HomePage.Cells.ShelfPromoCell.TopLabelColor";
        static constexpr const char* ProductNameFont =
            "HomePage.Cells.ShelfPromoCell.ProductNameFont";
        static constexpr const char* ProductNameColor =
            "HomePage.Cells.ShelfPromoCell.ProductNameColor";
        static constexpr const char* ProductBrandColor =
            "HomePage.Cells.ShelfPromoCell.ProductBrandColor";
        static constexpr const char* ProductBrandFont =
            "HomePage.Cells.ShelfPromoCell.ProductBrandFont";
    };

    struct GreetingsCell {
        static constexpr const char* greetingsLabelTextColor =
            "HomePage.Cells.GreetingsCell.GreetingsLabelTextColor";
        static constexpr const char* greetingsLabelTextFont =
            "HomePage.Cells.GreetingsCell.GreetingsLabelTextFont";
        static constexpr const char* greetingsLabelTextBoldFont =
            "HomePage.Cells.GreetingsCell.GreetingsLabelTextBoldFont";
        static constexpr const char* anonymousImage = "HomePage.Cells.GreetingsCell.AnonymousImage";
    };

    struct OrderHistoryCell {
        static constexpr const char* backgroundColor =
            "HomePage.Cells.OrderHistoryCell.BackgroundColor";
        static constexpr const char* titleLabelTextFont =
            "HomePage.Cells.OrderHistoryCell.TitleLabelTextFont";
        static constexpr const char* titleLabelTextColor =
            "HomePage.Cells.OrderHistoryCell.TitleLabelTextColor";
    };

    struct DeliveryOptionsCell {
        static constexpr const char* truckImage = "HomePage.Cells.DeliveryOptionsCell.TruckImage";
        static constexpr const char* titleLabelTextFont =
            "HomePage.Cells.DeliveryOptionsCell.TitleLabelTextFont";
        static constexpr const char* titleLabelTextColor =
            "HomePage.Cells.DeliveryOptionsCell.TitleLabelTextColor";
        static constexpr const char* monthLabelTextFont =
            "HomePage.Cells.DeliveryOptionsCell.MonthLabelTextFont";
        static constexpr const char* monthLabelDeselectedTextColor =
            "HomePage.Cells.DeliveryOptionsCell.MonthLabelDeselectedTextColor";
        static constexpr const char* dayLabelTextFont =
            "HomePage.Cells.DeliveryOptionsCell.DayLabelTextFont";
        static constexpr const char* dayLabelDeselectedTextColor =
            "HomePage.Cells.DeliveryOptionsCell.DayLabelDeselectedTextColor";
        static constexpr const char* dayOfWeekLabelTextFont =
            "HomePage.Cells.DeliveryOptionsCell.DayOfWeekLabelTextFont";
        static constexpr const char* dayOfWeekLabelDeselectedTextColor =
            "HomePage.Cells.DeliveryOptionsCell.DayOfWeekLabelDeselectedTextColor";
        static constexpr const char* deliveryTimeLabelTextFont =
            "HomePage.Cells.DeliveryOptionsCell.DeliveryTimeLabelTextFont";
        static constexpr const char* deliveryTimeLabelDeselectedTextColor =
            "HomePage.Cells.DeliveryOptionsCell.DeliveryTimeLabelDeselectedTextColor";
        static constexpr const char* separatorDeselectedBackgroundColor =
            "HomePage.Cells.DeliveryOptionsCell.SeparatorDeselectedBackgroundColor";
        static constexpr const char* containerDeselectedBackgroundColor =
            "HomePage.Cells.DeliveryOptionsCell.ContainerDeselectedBackgroundColor";
        static constexpr const char* loadingIndicatorTintColor =
            "HomePage.Cells.DeliveryOptionsCell.LoadingIndicatorTintColor";
        static constexpr const char* errorContainerViewBackgroundColor =
            "HomePage.Cells.DeliveryOptionsCell.ErrorContainerViewBackgroundColor";
        static constexpr const char* errorLabelTextColor =
            "HomePage.Cells.DeliveryOptionsCell.ErrorLabelTextColor";
        static constexpr const char* errorLabelTextFont =
            "HomePage.Cells.DeliveryOptionsCell.ErrorLabelTextFont";
    };

    struct RateTheAppPopup {
        static constexpr const char* borderColor = "HomePage.RateTheAppPopup.BorderColor";
        static constexpr const char* messageFont = "HomePage.RateTheAppPopup.MessageFont";
        static constexpr const char* messageTextColor = "HomePage.RateTheAppPopup.MessageTextColor";
        static constexpr const char* titleFont = "HomePage.RateTheAppPopup.TitleFont";
        static constexpr const char* titleTextColor = "HomePage.RateTheAppPopup.TitleTextColor";
        static constexpr const char* popupBackgroundColor =
            "HomePage.RateTheAppPopup.PopupBackgroundColor";
        static constexpr const char* buttonTextColor = "HomePage.RateTheAppPopup.ButtonTextColor";
        static constexpr const char* buttonTextFont = "HomePage.RateTheAppPopup.ButtonTextFont";
        static constexpr const char* rateAppTopImage = "HomePage.RateTheAppPopup.RateAppTopImage";
    };
};

}  // namespace kartova::keys::theme

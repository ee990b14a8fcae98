#pragma once

// Text keys of the home page, the store description and the rate-the-app prompt.

namespace kartova::keys::text {

struct HomePage {
    static constexpr const char* newShopListVCSearchBarPlaceholder =
        "HomePage.NewShopListVCSearchBarPlaceholder";
    static constexpr const char* storeLocatorBackButtonTitle =
        "HomePage.StoreLocatorBackButtonTitle";
    static constexpr const char* shoppingViewTitle = "HomePage.ShoppingViewTitle";
    static constexpr const char* buttonText0 = "HomePage.ButtonText0";
    static constexpr const char* buttonText30 = "HomePage.ButtonText30";
    static constexpr const char* buttonText60 = "HomePage.ButtonText60";
    static constexpr const char* loadingTitle = "HomePage.LoadingTitle";
    static constexpr const char* mail = "HomePage.Mail";
    static constexpr const char* report = "HomePage.Report";
    static constexpr const char* telephone = "HomePage.Telephone";
    static constexpr const char* shareAppLink = "HomePage.ShareAppLink";
    static constexpr const char* termsAndConditions = "HomePage.TermsAndConditions";
    static constexpr const char* accessibility = "HomePage.Accessibility";
    static constexpr const char* faq = "HomePage.FAQ";

    struct FAQChat {
        static constexpr const char* loadingMessage = "HomePage.FAQChat.LoadingMessage";

    private:
        static constexpr const char* path = "HomePage.FAQChat.";
    };

    struct NewShopDescrView {
        static constexpr const char* addressTitleLabel =
            "HomePage.NewShopDescrView.AddressTitleLabel";
        static constexpr const char* storePhoneTitleLabel =
            "HomePage.NewShopDescrView.StorePhoneTitleLabel";
        static constexpr const char* makeFavoriteButtonText =
            "HomePage.NewShopDescrView.MakeFavoriteButtonText";
        static constexpr const char* openingHoursTitle =
            "HomePage.NewShopDescrView.OpeningHoursTitle";
        static constexpr const char* branchText = "HomePage.NewShopDescrView.BranchText";
        static constexpr const char* chooseFailedText = "HomePage.NewShopDescrView.ChooseFailedText";
        static constexpr const char* monday = "HomePage.NewShopDescrView.Monday";
        static constexpr const char* tuesday = "HomePage.NewShopDescrView.Tuesday";
        static constexpr const char* wednesday = "HomePage.NewShopDescrView.Wednesday";
        static constexpr const char* thursday = "HomePage.NewShopDescrView.Thursday";
        static constexpr const char* friday = "HomePage.NewShopDescrView.Friday";
        static constexpr const char* saturday = "HomePage.NewShopDescrView.Saturday";
        static constexpr const char* sunday = "HomePage.NewShopDescrView.Sunday";
        static constexpr const char* closedText = "HomePage.NewShopDescrView.ClosedText";
        static constexpr const char* kilometresText = "HomePage.NewShopDescrView.KilometresText";
        static constexpr const char* driveSegment = "HomePage.NewShopDescrView.DriveSegment";
        static constexpr const char* drive24Segment = "HomePage.NewShopDescrView.Drive24Segment";
        static constexpr const char* deliverySegment = "HomePage.NewShopDescrView.DeliverySegment";

    private:
        static constexpr const char* path = "HomePage.NewShopDescrView.";
    };

    struct DeliveryOptionsCell {
        static constexpr const char* titleLabelText =
            "HomePage.Cells.DeliveryOptionsCell.TitleLabelText";
        static constexpr const char* errorLabelText =
            "HomePage.Cells.DeliveryOptionsCell.ErrorLabelText";

    private:
        static constexpr const char* path = "HomePage.Cells.DeliveryOptionsCell.";
    };

    struct Location {
        static constexpr const char* topLabel = "HomePage.Cells.Location.TopLabel";
        static constexpr const char* nearestStoreLabel =
            "HomePage.Cells.Location.NearestStoreLabel";
        static constexpr const char* allowAccess = "HomePage.Cells.Location.AllowAccess";
        static constexpr const char* noPermissionTextLabel =
            "HomePage.Cells.Location.NoPermissionTextLabel";
        static constexpr const char* locateStoreButton =
            "HomePage.Cells.Location.LocateStoreButton";
        static constexpr const char* topLabelText = "HomePage.Cells.Location.TopLabelText";
        static constexpr const char* bottomLabelTextOpen =
            "HomePage.Cells.Location.BottomLabelTextOpen";
        static constexpr const char* bottomLabelTextClosedUntil =
            "HomePage.Cells.Location.BottomLabelTextClosedUntil";
        static constexpr const char* bottomLabelTextClose =
            "HomePage.Cells.Location.BottomLabelTextClose";
        static constexpr const char* allStoresButtonText =
            "HomePage.Cells.Location.AllStoresButtonText";

    private:
        static constexpr const char* path = "HomePage.Cells.Location.";
    };

    struct Folder {
        static constexpr const char* topLabelText = "HomePage.Cells.Folder.TopLabelText";
        static constexpr const char* middleLabelText = "HomePage.Cells.Folder.MiddleLabelText";
        static constexpr const char* bottomLabelText = "HomePage.Cells.Folder.BottomLabelText";
        static constexpr const char* closeButtonText = "HomePage.Cells.Folder.CloseButtonText";

    private:
        static constexpr const char* path = "HomePage.Cells.Folder.";
    };

    struct ReportFeedbackView {
        static constexpr const char* titleLabelText = "HomePage.ReportFeedbackView.TitleLabelText";
        static constexpr const char* textViewPlaceholder =
            "HomePage.ReportFeedbackView.TextViewPlaceholder";
        static constexpr const char* confirmContactLabelText =
            "HomePage.ReportFeedbackView.ConfirmContactLabelText";

    private:
        static constexpr const char* path = "HomePage.ReportFeedbackView.";
    };

    struct ShelfPormoCell {
        static constexpr const char* topLabelText = "HomePage.Cells.ShelfPromoCell.TopLabelText";

    private:
        static constexpr const char* path = "HomePage.Cells.ShelfPromoCell.";
    };

    struct GreetingsCell {
        static constexpr const char* greetingsLabelText =
            "HomePage.Cells.GreetingsCell.GreetingsLabelText";
        static constexpr const char* greetingAnonymousLabelText =
            "HomePage.Cells.GreetingsCell.GreetingAnonymousLabelText";

    private:
        static constexpr const char* path = "HomePage.Cells.GreetingsCell.";
    };

    struct OrderHistoryCell {
        static constexpr const char* titleLabelText =
            "HomePage.Cells.OrderHistoryCell.TitleLabelText";

    private:
        static constexpr const char* path = "HomePage.Cells.OrderHistoryCell.";
    };

    struct RateTheApp {
        static constexpr const char* popupMessageText = "HomePage.RateTheApp.PopupMessageText";
        static constexpr const char* popupTitleText = "HomePage.RateTheApp.PopupTitleText";
        static constexpr const char* send = "HomePage.RateTheApp.Send";
        static constexpr const char* exit = "HomePage.RateTheApp.Exit";
        static constexpr const char* sure = "HomePage.RateTheApp.Sure";
        static constexpr const char* no = "HomePage.RateTheApp.No";
        static constexpr const char* secondPopupMessage = "HomePage.RateTheApp.SecondPopupMessage";
        static constexpr const char* secondPopupTitle = "HomePage.RateTheApp.SecondPopupTitle";
        static constexpr const char* textFieldPlaceholder =
            "HomePage.RateTheApp.TextFieldPlaceholder";
        static constexpr const char* firstPopupMessage = "HomePage.RateTheApp.FirstPopupMessage";
        static constexpr const char* firstPopupTitle = "HomePage.RateTheApp.FirstPopupTitle";
        static constexpr const char* notNow = "HomePage.RateTheApp.NotNow";

    private:
        static constexpr const char* path = "HomePage.RateTheApp.";
    };
};

}  // namespace kartova::keys::text

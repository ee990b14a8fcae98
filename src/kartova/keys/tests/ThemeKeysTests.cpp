#include "kartova/resources/ThemeManager.hpp"

#include "KeyCase.hpp"

#include <string>

namespace kartova {
namespace {

using test::expectKeys;

// Keys are constant-initialised literals: nothing runs on first use, so any thread may read one
// first without a guard.
static_assert(std::string_view{ThemeManager::MessageBar::textFont} == "MessageBar.TextFont");

TEST(ThemeKeys, SharedHolders) {
    expectKeys({
        KARTOVA_KEY(ThemeManager::KovaPopup::saveButton, "KovaPopup.SaveButton"),
        KARTOVA_KEY(ThemeManager::KovaPopup::closeButton, "KovaPopup.CloseButton"),
        KARTOVA_KEY(ThemeManager::KovaPopup::textCursorColor, "KovaPopup.TextCursorColor"),
        KARTOVA_KEY(ThemeManager::MessageBar::backgroundColor, "MessageBar.BackgroundColor"),
        KARTOVA_KEY(ThemeManager::CheckMarkView::warningBackgroundColor,
                    "CheckMarkView.WarningBackgroundColor"),
        KARTOVA_KEY(ThemeManager::CheckMarkView::checkMarkColor, "CheckMarkView.CheckMarkColor"),
        KARTOVA_KEY(ThemeManager::PreloaderView::dotsColor, "PreloaderView.DotsColor"),
        KARTOVA_KEY(ThemeManager::PreloaderView::backgroundColor, "PreloaderView.BackgroundColor"),
    });
}

TEST(ThemeKeys, SignInAndRegistration) {
    expectKeys({
        KARTOVA_KEY(WalkThroughScreenThemes::LoginAccount::image,
                    "Login.WalkThroughScreen.LoginAccount.Image"),
        KARTOVA_KEY(WalkThroughScreenThemes::LoginAccount::skipBottomLabelTextFont,
                    "Login.WalkThroughScreen.LoginAccount.SkipBottomLabelTextFont"),
        KARTOVA_KEY(WalkThroughScreenThemes::LoginAccountPlainScreen::checkmarkImage,
                    "Login.WalkThroughScreen.LoginAccountPlain.CheckmarkImage"),
        KARTOVA_KEY(WalkThroughScreenThemes::LoginAccountPlainScreen::passwordInSecureInput,
                    "Login.WalkThroughScreen.LoginAccountPlain.PasswordInsecureInput"),
        KARTOVA_KEY(WalkThroughScreenThemes::LoginEmail::inputErrorColor,
                    "Login.WalkThroughScreen.LoginEmail.InputErrorColor"),
        KARTOVA_KEY(WalkThroughScreenThemes::LoginNewPassword::passwordInsecureInput,
                    "Login.WalkThroughScreen.LoginNewPassword.PasswordInsecureInput"),
        KARTOVA_KEY(WalkThroughScreenThemes::LoginOptions::infoTextFont,
                    "Login.WalkThroughScreen.LoginOptions.InfoTextFont"),
        KARTOVA_KEY(WalkThroughScreenThemes::LoginSMS::pinCodeViewDashesErrorColor,
                    "Login.WalkThroughScreen.LoginSMS.PinCodeViewDashesErrorColor"),
        // The terms screen spreads over two prefixes.
        KARTOVA_KEY(WalkThroughScreenThemes::LoginLicense::welcomeImage,
                    "Login.WalkThroughScreen.LoginLicense.WelcomeImage"),
        KARTOVA_KEY(WalkThroughScreenThemes::LoginLicenceScreen::backgroundColor,
                    "Login.WalkThroughScreen.License.BackgroundColor"),
        KARTOVA_KEY(WalkThroughScreenThemes::ForgotPassword::view,
                    "Login.WalkThroughScreen.LoginForgotPassword.View"),
        KARTOVA_KEY(WalkThroughScreenThemes::ForgotPassword::middleLabel,
                    "Login.WalkThroughScreen.LoginForgotPassword.MiddleLable"),
        KARTOVA_KEY(WalkThroughScreenThemes::RegistrationCombined::passportIdTextField,
                    "Login.WalkThroughScreen.RegistrationCombined.PassportIdTextField"),
        KARTOVA_KEY(WalkThroughScreenThemes::RegistrationCombined::passwordInSecureInput,
                    "Login.WalkThroughScreen.RegistrationCombined.PasswordInsecureInput"),
        KARTOVA_KEY(WalkThroughScreenThemes::RegistrationFinalScreen::noDeliveryCheckmarkImage,
                    "Login.WalkThroughScreen.RegistrationFinalScreen.NoDeliveryCheckmarkImage"),
        KARTOVA_KEY(WalkThroughScreenThemes::CountriesPopUp::countryNameFont,
                    "Login.WalkThroughScreen.CountriesPopUp.CountryNameFont"),
        KARTOVA_KEY(ThemeManager::LoginPhone::helperLadelTextFont,
                    "Login.WalkThroughScreen.LoginPhone.HelperLadelTextFont"),
        KARTOVA_KEY(ThemeManager::LoginPhone::helperLabelTextColor,
                    "Login.WalkThroughScreen.LoginPhone.HelperLabelTextColor"),
        KARTOVA_KEY(ThemeManager::LoginPhone::countrySelectionButtonFont,
                    "Login.WalkThroughScreen.LoginPhone.CountrySelectionButtonFont"),
    });
}

TEST(ThemeKeys, Shelf) {
    expectKeys({
        KARTOVA_KEY(ThemeManager::NavigationBar::statusBarColorPath,
                    "Shelf.NavigationBar.StatusbarColor"),
        KARTOVA_KEY(ThemeManager::NavigationBar::shadowColor, "Shelf.NavigationBar.ShadowColor"),
        KARTOVA_KEY(ThemeManager::BubblesView::textBubbleBackGroundColor,
                    "Shelf.BubblesView.TextBubbleBackGroundColor"),
        KARTOVA_KEY(ThemeManager::BubblesView::userReactionImage,
                    "Shelf.BubblesView.UserReactionImage"),
        KARTOVA_KEY(ThemeManager::ProductInfoViewContainer::drawerSignViewColor,
                    "Shelf.ProductInfoViewContainer.DrawerSignViewColor"),
        KARTOVA_KEY(ThemeManager::ProductInfoView::desctiptionTextTextColor,
                    "Shelf.ProductInfoView.DesctiptionTextTextColor"),
        KARTOVA_KEY(ThemeManager::ProductInfoView::desctiptionTextTextFont,
                    "Shelf.ProductInfoView.DesctiptionTextTextFont"),
        KARTOVA_KEY(ThemeManager::ProductInfoView::promotionCellLabel,
                    "Shelf.ProductInfoView.PromotionCellLabel"),
        KARTOVA_KEY(ThemeManager::ProductInfoView::PromotionCell::DotsColors::finalPath,
                    "Shelf.ProductInfoView.PromotionCell.DotColors."),
        KARTOVA_KEY(ThemeManager::ShelfView::brandNameTextColor, "Shelf.ShelfView.BrandTextColor"),
        KARTOVA_KEY(ThemeManager::ShelfView::brandTextFont, "Shelf.ShelfView.BrandTextFont"),
        KARTOVA_KEY(ThemeManager::ShelfView::unavailableProductImage,
                    "Shelf.ShelfView.UnavailableProductImage"),
        KARTOVA_KEY(ThemeManager::ShelfView::keyboardColor, "Shelf.ShelfView.KeyboardColor"),
        KARTOVA_KEY(ThemeManager::ShelfView::RatingImages::empty5,
                    "Shelf.ShelfView.RatingImages.Empty5"),
        KARTOVA_KEY(ThemeManager::ShelfView::RatingImages::full,
                    "Shelf.ShelfView.RatingImages.Full"),
        KARTOVA_KEY(ThemeManager::BottomBar::arrowDownImageTint,
                    "Shelf.BottomBar.ArrowDownImageTint"),
        KARTOVA_KEY(ThemeManager::BottomBar::searchFieldTextColorForVoice,
                    "Shelf.BottomBar.SearchFieldTextColorForVoice"),
        KARTOVA_KEY(ThemeManager::BottomBar::backButtonWithoutText,
                    "Shelf.BottomBar.BackButtonWithoutText"),
        KARTOVA_KEY(ThemeManager::Categories::Views::Scale::noRelevantProductColor,
                    "Shelf.Categories.Views.Scale.NoRelevantProductColor"),
        KARTOVA_KEY(ThemeManager::Categories::Cells::Category::promotioncatNameTextColor,
                    "Shelf.Categories.Cells.Category.PromotionCatNameTextColor"),
        KARTOVA_KEY(ThemeManager::Categories::Cells::Category::focusedCategoryNameFont,
                    "Shelf.Categories.Cells.Category.FocusedCategoryNameFont"),
        KARTOVA_KEY(ThemeManager::Categories::Cells::Filter::arrowImageTintColor,
                    "Shelf.Categories.Cells.Filter.ArrowImageTintColor"),
        KARTOVA_KEY(ThemeManager::Categories::Cells::Clear::cellImage,
                    "Shelf.Categories.Cells.Clear.CellImage"),
        KARTOVA_KEY(ThemeManager::Categories::Cells::Leaf::titleTextFont,
                    "Shelf.Categories.Cells.Leaf.TitleTextFont"),
        KARTOVA_KEY(ThemeManager::BarCode::backgroundColor, "Shelf.BarCodeView.BackgroundColor"),
        KARTOVA_KEY(ThemeManager::RichContent::minimizeButtonImage,
                    "Shelf.RichContent.MinimizeImage"),
        KARTOVA_KEY(ThemeManager::RichContent::maximizeButtonImage,
                    "Shelf.RichContent.MaximizeImage"),
        KARTOVA_KEY(ThemeManager::VoicePermissionView::cancelButtonTextFont,
                    "Shelf.VoicePermissionView.CancelButtonTextFont"),
        KARTOVA_KEY(ThemeManager::OtherViews::maximumQuantityTextColor,
                    "Shelf.OtherViews.MaximumQuantityTextColor"),
        KARTOVA_KEY(ThemeManager::MultiShelf::filterButtonActiveBackground,
                    "MultiShelf.FilterButtonActiveBackground"),
        KARTOVA_KEY(ThemeManager::MultiShelf::multishelfArrowButtonImage,
                    "MultiShelf.MultishelfArrowButtonImage"),
    });
}

TEST(ThemeKeys, PromotionDotColourIsItsPrefixAndTheType) {
    // Readers append the promotion type to the prefix, with no dot: "DotColors", singular.
    EXPECT_EQ(
        std::string(ThemeManager::ProductInfoView::PromotionCell::DotsColors::finalPath) + "3",
        "Shelf.ProductInfoView.PromotionCell.DotColors.3");
}

TEST(ThemeKeys, Checkout) {
    expectKeys({
        KARTOVA_KEY(PurchaseTheme::statusBarColorPath, "Purchase.StatusbarColor"),
        KARTOVA_KEY(PurchaseTheme::headerPointsTextFont, "Purchase.HeaderPointsTextFont"),
        KARTOVA_KEY(PurchaseTheme::AlternativeProducts::plusButtonImageColor,
                    "Purchase.AlternativeProduct.AlternativeProductHeaderPlusButtonImageColor"),
        KARTOVA_KEY(PurchaseTheme::AlternativeProducts::minusButtonImage,
                    "Purchase.AlternativeProduct.AlternativeProductHeaderMinusButtonImage"),
        KARTOVA_KEY(PurchaseTheme::AlternativeProducts::clearButtonColor,
                    "Purchase.AlternativeProduct.ClearButtonColor"),
        KARTOVA_KEY(PurchaseTheme::SliderCell::shadowType, "Purchase.SliderCell.ShadowType"),
        KARTOVA_KEY(PurchaseTheme::NavigationBar::fakeNavBarBackgroundColor,
                    "Purchase.NavigationBar.FakeNavBarBackgroundColor"),
        KARTOVA_KEY(PurchaseTheme::OrderTopSummuryCell::labelsTextColorLeftSide,
                    "Purchase.OrderTopSummuryCell.LabelsTextColorLeftSide"),
        KARTOVA_KEY(PurchaseTheme::CheckOutSummuryCell::detailsHeaderTextColor,
                    "Purchase.CheckOutSummuryCell.DetailsHeaderTextColor"),
        KARTOVA_KEY(PurchaseTheme::UserDataCells::valueTextColor,
                    "Purchase.UserDataCells.ValueLabelTextColor"),
        KARTOVA_KEY(PurchaseTheme::UserDataCells::valueTextFont,
                    "Purchase.UserDataCells.ValueLabelTextFont"),
        KARTOVA_KEY(PurchaseTheme::CouponCell::textCursorColor,
                    "Purchase.CouponCell.TextCursorColor"),
        KARTOVA_KEY(PurchaseTheme::MethodPicker::inactiveCheckMarkBackgoundColor,
                    "Purchase.MethodPicker.InactiveCheckMarkBackgoundColor"),
        KARTOVA_KEY(PurchaseTheme::MethodPicker::shadowStyle, "Purchase.MethodPicker.ShadowStyle"),
        KARTOVA_KEY(PurchaseTheme::DeliveryTimeslot::subPath, "Purchase.DeliveryTimeslot."),
        KARTOVA_KEY(PurchaseTheme::DeliveryTimeslot::truckBackgroundColor,
                    "Purchase.DeliveryTimeslot.TruckBackgroundColor"),
        // One tail under two prefixes: two keys.
        KARTOVA_KEY(PurchaseTheme::DeliveryTimeslot::InactiveView::textColor,
                    "Purchase.DeliveryTimeslot.InactiveView.TextColor"),
        KARTOVA_KEY(PurchaseTheme::DeliveryTimeslot::PriceTag::textColor,
                    "Purchase.DeliveryTimeslot.PriceTag.TextColor"),
        KARTOVA_KEY(PurchaseTheme::DeliveryTimeslot::PriceTag::rightDigitsFont,
                    "Purchase.DeliveryTimeslot.PriceTag.RightDigitsFont"),
        KARTOVA_KEY(PurchaseTheme::ProductCell::swipeDeleteBackground,
                    "Purchase.ProductCell.SwipeDeleteBackground"),
        KARTOVA_KEY(PurchaseTheme::ProductCell::swipeDeleteIcon,
                    "Purchase.ProductCell.SwipeDeleteIcon"),
        KARTOVA_KEY(PurchaseTheme::BottomView::backgroundColorForPopupOpenState,
                    "Purchase.BottomView.BackgroundColorForPopupOpenState"),
        KARTOVA_KEY(PurchaseTheme::ExpiredTimeSlotViewController::continueButtonTextColor,
                    "Purchase.ExpiredTimeSlotViewController.ContinueButtonTextColor"),
        KARTOVA_KEY(ThemeManager::MultiPurchase::CheckBox::emptyImageColor,
                    "MultiPurchase.CheckBox.EmptyImageColor"),
        KARTOVA_KEY(ThemeManager::MultiPurchase::CheckBox::filledImage,
                    "MultiPurchase.CheckBox.FilledImage"),
    });
}

TEST(ThemeKeys, CreditCardPopup) {
    expectKeys({
        KARTOVA_KEY(ThemeManager::CreditCardPopupScreen::backgroundColor,
                    "CreditCardPopup.BackgroundColor"),
        KARTOVA_KEY(ThemeManager::CreditCardPopupScreen::cvvFieldActiveBorderColor,
                    "CreditCardPopup.CvvFieldActiveBorderColor"),
        KARTOVA_KEY(ThemeManager::CreditCardPopupScreen::cardNumberFieldTextFont,
                    "CreditCardPopup.CardNumberFieldTextCFont"),
        KARTOVA_KEY(ThemeManager::CreditCardPopupScreen::cardNumberFieldPlaceholderFont,
                    "CreditCardPopup.CardNumberFieldPlaceholderCFont"),
        KARTOVA_KEY(ThemeManager::CreditCardPopupScreen::passportIdFieldPlaceholderFont,
                    "CreditCardPopup.PassportIdFieldPlaceholderFont"),
        KARTOVA_KEY(ThemeManager::CreditCardPopupScreen::Images::mastercard,
                    "CreditCardPopup.Images.Mastercard"),
        KARTOVA_KEY(ThemeManager::CreditCardPopupScreen::Images::amex,
                    "CreditCardPopup.Images.amex"),
    });
}

TEST(ThemeKeys, HomePage) {
    expectKeys({
        KARTOVA_KEY(ThemeManager::HomePage::statusBarColorPath, "HomePage.StatusbarColor"),
        KARTOVA_KEY(ThemeManager::HomePage::rightViewImageTintColor, "HomePage.RightViewTintColor"),
        KARTOVA_KEY(ThemeManager::HomePage::goShoppingViewDisabledBackgroundColor,
                    "HomePage.GoShoppingViewDisabledBackgroundColor"),
        KARTOVA_KEY(ThemeManager::HomePage::CellHeader::currentPageIndicatorTintColor,
                    "HomePage.Cells.Header.CurrentPageIndicatorTintColor"),
        KARTOVA_KEY(ThemeManager::HomePage::CellLocation::noPermissionTextLabelTextFont,
                    "HomePage.Cells.Location.NoPermissionLabelTextFont"),
        KARTOVA_KEY(ThemeManager::HomePage::CellLocation::noPermissionTextLabelTextColor,
                    "HomePage.Cells.Location.NoPermissionLabelTextColor"),
        KARTOVA_KEY(ThemeManager::HomePage::CellLocation::backgroundGradientBottomColor,
                    "HomePage.Cells.Location.BackgroundGradientBottomColor"),
        KARTOVA_KEY(ThemeManager::HomePage::FolderPromoCell::closeButtonTextColor,
                    "HomePage.Cells.FolderCell.CloseButtonTextColor"),
        KARTOVA_KEY(ThemeManager::HomePage::ServiceView::faqImage, "HomePage.ServiceView.FAQImage"),
        KARTOVA_KEY(ThemeManager::HomePage::ServiceView::backgoundColor,
                    "HomePage.ServiceView.BackgoundColor"),
        KARTOVA_KEY(ThemeManager::HomePage::ReportFeedbackView::textViewPlaceholderColor,
                    "HomePage.ReportFeedbackView.TextViewPlaceholderColor"),
        KARTOVA_KEY(ThemeManager::HomePage::ShelfPromoCell::TopLabelFont,
                    "HomePage.Cells.ShelfPromoCell.TopLabelFont"),
        KARTOVA_KEY(ThemeManager::HomePage::ShelfPromoCell::ProductBrandFont,
                    "HomePage.Cells.ShelfPromoCell.ProductBrandFont"),
        KARTOVA_KEY(ThemeManager::HomePage::GreetingsCell::greetingsLabelTextBoldFont,
                    "HomePage.Cells.GreetingsCell.GreetingsLabelTextBoldFont"),
        KARTOVA_KEY(ThemeManager::HomePage::OrderHistoryCell::titleLabelTextColor,
                    "HomePage.Cells.OrderHistoryCell.TitleLabelTextColor"),
        KARTOVA_KEY(ThemeManager::HomePage::DeliveryOptionsCell::dayOfWeekLabelDeselectedTextColor,
                    "HomePage.Cells.DeliveryOptionsCell.DayOfWeekLabelDeselectedTextColor"),
        KARTOVA_KEY(ThemeManager::HomePage::RateTheAppPopup::rateAppTopImage,
                    "HomePage.RateTheAppPopup.RateAppTopImage"),
    });
}

TEST(ThemeKeys, StoreMapOnboardingAndNotifications) {
    using Basket = ThemeManager::Notifications::BasketNotifications;
    using Promo = ThemeManager::Notifications::PromoNotification;
    expectKeys({
        KARTOVA_KEY(ThemeManager::AppleMapsWithShops::annotationClusterTextColor,
                    "AppleMapsWithShops.AnnotationClusterTextColor"),
        KARTOVA_KEY(ThemeManager::AppleMapsWithShops::DescriptionView::callImageColor,
                    "AppleMapsWithShops.DescriptionView.CallImageColor"),
        KARTOVA_KEY(ThemeManager::AppleMapsWithShops::ListView::searchTextTint,
                    "AppleMapsWithShops.ListView.SearchTextTint"),
        KARTOVA_KEY(ThemeManager::AppleMapsWithShops::SegmentView::selectedBackgroundColor,
                    "AppleMapsWithShops.SegmentView.SelectedBackgroundColor"),
        KARTOVA_KEY(ThemeManager::Onboarding::pageControlCurrentPageIndicatorTintColor,
                    "Onboarding.PageControlCurrentPageIndicatorTintColor"),
        // The last page has no dot colour of its own.
        KARTOVA_KEY(ThemeManager::Onboarding::pageControlLastPageIndicatorTintColor,
                    "Onboarding.PageControlCurrentPageIndicatorTintColor"),
        KARTOVA_KEY(ThemeManager::Onboarding::tutorialTextColor, "Onboarding.TutorialTextColor"),
        KARTOVA_KEY(
            Basket::BasketAddedUserNotifications::backgroundColor,
            "Notifications.BasketNotifications.BasketAddedUserNotification.BackgroundColor"),
        KARTOVA_KEY(
            Basket::BasketInviteNotification::closeUpButtonImage,
            "Notifications.BasketNotifications.BasketInviteNotification.CloseUpButtonImage"),
        KARTOVA_KEY(
            Basket::BasketRenameNotification::messageLabelTextFont,
            "Notifications.BasketNotifications.BasketRenameNotification.MessageLabelTextFont"),
        KARTOVA_KEY(Basket::BasketProductNotification::actionTextColor,
                    "Notifications.BasketNotifications.BasketProductNotification.ActionTextColor"),
        KARTOVA_KEY(Promo::arrowColor, "Notifications.PromoNotifications.ArrowColor"),
        KARTOVA_KEY(Promo::arrowImage, "Notifications.PromoNotifications.ArrowImage"),
        KARTOVA_KEY(Promo::PromoMoreNotification::messageLabelTextColor,
                    "Notifications.PromoNotifications.PromoMoreNotification.MessageLabelTextColor"),
        KARTOVA_KEY(Promo::PromoReplaceNotification::backgroundColor,
                    "Notifications.PromoNotifications.PromoReplaceNotification.BackgroundColor"),
        KARTOVA_KEY(
            Promo::PromoDefaultNotification::buttonViewIconImage,
            "Notifications.PromoNotifications.PromoDefaultNotification.ButtonViewIconImage"),
    });
}

TEST(ThemeKeys, Profile) {
    expectKeys({
        KARTOVA_KEY(ProfileControllerTheme::statusBarColorPath, "Profile.StatusbarColor"),
        KARTOVA_KEY(ProfileControllerTheme::profileMenuButtonImageTint,
                    "Profile.ProfileMenuButtonImageTint"),
        KARTOVA_KEY(ProfileControllerTheme::plusButtonBottomLabel, "Profile.PlusButtonBottomLabel"),
        KARTOVA_KEY(ProfileControllerTheme::profileNoOrdersYetImage,
                    "Profile.ProfileNoOrdersYetImage"),
        // One tab pairs a singular normal image with a plural selected one.
        KARTOVA_KEY(ProfileControllerTheme::TabBarItems::addressNormalImage,
                    "Profile.TabBarItemsImages.AddressNormalImage"),
        KARTOVA_KEY(ProfileControllerTheme::TabBarItems::addressesSelectedImage,
                    "Profile.TabBarItemsImages.AddressesSelectedImage"),
        KARTOVA_KEY(ProfileControllerTheme::SettingsView::settingsNavigationBarColor,
                    "Profile.Settings.SettingsNavigationBarColor"),
        KARTOVA_KEY(ProfileControllerTheme::BottomCardViews::subPath, "Profile.BottomCardViews"),
        KARTOVA_KEY(ProfileControllerTheme::BottomCardViews::Order::progressBarFilledColor,
                    "Profile.BottomCardViews.OrderCell.ProgressBarFilledColor"),
        KARTOVA_KEY(ProfileControllerTheme::ProfileEditViewController::
                        changeAvatarContainerViewBackgroundColor,
                    "Profile.ProfileEditViewController.ChangeAvatarContainerViewBackgroundColor"),
        KARTOVA_KEY(ProfileControllerTheme::ChangePassword::cancelButton,
                    "Profile.ChangePassword.CancelButton"),
        KARTOVA_KEY(ProfileControllerTheme::ChangePassword::confirmPasswordInSecureInput,
                    "Profile.ChangePassword.ConfirmPasswordInSecureInput"),
        KARTOVA_KEY(ThemeManager::BottomCardViews::MembershipCard::backgroundImage,
                    "Profile.BottomCardViews.MembershipCard.BackgroundImage"),
        KARTOVA_KEY(ThemeManager::BottomCardViews::AddressCard::addressCardPinImage,
                    "Profile.BottomCardViews.AddressCard.AddressCardPinImage"),
        KARTOVA_KEY(ThemeManager::BottomCardViews::creditCardNumberFont,
                    "Profile.BottomCardViews.CreditCardNumberFont"),
        KARTOVA_KEY(ThemeManager::Cards::Shadow::color, "Cards.Shadow.Color"),
        KARTOVA_KEY(ThemeManager::Cards::Shadow::offsetY, "Cards.Shadow.OffsetY"),
    });
}

TEST(ThemeKeys, ProfilePopups) {
    expectKeys({
        KARTOVA_KEY(EditUserPopupTheme::notMentionedColor, "UserEditPopup.NotMentionedGenderColor"),
        KARTOVA_KEY(EditUserPopupTheme::ageWarningMessageLabelTextColor,
                    "UserEditPopup.InfoLabelTextColor"),
        KARTOVA_KEY(EditUserPopupTheme::ageWarningMessageLabelTextFont,
                    "UserEditPopup.InfoLabelTextFont"),
        KARTOVA_KEY(EditUserPopupTheme::passportIDActiveBorderColor,
                    "UserEditPopup.PassportIDActiveBorderColor"),
        KARTOVA_KEY(EditUserPopupTheme::birthDatePlaceholderFont,
                    "UserEditPopup.BirthDatePlaceholderFont"),
        KARTOVA_KEY(EditUserPopupTheme::facebookSingInImage, "UserEditPopup.FacebookSingInImage"),
        KARTOVA_KEY(EditUserPopupTheme::googleSignInImage, "UserEditPopup.GoogleSignInImage"),
        KARTOVA_KEY(ThemeManager::MemebershipPopupScreen::passwordFieldPlaceholderColor,
                    "MembershipPopup.PasswordFieldPlaceholderColor"),
        KARTOVA_KEY(ThemeManager::MemebershipPopupScreen::forgetPasswordButtonFont,
                    "MembershipPopup.ForgetPasswordButtonFont"),
        KARTOVA_KEY(ThemeManager::PreferencesPopup::trackOnTintColor,
                    "PreferencesPopup.TrackOnTintColor"),
        KARTOVA_KEY(AddressPopupTheme::myLocationButton, "AddressPopup.MyLocationButton"),
        KARTOVA_KEY(AddressPopupTheme::nameField, "AddressPopup.NameField"),
        KARTOVA_KEY(ThemeManager::ShareContact::cirleLabelTextFont,
                    "ShareContact.CirleLabelTextFont"),
        KARTOVA_KEY(ThemeManager::ShareContact::checkmarkImage, "ShareContact.CheckmarkImage"),
        KARTOVA_KEY(CommentThemes::commentImage, "CommentLabel.CommentImage"),
    });
}

TEST(ThemeKeys, PrefixesContinueIntoTheirNestedHolders) {
    EXPECT_EQ(std::string(ProfileControllerTheme::BottomCardViews::subPath) +
                  ".OrderCell.ProgressBarEmptyColor",
              ProfileControllerTheme::BottomCardViews::Order::progressBarEmptyColor);
    EXPECT_EQ(std::string(PurchaseTheme::DeliveryTimeslot::subPath) + "InactiveView.TextFont",
              PurchaseTheme::DeliveryTimeslot::InactiveView::textFont);
    EXPECT_EQ(std::string(PurchaseTheme::DeliveryTimeslot::subPath) + "PriceTag.CurrencyFont",
              PurchaseTheme::DeliveryTimeslot::PriceTag::currencyFont);
}

}  // namespace
}  // namespace kartova

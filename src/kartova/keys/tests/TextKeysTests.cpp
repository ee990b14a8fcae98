#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ThemeManager.hpp"

#include "KeyCase.hpp"

#include <string>

namespace kartova {
namespace {

using test::expectKeys;

TEST(TextKeys, SharedHolders) {
    using SupportingViews = LocalizeManager::SupportingViews;
    expectKeys({
        KARTOVA_KEY(LocalizeManager::General::Conjunctions::or_, "General.Conjunctions.Or"),
        KARTOVA_KEY(LocalizeManager::General::Alerts::doneButtonTitle,
                    "General.Alerts.DoneButtonTitle"),
        KARTOVA_KEY(LocalizeManager::General::Prepositions::As, "General.Prepositions.As"),
        KARTOVA_KEY(LocalizeManager::General::Prepositions::to, "General.Prepositions.To"),
        KARTOVA_KEY(LocalizeManager::General::Measurements::kgShorty,
                    "General.Measurements.KgShorty"),
        KARTOVA_KEY(LocalizeManager::General::Measurements::unit, "General.Measurements.Unit"),
        KARTOVA_KEY(LocalizeManager::KovaPopup::cancelButtonTitleCancel,
                    "KovaPopup.CancelButtonTitleCancel"),
        KARTOVA_KEY(LocalizeManager::KovaViewController::statusLineMessageTitle,
                    "KovaViewController.StatusLineMessageTitle"),
        KARTOVA_KEY(SupportingViews::ImagePicker::selectItemsPt2,
                    "SupportingViews.ImagePicker.SelectItemsPt2"),
        KARTOVA_KEY(SupportingViews::ScalledCollectionView::LabelText,
                    "SupportingViews.ScalledCollectionView.LabelText"),
        KARTOVA_KEY(SupportingViews::ScalledCollectionView::delete_,
                    "SupportingViews.ScalledCollectionView.Delete"),
        KARTOVA_KEY(SupportingViews::ScalledCollectionView::deleteAll,
                    "SupportingViews.ScalledCollectionView.DeleteAll"),
        KARTOVA_KEY(SupportingViews::BasketView::productsCountPlural,
                    "SupportingViews.BasketView.ProductsCountPlural"),
        KARTOVA_KEY(SupportingViews::DatePickerView::next, "SupportingViews.DatePickerView.Next"),
        KARTOVA_KEY(SupportingViews::DatePickerView::done,
                    "SupportingViews.DatePickerView.DialogDoneButton"),
        KARTOVA_KEY(SupportingViews::DatePickerView::cancel,
                    "SupportingViews.DatePickerView.DialogCancelButton"),
        KARTOVA_KEY(SupportingViews::MaterialLikeTextField::errorText,
                    "SupportingViews.MaterialLikeTextField.ErrorText"),
    });
}

TEST(TextKeys, SignInAndRegistration) {
    expectKeys({
        // The account screen's text lies under "EmailAddress", not under its theme prefix.
        KARTOVA_KEY(LocalizeManager::LoginAccount::passwordSentText,
                    "Login.WalkThroughScreen.EmailAddress.PasswordSentText"),
        KARTOVA_KEY(LocalizeManager::LoginAccountPlain::forgetButtonText,
                    "Login.WalkThroughScreen.LoginAccountPlain.ForgotButtonText"),
        KARTOVA_KEY(LocalizeManager::LoginAccountPlain::errorLoginText,
                    "Login.WalkThroughScreen.LoginAccountPlain.ErrorLoginText"),
        KARTOVA_KEY(LocalizeManager::LoginEmail::emailErrorText,
                    "Login.WalkThroughScreen.LoginEmail.ErrorText"),
        KARTOVA_KEY(LocalizeManager::LoginEmail::continueButtonText,
                    "Login.WalkThroughScreen.LoginEmail.ContinueButtonText"),
        KARTOVA_KEY(LocalizeManager::LoginNewPassword::enterCodePlaceholder,
                    "Login.WalkThroughScreen.LoginNewPassword.EnterCodePlaceholder"),
        KARTOVA_KEY(LocalizeManager::LoginOptions::emailButtonText,
                    "Login.WalkThroughScreen.LoginOptions.EmailButtonText"),
        // Its theme keys say "LoginForgotPassword", its texts "ForgotPassword".
        KARTOVA_KEY(LocalizeManager::ForgotPassword::forgotPasswordButtonText,
                    "Login.WalkThroughScreen.ForgotPassword.ForgotPasswordButtonText"),
        KARTOVA_KEY(LocalizeManager::RegistationCombined::passwordPlaceholder,
                    "Login.WalkThroughScreen.RegistrationCombined.PasswordPlaceholderText"),
        KARTOVA_KEY(LocalizeManager::RegistationCombined::bottomLabelText,
                    "Login.WalkThroughScreen.RegistrationCombined.BottomLabelText"),
        KARTOVA_KEY(LocalizeManager::RegistrationFinalScreen::middleLabelNoAddressText,
                    "Login.WalkThroughScreen.Final.MiddleLabelNoAddressText"),
        KARTOVA_KEY(LocalizeManager::MessageForAnonymousUser::buttonText,
                    "Login.WalkThroughScreen.MessageForAnonymousUserScreen.ButtonText"),
        KARTOVA_KEY(LocalizeManager::CountriesPopUp::textFieldText, "CountriesPopUp.TextFieldText"),
    });
}

TEST(TextKeys, ShelfProductInfoAndMultiShelf) {
    using FiltersNames = LocalizeManager::Categories::FiltersNames;
    using RatingCell = LocalizeManager::ProductInfoView::RatingCell;
    expectKeys({
        KARTOVA_KEY(LocalizeManager::OtherViews::maxAvailableQuantityPrefix,
                    "Shelf.OtherViews.MaxAvailableQuantityPrefix"),
        KARTOVA_KEY(LocalizeManager::Search::searchPlaceHolderForVoice,
                    "Shelf.Search.SearchPlaceHolderForVoice"),
        KARTOVA_KEY(LocalizeManager::Share::cantAddContactAlertOk,
                    "Shelf.Share.CantAddContactAlertOk"),
        KARTOVA_KEY(LocalizeManager::Buttons::noPermissionMicrophoneAlertNo,
                    "Shelf.Buttons.NoPermissionMicrophoneAlertNo"),
        KARTOVA_KEY(LocalizeManager::BarCodeView::didDetectErrorMessagePt1,
                    "Shelf.BarCodeView.DidDetectErrorMessagePt1"),
        KARTOVA_KEY(LocalizeManager::BarCodeView::cantOpenCameraAlertTitile,
                    "Shelf.BarCodeView.CantOpenCameraAlertTitile"),
        KARTOVA_KEY(LocalizeManager::NavigationBar::setTitlleLabel,
                    "Shelf.NavigationBar.SetTitlleLabel"),
        KARTOVA_KEY(LocalizeManager::Categories::producNameLabelNotFound,
                    "Shelf.Categories.ProducNameLabelNotFound"),
        KARTOVA_KEY(LocalizeManager::Categories::promotionCatName,
                    "Shelf.Categories.PromotionCatName"),
        // Two dots after "Shelf", as the language files write it.
        KARTOVA_KEY(FiltersNames::brands, "Shelf..Categories.FiltersNames.BrandsCatName"),
        KARTOVA_KEY(FiltersNames::promotion, "Shelf..Categories.FiltersNames.PromotionCatName"),
        KARTOVA_KEY(FiltersNames::prices, "Shelf..Categories.FiltersNames.PricesCatName"),
        KARTOVA_KEY(FiltersNames::ratings, "Shelf..Categories.FiltersNames.RatingsCatName"),
        KARTOVA_KEY(FiltersNames::moreThan, "Shelf..Categories.FiltersNames.MoreThan"),
        KARTOVA_KEY(LocalizeManager::Categories::Views::Scale::noRelevantProductText,
                    "Shelf.Categories.Views.Scale.NoRelevantProductText"),
        KARTOVA_KEY(LocalizeManager::Categories::FilterCell::resetText,
                    "Shelf.Categories.FilterCell.ResetText"),
        KARTOVA_KEY(LocalizeManager::RichContent::path, "Shelf.RichContent."),
        KARTOVA_KEY(LocalizeManager::RichContent::toastDidntFind,
                    "Shelf.RichContent.ToastDidNotFind"),
        KARTOVA_KEY(LocalizeManager::VoicePermissionView::cancelButtonText,
                    "Shelf.VoicePermissionView.CancelButtonText"),
        // Product info texts have no "Shelf." in front.
        KARTOVA_KEY(LocalizeManager::ProductInfoView::HeaderTitle::prices,
                    "ProductInfoView.HeaderTitle.Prices"),
        KARTOVA_KEY(RatingCell::ratingLabelWIthRatesPt1,
                    "ProductInfoView.RatingCell.RatingLabelWIthRatesPt1"),
        KARTOVA_KEY(RatingCell::ratingLabelWithRatesPt2,
                    "ProductInfoView.RatingCell.RatingLabelWithRatesPt2"),
        KARTOVA_KEY(RatingCell::shareProducShareText,
                    "ProductInfoView.RatingCell.ShareProducShareText"),
        KARTOVA_KEY(LocalizeManager::ProductInfoView::PromotionInnerCell::or_,
                    "ProductInfoView.PromotionInnerCell.Or"),
        KARTOVA_KEY(LocalizeManager::MultiShelf::filterButtonText, "MultiShelf.FilterButtonText"),
    });
}

TEST(TextKeys, CheckoutAndCreditCardPopup) {
    using Header = PurchaseLocalized::PurchaseHeader;
    expectKeys({
        KARTOVA_KEY(PurchaseLocalized::navigationBarTitleForSummary,
                    "Purchase.NavigationBarTitleForSummary"),
        KARTOVA_KEY(PurchaseLocalized::saveToCalendarTitle, "Purchase.SaveToCalendarTitle"),
        KARTOVA_KEY(PurchaseLocalized::MethodPicker::selfScan, "Purchase.MethodPicker.SelfScan"),
        KARTOVA_KEY(PurchaseLocalized::SliderCell::sliderSectionHeader,
                    "Purchase.SliderCell.SliderSectionHeader"),
        KARTOVA_KEY(Header::DetailsDictionary::shop,
                    "Purchase.PurchaseHeader.DetailsDictionary.Shop"),
        KARTOVA_KEY(Header::DetailsDictionaryNone::shippingMethod,
                    "Purchase.PurchaseHeader.DetailsDictionaryNone.ShippingMethod"),
        KARTOVA_KEY(Header::DetailsDictionaryNone::pickUpStore,
                    "Purchase.PurchaseHeader.DetailsDictionaryNone.PickUpStore"),
        KARTOVA_KEY(PurchaseLocalized::SummaryCell::homeDelivery,
                    "Purchase.SummaryCell.HomeDelivery"),
        KARTOVA_KEY(PurchaseLocalized::ProductCell::productsCount0,
                    "Purchase.ProductCell.ProductsCount0"),
        KARTOVA_KEY(PurchaseLocalized::CheckOutCell::summuryLabelText,
                    "Purchase.CheckOutCell.SummuryLabelText"),
        KARTOVA_KEY(PurchaseLocalized::CheckOutCell::highVAT, "Purchase.CheckOutCell.HighVAT"),
        KARTOVA_KEY(PurchaseLocalized::BottomPanel::shop, "Purchase.BottomPanel.Shop"),
        KARTOVA_KEY(PurchaseLocalized::BottomPanel::maintenanceMode,
                    "Purchase.BottomPanel.MaintenanceMode"),
        KARTOVA_KEY(PurchaseLocalized::ExpiredTimeSlotViewController::continueButtonText,
                    "Purchase.ExpiredTimeSlotViewController.ContinueButtonText"),
        KARTOVA_KEY(PurchaseLocalized::DeliveryTimeslot::subPath, "Purchase.DeliveryTimeslot."),
        KARTOVA_KEY(PurchaseLocalized::DeliveryTimeslot::inactiveText,
                    "Purchase.DeliveryTimeslot.InactiveText"),
        KARTOVA_KEY(PurchaseLocalized::DeliveryTimeslot::PriceTag::description,
                    "Purchase.DeliveryTimeslot.PriceTag.Description"),
        KARTOVA_KEY(LocalizeManager::SummaryCell::textViewPlaceholderText,
                    "MultiPurchase.SummaryCell.TextViewPlaceholderText"),
        KARTOVA_KEY(LocalizeManager::CreditCardPopup::creditCardNumber,
                    "CreditCardPopup.CreditCardNumber"),
        KARTOVA_KEY(LocalizeManager::CreditCardPopup::passportIdPlaceholder,
                    "CreditCardPopup.PassportIdPlaceholder"),
        KARTOVA_KEY(LocalizeManager::CreditCardPopup::alertTryAgain,
                    "CreditCardPopup.AlertTryAgain"),
    });
}

TEST(TextKeys, HomePage) {
    using HomePage = LocalizeManager::HomePage;
    expectKeys({
        KARTOVA_KEY(HomePage::newShopListVCSearchBarPlaceholder,
                    "HomePage.NewShopListVCSearchBarPlaceholder"),
        KARTOVA_KEY(HomePage::buttonText30, "HomePage.ButtonText30"),
        KARTOVA_KEY(HomePage::shareAppLink, "HomePage.ShareAppLink"),
        KARTOVA_KEY(HomePage::faq, "HomePage.FAQ"),
        KARTOVA_KEY(HomePage::FAQChat::loadingMessage, "HomePage.FAQChat.LoadingMessage"),
        KARTOVA_KEY(HomePage::NewShopDescrView::sunday, "HomePage.NewShopDescrView.Sunday"),
        KARTOVA_KEY(HomePage::NewShopDescrView::chooseFailedText, "HomePage.NewShopDescrView.ChooseFailedText"),
        KARTOVA_KEY(HomePage::DeliveryOptionsCell::errorLabelText,
                    "HomePage.Cells.DeliveryOptionsCell.ErrorLabelText"),
        KARTOVA_KEY(HomePage::Location::bottomLabelTextClosedUntil,
                    "HomePage.Cells.Location.BottomLabelTextClosedUntil"),
        // The theme holder of the same overlay says "FolderCell".
        KARTOVA_KEY(HomePage::Folder::closeButtonText, "HomePage.Cells.Folder.CloseButtonText"),
        KARTOVA_KEY(HomePage::ReportFeedbackView::textViewPlaceholder,
                    "HomePage.ReportFeedbackView.TextViewPlaceholder"),
        KARTOVA_KEY(HomePage::ShelfPormoCell::topLabelText,
                    "HomePage.Cells.ShelfPromoCell.TopLabelText"),
        KARTOVA_KEY(HomePage::GreetingsCell::greetingAnonymousLabelText,
                    "HomePage.Cells.GreetingsCell.GreetingAnonymousLabelText"),
        KARTOVA_KEY(HomePage::OrderHistoryCell::titleLabelText,
                    "HomePage.Cells.OrderHistoryCell.TitleLabelText"),
        KARTOVA_KEY(HomePage::RateTheApp::no, "HomePage.RateTheApp.No"),
        KARTOVA_KEY(HomePage::RateTheApp::notNow, "HomePage.RateTheApp.NotNow"),
    });
}

TEST(TextKeys, OnboardingAndNotifications) {
    expectKeys({
        KARTOVA_KEY(LocalizeManager::Onboarding::bottomButtonContinue,
                    "Onboarding.BottomButtonContinue"),
        KARTOVA_KEY(LocalizeManager::Onboarding::title2, "Onboarding.Title2"),
        KARTOVA_KEY(LocalizeManager::Onboarding::tutorial3, "Onboarding.Tutorial3"),
        KARTOVA_KEY(LocalizeManager::Notifications::addToCartMultiple,
                    "Notifications.AddToCartMultiple"),
        KARTOVA_KEY(LocalizeManager::Notifications::checkItOut, "Notifications.CheckItOut"),
        KARTOVA_KEY(LocalizeManager::Notifications::Promotions::TypeMessages::finalPath,
                    "Notifications.Promotions.TypeMessages."),
        KARTOVA_KEY(LocalizeManager::Notifications::Promotions::addProducts, "Notifications.Promotions.addProducts"),
    });
}

TEST(TextKeys, Profile) {
    using Profile = LocalizeManager::Profile;
    expectKeys({
        KARTOVA_KEY(Profile::backBtnTitle, "Profile.BackBtnTitle"),
        KARTOVA_KEY(Profile::EditProfile::unsavedDataAlertDontCloseAction,
                    "Profile.EditProfile.UnsavedDataAlertDontCloseAction"),
        KARTOVA_KEY(Profile::BottomBarTitle::additionalAddresses,
                    "Profile.BottomBarTitle.AdditionalAddresses"),
        KARTOVA_KEY(Profile::Address::addressErrorText, "Profile.Address.AddressErrorText"),
        KARTOVA_KEY(Profile::Logout::ok, "Profile.Logout.Ok"),
        KARTOVA_KEY(Profile::BottomCardViews::Orders::pickUpStore,
                    "Profile.BottomCardViews.Orders.PickUpStore"),
        KARTOVA_KEY(Profile::BottomCardViews::Preferences::unsavedDataAlertTitle,
                    "Profile.BottomCardViews.Preferences.UnsavedDataAlertTitle"),
        KARTOVA_KEY(Profile::BottomCardViews::Membership::unsavedDataAlertCloseAction,
                    "Profile.BottomCardViews.Membership.UnsavedDataAlertCloseAction"),
        KARTOVA_KEY(Profile::BottomCardViews::CreditCard::addNewCreditCard,
                    "Profile.BottomCardViews.CreditCard.AddNewCreditCard"),
        KARTOVA_KEY(Profile::BottomCardViews::Address::defaultAddressName,
                    "Profile.BottomCardViews.Address.DefaultAddressName"),
        KARTOVA_KEY(Profile::BottomCardViews::Address::floor,
                    "Profile.BottomCardViews.Address.Floor"),
        KARTOVA_KEY(Profile::SettingsScreen::path, "Profile.SettingsScreen."),
        KARTOVA_KEY(Profile::SettingsScreen::settingsTitle, "Profile.SettingsScreen.SettingsTitle"),
        KARTOVA_KEY(Profile::ChangePassword::confirmPasswordError,
                    "Profile.ChangePassword.ConfirmPasswordError"),
        KARTOVA_KEY(Profile::ProfileEditViewController::birthdatePlaceholder,
                    "Profile.ProfileEditViewController.BirthdatePlaceholder"),
    });
}

TEST(TextKeys, ProfilePopups) {
    expectKeys({
        // "Id" here where the theme keys of the same popup write "ID".
        KARTOVA_KEY(EditUserPopupLocalized::passportIdPlaceholder,
                    "UserEditPopup.PassportIdPlaceholder"),
        KARTOVA_KEY(EditUserPopupLocalized::birthdayPlaceholder,
                    "UserEditPopup.BirthdayPlaceholder"),
        KARTOVA_KEY(EditUserPopupLocalized::noPermissionAlertPhotosMessage,
                    "UserEditPopup.NoPermissionAlertPhotosMessage"),
        KARTOVA_KEY(EditUserPopupLocalized::emptyErrorText, "UserEditPopup.EmptyErrorText"),
        KARTOVA_KEY(LocalizeManager::MembershipPopup::webUserInfoLinkText,
                    "MembershipPopup.WebUserInfoLinkText"),
        KARTOVA_KEY(LocalizeManager::AddressPopup::myLocationButton,
                    "AddressPopup.MyLocationButton"),
        KARTOVA_KEY(LocalizeManager::AddressPopup::emptyErrorText, "AddressPopup.EmptyErrorText"),
        KARTOVA_KEY(LocalizeManager::AddressPopup::noPermissionAlertDontChange,
                    "AddressPopup.NoPermissionAlertDontChange"),
        KARTOVA_KEY(LocalizeManager::ShareContact::searchTextPlaceholder,
                    "ShareContact.SearchTextPlaceholder"),
    });
}

TEST(TextKeys, RunTimePrefixesCompleteToTheirKeys) {
    // Screens append a tail they compute to these prefixes, so they must match the holder's keys.
    EXPECT_EQ(std::string(LocalizeManager::Profile::SettingsScreen::path) + "SettingsTitle",
              LocalizeManager::Profile::SettingsScreen::settingsTitle);
    EXPECT_EQ(std::string(LocalizeManager::RichContent::path) + "ToastDidFind",
              LocalizeManager::RichContent::toastDidFind);
    EXPECT_EQ(std::string(PurchaseLocalized::DeliveryTimeslot::subPath) + "PriceTag.Currency",
              PurchaseLocalized::DeliveryTimeslot::PriceTag::currency);
}

}  // namespace
}  // namespace kartova

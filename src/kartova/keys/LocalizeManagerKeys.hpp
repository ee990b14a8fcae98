#pragma once

#include "kartova/keys/TextKeysBasket.hpp"
#include "kartova/keys/TextKeysShared.hpp"
#include "kartova/keys/TextKeysSignIn.hpp"
#include "kartova/keys/TextKeysRegistration.hpp"
#include "kartova/keys/TextKeysWalkThrough.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/TextKeysCreditCardPopup.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/keys/TextKeysOnboardingNotifications.hpp"
#include "kartova/keys/TextKeysProfile.hpp"
#include "kartova/keys/TextKeysProfilePopups.hpp"

namespace kartova {

// The key paths looked up in the active language file, one holder per screen or component.
// LocalizeManager derives from this, so screens write LocalizeManager::<Holder>::<key>.
// Every key is a compile-time literal written exactly as the files spell it, misspellings
// included: the files depend on them letter for letter, so never "correct" one.
struct LocalizeManagerKeys {
    using General = keys::text::General;
    using KovaPopup = keys::text::KovaPopup;
    using KovaViewController = keys::text::KovaViewController;
    using SupportingViews = keys::text::SupportingViews;
    using LoginAccount = keys::text::LoginAccount;
    using LoginAccountPlain = keys::text::LoginAccountPlain;
    using LoginEmail = keys::text::LoginEmail;
    using LoginNewPassword = keys::text::LoginNewPassword;
    using LoginOptions = keys::text::LoginOptions;
    using ForgotPassword = keys::text::ForgotPassword;
    using RegistationCombined = keys::text::RegistationCombined;
    using BrenmoorLoginPhone = keys::text::BrenmoorLoginPhone;
    using RegistrationAccount = keys::text::RegistrationAccount;
    using RegistrationAddress = keys::text::RegistrationAddress;
    using RegistrationPersonalData = keys::text::RegistrationPersonalData;
    using RegistrationFinalScreen = keys::text::RegistrationFinalScreen;
    using MessageForAnonymousUser = keys::text::MessageForAnonymousUser;
    using CountriesPopUp = keys::text::CountriesPopUp;
    using OtherViews = keys::text::OtherViews;
    using Search = keys::text::Search;
    using Share = keys::text::Share;
    using Buttons = keys::text::Buttons;
    using BarCodeView = keys::text::BarCodeView;
    using NavigationBar = keys::text::NavigationBar;
    using Categories = keys::text::Categories;
    using RichContent = keys::text::RichContent;
    using VoicePermissionView = keys::text::VoicePermissionView;
    using ProductInfoView = keys::text::ProductInfoView;
    using MultiShelf = keys::text::MultiShelf;
    using SummaryCell = keys::text::SummaryCell;
    using CreditCardPopup = keys::text::CreditCardPopup;
    using HomePage = keys::text::HomePage;
    using Onboarding = keys::text::Onboarding;
    using Notifications = keys::text::Notifications;
    using Profile = keys::text::Profile;
    using MembershipPopup = keys::text::MembershipPopup;
    using AddressPopup = keys::text::AddressPopup;
    using ShareContact = keys::text::ShareContact;
    using BasketView = keys::text::BasketView;
};

}  // namespace kartova

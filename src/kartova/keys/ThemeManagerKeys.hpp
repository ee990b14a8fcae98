#pragma once

#include "kartova/keys/ThemeKeysBasket.hpp"
#include "kartova/keys/ThemeKeysShared.hpp"
#include "kartova/keys/ThemeKeysSignIn.hpp"
#include "kartova/keys/ThemeKeysRegistration.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/keys/ThemeKeysMultiShelf.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysCreditCardPopup.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/keys/ThemeKeysStoreMap.hpp"
#include "kartova/keys/ThemeKeysOnboarding.hpp"
#include "kartova/keys/ThemeKeysNotifications.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/keys/ThemeKeysProfilePopups.hpp"
#include "kartova/keys/ThemeKeysLaunch.hpp"

namespace kartova {

// The key paths looked up in the active theme file, one holder per screen or component.
// ThemeManager derives from this, so screens write ThemeManager::<Holder>::<key>.
// Every key is a compile-time literal written exactly as the files spell it, misspellings
// included: the files depend on them letter for letter, so never "correct" one.
struct ThemeManagerKeys {
    using KovaPopup = keys::theme::KovaPopup;
    using MessageBar = keys::theme::MessageBar;
    using CheckMarkView = keys::theme::CheckMarkView;
    using PreloaderView = keys::theme::PreloaderView;
    using LoginPhone = keys::theme::LoginPhone;
    using MessageForAnonymousUser = keys::theme::MessageForAnonymousUser;
    using RegistrationAccount = keys::theme::RegistrationAccount;
    using RegistrationAddress = keys::theme::RegistrationAddress;
    using RegistrationPersonalData = keys::theme::RegistrationPersonalData;
    using NavigationBar = keys::theme::NavigationBar;
    using BubblesView = keys::theme::BubblesView;
    using ProductInfoViewContainer = keys::theme::ProductInfoViewContainer;
    using ProductInfoView = keys::theme::ProductInfoView;
    using ShelfView = keys::theme::ShelfView;
    using BasketView = keys::theme::BasketView;
    using BottomBar = keys::theme::BottomBar;
    using Categories = keys::theme::Categories;
    using BarCode = keys::theme::BarCode;
    using RichContent = keys::theme::RichContent;
    using VoicePermissionView = keys::theme::VoicePermissionView;
    using OtherViews = keys::theme::OtherViews;
    using MultiShelf = keys::theme::MultiShelf;
    using MultiPurchase = keys::theme::MultiPurchase;
    using CreditCardPopupScreen = keys::theme::CreditCardPopupScreen;
    using HomePage = keys::theme::HomePage;
    using AppleMapsWithShops = keys::theme::AppleMapsWithShops;
    using Onboarding = keys::theme::Onboarding;
    using Notifications = keys::theme::Notifications;
    using BottomCardViews = keys::theme::BottomCardViews;
    using Cards = keys::theme::Cards;
    using MemebershipPopupScreen = keys::theme::MemebershipPopupScreen;
    using PreferencesPopup = keys::theme::PreferencesPopup;
    using ShareContact = keys::theme::ShareContact;
    // Launch and first-run screens.
    using SplashBanner = keys::theme::SplashBanner;
    using MandatoryUpdate = keys::theme::MandatoryUpdate;
    using HandWalkTrough = keys::theme::HandWalkTrough;
};

}  // namespace kartova

// The navigation bar of the stacked shelves (title, logo, user block), its exits to the profile,
// sign-in, home page and platform picker with their transition preparations, and voice search.
#include "kartova/multishelf/MultiShelfViewController.hpp"

#include "kartova/carts/AvatarImageService.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/ManagerCore.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/keys/TextKeysMultiShelf.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/shelfparts/search/VoiceManager.hpp"
#include "kartova/shelfparts/MultiShelfHelper.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/shelfparts/ShelfBarParts.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/shelfparts/search/ShelfVoiceButton.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "kartova/util/Reachability.hpp"
#include "kartova/util/StoreLinks.hpp"

#include "reactive/Property.hpp"
#include "reactive/Scheduler.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>

namespace kartova {

using TM = ui::TransitionModifier;

namespace {

constexpr double kSegueDelay = 0.25;

// The profile screen the profile layer makes and keeps; none without such a layer or screen.
std::shared_ptr<ui::ViewController> makeProfileScreen() {
    const auto layer = DefaultProfileCustomizationLayer::active();
    if (!layer) return nullptr;
    layer->setupProfileViewController();
    return layer->profileScreen();
}

bool multiShelfBarSwitch(std::string_view key) {
    return Manager::defaultsGetBool(key, DataStorageIdentificators::platform, false);
}

void multiShelfBarTag(ui::View& view, const std::string& identifier) {
    if (StoreLinks::isFromAppStore()) return;
    view.setAccessibilityIdentifier(identifier);
    view.setAccessibilityElement(!identifier.empty());
}

// The user block sits on the right when the layer reverses the bar, mirrored in a right-to-left
// interface, as on the shelf, so that the shared elements stay in place between the two.
bool userAreaOnTheRight() { return ShelfConstants::checkReversedNavigationBarItems() != Utilities::isRTL(); }

void fadeBothWays(ui::NavigationController* navigation) {
    if (!navigation) return;
    ui::setSharedElementTransitionEnabled(*navigation, true);
    ui::sharedElementTransition(*navigation).navigationAnimationType =
        ui::TransitionAnimationType::selectBy(ui::TransitionAnimationType::fade(), ui::TransitionAnimationType::fade());
}

}  // namespace

void MultiShelfViewController::initNavigationBar() {
    initFakeNavigationBar(44, std::nullopt, true);
    if (!titleLabel && fakeNavigationBar) {
        const double width =
            fakeNavigationBar->frame().size.width - (DeviceClass::screen() == DeviceTypes::iphone5 ? 220 : 230);
        auto label = ShelfBar::makeTitleLabel(width);
        multiShelfBarTag(*label, "multiShelfTitleLabel");
        titleLabel = std::move(label);
        setNeedsStatusBarAppearanceUpdate();
    }
    initTitleContainer(nullptr, true, titleLabel, false);
    initRightViewForNavigationBar();
    if (logoPlatformButton_) logoPlatformButton_->setContentMode(userAreaOnTheRight() ? ui::ContentMode::left : ui::ContentMode::right);
    initLeftViewForNavigationBar();
    showMessageForMaintenanceMode(false);
    std::weak_ptr<MultiShelfViewController> weakSelf = sharedSelf();
    const auto logoTap = [weakSelf] {
        if (const auto self = weakSelf.lock()) self->rightButtonSegue();
    };
    const auto userTap = [weakSelf] {
        if (const auto self = weakSelf.lock()) self->leftButtonSegue();
    };
    ShelfBar::placeLogoAndUser(*this, userAreaOnTheRight(), logoPlatformButton_, userDataView, logoTap, userTap);
}

void MultiShelfViewController::initLeftViewForNavigationBar() {
    const bool reversed = userAreaOnTheRight();
    if (!userDataView) {
        userDataView = ui::View::make<ui::View>(reversed ? ShelfViewControllerProtocol::rightSideFrame(true)
                                                         : ShelfViewControllerProtocol::leftSideFrame(false));
    }
    if (!userProfileImageView) {
        auto avatar = ShelfBar::makeUserAvatar(reversed);
        multiShelfBarTag(*avatar, "multiShelfAvatarImage");
        userProfileImageView = avatar;
        userDataView->addSubview(avatar);
    }
    if (!userStatusCircle) {
        auto dot = ShelfBar::makeUserStatusDot(userDataView->bounds());
        userStatusCircle = dot;
        userDataView->addSubview(dot);
    }
    if (userCityLabel) {
        updateCityNameAtTitle();
        return;
    }
    auto label = ShelfBar::makeUserText(reversed, 3);
    multiShelfBarTag(*label, "multiShelfUserText");
    const auto b = userDataView->bounds();
    userStatusCircle->setFrame({b.minX(), b.minY(), 8, 8});
    userCityLabel = label;
    updateCityNameAtTitle();
    userDataView->addSubview(label);
}

void MultiShelfViewController::updateCityNameAtTitle() {
    if (!userCityLabel) return;
    ShelfBar::showUserText(*userCityLabel);
}

void MultiShelfViewController::updateUserAvatarAtNavBar(std::shared_ptr<const ui::Image> withImage, bool useGiven) {
    if (!userProfileImageView) return;
    if (auto known = AvatarImageService().fetchUserAvatarImage()) {
        userProfileImageView->setImage(std::move(known));
        return;
    }
    if (useGiven) {
        userProfileImageView->setImage(std::move(withImage));
        return;
    }
    const auto avatar = ShelfBar::userAvatar();
    if (avatar.url) {
        std::weak_ptr<MultiShelfViewController> weakSelf = sharedSelf();
        avatarDownload_ = KVImageDownloader::downloadImage(*avatar.url, std::nullopt, true)
                              .observeOn(rx::QueueScheduler::main())
                              .startWithResult([weakSelf](const auto& result) {
                                  const auto self = weakSelf.lock();
                                  // A failed download keeps what the avatar shows.
                                  if (!self || !result.isSuccess() || !self->userProfileImageView) return;
                                  self->userProfileImageView->setImage(result.value().image);
                              });
        return;
    }
    userProfileImageView->setImage(avatar.placeholder);
}

void MultiShelfViewController::pushAfter(double delay, std::shared_ptr<ui::ViewController> screen) {
    std::weak_ptr<MultiShelfViewController> weakSelf = sharedSelf();
    pushDelay_ = Utilities::delay(delay, [weakSelf, screen = std::move(screen)] {
        const auto self = weakSelf.lock();
        if (!self || !screen) return;
        if (auto* navigation = self->navigationController()) navigation->pushViewController(screen, true);
    });
}

void MultiShelfViewController::leftButtonSegue() {
    if (multiShelfBarSwitch(Platform::Data::Maintenance::enabled) || multiShelfBarSwitch(Platform::Data::Overload::enabled)) return;
    const bool online = Reachability::isReachable().value();
    Manager::setLastOfflineStatus(!online);
    if (!online) {
        showMessage(nullptr, ResourceManager::shared().LocalizedStringBy(keys::text::MultiShelfBanners::offlineModeText),
                    ui::MessageView::Theme::warning, ui::BannerPresenter::Context::window(ui::BannerPresenter::kStatusBarWindowLevel),
                    ui::BannerPresenter::Duration::automatic(), false);
        return;
    }
    const bool reversed = userAreaOnTheRight();
    const auto point = reversed ? rightViewTapPoint() : leftViewTapPoint();
    if (!point) {
        Utilities::print("Did not recieve any tap point");
        return;
    }
    const bool onAvatar = reversed ? point->x >= 70 : point->x <= 40;
    ui::endEditing(view(), true);
    setupUIForHeroTransitions();
    fadeBothWays(navigationController());
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) {
        Utilities::print("User is nil");
        return;
    }
    if (user->anonymous()) {
        setCurrentTransitionState(MultiShelfViewControllerTransitionState::authentificationTransition);
        const auto layer = CustomizationLayer::current();
        if (auto signIn = layer ? layer->customViewControllerForAnonymousToRegister() : nullptr) {
            ui::sharedElementTransition(*this).modalAnimationType = ui::TransitionAnimationType::fade();
            ui::setSharedElementTransitionEnabled(*signIn, true);
            signIn->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
            ui::sharedElementTransition(*signIn).modalAnimationType = ui::TransitionAnimationType::fade();
            pushAfter(kSegueDelay, std::move(signIn));
            Utilities::print("Login view was presented");
            return;
        }
        Utilities::print("Returned nil in custom login screen request");
    }
    if (!onAvatar) return;
    auto profile = makeProfileScreen();
    if (!profile) return;
    setCurrentTransitionState(MultiShelfViewControllerTransitionState::profileTransition);
    pushAfter(kSegueDelay, std::move(profile));
}

void MultiShelfViewController::rightButtonSegue() {
    fadeBothWays(navigationController());
    setCurrentTransitionState(MultiShelfViewControllerTransitionState::homePageTransition);
    auto& screens = ui::ScreenRegistry::shared();
    if (multiShelfBarSwitch(Platform::Modules::K_Homepage_Support)) {
        pushAfter(0, screens.instantiateViewController(std::string(Constants::storyboardName), "HomePageController"));
    } else if (ExtractedLogic::platformID() == PlatformId::unknown) {
        pushAfter(0, screens.instantiateViewController(std::string(Constants::storyboardName), "SelectPlatformViewController"));
    }
}

bool MultiShelfViewController::finishSegueingForRegisteredUser() {
    const bool toProfile = segueTargetDefinition == std::string(ShelfConstants::segueToProfileAfterwards);
    segueTargetDefinition.reset();
    if (!toProfile) return false;
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user || user->anonymous()) return false;
    auto profile = makeProfileScreen();
    if (!profile) return false;
    fadeBothWays(navigationController());
    pushAfter(0, std::move(profile));
    return true;
}

void MultiShelfViewController::setupUIForHeroTransitions() {
    const bool reversed = ShelfConstants::checkReversedNavigationBarItems();
    if (userProfileImageView) ui::setSharedElementId(*userProfileImageView, "userImage");
    if (userCityLabel) ui::setSharedElementId(*userCityLabel, reversed ? "platformButton" : "cityLabel");
    if (logoPlatformButton_) ui::setSharedElementId(*logoPlatformButton_, reversed ? "cityLabel" : "platformButton");
    if (titleLabel) ui::setSharedElementId(*titleLabel, "titleLabel");
}

void MultiShelfViewController::configurateViewsForTransition() {
    if (!multiShelfButton) return;
    const double height = view().frame().size.height;
    const double y = multiShelfButton->frame().origin.y;
    switch (transitionState_) {
        case MultiShelfViewControllerTransitionState::shelfTransition: {
            setupUIForHeroTransitions();
            const std::vector<TM> modifiers{TM::easeOut(), TM::forceNonFade(), TM::durationMatchLongest()};
            ui::setSharedElementId(*multiShelfButton, "");
            ui::setSharedElementId(*multiShelfButton, "multishelfButton");
            ui::setTransitionModifiers(*multiShelfButton, modifiers);
            if (voiceButtonView) {
                ui::setSharedElementId(*voiceButtonView, "");
                if (multiShelfBarSwitch(Platform::Modules::K_Stage2_Microphone_Support)) {
                    ui::setSharedElementId(*voiceButtonView, "voiceButton");
                }
                ui::setTransitionModifiers(*voiceButtonView, modifiers);
            }
            break;
        }
        case MultiShelfViewControllerTransitionState::initialTransition: break;
        case MultiShelfViewControllerTransitionState::profileTransition:
        case MultiShelfViewControllerTransitionState::homePageTransition:
        case MultiShelfViewControllerTransitionState::authentificationTransition:
            ui::setTransitionModifiers(
                *multiShelfButton,
                {TM::whenAppearing({TM::delay(0.3), TM::easeOut(), TM::duration(0.3), TM::forceNonFade(), TM::translate(0, height - y, 0)}),
                 TM::whenDisappearing(
                     {TM::zPosition(0), TM::forceNonFade(), TM::duration(0.3), TM::easeIn(), TM::translate(0, height - y, 0)})});
            break;
    }
}

void MultiShelfViewController::hideMultiShelfTitle() {
    if (!titleLabel) return;
    std::weak_ptr<MultiShelfViewController> weakSelf = sharedSelf();
    ui::View::animate(0.3, 0, ui::animationCurveEaseOut, [weakSelf] {
        if (const auto self = weakSelf.lock(); self && self->titleLabel) self->titleLabel->setAlpha(0);
    });
}

void MultiShelfViewController::showMultiShelfTitle() {
    if (!titleLabel) return;
    std::weak_ptr<MultiShelfViewController> weakSelf = sharedSelf();
    ui::View::animate(0.3, 0, ui::animationCurveEaseIn, [weakSelf] {
        if (const auto self = weakSelf.lock(); self && self->titleLabel) self->titleLabel->setAlpha(1);
    });
}

// --- Voice search --------------------------------------------------------------------------------

void MultiShelfViewController::setupVoiceButton() {
    if (!voiceButtonView) {
        voiceButtonView = ui::View::make<ShelfVoiceButton>(ui::Rect{});
        view().addSubview(voiceButtonView);
    }
    const bool offered = multiShelfBarSwitch(Platform::Modules::K_Stage2_Microphone_Support) &&
                         !multiShelfBarSwitch(Platform::Modules::K_Stage2_Filter_Support);
    if (!offered) {
        voiceButtonView->setHidden(true);
        return;
    }
    voiceButtonView->setHidden(false);
    voiceButtonView->setBackgroundColor(ui::Color::clear());
    ui::setSharedElementId(*voiceButtonView, "voiceButton");
    ui::setTransitionModifiers(*voiceButtonView, {TM::easeOut(), TM::arc(), TM::durationMatchLongest()});
    // One engine and one tap for the screen's life: a reused screen sets its views up again.
    if (!speechRecognitonManager) {
        speechRecognitonManager = VoiceManager::create();
        speechRecognitonManager->delegate(std::static_pointer_cast<VoiceManagerDelegate>(sharedSelf()));
    }
    if (!voiceTap_ && voiceButtonView->layers()) {
        std::weak_ptr<MultiShelfViewController> weakSelf = sharedSelf();
        voiceTap_ = std::make_shared<ui::TapGestureRecognizer>([weakSelf](ui::GestureRecognizer& tap) {
            const auto self = weakSelf.lock();
            if (self && tap.state() == ui::GestureRecognizer::State::ended) self->didPressVoiceButton();
        });
        voiceButtonView->layers()->addGestureRecognizer(voiceTap_);
    }
}

void MultiShelfViewController::didPressVoiceButton() {
    if (speechRecognitonManager) speechRecognitonManager->shortRecognition(VoiceManagerState::multishelf, false);
}

void MultiShelfViewController::speechKitDetected(const std::string& words, bool) {
    if (speechRecognitonManager && speechRecognitonManager->state() == VoiceManagerState::multishelf) detectAndSearch(words);
}

void MultiShelfViewController::speechKitActivateAnimation() {
    if (!speechRecognitonManager || speechRecognitonManager->state() != VoiceManagerState::multishelf) return;
    if (voiceButtonView && voiceButtonView->layers()) voiceButtonView->layers()->activateAnimation();
}

void MultiShelfViewController::speechKitDeactivateAnimation() {
    if (!speechRecognitonManager || speechRecognitonManager->state() != VoiceManagerState::multishelf) return;
    if (!voiceButtonView || !voiceButtonView->layers()) return;
    const auto layers = voiceButtonView->layers();
    ui::View::animate(0.1, 0, ui::animationNoOptions, [layers] { layers->deactivateAnimation(); });
}

void MultiShelfViewController::speechKitPollVolume(double volumeLevel) {
    if (!speechRecognitonManager || speechRecognitonManager->state() != VoiceManagerState::multishelf) return;
    if (voiceButtonView && voiceButtonView->layers()) voiceButtonView->layers()->scaleVibratingLayers(volumeLevel);
}

void MultiShelfViewController::showAlert() {
    auto alert = makeMicrophoneRefusedAlert(false);
    present(alert, true);
}

void MultiShelfViewController::detectAndSearch(const std::string& word) {
    if (word.empty()) return;
    const auto first = word.find_first_not_of(" \t\r\n");
    const auto last = word.find_last_not_of(" \t\r\n");
    const std::string text = first == std::string::npos ? std::string() : word.substr(first, last - first + 1);
    searchManager_ = ProductManager::create();
    std::weak_ptr<MultiShelfViewController> weakSelf = sharedSelf();
    searchManager_->newQuery(std::nullopt, {ProductsFilterType::search(text, false)}, {ProductSortingTypes::searchSorting},
                             [weakSelf, text](ProductManager::Result result) {
                                 const auto self = weakSelf.lock();
                                 if (!self) return;
                                 const auto* ids = std::get_if<std::vector<std::string>>(&result);
                                 if (ids && !ids->empty()) {
                                     self->handleUIForSearchResult(*ids, text);
                                     return;
                                 }
                                 if (self->tableView) ViewAnimations::shakeFor(*self->tableView, 1);
                                 self->showVoiceBanner(keys::text::MultiShelfBanners::voiceNoResultsText, text);
                             });
}

void MultiShelfViewController::handleUIForSearchResult(const std::vector<std::string>& products, const std::string& searchWord) {
    const auto& first = products.front();
    const auto product = Manager::DBGetProductByID(first);
    if (!product) return;
    const auto categoryId = Manager::DBGetCategoryOfProductInStage2(*product);
    const auto& rows = MultiShelfHelper::platformCategories();
    const auto isRow = [&rows](const std::string& id) {
        return std::any_of(rows.begin(), rows.end(), [&](const Categories& c) { return c.categoryId() == id; });
    };
    if (!isRow(categoryId)) {
        showVoiceBanner(keys::text::MultiShelfBanners::voiceNoResultsText, searchWord);
        return;
    }
    scrollToTarget(first, categoryId, true);
    showVoiceBanner(keys::text::MultiShelfBanners::voiceResultsText, searchWord);
}

void MultiShelfViewController::showVoiceBanner(const char* prefixKey, const std::string& text) {
    const auto prefix = ResourceManager::shared().LocalizedStringBy(prefixKey);
    showMessage(nullptr, prefix + " \"" + text + "\"", ui::MessageView::Theme::info,
                ui::BannerPresenter::Context::window(ui::BannerPresenter::kStatusBarWindowLevel),
                ui::BannerPresenter::Duration::seconds(2), false);
}

}  // namespace kartova

#include "retailers/brenmoor/customization/BrenmoorProfileCustomizationLayer.hpp"

#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/carts/AvatarImageService.hpp"
#include "kartova/carts/ReportingUtility.hpp"
#include "kartova/config/ManagerCore.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/elements/reusable/ReusebleCellClass.hpp"
#include "kartova/resources/ResourceManagerCustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultAuthManager.hpp"
#include "kartova/customization/DefaultLaunchManager.hpp"
#include "kartova/api/SDKConsumerSession.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/storage/ManagerInitialSettings.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "security/Keychain.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "retailers/brenmoor/profile/BrenmoorAddressCardFrameCell.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/profile/CreditCardCell.hpp"
#include "kartova/profile/CreditCardViewController.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "retailers/brenmoor/profile/BrenmoorCreditCardInfoViewController.hpp"
#include "ui/animation/Transaction.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/Button.hpp"

namespace kartova {

namespace {

constexpr double kPressSeconds = 0.1;
constexpr double kPressScale = 0.8;

std::shared_ptr<ui::Button> makeBarButton(const char* image, const char* tint, ui::EdgeInsets insets,
                                          std::string_view identifier) {
    auto button = ui::View::make<ui::Button>(ui::Button::ButtonType::custom);
    ThemeBindings::_setImage(*button, std::string(image), ui::controlStateNormal);
    ThemeBindings::set_tintColor(*button, std::string(tint));
    button->setImageEdgeInsets(insets);
    button->imageView().setContentMode(ui::ContentMode::scaleAspectFit);
    if (!StoreLinks::isFromAppStore()) {
        button->setAccessibilityIdentifier(std::string(identifier));
        button->setAccessibilityElement(!identifier.empty());
    }
    return button;
}

void pushSettings(ProfileViewController& profile) {
    auto* navigation = profile.navigationController();
    if (!navigation) return;
    if (auto settings = profile.settingsViewController()) navigation->pushViewController(std::move(settings), true);
}

}  // namespace

const std::shared_ptr<ui::View>& BrenmoorProfileCustomizationLayer::buttonsBar() {
    if (!buttonsBar_) {
        buttonsBar_ = ui::View::make<ui::View>(ui::Rect{{0, 0}, buttonsBarSize});
        buttonsBar_->addSubview(menuButton());
        buttonsBar_->addSubview(editProfileButton());
    }
    return buttonsBar_;
}

const std::shared_ptr<ui::Button>& BrenmoorProfileCustomizationLayer::menuButton() {
    if (!menuButton_) {
        menuButton_ = makeBarButton(ProfileControllerTheme::profileMenuButtonImage,
                                    ProfileControllerTheme::profileMenuButtonImageTint, {4, 2, 4, 2},
                                    Constants::accessibility::menuButton);
    }
    return menuButton_;
}

const std::shared_ptr<ui::Button>& BrenmoorProfileCustomizationLayer::editProfileButton() {
    if (!editProfileButton_) {
        editProfileButton_ = makeBarButton(ProfileControllerTheme::editProfileNavigationBarImage,
                                           ProfileControllerTheme::editProfileNavigationBarImageColor, {2, 0, 2, 0},
                                           Constants::accessibility::editButton);
    }
    return editProfileButton_;
}

const std::shared_ptr<ui::Button>& BrenmoorProfileCustomizationLayer::backButton() {
    if (!backButton_) {
        backButton_ = makeBarButton(ProfileControllerTheme::backButtonImage, ProfileControllerTheme::backButtonImageColor,
                                    {0, 0, 0, 0}, Constants::accessibility::backButton);
    }
    return backButton_;
}

void BrenmoorProfileCustomizationLayer::layOutButtons() {
    // The same places in every language: the menu at the bar's left edge, edit profile beside it,
    // back at the right edge, its arrow pointing right as drawn.
    const auto at = [&](ui::Float x) {
        return ui::Rect{x, (buttonsBarSize.height - buttonSize.height) / 2, buttonSize.width, buttonSize.height};
    };
    buttonsBar()->setFrame({{0, 0}, buttonsBarSize});
    menuButton()->setFrame(at(0));
    editProfileButton()->setFrame(at(buttonSize.width));
    backButton()->setFrame(at(buttonsBarSize.width - buttonSize.width));
    backButton()->setSemanticContentAttribute(ui::SemanticContentAttribute::forceLeftToRight);
}

std::vector<std::shared_ptr<ui::View>> BrenmoorProfileCustomizationLayer::getCustomRightViewsForNavBar() {
    layOutButtons();
    return {backButton()};
}

std::vector<std::shared_ptr<ui::View>> BrenmoorProfileCustomizationLayer::getCustomLeftViewsForNavBar() {
    layOutButtons();
    return {buttonsBar()};
}

void BrenmoorProfileCustomizationLayer::performCustomActionOnRightViewTapped(ui::ViewController& vc,
                                                                             const ProfileLayerParams& /*params*/) {
    auto* profile = dynamic_cast<ProfileViewController*>(&vc);
    if (!profile) return;
    if (ShelfConstants::checkReversedNavigationBarItems()) {
        pushSettings(*profile);
    } else {
        profile->closeProfile();
    }
}

void BrenmoorProfileCustomizationLayer::performCustomActionOnLeftViewTapped(ui::ViewController& vc,
                                                                            const ProfileLayerParams& /*params*/) {
    auto* profile = dynamic_cast<ProfileViewController*>(&vc);
    if (!profile) return;
    const auto point = ShelfConstants::checkReversedNavigationBarItems() ? profile->rightViewTapPoint()
                                                                         : profile->leftViewTapPoint();
    if (!point) {
        Utilities::print("Did not recieve any tap point");
        return;
    }
    const auto spans = [x = point->x](const ui::View& button) {
        return button.frame().minX() <= x && x <= button.frame().maxX();
    };
    std::shared_ptr<ui::Button> target;
    std::function<void()> action;
    std::weak_ptr<ui::ViewController> weakProfile = profile->weak_from_this();
    if (spans(*editProfileButton())) {
        target = editProfileButton();
        action = [weakProfile] {
            if (const auto screen = std::dynamic_pointer_cast<ProfileViewController>(weakProfile.lock())) screen->openUserInfo();
        };
    } else if (spans(*menuButton())) {
        target = menuButton();
        action = [weakProfile] {
            if (const auto screen = std::dynamic_pointer_cast<ProfileViewController>(weakProfile.lock())) pushSettings(*screen);
        };
    } else {
        return;
    }
    Manager::generateFeedback(FeedbackType::medium);
    ViewAnimations::animateSize(*target, kPressSeconds, kPressScale, ui::animationAutoreverse,
                                [action = std::move(action)](bool) { action(); });
    target->setTransform(ui::AffineTransform::identity());
}

void BrenmoorProfileCustomizationLayer::logout() {
    // Everything local happens now, whatever the network does: the server's sign-out is started
    // and left to finish on its own.
    // Without a session there is nothing to end at the server, and a request without one would
    // only be refused, which signs out again: a sign-out answered by the server's refusal of an
    // earlier request stays local.
    const bool hasSession = Manager::getKeychain().get("userToken").has_value();
    // The picture is forgotten on this device only: removing it at the server would take it
    // from the shopper's account, which she signs in to again.
    AvatarImageService().clearAvatarImageCache();
    const auto root = CustomizationLayer::current();
    const auto auth = root ? root->authManager() : nullptr;
    if (hasSession) {
        if (const auto server = std::dynamic_pointer_cast<DefaultAuthManager>(auth)) {
            server->signOutAtServer().start();
        } else if (auth) {
            auth->logout().start();
        }
    }
    Manager::removeUserData(true);
    Manager::clearAppCache(false);
    // The signed-out application starts from the retailer's themes and texts again, not from
    // what the shopper's session last downloaded.
    if (const auto resources = root ? root->resourceManagerCustomizationLayer() : nullptr) {
        resources->loadLanguagesFromRemoteResources(resources->getLangList());
        resources->loadThemesFromRemoteResources(resources->getThemeList());
    }
    ReportingUtility::clear();
    Manager::saveInitialSettingsToUserDefaults();
    if (const auto events = KovaEventManager::current()) events->resetAnalyticsData();
    if (const auto launch = root ? root->launchManager() : nullptr) launch->openSplashScreen();
    DefaultLaunchManager::setIsUIStarted(true);
    // The host learns of the logout once it is done here, also when the server cannot be
    // reached; the server's answer tells it nothing more.
    if (std::dynamic_pointer_cast<DefaultAuthManager>(auth)) {
        if (const auto delegate = SDKConsumerSession::shared().delegate()) delegate->userLoggedOut();
    }
}

std::shared_ptr<DefaultAddressPopup> BrenmoorProfileCustomizationLayer::getCustomAddressPopupView(
    std::shared_ptr<KovaAddressPopupViewModel> model) {
    auto& registry = ui::ScreenRegistry::shared();
    if (!registry.hasNib(addressPopupNibName)) return nullptr;
    auto popup = std::dynamic_pointer_cast<DefaultAddressPopup>(registry.loadNib(addressPopupNibName));
    if (!popup) return nullptr;
    popup->addressViewModel = std::move(model);
    popup->setupBrenmoorAddressView();
    return popup;
}

void BrenmoorProfileCustomizationLayer::cofigurateTabBarOrder() {
    if (!profileVC) return;
    int position = 0;
    const auto switched = [&](const char* key, std::string_view module) {
        writeTabPosition(key, moduleSwitchOn(module) ? std::optional<int>(position++) : std::nullopt);
    };
    switched(ProfileTabKeys::stores, Platform::Modules::K_Aditional_Addresses_Support);
    writeTabPosition(ProfileTabKeys::orders, position++);
    switched(ProfileTabKeys::adresses, Platform::Modules::K_Address_Support);
    switched(ProfileTabKeys::creditCard, Platform::Modules::K_CreditCard_Support);
    writeTabPosition(ProfileTabKeys::membership, std::nullopt);
}

// --- The address page's cards ------------------------------------------------------------------

ReusebleCellClass<KovaAddressCardCell> BrenmoorProfileCustomizationLayer::getCustomAddressCardView() {
    return ReusebleCellClass<KovaAddressCardCell>::of<BrenmoorAddressCardFrameCell>("BrenmoorAddressCardFrameCell");
}

ReusebleCellClass<CreditCardCell> BrenmoorProfileCustomizationLayer::getCustomCreditCardView() {
    return DefaultProfileCustomizationLayer::getCustomCreditCardView();
}

void BrenmoorProfileCustomizationLayer::addCreditCardAction(CreditCardViewController& vc,
                                                            const std::optional<UserCreditCard>& /*cardObject*/) {
    auto* navigation = vc.navigationController();
    if (!navigation) return;
    auto entry = std::make_shared<BrenmoorCreditCardInfoViewController>();
    entry->delegate = std::dynamic_pointer_cast<CreditCardInfoVCDelegate>(vc.shared_from_this());
    entry->setModalPresentationStyle(ui::ModalPresentationStyle::overCurrentContext);
    ui::Transaction::begin();
    navigation->pushViewController(entry, true);
    ui::Transaction::commit();
}

}  // namespace kartova

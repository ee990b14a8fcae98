#include "kartova/signin/LoginOptionsScreen.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/StatusEvents.hpp"
#include "kartova/api/FacebookLoginService.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/elements/extensions/LabelExtensions.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/TextKeysSignIn.hpp"
#include "kartova/keys/TextKeysWalkThrough.hpp"
#include "kartova/keys/ThemeKeysSignIn.hpp"
#include "kartova/keys/ThemeKeysWalkThrough.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/signin/SignInPageParts.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Scheduler.hpp"
#include "security/Keychain.hpp"
#include "ui/animation/Transaction.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace kartova {
namespace {

using LoginOptionsThemes = WalkThroughScreenThemes::LoginOptions;
using LoginOptionsTexts = keys::text::LoginOptions;

constexpr double kLoginOptionsMargin = 32;
constexpr double kLoginOptionsButtonHeight = 48;
constexpr double kLoginOptionsSeparatorHeight = 24;
constexpr double kLoginOptionsSpacing = 16;
constexpr std::int64_t kLoginOptionsBlockedPlatform = 10197;

/// The platform of this build, or of the stored configuration when the build serves any.
bool loginOptionsSocialSignInOffered() {
    const auto platform = ExtractedLogic::platformID();
    if (platform == PlatformId::halvessa) return false;
    if (platform == PlatformId::unknown) {
        const auto stored = Manager::defaultsGetInt(Platform::Data::K_Platform_ID, DataStorageIdentificators::platform);
        return stored != kLoginOptionsBlockedPlatform;
    }
    return true;
}

}  // namespace

void LoginOptionsScreen::viewDidLoad() {
    KovaLoginScreen::viewDidLoad();
    stackView = ui::View::make<ui::StackView>();
    iconImageView = ui::View::make<ui::ImageView>();
    loginGmailButton = ui::View::make<LoadingButton>();
    loginFacebookButton = ui::View::make<LoadingButton>();
    loginEmailButton = ui::View::make<LoadingButton>();
    completeLaterButton = ui::View::make<ui::Button>();
    separatorView = ui::View::make<ui::View>();
    separatorTextLabel = ui::View::make<ui::Label>();
    privacyLabel = ui::View::make<ui::Label>();
    infoLabel = ui::View::make<ui::Label>();
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{
             iconImageView, infoLabel, loginGmailButton, loginFacebookButton, separatorView, separatorTextLabel,
             loginEmailButton, completeLaterButton, privacyLabel}) {
        stackView->addSubview(part);
    }
    view().addSubview(stackView);
    KARTOVA_OUTLET(iconImageView);
    KARTOVA_OUTLET(loginGmailButton);
    KARTOVA_OUTLET(loginFacebookButton);
    KARTOVA_OUTLET(privacyLabel);
    KARTOVA_OUTLET(separatorView);
    KARTOVA_OUTLET(loginEmailButton);
    KARTOVA_OUTLET(completeLaterButton);
    KARTOVA_OUTLET(separatorTextLabel);
    KARTOVA_OUTLET(stackView);
    KARTOVA_OUTLET(infoLabel);
}

void LoginOptionsScreen::viewDidLayoutSubviews() {
    KovaLoginScreen::viewDidLayoutSubviews();
    const auto bounds = view().bounds();
    const auto safe = view().safeAreaInsets();
    const double width = std::max(0.0, bounds.width() - 2 * kLoginOptionsMargin);
    double y = 0;
    auto place = [&](ui::View& part, double height, double partWidth) {
        if (part.isHidden()) return;
        part.setFrame({(width - partWidth) / 2, y, partWidth, height});
        y += height + kLoginOptionsSpacing;
    };
    auto textHeight = [&](const ui::Label& label) { return std::ceil(label.sizeThatFits({width, 1e6}).height); };
    place(*iconImageView, imageSize.height, std::min(width, imageSize.width));
    place(*infoLabel, textHeight(*infoLabel), width);
    place(*loginGmailButton, kLoginOptionsButtonHeight, width);
    place(*loginFacebookButton, kLoginOptionsButtonHeight, width);
    // The separator text sits on the line, over its middle.
    if (!separatorView->isHidden()) {
        separatorView->setFrame({0, y, width, kLoginOptionsSeparatorHeight});
        const double label = std::ceil(separatorTextLabel->sizeThatFits({width, 1e6}).width) + 16;
        separatorTextLabel->setFrame({(width - label) / 2, y, label, kLoginOptionsSeparatorHeight});
        y += kLoginOptionsSeparatorHeight + kLoginOptionsSpacing;
    }
    place(*loginEmailButton, kLoginOptionsButtonHeight, width);
    place(*completeLaterButton, kLoginOptionsButtonHeight * 0.75, width);
    place(*privacyLabel, textHeight(*privacyLabel), width);
    const double height = std::max(0.0, y - kLoginOptionsSpacing);
    const double top = safe.top + std::max(0.0, (bounds.height() - safe.top - safe.bottom - height) / 2);
    stackView->setFrame({kLoginOptionsMargin, top, width, height});
    // Rounded after their size is known: the rate is of half their height.
    for (const auto& button : {loginGmailButton, loginFacebookButton, loginEmailButton}) {
        button->layer().setCornerRadius(roundness_ * std::min(button->frame().size.width, button->frame().size.height) / 2);
    }
}

void LoginOptionsScreen::setupUI() {
    ThemeBindings::setT_backgroundColor(view(), std::string(keys::theme::WalkThrough::backgroundColor));
    iconImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    ThemeBindings::set_image(*iconImageView, std::string(LoginOptionsThemes::image));
    initSignInButton(*loginGmailButton, LoginOptionsTexts::googleButtonText, LoginOptionsThemes::googleImage,
                     LoginOptionsThemes::googleBackgroundColor, LoginOptionsThemes::googleTextColor);
    loginGmailButton->setHidden(true);
    initSignInButton(*loginFacebookButton, LoginOptionsTexts::facebookButtonText, LoginOptionsThemes::facebookImage,
                     LoginOptionsThemes::facebookBackgroundColor, LoginOptionsThemes::facebookTextColor);
    loginFacebookButton->activityIndicatorColor = ResourceManager::shared().UIColorBy(LoginOptionsThemes::facebookTextColor);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    auto on = [weak](void (LoginOptionsScreen::*action)()) {
        return [weak, action](ui::Control&) {
            if (const auto page = std::dynamic_pointer_cast<LoginOptionsScreen>(weak.lock())) ((*page).*action)();
        };
    };
    loginFacebookButton->addTarget(this, on(&LoginOptionsScreen::loginFacebookAction), ui::touchUpInside);
    initSignInButton(*loginEmailButton, LoginOptionsTexts::emailButtonText, LoginOptionsThemes::emailImage,
                     LoginOptionsThemes::emailBackgroundColor, LoginOptionsThemes::emailTextColor);
    loginEmailButton->addTarget(this, on(&LoginOptionsScreen::loginEmailAction), ui::touchUpInside);
    initCompleteLaterButton();
    completeLaterButton->addTarget(this, on(&LoginOptionsScreen::skipAction), ui::touchUpInside);
    initSeparatorView();
    initTextLabel(*privacyLabel, LoginOptionsTexts::privacyText, LoginOptionsThemes::privacyTextColor,
                  LoginOptionsThemes::privacyTextFont);
    initTextLabel(*infoLabel, LoginOptionsTexts::infoText, LoginOptionsThemes::infoTextColor,
                  LoginOptionsThemes::infoTextFont);
    initSeparatorLabel();
    ui::setAccessibilityIdentifiers(*this);
}

void LoginOptionsScreen::initSignInButton(LoadingButton& button, const char* title, const char* image,
                                          const char* background, const char* titleColor) {
    SignInPageParts::styleSignInWayButton(button, title, image, background, titleColor);
    roundness_ = 1;
}

void LoginOptionsScreen::initCompleteLaterButton() {
    ThemeBindings::_setTitle(*completeLaterButton, std::string(WalkThroughScreenLocalization::EmailAddress::skipButtonText),
                             ui::controlStateNormal);
    ThemeBindings::_setTitleColor(*completeLaterButton,
                                  std::string(WalkThroughScreenThemes::LoginAccount::skipBottomLabelTextColor),
                                  ui::controlStateNormal);
    ThemeBindings::set_font(completeLaterButton->titleLabel(),
                            std::string(WalkThroughScreenThemes::LoginAccount::skipBottomLabelTextFont));
}

void LoginOptionsScreen::initSeparatorView() {
    separatorView->setClipsToBounds(true);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    Utilities::delay(0, [weak] {
        const auto page = std::dynamic_pointer_cast<LoginOptionsScreen>(weak.lock());
        if (!page) return;
        const auto bounds = page->separatorView->bounds();
        ViewExtensions::addLine(*page->separatorView, {0, bounds.midY()}, {bounds.maxX(), bounds.midY()},
                                ResourceManager::shared().UIColorBy(LoginOptionsThemes::separatorLineColor));
    });
}

void LoginOptionsScreen::initSeparatorLabel() {
    ThemeBindings::set_textColor(*separatorTextLabel, std::string(LoginOptionsThemes::separatorTextColor));
    separatorTextLabel->setTextAlignment(ui::TextAlignment::center);
    separatorTextLabel->setNumberOfLines(1);
    ThemeBindings::set_font(*separatorTextLabel, std::string(LoginOptionsThemes::separatorTextFont));
    ThemeBindings::set_text(*separatorTextLabel, std::string(LoginOptionsTexts::separatorText));
    // The text covers the line under it.
    ThemeBindings::setT_backgroundColor(*separatorTextLabel, std::string(keys::theme::WalkThrough::backgroundColor));
}

void LoginOptionsScreen::initTextLabel(ui::Label& label, const char* text, const char* color, const char* font) {
    ThemeBindings::set_font(label, std::string(font));
    ThemeBindings::set_text(label, std::string(text));
    ThemeBindings::set_textColor(label, std::string(color));
    label.setNumberOfLines(0);
    label.setTextAlignment(ui::TextAlignment::center);
}

void LoginOptionsScreen::applyCustomization() {
    const auto source = customizationDataSource.lock();
    const auto options = source ? source->customization(*this) : std::nullopt;
    if (!options) return;
    const auto* page = std::get_if<LoginOptionsScreenCustomization>(&*options);
    if (!page) return;
    roundness_ = std::clamp(page->buttonRoundnessRate, 0.0, 1.0);
    separatorView->setHidden(page->isSeparatorViewHidden);
    separatorTextLabel->setHidden(page->isSeparatorViewHidden);
    privacyLabel->setHidden(page->isPrivacyTitleHidden);
    imageSize = page->imageSize;
    if (page->undelinedSkipButton) ButtonExtensions::underline(*completeLaterButton);
    infoLabel->setHidden(page->isInfoTitleHidden);
    view().setNeedsLayout();
}

LoginScreenData LoginOptionsScreen::fetchDataForNextScreen() {
    LoginScreenData data{{LoginScreenDataKeys::enableBackButton, true}};
    if (savedEmail) data[LoginScreenDataKeys::email] = *savedEmail;
    return data;
}

// --- The ways in ---------------------------------------------------------------------------------

void LoginOptionsScreen::loginEmailAction() {
    if (const auto container = delegate.lock()) container->nextScreen(*this, {});
}

void LoginOptionsScreen::loginFacebookAction() {
    if (!loginOptionsSocialSignInOffered()) return;
    loginFacebookButton->showLoading(true, true);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    auto page = [weak] { return std::dynamic_pointer_cast<LoginOptionsScreen>(weak.lock()); };
    auto login = socialSignIn ? socialSignIn(shared_from_this())
                              : FacebookLoginService::sharedInstance()->login(shared_from_this());
    socialLogin_ = login.observeOn(rx::QueueScheduler::main())
                       .start(rx::Observer<bool, KovaError>({
                           .value =
                               [page](bool signedIn) {
                                   const auto self = page();
                                   if (!self) return;
                                   if (!signedIn) {
                                       self->stopSocialSpinner(true);
                                       return;
                                   }
                                   const auto launch = CustomizationLayer::current()->launchManager();
                                   if (!launch) return;
                                   launch->launchAsRegistered([page](bool success, std::optional<KovaError>) {
                                       if (const auto current = page()) current->socialSignInFinished(success);
                                   });
                               },
                           .failed =
                               [page](const KovaError& error) {
                                   if (const auto self = page()) self->handleFacebookError(error);
                               },
                       }));
}

void LoginOptionsScreen::socialSignInFinished(bool success) {
    if (!success) {
        stopSocialSpinner(true);
        reportFacebookLoginEvent(false);
        return;
    }
    // Only a sign-in that reached the application counts as a social sign-up.
    Manager::defaultsSave(std::string("facebook"), "UserSignupType", DataStorageIdentificators::data);
    reportFacebookLoginEvent(true);
    const auto launch = CustomizationLayer::current()->launchManager();
    if (!launch || launch->currentAppState() != LaunchManagerProtocol::LaunchState::inapp) return;
    // The walk-through was opened from inside the application: it closes.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    auto finished = [weak] {
        Utilities::print("Did finish registration");
        if (const auto page = weak.lock()) page->view().setUserInteractionEnabled(true);
    };
    if (auto* navigation = navigationController()) {
        ui::Transaction::begin();
        ui::Transaction::setCompletionBlock(finished);
        navigation->popViewController(true);
        ui::Transaction::commit();
    } else if (auto* owner = parent()) {
        owner->dismiss(true, finished);
    }
}

void LoginOptionsScreen::handleFacebookError(const KovaError& error) {
    stopSocialSpinner(false);
    if (error.code == 400) {
        // The social profile has no e-mail address: the variant's page for that, when it has one.
        const auto container = delegate.lock();
        const auto login = CustomizationLayer::current()->loginViewsCustomizationLayer();
        if (container && login) container->goForward(login->fetchLoginErrorScreen());
        return;
    }
    ViewAnimations::shakeFor(*loginFacebookButton, 3);
}

void LoginOptionsScreen::stopSocialSpinner(bool shake) {
    loginFacebookButton->hideLoading(true, true);
    if (shake) ViewAnimations::shakeFor(*loginFacebookButton, 3);
}

void LoginOptionsScreen::reportFacebookLoginEvent(bool success) {
    const CustomerLoginStatusEvent event(
        success ? CustomerLoginStatusEvent::Status::success : CustomerLoginStatusEvent::Status::fail,
        CustomerLoginStatusEvent::EventParams(CustomerLoginStatusEvent::LoginSource::facebook),
        KovaEventInfo::make(AnalyticsEvent::Screen::login));
    for (const auto& receiver : KovaEventManager::current()->delegates()) receiver->sendEvent(event);
}

void LoginOptionsScreen::skipAction() {
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    auto goOnAsGuest = [weak] {
        const auto page = std::dynamic_pointer_cast<LoginOptionsScreen>(weak.lock());
        if (!page) return;
        if (const auto container = page->delegate.lock()) {
            container->nextScreen(*page, {{LoginScreenDataKeys::segueNumber, std::int64_t{0}}});
        }
    };
    const auto launch = CustomizationLayer::current()->launchManager();
    const bool hasUserToken = Manager::getKeychain().get("userToken").has_value();
    // A shopper already holding a token whom the launch manager lets go on needs no guest session.
    if (hasUserToken && launch && launch->launchAsAnonymous()) {
        KovaEventManager::current()->loginLaterButton();
        goOnAsGuest();
        return;
    }
    continueAsGuest(goOnAsGuest);
}

}  // namespace kartova

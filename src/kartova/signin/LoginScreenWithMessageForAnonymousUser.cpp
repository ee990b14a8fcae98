#include "kartova/signin/LoginScreenWithMessageForAnonymousUser.hpp"

#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/keys/TextKeysSignIn.hpp"
#include "kartova/keys/ThemeKeysRegistration.hpp"
#include "kartova/keys/ThemeKeysSplash.hpp"
#include "kartova/keys/ThemeKeysWalkThrough.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/signin/LoginViewController.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Control.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {
namespace {

constexpr double kGuestMessageMargin = 32;
constexpr double kGuestMessageImageSide = 120;

}  // namespace

void LoginScreenWithMessageForAnonymousUser::viewDidLoad() {
    KovaLoginScreen::viewDidLoad();
    welcomeImageView = ui::View::make<ui::ImageView>();
    welcomeImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    welcomeLabel = ui::View::make<ui::Label>();
    welcomeMessage = ui::View::make<ui::Label>();
    view().addSubview(welcomeImageView);
    view().addSubview(welcomeLabel);
    view().addSubview(welcomeMessage);
    KARTOVA_OUTLET(welcomeMessage);
    KARTOVA_OUTLET(welcomeLabel);
    KARTOVA_OUTLET(welcomeImageView);
    ui::setAccessibilityIdentifiers(*this);
}

void LoginScreenWithMessageForAnonymousUser::viewDidLayoutSubviews() {
    KovaLoginScreen::viewDidLayoutSubviews();
    // Picture, title and message as one column in the middle of the page.
    const auto box = view().bounds();
    const double width = std::max(0.0, box.width() - 2 * kGuestMessageMargin);
    const double title = std::ceil(welcomeLabel->sizeThatFits({width, 1e6}).height);
    const double message = std::ceil(welcomeMessage->sizeThatFits({width, 1e6}).height);
    const double column = kGuestMessageImageSide + 24 + title + 16 + message;
    const double top = std::max(0.0, (box.height() - column) / 2);
    welcomeImageView->setFrame({(box.width() - kGuestMessageImageSide) / 2, top, kGuestMessageImageSide, kGuestMessageImageSide});
    welcomeLabel->setFrame({kGuestMessageMargin, welcomeImageView->frame().maxY() + 24, width, title});
    welcomeMessage->setFrame({kGuestMessageMargin, welcomeLabel->frame().maxY() + 16, width, message});
}

void LoginScreenWithMessageForAnonymousUser::setupUI() {
    using Theme = keys::theme::MessageForAnonymousUser;
    using Texts = keys::text::MessageForAnonymousUser;
    ThemeBindings::setT_backgroundColor(view(), std::string(keys::theme::WalkThrough::backgroundColor));
    ThemeBindings::set_image(*welcomeImageView, std::string(Theme::welcomeImage));
    welcomeLabel->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_font(*welcomeLabel, std::string(Theme::titleLabelTextFont));
    ThemeBindings::set_textColor(*welcomeLabel, std::string(Theme::titleLabelTextColor));
    welcomeLabel->setAdjustsFontSizeToFitWidth(true);
    ThemeBindings::set_text(*welcomeLabel, std::string(Texts::titleLabelText));
    welcomeMessage->setNumberOfLines(0);
    welcomeMessage->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    welcomeMessage->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_font(*welcomeMessage, std::string(Theme::messageLabelTextFont));
    ThemeBindings::set_textColor(*welcomeMessage, std::string(Theme::messageLabelTextColor));
    ThemeBindings::set_text(*welcomeMessage, std::string(Texts::messageLabelText));
    view().setNeedsLayout();
}

void LoginScreenWithMessageForAnonymousUser::configure(ContinueView& continueView) {
    continueView._setTitle(std::string(keys::text::MessageForAnonymousUser::buttonText), ui::controlStateNormal);
    continueView.setEnabled(true);
}

void LoginScreenWithMessageForAnonymousUser::continueViewDidTouch() {
    const auto launch = CustomizationLayer::current()->launchManager();
    if (!launch) return;
    if (!launch->launchAsAnonymous()) {
        launch->openApp();
        return;
    }
    LoginViewController::closeWalkThrough(*this);
}

// --- Welcome ------------------------------------------------------------------------------------

void LoginWelcomeScreen::viewDidLoad() {
    KovaLoginScreen::viewDidLoad();
    textLogoImage = ui::View::make<ui::ImageView>();
    textLogoImage->setContentMode(ui::ContentMode::scaleAspectFit);
    // The retailer's own logo, as large as the splash draws it: the shopper is welcomed by the
    // shop she opened, not by the SDK.
    ThemeBindings::set_image(*textLogoImage, std::string(keys::theme::SplashScreen::retailerLogoPlaceHolderImage));
    ThemeBindings::setT_backgroundColor(view(), std::string(keys::theme::WalkThrough::backgroundColor));
    view().addSubview(textLogoImage);
    KARTOVA_OUTLET(textLogoImage);
    ui::setAccessibilityIdentifiers(*this);
    setNeedsStatusBarAppearanceUpdate();
}

void LoginWelcomeScreen::viewDidLayoutSubviews() {
    KovaLoginScreen::viewDidLayoutSubviews();
    const auto box = view().bounds();
    const double width = box.width() * 0.6;
    textLogoImage->setFrame({(box.width() - width) / 2, (box.height() - width / 2) / 2, width, width / 2});
}

void LoginWelcomeScreen::viewDidAppear(bool animated) {
    KovaLoginScreen::viewDidAppear(animated);
    // Moves on once per appearance, even when the page has been left meanwhile.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    Utilities::delay(kMoveOnSeconds, [weak] {
        const auto page = std::dynamic_pointer_cast<LoginWelcomeScreen>(weak.lock());
        if (!page) return;
        if (const auto container = page->delegate.lock()) container->nextScreen(*page, {});
    });
}

}  // namespace kartova

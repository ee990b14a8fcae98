#include "kartova/signin/LoginEmailErrorScreen.hpp"

#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/TextKeysWalkThrough.hpp"
#include "kartova/keys/TextKeysWalkThroughShared.hpp"
#include "kartova/keys/ThemeKeysSignIn.hpp"
#include "kartova/keys/ThemeKeysWalkThrough.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/signin/SignInPageParts.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {
namespace {

using ErrorPageOptionsThemes = WalkThroughScreenThemes::LoginOptions;
using ErrorPageThemes = keys::theme::LoginEmailError;

constexpr double kEmailErrorMargin = 24;
constexpr double kEmailErrorSpacing = 20;
constexpr double kEmailErrorImageHeight = 140;  // the envelope at the size it is drawn for
constexpr double kEmailErrorButtonHeight = 52;
constexpr double kEmailErrorLaterHeight = 36;

}  // namespace

void LoginEmailErrorScreen::viewDidLoad() {
    KovaLoginScreen::viewDidLoad();
    stackView = ui::View::make<ui::View>();
    emailImage = ui::View::make<ui::ImageView>();
    messageLabel = ui::View::make<ui::Label>();
    loginEmailButton = ui::View::make<LoadingButton>();
    completeLaterButton = ui::View::make<ui::Button>();
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{emailImage, messageLabel, loginEmailButton,
                                                                   completeLaterButton}) {
        stackView->addSubview(part);
    }
    view().addSubview(stackView);
    KARTOVA_OUTLET(completeLaterButton);
    KARTOVA_OUTLET(loginEmailButton);
    KARTOVA_OUTLET(messageLabel);
    KARTOVA_OUTLET(emailImage);
    KARTOVA_OUTLET(stackView);
}

void LoginEmailErrorScreen::setupUI() {
    ThemeBindings::setT_backgroundColor(view(), std::string(keys::theme::WalkThrough::backgroundColor));
    initEmailButton();
    initCompleteLaterButton();
    initMessageLabel();
    emailImage->setContentMode(ui::ContentMode::scaleAspectFit);
    ThemeBindings::set_image(*emailImage, std::string(ErrorPageThemes::envelopeImage));
    // Both ways on are the page's own buttons: the bar would only be a dead "Continue".
    continueView().setHidden(true);
    ui::setAccessibilityIdentifiers(*this);
    view().setNeedsLayout();
}

void LoginEmailErrorScreen::initEmailButton() {
    SignInPageParts::styleSignInWayButton(*loginEmailButton, keys::text::LoginEmailError::emailButtonText,
                                          ErrorPageOptionsThemes::emailImage, ErrorPageOptionsThemes::emailBackgroundColor,
                                          ErrorPageOptionsThemes::emailTextColor);
    loginEmailButton->addTarget(
        this, SignInPageParts::action(weak_from_this(), &LoginEmailErrorScreen::loginEmailAction), ui::touchUpInside);
}

void LoginEmailErrorScreen::initCompleteLaterButton() {
    SignInPageParts::styleTextButton(*completeLaterButton, WalkThroughScreenLocalization::EmailAddress::skipButtonText,
                                     WalkThroughScreenThemes::LoginAccount::skipBottomLabelTextColor,
                                     WalkThroughScreenThemes::LoginAccount::skipBottomLabelTextFont);
    completeLaterButton->addTarget(
        this, SignInPageParts::action(weak_from_this(), &LoginEmailErrorScreen::skipAction), ui::touchUpInside);
}

void LoginEmailErrorScreen::initMessageLabel() {
    ThemeBindings::set_font(*messageLabel, std::string(ErrorPageThemes::messageTextFont));
    ThemeBindings::set_textColor(*messageLabel, std::string(ErrorPageThemes::messageTextColor));
    ThemeBindings::set_text(*messageLabel, std::string(keys::text::LoginEmailError::messageText));
    messageLabel->setNumberOfLines(0);
    messageLabel->setTextAlignment(ui::TextAlignment::center);
}

void LoginEmailErrorScreen::viewDidLayoutSubviews() {
    KovaLoginScreen::viewDidLayoutSubviews();
    const auto bounds = view().bounds();
    const auto safe = view().safeAreaInsets();
    const double width = std::max(0.0, bounds.width() - 2 * kEmailErrorMargin);
    double y = 0;
    auto place = [&](ui::View& part, double height) {
        part.setFrame({0, y, width, height});
        y += height + kEmailErrorSpacing;
    };
    place(*emailImage, emailImage->image() ? kEmailErrorImageHeight : 0);
    place(*messageLabel, std::ceil(messageLabel->sizeThatFits({width, 1e6}).height));
    place(*loginEmailButton, kEmailErrorButtonHeight);
    place(*completeLaterButton, kEmailErrorLaterHeight);
    const double height = std::max(0.0, y - kEmailErrorSpacing);
    const double top = safe.top + std::max(0.0, (bounds.height() - safe.top - safe.bottom - height) / 2);
    stackView->setFrame({kEmailErrorMargin, top, width, height});
    // A capsule once its size is known.
    loginEmailButton->layer().setCornerRadius(kEmailErrorButtonHeight / 2);
}

void LoginEmailErrorScreen::loginEmailAction() {
    if (const auto container = delegate.lock()) container->nextScreen(*this, {});
}

void LoginEmailErrorScreen::skipAction() {
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // A guest session first, also without a stored user token: the button never looks dead.
    continueAsGuest([weak] {
        const auto page = std::dynamic_pointer_cast<LoginEmailErrorScreen>(weak.lock());
        if (!page) return;
        const auto container = page->delegate.lock();
        const auto views = CustomizationLayer::current()->loginViewsCustomizationLayer();
        if (container && views) container->goForward(views->fetchSkipLoginScreen());
    });
}

void LoginEmailErrorScreen::backButtonDidPressed() {
    if (const auto container = delegate.lock()) container->previousScreen(*this);
}

}  // namespace kartova

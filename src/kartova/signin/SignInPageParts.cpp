#include "kartova/signin/SignInPageParts.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/StatusEvents.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/elements/base/Toast.hpp"
#include "kartova/elements/extensions/LabelExtensions.hpp"
#include "kartova/util/ViewExtensions.hpp"
#include "kartova/keys/ThemeKeysSignIn.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/signin/KovaLoginScreen.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/animation/Transaction.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/Button.hpp"

#include <nlohmann/json.hpp>

namespace kartova::SignInPageParts {
namespace {

constexpr double kServerErrorToastDuration = 6.0;
constexpr double kWayButtonImageInset = 18;
constexpr double kTickBoxGap = 8;

}  // namespace

double keyboardClearance() {
    switch (DeviceClass::screen()) {
        case DeviceTypes::iphone5: return 26;
        case DeviceTypes::iphone6: return 48;
        default: return 72;
    }
}

void styleTextButton(ui::Button& button, const char* title, const char* color, const char* font) {
    ThemeBindings::_setTitle(button, std::string(title), ui::controlStateNormal);
    ThemeBindings::_setTitleColor(button, std::string(color), ui::controlStateNormal);
    ThemeBindings::set_font(button.titleLabel(), std::string(font));
    ButtonExtensions::underline(button);
}

void styleSignInWayButton(ui::Button& button, const char* title, const char* image, const char* background,
                          const char* titleColor) {
    ThemeBindings::_setTitle(button, std::string(title), ui::controlStateNormal);
    ThemeBindings::_setImage(button, std::string(image), ui::controlStateNormal);
    ThemeBindings::setS_backgroundColor(button, std::string(background));
    ThemeBindings::_setTitleColor(button, std::string(titleColor), ui::controlStateNormal);
    ThemeBindings::set_font(button.titleLabel(), std::string(WalkThroughScreenThemes::LoginOptions::buttonsTextFont));
    ViewExtensions::dropShadow(button, ui::Color::black(), 0.2F, {0, 2}, 2, true, true);
    // The picture keeps to the text's start: 18 points in from the trailing side of its slot.
    const bool rtl = Utilities::isRTL();
    button.setSemanticContentAttribute(rtl ? ui::SemanticContentAttribute::forceRightToLeft
                                           : ui::SemanticContentAttribute::forceLeftToRight);
    button.setImageEdgeInsets(rtl ? ui::EdgeInsets{0, kWayButtonImageInset, 0, 0}
                                  : ui::EdgeInsets{0, 0, 0, kWayButtonImageInset});
}

void styleTickBox(ui::Button& button) {
    // The app keeps buttons left to right; a tick box turns with the language so the box leads.
    const bool rtl = Utilities::isRTL();
    button.setSemanticContentAttribute(rtl ? ui::SemanticContentAttribute::forceRightToLeft
                                           : ui::SemanticContentAttribute::forceLeftToRight);
    // Insets are physical: half the gap on each side of the box moves box and text apart.
    const ui::EdgeInsets towardsLeft{0, 0, 0, kTickBoxGap};
    const ui::EdgeInsets towardsRight{0, kTickBoxGap, 0, 0};
    button.setImageEdgeInsets(rtl ? towardsRight : towardsLeft);
    button.setTitleEdgeInsets(rtl ? towardsLeft : towardsRight);
    // The row starts where the fields above it start: at the left edge, or the right one in a
    // right-to-left language.
    button.setContentHorizontalAlignment(rtl ? ui::ContentHorizontalAlignment::right
                                             : ui::ContentHorizontalAlignment::left);
}

void showToast(ui::View& host, const std::string& text) {
    ToastStyle style;
    style.backgroundColor = ui::Color::black();
    style.verticalPadding = 20;
    style.messageAlignment = Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left;
    style.shadowOpacity = 1.0F;
    Toast::makeToast(host, text, kServerErrorToastDuration, ToastPosition::bottom, std::nullopt, nullptr, style,
                     nullptr);
}

void closeWalkThrough(ui::ViewController& page, std::function<void()> done) {
    if (auto* navigation = page.navigationController()) {
        ui::Transaction::begin();
        ui::Transaction::setCompletionBlock(done ? std::move(done) : [] {});
        navigation->popViewController(true);
        ui::Transaction::commit();
    } else if (auto* owner = page.parent()) {
        owner->dismiss(true, std::move(done));
    }
}

void continueAsGuestIntoApplication(KovaLoginScreen& page) {
    const std::weak_ptr<ui::ViewController> weak = page.weak_from_this();
    // A guest session first (also without a stored user token: the button never looks dead),
    // then the application opens or the walk-through closes over it.
    page.continueAsGuest([weak] {
        const auto launch = CustomizationLayer::current()->launchManager();
        if (!launch) return;
        if (!launch->launchAsAnonymous()) {
            launch->openApp();
            return;
        }
        if (const auto self = weak.lock()) closeWalkThrough(*self, [] { Utilities::print("Skipped registration"); });
    });
}

void reportEmailLogin(bool success) {
    const CustomerLoginStatusEvent event(
        success ? CustomerLoginStatusEvent::Status::success : CustomerLoginStatusEvent::Status::fail,
        CustomerLoginStatusEvent::EventParams(CustomerLoginStatusEvent::LoginSource::email),
        KovaEventInfo::make(AnalyticsEvent::Screen::login));
    for (const auto& receiver : KovaEventManager::current()->delegates()) receiver->sendEvent(event);
}

void signInWithPassword(const std::weak_ptr<ui::ViewController>& page, const std::string& email,
                        const std::string& password, SignInDone done) {
    const auto auth = CustomizationLayer::current()->authManager();
    if (!auth) {
        done(false, std::nullopt, std::nullopt);
        return;
    }
    auth->login(email, password, [page, email, done](bool success, std::optional<KovaError> error,
                                                      std::optional<int> code) {
        // The address is kept for the pages that follow; the password is not kept once the
        // backend has answered, whatever the answer.
        if (const auto manager = CustomizationLayer::current()->authManager()) {
            auto& form = manager->registrationData();
            if (!form.is_object()) form = Json::object();
            form["username"] = email;
            form.erase("password");
        }
        if (!page.lock()) return;
        if (!success) {
            done(false, std::move(error), code);
            return;
        }
        // The auth manager reports a sign-in once the account's own token is stored (and the
        // host heard of it): the application loads that account's data.
        Manager::defaultsSave(std::string("email"), "UserSignupType", DataStorageIdentificators::data);
        const auto launch = CustomizationLayer::current()->launchManager();
        if (!launch) {
            done(false, std::nullopt, std::nullopt);
            return;
        }
        launch->launchAsRegistered([page, done](bool launched, std::optional<KovaError> launchError) {
            if (page.lock()) done(launched, std::move(launchError), std::nullopt);
        });
    });
}

}  // namespace kartova::SignInPageParts

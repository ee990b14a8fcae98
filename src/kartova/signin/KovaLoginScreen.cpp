#include "kartova/signin/KovaLoginScreen.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/StatusEvents.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/AuthAPILayerProtocol.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "kartova/signin/ViewWithStickingBottomView.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/AlertUtil.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "reactive/SignalProducer.hpp"

namespace kartova {

KovaLoginScreen::KovaLoginScreen() = default;
KovaLoginScreen::~KovaLoginScreen() = default;

void KovaLoginScreen::setDelegate(std::weak_ptr<LoginViewDelegate> container,
                                  std::weak_ptr<LoginScreensCustomisationDataSource> customization) {
    delegate = std::move(container);
    customizationDataSource = std::move(customization);
    applyCustomization();
}

ContinueView& KovaLoginScreen::continueView() {
    if (!continueView_) {
        auto bar = ui::View::make<ContinueView>();
        // The bar refers back to its page without keeping it alive.
        if (const auto self = weak_from_this().lock()) bar->delegate = std::dynamic_pointer_cast<KovaLoginScreen>(self);
        bar->initView([this] { continueViewDidTouch(); });
        // Docked at the bottom of the screen it reaches over the home indicator; the button
        // inside stays clear of it.
        const auto& device = ui::Screen::main().profile();
        bar->setFrame({0, 0, device.screenSize.width, bar->someHeight() + device.safeAreaInsets.bottom});
        continueView_ = bar;
        configure(*bar);
    }
    return *continueView_;
}

void KovaLoginScreen::continueViewDidChangeState(ContinueView& /*view*/, bool isEnabled) {
    if (isEnabled) sendContinueButtonEvent(false);
}

void KovaLoginScreen::continueViewDidPress(ContinueView& /*view*/) {
    sendContinueButtonEvent(true);
}

void KovaLoginScreen::sendContinueButtonEvent(bool clicked) {
    const auto context = analyticsContext();
    const ContinueButtonEvent event(clicked ? ContinueButtonEvent::Status::clicked : ContinueButtonEvent::Status::active,
                                    KovaEventInfo::make(context ? std::optional(context->screen) : std::nullopt));
    for (const auto& receiver : KovaEventManager::current()->delegates()) receiver->sendEvent(event);
}

void KovaLoginScreen::continueAsGuest(std::function<void()> then) {
    KovaEventManager::current()->loginLaterButton();
    const auto api = CustomizationLayer::current()->apiCustomizationLayer();
    const auto auth = api ? api->authAPILayer() : nullptr;
    if (!auth) {
        AlertUtil::showError("Error", "The guest sign-in is not available");
        return;
    }
    // A guest session is asked for whether or not a user token is stored: without one the
    // shopper still goes on (as a guest), and the session's secret is left alone.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    auth->signinAsGuest()
        .observeOn(rx::QueueScheduler::main())
        .start(rx::Observer<rx::Unit, KovaError>({
            .failed = [](const KovaError& error) { AlertUtil::showError(error.title.value_or("Error"), error.message); },
            .completed =
                [weak, then = std::move(then)] {
                    // Leaving as a guest ends the registration: a password typed for it goes.
                    if (const auto manager = CustomizationLayer::current()->authManager()) manager->forgetPasswords();
                    if (!weak.lock()) return;
                    Manager::defaultsSave(std::string("anonymous"), "UserSignupType", DataStorageIdentificators::data);
                    if (then) then();
                },
        }));
}

void KovaLoginScreen::loadView() {
    setView(ui::View::make<ViewWithStickingBottomView>());
}

void KovaLoginScreen::viewDidLoad() {
    KeyboardManagedViewController::viewDidLoad();
    if (auto sticking = std::dynamic_pointer_cast<ViewWithStickingBottomView>(viewPtr())) {
        viewWithContinueView_ = sticking;
    }
}

void KovaLoginScreen::viewDidAppear(bool animated) {
    KeyboardManagedViewController::viewDidAppear(animated);
    if (const auto root = viewWithContinueView_.lock()) {
        root->bottomView = continueView().shared_from_this();
        root->isShowingInputAccesoryView = true;
        root->resignFirstResponder();
        root->becomeFirstResponder();
        root->reloadInputViews();
    }
}

void KovaLoginScreen::viewWillDisappear(bool animated) {
    KeyboardManagedViewController::viewWillDisappear(animated);
    if (const auto root = viewWithContinueView_.lock()) {
        root->bottomView = nullptr;
        root->isShowingInputAccesoryView = false;
        root->reloadInputViews();
    }
}

}  // namespace kartova

#include "kartova/signin/LoginViewController.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/keys/ThemeKeysWalkThrough.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/signin/TitleView.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "security/Keychain.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/animation/Transaction.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/PageViewController.hpp"
#include "ui/controls/Button.hpp"

namespace kartova {

std::shared_ptr<LoginViewsCustomizationProtocol> LoginViewController::variant() const {
    const auto layer = CustomizationLayer::current();
    return layer ? layer->loginViewsCustomizationLayer() : nullptr;
}

std::vector<std::shared_ptr<KovaLoginScreen>> LoginViewController::pages() const {
    std::vector<std::shared_ptr<KovaLoginScreen>> shown;
    if (!pageController_) return shown;
    for (const auto& page : pageController_->viewControllers()) {
        if (auto screen = std::dynamic_pointer_cast<KovaLoginScreen>(page)) shown.push_back(std::move(screen));
    }
    return shown;
}

std::shared_ptr<KovaLoginScreen> LoginViewController::currentPage() const {
    const auto shown = pages();
    return shown.empty() ? nullptr : shown.front();
}

void LoginViewController::viewDidLoad() {
    KovaViewController::viewDidLoad();
    ThemeBindings::setT_backgroundColor(view(), std::string(keys::theme::WalkThrough::backgroundColor));
    setupNavigationView();
    initPagerController();
    if (launchFromSessionExpired) {
        const auto views = variant();
        goForward(views ? views->screenAfterSessionExpired() : nullptr);
    } else if (launchFromRegistration) {
        goRegister();
    } else {
        goFirst();
    }
    for (const auto& receiver : KovaEventManager::current()->delegates()) {
        receiver->sendScreenName(Json{{"screenName", "Login screen"}});
    }
}

void LoginViewController::viewWillAppear(bool animated) {
    KovaViewController::viewWillAppear(animated);
    // The bar, title and back button are built anew on every appearance.
    setupNavigationView();
    if (const auto page = currentPage()) updateTitle(*page);
}

ui::StatusBarStyle LoginViewController::preferredStatusBarStyle() const {
    return ThemeManager::getStatusBarStyle(keys::theme::WalkThrough::statusBarColorPath);
}

void LoginViewController::setupNavigationView() {
    initFakeNavigationBar(44, std::string(keys::theme::WalkThrough::navigationBarBackgroundColor), true);
    ui::setSharedElementId(*fakeNavigationBar, "fakeNavigationBar");
    const double narrower = DeviceClass::screen() == DeviceTypes::iphone5 ? 80 : 90;
    titleView_ = std::make_shared<TitleView>(ui::Rect{0, 0, fakeNavigationBar->frame().width() - narrower, 40});
    initTitleContainer(nullptr, false, titleView_, true);
    makeBackButton();
    auto spacer = ui::View::make<ui::View>();
    const auto back = [this] { backButtonDidTapped(); };
    if (Utilities::isRTL()) {
        initLeftContainer(nullptr, false, {spacer}, 10);
        initRightContainer(back, false, {backBtn_}, 10);
    } else {
        initLeftContainer(back, false, {backBtn_}, 10);
        initRightContainer(nullptr, false, {spacer}, 10);
    }
    const auto views = variant();
    fakeNavigationBar->setHidden(views && views->loginNavigationBarIsHidden());
}

void LoginViewController::makeBackButton() {
    const bool rtl = Utilities::isRTL();
    backBtn_ = ui::View::make<ui::Button>(ui::Button::ButtonType::custom);
    backBtn_->setFrame({rtl ? 74.0 : 12.0, 12, 20, 20});
    // The theme's arrow points to the right; the left-to-right bar shows it mirrored.
    if (!rtl) backBtn_->setTransform(ui::AffineTransform::scale(-1, 1));
    ThemeBindings::_setImage(*backBtn_, std::string(ProfileControllerTheme::backButtonImage), ui::controlStateNormal);
    ThemeBindings::set_tintColor(*backBtn_, std::string(ProfileControllerTheme::backButtonTextColor));
    backBtn_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::fill);
    backBtn_->setContentVerticalAlignment(ui::ContentVerticalAlignment::fill);
    using Modifier = ui::TransitionModifier;
    const Modifier shrink{.kind = Modifier::Kind::scale};
    ui::setTransitionModifiers(*backBtn_, {Modifier{.kind = Modifier::Kind::whenAppearing, .modifiers = {shrink}},
                                           Modifier{.kind = Modifier::Kind::whenDisappearing, .modifiers = {shrink}}});
    backBtn_->setAlpha(buttonIsShown_ ? 1 : 0);
    backBtn_->setAccessibilityIdentifier("LoginViewController_backBtn");
}

void LoginViewController::initPagerController() {
    pageController_ = std::make_shared<ui::PageViewController>(ui::PageViewController::TransitionStyle::scroll,
                                                               ui::PageViewController::NavigationOrientation::horizontal);
    // Without a data source the shopper cannot swipe: only the container changes pages.
    const auto views = variant();
    const double offset =
        views && views->loginNavigationBarIsHidden() ? 0.0 : fakeNavigationBar->bounds().height() / 2;
    const auto frame = view().frame();
    pageController_->view().setFrame({frame.origin.x, frame.origin.y + 2 * offset, frame.width(), frame.height() - 2 * offset});
    pageController_->view().setBackgroundColor(ui::Color::clear());
    addChild(pageController_);
    view().addSubview(pageController_->viewPtr());
    pageController_->didMoveToParent(this);
}

void LoginViewController::show(std::shared_ptr<KovaLoginScreen> page, Step step) {
    auto self = std::dynamic_pointer_cast<LoginViewController>(shared_from_this());
    page->setDelegate(self, variant());
    const bool forward = (step == Step::forward) != Utilities::isRTL();
    const auto direction =
        forward ? ui::PageViewController::NavigationDirection::forward : ui::PageViewController::NavigationDirection::reverse;
    std::weak_ptr<LoginViewController> weak = self;
    pageController_->setViewControllers({page}, direction, true, [weak, page](bool) {
        dispatch::DispatchQueue::main().async([weak, page] {
            if (const auto container = weak.lock()) container->pageDidChange(page);
        });
    });
}

void LoginViewController::pageDidChange(const std::shared_ptr<KovaLoginScreen>& page) {
    updateBackButton(*page);
    updateTitle(*page);
    view().setUserInteractionEnabled(true);
}

void LoginViewController::updateBackButton(KovaLoginScreen& page) {
    if (!backBtn_) return;
    const auto views = variant();
    // The variant builds the page before to answer; only whether there is one matters here.
    const bool hasPrevious = views && views->fetchPreviousScreen(page) != nullptr;
    if (!hasPrevious && buttonIsShown_) {
        buttonIsShown_ = false;
        const auto button = backBtn_;
        ui::View::animate(
            kBackButtonFade, [button] { button->setAlpha(0.01); },
            [button](bool finished) {
                if (finished) button->setAlpha(0);
            });
    } else if (hasPrevious && !buttonIsShown_) {
        buttonIsShown_ = true;
        const auto button = backBtn_;
        ui::View::animate(kBackButtonFade, [button] { button->setAlpha(1); });
    }
}

void LoginViewController::updateTitle(KovaLoginScreen& page) {
    const auto views = variant();
    if (!views || views->navigationTitleType() != NavigationTitleType::title || !titleView_) return;
    titleView_->updateTitleView(views->title(page, true));
}

bool LoginViewController::stayForUnbuiltPage(const std::shared_ptr<LoginViewsCustomizationProtocol>& views) {
    const auto missing = views ? views->takeUnbuiltScreen() : std::nullopt;
    if (!missing) return false;
    // A shopper holding a verified phone token is launched as that registered user when the
    // walk-through ends, which clears nothing; anyone else would be launched as a guest.
    if (holdsVerifiedPhoneToken()) {
        Utilities::print("The sign-in has no " + std::string(toString(*missing)) +
                         " page to show: the verified shopper goes on signed in");
        return false;
    }
    const auto page = currentPage();
    Utilities::print("The sign-in has no " + std::string(toString(*missing)) + " page to show: staying on " +
                     (page ? std::string(toString(page->screen())) : std::string("the current page")));
    view().setUserInteractionEnabled(true);
    return true;
}

void LoginViewController::goForward(std::shared_ptr<KovaLoginScreen> to) {
    if (!to) {
        stayForUnbuiltPage(variant());
        return;
    }
    show(std::move(to), Step::forward);
}

void LoginViewController::goFirst() {
    const auto views = variant();
    if (views) views->takeUnbuiltScreen();
    auto page = views ? views->firstLoginScreen() : nullptr;
    if (!page) {
        stayForUnbuiltPage(views);
        return;
    }
    view().setUserInteractionEnabled(false);
    show(std::move(page), Step::forward);
}

void LoginViewController::goRegister() {
    const auto views = variant();
    if (views) views->takeUnbuiltScreen();
    auto page = views ? views->loginRegistrationScreen() : nullptr;
    if (!page) {
        stayForUnbuiltPage(views);
        return;
    }
    view().setUserInteractionEnabled(false);
    show(std::move(page), Step::forward);
}

void LoginViewController::nextScreen(KovaLoginScreen& from, const LoginScreenData& with) {
    view().setUserInteractionEnabled(false);
    const auto views = variant();
    // Only what this request names counts.
    if (views) views->takeUnbuiltScreen();
    auto page = views ? views->fetchNextScreen(from, with) : nullptr;
    if (!page) {
        // A page the variant names but cannot build is not the end of the walk-through: ending
        // it would launch the shopper as a guest, which clears the local data.
        if (stayForUnbuiltPage(views)) return;
        return endWalkThrough();
    }
    show(std::move(page), Step::forward);
}

void LoginViewController::previousScreen(KovaLoginScreen& from) {
    view().setUserInteractionEnabled(false);
    const auto views = variant();
    if (views) views->takeUnbuiltScreen();
    auto page = views ? views->fetchPreviousScreen(from) : nullptr;
    if (!page) {
        if (stayForUnbuiltPage(views)) return;
        return endWalkThrough();
    }
    show(std::move(page), Step::back);
}

void LoginViewController::moveToForgotPasswordScreen(KovaLoginScreen& from) {
    const auto views = variant();
    auto page = views ? views->fetchForgotPasswordScreen(from) : nullptr;
    if (!page) return;
    view().setUserInteractionEnabled(false);
    show(std::move(page), Step::forward);
}

void LoginViewController::backButtonDidTapped() {
    if (const auto page = currentPage()) page->backButtonDidPressed();
}

bool LoginViewController::holdsVerifiedPhoneToken() {
    return Manager::getKeychain().get("userToken").has_value() &&
           Manager::defaultsGetBool("isMobileVerified", DataStorageIdentificators::staticData, false);
}

void LoginViewController::endWalkThrough() {
    const auto launch = CustomizationLayer::current()->launchManager();
    if (!launch) return;
    // A shopper who verified a phone number holds a registered token: going on as a guest
    // would wipe the user just signed in. The launch manager loads that user's profile instead.
    if (holdsVerifiedPhoneToken()) {
        const std::weak_ptr<ui::ViewController> weak = weak_from_this();
        launch->launchAsRegistered([weak](bool success, std::optional<KovaError> error) {
            if (!success) Utilities::print("Loading the signed-in user failed: " + (error ? error->message : std::string()));
            const auto self = weak.lock();
            if (!self) return;
            self->view().setUserInteractionEnabled(true);
            closeWalkThrough(*self);
        });
        return;
    }
    if (!launch->launchAsAnonymous()) {
        launch->openApp();
        return;
    }
    closeWalkThrough(*this);
}

void LoginViewController::closeWalkThrough(ui::ViewController& from) {
    if (auto* navigation = from.navigationController()) {
        ui::Transaction::begin();
        ui::Transaction::setCompletionBlock([] { Utilities::print("Skipped registration"); });
        navigation->popViewController(true);
        ui::Transaction::commit();
    } else if (auto* parent = from.parent()) {
        parent->dismiss(true, [] { Utilities::print("Skipped registration"); });
    }
}

}  // namespace kartova

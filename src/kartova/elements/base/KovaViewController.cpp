#include "kartova/elements/base/KovaViewController.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/elements/base/MaintenanceMessageView.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/ServerErrorCode.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/util/ApplicationObservers.hpp"
#include "kartova/config/ManagerCore.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/Reachability.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Property.hpp"
#include "ui/app/Application.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationBar.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"
#include "ui/views/View.hpp"

#include <cmath>

namespace kartova {
namespace {

constexpr double kTapAnimationSeconds = 0.1;
constexpr ui::Float kTapScale = 1.2;
constexpr ui::Float kBorderThickness = 0.5;
constexpr double kPromoSeconds = 5;  // when the settings name no promotion duration

bool flag(std::string_view key) {
    return Manager::defaultsGetBool(key, DataStorageIdentificators::platform, false);
}

// Grows the view to 1.2 and back over `duration` (0: at once), then `done`.
void bounce(const std::shared_ptr<ui::View>& view, double duration, std::function<void()> done) {
    ui::View::animate(
        duration, 0, ui::animationAutoreverse,
        [view] { view->setTransform(ui::AffineTransform::scale(kTapScale, kTapScale)); },
        [done = std::move(done)](bool) { done(); });
    view->setTransform(ui::AffineTransform::identity());
}

std::shared_ptr<ui::View> makeContainer(const ui::Rect& frame) {
    auto container = ui::View::make<ui::View>(frame);
    container->setClipsToBounds(true);
    return container;
}

std::shared_ptr<ui::View> makeTapWindow(const ui::Rect& frame) {
    auto window = ui::View::make<ui::View>(frame);
    window->setBackgroundColor(ui::Color::clear());
    window->setUserInteractionEnabled(true);
    return window;
}

}  // namespace

KovaViewController::KovaViewController() = default;

ui::Float KovaViewController::statusBarHeight() {
    if (isStatusBarInCall()) return 20;
    return ui::Application::shared().statusBarFrame().size.height;
}

// --- Fake navigation bar -------------------------------------------------------------------

void KovaViewController::initFakeNavigationBar(ui::Float height, std::optional<std::string> backgroundColorPath,
                                               bool withBorder) {
    using Keys = ThemeManagerKeys::NavigationBar;
    if (fakeNavigationBar) fakeNavigationBar->removeFromSuperview();
    auto& root = view();
    fakeNavigationBar = ui::View::make<ui::View>(ui::Rect{0, 0, root.frame().size.width, height + statusBarHeight()});
    fakeNavigationBar->setAutoresizingMask(ui::flexibleWidth);
    ThemeBindings::setT_backgroundColor(*fakeNavigationBar,
                                        backgroundColorPath ? *backgroundColorPath : std::string(Keys::backgroundColor));
    if (withBorder) {
        // No border when the theme names no colour for it.
        const auto theme = ThemeManager::listDict();
        if (const auto color = ThemeManager::UIColorBy(Keys::borderLineColor, theme.get())) {
            const auto& bar = fakeNavigationBar->frame();
            auto line = ui::View::make<ui::View>(
                ui::Rect{0, bar.size.height - kBorderThickness, bar.size.width, kBorderThickness});
            line->setBackgroundColor(*color);
            line->setAutoresizingMask(ui::flexibleWidth | ui::flexibleTopMargin);
            fakeNavigationBar->addSubview(line);
        }
    }
    ViewExtensions::dropShadow(*fakeNavigationBar, ThemeManager::getShadowStyle(Keys::shadowColor));
    root.addSubview(fakeNavigationBar);
}

void KovaViewController::initTitleContainer(std::function<void()> gestureFunc, bool tapAnimated,
                                            std::shared_ptr<ui::View> innerView, bool prefferInnerViewSize) {
    const ui::Float barWidth = fakeNavigationBar ? fakeNavigationBar->frame().size.width : view().frame().size.width;
    ui::Size size = innerView->frame().size;
    if (!prefferInnerViewSize) {
        const ui::Float sides = DeviceClass::screen() == DeviceTypes::iphone5 ? 220 : 230;
        size = {barWidth - sides, 44};
    }
    const ui::Rect frame{(barWidth - size.width) * 0.5, statusBarHeight(), size.width, size.height};

    if (fakeTitleContainer) fakeTitleContainer->removeFromSuperview();
    fakeTitleContainer = makeContainer(frame);
    fakeTitleContainer->addSubview(innerView);
    if (fakeNavigationBar) fakeNavigationBar->addSubview(fakeTitleContainer);

    titleWindow = makeTapWindow(frame);
    navigationItem().setTitleView(titleWindow);
    if (!StoreLinks::isFromAppStore()) titleWindow->setAccessibilityIdentifier("navigationTitle");
    titleWindow->setAccessibilityElement(true);
    titleWindow->setAccessibilityValue(navigationItem().title().value_or(""));

    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    tap->addTarget([weakSelf, tapAnimated, gestureFunc = std::move(gestureFunc)](ui::GestureRecognizer&) {
        auto self = std::static_pointer_cast<KovaViewController>(weakSelf.lock());
        if (!self || !self->fakeTitleContainer || self->titleTapRunning_) return;
        self->titleTapRunning_ = true;
        Manager::generateFeedback(FeedbackType::medium);
        bounce(self->fakeTitleContainer, tapAnimated ? kTapAnimationSeconds : 0, [weakSelf, gestureFunc] {
            auto screen = std::static_pointer_cast<KovaViewController>(weakSelf.lock());
            if (!screen) return;
            screen->titleTapRunning_ = false;
            if (gestureFunc) gestureFunc();
        });
    });
    titleWindow->addGestureRecognizer(tap);
}

void KovaViewController::initLeftContainer(std::function<void()> gestureFunc, bool tapAnimated,
                                           std::vector<std::shared_ptr<ui::View>> innerView, ui::Float margin) {
    const ui::Float y = statusBarHeight();
    if (fakeLeftContainer) fakeLeftContainer->removeFromSuperview();
    fakeLeftContainer = makeContainer({2 * margin, y, kSideItemSize.width, kSideItemSize.height});
    if (!innerView.empty()) fakeLeftContainer->addSubview(innerView.front());
    if (fakeNavigationBar) fakeNavigationBar->addSubview(fakeLeftContainer);

    leftButtonWindow = makeTapWindow({margin, y, kSideItemSize.width, kSideItemSize.height});
    auto item = ui::BarButtonItem::withCustomView(leftButtonWindow);
    if (!StoreLinks::isFromAppStore()) item->setAccessibilityIdentifier("navigationLeft");
    navigationItem().setLeftBarButtonItem(item);

    leftAction = std::move(gestureFunc);
    animatedLeftTap = tapAnimated;
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    leftButtonWindow->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weakSelf](ui::GestureRecognizer& g) {
        if (auto self = std::static_pointer_cast<KovaViewController>(weakSelf.lock())) self->handleLeftWindowGesture(g);
    }));
}

void KovaViewController::initRightContainer(std::function<void()> gestureFunc, bool tapAnimated,
                                            std::vector<std::shared_ptr<ui::View>> innerView, ui::Float margin) {
    if (innerView.size() != 1) {
        ui::NavigationItem::Items items;
        for (auto& inner : innerView) items.push_back(ui::BarButtonItem::withCustomView(inner));
        navigationItem().setRightBarButtonItems(std::move(items));
        return;
    }
    const ui::Float y = statusBarHeight();
    const ui::Float width = fakeNavigationBar ? fakeNavigationBar->frame().size.width : view().frame().size.width;
    if (fakeRightContainer) fakeRightContainer->removeFromSuperview();
    fakeRightContainer =
        makeContainer({width - kSideItemSize.width - 2 * margin, y, kSideItemSize.width, kSideItemSize.height});
    fakeRightContainer->addSubview(innerView.front());
    if (fakeNavigationBar) fakeNavigationBar->addSubview(fakeRightContainer);

    rightButtonWindow = makeTapWindow({width - kSideItemSize.width - margin, y, kSideItemSize.width, kSideItemSize.height});
    auto item = ui::BarButtonItem::withCustomView(rightButtonWindow);
    if (!StoreLinks::isFromAppStore()) item->setAccessibilityIdentifier("navigationRight");
    navigationItem().setRightBarButtonItem(item);

    rightAction = std::move(gestureFunc);
    animatedRightTap = tapAnimated;
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    rightButtonWindow->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weakSelf](ui::GestureRecognizer& g) {
        if (auto self = std::static_pointer_cast<KovaViewController>(weakSelf.lock())) self->handleRightWindowGesture(g);
    }));
}

void KovaViewController::initLeadingContainer(std::function<void()> gestureFunc, bool tapAnimated,
                                              std::shared_ptr<ui::View> innerView, ui::Float margin) {
    if (!Utilities::isRTL()) {
        initLeftContainer(std::move(gestureFunc), tapAnimated, {std::move(innerView)}, margin);
        return;
    }
    mirrorInSideContainer(*innerView);
    initRightContainer(std::move(gestureFunc), tapAnimated, {std::move(innerView)}, margin);
    if (fakeRightContainer) fakeRightContainer->setSemanticContentAttribute(ui::SemanticContentAttribute::forceRightToLeft);
}

void KovaViewController::initTrailingContainer(std::function<void()> gestureFunc, bool tapAnimated,
                                               std::shared_ptr<ui::View> innerView, ui::Float margin) {
    if (!Utilities::isRTL()) {
        initRightContainer(std::move(gestureFunc), tapAnimated, {std::move(innerView)}, margin);
        return;
    }
    mirrorInSideContainer(*innerView);
    initLeftContainer(std::move(gestureFunc), tapAnimated, {std::move(innerView)}, margin);
    if (fakeLeftContainer) fakeLeftContainer->setSemanticContentAttribute(ui::SemanticContentAttribute::forceRightToLeft);
}

void KovaViewController::mirrorInSideContainer(ui::View& view) {
    auto frame = view.frame();
    frame.origin.x = kSideItemSize.width - frame.maxX();
    view.setFrame(frame);
}

void KovaViewController::handleLeftWindowGesture(ui::GestureRecognizer& gesture) {
    handleSideTap(gesture, fakeLeftContainer, leftViewTapPoint_, animatedLeftTap, false);
}

void KovaViewController::handleRightWindowGesture(ui::GestureRecognizer& gesture) {
    handleSideTap(gesture, fakeRightContainer, rightViewTapPoint_, animatedRightTap, true);
}

void KovaViewController::handleSideTap(ui::GestureRecognizer& gesture, const std::shared_ptr<ui::View>& container,
                                       std::optional<ui::Point>& tapPoint, bool animated, bool right) {
    if (!container) return;
    tapPoint = gesture.locationIn(container.get());
    if (actionTrigger_ || sideTapRunning_) return;
    sideTapRunning_ = true;
    Manager::generateFeedback(FeedbackType::medium);
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    bounce(container, animated ? kTapAnimationSeconds : 0, [weakSelf, right] {
        auto self = std::static_pointer_cast<KovaViewController>(weakSelf.lock());
        if (!self) return;
        self->sideTapRunning_ = false;
        // Copied: the action may rebuild the bar and replace itself.
        if (auto action = right ? self->rightAction : self->leftAction) action();
        self->resetActionBlock(kActionLockSeconds);
        self->actionTrigger_ = true;
    });
}

void KovaViewController::resetActionBlock(double delay) {
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    Utilities::delay(delay, [weakSelf] {
        if (auto self = std::static_pointer_cast<KovaViewController>(weakSelf.lock())) self->actionTrigger_ = false;
    });
}

// --- Navigation bar, status bar and lifecycle ----------------------------------------------

void KovaViewController::setupNavigationBar() {
    auto* navigation = navigationController();
    if (!navigation) return;
    navigation->navigationItem().setHidesBackButton(true, false);
    auto& bar = navigation->navigationBar();
    const auto empty = std::make_shared<ui::Image>(0, 0, std::vector<std::uint8_t>{});
    bar.setBackgroundImage(empty);
    bar.setShadowImage(empty);
    bar.setTranslucent(true);
    ui::setSharedElementTransitionEnabled(*navigation, true);
}

void KovaViewController::initNotifications() {
    auto& center = foundation::NotificationCenter::defaultCenter();
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    themeObserver_ = center.addObserver(std::string(ThemeManager::themesUpdateNotification),
                                        [weakSelf](const foundation::Notification&) {
                                            if (auto self = std::static_pointer_cast<KovaViewController>(weakSelf.lock()))
                                                self->updateStatusBar();
                                        });
    maintenanceObserver_ = center.addObserver(std::string(maintenanceModeChanged),
                                              [weakSelf](const foundation::Notification&) {
                                                  if (auto self = std::static_pointer_cast<KovaViewController>(
                                                          weakSelf.lock()))
                                                      self->checkMaintenanceMode();
                                              });
}

void KovaViewController::deinitNotifications() {
    themeObserver_.remove();
    maintenanceObserver_.remove();
}

void KovaViewController::updateStatusBar() {
    setNeedsStatusBarAppearanceUpdate();
}

ui::StatusBarStyle KovaViewController::preferredStatusBarStyle() const {
    if (statusBarStyle_) return *statusBarStyle_;
    return ThemeManager::getStatusBarStyle(kStatusBarPath);
}

void KovaViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setupNavigationBar();
    ui::setAccessibilityIdentifiers(*this);
}

void KovaViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    initDelegates();
    if (!navigationItem().rightBarButtonItem() && rightButtonWindow) {
        navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(rightButtonWindow));
    }
}

void KovaViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    initNotifications();
    foundation::NotificationCenter::defaultCenter().post("VersionServiceCheckVersionChangedNotificationName");
    statusBarStyle_ = preferredStatusBarStyle();
    setNeedsStatusBarAppearanceUpdate();
}

void KovaViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    navigationItem().setRightBarButtonItems({});
}

void KovaViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    deinitDelegates();
    deinitNotifications();
}

// --- Maintenance banner --------------------------------------------------------------------

void KovaViewController::checkMaintenanceMode() {
    if (!shouldRecieveMaintenanceModeNotifications()) return;
    Manager::setLastOfflineStatus(!Reachability::isReachable().value());
    const bool maintenance = flag(Platform::Data::Maintenance::enabled);
    const bool overload = flag(Platform::Data::Overload::enabled);
    KovaEventManager::current()->appStatusChange(Json{
        {"online", !Manager::lastOfflineStatus()},
        {"overload", overload},
        {"maintenance", maintenance},
    });
    if (flag(Platform::Data::Maintenance::enabled) || flag(Platform::Data::Overload::enabled)) {
        showMessageForMaintenanceMode(true);
    } else {
        hideMessageForMaintenanceMode(true);
    }
}

void KovaViewController::showMessageForMaintenanceMode(bool animated) {
    if (!flag(Platform::Data::Maintenance::enabled) && !flag(Platform::Data::Overload::enabled)) return;
    if (maintenanceModeView) {
        if (!maintenanceFading_ && maintenanceModeView->alpha() >= 1) return;
        // Fading out (or left faded by an interrupted fade): bring it back instead.
        ++maintenanceFade_;
        maintenanceFading_ = false;
        maintenanceModeView->layer().removeAllAnimations();
        auto banner = maintenanceModeView;
        if (animated) {
            ui::View::animate(kMaintenanceFadeSeconds, [banner] { banner->setAlpha(1); });
        } else {
            banner->setAlpha(1);
        }
        return;
    }
    auto& root = view();
    maintenanceModeView = std::make_shared<MaintenanceMessageView>(
        ui::Rect{0, 0, root.frame().size.width, kMaintenanceBannerHeight});
    root.addSubview(maintenanceModeView);
    setMaintenanceModeConstraints();
    if (animated) {
        maintenanceModeView->setAlpha(0);
        auto banner = maintenanceModeView;
        ui::View::animate(kMaintenanceFadeSeconds, [banner] { banner->setAlpha(1); });
    }
}

void KovaViewController::setMaintenanceModeConstraints() {
    auto& root = view();
    ui::Float top = root.safeAreaInsets().top;
    if (top <= 0) top = statusBarHeight();
    if (fakeNavigationBar) top = fakeNavigationBar->frame().size.height;
    maintenanceModeView->setFrame({0, top, root.bounds().size.width, maintenanceModeView->bounds().size.height});
    maintenanceModeView->setAutoresizingMask(ui::flexibleWidth | ui::flexibleBottomMargin);
}

void KovaViewController::removeMaintenanceBanner() {
    if (!maintenanceModeView) return;
    maintenanceModeView->removeFromSuperview();
    maintenanceModeView.reset();
    maintenanceFading_ = false;
}

void KovaViewController::hideMessageForMaintenanceMode(bool animated) {
    if (!maintenanceModeView) return;
    const auto fade = ++maintenanceFade_;
    if (!animated) {
        removeMaintenanceBanner();
        return;
    }
    maintenanceFading_ = true;
    auto banner = maintenanceModeView;
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    ui::View::animate(kMaintenanceFadeSeconds, [banner] { banner->setAlpha(0.001); },
                      [weakSelf, fade](bool) {
                          // An interrupted fade removes the banner too, so it never lingers half
                          // gone; a show or a newer hide since then owns the banner instead.
                          auto self = std::static_pointer_cast<KovaViewController>(weakSelf.lock());
                          if (!self || self->maintenanceFade_ != fade) return;
                          self->removeMaintenanceBanner();
                      });
}

// --- Message banners -----------------------------------------------------------------------

ui::BannerPresenter::Config KovaViewController::setupCustomViewConfing(const std::shared_ptr<ui::View>& view) {
    ui::BannerPresenter::Config config;
    config.context = ui::BannerPresenter::Context::inView(view);
    double seconds = kPromoSeconds;
    const auto stored = Manager::defaultsGetAny(Platform::Config::K_DURATION_OF_SHELF_PROMO,
                                                DataStorageIdentificators::platform);
    if (stored && stored->is_number()) seconds = stored->get<double>();
    config.duration = ui::BannerPresenter::Duration::seconds(seconds);
    config.preferredStatusBarStyle = ui::StatusBarStyle::lightContent;
    config.ignoreDuplicates = true;
    return config;
}

void KovaViewController::showMessage(std::shared_ptr<ui::View> withView, const std::string& text,
                                     ui::MessageView::Theme style, ui::BannerPresenter::Context context,
                                     ui::BannerPresenter::Duration duration, bool /*interactive*/) {
    ui::BannerPresenter::Config config;
    config.context = std::move(context);
    config.duration = duration;
    if (withView) {
        ui::BannerPresenter::shared().show(std::move(config), std::move(withView));
        return;
    }
    auto message = std::make_shared<ui::MessageView>(ui::MessageView::Layout::statusLine);
    message->bodyLabel().setAdjustsFontSizeToFitWidth(true);
    message->configureContent("", text);
    message->button().setTitle(
        ResourceManager::shared().LocalizedStringBy(LocalizeManagerKeys::KovaViewController::statusLineMessageTitle),
        ui::controlStateNormal);
    message->button().addTarget(
        message.get(), [](ui::Control&) { ui::BannerPresenter::shared().hide(true); }, ui::touchUpInside);
    message->configureTheme(style);
    ui::BannerPresenter::shared().show(std::move(config), std::move(message));
}

}  // namespace kartova

#pragma once

#include "foundation/NotificationCenter.hpp"
#include "kartova/elements/base/BaseScreen.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/components/MessageView.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/core/UiForward.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// The base of the SDK's full screens. It draws its own navigation bar (a themed view across the
/// top with a title and optional left and right containers) while the real bar stays
/// transparent and only holds invisible tap windows over those containers; it follows the theme's
/// status-bar style; it runs the appearance hooks subclasses attach their observers in; and it
/// shows the maintenance banner and the message banners. Main thread only.
class KovaViewController : public ui::ViewController, public BaseScreen {
public:
    /// Height of the maintenance banner under the navigation bar.
    static constexpr ui::Float kMaintenanceBannerHeight = 24;
    /// Size of a left or right container of the fake bar.
    static constexpr ui::Size kSideItemSize{110, 44};
    /// How long after a side action further side taps are ignored.
    static constexpr double kActionLockSeconds = 0.5;
    static constexpr double kMaintenanceFadeSeconds = 0.5;
    /// The theme key of the base screens' status-bar style.
    static constexpr const char* kStatusBarPath = "StatusbarColor";

    KovaViewController();
    const char* typeName() const override { return "KovaViewController"; }

    // --- Fake navigation bar ----------------------------------------------------------------
    std::shared_ptr<ui::View> fakeNavigationBar;
    std::shared_ptr<ui::View> fakeTitleContainer;
    std::shared_ptr<ui::View> fakeLeftContainer;
    std::shared_ptr<ui::View> fakeRightContainer;
    /// The maintenance or overload banner while it is shown.
    std::shared_ptr<ui::View> maintenanceModeView;
    std::shared_ptr<ui::View> titleWindow;
    std::shared_ptr<ui::View> rightButtonWindow;
    std::shared_ptr<ui::View> leftButtonWindow;
    std::function<void()> leftAction;
    std::function<void()> rightAction;
    bool animatedLeftTap = false;
    bool animatedRightTap = false;

    /// Builds (or rebuilds) the bar: `height` plus the status bar, across the root view. Its
    /// background follows `backgroundColorPath` (default: the shelf navigation bar's); with
    /// `withBorder` a 0.5-point line of the theme's border colour runs along its bottom when the
    /// theme has one.
    void initFakeNavigationBar(ui::Float height, std::optional<std::string> backgroundColorPath, bool withBorder);
    /// The tappable title in the middle of the bar. Call initFakeNavigationBar first.
    void initTitleContainer(std::function<void()> gestureFunc, bool tapAnimated, std::shared_ptr<ui::View> innerView,
                            bool prefferInnerViewSize);
    /// The left item: the first of `innerView` in a 110 x 44 container at 2 x margin. Call
    /// initFakeNavigationBar first and pass at least one view.
    void initLeftContainer(std::function<void()> gestureFunc, bool tapAnimated,
                           std::vector<std::shared_ptr<ui::View>> innerView, ui::Float margin);
    /// One view: the mirror of the left item. Any other number: one right bar item per view,
    /// and nothing else (an empty list clears the right items).
    void initRightContainer(std::function<void()> gestureFunc, bool tapAnimated,
                            std::vector<std::shared_ptr<ui::View>> innerView, ui::Float margin);
    /// The side items by reading order: the leading one is the left item left to right and the
    /// right item right to left, the trailing one the other. Right to left `innerView` takes the
    /// mirrored place in its container, so it keeps its distance from the bar's edge, and the
    /// container reads right to left, so that a directional picture in it turns.
    void initLeadingContainer(std::function<void()> gestureFunc, bool tapAnimated, std::shared_ptr<ui::View> innerView,
                              ui::Float margin);
    void initTrailingContainer(std::function<void()> gestureFunc, bool tapAnimated, std::shared_ptr<ui::View> innerView,
                               ui::Float margin);

    /// The status bar's height: 20 while the in-call bar shows, else the status bar's frame.
    static ui::Float statusBarHeight();

    // --- Overridable hooks ------------------------------------------------------------------
    virtual bool shouldRecieveMaintenanceModeNotifications() const { return shouldRecieveMaintenance_; }
    virtual void setShouldRecieveMaintenanceModeNotifications(bool receive) { shouldRecieveMaintenance_ = receive; }
    /// Makes the real navigation bar transparent and hides its back button.
    virtual void setupNavigationBar();
    virtual void initDelegates() {}
    /// Theme changes and the maintenance-mode notification; overrides that want them call this.
    virtual void initNotifications();
    virtual void deinitNotifications();
    virtual void deinitDelegates() {}
    virtual void appDidEnterBackground() {}
    virtual void appWillResignActive() {}
    virtual void performUpdateCheck() {}
    virtual void handleRightWindowGesture(ui::GestureRecognizer& gesture);
    virtual void handleLeftWindowGesture(ui::GestureRecognizer& gesture);
    /// Asks for the status-bar style again.
    virtual void updateStatusBar();
    virtual void setStatusBarStyle(ui::StatusBarStyle /*style*/) {}
    virtual void showStatuslineMessageBelowNavigationBar(const std::string& /*text*/, ui::MessageView::Theme /*style*/) {}
    virtual void showStatuslineMessage(const std::string& /*text*/, ui::MessageView::Theme /*style*/) {}

    // --- Maintenance banner -----------------------------------------------------------------
    /// The maintenance-mode handler: reports the application's status and shows or removes the
    /// banner. Only on screens that opted in.
    void checkMaintenanceMode();
    /// Shows the banner under the navigation bar while maintenance or overload is on; a banner
    /// that is fading out comes back instead of blocking the request.
    virtual void showMessageForMaintenanceMode(bool animated);
    virtual void hideMessageForMaintenanceMode(bool animated);

    // --- Message banners --------------------------------------------------------------------
    /// The standard banner configuration for presenting inside `view`: the promotion duration
    /// of the settings (5 s when not a number), light status bar, duplicates ignored.
    virtual ui::BannerPresenter::Config setupCustomViewConfing(const std::shared_ptr<ui::View>& view);
    /// Presents `withView`, or without one a one-line status message of `text` in `style` with a
    /// button that hides it. `interactive` is not used.
    virtual void showMessage(std::shared_ptr<ui::View> withView, const std::string& text, ui::MessageView::Theme style,
                             ui::BannerPresenter::Context context, ui::BannerPresenter::Duration duration,
                             bool interactive);

    // --- Platform callbacks -----------------------------------------------------------------
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    ui::StatusBarStyle preferredStatusBarStyle() const override;

    /// Last tap locations in the side containers (kept for subclasses).
    std::optional<ui::Point> leftViewTapPoint() const { return leftViewTapPoint_; }
    std::optional<ui::Point> rightViewTapPoint() const { return rightViewTapPoint_; }

private:
    // The view's place in a side container, mirrored across the container's width.
    static void mirrorInSideContainer(ui::View& view);
    void handleSideTap(ui::GestureRecognizer& gesture, const std::shared_ptr<ui::View>& container,
                       std::optional<ui::Point>& tapPoint, bool animated, bool right);
    void resetActionBlock(double delay);
    void setMaintenanceModeConstraints();
    void removeMaintenanceBanner();

    std::optional<ui::Point> leftViewTapPoint_;
    std::optional<ui::Point> rightViewTapPoint_;
    bool actionTrigger_ = false;
    // One tap animation at a time: taps that land while one runs are dropped, so an action
    // never runs twice for a double tap.
    bool titleTapRunning_ = false;
    bool sideTapRunning_ = false;
    std::optional<ui::StatusBarStyle> statusBarStyle_;
    bool shouldRecieveMaintenance_ = false;
    // Each fade-out counts; a show or a newer hide makes an older fade's removal stale.
    std::uint64_t maintenanceFade_ = 0;
    bool maintenanceFading_ = false;
    foundation::NotificationObserver themeObserver_;
    foundation::NotificationObserver maintenanceObserver_;
};

}  // namespace kartova

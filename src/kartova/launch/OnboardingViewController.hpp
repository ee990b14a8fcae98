#pragma once

#include "kartova/slots/LaunchScreensProtocol.hpp"
#include "kartova/launch/OnboardingCustomization.hpp"
#include "kartova/elements/base/KovaViewController.hpp"
#include "kartova/launch/VideoPageViewController.hpp"
#include "ui/controllers/PageViewController.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class LoadingButton;
class OnboardingViewController;

/// The onboarding screen's replaceable parts with their generic answers: a rounded next button,
/// its themed look per state, four videos "Brenmoor_onboarding<n>.mp4" from the bundle and a
/// navigation bar. The customization layer keeps one for the life of the process.
class DefaultOnboardingViewCustomizationLayer : public OnboardingViewCustomization {
public:
    static constexpr const char* kVideoName = "Brenmoor_onboarding";
    static constexpr const char* kVideoType = "mp4";

    DefaultOnboardingViewCustomizationLayer() = default;

    /// The screen being styled; the screen puts itself here when its view loads. Held weakly so
    /// that an ended onboarding is released.
    virtual std::shared_ptr<OnboardingViewController> onboardingVC() const { return onboardingVC_.lock(); }
    virtual void setOnboardingVC(const std::shared_ptr<OnboardingViewController>& screen) { onboardingVC_ = screen; }

    std::shared_ptr<LoadingButton> initNextButton() override;
    void configureNextButton(OnboardingNextButtonState state) override;
    std::optional<std::string> videoPath(int number) override;
    bool needsNavigationBar() override { return true; }
    int numberOfVideos() override { return 4; }

private:
    std::weak_ptr<OnboardingViewController> onboardingVC_;
};

/// The first-run pager: looping video pages with a page control, a next button that becomes a
/// continue button on the last page, a skip button and (in the generic look) a bar with a back
/// button and the retailer's logo. Continue or skip records that this user has seen onboarding
/// (onboardingSeenFlagKey()) and leaves: dismissed when presented, else into the application.
/// The page list always runs left to right on screen; a right-to-left reader starts at its end
/// and moves towards index 0. Registered as "Onboarding"/"OnboardingPagerScreen". Main thread.
class OnboardingViewController : public KovaViewController,
                                 public OnboardingScreen,
                                 public ui::PageViewControllerDataSource,
                                 public ui::PageViewControllerDelegate {
public:
    static constexpr const char* kStoryboard = "Onboarding";
    static constexpr const char* kPageIdentifier = "VideoViewController";
    static constexpr double kStateAnimationDuration = 0.2;
    static constexpr ui::Float kNavigationBarHeight = 44;

    OnboardingViewController();
    ~OnboardingViewController() override;

    const char* typeName() const override { return "OnboardingViewController"; }
    bool prefersStatusBarHidden() const override { return false; }

    /// The seen flag's key for the current user and platform.
    static std::string K_Defaults();

    void setNeedToDismiss(bool dismiss) override { needToDismiss = dismiss; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // Actions.
    void nextButtonPressed();
    void skipButtonPressed();
    void pageControlValueChanged();
    void goBack();

    // Paging.
    void scrollToNextViewController();
    void scrollToPreviousViewController();
    void scrollToViewController(long index);
    void scrollToViewController(const std::shared_ptr<ui::ViewController>& target,
                                ui::PageViewController::NavigationDirection direction);
    void updatePageIndex(ui::ViewController* page = nullptr);
    void setup(ui::ViewController& page, long index);
    void segueToShelf();

    OnboardingNextButtonState buttonState() const { return buttonState_; }
    /// A change is animated over 0.2 s through the layer's look; the same value does nothing.
    void setButtonState(OnboardingNextButtonState state);
    /// The page models, built on first use from the layer's videos.
    OnboardingVideoDataModel& dataModel();
    /// The pages in screen order from left to right, built on first use.
    const std::vector<std::shared_ptr<ui::ViewController>>& onboardingVCs();
    /// Index of the shown page in onboardingVCs(); none before the pager shows one.
    std::optional<long> currentIndex() const;

    // PageViewControllerDataSource
    std::shared_ptr<ui::ViewController> viewControllerBefore(ui::PageViewController& pages,
                                                             ui::ViewController& current) override;
    std::shared_ptr<ui::ViewController> viewControllerAfter(ui::PageViewController& pages,
                                                            ui::ViewController& current) override;
    std::optional<long> presentationCount(ui::PageViewController& pages) override;
    // PageViewControllerDelegate
    void willTransitionTo(ui::PageViewController& pages,
                          const std::vector<std::shared_ptr<ui::ViewController>>& pending) override;
    void didFinishAnimating(ui::PageViewController& pages, bool finished,
                            const std::vector<std::shared_ptr<ui::ViewController>>& previous, bool completed) override;

    std::shared_ptr<ui::View> containerView;
    std::shared_ptr<ui::PageControl> pageControl;
    std::shared_ptr<ui::Button> skipButton;
    std::shared_ptr<ui::View> buttonContainer;
    std::shared_ptr<LoadingButton> nextButton;
    std::shared_ptr<ui::PageViewController> pageController;
    std::shared_ptr<ui::ImageView> titlePlatformImage;
    std::shared_ptr<ui::Button> navBarBackBtn;
    bool needToDismiss = false;
    int numberOfItems = 0;

protected:
    virtual void setupNextButton();
    virtual void setupPageControl();
    virtual void setupPagerViewController();
    virtual void setupBottomButton();
    virtual void setupSkipButton();
    virtual void setupNavigationView();
    virtual void configureNavigationBarBackButton();
    virtual void initTitlePlatformImage();

private:
    std::shared_ptr<OnboardingViewCustomization> layer() const;
    void applyBackButtonRule();
    void setNextButtonAcceptsTouches(bool accepts);
    std::optional<long> indexOf(const ui::ViewController& page);

    OnboardingNextButtonState buttonState_ = OnboardingNextButtonState::none;
    std::optional<OnboardingVideoDataModel> dataModel_;
    std::optional<std::vector<std::shared_ptr<ui::ViewController>>> onboardingVCs_;
    // One end of onboarding however many taps reach it.
    bool ending_ = false;
};

}  // namespace kartova

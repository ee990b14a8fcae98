#include "kartova/launch/OnboardingViewController.hpp"

#include "foundation/FileLocations.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/config/OnboardingSeenFlag.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/PageControl.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <algorithm>
#include <filesystem>

namespace kartova {
namespace {

using OnboardingTheme = keys::theme::Onboarding;
using OnboardingTexts = keys::text::Onboarding;
using PagerDirection = ui::PageViewController::NavigationDirection;

constexpr ui::Float kOnboardingSideMargin = 32;
constexpr ui::Float kOnboardingButtonHeight = 50;
constexpr ui::Float kOnboardingSkipHeight = 40;
constexpr ui::Float kOnboardingBottomMargin = 16;
constexpr ui::Float kOnboardingNextButtonCornerRadius = 15;

std::shared_ptr<OnboardingViewCustomization> onboardingLayerOfCurrent() {
    const auto root = CustomizationLayer::current();
    return std::dynamic_pointer_cast<OnboardingViewCustomization>(root ? root->onboardingViewCustomizationLayer() : nullptr);
}

// The layer's screen, set again when the layer holds none.
void rememberScreen(OnboardingViewCustomization& layer, const std::shared_ptr<OnboardingViewController>& screen,
                    bool onlyWhenEmpty) {
    auto* generic = dynamic_cast<DefaultOnboardingViewCustomizationLayer*>(&layer);
    if (!generic || (onlyWhenEmpty && generic->onboardingVC())) return;
    generic->setOnboardingVC(screen);
}

}  // namespace

// --- The layer -----------------------------------------------------------------------------

std::shared_ptr<LoadingButton> DefaultOnboardingViewCustomizationLayer::initNextButton() {
    auto button = ui::View::make<LoadingButton>();
    button->layer().setCornerRadius(kOnboardingNextButtonCornerRadius);
    button->setClipsToBounds(true);
    return button;
}

void DefaultOnboardingViewCustomizationLayer::configureNextButton(OnboardingNextButtonState state) {
    const auto screen = onboardingVC();
    if (!screen || state == OnboardingNextButtonState::none) return;
    const bool last = state == OnboardingNextButtonState::continueToShelf;
    if (const auto& button = screen->nextButton) {
        ThemeBindings::_setTitle(*button, std::string(last ? OnboardingTexts::bottomButtonContinue : OnboardingTexts::bottomButtonNext),
                                 ui::controlStateNormal);
        ThemeBindings::setS_backgroundColor(
            *button, std::string(last ? OnboardingTheme::bottomButtonLastBackgroundColor : OnboardingTheme::bottomButtonBackgroundColor));
        ThemeBindings::_setTitleColor(*button, std::string(OnboardingTheme::bottomButtonTextColor), ui::controlStateNormal);
        ThemeBindings::set_font(button->titleLabel(), std::string(OnboardingTheme::bottomButtonTextFont));
    }
    if (const auto& dots = screen->pageControl) {
        ThemeBindings::set_currentPageIndicatorTintColor(
            *dots, std::string(last ? OnboardingTheme::pageControlLastPageIndicatorTintColor
                                    : OnboardingTheme::pageControlCurrentPageIndicatorTintColor));
        ThemeBindings::set_pageIndicatorTintColor(*dots, std::string(OnboardingTheme::pageControlPageIndicatorTintColor));
        ThemeBindings::setT_backgroundColor(*dots, std::string(OnboardingTheme::pageControlBackgroundColor));
    }
    if (const auto& skip = screen->skipButton) {
        skip->setAlpha(last ? 0 : 1);
        skip->setTransform(last ? ui::AffineTransform::scale(0.01, 1) : ui::AffineTransform{});
    }
}

std::optional<std::string> DefaultOnboardingViewCustomizationLayer::videoPath(int number) {
    const auto path =
        foundation::FileLocations::bundleResources() / (std::string(kVideoName) + std::to_string(number) + "." + kVideoType);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    return path.string();
}

// --- The screen ----------------------------------------------------------------------------

OnboardingViewController::OnboardingViewController() {
    const auto current = layer();
    numberOfItems = current ? current->numberOfVideos() : 0;
}

OnboardingViewController::~OnboardingViewController() {
    if (pageController) {
        pageController->setDataSource(nullptr);
        pageController->setDelegate(nullptr);
    }
}

std::shared_ptr<OnboardingViewCustomization> OnboardingViewController::layer() const {
    static const auto fallback = std::make_shared<DefaultOnboardingViewCustomizationLayer>();
    const auto current = onboardingLayerOfCurrent();
    // A variant without its own layer gets the generic one.
    return current ? current : fallback;
}

std::string OnboardingViewController::K_Defaults() { return onboardingSeenFlagKey(); }

void OnboardingViewController::loadView() {
    KovaViewController::loadView();
    auto& root = view();
    root.setBackgroundColor(ui::Color::white());
    containerView = ui::View::make<ui::View>();
    pageControl = ui::View::make<ui::PageControl>();
    buttonContainer = ui::View::make<ui::View>();
    skipButton = ui::View::make<ui::Button>(ui::Button::ButtonType::custom);
    for (const auto& part : {containerView, std::static_pointer_cast<ui::View>(pageControl), buttonContainer,
                             std::static_pointer_cast<ui::View>(skipButton)}) {
        root.addSubview(part);
    }
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    skipButton->addTarget(this, [weak](ui::Control&) {
        if (const auto screen = std::static_pointer_cast<OnboardingViewController>(weak.lock())) screen->skipButtonPressed();
    }, ui::touchUpInside);
}

void OnboardingViewController::viewDidLoad() {
    const auto current = layer();
    rememberScreen(*current, std::static_pointer_cast<OnboardingViewController>(shared_from_this()), false);
    KovaViewController::viewDidLoad();
    viewDidLayoutSubviews();  // the pager takes the container's frame
    setupNextButton();
    setupPageControl();
    setupPagerViewController();
    setupBottomButton();
    setupSkipButton();
    setupNavigationView();
    viewDidLayoutSubviews();
    if (const auto events = KovaEventManager::current()) {
        for (const auto& delegate : events->delegates()) delegate->sendScreenName(Json{{"screenName", "On boarding screen"}});
    }
    KARTOVA_OUTLET(containerView);
    KARTOVA_OUTLET(pageControl);
    KARTOVA_OUTLET(skipButton);
    KARTOVA_OUTLET(buttonContainer);
    KARTOVA_OUTLET(nextButton);
    KARTOVA_OUTLET(titlePlatformImage);
    KARTOVA_OUTLET(navBarBackBtn);
    ui::setAccessibilityIdentifiers(*this);
}

void OnboardingViewController::viewDidLayoutSubviews() {
    KovaViewController::viewDidLayoutSubviews();
    const auto bounds = view().bounds();
    const auto insets = view().safeAreaInsets();
    const ui::Float top = fakeNavigationBar ? fakeNavigationBar->frame().maxY() : insets.top;
    const ui::Float width = bounds.width() - 2 * kOnboardingSideMargin;
    ui::Float y = bounds.height() - std::max<ui::Float>(insets.bottom, kOnboardingBottomMargin) - kOnboardingSkipHeight;
    skipButton->setFrame({kOnboardingSideMargin, y, width, kOnboardingSkipHeight});
    y -= kOnboardingButtonHeight + 4;
    buttonContainer->setFrame({kOnboardingSideMargin, y, width, kOnboardingButtonHeight});
    y -= ui::PageControl::kHeight + 8;
    pageControl->setFrame({0, y, bounds.width(), ui::PageControl::kHeight});
    containerView->setFrame({0, top, bounds.width(), std::max<ui::Float>(0, y - top)});
    if (pageController) pageController->view().setFrame(containerView->bounds());
    if (nextButton) nextButton->setFrame(buttonContainer->bounds());
}

void OnboardingViewController::setupNextButton() {
    const auto current = layer();
    nextButton = current->initNextButton();
    if (!nextButton) return;
    buttonContainer->addSubview(nextButton);
    nextButton->setFrame(buttonContainer->bounds());
    current->configureNextButton(buttonState_);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    nextButton->addTarget(this, [weak](ui::Control&) {
        if (const auto screen = std::static_pointer_cast<OnboardingViewController>(weak.lock())) screen->nextButtonPressed();
    }, ui::touchUpInside);
}

void OnboardingViewController::setupPageControl() {
    pageControl->setCurrentPage(0);
    pageControl->setHidesForSinglePage(true);
    pageControl->setNumberOfPages(numberOfItems);
    ThemeBindings::set_currentPageIndicatorTintColor(*pageControl,
                                                     std::string(OnboardingTheme::pageControlCurrentPageIndicatorTintColor));
    ThemeBindings::set_pageIndicatorTintColor(*pageControl, std::string(OnboardingTheme::pageControlPageIndicatorTintColor));
    ThemeBindings::setT_backgroundColor(*pageControl, std::string(OnboardingTheme::pageControlBackgroundColor));
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    pageControl->addTarget(this, [weak](ui::Control&) {
        if (const auto screen = std::static_pointer_cast<OnboardingViewController>(weak.lock())) screen->pageControlValueChanged();
    }, ui::valueChanged);
    pageControl->setTransform(ui::AffineTransform::scale(1.5, 1.5));
}

void OnboardingViewController::setupPagerViewController() {
    pageController = std::make_shared<ui::PageViewController>(ui::PageViewController::TransitionStyle::scroll,
                                                              ui::PageViewController::NavigationOrientation::horizontal);
    pageController->setDelegate(this);
    pageController->setDataSource(this);
    pageController->view().setFrame(containerView->bounds());
    addChild(pageController);
    containerView->addSubview(pageController->viewPtr());
    pageController->didMoveToParent(this);
    pageController->view().setClipsToBounds(true);
    const auto& pages = onboardingVCs();
    if (pages.empty()) return;
    const bool rtl = Utilities::isRTL();
    const auto first = rtl ? pages.back() : pages.front();
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    const std::weak_ptr<ui::ViewController> weakFirst = first;
    pageController->setViewControllers({first}, rtl ? PagerDirection::reverse : PagerDirection::forward, true, [weak, weakFirst](bool finished) {
        const auto screen = std::static_pointer_cast<OnboardingViewController>(weak.lock());
        const auto page = weakFirst.lock();
        if (!finished || !screen || !page) return;
        screen->setup(*page, 0);
        // A right-to-left reader starts on the last dot.
        screen->updatePageIndex();
    });
}

const std::vector<std::shared_ptr<ui::ViewController>>& OnboardingViewController::onboardingVCs() {
    if (onboardingVCs_) return *onboardingVCs_;
    std::vector<std::shared_ptr<ui::ViewController>> pages;
    auto& registry = ui::ScreenRegistry::shared();
    for (long index = 0; index < numberOfItems; ++index) {
        auto page = registry.hasScreen(kStoryboard, kPageIdentifier)
                        ? registry.instantiateViewController(kStoryboard, kPageIdentifier)
                        : std::make_shared<VideoPageViewController>();
        if (!page) page = std::make_shared<VideoPageViewController>();
        setup(*page, index);
        pages.push_back(std::move(page));
    }
    // Always left to right on screen: a right-to-left reader starts at the end.
    if (Utilities::isRTL()) std::reverse(pages.begin(), pages.end());
    onboardingVCs_ = std::move(pages);
    return *onboardingVCs_;
}

OnboardingVideoDataModel& OnboardingViewController::dataModel() {
    if (dataModel_) return *dataModel_;
    dataModel_.emplace();
    const auto current = layer();
    const int videos = current->numberOfVideos();
    for (int number = 1; number <= videos; ++number) dataModel_->appendModel(current->videoPath(number), number);
    return *dataModel_;
}

void OnboardingViewController::setup(ui::ViewController& page, long index) {
    auto* video = dynamic_cast<VideoPageViewController*>(&page);
    const auto& models = dataModel().viewModels;
    if (!video || index < 0 || index >= static_cast<long>(models.size())) return;
    video->data = models[static_cast<std::size_t>(index)];
}

void OnboardingViewController::setButtonState(OnboardingNextButtonState state) {
    if (state == buttonState_) return;
    buttonState_ = state;
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ui::View::animate(kStateAnimationDuration, [weak, state] {
        const auto screen = std::static_pointer_cast<OnboardingViewController>(weak.lock());
        if (!screen) return;
        const auto current = screen->layer();
        rememberScreen(*current, screen, true);
        if (screen->nextButton) current->configureNextButton(state);
    });
}

void OnboardingViewController::setupBottomButton() {
    if (nextButton) {
        ThemeBindings::setS_backgroundColor(*nextButton, std::string(OnboardingTheme::bottomButtonBackgroundColor));
        ThemeBindings::_setTitleColor(*nextButton, std::string(OnboardingTheme::bottomButtonTextColor), ui::controlStateNormal);
        ThemeBindings::set_font(nextButton->titleLabel(), std::string(OnboardingTheme::bottomButtonTextFont));
    }
    buttonContainer->layer().setCornerRadius(buttonContainer->frame().height() / 2);
    buttonContainer->setClipsToBounds(true);
    setButtonState(OnboardingNextButtonState::nextPage);
}

void OnboardingViewController::setupSkipButton() {
    ThemeBindings::_setTitleColor(*skipButton, std::string(OnboardingTheme::skipButtonTextColor), ui::controlStateNormal);
    ThemeBindings::set_font(skipButton->titleLabel(), std::string(OnboardingTheme::skipButtonTextFont));
    ThemeBindings::_setTitle(*skipButton, std::string(OnboardingTexts::skipButtonText), ui::controlStateNormal);
}

void OnboardingViewController::setupNavigationView() {
    if (!layer()->needsNavigationBar()) {
        if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
        return;
    }
    initFakeNavigationBar(kNavigationBarHeight, std::nullopt, true);
    if (fakeNavigationBar) ui::setSharedElementId(*fakeNavigationBar, "fakeNavigationBar");
    configureNavigationBarBackButton();
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    initLeftContainer(
        [weak] {
            if (const auto screen = std::static_pointer_cast<OnboardingViewController>(weak.lock())) screen->goBack();
        },
        false, {navBarBackBtn}, 10);
    initTitlePlatformImage();
    initTitleContainer(nullptr, false, titlePlatformImage, false);
    // The logo is a little wider than the title's container; it overhangs both sides alike.
    if (fakeTitleContainer && titlePlatformImage) {
        const ui::Size logo = titlePlatformImage->frame().size;
        const ui::Size room = fakeTitleContainer->bounds().size;
        titlePlatformImage->setFrame({(room.width - logo.width) / 2, 0, logo.width, logo.height});
    }
}

void OnboardingViewController::configureNavigationBarBackButton() {
    navBarBackBtn = ui::View::make<ui::Button>(ui::Rect{0, 0, 50, 44});
    ThemeBindings::_setImage(*navBarBackBtn, std::string(ProfileControllerTheme::backButtonImage), ui::controlStateNormal);
    ThemeBindings::set_tintColor(*navBarBackBtn, std::string(ProfileControllerTheme::backButtonTextColor));
    navBarBackBtn->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::left);
    navBarBackBtn->setAlpha(0);
    ui::setSharedElementId(*navBarBackBtn, "cityLabel");
}

void OnboardingViewController::initTitlePlatformImage() {
    const ui::Float margin = DeviceClass::screen() == DeviceTypes::iphone5 ? 200 : 220;
    const ui::Float barWidth = fakeNavigationBar ? fakeNavigationBar->frame().width() : view().bounds().width();
    titlePlatformImage = ui::View::make<ui::ImageView>(ui::Rect{0, 0, std::max<ui::Float>(0, barWidth - margin), 40});
    titlePlatformImage->setContentMode(ui::ContentMode::scaleAspectFit);
    const std::weak_ptr<ui::ImageView> weakLogo = titlePlatformImage;
    titlePlatformImage->setImage(ResourceManager::shared().UIImageBy(
        ThemeManager::retailerLogoImage, true, [weakLogo](bool success, const std::shared_ptr<const ui::Image>&) {
            const auto logo = weakLogo.lock();
            if (success || !logo) return;
            // Not in the themes: the platform's own logo address, when it has one.
            const auto address = Manager::defaultsGetString(std::string(Platform::Images::K_Logo_Url),
                                                            DataStorageIdentificators::platform, false);
            if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0) return;
            ImageViewExtensions::LoadOptions options;
            options.showPreloader = true;
            options.placeholderImage = Utilities::getImage("kartova_logo");
            ImageViewExtensions::loadImage(logo, address, options);
        }));
    ui::setSharedElementId(*titlePlatformImage, CustomizationLayer::current()->checkReversedNavigationBarItems() ? "cityLabel" : "platformButton");
}

// --- Paging --------------------------------------------------------------------------------

std::optional<long> OnboardingViewController::indexOf(const ui::ViewController& page) {
    const auto& pages = onboardingVCs();
    const auto found = std::find_if(pages.begin(), pages.end(), [&page](const auto& p) { return p.get() == &page; });
    if (found == pages.end()) return std::nullopt;
    return static_cast<long>(found - pages.begin());
}

std::optional<long> OnboardingViewController::currentIndex() const {
    if (!pageController || pageController->viewControllers().empty()) return std::nullopt;
    return const_cast<OnboardingViewController*>(this)->indexOf(*pageController->viewControllers().front());
}

void OnboardingViewController::updatePageIndex(ui::ViewController* page) {
    if (!page && pageController && !pageController->viewControllers().empty()) page = pageController->viewControllers().front().get();
    if (!page) return;
    const auto index = indexOf(*page);
    if (!index) return;
    pageControl->setCurrentPage(*index);
    const bool last = Utilities::isRTL() ? *index == 0 : *index == numberOfItems - 1;
    setButtonState(last ? OnboardingNextButtonState::continueToShelf : OnboardingNextButtonState::nextPage);
    setNextButtonAcceptsTouches(true);
}

void OnboardingViewController::setNextButtonAcceptsTouches(bool accepts) {
    if (nextButton) nextButton->setUserInteractionEnabled(accepts);
}

void OnboardingViewController::applyBackButtonRule() {
    if (navBarBackBtn) navBarBackBtn->setAlpha(pageControl->currentPage() < 1 ? 0 : 1);
}

void OnboardingViewController::nextButtonPressed() {
    switch (buttonState_) {
        case OnboardingNextButtonState::nextPage:
            if (Utilities::isRTL()) {
                scrollToPreviousViewController();
            } else {
                scrollToNextViewController();
            }
            break;
        case OnboardingNextButtonState::continueToShelf: segueToShelf(); break;
        case OnboardingNextButtonState::none: break;
    }
}

void OnboardingViewController::skipButtonPressed() { segueToShelf(); }

void OnboardingViewController::goBack() {
    if (Utilities::isRTL()) {
        scrollToNextViewController();
    } else {
        scrollToPreviousViewController();
    }
}

void OnboardingViewController::scrollToNextViewController() {
    if (!pageController || pageController->viewControllers().empty()) return;
    const auto current = pageController->viewControllers().front();
    if (const auto target = viewControllerAfter(*pageController, *current)) scrollToViewController(target, PagerDirection::forward);
}

void OnboardingViewController::scrollToPreviousViewController() {
    if (!pageController || pageController->viewControllers().empty()) return;
    const auto current = pageController->viewControllers().front();
    if (const auto target = viewControllerBefore(*pageController, *current)) scrollToViewController(target, PagerDirection::reverse);
}

void OnboardingViewController::scrollToViewController(long index) {
    const auto current = currentIndex();
    const auto& pages = onboardingVCs();
    if (!current || index < 0 || index >= static_cast<long>(pages.size())) return;
    scrollToViewController(pages[static_cast<std::size_t>(index)], *current > index ? PagerDirection::reverse : PagerDirection::forward);
}

void OnboardingViewController::scrollToViewController(const std::shared_ptr<ui::ViewController>& target, PagerDirection direction) {
    if (!pageController || !target || pageController->isTransitioning()) return;
    setNextButtonAcceptsTouches(false);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    pageController->setViewControllers({target}, direction, true, [weak](bool finished) {
        const auto screen = std::static_pointer_cast<OnboardingViewController>(weak.lock());
        if (!finished || !screen) return;
        screen->updatePageIndex();
        screen->applyBackButtonRule();
    });
}

void OnboardingViewController::pageControlValueChanged() {
    const auto current = currentIndex();
    if (current && pageControl->currentPage() != *current) scrollToViewController(pageControl->currentPage());
}

std::shared_ptr<ui::ViewController> OnboardingViewController::viewControllerBefore(ui::PageViewController&,
                                                                                   ui::ViewController& current) {
    const auto index = indexOf(current);
    if (!index) return nullptr;
    updatePageIndex(&current);
    const long target = *index - 1;
    if (target < 0) return nullptr;
    return onboardingVCs()[static_cast<std::size_t>(target)];
}

std::shared_ptr<ui::ViewController> OnboardingViewController::viewControllerAfter(ui::PageViewController&,
                                                                                  ui::ViewController& current) {
    const auto index = indexOf(current);
    if (!index) return nullptr;
    updatePageIndex(&current);
    const long target = *index + 1;
    if (target >= static_cast<long>(onboardingVCs().size())) return nullptr;
    return onboardingVCs()[static_cast<std::size_t>(target)];
}

std::optional<long> OnboardingViewController::presentationCount(ui::PageViewController&) { return numberOfItems; }

void OnboardingViewController::willTransitionTo(ui::PageViewController&, const std::vector<std::shared_ptr<ui::ViewController>>&) {
    setNextButtonAcceptsTouches(false);
}

void OnboardingViewController::didFinishAnimating(ui::PageViewController&, bool, const std::vector<std::shared_ptr<ui::ViewController>>&,
                                                  bool) {
    updatePageIndex();
    applyBackButtonRule();
}

// --- The end -------------------------------------------------------------------------------

void OnboardingViewController::segueToShelf() {
    if (ending_) return;
    ending_ = true;
    if (nextButton) nextButton->showLoading(true, false);
    for (const auto& page : onboardingVCs()) {
        if (auto* video = dynamic_cast<VideoPageViewController*>(page.get())) video->resetVideo();
    }
    Manager::defaultsSave(Json(true), K_Defaults(), DataStorageIdentificators::staticData);
    if (needToDismiss) {
        dismiss(true);
        return;
    }
    if (const auto launch = CustomizationLayer::current()->launchManager()) {
        launch->setCurrentAppState(LaunchManagerProtocol::LaunchState::onboarding);
        launch->openApp();
    }
}

}  // namespace kartova

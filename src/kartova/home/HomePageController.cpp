#include "kartova/home/HomePageController.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/StatusEvents.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/elements/widgets/EdgeView.hpp"
#include "kartova/elements/widgets/StagedProgressButton.hpp"
#include "kartova/home/HomePageCustomizationLayer.hpp"
#include "kartova/home/HomePageViewModel.hpp"
#include "kartova/home/cells/HomeCells.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/NavigationItem.hpp"
#include "ui/controls/BarButtonItem.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/app/Application.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layers/Path.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kartova {
namespace {

// The shelf behind the page is built in a turn of its own once the page is up and the
// catalogue ready, so that the go-shopping tap only brings it forward.
void buildShelfBehindHomePageLater(std::weak_ptr<ui::ViewController> page) {
    dispatch::MainQueue::shared().async([page = std::move(page)] {
        if (page.lock()) CustomizationLayer::current()->kartovaService().cacheShelfViewController();
    });
}

constexpr int kHomePageControllerArrowTag1 = 1;
constexpr int kHomePageControllerArrowTag2 = 2;

std::shared_ptr<DefaultDataBaseManager> homePageControllerDatabase() {
    const auto layer = CustomizationLayer::current();
    return layer ? layer->dataBaseManager() : nullptr;
}

}  // namespace

HomePageController::HomePageController() : locationManager_(std::make_unique<location::LocationManager>()) {
    user = Manager::DBGetCurrentUser(false);
    const auto layer = DefaultHomePageCustomizationLayer::current();
    homePageViewModel_ = layer ? layer->viewModel() : nullptr;
    // Without the generic home layer (a retailer's own), the screen keeps a view model of its own.
    if (!homePageViewModel_) homePageViewModel_ = std::make_shared<HomePageViewModel>();
}

HomePageController::~HomePageController() {
    pauseBannerTimers();
    if (collectionView) {
        collectionView->setDelegate(nullptr);
        collectionView->setDataSource(nullptr);
    }
    if (elementsSubscription_) elementsSubscription_->dispose();
    if (serviceSubscription_) serviceSubscription_->dispose();
}

ui::Float HomePageController::sectionHeight(SectionTypes type, ui::Float width) {
    switch (type) {
        case SectionTypes::banners: return width / 1.285;
        case SectionTypes::share:
        case SectionTypes::externalUrl: return width / 3.15;
        case SectionTypes::shelf: return 428;
        case SectionTypes::store: return width / 2.35;
        case SectionTypes::orders: return width;
        case SectionTypes::timeSlots: return 98;
        case SectionTypes::videoBanners: return width * 9 * 0.0625;
        case SectionTypes::greetings: return 30;
        case SectionTypes::maintenance: return 34;
        default: return 0.1;
    }
}

// --- View life cycle ------------------------------------------------------------------------------

void HomePageController::viewDidLoad() {
    if (const auto layer = DefaultHomePageCustomizationLayer::current()) {
        layer->setHomePageController(std::static_pointer_cast<HomePageController>(shared_from_this()));
    }
    KovaViewController::viewDidLoad();
    view().setBackgroundColor(ui::Color::white());
    setupNavigationView();
    setupLayout();
    setupGoShoppingButton();
    setupCollectionView();
    locationManager_->setDelegate(std::static_pointer_cast<HomePageController>(shared_from_this()));
    setShouldRecieveMaintenanceModeNotifications(true);
    for (const auto& receiver : KovaEventManager::current()->delegates()) {
        receiver->sendScreenName(Json{{"screenName", "Homepage screen"}});
    }
    setupObservables();
}

void HomePageController::viewWillAppear(bool animated) {
    KovaViewController::viewWillAppear(animated);
    // The base puts a lone right item back on the right.
    placeMirroredRightItem();
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // Progress may be posted from the catalogue's worker threads; it is handled on main only.
    progressObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        DefaultDataBaseManager::DataBaseProgressUpdated, nullptr, &dispatch::MainQueue::shared(),
        [weak](const foundation::Notification& notification) {
            if (const auto self = std::static_pointer_cast<HomePageController>(weak.lock())) {
                self->didReciveDataBaseUpdate(notification);
            }
        });
    homePageViewModel_->fetchHomePageElements();
    if (collectionView) hideScrollIndicatorArrows();
}

void HomePageController::viewDidAppear(bool animated) {
    KovaViewController::viewDidAppear(animated);
    if (!Manager::defaultsGetBool(kScrollIndicatorShowedKey, DataStorageIdentificators::data, false)) {
        initScrollIndicatorWithAnimation();
    }
    KovaEventManager::current()->homepageEnter();
    const auto database = homePageControllerDatabase();
    if (goShoppingView && database && database->isDataBaseUpdated) {
        enableGoShoopingButton();
        buildShelfBehindHomePageLater(weak_from_this());
    }
    // Banners on screen step again.
    if (collectionView) {
        for (auto* cell : collectionView->visibleCells()) {
            if (auto* banner = dynamic_cast<BannerPromoCell*>(cell)) banner->resumeAutoScroll();
        }
    }
}

void HomePageController::viewWillDisappear(bool animated) {
    KovaViewController::viewWillDisappear(animated);
    ui::BannerPresenter::shared().hide(true);
}

void HomePageController::viewDidDisappear(bool animated) {
    KovaViewController::viewDidDisappear(animated);
    // A page that is not shown keeps no timer running.
    pauseBannerTimers();
    KovaEventManager::current()->homepageExit();
}

void HomePageController::deinitNotifications() {
    KovaViewController::deinitNotifications();
    progressObserver_.remove();
}

void HomePageController::viewDidLayoutSubviews() {
    KovaViewController::viewDidLayoutSubviews();
    // A new frame (another status bar, a rotation) moves the button and the list only.
    setupGoShoppingButton();
    setupCollectionView();
}

ui::StatusBarStyle HomePageController::preferredStatusBarStyle() const {
    return ThemeManager::getStatusBarStyle(keys::theme::HomePage::statusBarColorPath);
}

void HomePageController::pauseBannerTimers() {
    if (!collectionView) return;
    for (auto* cell : collectionView->visibleCells()) {
        if (auto* banner = dynamic_cast<BannerPromoCell*>(cell)) banner->pauseAutoScroll();
        if (auto* video = dynamic_cast<ContentPlayCell*>(cell)) video->pause();
    }
}

void HomePageController::setupLayout() {
    if (flowLayout) return;
    flowLayout = std::make_shared<ui::CollectionViewFlowLayout>();
    flowLayout->setScrollDirection(ui::ScrollDirection::vertical);
    flowLayout->setMinimumInteritemSpacing(0);
    flowLayout->setMinimumLineSpacing(0);
    const auto width = view().bounds().width();
    flowLayout->setItemSize(ui::Size{width, width});
}

void HomePageController::setupCollectionView() {
    const auto bounds = view().bounds();
    // Under the screen's own navigation bar, which it always draws.
    const ui::Float top = statusBarHeight() + 44;
    const ui::Float buttonHeight = goShoppingView ? goShoppingView->frame().height() : 0;
    const ui::Rect frame{bounds.origin.x, top, bounds.width(), bounds.height() - top - buttonHeight};
    if (collectionView) {
        if (collectionView->frame() != frame) collectionView->setFrame(frame);
        return;
    }
    collectionView = ui::View::make<ui::CollectionView>(frame, flowLayout);
    collectionView->setBackgroundColor(ui::Color::clear());
    collectionView->setAlwaysBounceVertical(true);
    collectionView->setClipsToBounds(true);
    collectionView->setShowsVerticalScrollIndicator(false);
    collectionView->setShowsHorizontalScrollIndicator(false);
    // The list's end stops clear of the scroll hint above the button, so its last cell is seen
    // whole, neither under the arrows nor against the bar.
    collectionView->setContentInset(ui::EdgeInsets{0, 0, kListEndClearance, 0});
    collectionView->setDelegate(this);
    collectionView->setDataSource(this);
    if (goShoppingView) {
        view().insertSubviewBelow(collectionView, goShoppingEdge_ ? goShoppingEdge_.get() : goShoppingView.get());
    } else {
        view().addSubview(collectionView);
    }
    outlets().add("HomePageController", "collectionView", collectionView);
}

void HomePageController::setupObservables() {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    const auto self = [weak] { return std::static_pointer_cast<HomePageController>(weak.lock()); };
    elementsSubscription_ = homePageViewModel_->elementsSignal().observeOn(rx::QueueScheduler::main()).observe(
        rx::Observer<HomePageElementsUpdate, rx::NoError>({.value = [self](const HomePageElementsUpdate& update) {
            const auto screen = self();
            if (!screen) return;
            if (update.error) {
                // The list on screen stays as it is.
                Utilities::print("Fetching data for homepage sections: " + update.error->reason);
                return;
            }
            screen->homePageElements = update.elements;
            if (screen->sectionFilter) {
                std::erase_if(screen->homePageElements, [&screen](const HomePageElement& element) {
                    return element.sectionType != *screen->sectionFilter;
                });
            }
            if (screen->collectionView) screen->collectionView->reloadData();
        }}));
    serviceSubscription_ = homePageViewModel_->serviceSignal().observeOn(rx::QueueScheduler::main()).observe(
        rx::Observer<HomePageServiceDataUpdate, rx::NoError>({.value = [self](const HomePageServiceDataUpdate& update) {
            const auto screen = self();
            if (!screen) return;
            if (update.error) {
                Utilities::print("Fetching data for service view: " + update.error->reason);
                return;
            }
            screen->serviceElement = update.settings;
            if (screen->serviceElement) screen->serviceElement->prepareServiceItemArray();
        }}));
    homePageViewModel_->setupData(collectionView);
    homePageViewModel_->observeOrders();
}

// --- Collection view --------------------------------------------------------------------------------

long HomePageController::numberOfSections(ui::CollectionView&) {
    return static_cast<long>(homePageElements.size());
}

long HomePageController::numberOfItemsInSection(ui::CollectionView&, long) {
    return 1;
}

std::shared_ptr<ui::CollectionViewCell> HomePageController::cellForItemAt(ui::CollectionView& view,
                                                                          const ui::IndexPath& indexPath) {
    const auto& element = homePageElements.at(static_cast<std::size_t>(indexPath.section));
    const auto rawValue = std::string(toString(element.sectionType));
    switch (element.sectionType) {
        case SectionTypes::banners: {
            auto cell = std::static_pointer_cast<BannerPromoCell>(view.dequeueReusableCell(rawValue, indexPath));
            cell->delegate = this;
            cell->setupCell(element.settingsAs<HPBannerSectionSettings>());
            return cell;
        }
        case SectionTypes::share: {
            auto cell = std::static_pointer_cast<SharePromoCell>(view.dequeueReusableCell(rawValue, indexPath));
            cell->delegate = this;
            cell->setupCell(element.settingsAs<HPShareSectionSettings>());
            return cell;
        }
        case SectionTypes::shelf: {
            auto cell = std::static_pointer_cast<ShelfPromoCell>(view.dequeueReusableCell(rawValue, indexPath));
            cell->delegate = this;
            cell->setupCell(element.settingsAs<HPShelfSectionSettings>());
            return cell;
        }
        case SectionTypes::store: {
            auto cell = std::static_pointer_cast<KovaLocationCell>(view.dequeueReusableCell(rawValue, indexPath));
            cell->delegate = this;
            cell->setupCell(navigationController(), user, element.settingsAs<HPStoreSectionSettings>());
            storesCell = cell;
            return cell;
        }
        case SectionTypes::orders: {
            auto cell = std::static_pointer_cast<HomePageOrderHistoryCell>(view.dequeueReusableCell(rawValue, indexPath));
            cell->delegate = this;
            cell->setupCell(element.settingsAs<HPOrdersSectionSettings>());
            return cell;
        }
        case SectionTypes::timeSlots: {
            auto cell = std::static_pointer_cast<DeliveryOptionsCell>(view.dequeueReusableCell(rawValue, indexPath));
            cell->setupCell(element.settingsAs<HPTimeSlotsSectionSettings>());
            return cell;
        }
        case SectionTypes::videoBanners: {
            auto cell = std::static_pointer_cast<ContentPlayCell>(view.dequeueReusableCell(rawValue, indexPath));
            cell->delegate = this;
            cell->setupCell(element.settingsAs<HPVideoBannersSectionSettings>());
            contentPlayCell = cell;
            return cell;
        }
        case SectionTypes::greetings: {
            auto cell = std::static_pointer_cast<KovaGreetingsCell>(view.dequeueReusableCell(rawValue, indexPath));
            cell->delegate = this;
            cell->setupCell(element.settingsAs<HPGreetingsSectionSettings>());
            return cell;
        }
        case SectionTypes::maintenance: return view.dequeueReusableCell(rawValue, indexPath);
        case SectionTypes::externalUrl: {
            auto cell = std::static_pointer_cast<ExternalUrlPromoCell>(view.dequeueReusableCell(rawValue, indexPath));
            cell->setupCell(element.settingsAs<HPExternalUrlSectionSettings>());
            return cell;
        }
        default: return view.dequeueReusableCell(HomePageViewModel::kFallbackCellIdentifier, indexPath);
    }
}

std::optional<ui::Size> HomePageController::sizeForItemAt(ui::CollectionView&, ui::CollectionViewLayout&,
                                                          const ui::IndexPath& indexPath) {
    const auto width = view().bounds().width();
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= homePageElements.size()) {
        return ui::Size{width, 0.1};
    }
    return ui::Size{width, sectionHeight(homePageElements[static_cast<std::size_t>(indexPath.section)].sectionType, width)};
}

std::optional<ui::EdgeInsets> HomePageController::insetForSectionAt(ui::CollectionView&, ui::CollectionViewLayout&,
                                                                    long section) {
    if (section == 0) return ui::EdgeInsets{0, 0, 0, 0};
    return ui::EdgeInsets{4, 0, 4, 0};
}

void HomePageController::didSelectItemAt(ui::CollectionView& view, const ui::IndexPath& indexPath) {
    auto* cell = dynamic_cast<KovaPromoCell*>(view.cellForItem(indexPath));
    if (cell && !isHomeCatalogueReady()) cell->startLoading();
}

void HomePageController::willDisplayCell(ui::CollectionView&, ui::CollectionViewCell& cell, const ui::IndexPath&) {
    if (auto* banner = dynamic_cast<BannerPromoCell*>(&cell)) banner->resumeAutoScroll();
    if (auto* video = dynamic_cast<ContentPlayCell*>(&cell)) {
        // The video starts a moment after its cell comes on screen, if it is still there.
        std::weak_ptr<ContentPlayCell> weak = std::static_pointer_cast<ContentPlayCell>(video->shared_from_this());
        Utilities::delay(0.2, [weak] {
            if (const auto cell = weak.lock()) cell->play();
        });
    }
}

void HomePageController::didEndDisplayingCell(ui::CollectionView&, ui::CollectionViewCell& cell, const ui::IndexPath&) {
    // A banner off screen does not step.
    if (auto* banner = dynamic_cast<BannerPromoCell*>(&cell)) banner->pauseAutoScroll();
    if (auto* video = dynamic_cast<ContentPlayCell*>(&cell)) video->pause();
}

void HomePageController::locationManagerDidChangeAuthorization(location::LocationManager&,
                                                               location::AuthorizationStatus status) {
    if (status != location::AuthorizationStatus::authorizedAlways &&
        status != location::AuthorizationStatus::authorizedWhenInUse) {
        return;
    }
    if (const auto cell = storesCell.lock()) cell->loadMap();
}

std::vector<std::string> HomePageController::homePageElementIds() const {
    std::vector<std::string> ids;
    for (const auto& element : homePageElements) ids.push_back(element.id);
    return ids;
}

void HomePageController::scrollToElement(std::size_t index) {
    if (!collectionView || index >= homePageElements.size()) return;
    collectionView->scrollToItem(ui::IndexPath(0, static_cast<long>(index)), ui::scrollPositionCenteredVertically, true);
}

// --- Strip analytics ----------------------------------------------------------------------------------

std::vector<HomePageItem> HomePageController::homePageItems() const {
    std::vector<HomePageItem> items{HomePageItem::header};
    if (dynamic_cast<HomePageServiceView*>(ui::BannerPresenter::shared().current())) items.push_back(HomePageItem::subHeader);
    for (const auto& element : homePageElements) {
        if (const auto item = homePageItemFromSectionType(element.sectionType)) items.push_back(*item);
    }
    items.push_back(HomePageItem::footer);
    return items;
}

void HomePageController::reportStripItemEvent(StripItemEvent::EventAction action, HomePageItem item,
                                              long positionInStrip) {
    const auto items = homePageItems();
    const auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end()) return;
    StripItemEvent event(action, StripItemEvent::EventParams(item, found - items.begin(), positionInStrip),
                         KovaEventInfo::make(AnalyticsEvent::Screen::homepage));
    KovaEventManager::current()->reportEvent(event);
}

void HomePageController::homeCell(ui::CollectionViewCell& cell, long didSelectItemAt) {
    if (!collectionView) return;
    const auto indexPath = collectionView->indexPathForCell(cell);
    if (!indexPath || indexPath->section < 0 || static_cast<std::size_t>(indexPath->section) >= homePageElements.size()) {
        return;
    }
    const auto section = static_cast<std::size_t>(indexPath->section);
    const auto item = homePageItemFromSectionType(homePageElements[section].sectionType);
    if (!item) return;
    // The tapped section's own place on the page: every reported entry before it counts, so two
    // sections of one kind report two places.
    const auto items = homePageItems();
    const bool menuShown = items.size() > 1 && items[1] == HomePageItem::subHeader;
    long position = menuShown ? 2 : 1;
    for (std::size_t i = 0; i < section; ++i) {
        if (homePageItemFromSectionType(homePageElements[i].sectionType)) ++position;
    }
    StripItemEvent event(StripItemEvent::EventAction::click, StripItemEvent::EventParams(*item, position, didSelectItemAt),
                         KovaEventInfo::make(AnalyticsEvent::Screen::homepage));
    KovaEventManager::current()->reportEvent(event);
}

// --- Go shopping ------------------------------------------------------------------------------------------

void HomePageController::setupGoShoppingButton() {
    const auto bounds = view().bounds();
    const auto height = kGoShoppingHeightRatio * bounds.height();
    const ui::Rect frame{0, bounds.height() - height, bounds.width(), height};
    if (!goShoppingView) {
        using Text = keys::text::HomePage;
        using Theme = keys::theme::HomePage;
        auto& resources = ResourceManager::shared();
        goShoppingView = ui::View::make<StagedProgressButton>(frame);
        goShoppingView->configure({{0.0f, resources.LocalizedStringBy(Text::buttonText0)},
                                   {0.334f, resources.LocalizedStringBy(Text::buttonText30)},
                                   {0.667f, resources.LocalizedStringBy(Text::buttonText60)},
                                   {1.0f, resources.LocalizedStringBy(Text::shoppingViewTitle)}});
        ThemeBindings::_setTitle(*goShoppingView, std::string(Text::loadingTitle), ui::controlStateNormal);
        ThemeBindings::setS_backgroundColor(*goShoppingView, std::string(Theme::goShoppingViewDisabledBackgroundColor));
        goShoppingView->setUserInteractionEnabled(false);
        ThemeBindings::set_font(goShoppingView->titleLabel(), std::string(Theme::goShoppingViewTitleTextFont));
        ThemeBindings::_setTitleColor(*goShoppingView, std::string(Theme::goShoppingViewTitleTextColor), ui::controlStateNormal);
        std::weak_ptr<ui::ViewController> weak = weak_from_this();
        goShoppingView->addTarget(
            this,
            [weak](ui::Control&) {
                if (const auto self = std::static_pointer_cast<HomePageController>(weak.lock())) self->goShopping();
            },
            ui::touchUpInside);
        if (DeviceClass::screen() == DeviceTypes::iphoneX) {
            goShoppingView->setTitleEdgeInsets(ui::EdgeInsets{0, 0, 24, 0});
        }
        goShoppingView->changeProgressColor(resources.UIColorBy(Theme::progressBarColor));
        const auto database = homePageControllerDatabase();
        if (database && database->dbState.load() != DefaultDataBaseManager::DataBaseState::prepared) {
            // A download that began before this screen shows where it is.
            goShoppingView->changeProgress(std::min(database->previousProgress, 1.0f), false);
        }
        LoaderEvent start(KovaEventInfo::make(AnalyticsEvent::Screen::homepage),
                          {LoaderEvent::Kind::progressBar, LoaderEvent::State::start});
        reportLoadingEvent(start);
        ui::setTransitionModifiers(*goShoppingView,
                                   {ui::TransitionModifier::translate(0, height), ui::TransitionModifier::duration(0.3),
                                    ui::TransitionModifier::forceNonFade(), ui::TransitionModifier::zPosition(0)});
        // A soft edge above the button, cast by a clear view under it (the button clips what it
        // draws to its bounds): the page's cards scroll under it, and a card it covers reads as
        // passing beneath it rather than cut off.
        goShoppingEdge_ = ui::View::make<EdgeView>(frame);
        goShoppingEdge_->layer().setShadowPath(ui::Path::rect(goShoppingEdge_->bounds()));
        goShoppingEdge_->setBackgroundColor(ui::Color::clear());
        goShoppingEdge_->setUserInteractionEnabled(false);
        goShoppingEdge_->layer().setShadowColor(ui::Color::black());
        goShoppingEdge_->layer().setShadowOffset({0, -1});
        goShoppingEdge_->layer().setShadowRadius(4);
        goShoppingEdge_->layer().setShadowOpacity(0.18);
        ui::setTransitionModifiers(*goShoppingEdge_,
                                   {ui::TransitionModifier::translate(0, height), ui::TransitionModifier::duration(0.3),
                                    ui::TransitionModifier::forceNonFade(), ui::TransitionModifier::zPosition(0)});
        view().addSubview(goShoppingEdge_);
        view().addSubview(goShoppingView);
        outlets().add("HomePageController", "goShoppingView", goShoppingView);
    }
    if (goShoppingView->frame() != frame) goShoppingView->setFrame(frame);
    if (goShoppingEdge_ && goShoppingEdge_->frame() != frame) {
        goShoppingEdge_->setFrame(frame);
        // Clear itself, it casts the shadow of the button's shape.
        goShoppingEdge_->layer().setShadowPath(ui::Path::rect(goShoppingEdge_->bounds()));
    }
}

void HomePageController::didReciveDataBaseUpdate(const foundation::Notification& notification) {
    const auto& info = notification.userInfo();
    if (!info.is_object() || !info.contains("progress") || !info["progress"].is_number()) return;
    const auto progress = info["progress"].get<float>();
    if (progress <= previousDBProgress) return;
    if (goShoppingView) goShoppingView->changeProgress(std::min(progress, 1.0f), true);
    previousDBProgress = progress;
}

void HomePageController::databaseReady() {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    dispatch::runOnMain([weak] {
        const auto self = std::static_pointer_cast<HomePageController>(weak.lock());
        if (!self) return;
        self->previousDBProgress = 0;
        if (self->goShoppingView) self->goShoppingView->changeProgress(1.0f, true);
        self->enableGoShoopingButton();
        buildShelfBehindHomePageLater(self);
        LoaderEvent finish(KovaEventInfo::make(AnalyticsEvent::Screen::homepage),
                           {LoaderEvent::Kind::progressBar, LoaderEvent::State::finish});
        self->reportLoadingEvent(finish);
    });
}

void HomePageController::enableGoShoopingButton() {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    dispatch::runOnMain([weak] {
        const auto self = std::static_pointer_cast<HomePageController>(weak.lock());
        if (!self || !self->goShoppingView) return;
        auto button = self->goShoppingView;
        auto& resources = ResourceManager::shared();
        ThemeBindings::setS_backgroundColor(*button, std::nullopt);
        ThemeBindings::_setTitle(*button, std::nullopt, ui::controlStateNormal);
        button->changeTitle(resources.LocalizedStringBy(keys::text::HomePage::shoppingViewTitle),
                            resources.UIColorBy(keys::theme::HomePage::goShoppingViewBackgroundColor), true,
                            [button] {
                                button->setUserInteractionEnabled(true);
                                button->dispose();
                                button->finishDownloading();
                            });
    });
    ContinueButtonEvent active(ContinueButtonEvent::Status::active, KovaEventInfo::make());
    KovaEventManager::current()->reportEvent(active);
}

void HomePageController::goShopping() {
    if (!isHomeCatalogueReady()) return;
    if (auto* navigation = navigationController()) {
        ui::setSharedElementTransitionEnabled(*navigation, true);
        ui::sharedElementTransition(*navigation).navigationAnimationType = ui::TransitionAnimationType::fade();
    }
    CustomizationLayer::current()->kartovaService().showSmartShelf(true);
    if (auto* navigation = navigationController()) {
        if (navigation->topViewController() == this) navigation->popViewController(true);
    }
    KovaEventManager::current()->goShoppingButton();
    ContinueButtonEvent clicked(ContinueButtonEvent::Status::clicked, KovaEventInfo::make(AnalyticsEvent::Screen::homepage));
    KovaEventManager::current()->reportEvent(clicked);
    reportStripItemEvent(StripItemEvent::EventAction::click, HomePageItem::footer, 0);
}

// --- Navigation bar and service menu --------------------------------------------------------------------

void HomePageController::setupNavigationView() {
    initFakeNavigationBar(44, std::nullopt, true);
    initTitlePlatformImage();
    initTitleContainer(nullptr, true, titlePlatformImage, true);
    const auto layer = DefaultHomePageCustomizationLayer::current();
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    const auto screen = [weak] { return std::static_pointer_cast<HomePageController>(weak.lock()); };
    leftNavigationItemView = layer ? layer->getCustomLeftViewForNavBar() : nullptr;
    // The layer's left view leads the bar and its right view trails it: right to left they trade
    // ends, and a back-style left view points back the reading way.
    const bool hasLeftView = leftNavigationItemView && !dynamic_cast<EmptyView*>(leftNavigationItemView.get());
    if (hasLeftView) {
        initLeadingContainer(
            [screen] {
                if (const auto self = screen()) self->leftNavBarItemAction();
            },
            true, leftNavigationItemView, 10);
    } else {
        navigationItem().setHidesBackButton(true, false);
    }
    if (rightItemMirrored_ && !fakeLeftContainer) navigationItem().setLeftBarButtonItems({});
    rightItemMirrored_ = false;
    rightNavigationItemView = layer ? layer->getCustomRightViewForNavBar() : nullptr;
    if (rightNavigationItemView) {
        const auto rightAction = [screen] {
            if (const auto self = screen()) self->rightNavBarItemAction();
        };
        if (hasLeftView) {
            initTrailingContainer(rightAction, true, rightNavigationItemView, 10);
        } else {
            initRightContainer(rightAction, true, {rightNavigationItemView}, 10);
            // With nothing at the left, the one side view reads from the far end of the line in a
            // right-to-left language, as a system bar would place it: it takes the left end.
            if (Utilities::isRTL() && !fakeLeftContainer) mirrorRightContainer();
        }
    }
}

void HomePageController::mirrorRightContainer() {
    if (!fakeRightContainer) return;
    const auto barWidth = fakeNavigationBar ? fakeNavigationBar->frame().width() : view().bounds().width();
    // The container moves so that what it shows takes the mirrored place on the bar; the side
    // view keeps the frame its layer gave it.
    auto frame = fakeRightContainer->frame();
    ui::Float from = frame.width();
    ui::Float to = 0;
    for (const auto& inner : fakeRightContainer->subviews()) {
        from = std::min(from, inner->frame().minX());
        to = std::max(to, inner->frame().maxX());
    }
    if (to < from) {
        from = 0;
        to = frame.width();
    }
    frame.origin.x = barWidth - (frame.origin.x + to) - from;
    fakeRightContainer->setFrame(frame);
    // The bar places its items by their side: the tap window goes with the picture to the left.
    rightItemMirrored_ = true;
    placeMirroredRightItem();
}

void HomePageController::placeMirroredRightItem() {
    if (!rightItemMirrored_ || !rightButtonWindow) return;
    navigationItem().setRightBarButtonItems({});
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(rightButtonWindow));
}

void HomePageController::initTitlePlatformImage() {
    const auto barWidth = fakeNavigationBar ? fakeNavigationBar->frame().width() : view().bounds().width();
    const auto width = barWidth - (DeviceClass::screen() == DeviceTypes::iphone5 ? 200 : 220);
    titlePlatformImage = ui::View::make<ui::ImageView>(ui::Rect{0, 0, width, 40});
    titlePlatformImage->setContentMode(ui::ContentMode::scaleAspectFit);
    std::weak_ptr<ui::ImageView> weakLogo = titlePlatformImage;
    titlePlatformImage->setImage(ResourceManager::shared().UIImageBy(
        ThemeManager::retailerLogoImage, true, [weakLogo](bool success, std::shared_ptr<const ui::Image>) {
            if (success) return;
            const auto logo = weakLogo.lock();
            const auto url = Manager::defaultsGetString(Platform::Images::K_Logo_Url, DataStorageIdentificators::platform,
                                                        false);
            if (!logo || url.empty()) return;
            ImageViewExtensions::LoadOptions options;
            options.showPreloader = true;
            options.placeholderImage = Utilities::getImage("kartova_logo");
            ImageViewExtensions::loadImage(logo, url, options);
        }));
    const auto layer = CustomizationLayer::current();
    ui::setSharedElementId(*titlePlatformImage,
                           layer && layer->checkReversedNavigationBarItems() ? "cityLabel" : "platformButton");
}

void HomePageController::leftNavBarItemAction() {
    if (const auto layer = DefaultHomePageCustomizationLayer::current()) layer->performCustomActionOnLeftViewTapped(*this, {});
}

void HomePageController::rightNavBarItemAction() {
    reportStripItemEvent(StripItemEvent::EventAction::click, HomePageItem::header, 0);
    if (!serviceElement) return;
    if (const auto layer = DefaultHomePageCustomizationLayer::current()) {
        layer->performCustomActionOnRightViewTapped(*this, {{"data", serviceElement}});
    }
}

long HomePageController::serviceItemsCount() const {
    return serviceElement ? static_cast<long>(serviceElement->serviceItemArray.size()) : 0;
}

std::shared_ptr<ui::CollectionViewCell> HomePageController::serviceView(ui::CollectionView& view,
                                                                        const ui::IndexPath& indexPath) {
    auto cell = view.dequeueReusableCell(HomePageServiceViewCell::kReuseIdentifier, indexPath);
    auto* entry = dynamic_cast<HomePageServiceViewCell*>(cell.get());
    if (!entry || !serviceElement || indexPath.item >= serviceItemsCount()) return cell;
    const auto& item = serviceElement->serviceItemArray[static_cast<std::size_t>(indexPath.item)];
    auto& resources = ResourceManager::shared();
    entry->serviceImage->setImage(resources.UIImageBy(item.imageKey, false));
    ThemeBindings::set_text(*entry->titleLabel, item.titleKey);
    entry->titleLabel->setAccessibilityIdentifier(item.identifier);
    return cell;
}

void HomePageController::serviceView(long didSelectItemAt) {
    if (!serviceElement || didSelectItemAt < 0 || didSelectItemAt >= serviceItemsCount()) return;
    const auto& item = serviceElement->serviceItemArray[static_cast<std::size_t>(didSelectItemAt)];
    const auto data = item.data.value_or("");
    if (data.empty()) return;
    std::string url;
    switch (item.type) {
        case HPServiceType::url:
        case HPServiceType::report: url = data; break;
        case HPServiceType::call: {
            std::string digits;
            for (const char c : data)
                if (std::isdigit(static_cast<unsigned char>(c)) || c == '+') digits.push_back(c);
            url = "tel:" + digits;
            break;
        }
        case HPServiceType::email: url = "mailto:" + data; break;
    }
    ui::BannerPresenter::shared().hide(true);
    ui::Application::shared().openURL(url);
}

// --- Scroll hint -----------------------------------------------------------------------------------------

void HomePageController::initScrollIndicatorWithAnimation() {
    if (!scrollIndicatorView) {
        const ui::Float width = 70.0 / 3.0;
        const auto listWidth = collectionView ? collectionView->frame().width() : view().bounds().width();
        const auto buttonY = goShoppingView ? goShoppingView->frame().origin.y : view().bounds().height();
        scrollIndicatorView = ui::View::make<ui::View>(ui::Rect{listWidth - 16 - width, buttonY - 16 - 28, width, 28});
        scrollIndicatorView->setBackgroundColor(ui::Color::clear());
        view().addSubview(scrollIndicatorView);
        for (const auto& [tag, y] : {std::pair{kHomePageControllerArrowTag1, 0.0}, std::pair{kHomePageControllerArrowTag2, 14.0}}) {
            auto arrow = ui::View::make<ui::ImageView>(ui::Rect{0, y, width, 14});
            arrow->setImage(Utilities::getImage("ScrollArrow"));
            arrow->setAlpha(0);
            arrow->layer().setShadowColor(ui::Color::black());
            arrow->layer().setShadowOffset(ui::Size{0, 1});
            arrow->layer().setShadowOpacity(0.5);
            arrow->setTag(tag);
            scrollIndicatorView->addSubview(arrow);
        }
    }
    hideScrollIndicatorArrows();
    // The arrows blink, the lower half a second behind the upper.
    for (const auto& [tag, delay] : {std::pair{kHomePageControllerArrowTag1, 1.0}, std::pair{kHomePageControllerArrowTag2, 1.5}}) {
        auto arrow = scrollIndicatorView->viewWithTag(tag);
        if (!arrow) return;
        ui::View::animate(1.0, delay, ui::animationRepeat | ui::animationAutoreverse,
                          [arrow] { arrow->setAlpha(arrow->alpha() == 0 ? 1 : 0); });
    }
}

void HomePageController::hideScrollIndicatorArrows() {
    if (!scrollIndicatorView) return;
    for (const auto& arrow : scrollIndicatorView->subviews()) arrow->setAlpha(0);
}

void HomePageController::scrollIndicatorStopAnimation() {
    Manager::defaultsSave(true, kScrollIndicatorShowedKey, DataStorageIdentificators::data);
    const auto hint = scrollIndicatorView;
    if (!hint) return;
    ui::View::animate(0.5, [hint] { hint->setAlpha(0); }, [hint](bool) {
        hint->setHidden(true);
        hint->layer().removeAllAnimations();
        for (const auto& arrow : hint->subviews()) arrow->layer().removeAllAnimations();
    });
}

void HomePageController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (!scrollIndicatorView || scrollIndicatorView->isHidden()) return;
    if (scrollView.contentOffset().y > scrollView.frame().width() / 2) scrollIndicatorStopAnimation();
}

void HomePageController::scrollViewWillBeginDragging(ui::ScrollView&) {
    ui::BannerPresenter::shared().hide(true);
}

}  // namespace kartova

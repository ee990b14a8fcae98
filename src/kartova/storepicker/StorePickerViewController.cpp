#include "kartova/storepicker/StorePickerViewController.hpp"

#include "kartova/storepicker/StorePickerClusterViews.hpp"

#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/PlatformId.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/util/ViewExtensions.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/keys/ThemeKeysStoreMap.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/storepicker/KovaStorePickerMapHandler.hpp"
#include "kartova/storepicker/SegmentItem.hpp"
#include "kartova/storepicker/StorePickerCustomizationLayer.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "maps/ClusterManager.hpp"
#include "maps/MapView.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/ActivityIndicatorView.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/VisualEffectView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/views/PropertyAnimator.hpp"

#include <algorithm>

namespace kartova {

using PickerKeys = keys::theme::AppleMapsWithShops;

namespace {
ui::Float closedListY() {
    const ui::Float height = ui::Screen::main().bounds().size.height;
    return height - 60 - (Utilities::checkIphoneX() ? 20 : 0);
}
}  // namespace

StorePickerViewController::StorePickerViewController() : minSizePositionY(closedListY()) {
    gesture = std::make_shared<ui::TapGestureRecognizer>();
    mapViewPanGesture = std::make_shared<ui::PanGestureRecognizer>();
}

StorePickerViewController::~StorePickerViewController() = default;

std::shared_ptr<StorePickerViewController> StorePickerViewController::self() {
    return std::static_pointer_cast<StorePickerViewController>(shared_from_this());
}

bool StorePickerViewController::isMerivaneVariant() { return PlatformApplicationId() == rawValue(PlatformId::merivane); }

void StorePickerViewController::setIsEditable(bool editable) {
    isEditable_ = editable;
    if (descViewDrawer) descViewDrawer->isUserInteractionEnabled = editable;
}

std::optional<Store> StorePickerViewController::nearestShop() const {
    std::lock_guard lock(stateMutex_);
    return nearestShop_;
}

void StorePickerViewController::setNearestShop(std::optional<Store> store) {
    std::lock_guard lock(stateMutex_);
    nearestShop_ = std::move(store);
}

std::vector<std::shared_ptr<ShopAnnotation>> StorePickerViewController::annotationsArray() const {
    std::lock_guard lock(stateMutex_);
    return annotations_;
}

std::shared_ptr<ShopAnnotation> StorePickerViewController::currentSelShop() const {
    std::lock_guard lock(stateMutex_);
    return currentSelShop_;
}

ui::StatusBarStyle StorePickerViewController::preferredStatusBarStyle() const {
    return ThemeManager::getStatusBarStyle(ProfileControllerTheme::statusBarColorPath);
}

// ---- Building ---------------------------------------------------------------------------------

void StorePickerViewController::viewDidLoad() {
    KovaStorePickerViewController::viewDidLoad();
    initMapView();
    initMyLocationButton();
    initNavBar();
    initViewWithAllShops();
    initViewShopDescr();
    initActivityIndicator();
    if (isEditable_) {
        downloadAllShops({});
        if (isMerivaneVariant()) {
            initSegmentView();
            view().bringSubviewToFront(segmentView.get());
        } else if (nearestShopButton && nearestShopButton->superview() == &view()) {
            view().bringSubviewToFront(nearestShopButton.get());
        }
    }
    getMyLocation();
    configureHeroTransition();
    updateNearestShopCoordinates();
    // The bar (with the back button) and the spinner stay above the drawers.
    if (fakeNavigationBar) view().bringSubviewToFront(fakeNavigationBar.get());
    view().bringSubviewToFront(activityIndicator.get());
    if (const auto manager = KovaEventManager::current()) {
        for (const auto& receiver : manager->delegates()) receiver->sendScreenName(Json{{"screenName", "Store picker screen"}});
    }
}

void StorePickerViewController::initMapView() {
    mapViewHandler = activeStorePickerCustomizationLayer()->getCustomStorePickerMapHandler()();
    mapViewHandler->delegate = std::static_pointer_cast<MapHandlerDelegate>(self());
    mapView = ui::View::make<maps::MapView>(view().frame());
    mapView->clusterManager().setOptions({200, 0.5, 19});
    mapView->setShowsUserLocation(true);
    mapView->setUserInteractionEnabled(isEditable_);
    mapView->setMultipleTouchEnabled(true);
    mapView->setDelegate(mapViewHandler);
    mapView->setAccessibilityIdentifier("StorePicker_map");
    std::weak_ptr<StorePickerViewController> weak = self();
    gesture = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (const auto screen = weak.lock()) screen->hideShopsListView();
    });
    mapViewPanGesture = std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& recognizer) {
        if (const auto screen = weak.lock()) screen->mapViewPanGestureRecognized(recognizer);
    });
    mapView->addGestureRecognizer(gesture);
    mapView->addGestureRecognizer(mapViewPanGesture);
    mapViewPanGesture->setDelegate(this);
    // The taps of the pins win over the tap that closes the list.
    gesture->setDelegate(this);
    view().addSubview(mapView);
}

void StorePickerViewController::initNavBar() {
    initFakeNavigationBar(44, std::nullopt, true);
    fakeNavigationBar->setBackgroundColor(ui::Color::clear());
    initBlur();
    view().bringSubviewToFront(fakeNavigationBar.get());
    initTitleLabel();
    initTitleContainer(nullptr, true, titleLabel, true);
    initBackButton();
    std::weak_ptr<StorePickerViewController> weak = self();
    const auto back = [weak] { if (const auto screen = weak.lock()) screen->back(); };
    // In a right-to-left language back stands on the right, as on the sign-in pages, and the
    // nearest-store icon on the left; each keeps to its container's outer edge.
    const bool rtl = Utilities::isRTL();
    if (rtl) {
        backButton->setFrame({kSideItemSize.width - backButton->frame().size.width, 0, backButton->frame().size.width, 44});
        initRightContainer(back, false, {backButton}, kBarSideMargin);
    } else {
        initLeftContainer(back, false, {backButton}, kBarSideMargin);
    }
    if (!isMerivaneVariant()) {
        initNearestShopButton();
        const auto nearest = [weak] { if (const auto screen = weak.lock()) screen->cameraToNearestShop(); };
        if (rtl) {
            auto frame = nearestShopButton->frame();
            frame.origin.x = kSideItemSize.width - frame.maxX();
            nearestShopButton->setFrame(frame);
            initLeftContainer(nearest, isEditable_, {nearestShopButton}, kBarSideMargin);
        } else {
            initRightContainer(nearest, isEditable_, {nearestShopButton}, kBarSideMargin);
        }
    }
}

void StorePickerViewController::initBlur() {
    auto blur = ui::View::make<ui::VisualEffectView>(ui::VisualEffectView::BlurStyle::prominent);
    blur->setFrame(fakeNavigationBar->bounds());
    blur->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    fakeNavigationBar->insertSubview(blur, 0);
}

void StorePickerViewController::initTitleLabel() {
    const ui::Float barWidth = fakeNavigationBar ? fakeNavigationBar->frame().size.width : view().frame().size.width;
    // The title has the bar's middle up to the side buttons, centred: the back button reaches
    // furthest in from its edge (twice the side margin, then its width), the nearest-store icon
    // less far. A name that fits there shows whole; a longer one scrolls.
    constexpr ui::Float kBackButtonReach = 2 * kBarSideMargin + kBackButtonWidth;
    constexpr ui::Float kTitleGap = 8;
    const ui::Float width = std::max<ui::Float>(0, barWidth - 2 * (kBackButtonReach + kTitleGap));
    titleLabel = ui::View::make<MarqueeLabel>(ui::Rect{0, 0, width, 44}, 2.0, 10);
    titleLabel->setType(Utilities::isRTL() ? MarqueeType::rightLeft : MarqueeType::leftRight);
    titleLabel->setAnimationCurve(ui::AnimationCurve::easeInOut);
    titleLabel->setLeadingBuffer(8);
    titleLabel->setTrailingBuffer(8);
    titleLabel->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_textColor(*titleLabel, std::string(PickerKeys::titleLabelTextColor));
    ThemeBindings::set_font(*titleLabel, std::string(PickerKeys::titleLabelTextFont));
    titleLabel->setAccessibilityIdentifier("StorePicker_title");
    updateNearestShopTitle();
}

void StorePickerViewController::initBackButton() {
    backButton = ui::View::make<ui::Button>();
    backButton->setFrame({0, 0, kBackButtonWidth, 44});
    ThemeBindings::_setTitle(*backButton, std::string(keys::text::HomePage::storeLocatorBackButtonTitle),
                             ui::controlStateNormal);
    backButton->setBackgroundColor(ui::Color::clear());
    ThemeBindings::_setTitleColor(*backButton, std::string(PickerKeys::backButtonColor), ui::controlStateNormal);
    ThemeBindings::set_font(backButton->titleLabel(), std::string(PickerKeys::backButtonFont));
    backButton->layer().setCornerRadius(3);
    backButton->setClipsToBounds(true);
    ui::setSharedElementId(*backButton, "cityLabel");
    if (!StoreLinks::isFromAppStore()) {
        backButton->setAccessibilityElement(true);
        backButton->setAccessibilityIdentifier(std::string(Constants::accessibility::backButton));
    }
}

void StorePickerViewController::initNearestShopButton() {
    nearestShopButton = ui::View::make<ui::ImageView>();
    nearestShopButton->setFrame({70, 2, 40, 38});
    nearestShopButton->setClipsToBounds(true);
    nearestShopButton->setUserInteractionEnabled(true);
    ThemeBindings::set_image(*nearestShopButton, std::string(PickerKeys::nearestShopButtonImage));
    nearestShopButton->setContentMode(ui::ContentMode::scaleAspectFit);
    nearestShopButton->setAccessibilityIdentifier("StorePicker_nearestStore");
    ui::setSharedElementId(*nearestShopButton, "platformButton");
    // The icon's own container action moves the camera; the map keeps its tap that closes the
    // list (a recognizer serves one view).
    if (!isEditable_) {
        nearestShopButton->setUserInteractionEnabled(false);
        nearestShopButton->setAlpha(0.5);
    }
}

void StorePickerViewController::initActivityIndicator() {
    const auto frame = view().frame();
    activityIndicator = ui::View::make<ui::ActivityIndicatorView>();
    activityIndicator->setFrame({(frame.size.width - 50) * 0.5, (frame.size.height - 50) * 0.5, 50, 50});
    activityIndicator->setStyle(ui::ActivityIndicatorView::Style::whiteLarge);
    activityIndicator->setColor(ui::Color::black());
    view().addSubview(activityIndicator);
}

void StorePickerViewController::initViewWithAllShops() {
    const auto frame = view().frame();
    const auto layer = activeStorePickerCustomizationLayer();
    viewWithShopList = layer->getCustomStorePickerListView()({0, minSizePositionY, frame.size.width, frame.size.height * 0.7});
    viewWithShopList->delegate = std::static_pointer_cast<ShopsListViewDelegate>(self());
    viewWithShopList->setAccessibilityIdentifier("StorePicker_listDrawer");
    view().addSubview(viewWithShopList);
    ViewExtensions::dropShadow(*viewWithShopList, ui::Color::black(), 0.33f, {0, 0}, 3, true, false);
    listViewDrawer = VerticalViewDrawer::make(viewWithShopList, viewWithShopList->internalScrollView(),
                                              frame.size.height - viewWithShopList->frame().size.height, minSizePositionY);
    listViewDrawer->delegate = std::static_pointer_cast<VerticalViewDrawerDelegate>(self());
    listViewDrawer->isUserInteractionEnabled = isEditable_;
    if (layer->shouldShowStoresAtBeginning()) {
        cameraToNearestShop();
        listViewDrawer->setState(VerticalDrawerState::opened);
    }
}

void StorePickerViewController::initViewShopDescr() {
    const auto frame = view().frame();
    viewWithShopDescr = activeStorePickerCustomizationLayer()->getCustomStorePickerDescrView()(
        {0, frame.size.height, frame.size.width, frame.size.height * 0.5});
    viewWithShopDescr->setDelegate(std::static_pointer_cast<ShopsDescrViewDelegate>(self()));
    viewWithShopDescr->setAccessibilityIdentifier("StorePicker_descriptionDrawer");
    view().addSubview(viewWithShopDescr);
    ViewExtensions::dropShadow(*viewWithShopDescr, ui::Color::black(), 0.33f, {0, 0}, 3, true, false);
    descViewDrawer = VerticalViewDrawer::make(viewWithShopDescr, viewWithShopDescr->internalScrollView(),
                                              frame.size.height - viewWithShopDescr->frame().size.height, frame.size.height);
    descViewDrawer->isUserInteractionEnabled = isEditable_;
    descViewDrawer->delegate = std::static_pointer_cast<VerticalViewDrawerDelegate>(self());
}

void StorePickerViewController::configureHeroTransition() {
    const ui::Float distance = view().frame().size.height - minSizePositionY;
    ui::setTransitionModifiers(
        *viewWithShopList,
        {ui::TransitionModifier::whenAppearing({ui::TransitionModifier::delay(0.3), ui::TransitionModifier::duration(0.3),
                                                ui::TransitionModifier::forceNonFade(),
                                                ui::TransitionModifier::translate(0, distance)}),
         ui::TransitionModifier::whenDisappearing({ui::TransitionModifier::zPosition(0), ui::TransitionModifier::forceNonFade(),
                                                   ui::TransitionModifier::duration(0.3),
                                                   ui::TransitionModifier::translate(0, distance)})});
}

void StorePickerViewController::initSegmentView() {
    const ui::Float y = Utilities::checkIphoneX() ? 84 : 64;
    segmentView = ui::View::make<SegmentCollectionView>(ui::Rect{0, y, view().frame().size.width, 46}, segmentItemAllValues());
    segmentView->delegate = std::static_pointer_cast<SegmentCollectionViewDelegate>(self());
    segmentView->collectionView->reloadData();
    view().addSubview(segmentView);
}

// ---- Appearing and leaving ------------------------------------------------------------------------

void StorePickerViewController::viewWillAppear(bool animated) {
    KovaStorePickerViewController::viewWillAppear(animated);
    if (loadedOnce_) return;
    // The whole screen ignores touches until its stores are in.
    loading_ = true;
    view().setUserInteractionEnabled(false);
}

void StorePickerViewController::viewDidAppear(bool animated) {
    KovaStorePickerViewController::viewDidAppear(animated);
    if (!loading_) return;
    activityIndicator->setHidesWhenStopped(true);
    activityIndicator->startAnimating();
    reportLoader(LoaderEvent::State::start);
    if (isEditable_) return;
    // Read-only: the one store given, selected; without one the screen is usable all the same.
    if (const auto store = nearestShop()) {
        auto annotation = std::make_shared<ShopAnnotation>(store->storeLatitude(), store->storeLongitude(), *store);
        annotation->setTitle(store->storeName());
        {
            std::lock_guard lock(stateMutex_);
            annotations_ = {annotation};
        }
        mapView->clusterManager().add({annotation});
        moveCameraToCoordinates(annotation->coordinate(), false);
        mapView->clusterManager().selectAnnotation(annotation, true);
    }
    finishLoading();
}

void StorePickerViewController::finishLoading() {
    if (!loading_) return;
    loading_ = false;
    loadedOnce_ = true;
    if (activityIndicator) activityIndicator->stopAnimating();
    reportLoader(LoaderEvent::State::finish);
    view().setUserInteractionEnabled(true);
}

void StorePickerViewController::reportLoader(LoaderEvent::State state) {
    LoaderEvent event(KovaEventInfo::make(AnalyticsEvent::Screen::storePicker), {LoaderEvent::Kind::preLoader, state});
    reportLoadingEvent(event);
}

void StorePickerViewController::viewDidDisappear(bool animated) {
    KovaStorePickerViewController::viewDidDisappear(animated);
    removeMapFromMemory();
}

void StorePickerViewController::removeMapFromMemory() {
    if (mapView) {
        mapView->setShowsUserLocation(false);
        mapView->setDelegate({});
        mapView->removeFromSuperview();
        mapView.reset();
    }
    locationManager.reset();
}

void StorePickerViewController::back() {
    ui::endEditing(view(), false);
    const double wait = isDescrViewOpen || isShopsListViewOpen ? 0.25 : 0;
    std::weak_ptr<StorePickerViewController> weak = self();
    Utilities::delay(wait, [weak] {
        const auto screen = weak.lock();
        if (!screen) return;
        if (auto* navigation = screen->navigationController()) {
            if (navigation->topViewController() == screen.get()) navigation->popViewController(true);
        }
    });
    if (isDescrViewOpen) hideViewWithShopDescr();
    if (isShopsListViewOpen) listViewDrawer->setState(VerticalDrawerState::closed);
}

// ---- Drawers ----------------------------------------------------------------------------------

void StorePickerViewController::showShopsListView() { listViewDrawer->setState(VerticalDrawerState::opened); }

void StorePickerViewController::hideShopsListView() { listViewDrawer->setState(VerticalDrawerState::closed); }

void StorePickerViewController::hideViewWithShopDescr() {
    descViewDrawer->setState(VerticalDrawerState::closed);
    titleLabel->setText("");
}

void StorePickerViewController::verticalViewDrawerWillChangedState(VerticalViewDrawer& drawer, VerticalDrawerState,
                                                                   VerticalDrawerState to) {
    if (&drawer != descViewDrawer.get() || to != VerticalDrawerState::closed || !mapView) return;
    const auto selected = mapView->selectedAnnotations();
    if (!selected.empty()) {
        mapView->deselectAnnotation(selected.front(), true);
        titleLabel->setText("");
    }
}

void StorePickerViewController::verticalViewDrawerDidChangedState(VerticalViewDrawer& drawer, VerticalDrawerState,
                                                                  VerticalDrawerState to) {
    if (&drawer == listViewDrawer.get()) {
        switch (to) {
            case VerticalDrawerState::closed:
                ui::endEditing(*viewWithShopList, true);
                isShopsListViewOpen = false;
                break;
            case VerticalDrawerState::middle: ui::endEditing(*viewWithShopList, true); break;
            case VerticalDrawerState::opened: isShopsListViewOpen = true; break;
            case VerticalDrawerState::halfClosed: break;
        }
    } else if (&drawer == descViewDrawer.get()) {
        if (to == VerticalDrawerState::closed) {
            isDescrViewOpen = false;
            viewWithShopDescr->clearData();
        } else if (to == VerticalDrawerState::opened) {
            isDescrViewOpen = true;
        }
    }
}

// ---- Map and filters --------------------------------------------------------------------------

void StorePickerViewController::deselectClusterSelection() {
    if (!mapView) return;
    auto& clusters = mapView->clusterManager();
    const auto selected = clusters.selectedAnnotation();
    if (!selected) return;
    clusters.deselectAnnotation(selected, false);
    if (const auto cluster = clusters.clusterContaining(*selected)) mapView->deselectAnnotation(cluster, false);
}

void StorePickerViewController::mapViewPanGestureRecognized(ui::GestureRecognizer& recognizer) {
    if (recognizer.state() == ui::GestureRecognizer::State::began) deselectClusterSelection();
}

void StorePickerViewController::applyServiceFilter(const std::optional<std::vector<std::string>>& properties) {
    if (!mapView) return;
    deselectClusterSelection();
    auto& clusters = mapView->clusterManager();
    clusters.removeAll();
    std::vector<std::shared_ptr<maps::Annotation>> kept;
    for (const auto& pin : annotationsArray()) {
        const bool passes = !properties || std::any_of(properties->begin(), properties->end(), [&](const std::string& p) {
            return std::find(pin->storeParameters.begin(), pin->storeParameters.end(), p) != pin->storeParameters.end();
        });
        if (passes) kept.push_back(pin);
    }
    clusters.add(kept);
    viewWithShopList->setData(
        Manager::sortShopsByDistance(properties.value_or(std::vector<std::string>{}), PlatformSupportedStoreTypes()));
    showNearestFilteredAnnotation();
}

void StorePickerViewController::didSelectSegment(long, const std::string& parameter) {
    const auto item = segmentItemFromString(parameter);
    if (!item) return;
    applyServiceFilter(propertiesStrings(*item));
}

void StorePickerViewController::didDeselectSegment(long, const std::string&) { applyServiceFilter(std::nullopt); }

void StorePickerViewController::mapHandlerDidSelectShop(const std::shared_ptr<ShopAnnotation>& shop) {
    viewWithShopDescr->clearData();
    showViewWithShopDescr(shop);
}

void StorePickerViewController::mapHandlerDidDeselect(maps::AnnotationView& view) {
    if (!dynamic_cast<ResizingStoreAnnotationView*>(&view)) titleLabel->setText("");
    hideViewWithShopDescr();
}

void StorePickerViewController::mapHandlerRegionWillChange() {
    // While the stores load the screen takes no touches: a move then is the picker placing its
    // map itself (on the nearest store, above the list it opens), not the shopper, and the list
    // stays as it is whether the pins came in while it rose or once it was up.
    if (loading_) return;
    if (isShopsListViewOpen) {
        listViewDrawer->setState(VerticalDrawerState::closed);
    } else if (isDescrViewOpen) {
        hideViewWithShopDescr();
    }
}

ui::EdgeInsets StorePickerViewController::mapHandlerClusterEdgePadding() {
    const ui::Float bar = fakeNavigationBar ? fakeNavigationBar->bounds().size.height : 0;
    return {bar + 20, 20, 80, 20};
}

std::vector<std::string> StorePickerViewController::mapHandlerSelectedParametersFor(maps::MapView&) {
    return segmentView ? segmentView->selectedParameters() : std::vector<std::string>{};
}

}  // namespace kartova

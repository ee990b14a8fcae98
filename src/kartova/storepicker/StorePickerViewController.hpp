#pragma once

#include "kartova/analytics/LifecycleEvents.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/storepicker/KovaStorePickerDescrView.hpp"
#include "kartova/storepicker/KovaStorePickerListView.hpp"
#include "kartova/storepicker/KovaStorePickerViewController.hpp"
#include "kartova/storepicker/SegmentCollectionView.hpp"
#include "kartova/storepicker/ShopAnnotation.hpp"
#include "kartova/storepicker/VerticalViewDrawer.hpp"
#include "location/Location.hpp"
#include "maps/Geometry.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/gestures/GestureRecognizer.hpp"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kartova::dispatch {
class DispatchQueue;
}

namespace kartova::maps {
class MapView;
}

namespace kartova {

class KovaStorePickerMapHandler;
class MarqueeLabel;

/// The store map: the retailer's stores as clustered pins, a list drawer at the bottom with a
/// search bar, a description drawer that slides up for the chosen store, a navigation bar with
/// a back button, the store's name and the nearest-store icon, a round my-location button and,
/// in the Merivane variant, a row of service filters. The shopper can make a store the active
/// favourite store; the screen then closes and hands it to its delegate. Every opening makes a
/// new screen (it releases its map when it disappears). Main thread only.
class StorePickerViewController : public KovaStorePickerViewController,
                                  public MapHandlerDelegate,
                                  public SegmentCollectionViewDelegate,
                                  public VerticalViewDrawerDelegate,
                                  public ShopsListViewDelegate,
                                  public ShopsDescrViewDelegate,
                                  public LoaderEventReporter,
                                  public ui::GestureRecognizerDelegate {
public:
    static constexpr ui::Float kLocationButtonSize = 50;
    static constexpr ui::Float kLocationButtonOffset = 10;
    static constexpr double kCameraAltitude = 3000;
    static constexpr double kNearestStoreRadius = 10000;
    /// The bar's side containers stand twice this far in from its edges.
    static constexpr ui::Float kBarSideMargin = 10;
    static constexpr ui::Float kBackButtonWidth = 50;

    StorePickerViewController();
    ~StorePickerViewController() override;
    const char* typeName() const override { return "StorePickerViewController"; }

    // --- Set by the opening screen ---------------------------------------------------------
    bool isEditable() const { return isEditable_; }
    void setIsEditable(bool editable);
    /// The store to focus first.
    std::optional<Store> nearestShop() const;
    void setNearestShop(std::optional<Store> store);
    /// The queue the pins are read on; without one, each load makes a queue of its own.
    std::shared_ptr<dispatch::DispatchQueue> storesQueue;

    // --- Views -----------------------------------------------------------------------------
    std::shared_ptr<SegmentCollectionView> segmentView;
    std::shared_ptr<maps::MapView> mapView;
    std::shared_ptr<KovaStorePickerMapHandler> mapViewHandler;
    std::shared_ptr<ui::Button> backButton;
    std::shared_ptr<ui::ImageView> nearestShopButton;
    std::optional<maps::LocationCoordinate2D> nearShopCoord;
    std::optional<location::Location> myLocation;
    std::unique_ptr<location::LocationManager> locationManager;
    std::shared_ptr<KovaStorePickerListView> viewWithShopList;
    std::shared_ptr<KovaStorePickerDescrView> viewWithShopDescr;
    bool isDescrViewOpen = false;
    bool isShopsListViewOpen = false;
    std::shared_ptr<ui::TapGestureRecognizer> gesture;
    std::shared_ptr<ui::PanGestureRecognizer> mapViewPanGesture;
    const ui::Float minSizePositionY;
    std::shared_ptr<MarqueeLabel> titleLabel;
    std::shared_ptr<VerticalViewDrawer> listViewDrawer;
    std::shared_ptr<VerticalViewDrawer> descViewDrawer;
    std::shared_ptr<ui::ActivityIndicatorView> activityIndicator;
    std::shared_ptr<ui::Button> myLocationButton() const { return myLocationButton_; }

    // --- Store state -----------------------------------------------------------------------
    std::vector<std::shared_ptr<ShopAnnotation>> annotationsArray() const;
    std::shared_ptr<ShopAnnotation> currentSelShop() const;
    /// True while the screen ignores touches for its loading.
    bool isLoading() const { return loading_; }

    // --- Lifecycle -------------------------------------------------------------------------
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    ui::StatusBarStyle preferredStatusBarStyle() const override;

    // --- Screen operations -----------------------------------------------------------------
    void showAllAnnotations();
    void showNearestFilteredAnnotation();
    void removeMapFromMemory();
    void back();
    void getMyLocation();
    void cameraToNearestShop();
    void moveCameraToCoordinates(maps::LocationCoordinate2D coordinate, bool animated);
    void cameraToMyLocation();
    void showShopsListView() override;
    void hideShopsListView();
    void mapViewPanGestureRecognized(ui::GestureRecognizer& recognizer);
    void hideViewWithShopDescr();
    /// The padding that keeps pins clear of the navigation bar and the closed list.
    ui::EdgeInsets pinPadding();

    // --- Stores ----------------------------------------------------------------------------
    /// Loads the pins on a background queue and the list at once; the argument is not used.
    void downloadAllShops(const std::vector<std::string>& parameters);
    void updateNearestShopCoordinates();
    void updateNearestShopTitle();
    void updateCurrentSelShopTitle();
    void showViewWithShopDescr(const std::shared_ptr<ShopAnnotation>& shop);
    void showSelectedShop(const Store& store) override;
    void change(storeTypes type, const std::string& storeId) override;
    bool editable() override { return isEditable_; }
    void close() override;

    // --- Delegates -------------------------------------------------------------------------
    void mapHandlerDidSelectShop(const std::shared_ptr<ShopAnnotation>& shop) override;
    void mapHandlerDidDeselect(maps::AnnotationView& view) override;
    void mapHandlerRegionWillChange() override;
    ui::EdgeInsets mapHandlerClusterEdgePadding() override;
    std::vector<std::string> mapHandlerSelectedParametersFor(maps::MapView& mapView) override;
    void didSelectSegment(long item, const std::string& parameter) override;
    void didDeselectSegment(long item, const std::string& parameter) override;
    void verticalViewDrawerWillChangedState(VerticalViewDrawer& drawer, VerticalDrawerState from,
                                            VerticalDrawerState to) override;
    void verticalViewDrawerDidChangedState(VerticalViewDrawer& drawer, VerticalDrawerState from,
                                           VerticalDrawerState to) override;
    void verticalViewDrawerWillAnimateToPositionY(VerticalViewDrawer& drawer, ui::Float y, double dampingRatio,
                                                  double duration) override;
    bool shouldRecognizeSimultaneously(ui::GestureRecognizer&, ui::GestureRecognizer&) override { return true; }

    /// The Merivane variant: its platform, or an unknown platform with the Merivane id stored.
    static bool isMerivaneVariant();

private:
    void initSegmentView();
    void initMapView();
    void initActivityIndicator();
    void initNavBar();
    void initBlur();
    void initBackButton();
    void initNearestShopButton();
    void initTitleLabel();
    void configureHeroTransition();
    void initViewWithAllShops();
    void initViewShopDescr();
    void initMyLocationButton();
    void applyServiceFilter(const std::optional<std::vector<std::string>>& properties);
    void finishLoading();
    void reportLoader(LoaderEvent::State state);
    void deselectClusterSelection();
    std::shared_ptr<StorePickerViewController> self();

    bool isEditable_ = true;
    bool loading_ = false;
    bool loadedOnce_ = false;
    std::shared_ptr<ui::Button> myLocationButton_;
    std::shared_ptr<ui::ViewPropertyAnimator> myLocationButtonAnimator_;
    mutable std::mutex stateMutex_;
    std::vector<std::shared_ptr<ShopAnnotation>> annotations_;
    std::optional<Store> nearestShop_;
    std::shared_ptr<ShopAnnotation> currentSelShop_;
};

}  // namespace kartova

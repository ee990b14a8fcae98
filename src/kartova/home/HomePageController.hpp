#pragma once

#include "foundation/NotificationCenter.hpp"
#include "kartova/analytics/BrowsingEvents.hpp"
#include "kartova/analytics/LifecycleEvents.hpp"
#include "kartova/slots/KartovaServiceProtocol.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/elements/base/KovaViewController.hpp"
#include "kartova/home/HomePageData.hpp"
#include "kartova/home/HomePageServiceView.hpp"
#include "kartova/home/cells/KovaPromoCell.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "location/Location.hpp"
#include "reactive/Disposable.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/FlowLayout.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class HomePageViewModel;
class ContentPlayCell;
class KovaLocationCell;
class StagedProgressButton;

/// The landing screen: one cell per home section (fixed heights by type), the go-shopping button
/// along the bottom that shows the catalogue's progress and leads back to the shelf, its own
/// navigation bar with the retailer's logo and the service menu, and a one-time hint that the
/// list scrolls. Taps in the cells are reported as strip clicks. Main thread only.
class HomePageController : public KovaViewController,
                           public HomePageCustomizationLayerProtocol::DatabaseListener,
                           public HomePageScreen,
                           public ui::CollectionViewDataSource,
                           public ui::CollectionViewDelegateFlowLayout,
                           public KovaPromoCellDelegate,
                           public HomePageServiceViewDelegate,
                           public LoaderEventReporter,
                           public location::LocationManagerDelegate {
public:
    /// "Data" store key: once true the scroll hint never shows again.
    static constexpr const char* kScrollIndicatorShowedKey = "scrollIndicatorShowed";
    /// The go-shopping button's share of the screen's height.
    static constexpr double kGoShoppingHeightRatio = 0.09;
    /// Room under the list's last cell: the scroll hint's 28 points and its 16-point margin to the
    /// button, and as much again above it.
    static constexpr double kListEndClearance = 16 + 28 + 16;

    HomePageController();
    ~HomePageController() override;
    const char* typeName() const override { return "HomePageController"; }

    std::shared_ptr<ui::CollectionView> collectionView;
    std::shared_ptr<ui::CollectionViewFlowLayout> flowLayout;
    std::shared_ptr<StagedProgressButton> goShoppingView;
    std::shared_ptr<ui::ImageView> titlePlatformImage;
    std::weak_ptr<KovaLocationCell> storesCell;
    std::weak_ptr<ContentPlayCell> contentPlayCell;
    std::shared_ptr<ui::View> rightNavigationItemView;
    std::shared_ptr<ui::View> leftNavigationItemView;
    std::shared_ptr<ui::View> scrollIndicatorView;
    std::optional<KartovaUser> user;
    /// The highest catalogue progress shown so far; handled on the main queue only.
    float previousDBProgress = 0;
    std::vector<HomePageElement> homePageElements;
    std::shared_ptr<HPServiceSectionSettings> serviceElement;
    /// Shows only the sections of this type (a screen drawing one kind of cell).
    std::optional<SectionTypes> sectionFilter;

    const std::shared_ptr<HomePageViewModel>& homePageViewModel() const { return homePageViewModel_; }

    // --- Strip analytics ----------------------------------------------------------------------
    /// The strip types of the page in display order: the header, the service menu while it
    /// shows, one per reported section, the footer.
    std::vector<HomePageItem> homePageItems() const;
    /// Sends one strip event at the first page position of `item`; nothing when it has none.
    void reportStripItemEvent(StripItemEvent::EventAction action, HomePageItem item, long positionInStrip);
    /// A tap in a cell: a click at the tapped section's own page position.
    void homeCell(ui::CollectionViewCell& cell, long didSelectItemAt) override;

    // --- Go shopping ----------------------------------------------------------------------------
    virtual void setupGoShoppingButton();
    /// A "DataBaseProgressUpdated" notification: the fill never moves back.
    void didReciveDataBaseUpdate(const foundation::Notification& notification);
    void databaseReady() override;
    void enableGoShoopingButton();
    void goShopping();

    // --- Navigation bar and service menu ------------------------------------------------------
    virtual void setupNavigationView();
    void initTitlePlatformImage();
    void mirrorRightContainer();
    void placeMirroredRightItem();
    void rightNavBarItemAction();
    void leftNavBarItemAction();
    long serviceItemsCount() const override;
    std::shared_ptr<ui::CollectionViewCell> serviceView(ui::CollectionView& collectionView,
                                                        const ui::IndexPath& indexPath) override;
    /// Acts on the chosen entry by its kind: opens the address, dials, writes, reports.
    void serviceView(long didSelectItemAt) override;

    // --- Scroll hint ---------------------------------------------------------------------------
    void initScrollIndicatorWithAnimation();
    void scrollIndicatorStopAnimation();

    // --- Links -----------------------------------------------------------------------------------
    std::vector<std::string> homePageElementIds() const override;
    void scrollToElement(std::size_t index) override;

    // --- Platform callbacks ----------------------------------------------------------------------
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    ui::StatusBarStyle preferredStatusBarStyle() const override;
    void deinitNotifications() override;

    long numberOfSections(ui::CollectionView& collectionView) override;
    long numberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> sizeForItemAt(ui::CollectionView& cv, ui::CollectionViewLayout& layout,
                                          const ui::IndexPath& indexPath) override;
    std::optional<ui::EdgeInsets> insetForSectionAt(ui::CollectionView& cv, ui::CollectionViewLayout& layout,
                                                    long section) override;
    void didSelectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    void willDisplayCell(ui::CollectionView& cv, ui::CollectionViewCell& cell, const ui::IndexPath& indexPath) override;
    void didEndDisplayingCell(ui::CollectionView& cv, ui::CollectionViewCell& cell,
                              const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void locationManagerDidChangeAuthorization(location::LocationManager& manager,
                                               location::AuthorizationStatus status) override;

    /// The height of a section's cell for a screen `width` points wide.
    static ui::Float sectionHeight(SectionTypes type, ui::Float width);

private:
    /// The ground under the go-shopping button that casts its edge over the page.
    std::shared_ptr<ui::View> goShoppingEdge_;
    void setupLayout();
    void setupCollectionView();
    void setupObservables();
    void hideScrollIndicatorArrows();
    void pauseBannerTimers();

    std::shared_ptr<HomePageViewModel> homePageViewModel_;
    std::unique_ptr<location::LocationManager> locationManager_;
    rx::DisposablePtr elementsSubscription_;
    rx::DisposablePtr serviceSubscription_;
    foundation::NotificationObserver progressObserver_;
    bool rightItemMirrored_ = false;
    std::uint64_t disposableGeneration_ = 0;
};

}  // namespace kartova

#pragma once

#include "kartova/carts/Cart.hpp"
#include "kartova/common/ScreenStates.hpp"
#include "kartova/elements/base/KovaViewController.hpp"
#include "kartova/elements/base/ShelfViewControllerProtocol.hpp"
#include "kartova/multishelf/MultiShelfTableViewCell.hpp"
#include "kartova/shelfparts/BottomBarState.hpp"
#include "kartova/shelfparts/search/VoiceManager.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/NotificationCenter.hpp"
#include "reactive/Disposable.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/TableView.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class HandWalkThroughShelfViewModel;
class MarqueeLabel;
class ProductManager;
class ShelfVoiceButton;

/// What the multi-shelf screen hands back to the shelf it was opened from.
class MultiShelfDelegate {
public:
    virtual ~MultiShelfDelegate() = default;
    /// The shopper picked a row: its focused product, its padded id list ("-999" at both ends)
    /// and its category id.
    virtual void prepareShelfFromMultishelf(const std::string& focusedProduct,
                                            const std::vector<std::string>& shelfProducts,
                                            const std::string& categoryID) = 0;
    virtual void setTitleText(const std::string& text) = 0;
};

/// The transition state's name, as the log writes it.
const char* toString(MultiShelfViewControllerTransitionState state);

/// The stacked shelves: every row category as a horizontal strip of product tiles in one endless
/// vertical table, a jump button that goes back to the shelf (tap) or jumps between departments
/// (drag), a promotion filter or a voice-search button, and the shelf's navigation bar with its
/// exits. One instance serves every opening from the shelf. Main thread.
class MultiShelfViewController : public KovaViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public VoiceManagerDelegate,
                                 public MultishelfTableViewCellDelegate,
                                 public ShelfViewControllerProtocol {
public:
    static constexpr const char* kMultiShelfCellIden = "multiCell";
    static constexpr const char* kEmptyCellIden = "empty";
    static constexpr const char* kScreenName = "Shelves screen";

    MultiShelfViewController();
    ~MultiShelfViewController() override;
    const char* typeName() const override { return "MultiShelfViewController"; }

    // --- Views -----------------------------------------------------------------------------
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> multiShelfButton;
    std::shared_ptr<ui::Button> multiShelfRightButton;
    std::shared_ptr<ui::Label> dynamicLabel;
    std::shared_ptr<ui::View> fakeBottomBar;
    std::shared_ptr<ShelfVoiceButton> voiceButtonView;
    std::shared_ptr<MarqueeLabel> titleLabel;
    std::shared_ptr<ui::ImageView> userProfileImageView;
    std::shared_ptr<ui::Label> userCityLabel;
    std::shared_ptr<ui::View> userStatusCircle;
    std::shared_ptr<ui::View> userDataView;
    std::shared_ptr<ui::PanGestureRecognizer> multishelfButtonPanGesture;

    // --- State -----------------------------------------------------------------------------
    /// The jump button's height above the bottom edge (8 at rest).
    double multiShelfButtonLift() const { return lift_; }
    double currentScrollViewContentOffset = 0;
    std::optional<std::string> shelfCategory;
    std::weak_ptr<MultiShelfDelegate> delegate;
    std::string focusedPRD{emptyStringID};
    std::string focusedCategory{emptyStringID};
    std::optional<Cart> currentBasket;
    std::shared_ptr<VoiceManager> speechRecognitonManager;
    std::optional<std::string> segueTargetDefinition;
    std::shared_ptr<HandWalkThroughShelfViewModel> walkThroughViewModel;
    bool isFromProfile = false;
    bool buttonJump = false;
    bool firstLoad = true;
    MultiShelfScrollState scrollState = MultiShelfScrollState::normalState;
    long previousCategoryIndex() const { return previousCategoryIndex_; }
    MultiShelfViewControllerTransitionState currentTransitionState() const { return transitionState_; }
    /// Logs the change and prepares the views for it.
    void setCurrentTransitionState(MultiShelfViewControllerTransitionState state);

    // --- Life cycle ------------------------------------------------------------------------
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    ui::StatusBarStyle preferredStatusBarStyle() const override;
    void initNotifications() override;
    void deinitNotifications() override;
    void showMessageForMaintenanceMode(bool animated) override;

    // --- Set-up (repeatable: each view, target and recogniser is made once) -----------------
    void setupUI();
    void setupTableView();
    void setupFilterButton();
    void updateFilterButton();
    void didPressFilterButton();
    void setupVoiceButton();
    void didPressVoiceButton();
    void setupDynamicTitle();
    void setMultiShelfButton();
    void setPanGesture();
    void didReciveDeltaUpdate();

    // --- Building before showing ------------------------------------------------------------
    /// Builds the screen for its next showing at `bounds`, a part per turn of the main queue so
    /// that no turn holds the whole build: its views, then its rows placed with empty strips, then
    /// one row's strip a turn; `ready` runs in the turn of the last part. A new call starts over;
    /// appearing finishes at once what is left (and drops `ready`).
    void prepareInParts(ui::Rect bounds, std::function<void()> ready);
    /// True while a build in parts still has parts to run.
    bool isPreparingInParts() const { return partsStage_ != PartsStage::none; }
    /// Runs at once what a build in parts left, without its `ready`.
    void finishPreparingParts();

    // --- Rows ------------------------------------------------------------------------------
    /// Reloads the table and centres the focused product's row; the arguments are not used.
    void loadData(int depth, int targetPrd);
    std::shared_ptr<ui::TableViewCell> cellForIndex(const ui::IndexPath& indexPath);
    /// A row's products, read off the main thread, arrived: its rows on screen show them.
    void rowProductsArrived(const std::string& categoryId);
    /// Brings the category's row into the anchor copy, centred, with `productId` as its centre.
    void scrollToTarget(const std::string& productId, const std::string& categoryId, bool animated);
    /// Takes the row under the middle as the centred one, centres it and re-anchors it 0.3 s later.
    void scrollToCenter();
    void recalculateIdentifiers();
    ui::IndexPath getCenterIndex(const ui::Point& centerPoint);

    // --- Jump button -----------------------------------------------------------------------
    void multiShelfButtonStartJump();
    void multishelfSwitchImageWithRotation();
    void didPressMultishelfButton();
    void multiShelfButtonHandler(ui::PanGestureRecognizer& gesture);

    // --- Navigation bar and exits ----------------------------------------------------------
    void initNavigationBar();
    void updateCityNameAtTitle();
    void updateUserAvatarAtNavBar(std::shared_ptr<const ui::Image> withImage, bool useGiven);
    void rightButtonSegue();
    void leftButtonSegue();
    bool finishSegueingForRegisteredUser();
    void setupUIForHeroTransitions();
    void configurateViewsForTransition();
    void hideMultiShelfTitle();
    void showMultiShelfTitle();

    // --- Table -----------------------------------------------------------------------------
    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void willDisplayCell(ui::TableView& tv, ui::TableViewCell& cell, const ui::IndexPath& indexPath) override;
    bool shouldSelectRowAt(ui::TableView&, const ui::IndexPath&) override { return false; }
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewWillEndDragging(ui::ScrollView& scrollView, ui::Point velocity, ui::Point& targetOffset) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;
    bool scrollViewShouldScrollToTop(ui::ScrollView&) override { return false; }

    // --- Row cells -------------------------------------------------------------------------
    void autoscrollingInCollectionViewDidStarted(const std::string& catId) override;
    void rowWillMoveByItself() override;

    // --- Voice search ----------------------------------------------------------------------
    void speechKitDetected(const std::string& words, bool forceStop) override;
    void speechKitActivateAnimation() override;
    void speechKitDeactivateAnimation() override;
    void speechKitPollVolume(double volumeLevel) override;
    void showAlert() override;

    // --- Navigation-bar logo ---------------------------------------------------------------
    std::shared_ptr<ui::ImageView> logoPlatformButton() const override { return logoPlatformButton_; }
    void setLogoPlatformButton(std::shared_ptr<ui::ImageView> logo) override { logoPlatformButton_ = std::move(logo); }

private:
    enum class PartsStage { none, views, rows, strips };
    /// A row whose strip the build in parts fills in a later turn.
    struct DeferredStrip {
        std::weak_ptr<MultiShelfTableViewCell> row;
        std::string categoryId;
        std::vector<std::string> products;
    };
    void runPreparePart();
    void queuePreparePart();

    std::shared_ptr<MultiShelfViewController> sharedSelf();
    long rowCount() const;
    void resetScrollState();
    void switchStrips(bool on);
    void showCentredTitle();
    void detectAndSearch(const std::string& word);
    void handleUIForSearchResult(const std::vector<std::string>& products, const std::string& searchWord);
    void showVoiceBanner(const char* prefixKey, const std::string& text);
    void initLeftViewForNavigationBar();
    void layoutScreenViews();
    void layoutJumpButton();
    void setLift(double lift);
    double maximumLift() const;
    void handleFeedbackForBeganState();
    void handleFeedbackForChangedState();
    bool hapticsAllowed() const;
    void pushAfter(double delay, std::shared_ptr<ui::ViewController> screen);

    std::shared_ptr<ui::ImageView> logoPlatformButton_;
    std::shared_ptr<ui::View> bottomArea_;
    std::shared_ptr<ui::TapGestureRecognizer> voiceTap_;
    std::shared_ptr<ProductManager> searchManager_;
    bool filterTargetAdded_ = false;
    bool feedbackActive_ = false;
    double lift_ = 8;
    long previousCategoryIndex_ = 0;
    MultiShelfViewControllerTransitionState transitionState_ = MultiShelfViewControllerTransitionState::initialTransition;
    Utilities::CancelCallback autoMoveDelay_;
    Utilities::CancelCallback pushDelay_;
    rx::DisposablePtr avatarDownload_;
    foundation::NotificationObserver deltaObserver_;
    PartsStage partsStage_ = PartsStage::none;
    std::uint64_t partsGeneration_ = 0;
    ui::Rect partsBounds_{};
    std::function<void()> partsReady_;
    bool deferRows_ = false;
    bool deferStrips_ = false;
    std::vector<DeferredStrip> stripsLeft_;
    // The table's size when the parts placed the rows: the first layout at it places nothing anew.
    std::optional<ui::Size> placedInParts_;
};

}  // namespace kartova

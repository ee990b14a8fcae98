#pragma once

#include "kartova/analytics/BrowsingEvents.hpp"
#include "kartova/analytics/CartEvent.hpp"
#include "kartova/basket/NotificationDelegateProtocol.hpp"
#include "kartova/common/ScreenStates.hpp"
#include "kartova/slots/KartovaServiceProtocol.hpp"
#include "kartova/productinfo/ProductInfoSections.hpp"
#include "kartova/productinfo/ProductInfoTypes.hpp"
#include "kartova/elements/base/KovaViewController.hpp"
#include "kartova/elements/base/ShelfViewControllerProtocol.hpp"
#include "kartova/elements/reusable/bubbles/BubbleView.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/shelfparts/BottomBarState.hpp"
#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/shelfparts/ShelfScreen.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/query/ProductsFilterType.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/NotificationCenter.hpp"
#include "reactive/Disposable.hpp"
#include "reactive/Event.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/Keyboard.hpp"

#include <any>
#include <map>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kartova::dispatch {
class Timer;
}

namespace kartova {

class BarcodeReaderView;
class BasketView;
class EmojiRatingView;
class CartProduct;
class KovaMessagesManager;
class Promotion;
class PromoDefaultNotificationView;
class PromoReplaceNotificationView;
enum class PromotionPopupSubtype;
class SharedBasketPushHandling;
class CategoryController;
class CategoriesControllerDelegate;
class CategoryViewProtocol;
class Interactor;
class KovaPriceView;
class KovaProductInfoView;
class LabelFontToHeightDependant;
class MarqueeLabel;
class ProductView;
class RichContentViewController;
class ShelfCustomizationLayerProtocol;
class ShelfIndicatorView;
class ShelfBubbleList;
class ShelfScrollView;
enum class CategoriesMode;
enum class CurrencySymbolType;
enum class ShelfScrollVector : int;
class ShelfViewControllerSearchTextField;
class TopAlignedLabel;
class ShelfVoiceButton;
class VoiceManager;
class VoicePermissionView;
class HandWalkThroughShelfViewModel;
class HandWalkThroughShelfViewModelDelegate;
class MultiShelfDelegate;
class MultiShelfViewController;
struct MultiShelfHeroTargets;
class Categories;

/// The shelf: the main catalogue screen. It hosts the magnifying product strip, the centred
/// product's name, brand, price and bubbles, the basket panel, the bottom bar with its searches,
/// the category browser and the panels over the strip. The class is split over files by
/// concern (`ShelfViewController+<Concern>.cpp`). Main thread only.
class ShelfViewController : public KovaViewController,
                            public ShelfViewControllerProtocol,
                            public BubbleViewDelegate,
                            public ShelfScrollDelegate,
                            public ShelfScrollViewDragAndDropDelegate,
                            public DidTapNotificationDelegate,
                            public DeepLinkingDelegate,
                            public ShelfScreen {
public:
    using Outlet = std::shared_ptr<ui::LayoutConstraint>;

    ShelfViewController();
    ~ShelfViewController() override;
    const char* typeName() const override { return "ShelfViewController"; }

    // ---- the controller (life cycle, notifications, set-up) ----------------------------
    // Outlets: product labels.
    std::weak_ptr<TopAlignedLabel> productNameLabel;
    std::weak_ptr<ui::Label> productBrandLabel;
    std::weak_ptr<ui::View> productPriceContainerView;
    std::weak_ptr<LabelFontToHeightDependant> productAvailabilityLabel;
    std::shared_ptr<ui::Label> maximumQuantityLabel;
    Outlet productNameToTop, productNameToTopMin, priceViewHeightLayout, productBrandToPriceConstraint,
        priceToShelfConstraint, shelfToPriceLayout;
    // Strip.
    std::weak_ptr<ShelfScrollView> shelfView;
    std::weak_ptr<ui::View> shelfFakeGesturesView;
    Outlet shelfHeightConstants, shelfCenterPosition, shelfToBottom;
    // Plus and minus.
    std::weak_ptr<ui::ImageView> plusImageView;
    std::weak_ptr<ui::ImageView> minusImageView;
    Outlet plusButtonPositionFromCenter, minusButtonPositionFromCenter, minusPlusWidth;
    // Bubbles.
    std::weak_ptr<ui::View> bubblesViewContainer;
    Outlet bubblesHeightConstraint, bubblesToBottomDistance, bubblesToShelfConnection;
    // Basket panel.
    std::weak_ptr<BasketView> cartView;
    Outlet cartViewToBottom, cartWidth, cartHeight, cartViewHeight, cartToShelfMin, cartToShelfLayout,
        cartToBubblesConnection, cartToBubblesConnectionMinLimit, cartToBubblesConnectionMaxLimit;
    // Bottom bar.
    std::shared_ptr<ui::View> bottomBarContainer;
    Outlet bottomBarPosition, bottomBarHeight;
    // Category browser.
    std::weak_ptr<ui::View> categoriesView;
    Outlet categoriesHeight, categoriesToBottomPanel;
    // Barcode panel.
    std::weak_ptr<ui::View> barCodeViewContainer;
    Outlet barCodeHeight, barcodeToBottomBar;
    // Multi-shelf and voice.
    std::shared_ptr<ui::Button> multiShelfButton;
    std::shared_ptr<ui::Button> voiceButton;
    std::weak_ptr<ui::View> multiShlefCategoryNameView;
    std::weak_ptr<ui::Label> multiShlefCategoryNameLabel;
    Outlet multiShelfLeading, microphoneButtonTralling, multiShelfButtonsHeight, multiShelfButtonConnectionToBottomBar,
        microphoneToMultishelf;
    // Product info drawer.
    std::weak_ptr<ui::View> productInfoViewContainer;
    Outlet productInfoViewHeight, productInfoViewPosition;
    /// Keeps the strip above the drawer's top edge while the strip makes room for it, and its top
    /// below the pack's size line (the price hides while the drawer is open).
    Outlet productInfoToShelfConnection, productInfoStripBelowBrand;
    // Rich content panel.
    std::weak_ptr<ui::View> richContentView;
    Outlet richContentPosition, richContentToShelfConnection;
    /// Holds the strip's top below the price while the strip makes room for the open panel.
    Outlet richContentStripBelowPrice;

    // First showing.
    bool isFirstLaunch = true;
    bool alreadySet = false;
    bool isTransitioning = false;
    // Content.
    ShelfViewControllerDataManager& dataManager;
    std::optional<std::vector<std::string>> smartShelfProductIds;
    std::string currentCategoryID;
    bool shelfSearchResults = false;
    std::string multishelfCategory;
    std::string multiShelfFocusedProduct;
    bool isProductNotFound = false;
    // Basket and drag.
    bool isItemMove = false;
    std::shared_ptr<ui::TapGestureRecognizer> cartViewTapGesture;
    std::shared_ptr<ui::PanGestureRecognizer> cartViewPanGesture;
    /// Asks the shelf whether a drag of the basket drawer may start.
    std::shared_ptr<ui::GestureRecognizerDelegate> cartViewPanGestureDelegate;
    /// The drawer's top panel colour, scrubbed by the drawer's opening progress.
    std::shared_ptr<ui::ViewPropertyAnimator> animator;
    bool isAddToCartFromBarCode = false;
    // Customization.
    std::shared_ptr<ShelfCustomizationLayerProtocol> customizationLayer;
    // Child controllers and views made in code.
    std::shared_ptr<CategoryController> categoriesVC;
    std::shared_ptr<KovaPriceView> productPriceView;
    std::shared_ptr<ui::Button> promotionSignView;
    std::weak_ptr<BubbleView> bubblesView;
    std::shared_ptr<ShelfIndicatorView> shelfIndicatorView;
    std::shared_ptr<ui::View> bottomBar;
    std::shared_ptr<ShelfViewControllerSearchTextField> searchField;
    std::shared_ptr<RichContentViewController> richContentVC;
    std::shared_ptr<MarqueeLabel> titleLabel;
    std::shared_ptr<ui::ImageView> userProfileImageView;
    std::shared_ptr<ui::Label> userCityLabel;
    std::shared_ptr<ui::View> userDataView;
    std::shared_ptr<ui::View> userStatusCircle;
    // Label styles, read from the theme at construction and on every appearance.
    ui::Color nameTextColor;
    ui::Font nameFont;
    ui::Color brandTextColor;
    ui::Font brandFont;
    // Search.
    std::optional<std::string> previousSearchText;
    bool firstSearchTyping = true;
    // Product info drawer.
    double productInfoLastPositionOffset = 0;
    double productInfoLastPositionCapture = 0;
    std::optional<double> initialAverageRating;
    // Promotions and analytics.
    bool dontShowPromo = false;
    bool promoIsShowing = false;
    bool promoTriggered = false;
    // Promotion and shared-basket banners: the messages manager decides them, the push handling
    // follows the shared baskets (both made when the view loads).
    std::shared_ptr<KovaMessagesManager> messagesManager;
    std::shared_ptr<SharedBasketPushHandling> sharedBasketPushes;
    // What the basket panel and the banners over the shelf ask of it.
    ui::ViewController& shelfScreenController() override { return *this; }
    std::shared_ptr<ShelfScrollView> shelfStrip() const override { return shelfView.lock(); }
    std::shared_ptr<BasketView> basketPanel() const override { return cartView.lock(); }
    std::shared_ptr<KovaMessagesManager> promotionMessages() const override { return messagesManager; }
    std::shared_ptr<BasketViewDelegate> basketPanelDelegate() override;
    bool isChangingState() const override { return stateChangeInProgress; }
    bool isPromoTriggered() const override { return promoTriggered; }
    void setPromoTriggered(bool triggered) override { promoTriggered = triggered; }
    bool promosHeldBack() const override { return dontShowPromo; }
    void setShelfCategoryID(std::string categoryId) override { currentCategoryID = std::move(categoryId); }
    /// Starts the showing time of a banner just shown.
    void promoIsShowingDefinition() override;
    /// Banner taps, handed to the messages manager.
    void didTapOnNotification(const std::map<std::string, std::any>& parameters) override;
    /// The banner of a pop-up's promoted product, shown once its picture has been fetched.
    void showPromoDefaultNotification(const Promotion& promo, const std::optional<Product>& promoProduct,
                                      ui::Float height, PromotionPopupSubtype subtype) override;
    /// The banner offering `promoProduct` in place of `product`, shown once both pictures came.
    void showPromoReplaceNotification(const Promotion& promo, const std::optional<Product>& product,
                                      const std::optional<Product>& promoProduct, ui::Float height) override;
    /// The promotion banners' height: from under the navigation bar to 5 points below the
    /// centred product's name and price.
    ui::Float calculateNotificationViewHeight() override;
    /// What receives this shelf's banner taps (the shelf itself, held weakly by the banners).
    std::shared_ptr<DidTapNotificationDelegate> tapReceiver() override;
    /// Makes the messages manager and listens to the shared-basket pushes.
    void addNotficationListeners();
    /// Start of the current stay on a product, milliseconds since 1970; 0 while not measuring.
    double startTimeStamp = 0;
    // Navigation bar.
    std::optional<std::string> segueTargetDefinition;
    bool transitionFromLoginToPurchase = false;
    bool isFromProfile = false;
    // Transitions.
    std::shared_ptr<Interactor> interactor;
    // Device.
    bool isIphoneX = false;
    // Plus and minus.
    bool plusImageViewIsAnimated = false;
    bool minusImageViewIsAnimated = false;
    /// Pending bubbles display (set by the shelf, cancelled by the panels).
    std::function<void()> bubblesAction;

    // Platform callbacks.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    ui::StatusBarStyle preferredStatusBarStyle() const override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

    /// Loads the view of a shelf waiting behind another screen: the view tree in this turn, the
    /// rest of the screen a part per later turn of the main queue, so that no turn holds the whole
    /// build. Appearing finishes at once what is left. A loaded view is left as it is.
    void loadViewInParts();
    /// Builds at once what a load in parts left to later turns.
    void finishLoadingParts();
    /// True while a load in parts still has parts to build.
    bool isLoadingInParts() const { return !loadingPartsLeft_.empty(); }

    // Overridable operations.
    virtual void apperanceLogic();
    virtual void setInitialShelfData();
    virtual void resetShelfController();
    virtual void didReciveDeltaUpdate();
    virtual void configureViewController();
    virtual void showHideMultiShelf();
    virtual void initUI();
    virtual void initMultiShelfButtonGesture();
    bool returnToNormalState() override;
    virtual void hideButtonsLabelsAndBubbles();
    virtual bool shouldReloadShelfData() const { return shouldReloadShelfData_; }
    virtual void setShouldReloadShelfData(bool value) { shouldReloadShelfData_ = value; }
    virtual void updateData();
    virtual void showAllWithAnimation();
    virtual void updateConstraints();
    virtual void configureConstraints();
    virtual void setExclusiveTouch();
    void initDelegates() override;
    void initNotifications() override;
    void deinitNotifications() override;
    void deinitDelegates() override;
    void appWillResignActive() override;
    void showMessageForMaintenanceMode(bool animated) override;
    void hideMessageForMaintenanceMode(bool animated) override;

    // ---- layout tables (by the layout class of the screen) ----
    /// Offset of the name, the price and the basket from the strip's top, in points.
    static double topOffset(DeviceTypes type);
    static double carouselHeightFactor(DeviceTypes type);
    static double barcodeHeightFactor(DeviceTypes type);
    static double bubblesHeightFactor(DeviceTypes type);

    // ShelfViewControllerProtocol.
    std::shared_ptr<ui::ImageView> logoPlatformButton() const override { return logoPlatformButton_; }
    void setLogoPlatformButton(std::shared_ptr<ui::ImageView> logo) override { logoPlatformButton_ = std::move(logo); }

    /// Whether the retailer is Halvessa (its build's platform, or an unknown build whose stored
    /// platform id is Halvessa's).

    // ---- states ---------------------------------------------------------------------
    ShelfViewControllerState currentState() const override { return currentState_; }
    void setCurrentState(ShelfViewControllerState state);
    ShelfViewControllerState previousState() const { return previousState_; }
    void setPreviousState(ShelfViewControllerState state);
    BottomBarState currentBottomBarState() const { return currentBottomBarState_; }
    void setCurrentBottomBarState(BottomBarState state);
    ShelfViewControllerTransitionState currentTransitionState() const { return currentTransitionState_; }
    void setCurrentTransitionState(ShelfViewControllerTransitionState state);
    ShelfBasketPreviewState currentPreviewState = ShelfBasketPreviewState::previewClosed;
    bool stateChangeInProgress = false;
    /// Running add and remove animations; the last one to end sends the basket changes once.
    std::int64_t countOfAnimatedProducts() const { return countOfAnimatedProducts_; }
    void setCountOfAnimatedProducts(std::int64_t count);
    /// The gap above the product name, between the price and the magnified tile, and between
    /// the strip and the basket: half the free height above the magnified tile after the bar,
    /// the price and the name (72, or 50 on narrow phones), rounded half away from zero.
    static double productNameGap(double screenHeight, double tileHeight, double magnification, double priceHeight,
                                 double navigationBottom, DeviceTypes layoutClass);
    /// Runs the preparation of a transition state for the shelf's views.
    void prepareForTransition(ShelfViewControllerTransitionState state);

    // ---- providers, bubbles gate, availability labels --------------------------------
    std::shared_ptr<ShelfProvider> createShelfProvider(ShelfProviderType type, ShelfProducts products,
                                                       std::optional<std::string> categoryId = std::nullopt,
                                                       std::shared_ptr<CategoryViewProtocol> categoryViewProtocol = nullptr,
                                                       std::optional<std::int64_t> richContentId = std::nullopt,
                                                       std::optional<std::string> title = std::nullopt) override;
    void showBubbles(const std::optional<Product>& product, bool ratingUpdate);
    void checkForOutOfStock(const std::optional<CartProduct>& line, bool animated);
    void showOutOfStockLabel(bool animated);
    void hideOutOfStockLabel(bool animated);
    void refreshMaxQuantityLabelVisibility();
    void refreshMaximumQuantityLabelText();
    void hideMaximumQuantityLabel();

    // ---- applying data (above) and scrolling, the centred product ----------------
    std::string getCentralProductID() const override;
    std::optional<Product> getCentralProduct() const override;
    std::shared_ptr<ProductView> getCenterShelfView() const override;
    std::string getLeftProductID() const;
    std::string getRightProductID() const;
    // The strip's set-up in three steps, each a part of a load in parts: the scroll view and its
    // gestures, its tiles laid out, then centred with its indicator.
    void setUpStrip();
    void fillStrip();
    void centreStrip();
    void setupIndicatorView();
    void subscribeToNotifications();
    void stopTrackingProduct();
    // Strip delegate.
    void shelfWillBeginScroll(ShelfScrollView& shelf, int atIndex, bool tapped) override;
    void shelfDidBeginScroll(ShelfScrollView& shelf) override;
    void shelfDidScroll(ShelfScrollView& shelf) override;
    void shelfWillEndScroll(ShelfScrollView& shelf) override;
    void shelfDidEndScroll(ShelfScrollView& shelf) override;
    void shelfWillChangeProductByTap(ShelfScrollView& shelf) override;
    void shelfDidChangeProductByTap(const Product& product, ShelfScrollView& shelf, bool scrolledToRight) override;
    void shelfDidSelectProduct(const Product& product, ShelfScrollView& shelf) override;
    // The strip's drag-and-drop reports and questions, handed to the basket operations.
    bool shelfCanDragItem(const Product& product) override;
    void didBeginMoveItemWithIndex(int index, const DragCopy& draggetView) override;
    void didMoveItemWithIndex(int index, const DragCopy& draggetView, double withProgress) override;
    void didEndMoveItemWithIndex(int index, const DragCopy& draggetView, bool fromButton) override;
    void didCancellMoveItemIndex(int index, const DragCopy& draggetView) override;
    /// The id last treated as centred while scrolling (kept for the process).
    static std::string& previousCenterPrdID();

    // ---- search, deep links, plus/minus, customization ----
    void detectWord(const std::string& word, bool ifFromVoice, bool ignoreDiacritics,
                    const std::vector<ProductsFilterType>& filteredBy, bool animated, bool addToBackStack,
                    bool fromSearch, std::function<void(bool)> completion);
    /// Plays the drag of the centred tile into the basket; false when it may not be added.
    bool addProduct(const std::optional<CartEvent::Gesture>& gesture) override;
    void didTapToAddButton() override;
    void checkMinusButtonState(bool fromNotification) override;
    void setPlusMinusButtons();
    void updateAddButtonState();
    void showPlusMinusButtons(bool animated, bool withAlpha);
    void hidePlusMinusButtons(bool animated, bool withAlpha);
    /// The strip's tile count in the normal state, from the customization layer.
    double shelfVisibleItemsForNormalState() const;
    bool isBubblesMagnitedToCart() const;
    /// The customization layer's bubbles of a product (the centred one when none is given).
    void showLayerBubbles(const std::optional<Product>& product, bool ratingUpdate);
    void configureMultishelfButton();
    void setRichContentData();
    /// The layer in the shelf's slot as the shelf's own interface (none for another kind).
    std::shared_ptr<class ShelfCustomizationLayer> shelfLayer() const override;
    /// The basket panel's cart picker is open.
    bool isCartPickerOpen() const;
    // Word search.
    /// Cancels the pending last step of the latest search result.
    Utilities::CancelCallback searchUpdateDelay;
    // Deep links (the shelf is the SDK's deep-linking delegate, registered while on screen).
    /// Plays the add of a product from a full-size rich content page.
    void addProduct(const std::string& prdID) override;
    void showProduct(const std::string& prdID, bool animated, bool needBuy) override;
    void showProducts(const std::vector<std::string>& products, bool animated) override;
    void showPromotion(const std::string& link, const std::vector<ProductsFilterType>& filteredBy,
                       bool animated) override;
    void showCategory(const std::string& categoryId, const std::optional<std::string>& productId,
                      const std::vector<ProductsFilterType>& filteredBy, bool animated) override;
    void showSearchResults(const std::string& text, const std::vector<ProductsFilterType>& filteredBy,
                           bool animated) override;
    /// What the SDK's navigation service holds while the shelf is registered (weakly bound).
    std::shared_ptr<DeepLinkingDelegate> deepLinkReceiver();
    /// Cancels the pending retry of a promotion link that came before the strip.
    Utilities::CancelCallback showDelay;
    /// Counts the deep links shown and the returns to the root shelf: a category or promotion
    /// answer read off the main thread lands only while nothing replaced the strip since.
    std::uint64_t stripReplaced = 0;
    // Rich content sharing.
    void share(const class Content& richContent);
    // Bottom bar (the search pieces' share the bar states use).
    SearchFieldRightViewType bottomBarSearchFieldState = SearchFieldRightViewType::barcodeButton;
    /// The bottom bar as the bar type (none before the shelf built it).
    std::shared_ptr<class BottomBar> shelfBottomBar() const;
    void setButtonsTintColor();
    void switchRightButtonToCurrentState();
    void rotateToNormalPos();
    void flashSwitchOff(bool first);
    void addToBasketNormalMode();
    void searchFieldUIsetup(bool searchState);
    void showCatName();
    virtual void finishSearchMode();
    virtual void finishVoiceSearchMode();

private:
    void applySearchResult(const std::string& word, const std::string& text,
                           std::optional<std::vector<std::string>> ids, bool ifFromVoice, bool animated,
                           bool fromSearch, const std::function<void(bool)>& completion);
    void applyPlusMinusState();
    void clearQueryAndResetFilters();
    void resetCategoriesDataSource();
    void addDeepLinkedProductWhenCentred(const std::string& prdID, double delay,
                                         std::optional<CartEvent::Location> location);
    void showPromotionRetrying(const std::string& link, const std::vector<ProductsFilterType>& filteredBy,
                               bool animated, int retriesLeft);
    std::shared_ptr<DeepLinkingDelegate> deepLinkReceiver_;

    // The set-up after the view tree, in its order: configureViewController's parts (its layers,
    // initUI's parts, the strip and constraints), then the rest of viewDidLoad. Loaded in parts,
    // the basket panel's steps come first (the bars take the panel as built).
    void setUpBasketCarousel();
    void setUpBasketTopBar();
    void loadBaskets();
    void loadBasketPages();
    void configureLayers();
    void initBarsAndButtons();
    void initBrowserAndSearch();
    void initLabels();
    void initPanels();
    void configureStrip();
    void placeStrip();
    void finishLoading();
    void buildNextLoadingPart();
    bool loadsInParts_ = false;
    std::vector<void (ShelfViewController::*)()> loadingPartsLeft_;

public:

    // ---- bubbles, labels, back stack, categories, navigation bar, segues, analytics ----
    void initBubblesView();
    void bubbleViewDidSelectBubble(int atIndex) override;
    void setLabels();
    void initOutOfStockLabel();
    void setupMaximumQuantityLabel();
    void showProductTitleLabel(const std::optional<Product>& product);
    void showProductPriceLabelBy(const std::string& productId, const std::optional<Product>& product);
    void showNavigationTitleLabel();
    void checkShowPromoSignView(bool fromProductInfo, const std::optional<Product>& product);
    void hidePromotionSignView(bool toProductInfo);
    void updateBubbleViewWithRating();
    /// Attaches the shelf to the back stack (viewDidLoad) and empties the back stack.
    void setupBackButtonManager();
    /// The category browser checks its open pages after a catalogue update.
    void refreshCategoryBrowser();
    void resetBackButtonManager();
    void initCategoryView();
    void showHideCategories(bool hide, double withDelayTime);
    void showRootShelf();
    void shelfNotFoundProducts(bool isForce);
    void initNavigationBar();
    void updateCityNameAtTitle();
    void updateUserAvatarAtNavBar(std::shared_ptr<const ui::Image> withImage, bool flag);
    void updateUserDataViewMaintenanceState();
    void setTitleText(const std::string& text) override;
    bool finishSegueingForRegisteredUser();
    void reportShelfChangeEvent(const std::string& contextID, ShelfChangeEvent::Context context,
                                ShelfChangeEvent::Action action);
    void reportStayOnProductEvent(const std::string& centerProductID, const std::string& leftProductID,
                                  const std::string& rightProductID, double duration);
    void reportPromoMessagesEvent(PromoMessageEvent::EventAction action) override;
    // Bubbles: the bubble rules of the layer applied to a product, and the tap on one.
    void updateBubbleView();
    /// The bubbles of a product (the centred one when none) by the given rules; shown only
    /// while the bubble view is still prepared for that product.
    void showBubblesOfProduct(const std::optional<Product>& product, ShelfBubbleList& rules);
    /// Opens the drawer section (or the 360-degree view) of the tapped bubble.
    void selectBubble(int atIndex);
    /// Opens the product information drawer at a section or, without one, at an attribute.
    void openProductInfo(const Product& product, std::optional<ProductInfoSections> section,
                         const std::optional<std::string>& attributeAliasName, bool medical,
                         bool isCartViewOpen) override;
    void presentProductPanoramic(const std::string& productId);
    // Product labels and the promotion sign.
    void initPromotionSignView();
    void showPromotionSignView();
    void tapPromoSignView();
    void updateFontSizeAccordingToDevice();
    /// Fades the product's name (the name is historical: callers rely on it).
    void hideNavigationTitleLabel(double time);
    /// Fades the screen's title (the name is historical: callers rely on it).
    void hideProductTitleLabel(double time);
    // The category panel and the category browser's questions and commands.
    void openCategoriesInFullMode();
    bool isOnFilters() const;
    bool isFiltersCleanedFromCategories() const;
    void categoryGoToPrevius(bool needsTransition);
    void resetCategoriesTool() override;
    void shouldResetFilters() override;
    void shouldResetFilters(const std::optional<std::string>& andShowProduct, bool andChangeShelf);
    void setCategoriesVCFrame(CategoriesMode mode);
    /// The basket preview's share of the bottom bar's rise (0 with the preview closed).
    double basketPreviewOffset() const;
    /// The panel's delayed open or close step; only the newest request runs.
    void runCategoriesPanelStep(bool closing);
    Utilities::CancelCallback categoriesAnimationDelay_;
    // Category change and the no-products shelf.
    void didChange(const std::shared_ptr<CategoryViewProtocol>& category, ShelfScrollVector vector,
                   const std::optional<std::string>& andShowProduct, bool addToBackStack, bool needTransition);
    void applyCategoryResult(const std::shared_ptr<CategoryViewProtocol>& category, ShelfScrollVector vector,
                             const std::optional<std::string>& andShowProduct, bool addToBackStack, bool needTransition,
                             ShelfProducts products);
    void transitionShelf(const std::shared_ptr<ShelfProvider>& provider, ShelfScrollVector vector);
    // The navigation bar.
    /// Whether the user data view sits on the right and the logo on the left.
    bool userAreaOnTheRight() const;
    void initTitleView();
    void initLeftViewForNavigationBar();
    void initUserProfileImageView();
    void initUserStatusCircle();
    void initUserCityLabel();
    rx::DisposablePtr avatarDownload_;
    // Segues to sign-in, profile, home page and checkout.
    /// The tap on the user data view; a retailer's shelf may replace it.
    virtual void leftButtonSegue();
    void rightButtonSegue() override;
    void prepareForRightNavBarSegueAnimation(double duration);
    void hideElementsBeforeTransition(double duration, bool includeButtons);
    void goToLogin();
    void goToMultiPurchase();
    void segueToLoginView();
    void segueToMultiPurchase();
    /// Leaves the shelf's mode before a screen change: panels closed, keyboard down.
    void leaveShelfMode();
    /// Pushes `screen` after `delay` seconds (nothing without a navigation controller).
    void pushAfter(double delay, std::shared_ptr<ui::ViewController> screen, std::function<void()> afterPush = nullptr);
    void reportCheckoutShareStatus(std::int64_t cartId);
    std::shared_ptr<ShelfViewController> sharedSelf();
    Utilities::CancelCallback segueDelay_;
    Utilities::CancelCallback prepareDelay_;
    rx::DisposablePtr shareStatusRequest_;
    // Analytics.
    void reportAddToCartAnalyticsEvent(const std::string& productID);
    void reportRemoveFromCartEvent(const std::string& productID, CartEvent::Location location, CartEvent::Gesture gesture);
    void reportContentActionEvent(const ContentActionEvent::Action& action);
    // Neighbours' operations these Parts call (least bodies in ShelfViewController+Pending.cpp).
    void scrollToRootShelf() override;
    void stopRecognizing();
    void resetSearchBar();
    void closeFullSize();
    void showLastMessage();
    void hidePromotionMessage();
    void changeAlphaOfButtonsAndCartView(double alpha, bool animated);
    void buyProducts();
    /// Opens the basket panel as a tap on it does.
    void openBasketPanel();
    /// After sign-in on the way to checkout: the basket the shopper filled as a guest becomes
    /// the active one.
    void adoptAnonymousBasket();
    // The shelf customization layer's share of these Parts.
    void initLayerPriceLabel();
    CurrencySymbolType layerCurrencySymbolType() const;
    void setLayerShelfVisibleItems(double progress);
    void cancelLayerBasketCalculation();
    void layerDidSelectBubble(int atIndex);

    // ---- basket (adding to and removing from the basket on the shelf) ----
    /// Whether the centred product may be added; sets the strip's permission and the labels.
    void canEditProduct(const std::optional<Product>& product);
    bool shelfCanDragItem(std::int64_t index);
    void didTapToRemoveButton() override;
    void didBeginMoveItemWithIndex(std::int64_t index, const std::shared_ptr<ui::View>& draggetView);
    void didMoveItemWithIndex(std::int64_t index, const std::shared_ptr<ui::View>& draggetView, double withProgress);
    void didEndMoveItemWithIndex(std::int64_t index, const std::shared_ptr<ui::View>& draggetView, bool fromButton);
    void didCancellMoveItemIndex(std::int64_t index, const std::shared_ptr<ui::View>& draggetView);
    /// Pending end of the last add's hold; other Parts may cancel it (the count then stays up).
    Utilities::CancelCallback dragAndDropHandlerDelay;
    /// Flies a dropped copy onto its product's tile in the basket grid, then reveals the tile.
    void flyDroppedCopy(const std::shared_ptr<class BasketCartCell>& page, const std::shared_ptr<ui::View>& draggetView,
                        ui::IndexPath position);
    /// Opens the basket row above the bottom bar.
    void showCartPreview();

    // ---- cart preview per shelf state (ShelfViewController+CartPreview.cpp) ----
    /// The height the drawer rises by to show one row: the focused page's item side plus the
    /// drawer's preview padding (0 without a focused page).
    double cartPreviewLift() const;
    /// The key window's bottom safe-area inset (0 without a key window).
    static double cartPreviewSafeBottom();
    /// The share of the screen height the barcode reader takes, and the gaps the keyboard
    /// preview restores on hiding, by device class.
    static double cartPreviewBarcodeFactor(DeviceTypes type);
    static double cartPreviewKeyboardSpacing(DeviceTypes type);
    /// The device class from the model name (unknown models count as the large phone).
    static DeviceTypes cartPreviewDeviceClass();
    static constexpr double richContentTopViewHeight = 44;
    void showPreviewForNormalState();
    void showPreviewForBarCodeState();
    void showPreviewForCategoryState();
    void showPreviewForProductInfoState();
    void showPreviewForKeyboardState();
    void showPreviewForRichContentState();
    void showPreviewForProductInfoRichContentState();
    void hidePreviewForNormalState();
    void hidePreviewForBarCodeState();
    void hidePreviewForCategoryState();
    void hidePreviewForProductInfoState();
    void hidePreviewForKeyboardState();
    void hidePreviewForRichContentState();
    void hidePreviewForProductInfoRichContentState();
    /// The keyboard's end-frame height and animation duration at its last will-show.
    static double lastKeyboardHeight();
    static double lastKeyboardDuration();

    // ---- app review prompt (ShelfViewController+ReviewApp.cpp) ----
    /// The full-screen dimming that holds the card; removing it ends the prompt.
    std::shared_ptr<ui::View> mainView;
    std::shared_ptr<ui::View> rateView, topView, middleView, bottomView;
    std::shared_ptr<EmojiRatingView> starsView;
    std::optional<int> rating;
    std::optional<std::string> userMessage;
    /// The feedback alert's send, enabled only while its field holds text.
    std::shared_ptr<ui::AlertAction> alertAction;
    /// Asks the review counters once the strip is laid out (checking again each second until
    /// then) and shows the card a second later when they allow it.
    void tryToShowReviewAppPopup();
    void showRateView();
    std::shared_ptr<ui::View> setupMiddleView();
    std::shared_ptr<ui::View> setupBottomView();
    void configurateTopView();
    void configurateTopImage();
    void configurateMiddleView();
    void configurateBottomView();
    void closePopup();
    void saveRating(EmojiRatingView& ratingView, int rating);
    void rateAppOffer();
    void alertViewWithTextField();
    bool reviewFeedbackShouldChange(ui::TextField& field, ui::TextRange range, const std::string& replacement);

    // ---- basket rename on the shelf (ShelfViewController+CartRename.cpp) ----
    /// The name field of the open drawer took the keyboard: clear the shelf around the drawer.
    void willChangeCartName();

    // ---- basket drawer over the shelf ----
    void setupBasketView();
    void setupAnimator();
    void cartViewPanGestureHandler(ui::PanGestureRecognizer& gesture);
    void cartViewTapGestureHandler(ui::GestureRecognizer& gesture);
    /// Whether a drag of the drawer may start (also sets whether tiles may be dragged).
    bool cartViewPanGestureShouldBegin();
    void moveViewByPointY(double translationY, double customTime);
    void updateFlatButtonsPosition(double progress);
    double calculateCartViewWidthByChange(double value) const;
    void hidePreviewForCartViewState();

    // ---- Parts outside this issue (bottom bar, basket gestures, product info, rich content,
    //      multi-shelf, hero transitions): least bodies in ShelfViewController+Pending.cpp ----
    void showFakeView(bool isHide);
    void changeBottomBarState();
    void showHideBarCode(bool hide, double delay);
    void showHideProductInfoView(bool hide, double delay);
    void automaticMoveCart(bool toOpenState) override;
    void enableCartToShelfConstraints();
    void openCloseSearch(bool hide, double delay, bool eraseText, std::function<void()> completion);
    void showHideRichContent(bool hide, double delay, bool fromFolder, bool cancelAnimation,
                             bool cancelShowCurrent) override;
    void willEndChangeCartName();
    void hideProductInfoWithRichContent();
    void hideCartPreview();
    void setupUIForHeroTransitions();
    void prepareBottomElementsForHeroTransitions();
    void removeShelfViewForHeroTransitions();
    void prepareShelfViewForHeroTransitions();
    void prepareForMultishelfTransition();
    void prepareForPurchaseTransition();
    void showMultiShelf();
    void openProductInfo(const Product& product);
    void startWalkThroughTimer();
    void stopWalkThroughTimer();
    void filterButtonStates();
    void stopBlinkingStar();
    bool hasRichContents(const Product& product) const;
    /// The product info drawer shows another product (after its short delay).
    void showProductInProductInfo(const Product& product);
    /// The product info drawer hides its section list while the strip starts moving.
    void hideProductInfoSections();
    /// The messages manager's promotion pop-ups of the centred product, at the end of a scroll.
    void showPromotionPopUps(const Product& product);
    /// The product info drawer follows a catalogue update.
    void checkRefreshProductInfo();

    /// Called when the basket changes must reach the server (the offline send and the price),
    /// once per burst of basket animations. Tests count them.
    std::function<void()> onBasketChangesSettled;

protected:
    /// Builds the view tree and its named constraints (the storyboard's share).
    virtual void buildViews();

private:
    std::shared_ptr<class ShelfReviewDelegates> reviewDelegates();
    std::shared_ptr<class ShelfReviewDelegates> reviewDelegates_;
    /// One preview animation of the shelf's standard duration laying out the root view.
    void animateCartPreview(unsigned options, std::function<void()> block, std::function<void()> completion);
    /// The hide completion shared by the barcode and product-info previews.
    std::function<void()> cartPreviewCompletion();
    // Promotion banners, filled and shown (ShelfViewController+Messages.cpp).
    void showConfiguredPromoDefault(const std::shared_ptr<PromoDefaultNotificationView>& banner, const Promotion& promo,
                                    std::shared_ptr<const ui::Image> promoImage, const std::optional<Product>& product,
                                    PromotionPopupSubtype subtype);
    void showConfiguredPromoReplace(const std::shared_ptr<PromoReplaceNotificationView>& banner, const Promotion& promo,
                                    std::shared_ptr<const ui::Image> productImage,
                                    std::shared_ptr<const ui::Image> promoImage, const std::optional<Product>& product);
    void presentPromotionBanner(const std::shared_ptr<ui::View>& banner, const Promotion& promo,
                                const std::optional<Product>& product);

    // The strip's share of the screen's operations, in one file (ShelfViewController+Strip.cpp).
    void layoutStripAfterFirstShowing();
    void hideStripPromoContainer();
    /// Reloads the strip around the current content and centres it on `index` (then once more
    /// on the strip's own centre, which its bounds may have moved).
    void reloadStripAndScroll(std::int64_t index, bool twice);
    void refreshStrip();
    ui::Rect stripFrame() const;
    std::int64_t stripCenterIndex() const;
    void setStripCanEditItem(bool canEdit);
    /// The strip's tile height and its centre tile's magnification.
    std::pair<double, double> stripTileSize() const;

    void clearStripDraggedViews();
    std::optional<Product> stripShowPromoContainer();
    std::string stripFutureProductId() const;
    bool stripIsDraggingHorisontally() const;
    void stripMakeCenterViewBigger();
    void hideBannerAndPromotion();
    void setStarBlinking(bool blinking);
    /// Binds the centred tile to its product again (count and look follow the basket).
    void rebindCenterTile();
    void reportRichContentFullSizeChange(ShelfViewControllerState from, ShelfViewControllerState to);
    /// In the rich content states, and while the basket panel stands raised over the strip's foot
    /// (open, or lifted with the bar over the category panel), the strip gives up its middle and
    /// its height to stand above the panel and the basket's tab, its tiles whole; in every other
    /// state it keeps both.
    void makeRoomForPanel(bool open);
    /// The same while the shopper drags the basket panel up from a state that keeps the strip.
    void makeRoomForBasketPanel(bool raised);
    /// Whether the state has a panel standing on the strip's foot (see makeRoomForPanel).
    static bool panelStandsOnStrip(ShelfViewControllerState state);
    void layoutCategoryBrowser();
    void showPersonalShelf();
    std::shared_ptr<ShelfProvider> personalShelfProvider(const std::string& rootCategoryId);
    void applyLabelStyles();
    void observeNotification(std::vector<foundation::NotificationObserver>& into, std::string_view name,
                             std::function<void()> handler);
    double nowMilliseconds() const;
    void scheduleBubbles(std::optional<Product> product);

    ShelfViewControllerState currentState_ = ShelfViewControllerState::normalState;
    ShelfViewControllerState previousState_ = ShelfViewControllerState::normalState;
    BottomBarState currentBottomBarState_ = BottomBarState::normalState;
    ShelfViewControllerTransitionState currentTransitionState_ = ShelfViewControllerTransitionState::initialTransition;
    std::int64_t countOfAnimatedProducts_ = 0;
    bool shouldReloadShelfData_ = false;
    std::shared_ptr<ui::ImageView> logoPlatformButton_;
    std::vector<foundation::NotificationObserver> observers_;
    std::vector<foundation::NotificationObserver> lastingObservers_;
    foundation::NotificationObserver activeObserver_;
    Utilities::CancelCallback bubblesDelay_;
    Utilities::CancelCallback promoDelay_;
    Utilities::CancelCallback gifDelay_;
    bool starBlinking_ = false;
    double maintenanceNameShift_ = 0;
    std::shared_ptr<ui::View> ownedViews_;

public:
    // ---- shelf search input: bottom bar, text, voice and barcode search (h/search) ----
    /// Builds the bar, the search field, the barcode reader and the voice manager (initUI).
    void initSearchInput();
    /// The screen's layer as the shelf layer (bar states, right view of the field); none when
    /// the installed layer is no shelf layer.
    std::shared_ptr<class ShelfCustomizationLayer> searchInputLayer() const;
    // The bar.
    void initFromXib();
    void addLayouts();
    void setButtonsImages();
    void addTargetsForButtons();
    void setAccessibility();
    std::shared_ptr<ui::Label> searchFieldLabel;
    std::optional<ui::AttributedString> searchFieldPlaceholder;
    // Sort and filter buttons, return to the shown shelf.
    void sortButtonAction();
    void updateSortButton();
    void filterButtonAction();
    void showFilters();
    void setFilterButtonDisableState();
    void setFilterButtonNormalState();
    void setFilterButtonFilterState();
    bool resetToCurrentShelfProvider();
    // Button actions.
    void backButtonAction();
    void openCamera();
    void openStandartBarcodeScanner();
    void flash();
    void flashSwitchOn();
    void addToBasket();
    void addToBasketSwitchOnMode();
    void openCats();
    void search();
    void microPhoneAction();
    void richContentMicActiveState();
    void richContentMicSleepState();
    void starButtonOneTap();
    void starBlinkingAnimation();
    void openHomePage();
    void showHomeShelf();
    void updateBackButton(const std::any& state);
    std::shared_ptr<dispatch::Timer> starButtonTimer;
    // Text search.
    void customizeSearchField();
    void setSearchFieldRegularPlaceholder();
    void setSearchFieldVoicePlaceholder();
    void initFakeViewUnderKeyboard();
    void searchFieldValueDidChanged();
    void clearSearchField();
    bool searchFieldShouldBeginEditing();
    bool searchFieldShouldReturn();
    void searchFieldDidEndEditing();
    void keyboardHandler(std::string_view name, const ui::KeyboardInfo& info);
    void handlerWhenKeyboardWillShow(const ui::KeyboardInfo& info);
    void updateFramesForSearch();
    void cancelCartPreviewState();
    std::shared_ptr<ui::View> fakeView;
    Utilities::CancelCallback searchAnimationDelayClosure;
    // Barcode mode.
    void initBarCodeView();
    void didDetectCode(const std::string& code);
    void didDetectWeb(const std::string& web);
    void showBarCodeErrorMessage();
    std::shared_ptr<BarcodeReaderView> barCodeView;
    Utilities::CancelCallback barcodeAnimationDelayClosure;
    Utilities::CancelCallback scanDelayClosure;
    // Voice search.
    void setupShelfVoiceButton();
    void didPressShelfVoiceButton();
    void startRecognizing(bool fromLongPress, bool withImpactFeedback);
    void detectProduct(const std::string& words);
    void detectRichContent(const std::string& words);
    void showVoicePermissionView();
    std::shared_ptr<VoiceManager> speechRecognitonManager;
    std::shared_ptr<ShelfVoiceButton> shelfVoiceButton;
    std::shared_ptr<VoicePermissionView> voicePermissionView;

private:
    void showCamera();
    void hideCamera();
    void askCameraPermission();
    void runBarCodeStep(bool hide);
    /// What the catalogue search off the main thread found for a read code: the product's id and
    /// the ids of the products shown with it (none when it found no product whose barcode is the
    /// code, or nothing to show it with), and the catalogue as it read them.
    void didFindBarcodeProduct(const std::string& code, const std::optional<std::string>& productId,
                               const std::optional<std::vector<std::string>>& companions,
                               const std::optional<Manager::CatalogueStamp>& readAt);
    void showBarcodeShelf(const Product& product, std::vector<std::string> products, const std::string& code,
                          const std::optional<Manager::CatalogueStamp>& readAt);
    void detectProductAttempt(const std::string& words, int retriesLeft);
    /// Ties the field, the reader, the voice manager and the prompt to this screen.
    std::shared_ptr<class ShelfSearchInputLinks> searchInputLinks_;
    std::vector<foundation::NotificationObserver> searchInputObservers_;
    // ---- category browser (h/catA) ----
public:
    /// Makes the shelf its category browser's delegate.
    void connectCategoryBrowser();

private:
    std::shared_ptr<CategoriesControllerDelegate> categoryBrowserDelegate_;
    // ---- product info drawer (h/info) ----
public:
    std::shared_ptr<KovaProductInfoView> productInfoView;
    /// Binds the container's colours, adds its pan gesture and the handle; then the drawer
    /// from the customization layer, pinned under the handle. Once, from initUI().
    void configureProductInfoViewContainer();
    void setupProductInfoView();
    /// The one open/close step, after `delay` seconds; a later request within the delay wins.
    void showHideProductInfoView(bool hide, double delay, std::optional<Product> product,
                                 std::optional<ProductInfoSections> section, std::optional<std::string> attributeAliasName,
                                 bool medical, bool isCartViewOpen);
    void hideProductInfo();
    void handleProductInfoViewContainerPanGesture(ui::GestureRecognizer& gesture);
    void productInfoWillBeginDragging();
    void productInfoDidScrollByUser(ui::ScrollView& scrollView);
    void updateProductInfoAppearanceAfterScrolling();
    void showRangeProducts(int startIndex, const RangeProducts& products);
    void refreshFavoritesCategory();
    /// The drawer's raise: 0 closed, the open height when fully open.
    double productInfoRaise() const;

private:
    void prepareProductInfo();
    void runProductInfoStep(bool hide, std::optional<Product> product, std::optional<ProductInfoSections> section,
                            std::optional<std::string> attributeAliasName, bool medical, bool isCartViewOpen);
    void setProductInfoRaise(double raise);
    Utilities::CancelCallback productInfoDelayClosure_;
    std::shared_ptr<ProductInfoDelegate> productInfoDelegate_;
    std::shared_ptr<ui::View> productInfoDrawerSignView_;
    std::shared_ptr<ui::PanGestureRecognizer> productInfoPanGesture_;
    /// The product the drawer shows, which the open and close reports carry.
    std::string productInfoShownProductId_;
    // ---- end of the product info drawer ----
    // ---- launch and first-run hand hint (h/launch) ----
public:
    /// Counts the shopper's shelf time for the hand hint; the multi-shelf shares it.
    std::shared_ptr<HandWalkThroughShelfViewModel> walkThroughViewModel;
    /// Veils the shelf and moves a hand from the centre tile to the basket.
    void showWalkThrough();

private:
    /// A product reached the basket: by a button it arms the hint, by a drag it retires it.
    void handHintProductAdded(bool fromButton);
    std::shared_ptr<HandWalkThroughShelfViewModelDelegate> walkThroughDelegate_;

    // ---- multi-shelf, smart-shelf and panorama entry ----
public:
    /// Made when the screen is configured (or on the first opening) and kept.
    std::shared_ptr<MultiShelfViewController> multiShelfVC;
    /// The shelf's answer to the multi-shelf screen's pick.
    std::shared_ptr<MultiShelfDelegate> multiShelfDelegate();
    /// The category's available ids, promoted first, between two "-999" entries; a focused id
    /// that is not among them goes in the middle.
    static std::vector<std::string> multiShelfPaddedIds(const Categories& category, const std::string& focusedId);
    /// Gives the centre's neighbours the transition ids where they match the padded list's.
    MultiShelfHeroTargets hideDifferentProducts(const std::vector<std::string>& ids, bool animated);
    void prepareShelfFromMultishelf(const std::string& focusedProduct, const std::vector<std::string>& shelfProducts,
                                    const std::string& categoryID);
    void longPressed(ProductView& on) override;
    rx::SignalProducer<rx::Unit, rx::NoError> parseSmartShelfProducts();
    rx::SignalProducer<rx::Unit, rx::NoError> updateSmartShelfProducts(const std::vector<std::string>& ids);
    /// The present and dismiss animators of the panorama over the shelf.
    ui::ViewControllerTransitioningDelegate* panoramaTransitions();
    /// The centred tile and its neighbours on screen (mirrored right to left); tiles not on
    /// screen are detached blanks.
    struct HeroTiles {
        std::shared_ptr<ProductView> center, left, right;
    };
    HeroTiles heroTiles() const;
    /// The bottom bar's height plus the basket's, which the bottom elements travel.
    double heroBottomHeight() const;

    // ---- rich content panel: open, close, drag and full size ----
    /// The strip the height of the status bar plus 44 at the top, coloured like the top bar.
    std::shared_ptr<ui::View> richContentFakeNavigation;
    std::shared_ptr<ui::PanGestureRecognizer> richContentPanGesture;
    /// The one pending panel step (open/close or full size); a later request may cancel it.
    Utilities::CancelCallback animationDelayClosure;
    /// The pan's last vertical movement (positive downward).
    double previousPointY = 0;
    /// The panel prepareRichContentPages made, until initRichContentView places it.
    std::shared_ptr<RichContentViewController> richContentLoaded_;
    void initRichContentView();
    /// Makes the rich content panel's controller with its pages, then loads its view, not yet
    /// placed on this screen: a part each when the shelf loads in parts.
    void prepareRichContentPages();
    void loadRichContentPanel();
    void showHideArrowButton();
    void scrollShelfFromRichContent(const std::vector<Product>& products, const std::string& titleText,
                                    ShelfScrollVector vector);
    void scrollToRichContentProduct(const std::string& prdID);
    void richContentPanHandler(ui::PanGestureRecognizer& gesture);
    void showOrHideFullSize(bool forceHide);
    void openFullSize();
    void minimizeFolderRichContent();
    void fixFolderFullSize();
    void didEnterFullScreenMode();
    void didExitFullScreenMode();
    void changeToShareButton();
    /// The partial height: a 16:9 frame of the screen's width above the bottom bar.
    static double richContentViewMinimalHeight();
    static double richContentClosedPosition();
    static double richContentPartialTop();
    static double richContentFullPosition();
    /// What an open basket preview takes off the panel's open position.
    double richContentPreviewOffset() const;
    bool richContentHidesBottomBar() const;
    bool isStarBlinking() const { return starBlinking_; }

private:
    void runRichContentStep(bool hide, bool fromFolder, bool cancelShowCurrent);
    void runFullSizeStep(bool forceHide);
    void moveRichContentBy(double value);
    void moveRichContentNormalState(double progress);
    void doAutoMove();
    void updateNavigationBarPosition();
    void setStripCanDragItem(bool canDrag);
    void scrollToRichContentProductNow(const std::string& prdID);
    // Counts the rich content's product taps: one answered late acts only if it was the last.
    std::uint64_t richContentProductTaps_ = 0;
    std::shared_ptr<class RichContentViewDelegate> richContentDelegate_;
    std::shared_ptr<MultiShelfDelegate> multiShelfDelegate_;
    std::shared_ptr<ui::ViewControllerTransitioningDelegate> panoramaTransitions_;
    rx::DisposablePtr smartShelfRequest_;
};

}  // namespace kartova

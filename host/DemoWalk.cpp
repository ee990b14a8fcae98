#include "DemoWalk.hpp"

#include "capture/CodePicture.hpp"
#include "demobackend/Gazetteer.hpp"
#include "foundation/HtmlEscape.hpp"
#include "MainThreadTurns.hpp"
#include "StartUpWatcher.hpp"

#include <nlohmann/json.hpp>  // before the headers that hold JSON values

#include "dispatch/Clock.hpp"
#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "foundation/PreferredLanguages.hpp"
#include "foundation/SharedInstances.hpp"
#include "foundation/FileLocations.hpp"
#include "net/Request.hpp"
#include "net/TransfersInFlight.hpp"
#include "kartova/catalog/CataloguePreparationTime.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultLaunchManager.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/entry/AppDelegate.hpp"
#include "kartova/entry/KartovaSDK.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/basket/BasketCartCell.hpp"
#include "kartova/basket/BuyButtonStateViews.hpp"
#include "kartova/basket/DefaultBuyButtonView.hpp"
#include "kartova/pricing/BasicCartCalculatorEngine.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/popups/DeliveryMethodsPopupView.hpp"
#include "kartova/checkout/popups/PurchaseCreditCardPopupView.hpp"
#include "kartova/checkout/popups/PurchaseTimeslotsPopupView.hpp"
#include "kartova/checkout/DefaultCheckoutPriceObject.hpp"
#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "retailers/brenmoor/checkout/BrenmoorPurchaseHeaderSummaryView.hpp"
#include "retailers/brenmoor/profile/BrenmoorCreditCardInfoViewController.hpp"
#include "kartova/checkout/views/DefaultFinishView.hpp"
#include "kartova/checkout/views/DefaultPurchaseSliderCell.hpp"
#include "retailers/brenmoor/home/BrenmoorGreetingsCell.hpp"
#include "retailers/brenmoor/checkout/BrenmoorSummaryViewController.hpp"
#include "ui/components/RadioButton.hpp"
#include "kartova/carts/DefaultOrdersAPILayer.hpp"
#include "kartova/carts/DefaultCartAPILayer.hpp"
#include "kartova/backend/HttpClient.hpp"
#include "kartova/elements/widgets/CreditCardLabel.hpp"
#include "kartova/profile/CreditCardCell.hpp"
#include "kartova/profile/CreditCardViewController.hpp"
#include "kartova/orders/OrderHistoryViewController.hpp"
#include "kartova/orders/OrderViewController.hpp"
#include "kartova/orders/Action.hpp"
#include "kartova/orders/ConfirmationPopTip.hpp"
#include "kartova/orders/DefaultOrderHistoryCustomizationLayer.hpp"
#include "kartova/orders/DefaultOrderHistoryHeader.hpp"
#include "kartova/orders/OrderHistoryAction.hpp"
#include "kartova/carts/DefaultActivationService.hpp"
#include "kartova/elements/base/SteppedProgressBar.hpp"
#include "ui/text/TextInputMode.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/TableView.hpp"
#include "kartova/profile/PageViewController.hpp"
#include "kartova/profile/ProfileBottomBar.hpp"
#include "kartova/profile/ProfileSettingsViewController.hpp"
#include "kartova/profile/SettingData.hpp"
#include "kartova/keys/TextKeysOrderHistory.hpp"
#include "kartova/resources/RemoteResourceManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "security/Keychain.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "kartova/profile/PopupViewController.hpp"
#include "kartova/profile/AdditionalAddressViewController.hpp"
#include "kartova/storepicker/KovaStorePickerDescrView.hpp"
#include "kartova/storepicker/KovaStorePickerListView.hpp"
#include "kartova/storepicker/StorePickerViewController.hpp"
#include "retailers/brenmoor/storepicker/BrenmoorStorePickerDescrView.hpp"
#include "kartova/storepicker/ShopAnnotation.hpp"
#include "maps/ClusterManager.hpp"
#include "maps/MapView.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/user/FavoriteStore.hpp"
#include "location/Location.hpp"
#include "kartova/profile/ProfileEditViewController.hpp"
#include "kartova/media/assetpicker/PPAssetsActionController.hpp"
#include "kartova/media/assetpicker/PPAssetsCollectionController.hpp"
#include "kartova/media/assetpicker/PPOptionsViewController.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/backend/ProfileAPILayerProtocol.hpp"
#include "media/PhotoAssets.hpp"
#include "media/SamplePhotoLibrary.hpp"
#include <unistd.h>
#include "kartova/common/Constants.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/checkout/popups/PurchaseAddressesPopupView.hpp"
#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/profile/AddressViewController.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "ui/text/Label.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/checkout/views/PurchaseMainViewController.hpp"
#include "kartova/checkout/views/DefaultPurchaseHeaderTopView.hpp"
#include "kartova/checkout/views/DefaultPurchaseTableViewHeader.hpp"
#include "kartova/elements/reusable/ReusebleScrollView.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/util/Reachability.hpp"
#include "ui/controllers/PageViewController.hpp"
#include "kartova/common/ScreenStates.hpp"
#include "kartova/home/HomePageController.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/MultiShelfHelper.hpp"
#include "kartova/multishelf/MultiShelfTableViewCell.hpp"
#include "kartova/multishelf/MultiShelfViewController.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/elements/base/BottomBar.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/richcontent/PageScrollView.hpp"
#include "kartova/richcontent/RichContentTopView.hpp"
#include "kartova/richcontent/RichContentView.hpp"
#include "kartova/richcontent/RichContentViewController.hpp"
#include "kartova/richcontent/YouTubePlayerView.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "net/Session.hpp"
#include "kartova/api/DefaultProfileAPILayer.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "kartova/home/cells/BannerPromoCell.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "web/PlayerEngine.hpp"
#include "web/PlayerFace.hpp"
#include "web/WebView.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/signin/LoginLicenceScreen.hpp"
#include "kartova/signin/LoginAccountScreen.hpp"
#include "kartova/signin/RegistrationAccountScreen.hpp"
#include "kartova/signin/RegistrationAddressScreen.hpp"
#include "kartova/signin/RegistrationFinalScreen.hpp"
#include "kartova/signin/RegistrationPersonalDataScreen.hpp"
#include "kartova/signin/LoginOptionsScreen.hpp"
#include "kartova/signin/LoginPhoneScreen.hpp"
#include "kartova/signin/LoginSMSScreen.hpp"
#include "kartova/signin/LoginViewController.hpp"
#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/elements/widgets/StagedProgressButton.hpp"
#include "capture/CaptureDevice.hpp"
#include "kartova/query/ShelfProviderType.hpp"
#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/shelf/search/BarcodeReaderView.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "media/Authorization.hpp"
#include "objectdb/Database.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/DatePicker.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/views/ScrollView.hpp"
#include "kartova/elements/extensions/DatePickerExtensions.hpp"
#include "foundation/Date.hpp"
#include "ui/controls/ImageView.hpp"
#include "kartova/elements/extensions/ImageLoadState.hpp"
#include "render/PangoTextMeasurer.hpp"
#include "render/Renderer.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/images/Image.hpp"
#include "ui/testkit/AlertDriver.hpp"
#include "ui/testkit/Finders.hpp"
#include "ui/testkit/KeyboardDriver.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

namespace kartova::host {

namespace {

using LaunchState = LaunchManagerProtocol::LaunchState;
using DataBaseState = DefaultDataBaseManager::DataBaseState;

/// One frame of main-clock time per turn while waiting.
constexpr double kWalkFrame = 1.0 / 20.0;
// While the backend holds the first catalogue download for the pictures, the clock does not
// wait for that answer: it comes only once released, and each idle frame would lose half a
// second to it.
bool catalogueHeld = false;

std::string launchStateName() {
    const auto layer = CustomizationLayer::current();
    const auto launch = layer ? layer->launchManager() : nullptr;
    return launch ? std::string(toString(launch->currentAppState())) : std::string("none");
}

bool launchStateIs(LaunchState state) {
    const auto layer = CustomizationLayer::current();
    const auto launch = layer ? layer->launchManager() : nullptr;
    return launch && launch->currentAppState() == state;
}

std::optional<DataBaseState> catalogueState() {
    const auto layer = CustomizationLayer::current();
    const auto database = layer ? layer->dataBaseManager() : nullptr;
    if (!database) return std::nullopt;
    return database->dbState.load();
}

double processCpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

MainThreadTurns& demoWalkTurns() {
    static MainThreadTurns watch;
    return watch;
}

// Leaves the walk's own work out of the main thread's turns while it lives.
class DemoWalkOwnWork {
public:
    DemoWalkOwnWork() { demoWalkTurns().pause(); }
    ~DemoWalkOwnWork() { demoWalkTurns().resume(); }
    DemoWalkOwnWork(const DemoWalkOwnWork&) = delete;
    DemoWalkOwnWork& operator=(const DemoWalkOwnWork&) = delete;
};

template <class T>
T* screenOfType(ui::Window& window) {
    return dynamic_cast<T*>(DemoWalk::topScreen(window));
}

// The code of the language the texts come from now ("he"), or none.
std::string activeLanguage() {
    return Manager::defaultsGetString(Platform::Config::activeUILangCode, DataStorageIdentificators::data, false);
}

// The walk's report line, not the shopper's: counting the whole catalogue is the walk's own work.
std::size_t productCount() {
    const DemoWalkOwnWork walksCount;
    const auto catalogue = db::Database::open();
    return catalogue ? catalogue->objects("Product").count() : 0;
}

/// The image views a shopper sees on the window whose remote picture is still on its way.
void collectWaitingPictures(ui::View& view, const ui::Rect& clip, std::vector<ui::ImageView*>& waiting) {
    if (view.isHidden() || view.alpha() <= 0.01) return;
    const auto onScreen = view.convertRectTo(view.bounds(), nullptr);
    const auto visible = onScreen.intersection(clip);
    if (auto* picture = dynamic_cast<ui::ImageView*>(&view);
        picture && !visible.isEmpty() && ImageViewExtensions::isWaitingForImage(*picture)) {
        waiting.push_back(picture);
    }
    const auto inner = view.clipsToBounds() ? visible : clip;
    if (inner.isEmpty()) return;
    for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(view.subviews())) collectWaitingPictures(*sub, inner, waiting);
}

std::vector<ui::ImageView*> waitingPictures(ui::Window& window) {
    std::vector<ui::ImageView*> waiting;
    collectWaitingPictures(window, window.convertRectTo(window.bounds(), nullptr), waiting);
    return waiting;
}

}  // namespace

std::string toString(DemoWalk::Status status) {
    switch (status) {
        case DemoWalk::Status::passed: return "passed";
        case DemoWalk::Status::failed: return "FAILED";
        case DemoWalk::Status::stopsShort: return "stops short";
    }
    return "";
}

DemoWalk::DemoWalk(WalkOptions options, std::ostream& out) : options_(std::move(options)), out_(out) {}

DemoWalk::~DemoWalk() {
    if (launched_) foundation::setPreferredLanguages(std::nullopt);
    std::error_code ignored;
    if (!photoLibrary_.empty()) std::filesystem::remove_all(photoLibrary_, ignored);
}

ui::ViewController* DemoWalk::topScreen(const ui::Window& window) {
    auto* top = ui::rootViewController(window);
    while (top) {
        if (auto* presented = top->presentedViewController()) {
            top = presented;
        } else if (auto* navigation = dynamic_cast<ui::NavigationController*>(top);
                   navigation && navigation->topViewController()) {
            top = navigation->topViewController();
        } else {
            break;
        }
    }
    return top;
}

std::shared_ptr<ui::Window> DemoWalk::window() const { return KartovaSDK::shared().window(); }

void DemoWalk::launch() {
    auto& queue = dispatch::MainQueue::shared();
    queue.bindToCurrentThread();
    // The walk's clock reads the date of the clock it replaces (the system's, which the backend's
    // orders and slots are dated by, or a test's), so a basket's default name carries the
    // shopper's date; it starts at that day's midnight UTC, so what depends on the time of day is
    // drawn the same on every run.
    const double today = queue.clock().wallTime();
    clock_ = std::make_shared<dispatch::ManualClock>(std::floor(today / 86400) * 86400);
    queue.setClock(clock_);
    render::PangoTextMeasurer::install();
    // The phone's geocoder knows the streets the backend suggests, so a typed address gets its pin
    // (a fresh start of the process empties the device's tables).
    location::Geocoder::setTable(demo::gazetteerPlaces());
    // The shopper's phone reads the walk's language first: its configuration requests ask for
    // the home page in it.
    launched_ = true;
    foundation::setPreferredLanguages(options_.language == "he" ? std::vector<std::string>{"he-IL", "en-US"}
                                                                : std::vector<std::string>{"en-US"});
    // The shopper's phone has the walk's language's keyboard first (English beside a Hebrew one).
    ui::TextInputMode::setActiveInputModes(options_.language == "he"
                                               ? std::vector<ui::TextInputMode>{{"he-IL"}, {"en-US"}}
                                               : std::vector<ui::TextInputMode>{{"en-US"}});
    if (options_.layerFactory) KartovaSDK::shared().setCustomizationLayerFactory(options_.layerFactory);
    // The download reports from its own threads; the bar is drawn on the main queue.
    progress_ = foundation::NotificationCenter::defaultCenter().addObserver(
        DefaultDataBaseManager::DataBaseProgressUpdated, nullptr, &dispatch::DispatchQueue::main(),
        [this](const foundation::Notification& note) {
            const auto& fraction = note.userInfo()["progress"];
            if (!fraction.is_number()) return;
            const int percent = static_cast<int>(fraction.get<double>() * 100);
            if (lastPercent_ >= 0 && percent / 10 == lastPercent_ / 10) return;  // a line per tenth
            lastPercent_ = percent;
            out_ << "   " << StartUpWatcher::progressBar(fraction.get<double>()) << std::endl;
        });
    delegate_ = std::make_shared<AppDelegate>();
    delegate_->window = std::make_shared<ui::Window>();
    delegate_->didFinishLaunching(Json());
}

void DemoWalk::relaunch(const std::optional<std::filesystem::path>& device) {
    {
        // The process ends as the application does; what it left on disk stays. Its ending is
        // no turn of the shopper's, and the queue's reset drops the turn watch's observer.
        const DemoWalkOwnWork processEnds;
        touch_.reset();
        touchWindow_.reset();
        delegate_.reset();
        auto& queue = dispatch::MainQueue::shared();
        queue.drain();
        foundation::finishBackgroundWork(30);
        if (device) foundation::FileLocations::setRoot(*device);
        foundation::resetSharedInstances();
        queue.reset();
        demoWalkTurns().rewatch();
        // The SDK's window lives as long as the process; a new process starts it empty.
        if (const auto shown = window()) ui::setRootViewController(*shown, std::make_shared<ui::ViewController>());
    }
    launch();
    demoWalkTurns().endLaunchTurn();
}

bool DemoWalk::waitFor(const std::function<bool()>& done, double mainSeconds) {
    return pumpUntil(done, mainSeconds, options_.stepWallSeconds);
}

bool DemoWalk::pumpUntil(const std::function<bool()>& done, double mainSeconds, double wallSeconds) {
    auto& queue = dispatch::MainQueue::shared();
    const auto wallEnd = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    double moved = 0;
    while (true) {
        const auto ran = queue.drain();
        if (done()) return true;
        if (moved >= mainSeconds || std::chrono::steady_clock::now() >= wallEnd) return false;
        // Answers of the backend arrive from other threads: on a busy machine one can take longer
        // than all the frames a step may move, so the clock waits for requests in flight first.
        if (ran == 0) {
            if (catalogueHeld) {
                net::waitUntilNoTransferInFlight(
                    0.5, [](const net::Request& request) { return request.url.find("/catalog/db/") == std::string::npos; });
            } else {
                net::waitUntilNoTransferInFlight(0.5);
            }
            // The catalogue is written and read on background queues: while it is, the clock
            // keeps to a pace that work can follow on a busy machine, as a phone's would.
            const auto catalogue = catalogueHeld ? std::nullopt : catalogueState();
            const bool preparing = catalogue && *catalogue != DataBaseState::inited &&
                                   *catalogue != DataBaseState::prepared && *catalogue != DataBaseState::failed;
            std::this_thread::sleep_for(std::chrono::milliseconds(preparing ? 20 : 2));
        }
        queue.advance(kWalkFrame);
        moved += kWalkFrame;
    }
}

bool DemoWalk::passOnboarding() {
    const auto shown = window();
    if (!shown || !dynamic_cast<OnboardingScreen*>(topScreen(*shown))) return false;
    // The page's first video frame is decoded on the worker pool and comes back to the main
    // queue: on a busy machine that outlasts the frames the wait below may move, so the clock
    // waits for the pool first.
    dispatch::waitUntilBackgroundIdle(options_.stepWallSeconds);
    waitFor([&shown] {
        auto* picture = dynamic_cast<ui::ImageView*>(ui::finders::byIdentifier(*shown, "VideoPageViewController_videoView"));
        return picture && picture->image();
    }, 2);
    stepScreens_.push_back(snap(currentStep_, "onboarding"));
    // Page after page through its next button, which turns into continue on the last page.
    for (int taps = 0; taps < 10; ++taps) {
        auto* screen = topScreen(*window());
        if (!dynamic_cast<OnboardingScreen*>(screen)) {
            onboardingPages_ = taps;
            return true;
        }
        auto* next = ui::finders::firstOfType<LoadingButton>(screen->view());
        if (!next) throw Failure{"the onboarding shows no next button"};
        touch().tap(*next);
        settle(1);
    }
    throw Failure{"the onboarding did not end after 10 taps on its next button"};
}

void DemoWalk::letPicturesArrive() {
    // Pictures come from the backend in real time while the clock runs on; on a busy machine
    // some take longer than those frames, and the screen is drawn once the last has arrived.
    waitFor([] { return false; }, 2);
    // A theme picture still coming down stands as the error picture until it lands, and no
    // image view says it waits for it; a page whose timers run every frame moves the clock on
    // without waiting for answers, so the theme's own downloads are waited for here.
    // A language's own picture that is missing sends for the plain one when its answer comes.
    const auto themeFile = [](const net::Request& request) { return RemoteResourceManager::isResourceAddress(request.url); };
    for (int round = 0; round < 3; ++round) {
        const bool landed = net::waitUntilNoTransferInFlight(10, themeFile);
        dispatch::MainQueue::shared().drain();
        if (!landed || net::waitUntilNoTransferInFlight(0, themeFile)) break;
    }
    waitFor([this] {
        const auto shown = window();
        return !shown || waitingPictures(*shown).empty();
    }, 20);
}

void DemoWalk::letDrawnPicturesArrive() {
    // A card's map is looked for on disk on the pool, drawn there, then laid out with its pin
    // there, coming back to the main queue between each: on a busy machine each hop outlasts
    // the frames a step moves, so the walk waits for the pool, then runs what it handed back,
    // until neither has anything left.
    auto& queue = dispatch::MainQueue::shared();
    for (int hop = 0; hop < 8; ++hop) {
        dispatch::waitUntilBackgroundIdle(options_.stepWallSeconds);
        if (queue.drain() == 0 && dispatch::waitUntilBackgroundIdle(0)) return;
    }
}

void DemoWalk::settle(double seconds) { dispatch::MainQueue::shared().advance(seconds); }

ui::TouchDriver& DemoWalk::touch() {
    const auto shown = window();
    if (!touch_ || touchWindow_ != shown) {
        touchWindow_ = shown;
        touch_ = std::make_unique<ui::TouchDriver>(shown);
    }
    return *touch_;
}

namespace {

// A still picture cannot run a text: one too long for its label is drawn at rest, as a plain
// label draws it (its end an ellipsis), not at its scroll's start with the last glyph cut. The
// labels held still are kept, to run again once the picture is taken.
void restartRunningTexts(ui::View& view, std::vector<std::weak_ptr<ui::View>>& heldStill) {
    if (auto* marquee = dynamic_cast<MarqueeLabel*>(&view)) {
        marquee->restartLabel();
        if (marquee->labelShouldScroll()) {
            marquee->setLabelize(true);
            heldStill.push_back(marquee->weak_from_this());
        }
    }
    for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(view.subviews())) restartRunningTexts(*sub, heldStill);
}

// A banner carousel turns on its own timer, which runs on in the walk as far as each step's
// waits take the clock, so each walk would catch it on another page: it is drawn on the page it
// opens on, as a shopper first sees it, the same page in either language's walk.
void showBannersAsOpened(ui::View& view) {
    if (auto* banner = dynamic_cast<BannerPromoCell*>(&view); banner && banner->collectionView) {
        auto& carousel = *banner->collectionView;
        constexpr long opened = BannerPromoCell::kInfiniteCount / 2;
        if (carousel.numberOfSections() > 0 && carousel.numberOfItems(0) > opened) {
            carousel.scrollToItem(ui::IndexPath(opened, 0), ui::scrollPositionCenteredHorizontally, false);
            carousel.layoutIfNeeded();
            banner->updatePageControlPosition();
        }
    }
    for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(view.subviews())) showBannersAsOpened(*sub);
}

}  // namespace

std::filesystem::path DemoWalk::snap(int number, const std::string& slug, bool midAnimation) {
    const DemoWalkOwnWork walksOwn;
    char name[96];
    std::snprintf(name, sizeof name, "%02d-%s.png", number, slug.c_str());
    const auto path = options_.screensFolder / name;
    // A running title is drawn where a shopper first reads it, at its start (as the gallery
    // draws it), not at whatever point of its scroll the walk reached.
    std::vector<std::weak_ptr<ui::View>> heldStill;
    if (const auto shown = window(); shown && !midAnimation) {
        restartRunningTexts(*shown, heldStill);
        showBannersAsOpened(*shown);
    }
    render::RenderOptions drawing;
    drawing.presentation = midAnimation;
    const auto image = render::renderScreen(drawing);
    if (!image || !render::writePng(*image, path)) throw Failure{"cannot write " + path.string()};
    // The picture is judged as the shopper sees it: the views as they stand under the drawing.
    if (const auto shown = window()) {
        for (auto& finding : tools::checkLiveWindow(*shown, *image, options_.language, typedNames_)) {
            stepFindings_.push_back({path.stem().string(), std::move(finding)});
        }
        // Kept for the same picture of the walk in the other direction, which the check cannot
        // see from here.
        const auto windows = tools::windowsShownWith(*shown);
        FrameControls controls{path.stem().string(), tools::sideControls(windows), tools::directionalIcons(windows)};
        const auto taken = std::find_if(frameControls_.begin(), frameControls_.end(),
                                        [&](const FrameControls& frame) { return frame.frame == controls.frame; });
        if (taken != frameControls_.end()) {
            *taken = std::move(controls);
        } else {
            frameControls_.push_back(std::move(controls));
        }
        // A picture still on its way is a preloader or a gap where the shopper soon sees it.
        for (auto* picture : waitingPictures(*shown)) {
            stepFindings_.push_back({path.stem().string(),
                                     {"waiting-picture", tools::viewPath(*picture), "drawn before its picture arrived"}});
        }
    }
    for (const auto& held : heldStill) {
        if (const auto marquee = std::dynamic_pointer_cast<MarqueeLabel>(held.lock())) marquee->setLabelize(false);
    }
    return path;
}

void DemoWalk::runStep(int number, const std::string& title, const std::string& slug,
                       const std::function<std::string()>& body) {
    Step step;
    step.number = number;
    step.title = title;
    currentStep_ = number;
    const double cpuStart = processCpuSeconds();
    const double catalogueStart = Manager::cataloguePreparationCpuSeconds();
    const double switchStart = Manager::storeSwitchCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    demoWalkTurns().start();
    stepScreens_.clear();
    stepFindings_.clear();
    stepPicture_.reset();
    try {
        step.detail = body();
        step.status = Status::passed;
    } catch (const Failure& failure) {
        step.detail = failure.why;
        step.status = Status::failed;
    } catch (const StopsShort& reached) {
        step.detail = reached.why;
        step.status = Status::stopsShort;
    } catch (const std::exception& error) {
        step.detail = std::string("stopped by an error: ") + error.what();
        step.status = Status::failed;
    }
    // The walk's own pictures and their judging (which reads the whole catalogue's names) are
    // not the application's.
    // Nor is a catalogue load's preparation, once per load on its own threads, whichever step it
    // falls in: it has a line of its own. A store switch's passes are the step's: the shopper's
    // choice of an address starts the switch, and the step waits for its end.
    step.switchCpuSeconds = Manager::storeSwitchCpuSeconds() - switchStart;
    step.catalogueCpuSeconds = Manager::cataloguePreparationCpuSeconds() - catalogueStart - step.switchCpuSeconds;
    step.cpuSeconds = processCpuSeconds() - cpuStart - demoWalkTurns().ownSeconds() - step.catalogueCpuSeconds;
    const double longestTurnMs = demoWalkTurns().stopMs();
    const double launchTurnMs = demoWalkTurns().launchMs();
    step.moreScreens = std::move(stepScreens_);
    stepScreens_.clear();
    // The screen as it stands, passed or not: a failed step's picture says most about why.
    try {
        if (stepPicture_ && step.status == Status::passed) {
            step.screen = std::exchange(stepPicture_, std::nullopt);
        } else if (window()) {
            step.screen = snap(number, slug);
        }
    } catch (const Failure& failure) {
        if (step.status == Status::passed) {
            step.status = Status::failed;
            step.detail = failure.why;
        }
    }
    step.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    char cpu[96];
    std::snprintf(cpu, sizeof cpu, " (%.0f ms, %.0f ms CPU, longest main-thread turn %.1f ms", step.wallSeconds * 1000,
                  step.cpuSeconds * 1000, longestTurnMs);
    char launched[48] = "";
    // A launch's own turn comes before its first frame.
    if (launchTurnMs > 0) std::snprintf(launched, sizeof launched, ", launch turn %.1f ms", launchTurnMs);
    char switched[80] = "";
    if (step.switchCpuSeconds >= 0.0005) {
        std::snprintf(switched, sizeof switched, ", of it %.0f ms the store switch's passes off the main thread",
                      step.switchCpuSeconds * 1000);
    }
    out_ << number << ". " << title << ": " << toString(step.status) << " - " << step.detail << cpu << switched
         << launched << ")";
    if (step.screen) out_ << " [" << step.screen->filename().string() << "]";
    out_ << std::endl;
    if (step.catalogueCpuSeconds >= 0.0005) {
        char catalogue[96];
        std::snprintf(catalogue, sizeof catalogue, "   catalogue preparation meanwhile: %.0f ms CPU, off the main thread",
                      step.catalogueCpuSeconds * 1000);
        out_ << catalogue << std::endl;
    }
    step.findings = std::move(stepFindings_);
    stepFindings_.clear();
    for (const auto& [frame, finding] : step.findings) {
        out_ << "   " << frame << ": " << finding.kind << " " << finding.path << " - " << finding.detail << std::endl;
    }
    steps_.push_back(std::move(step));
}

bool DemoWalk::run() {
    std::filesystem::create_directories(options_.screensFolder);
    for (const auto& entry : std::filesystem::directory_iterator(options_.screensFolder)) {
        if (entry.path().extension() == ".png") std::filesystem::remove(entry.path());  // an earlier walk's
    }
    runStep(1, "first launch", "first-launch", [this] { return firstLaunch(); });
    if (steps_.back().status == Status::passed) {
        runStep(2, "sign-in", "sign-in", [this] { return signIn(); });
        runStep(3, "home page", "home", [this] { return homePage(); });
        runStep(4, "category shelf", "shelf", [this] { return shelf(); });
        runStep(5, "rich content", "rich-content", [this] { return richContent(); });
        runStep(6, "search", "search", [this] { return search(); });
        runStep(7, "basket panel", "basket", [this] { return basketPanel(); });
        runStep(8, "checkout", "checkout", [this] { return checkout(); });
    }
    // The second half starts the application again on what the first left on the device.
    runStep(9, "orders", "orders", [this] { return orders(); });
    if (window()) {
        runStep(10, "re-order", "reorder", [this] { return reorder(); });
        runStep(11, "profile", "profile", [this] { return profile(); });
        runStep(12, "addresses", "addresses", [this] { return addresses(); });
        runStep(13, "stores", "stores", [this] { return stores(); });
        runStep(14, "registration", "registration", [this] { return registration(); });
        runStep(15, "multi-shelf and rich content", "multi-shelf", [this] { return multiShelf(); });
        runStep(16, "sign-out", "sign-out", [this] { return signOut(); });
    }
    progress_.remove();

    std::ofstream(options_.screensFolder / "index.html") << contactSheet(steps_);
    bool passed = true;
    for (const auto& step : steps_) {
        if (step.status == Status::failed) {
            out_ << "step " << step.number << " (" << step.title << ") failed: " << step.detail << std::endl;
            passed = false;
        }
    }
    return passed;
}

std::string DemoWalk::contactSheet(const std::vector<Step>& steps) {
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>The shopper's road</title>\n"
            "<style>body{font-family:sans-serif;margin:16px}figure{display:inline-block;vertical-align:top;"
            "width:300px;margin:8px}img{width:300px;border:1px solid #ccc}figcaption{font-size:13px}"
            ".failed{color:#b00020}.short{color:#8a6d00}</style></head><body>\n<h1>The shopper's road</h1>\n";
    for (const auto& step : steps) {
        const char* cls = step.status == Status::failed ? "failed" : step.status == Status::stopsShort ? "short" : "passed";
        html << "<figure>";
        for (const auto& more : step.moreScreens) {
            html << "<img src=\"" << foundation::htmlEscaped(more.filename().string()) << "\" alt=\"\">";
        }
        if (step.screen) html << "<img src=\"" << foundation::htmlEscaped(step.screen->filename().string()) << "\" alt=\"\">";
        html << "<figcaption class=\"" << cls << "\"><b>" << step.number << ". " << foundation::htmlEscaped(step.title)
             << "</b> (" << foundation::htmlEscaped(toString(step.status)) << ")<br>" << foundation::htmlEscaped(step.detail)
             << "</figcaption></figure>\n";
    }
    html << "</body></html>\n";
    return html.str();
}

// --- The steps ---------------------------------------------------------------------------------

std::string DemoWalk::firstLaunch() {
    if (options_.holdCatalogue) options_.holdCatalogue();
    launch();
    demoWalkTurns().endLaunchTurn();
    return startUp(true);
}

namespace {

/// Lets the held catalogue download go on however the pictures before it end.
class CatalogueRelease {
public:
    explicit CatalogueRelease(std::function<void()> release) : release_(std::move(release)) {}
    ~CatalogueRelease() { now(); }
    CatalogueRelease(const CatalogueRelease&) = delete;
    CatalogueRelease& operator=(const CatalogueRelease&) = delete;
    void now() {
        if (auto release = std::exchange(release_, nullptr)) release();
    }

private:
    std::function<void()> release_;
};

bool catalogueDownloading() {
    const auto state = catalogueState();
    return state && *state != DataBaseState::prepared && *state != DataBaseState::failed;
}

}  // namespace

std::string DemoWalk::startUp(bool pictures) {
    catalogueHeld = pictures && options_.releaseCatalogue;
    CatalogueRelease held(catalogueHeld ? std::function<void()>([this] {
        catalogueHeld = false;
        options_.releaseCatalogue();
    })
                                         : nullptr);
    // Start-up: configuration, resources, the catalogue download, then the splash.
    if (!waitFor([] { return launchStateIs(LaunchState::splashScreen) || launchStateIs(LaunchState::loginView); }, 120)) {
        throw Failure{"start-up never reached the splash (launch state " + launchStateName() + ")"};
    }
    const bool splashShown = launchStateIs(LaunchState::splashScreen);
    std::string drawn;
    if (splashShown && pictures) {
        // The splash once its animation has played, the retailer's logo in and its progress line
        // running while the catalogue comes down: drawn as its hand-over raises the one-time
        // banner, which still stands below the screen at that moment. A splash that hands over
        // to nothing is drawn once its animation is surely over.
        const auto bannerView = [this]() -> ui::ImageView* {
            const auto shown = window();
            return shown ? dynamic_cast<ui::ImageView*>(
                               ui::finders::byIdentifier(*shown, "SplashBannerViewController_promotionImageView"))
                         : nullptr;
        };
        waitFor([&] { return bannerView() != nullptr; }, 3);
        const bool splashDuringDownload = catalogueDownloading();
        stepScreens_.push_back(snap(currentStep_, "first-launch-splash", true));
        // The banner once it has slid in with its picture (it stays five seconds): the step's
        // picture, as the shopper sees the launch go on.
        if (bannerView()) {
            const bool inPlace = waitFor([&] {
                auto* banner = bannerView();
                return banner && banner->image() &&
                       Manager::defaultsGetBool("ShowedSplashBannerBefore", DataStorageIdentificators::staticData, false);
            }, 2);
            if (!inPlace) throw Failure{"the one-time banner did not slide in with its picture"};
            const bool bannerDuringDownload = catalogueDownloading();
            stepPicture_ = snap(currentStep_, "first-launch");
            drawn = splashDuringDownload && bannerDuringDownload
                        ? "; the splash and the one-time banner drawn while the catalogue came down"
                        : std::string("; the splash and the one-time banner drawn, ") +
                              (splashDuringDownload ? "the banner" : "both") + " after the catalogue had come down";
        } else {
            drawn = splashDuringDownload ? "; the splash drawn while the catalogue came down, no banner"
                                         : "; the splash drawn after the catalogue had come down, no banner";
        }
    }
    held.now();
    if (!waitFor([] { return catalogueState() == DataBaseState::prepared || catalogueState() == DataBaseState::failed; },
                 120)) {
        throw Failure{"the catalogue download did not end"};
    }
    if (catalogueState() != DataBaseState::prepared) throw Failure{"the catalogue could not be prepared"};
    const auto language = activeLanguage();
    if (language != options_.language) {
        throw Failure{"the application speaks " + (language.empty() ? std::string("no language") : language) +
                      ", not " + options_.language};
    }
    const bool onboarding = ui::ScreenRegistry::shared().hasScreen("Onboarding", "OnboardingPagerScreen");
    std::string detail = "in " + language + ", catalogue of " + std::to_string(productCount()) + " products downloaded";
    detail += splashShown ? ", splash shown" : ", the splash had handed over already";
    detail += drawn;
    detail += onboarding ? "; an onboarding screen is registered (walked when it shows)"
                         : "; no onboarding screen is registered, going on";
    return detail;
}

// A Hebrew reader types her name in Hebrew, as the home page then greets her.
std::string DemoWalk::signIn() {
    Shopper shopper;
    if (options_.language == "he") {
        shopper.firstName = "נועה";
        shopper.familyName = "לוי";
    }
    return signIn(options_.phoneNumber, shopper, true);
}

std::string DemoWalk::signIn(const std::string& phoneNumber, const Shopper& shopper, bool pageIsStepPicture) {
    typedNames_.insert(typedNames_.end(), {shopper.firstName, shopper.familyName});
    const auto shown = window();
    if (!waitFor([&] {
            passOnboarding();
            auto* login = screenOfType<LoginViewController>(*shown);
            return login && login->currentPage();
        }, 30)) {
        throw Failure{"no sign-in screen appeared (launch state " + launchStateName() + ")"};
    }
    settle();
    auto* login = screenOfType<LoginViewController>(*shown);
    auto phone = std::dynamic_pointer_cast<LoginPhoneScreen>(login->currentPage());
    if (!phone) throw Failure{std::string("the first sign-in page is ") + login->currentPage()->typeName() + ", not the phone number"};
    // The sign-in page as it opens, before the shopper types: the sign-in step's own picture
    // (its road ends on the home page, which the next step draws).
    const auto page = snap(currentStep_, "sign-in");
    if (pageIsStepPicture) {
        stepPicture_ = page;
    } else {
        stepScreens_.push_back(page);
    }
    ui::KeyboardDriver keyboard;
    touch().tap(*phone->numberField);
    if (!keyboard.type(phoneNumber)) throw Failure{"the phone number field takes no typing"};
    settle(0.5);
    stepScreens_.push_back(snap(currentStep_, "sign-in-phone"));
    touch().tap(*phone->continueView().continueButton());
    if (!waitFor([&] { return std::dynamic_pointer_cast<LoginSMSScreen>(login->currentPage()) != nullptr; }, 30)) {
        throw Failure{"the SMS code page did not follow the phone number"};
    }
    settle();
    stepScreens_.push_back(snap(currentStep_, "sign-in-sms-code"));
    if (!keyboard.type(options_.smsCode)) throw Failure{"the SMS code field takes no typing"};
    // The terms follow the accepted code; the shopper accepts them.
    if (!waitFor([&] { return std::dynamic_pointer_cast<LoginLicenceScreen>(login->currentPage()) != nullptr; }, 30)) {
        const auto page = login->currentPage();
        throw Failure{std::string("the terms page did not follow the SMS code (showing ") +
                      (page ? page->typeName() : "no page") + ", launch state " + launchStateName() + ")"};
    }
    settle();
    stepScreens_.push_back(snap(currentStep_, "sign-in-licence"));
    auto licence = std::dynamic_pointer_cast<LoginLicenceScreen>(login->currentPage());
    touch().tap(*licence->continueView().continueButton());
    // Accepting the terms opens the onboarding first where the platform has one.
    if (!waitFor([&] {
            passOnboarding();
            return std::dynamic_pointer_cast<LoginOptionsScreen>(login->currentPage()) != nullptr;
        }, 30)) {
        throw Failure{"the sign-in options did not follow the accepted terms"};
    }
    settle();
    stepScreens_.push_back(snap(currentStep_, "sign-in-options"));
    auto choices = std::dynamic_pointer_cast<LoginOptionsScreen>(login->currentPage());
    // The e-mail way opens the e-mail and password page. This shopper, known by the phone
    // already, takes its way to registration: names, account, delivery address, the final page;
    // the phone's account becomes the e-mail account and is the one signed in and loaded.
    touch().tap(*choices->loginEmailButton);
    if (!waitFor([&] { return std::dynamic_pointer_cast<LoginAccountScreen>(login->currentPage()) != nullptr; }, 30)) {
        throw Failure{"the e-mail and password page did not follow the e-mail choice"};
    }
    settle();
    stepScreens_.push_back(snap(currentStep_, "sign-in-email-password"));
    touch().tap(*std::dynamic_pointer_cast<LoginAccountScreen>(login->currentPage())->registrationButton);
    registerByEMail(*login, keyboard, shopper);
    const auto signedIn = [this] {
        passOnboarding();
        const auto user = Manager::DBGetCurrentUser(false);
        return launchStateIs(LaunchState::inapp) && user && !user->anonymous() && user->profile();
    };
    if (!waitFor(signedIn, 30)) {
        const auto user = Manager::DBGetCurrentUser(false);
        throw Failure{std::string("the verified shopper was not signed in (launch state ") + launchStateName() +
                      (user ? (user->anonymous() ? ", an anonymous user" : ", a user without a profile") : ", no user") +
                      ")"};
    }
    // Signing in ends on the home page, drawn once its sections and their pictures are in.
    shownHomePage();
    const auto profile = Manager::DBGetCurrentUser(false)->profile();
    return "signed in with a mobile number, the SMS code the backend sent and the accepted terms, then "
           "registered by e-mail with names, password and delivery address; user " +
           profile->externalId().value_or("?") + " loaded";
}

void DemoWalk::registerByEMail(LoginViewController& login, ui::KeyboardDriver& keyboard, const Shopper& shopper) {
    const auto pageOf = [&]<class Page>(const char* what) {
        std::shared_ptr<Page> page;
        if (!waitFor([&] {
                page = std::dynamic_pointer_cast<Page>(login.currentPage());
                return page != nullptr;
            }, 30)) {
            const auto shown = login.currentPage();
            throw Failure{std::string(what) + " did not follow (showing " + (shown ? shown->typeName() : "no page") + ")"};
        }
        settle(0.5);
        return page;
    };
    const auto typeInto = [&](ui::View& field, std::string_view text, const char* what) {
        touch().tap(field);
        if (!keyboard.type(text)) throw Failure{std::string("the ") + what + " takes no typing"};
        settle(0.5);
    };
    auto names = pageOf.template operator()<RegistrationPersonalDataScreen>("the registration's names page");
    typeInto(*names->firstNameField, shopper.firstName, "first name");
    typeInto(*names->familyNameField, shopper.familyName, "family name");
    stepScreens_.push_back(snap(currentStep_, "registration-names"));
    touch().tap(*names->continueView().continueButton());

    auto account = pageOf.template operator()<RegistrationAccountScreen>("the registration's account page");
    typeInto(*account->emailField, shopper.email, "account e-mail");
    typeInto(*account->passwordField, shopper.password, "password");
    stepScreens_.push_back(snap(currentStep_, "registration-account"));
    touch().tap(*account->continueView().continueButton());

    auto address = pageOf.template operator()<RegistrationAddressScreen>("the registration's address page");
    if (!address->addressView) throw Failure{"the registration's address page embeds no address form"};
    const auto& popup = *address->addressView;
    const bool hebrew = options_.language == "he";
    for (const auto& [field, text] : {std::pair{popup.city, hebrew ? "תל אביב" : "Tel Aviv"},
                                      std::pair{popup.street, hebrew ? "דיזנגוף" : "Dizengoff"},
                                      std::pair{popup.house, "50"}}) {
        typedNames_.push_back(text);
        address->addressView->closeAutocompleteView();
        typeInto(*field, text, "address");
    }
    address->addressView->closeAutocompleteView();
    keyboard.dismiss();
    // Leaving the keyboard checks the address: the page is looked at once the server's answer is
    // shown, with the bar offering to go on.
    using AddressState = RegistrationAddressScreen::AddressState;
    if (!waitFor([&] { return !popup.isCheckingAddress() && !address->isBusy(); }, 10)) {
        throw Failure{"the typed delivery address was not checked"};
    }
    if (address->state() != AddressState::valid) {
        throw Failure{"leaving the keyboard did not pass the typed delivery address's check"};
    }
    settle(1);
    stepScreens_.push_back(snap(currentStep_, "registration-address"));
    touch().tap(*address->continueView().continueButton());

    auto final = pageOf.template operator()<RegistrationFinalScreen>("the registration's final page");
    settle(1);
    stepScreens_.push_back(snap(currentStep_, "registration-final"));
    touch().tap(*final->continueView().continueButton());
}

HomePageController& DemoWalk::shownHomePage() {
    const auto shown = window();
    if (!waitFor([&] {
            passOnboarding();
            auto* home = screenOfType<HomePageController>(*shown);
            return home && !home->homePageElements.empty();
        }, 30)) {
        auto* top = topScreen(*shown);
        throw Failure{std::string("the home page with its sections did not appear (showing ") +
                      (top ? top->typeName() : "nothing") + ")"};
    }
    letPicturesArrive();
    auto* home = screenOfType<HomePageController>(*shown);
    if (!home) throw Failure{"the home page left while its pictures came"};
    return *home;
}

std::string DemoWalk::homePage() {
    auto* home = &shownHomePage();
    std::string detail = "home page with " + std::to_string(home->homePageElements.size()) + " sections";
    if (onboardingPages_ > 0) detail += ", after the onboarding's " + std::to_string(onboardingPages_) + " pages";
    for (auto* greeting : ui::finders::allOfType<BrenmoorGreetingsCell>(home->view())) {
        if (!greeting->greetingsTextLabel || !ui::finders::isVisible(*greeting)) continue;
        detail += "; it greets \"" + greeting->greetingsTextLabel->attributedText().string() + "\"";
        break;
    }
    return detail;
}

namespace {

std::int64_t basketUnits(ShelfViewController& shelf, const std::string& productId) {
    const auto basket = shelf.cartView.lock();
    const auto cart = basket ? basket->focusedBasket() : std::nullopt;
    if (!cart) return 0;
    for (const auto& line : cart->products()) {
        if (line.productId() == productId) return line.quantity();
    }
    return 0;
}

std::int64_t basketUnitsInAll(ShelfViewController& shelf) {
    const auto basket = shelf.cartView.lock();
    const auto cart = basket ? basket->focusedBasket() : std::nullopt;
    std::int64_t units = 0;
    if (cart) {
        for (const auto& line : cart->products()) units += line.deleted() ? 0 : line.quantity();
    }
    return units;
}

std::size_t basketLines(ShelfViewController& shelf) {
    const auto basket = shelf.cartView.lock();
    const auto cart = basket ? basket->focusedBasket() : std::nullopt;
    return cart ? cart->products().size() : 0;
}

// What the basket bar's counter reads.
std::string basketCounterText(BasketView& basket) {
    return basket.topPanel && basket.topPanel->basketNumberLabel ? basket.topPanel->basketNumberLabel->text() : std::string();
}

const char* shelfStateName(ShelfViewControllerState state) {
    switch (state) {
        case ShelfViewControllerState::normalState: return "normal";
        case ShelfViewControllerState::productInfoViewState: return "product info";
        case ShelfViewControllerState::barcodeViewState: return "barcode";
        case ShelfViewControllerState::cartViewState: return "basket";
        case ShelfViewControllerState::keyboardState: return "keyboard";
        default: return "other";
    }
}

}  // namespace

ShelfViewController& DemoWalk::shownShelf() {
    auto* shelf = screenOfType<ShelfViewController>(*window());
    if (!shelf) {
        auto* top = topScreen(*window());
        throw Failure{std::string("the shelf is not showing (showing ") + (top ? top->typeName() : "nothing") + ")"};
    }
    return *shelf;
}

void DemoWalk::swipeStrip(ShelfViewController& shelf, bool towardsEnd) {
    const auto strip = shelf.shelfView.lock();
    if (!strip) throw Failure{"the shelf shows no product strip"};
    const auto centre = ui::TouchDriver::centerOf(*strip);
    const double reach = strip->bounds().size.width * 0.3 * (towardsEnd == (options_.language != "he") ? 1 : -1);
    // The finger rests a moment before it lifts, so the strip settles on a tile at once.
    touch().pan({centre.x + reach, centre.y}, {centre.x - reach, centre.y}, 0.4, 0.3);
    settle(2);

}

std::string DemoWalk::shelf() {
    const auto shown = window();
    auto* home = screenOfType<HomePageController>(*shown);
    if (!home) throw Failure{"the shelf is reached from the home page, which is not showing"};
    if (!home->goShoppingView || !waitFor([&] { return home->goShoppingView->isUserInteractionEnabled(); }, 10)) {
        throw Failure{"the go-shopping button never turned on"};
    }
    touch().tap(*home->goShoppingView);
    if (!waitFor([&] { return screenOfType<ShelfViewController>(*shown) != nullptr; }, 10)) {
        auto* top = topScreen(*shown);
        throw Failure{std::string("go shopping did not open the shelf (showing ") + (top ? top->typeName() : "nothing") + ")"};
    }
    letPicturesArrive();
    auto& shelf = shownShelf();
    const auto first = shelf.getCentralProductID();
    if (first.empty()) throw Failure{"the shelf strip shows no product"};
    const auto strip = shelf.shelfView.lock();
    if (!strip) throw Failure{"the shelf shows no product strip"};

    // The first unit of a product goes in by dragging its tile down into the basket; the plus
    // button beside a product the basket holds adds more. Three products get a drag and two taps
    // on the plus (a tap on the next tile brings the next to the middle): enough for the shop's
    // smallest order, also when some are 100 g steps of products sold by weight.
    const auto panel = shelf.cartView.lock();
    if (!panel || !panel->focusedBasket()) throw Failure{"the shopper has no basket to add to"};
    const auto before = basketLines(shelf);
    for (int product = 0; product < 3; ++product) {
        if (product > 0) nextTile(shelf);
        dragIntoBasket(shelf);
        if (basketLines(shelf) != before + product + 1) {
            throw Failure{"dragging product " + shelf.getCentralProductID() + " into the basket left " +
                          std::to_string(basketLines(shelf)) + " lines"};
        }
        const auto added = shelf.getCentralProductID();
        if (basketUnits(shelf, added) < 1) {
            throw Failure{"the product dragged into the basket is not " + added + ", the one in the middle"};
        }
        for (int tap = 0; tap < 2; ++tap) {
            const auto units = basketUnits(shelf, added);
            tapPlus(shelf);
            const auto after = basketUnits(shelf, added);
            if (after != units + 1) {
                throw Failure{"a tap on the plus drawn beside product " + added +
                              (after < units ? " took a unit out" : after == units ? " did nothing" : " added more than one") +
                              " (" + std::to_string(units) + " units before, " + std::to_string(after) + " after)"};
            }
        }
    }

    // A tap on the middle tile, the last product put in, opens the product's information drawer,
    // whose basket bar counts the basket's products as the shelf's does; it is pulled back down.
    const auto centre = shelf.getCenterShelfView();
    if (!centre) throw Failure{"no tile in the middle of the strip"};
    const auto inDrawer = shelf.getCentralProductID();
    touch().tap(*centre);
    settle(2);
    if (shelf.currentState() != ShelfViewControllerState::productInfoViewState) {
        throw Failure{std::string("a tap on the middle tile left the shelf in its ") + shelfStateName(shelf.currentState()) +
                      " state, not the product drawer"};
    }
    const auto counted = basketCounterText(*panel);
    if (counted != std::to_string(basketLines(shelf))) {
        throw Failure{"the product drawer's basket bar counts \"" + counted + "\" with " + std::to_string(basketLines(shelf)) +
                      " products in the basket"};
    }
    stepScreens_.push_back(snap(4, "shelf-product-drawer"));
    // The drawer is pulled back down by its top edge.
    if (const auto drawer = shelf.productInfoViewContainer.lock()) {
        const auto middle = ui::TouchDriver::centerOf(*drawer);
        const ui::Point top{middle.x, middle.y - drawer->bounds().size.height * 0.4};
        touch().pan(top, ui::Point{top.x, top.y + drawer->bounds().size.height * 0.6}, 0.4);
        settle(2);
    }
    if (shelf.currentState() != ShelfViewControllerState::normalState) {
        throw Failure{std::string("pulling the product drawer down left the shelf in its ") +
                      shelfStateName(shelf.currentState()) + " state"};
    }

    // A finger drags the magnified strip along.
    const auto beforeSwipe = shelf.getCentralProductID();
    swipeStrip(shelf, true);
    const auto scrolled = shelf.getCentralProductID();
    if (scrolled == beforeSwipe) throw Failure{"dragging the strip did not move it"};
    if (!strip->tapGesture()->isEnabled()) {
        throw Failure{"after a hand drag the strip never came to rest: its taps (middle tile, plus) stay off"};
    }
    return "3 products dragged into the basket from " + first + " on and raised twice with plus, the product drawer opened on " +
           inDrawer + " with its basket bar at " + counted + ", strip dragged from " + beforeSwipe + " to " + scrolled;
}

namespace {

// The shown page of the shelf's rich content panel, or why there is none.
std::shared_ptr<RichContentView> shownRichPage(ShelfViewController& shelf) {
    if (!shelf.richContentVC) return nullptr;
    return shelf.richContentVC->getCurrentRichContentView();
}

std::string shownRichTitle(ShelfViewController& shelf) {
    if (!shelf.richContentVC || !shelf.richContentVC->topBar || !shelf.richContentVC->topBar->titleLabel) return {};
    return shelf.richContentVC->topBar->titleLabel->text();
}

}  // namespace

void DemoWalk::answerWebPage(web::WebView& page) {
    // The web view stand-in fetches nothing: the walk plays the browser and brings it the page
    // it asks for from the backend.
    const auto asked = page.request();
    if (!page.isLoading() || !asked || !asked->url) throw Failure{"the page's web view asks for no page"};
    const std::string url = *asked->url;
    std::optional<net::Response> answer;
    net::Session::shared().dataTask(net::Request(net::HttpMethod::get, url),
                                    [&answer](const net::Response& response) { answer = response; });
    if (!waitFor([&answer] { return answer.has_value(); }, 30)) throw Failure{"the backend never answered " + url};
    if (answer->statusCode != 200) {
        page.failNavigation(web::WebError{web::WebError::kCannotFindHost, "no page"});
        throw Failure{"the backend answered " + url + " with " + std::to_string(answer->statusCode)};
    }
    page.commitNavigation(answer->body);
    page.finishNavigation();
    settle(1);
}

void DemoWalk::confirmCardOnProcessorsPage(BrenmoorCreditCardInfoViewController& entry, const std::string& detail) {
    const auto asked = [&] { return entry.webView && entry.webView->webView && entry.webView->webView->isLoading(); };
    if (!waitFor(asked, 10)) throw Failure{detail + "; the card processor's page was never asked for"};
    auto& page = *entry.webView->webView;
    const std::string address = page.request() && page.request()->url ? *page.request()->url : std::string();
    answerWebPage(page);
    stepScreens_.push_back(snap(currentStep_, "checkout-card-page"));
    // The processor's page moves on by itself (a refresh to its confirm page on its own site).
    const auto html = page.html().value_or("");
    const std::string marker = "url=";
    const auto at = html.find(marker);
    const auto end = at == std::string::npos ? at : html.find('"', at);
    if (end == std::string::npos) throw Failure{detail + "; the card processor's page leads nowhere: " + html};
    std::string next = html.substr(at + marker.size(), end - at - marker.size());
    if (next.starts_with("/")) {
        const auto scheme = address.find("://");
        const auto path = scheme == std::string::npos ? scheme : address.find('/', scheme + 3);
        next = address.substr(0, path) + next;
    }
    page.navigate(next, web::NavigationType::other);
    if (!waitFor([&] { return topScreen(*window()) != &entry; }, 10)) {
        throw Failure{detail + "; the card processor's page stayed after confirming (" + next + ")"};
    }
    settle(1);
}

std::string DemoWalk::readArticle(ShelfViewController& shelf) {
    const auto contents = Manager::DBGetAllRichContents();
    if (!contents || contents->count() == 0) throw Failure{"the downloaded catalogue holds no rich content"};
    const auto bar = shelf.shelfBottomBar();
    if (!bar || !bar->starButton) throw Failure{"the shelf's bottom bar has no rich content button"};

    // The star button opens the panel over the shelf on the catalogue's first content.
    touch().tap(*bar->starButton);
    if (!waitFor([&] { return shelf.currentState() == ShelfViewControllerState::richContentViewState; }, 5)) {
        throw Failure{std::string("the star button left the shelf in its ") + shelfStateName(shelf.currentState()) +
                      " state, not the rich content panel"};
    }
    settle(1);
    letPicturesArrive();
    const auto first = contents->first()->contentTitle();
    if (shownRichTitle(shelf) != first) {
        throw Failure{"the panel opened on \"" + shownRichTitle(shelf) + "\", not the first content \"" + first + "\""};
    }
    stepScreens_.push_back(snap(currentStep_, "rich-content-panel"));

    // A tap on the article opens it full size, and its body comes from the backend.
    auto article = shownRichPage(shelf);
    if (!article || !article->object || article->object->contentType() != "article") {
        throw Failure{"the first content shown is no article"};
    }
    // Its picture, high on the page, is what the finger lands on.
    touch().tap(ui::TouchDriver::centerOf(*article->imageView));
    settle(1);
    if (shelf.currentState() != ShelfViewControllerState::richContentFullViewState) {
        throw Failure{std::string("a tap on the article left the shelf in its ") + shelfStateName(shelf.currentState()) +
                      " state, not full size"};
    }
    article = shownRichPage(shelf);
    if (!article || !article->bottomWebView) throw Failure{"the article has no web view for its body"};
    const std::string body = article->object->contentBodyUrl();
    answerWebPage(*article->bottomWebView);
    const auto& blocks = article->bottomWebView->documentBlocks();
    if (blocks.empty() || blocks.front().text != first) {
        throw Failure{"the article's body (" + body + ") does not open with its title"};
    }
    letPicturesArrive();
    stepScreens_.push_back(snap(currentStep_, "rich-content-article"));
    const auto paragraphs = blocks.size();

    // Another tap goes back to the panel's height; the shopper swipes on to the first video.
    touch().tap(ui::TouchDriver::centerOf(*article->imageView));
    settle(1);
    if (shelf.currentState() != ShelfViewControllerState::richContentViewState) {
        throw Failure{std::string("a second tap on the article left the shelf in its ") +
                      shelfStateName(shelf.currentState()) + " state, not the panel"};
    }
    return "panel opened on \"" + first + "\", its article read full size (" + std::to_string(paragraphs) + " blocks from " + body + ")";
}

std::string DemoWalk::richContent() {
    auto& shelf = shownShelf();
    const auto contents = Manager::DBGetAllRichContents();
    const auto read = readArticle(shelf);
    int swipes = 0;
    const auto pager = shelf.richContentVC->viewPager;
    while (true) {
        const auto page = shownRichPage(shelf);
        if (page && page->object && page->object->contentType() == "video") break;
        if (++swipes > static_cast<int>(contents->count())) {
            throw Failure{"no swipe along the panel reached a video (the pager rests at " +
                          std::to_string(static_cast<int>(pager->scrollView->contentOffset().x)) + " on \"" +
                          shownRichTitle(shelf) + "\")"};
        }
        // On the page's picture, above the shelf the panel leaves in view.
        const auto middle = ui::TouchDriver::centerOf(page && page->imageView ? static_cast<const ui::View&>(*page->imageView)
                                                                             : static_cast<const ui::View&>(*pager));
        const double reach = pager->bounds().size.width * 0.35 * (options_.language == "he" ? -1 : 1);
        touch().pan({middle.x + reach, middle.y}, {middle.x - reach, middle.y}, 0.3);
        settle(1);
        // A swipe past either end lands on the endless pager's copy of the page at the other end,
        // and the pager then moves to the page itself, a view of its own: the walk takes the page
        // once the pager rests on a page that is no copy.
        const auto resting = [&] {
            const auto& scroll = *pager->scrollView;
            const double width = scroll.bounds().size.width;
            const int position = pager->currentPosition;
            return position >= 1 && position <= pager->numberOfItems - 2 && width > 0 &&
                   std::abs(scroll.contentOffset().x - width * position) < 0.5;
        };
        if (!waitFor(resting, 5)) {
            throw Failure{"the pager did not come to rest on a page (at " +
                          std::to_string(static_cast<int>(pager->scrollView->contentOffset().x)) + ", page " +
                          std::to_string(pager->currentPosition) + ")"};
        }
    }
    const auto video = shownRichPage(shelf);
    const auto content = *video->object;
    const std::string title = content.contentTitle();
    if (shownRichTitle(shelf) != title) throw Failure{"the bar reads \"" + shownRichTitle(shelf) + "\" over the video \"" + title + "\""};
    const auto marks = content.contentVideos().first();
    if (!marks || marks->videoProducts().size() < 2) throw Failure{"the video marks fewer than two products"};
    const auto secondMark = marks->videoProducts()[1];
    const auto secondProduct = secondMark.product();
    if (!secondProduct) throw Failure{"the video's second mark names no product"};

    // The player page loads (the walk plays its script) under the video's cover, and the
    // shopper taps its play button. The stand-in page draws no frames: the video service sends
    // the video's poster with it, a frame the content's picture shows, and the picture is taken
    // while it is up.
    auto& player = *video->youtubePlayer;
    auto& engine = player.webView()->playerEngine();
    player.webView()->finishNavigation();
    engine.setDuration(30);
    letPicturesArrive();
    const auto poster = KVImageDownloader::cache().object(content.contentImageUrl());
    if (!poster) throw Failure{"the video's picture did not come for its poster"};
    engine.setPoster(poster);
    engine.pageReady();
    settle(1);
    letPicturesArrive();
    const auto& face = engine.face();
    if (!face || !face->poster() || !face->poster()->image() || face->poster()->isHidden()) {
        throw Failure{"the video page shows no poster before it plays"};
    }
    stepScreens_.push_back(snap(currentStep_, "rich-content-video"));
    engine.answer("player.playVideo();");
    settle(1);
    if (player.playerState() != YouTubePlayerState::Playing) throw Failure{"the video did not start playing"};
    std::vector<std::string> shown;
    for (const auto& product : content.getProducts()) shown.push_back(product.productId());
    const auto central = shelf.getCentralProductID();
    if (std::find(shown.begin(), shown.end(), central) == shown.end()) {
        throw Failure{"the first play left the shelf on " + central + ", not one of the video's products"};
    }
    // The video runs on past its second mark; the shelf follows a second later.
    const double until = static_cast<double>(secondMark.productTime()) + 2;
    while (engine.currentTime() < until) {
        engine.advance(0.25);
        settle(0.25);
    }
    if (shelf.getCentralProductID() != secondProduct->productId()) {
        throw Failure{"at second " + std::to_string(secondMark.productTime()) + " the shelf showed " +
                      shelf.getCentralProductID() + ", not the video's product " + secondProduct->productId()};
    }

    // The close button takes the panel away, and the video stops.
    const auto topBar = shelf.richContentVC->topBar;
    if (!topBar || !topBar->closeButton) throw Failure{"the panel's bar has no close button"};
    touch().tap(*topBar->closeButton);
    settle(2);
    if (shelf.currentState() != ShelfViewControllerState::normalState) {
        throw Failure{std::string("the close button left the shelf in its ") + shelfStateName(shelf.currentState()) + " state"};
    }
    if (engine.state() == 1) throw Failure{"the video plays on after the panel closed"};
    return read + ", " + std::to_string(swipes) + (swipes == 1 ? " swipe" : " swipes") + " on to the video \"" + title +
           "\", which put its " + std::to_string(shown.size()) + " products on the shelf and moved it to " +
           secondProduct->productId() + " at its second mark; closed, the video stopped";
}

void DemoWalk::tapPlus(ShelfViewController& shelf) {
    // Where the plus is drawn, beside the middle tile of a product the basket holds.
    const auto plus = shelf.plusImageView.lock();
    if (!plus || plus->isHidden() || plus->alpha() <= 0) throw Failure{"the plus button is not showing"};
    touch().tap(*plus);
    settle(2);
}

void DemoWalk::dragIntoBasket(ShelfViewController& shelf) {
    const auto tile = shelf.getCenterShelfView();
    const auto basket = shelf.cartView.lock();
    if (!tile || !basket) throw Failure{"no tile or basket to drag between"};
    touch().pan(ui::TouchDriver::centerOf(*tile), ui::TouchDriver::centerOf(*basket), 0.6);
    settle(2);
}

void DemoWalk::nextTile(ShelfViewController& shelf) {
    const auto strip = shelf.shelfView.lock();
    const auto centre = shelf.getCenterShelfView();
    if (!strip || !centre) throw Failure{"no strip to move along"};
    const auto before = shelf.getCentralProductID();
    const auto middle = ui::TouchDriver::centerOf(*centre);
    const double step = strip->kObjectXDistance() * (options_.language == "he" ? -1 : 1);
    touch().tap(ui::Point{middle.x + step, middle.y});
    settle(2);
    if (shelf.getCentralProductID() == before) throw Failure{"a tap on the next tile did not bring it to the middle"};
}

namespace {

// A printed code as the camera sees it: black bars on white paper.
std::shared_ptr<const ui::Image> barcodePicture(const std::string& digits) {
    return capture::printedCodePicture(ZXing::BarcodeFormat::EAN13, digits, 420, 160);
}

// Whether the code is a whole EAN-13 with its check digit right (only such a code can be printed).
bool isEan13(const std::string& code) {
    if (code.size() != 13 || !std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return false;
    }
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += (code[i] - '0') * (i % 2 == 0 ? 1 : 3);
    return (10 - sum % 10) % 10 == code[12] - '0';
}

// The word of the name that says the food, as a shopper searches for it: English mostly names it
// last ("Atlantic Cod"), Hebrew first ("בקלה אטלנטית"), so both walks look for the same products.
// Only words of three letters or more are worth searching for.
std::string searchWordOf(const std::string& name, bool foodFirst) {
    std::istringstream words(name);
    std::string word;
    std::string found;
    while (words >> word) {
        if (word.size() < 3) continue;
        found = word;
        if (foodFirst) break;
    }
    return found.empty() ? name : found;
}

// Whether product id `a` comes before `b` counted as numbers (shorter first, then by figures):
// an order both languages' catalogues share, unlike the names'.
bool earlierId(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

std::optional<ShelfProviderType> shelfKind(ShelfViewController& shelf) {
    const auto provider = shelf.dataManager.shelfProvider();
    if (!provider) return std::nullopt;
    return provider->type;
}

}  // namespace

std::string DemoWalk::search() {
    auto& shelf = shownShelf();
    if (!shelf.searchField) throw Failure{"the shelf has no search field"};
    const auto product = shelf.getCentralProduct();
    if (!product) throw Failure{"no product in the middle of the strip to search for"};
    const auto word = searchWordOf(product->productName(), options_.language == "he");
    typedNames_.push_back(word);  // a word of a product's name, as the shopper typed it

    // By a word: typed into the bottom bar's search field.
    ui::KeyboardDriver keyboard;
    touch().tap(*shelf.searchField);
    settle(1);
    if (!keyboard.type(word)) throw Failure{"the search field takes no typing"};
    keyboard.pressReturn();
    // The catalogue search answers from a thread of its own (a large catalogue takes a while).
    if (!waitFor([&] { return shelfKind(shelf) == ShelfProviderType::Search; }, 30)) {
        throw Failure{"searching for \"" + word + "\" made no search shelf (the field holds \"" +
                      shelf.searchField->text() + "\", the shelf is in its " + shelfStateName(shelf.currentState()) +
                      " state)"};
    }
    letPicturesArrive();
    const auto results = ShelfDataType::detectType(shelf.dataManager.shelfProvider()->products).productsArray();
    const auto found = results ? results->size() : 0;
    stepScreens_.push_back(snap(currentStep_, "search-word"));

    // By a barcode picture: the field's scan button opens the reader on the camera stand-in. The
    // package shown is another product than the one in the middle (that one the reader only
    // closes on).
    // The package is the found product with the earliest id, the same one whatever the language
    // sorts the results by.
    std::optional<Product> wanted;
    const auto middleId = shelf.getCentralProductID();
    for (const auto& candidate : results ? *results : std::vector<Product>{}) {
        if (candidate.productId() == middleId || !isEan13(candidate.productVariantBarcode())) continue;
        if (!wanted || earlierId(candidate.productId(), wanted->productId())) wanted = candidate;
    }
    if (!wanted) {
        // Any other package of the catalogue then.
        if (const auto catalogue = db::Database::open()) {
            for (const auto& candidate : catalogue->objects<Product>()) {
                if (candidate.productId() != middleId && isEan13(candidate.productVariantBarcode())) {
                    wanted = candidate;
                    break;
                }
            }
        }
    }
    if (!wanted) throw Failure{"no other product of the catalogue has an EAN-13 barcode to show the camera"};
    const auto code = wanted->productVariantBarcode();
    const auto wantedId = wanted->productId();
    if (shelf.searchField->isFirstResponder()) keyboard.dismiss();
    settle(1);
    if (!shelf.searchField->text().empty()) {
        if (const auto clear = std::dynamic_pointer_cast<ui::Button>(shelf.searchField->rightView())) touch().tap(*clear);
        settle(1);
    }
    const auto scan = std::dynamic_pointer_cast<ui::Button>(shelf.searchField->rightView());
    if (!scan) throw Failure{"the search field shows no scan button"};
    touch().tap(*scan);
    if (!waitFor([&] { return shelf.currentState() == ShelfViewControllerState::barcodeViewState; }, 5)) {
        throw Failure{std::string("the scan button left the shelf in its ") + shelfStateName(shelf.currentState()) +
                      " state, not the barcode reader"};
    }
    settle(1);
    const auto camera = capture::CaptureDevice::defaultDevice(media::MediaType::video);
    if (!camera) throw Failure{"no camera"};
    // As the shopper sees the reader: the camera's picture of the code under the laser, drawn
    // the moment it reaches the preview, before the reader closes on what it read.
    auto& queue = dispatch::MainQueue::shared();
    std::optional<std::filesystem::path> readerPicture;
    const auto watch = queue.addTurnObserver([&] {
        if (readerPicture) return;
        auto* reader = ui::finders::firstOfType<BarcodeReaderView>(*window());
        if (!reader || !reader->previewLayer || !reader->previewLayer->contents()) return;
        readerPicture = snap(currentStep_, "search-barcode-reader");
    });
    camera->show(barcodePicture(code));
    queue.drain();
    // The catalogue is searched for the code on a thread of its own: the clock waits for the
    // answer (the reader closing, or its message) as the shopper holds the package up.
    const auto answerBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (shelf.currentState() == ShelfViewControllerState::barcodeViewState &&
           !(shelf.barCodeView && shelf.barCodeView->messagePanelVisible) && std::chrono::steady_clock::now() < answerBy) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        queue.drain();
    }
    queue.removeTurnObserver(watch);
    stepScreens_.push_back(readerPicture ? *readerPicture : snap(currentStep_, "search-barcode-reader"));
    waitFor([&] { return shelfKind(shelf) == ShelfProviderType::BarCode && shelf.getCentralProductID() == wantedId; }, 5);
    letPicturesArrive();
    if (shelfKind(shelf) != ShelfProviderType::BarCode || shelf.getCentralProductID() != wantedId) {
        const auto kind = shelfKind(shelf);
        throw Failure{"the barcode " + code + " did not bring product " + wantedId + " to the middle of a barcode shelf (" +
                      (kind ? std::string(toString(*kind)) : std::string("no")) + " shelf, " + shelf.getCentralProductID() +
                      " in the middle, shelf in its " + shelfStateName(shelf.currentState()) + " state)"};
    }
    return "\"" + word + "\" found " + std::to_string(found) + " products; barcode " + code + " found product " + wantedId;
}

namespace {

// What the basket panel's buy button says (the price among its texts), or nothing.
std::string buyButtonText(BasketView& basket) {
    const auto engine = basket.basketEngineView;
    const auto button = engine ? engine->buyButtonView : nullptr;
    const auto view = button ? std::dynamic_pointer_cast<BuyButtonViewWithAlternatingText>(button->currentView) : nullptr;
    if (!view) return "";
    std::string text;
    for (const auto& line : view->texts) text += (text.empty() ? "" : " / ") + line;
    return text.empty() ? view->buyLabel->text() : text;
}

// Whether the text names an amount above zero ("Checkout 12.40$"); "0.00$" is no price.
bool hasPositiveAmount(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
        if (std::strtod(text.substr(i, end - i).c_str(), nullptr) > 0) return true;
        i = end;
    }
    return false;
}

}  // namespace

std::string DemoWalk::basketPanel() {
    auto& shelf = shownShelf();
    const auto basket = shelf.cartView.lock();
    if (!basket) throw Failure{"the shelf has no basket panel"};
    const auto lines = basketLines(shelf);
    if (lines == 0) throw Failure{"the basket is empty, so there is no price to show"};
    // The shopper taps the basket to open its panel.
    touch().tap(*basket);
    settle(2);
    const bool opened = shelf.currentState() == ShelfViewControllerState::cartViewState;
    const auto priced = [&] { return !basket->buyButtonInProgress() && hasPositiveAmount(buyButtonText(*basket)); };
    if (!waitFor(priced, 20)) {
        throw Failure{std::string(opened ? "the opened basket panel" : "a tap on the basket did not open its panel, and it") +
                      " shows no price for its " + std::to_string(lines) + " lines (buy button: \"" +
                      buyButtonText(*basket) + "\")"};
    }
    const auto online = buyButtonText(*basket);
    stepScreens_.push_back(snap(currentStep_, "basket-online"));
    std::string detail = std::to_string(lines) + " lines priced online: \"" + online + "\"";
    if (!options_.stopBackend || !options_.startBackend) {
        return detail + "; the offline price is not shown: this walk cannot stop the backend";
    }

    // The backend goes away for a moment: the panel is closed, the product in the middle is
    // dragged into the basket and the panel opened again, priced on the device.
    if (!options_.stopBackend()) throw Failure{"the backend could not be stopped"};
    const auto unitsBefore = basketUnitsInAll(shelf);
    touch().tap(*basket);
    settle(2);
    if (shelf.currentState() == ShelfViewControllerState::cartViewState) {
        options_.startBackend();
        throw Failure{detail + "; a second tap on the basket did not close its panel"};
    }
    const auto added = shelf.getCentralProductID();
    dragIntoBasket(shelf);
    if (basketUnitsInAll(shelf) != unitsBefore + 1) {
        options_.startBackend();
        throw Failure{detail + "; with the backend stopped, dragging product " + added + " into the basket did not add a unit"};
    }
    touch().tap(*basket);
    settle(2);
    const auto offlineChanged = [&] { return priced() && buyButtonText(*basket) != online; };
    bool offlinePriced = waitFor(offlineChanged, 20);
    // The device's price is worked out on a thread of its own: on a busy machine it outlasts the
    // frames above, and the clock waits for it as the shopper looks at the running button.
    const auto offlineBy = std::chrono::steady_clock::now() + std::chrono::duration<double>(options_.stepWallSeconds);
    while (!offlinePriced && basket->buyButtonInProgress() && std::chrono::steady_clock::now() < offlineBy) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        dispatch::MainQueue::shared().drain();
        offlinePriced = offlineChanged();
    }
    if (!offlinePriced) offlinePriced = waitFor(offlineChanged, 5);
    const auto offline = buyButtonText(*basket);
    stepScreens_.push_back(snap(currentStep_, "basket-offline"));
    if (!options_.startBackend()) throw Failure{"the backend could not be started again"};
    // The application notices the backend again at its next reachability probe.
    if (!waitFor([] { return Reachability::isReachable().value(); }, 60)) {
        throw Failure{detail + "; the application did not see the backend again after it came back"};
    }
    if (!offlinePriced) throw Failure{detail + "; with the backend stopped the price did not change (\"" + offline + "\")"};
    detail += "; with the backend stopped, product " + added + " dragged in and priced on the device: \"" + offline + "\"";
    // Back online the basket keeps the line put in while offline and is priced by the backend
    // again, with nothing changed in it: the step's picture is this state, after the two before it.
    const auto linesOffline = basketLines(shelf);
    const auto pricedByBackend = [&] {
        const auto engine = basket->basketEngineView;
        const auto page = engine ? engine->getFocusedCell() : nullptr;
        return priced() && page && page->cartCalulator && !page->cartCalulator->pricedOnDevice();
    };
    if (!waitFor(pricedByBackend, 20)) {
        throw Failure{detail + "; back online the basket keeps the device's price (buy button: \"" + buyButtonText(*basket) +
                      "\")"};
    }
    settle(1);
    const auto back = buyButtonText(*basket);
    if (basketLines(shelf) != linesOffline) {
        throw Failure{detail + "; back online the basket holds " + std::to_string(basketLines(shelf)) + " lines, not the " +
                      std::to_string(linesOffline) + " it held offline"};
    }
    stepPicture_ = snap(currentStep_, "basket-back-online");
    return detail + "; back online its " + std::to_string(linesOffline) + " lines kept and priced by the backend again: \"" +
           back + "\"";
}

namespace {

// The checkout page of the purchase screen on top, when it is the page shown.
PurchaseCheckoutViewController* checkoutPage(const ui::Window& window) {
    auto* pager = dynamic_cast<PurchaseMainViewController*>(DemoWalk::topScreen(window));
    if (!pager || !pager->pageController || pager->pageController->viewControllers().empty()) return nullptr;
    return dynamic_cast<PurchaseCheckoutViewController*>(pager->pageController->viewControllers().front().get());
}

std::string addressLine(const UserAddress& address) {
    std::string line = address.street().value_or("");
    if (const auto house = address.house(); house && !house->empty()) line += (line.empty() ? "" : " ") + *house;
    if (const auto city = address.city(); city && !city->empty()) line += (line.empty() ? "" : ", ") + *city;
    return line.empty() ? "address " + std::to_string(address.addressId()) : line;
}

const char* dataRowName(DefaultPurchaseDataViews row) {
    switch (row) {
        case DefaultPurchaseDataViews::digitalTicket: return "digital ticket";
        case DefaultPurchaseDataViews::deliveryMethodView: return "delivery method";
        case DefaultPurchaseDataViews::addressView: return "address";
        case DefaultPurchaseDataViews::storeView: return "store";
        case DefaultPurchaseDataViews::timeslotView: return "time slot";
        case DefaultPurchaseDataViews::creditCard: return "payment card";
        case DefaultPurchaseDataViews::none: return "nothing";
    }
    return "?";
}

}  // namespace

namespace {

// The amount ordered per product id, in the product's sale unit (kilograms of a weighed one).
using OrderLines = std::map<std::string, double>;

OrderLines basketLinesNow(ShelfViewController& shelf) {
    const auto basket = shelf.cartView.lock();
    const auto cart = basket ? basket->focusedBasket() : std::nullopt;
    OrderLines lines;
    if (cart) {
        for (const auto& line : cart->products()) {
            if (line.deleted()) continue;
            // The basket counts sale steps (a weighed product's 100 g); the order names the amount.
            const auto product = Manager::DBGetProductByID(line.productId());
            const double step = product ? product->productSaleStep() : 1.0;
            lines[line.productId()] += static_cast<double>(line.quantity()) * step;
        }
    }
    return lines;
}

bool sameLines(const OrderLines& left, const OrderLines& right) {
    if (left.size() != right.size()) return false;
    for (const auto& [product, amount] : left) {
        const auto other = right.find(product);
        if (other == right.end() || std::abs(other->second - amount) > 1e-6) return false;
    }
    return true;
}

// The lines of an order as the backend lists it (quantities as numbers or decimal texts).
OrderLines orderLines(const Json& order) {
    OrderLines lines;
    for (const auto& line : order.value("products", Json::array())) {
        if (!line.is_object() || !line.value("productId", Json()).is_string()) continue;
        const auto& quantity = line.value("quantity", Json(1));
        double units = 0;
        if (quantity.is_number()) units = quantity.get<double>();
        if (quantity.is_string()) units = DefaultCheckoutPriceObject::numberOrZero(quantity.get<std::string>());
        lines[line["productId"].get<std::string>()] += units;
    }
    return lines;
}

std::string linesText(const OrderLines& lines) {
    std::string text;
    for (const auto& [product, units] : lines) {
        char line[96];
        std::snprintf(line, sizeof line, "%s%s x%g", text.empty() ? "" : ", ", product.c_str(), units);
        text += line;
    }
    return text.empty() ? "no lines" : text;
}

}  // namespace

void DemoWalk::tapCheckoutRow(PurchaseCheckoutViewController& page, DefaultPurchaseDataViews row) {
    const auto model = page.currentPurchase();
    const auto rows = model ? model->getDataSectionCount() : std::vector<DefaultPurchaseDataViews>{};
    const auto at = std::find(rows.begin(), rows.end(), row);
    if (at == rows.end()) throw Failure{std::string("the checkout shows no ") + dataRowName(row) + " row"};
    // The shipping details are the table's fourth section. The sections above it (the
    // suggestions among them) fill in as their data arrives, which moves the row: the page
    // settles before the row is brought up, and the row is tapped near its top, clear of the
    // bar over the bottom of the page.
    settle(0.5);
    const auto index = ui::IndexPath::forRow(at - rows.begin(), 3);
    page.tableView->scrollToRow(index, 0, false);
    page.tableView->layoutIfNeeded();
    auto* cell = page.tableView->cellForRow(index);
    if (!cell) throw Failure{std::string("the ") + dataRowName(row) + " row is not on screen"};
    touch().tap(cell->convertPointTo({cell->bounds().size.width / 2, std::min(20.0, cell->bounds().size.height / 2)}, nullptr));
    settle(1);
}

std::string DemoWalk::addNewAddress(PurchaseCheckoutViewController& page, const NewAddress& typed) {
    const auto model = page.currentPurchase();
    const auto saved = model->shippingDetails->activeAddress;
    tapCheckoutRow(page, DefaultPurchaseDataViews::addressView);
    const auto list = std::dynamic_pointer_cast<PurchaseAddressesPopupView>(page.popupView(DefaultCheckoutPopupState::home));
    if (!list || !page.isPopUpOpened()) throw Failure{"the address row raised no address list"};
    auto& addresses = *list->addressesVC;
    const auto line = typeNewAddress(addresses, typed, "checkout-new-address");

    // The order goes to the saved address again: its card in the list is tapped.
    if (saved) {
        if (!page.isPopUpOpened()) tapCheckoutRow(page, DefaultPurchaseDataViews::addressView);
        std::optional<int> index;
        if (addresses.addressesList) {
            for (std::size_t i = 0; i < addresses.addressesList->count(); ++i) {
                if ((*addresses.addressesList)[i].addressId() == saved->addressId()) index = static_cast<int>(i);
            }
        }
        if (!index) throw Failure{"the new address " + line + " was saved, but the list lost the saved one"};
        addresses.scalledCollection->collectionView->scrollToIndex(*index, false, false, false);
        settle(0.5);
        const auto card = addresses.scalledCollection->collectionView->cell(*index);
        if (!card) throw Failure{"the new address " + line + " was saved, but the saved one is not on screen"};
        touch().tap(*card);
        if (!waitFor([&] {
                const auto& active = model->shippingDetails->activeAddress;
                return active && active->addressId() == saved->addressId();
            }, 10)) {
            throw Failure{"the new address " + line + " was saved, but the saved one could not be chosen again"};
        }
        // Choosing it makes it the active address again, on the backend too.
        waitFor([&] { return !addresses.isActivating(); }, 10);
        settle(1);
    }
    if (page.isPopUpOpened()) tapCheckoutRow(page, DefaultPurchaseDataViews::addressView);
    return "the new address " + line + " typed with suggestions, checked and saved" +
           (suggestionsDrawn_ ? "; the street's suggestions drawn up under it" : "");
}

std::string DemoWalk::typeNewAddress(AddressViewController& addresses, const NewAddress& typed, const std::string& slug) {
    typedNames_.insert(typedNames_.end(), {typed.city, typed.street});
    if (!addresses.scalledCollection || !addresses.scalledCollection->rightButton) {
        throw Failure{"the address list has no add button"};
    }
    touch().tap(*addresses.scalledCollection->rightButton);
    settle(1);
    const auto popup = addresses.addressPopupView.lock();
    const auto form = addresses.popup;
    if (!popup || !form || !form->superview() || !form->acceptButton) {
        auto* top = topScreen(*window());
        throw Failure{"\"Add new address\" opened no address form (showing " + std::string(top ? top->typeName() : "nothing") + ")"};
    }
    stepScreens_.push_back(snap(currentStep_, slug));

    ui::KeyboardDriver keyboard;
    bool suggestionsDrawn = false;
    // The street's suggestions are drawn while their list is up under the field, before the
    // shopper takes one: taking it closes the list.
    const auto pick = [&](MaterialDesignTextField& field, const std::string& letters, const std::string& suggestion,
                          bool drawSuggestions) {
        if (!field.isFirstResponder()) touch().tap(field);
        if (!keyboard.type(letters)) throw Failure{"the address form's " + field.relativeField.value_or("?") + " takes no typing"};
        ui::View* row = nullptr;
        const bool shown = waitFor([&] {
            row = ui::finders::byIdentifier(*window(), "DefaultAddressPopup_suggestion_" + suggestion);
            return row != nullptr && popup->isAddressTableViewActive;
        }, 5);
        if (!shown) throw Failure{"typing \"" + letters + "\" suggested no \"" + suggestion + "\""};
        if (drawSuggestions) {
            settle(0.5);
            row = ui::finders::byIdentifier(*window(), "DefaultAddressPopup_suggestion_" + suggestion);
            if (!row || !popup->isAddressTableViewActive) {
                throw Failure{"the suggestions for \"" + letters + "\" closed before the shopper took one"};
            }
            stepScreens_.push_back(snap(currentStep_, slug + "-suggested"));
            suggestionsDrawn = true;
        }
        touch().tap(*row);
        settle(0.5);
    };
    pick(*popup->city, typed.cityTyped, typed.city, false);
    pick(*popup->street, typed.streetTyped, typed.street, true);
    if (!popup->house->isFirstResponder()) touch().tap(*popup->house);
    if (!keyboard.type(typed.house)) throw Failure{"the house number takes no typing"};
    keyboard.dismiss();
    // Leaving the last field checks the address with the backend.
    if (!waitFor([&] { return !popup->checkState(); }, 10)) {
        throw Failure{"the typed address did not pass the check (\"" + popup->infoText->text() + "\")"};
    }
    settle(1);
    touch().tap(*form->acceptButton);
    if (!waitFor([&] { return form->superview() == nullptr && !addresses.isActivating(); }, 10)) {
        throw Failure{"the checked address was not saved"};
    }
    settle(1);
    suggestionsDrawn_ = suggestionsDrawn;
    return typed.street + " " + typed.house + ", " + typed.city;
}

std::string DemoWalk::checkout() {
    auto& shelf = shownShelf();
    const auto basket = shelf.cartView.lock();
    if (!basket || !basket->basketEngineView || !basket->basketEngineView->buyButtonView) {
        throw Failure{"the shelf has no basket panel with a buy button"};
    }
    const auto lines = basketLines(shelf);
    const auto bought = basketLinesNow(shelf);
    if (shelf.currentState() != ShelfViewControllerState::cartViewState) {
        touch().tap(*basket);
        settle(2);
    }
    const auto priced = [&] { return !basket->buyButtonInProgress() && hasPositiveAmount(buyButtonText(*basket)); };
    if (!waitFor(priced, 20)) throw Failure{"the basket panel shows no price to buy at (\"" + buyButtonText(*basket) + "\")"};
    const auto price = buyButtonText(*basket);
    // The button fades its priced state in and takes taps once it shows.
    settle(1);

    // The buy button opens the purchase screen on its checkout page, priced by the backend.
    touch().tap(*basket->basketEngineView->buyButtonView);
    const auto shownPage = [&]() -> PurchaseCheckoutViewController* {
        const auto current = window();
        return current ? checkoutPage(*current) : nullptr;
    };
    if (!waitFor([&] {
            auto* page = shownPage();
            return page && page->currentPurchase() && !page->currentPurchase()->isCalculating();
        }, 10)) {
        auto* top = topScreen(*window());
        throw Failure{"a tap on the buy button (\"" + price + "\") did not open the checkout page (showing " +
                      (top ? top->typeName() : "nothing") + ")"};
    }
    settle(1);
    auto& page = *shownPage();
    const auto model = page.currentPurchase();
    if (!model->shippingDetails) throw Failure{"the checkout holds no delivery details"};
    const auto products = model->availableProducts().count();
    std::string detail = "\"" + price + "\" opened the checkout with " + std::to_string(products) + " of the basket's " +
                         std::to_string(lines) + " products";
    // The header's retailer logo comes from the backend: drawn once it is in, as the shopper
    // sees the page a moment later.
    const auto headerLogo = [&]() -> ui::ImageView* {
        return page.tableHeader && page.tableHeader->topView ? page.tableHeader->topView->retailerImageView.get() : nullptr;
    };
    if (headerLogo() && !waitFor([&] { return headerLogo()->image() != nullptr; }, 5)) {
        throw Failure{detail + "; the header's retailer logo never arrived"};
    }
    // The suggested products' pictures too.
    letPicturesArrive();
    for (auto* suggestion : ui::finders::allOfType<DefaultPurchaseSliderProductCell>(page.view())) {
        if (!ui::finders::isVisible(*suggestion) || !suggestion->productNameLabel) continue;
        detail += "; it suggests \"" + suggestion->productNameLabel->text() + "\"";
        break;
    }
    stepScreens_.push_back(snap(currentStep_, "checkout-page"));

    // The delivery method: home delivery. Where the checkout offers a choice, its row raises the
    // method chooser and the shopper taps the home delivery card.
    const auto rows = model->getDataSectionCount();
    if (std::find(rows.begin(), rows.end(), DefaultPurchaseDataViews::deliveryMethodView) != rows.end()) {
        tapCheckoutRow(page, DefaultPurchaseDataViews::deliveryMethodView);
        const auto chooser =
            std::dynamic_pointer_cast<DeliveryMethodsPopupView>(page.popupView(DefaultCheckoutPopupState::selector));
        if (!chooser || !page.isPopUpOpened()) throw Failure{detail + "; the delivery method row raised no method chooser"};
        long homeCard = -1;
        for (std::size_t i = 0; i < chooser->deliveryMethods.size(); ++i) {
            if (chooser->deliveryMethods[i].method == DeliveryMethods::homeDelivery) homeCard = static_cast<long>(i);
        }
        auto* card = homeCard < 0 ? nullptr : chooser->deliveryMethodsView->collectionView->cellForItem({homeCard, 0});
        if (!card) throw Failure{detail + "; the method chooser offers no home delivery card"};
        touch().tap(*card);
        settle(1);
        stepScreens_.push_back(snap(currentStep_, "checkout-delivery-method"));
        // The chooser sinks on a second tap on its row.
        if (page.isPopUpOpened()) tapCheckoutRow(page, DefaultPurchaseDataViews::deliveryMethodView);
        detail += "; home delivery chosen";
    } else {
        detail += "; home delivery, the one method offered";
    }
    if (model->shippingDetails->deliveryMethod != DeliveryMethods::homeDelivery) {
        throw Failure{detail + ", but the checkout's method is not home delivery"};
    }

    if (options_.newAddress) detail += "; " + addNewAddress(page, *options_.newAddress);

    // The address: the shopper's saved one, taken by the checkout.
    if (!model->shippingDetails->activeAddress) {
        const bool popupBuilt = ui::ScreenRegistry::shared().hasNib(
            PurchaseCheckoutViewController::popupNibName(DefaultCheckoutPopupState::home));
        throw StopsShort{detail + (popupBuilt ? "; the shopper has no saved address, and this walk does not fill the address popup yet"
                                              : "; stops at the address: the shopper has no saved address and the address popup "
                                                "is not built, so no time slot, summary or order")};
    }
    detail += ", to the saved address " + addressLine(*model->shippingDetails->activeAddress);
    // The address picked at checkout is made the shopper's active one: the one her addresses
    // page then opens on.
    orderAddressId_ = model->shippingDetails->activeAddress->addressId();
    if (const auto active = backendActiveAddress(); active != orderAddressId_) {
        throw Failure{detail + ", but the backend's active address is " + (active ? std::to_string(*active) : std::string("none")) +
                      ", not the one picked for the order (" + std::to_string(orderAddressId_) + ")"};
    }
    detail += ", now her active address";

    // The time slot: the bottom bar asks for it and raises the slot popup; the shopper takes the
    // card in the middle, which the backend reserves.
    if (model->notFilledDataView() != DefaultPurchaseDataViews::timeslotView) {
        throw Failure{detail + "; the checkout asks for the " + dataRowName(model->notFilledDataView()) + ", not a time slot"};
    }
    touch().tap(*page.bottomPanelContainer);
    const auto slots = std::dynamic_pointer_cast<PurchaseTimeslotsPopupView>(page.popupView(DefaultCheckoutPopupState::timeslot));
    if (!slots || !waitFor([&] { return page.isPopUpOpened() && slots->numberOfItems() > 0; }, 10)) {
        throw Failure{detail + "; the bottom bar raised no time slots (" + std::to_string(model->shippingDetails->timeslots.size()) +
                      " offered)"};
    }
    settle(1);
    std::shared_ptr<ReusebleCell> centre;
    for (const auto& cell : slots->collection->collectionView->visibleCells) {
        if (cell->index == 0) centre = cell;
    }
    if (!centre) throw Failure{detail + "; the slot popup shows no first slot"};
    const auto at = ui::TouchDriver::centerOf(*centre);
    const auto screen = window()->bounds();
    if (!screen.contains(at)) {
        char where[64];
        std::snprintf(where, sizeof where, "(%.0f, %.0f)", at.x, at.y);
        throw Failure{detail + "; the slot popup draws its first card off the screen, at " + where};
    }
    // The picker as the shopper chooses in it: the popup up with its cards, before the tap.
    stepScreens_.push_back(snap(currentStep_, "checkout-time-slot"));
    detail += "; the slot picker drawn up with " + std::to_string(slots->numberOfItems()) + " slots";
    touch().tap(*centre);
    if (!waitFor([&] { return !slots->isReserving() && model->shippingDetails->activeTimeslot.has_value(); }, 10)) {
        throw Failure{detail + "; the slot tapped was not reserved"};
    }
    const auto& slot = *model->shippingDetails->activeTimeslot;
    detail += "; slot " + slot.slotId() + " reserved";
    // The checkout is priced again with the slot: its summary's delivery row is the slot's price.
    const auto slotPrice = DefaultCheckoutPriceObject::number(slot.price().value_or(std::string()));
    auto* summaryCard =
        page.tableHeader ? dynamic_cast<BrenmoorPurchaseHeaderSummaryView*>(page.tableHeader->summuryView.get()) : nullptr;
    const auto deliveryShown = [&] {
        return summaryCard && summaryCard->deliveryValueLabel ? summaryCard->deliveryValueLabel->text() : std::string();
    };
    const auto pricedWithSlot = [&] {
        if (model->isCalculating() || !model->prices || !slotPrice) return false;
        const auto delivery = DefaultCheckoutPriceObject::number(model->prices->delivery);
        return delivery && std::abs(*delivery - *slotPrice) < 0.005 &&
               deliveryShown().find(model->prices->delivery) != std::string::npos;
    };
    // The popup shows the check on the reserved card for half a second, then asks for the price
    // with the slot and sinks at the same moment. The picture is taken once it has sunk and the
    // price answer is in: a moment that no real time of the answer moves.
    settle(PurchaseTimeslotsPopupView::kPriceAfterReserveSeconds);
    if (!model->isCalculating() && !pricedWithSlot()) {
        throw Failure{detail + "; the checkout was not priced again half a second after the reservation"};
    }
    const bool repriced = waitFor(pricedWithSlot, 10);
    settle(1);
    if (!repriced || !pricedWithSlot()) {
        throw Failure{detail + ", but the summary's delivery reads \"" + deliveryShown() + "\" after a slot of " +
                      slot.price().value_or("no price")};
    }
    if (page.isPopUpOpened()) throw Failure{detail + "; the slot popup stayed up after the reservation"};
    detail += " at " + *slot.price() + ", the delivery row reads \"" + deliveryShown() + "\" once the popup has sunk";

    // The payment card: the bottom bar asks for it and raises the card popup, which lists the
    // shopper's saved cards; the shopper taps one. Brenmoor has a picked card checked on the card
    // processor's page first (the checkout starts without a card): the page opens for it, the
    // processor confirms it, the page closes and the popup's list makes it the checkout's card;
    // the popup sinks.
    if (model->notFilledDataView() == DefaultPurchaseDataViews::creditCard) {
        touch().tap(*page.bottomPanelContainer);
        settle(1);
        const auto cards =
            std::dynamic_pointer_cast<PurchaseCreditCardPopupView>(page.popupView(DefaultCheckoutPopupState::creditCard));
        if (!cards || !page.isPopUpOpened()) throw Failure{detail + "; the bottom bar raised no card popup"};
        const auto& carousel = *cards->creditCardVC->scalledCollection->collectionView;
        auto* card = dynamic_cast<CreditCardCell*>(carousel.cell(carousel.centerIndex).get());
        if (!card) throw Failure{detail + "; the card popup shows no saved card"};
        if (!window()->bounds().contains(ui::TouchDriver::centerOf(*card))) {
            throw Failure{detail + "; the card popup draws its centred card off the screen"};
        }
        const auto chosen = card->cardNumberLabel->text();
        stepScreens_.push_back(snap(currentStep_, "checkout-card"));
        touch().tap(*card);
        const auto entryShown = [&] { return dynamic_cast<BrenmoorCreditCardInfoViewController*>(topScreen(*window())); };
        if (waitFor([&] { return entryShown() != nullptr; }, 2)) {
            confirmCardOnProcessorsPage(*entryShown(), detail);
            detail += "; the card processor's page confirmed it";
        }
        if (!waitFor([&] { return model->creditCard.has_value() && !page.isPopUpOpened(); }, 5)) {
            throw Failure{detail + "; the card tapped (" + chosen + ") was not taken" +
                          (model->creditCard ? ", or the popup stayed open" : "")};
        }
        settle(1);
        detail += "; card " + chosen + " chosen";
    } else if (model->creditCard) {
        detail += "; the active card " + model->creditCard->lastDigits().value_or("?") + " taken";
    }
    const auto missing = model->notFilledDataView();
    if (missing != DefaultPurchaseDataViews::none) {
        throw Failure{detail + "; the checkout still asks for the " + dataRowName(missing)};
    }
    // The shopper reads the price and continues once the checkout is priced: while it is priced
    // again, its header shows loaders and its bar the loading state, and the summary refuses.
    const auto checkoutPriced = [&] { return !model->isCalculating() && model->prices.has_value(); };
    if (!waitFor(checkoutPriced, 10)) throw Failure{detail + "; the checkout is still being priced"};
    auto checkoutPrice = model->prices->final;

    // Accepted, the order starts on the backend and the summary page slides in.
    auto* pager = dynamic_cast<PurchaseMainViewController*>(topScreen(*window()));
    if (!pager) throw Failure{detail + "; the purchase screen is gone"};
    stepScreens_.push_back(snap(currentStep_, "checkout-filled"));
    if (!waitFor(checkoutPriced, 10)) throw Failure{detail + "; the checkout is still being priced"};
    checkoutPrice = model->prices->final;
    touch().tap(*page.bottomPanelContainer);
    if (!waitFor([&] { return !page.isStartingOrder(); }, 20) || !page.lastOrderMessage().empty() || model->orderId.empty()) {
        throw Failure{detail + "; the order did not start" +
                      (page.lastOrderMessage().empty() ? std::string() : ": " + page.lastOrderMessage())};
    }
    const auto orderId = model->orderId;
    placedOrderId_ = orderId;
    detail += "; order " + orderId + " started";
    const auto summaryShown = [&] {
        const auto& pages = pager->pageController->viewControllers();
        return pager->summuryVC && !pages.empty() && pages.front() == pager->summuryVC &&
               !pager->pageController->isTransitioning();
    };
    if (!waitFor(summaryShown, 5)) throw Failure{detail + ", but the summary page did not slide in"};
    settle(1);
    auto* summary = dynamic_cast<BrenmoorSummaryViewController*>(pager->summuryVC.get());
    if (!summary || !summary->bottomContinueButton) {
        throw Failure{detail + "; the summary page is not Brenmoor's, or has no button to place the order"};
    }
    // The summary shows what the checkout priced, and where and when the order goes.
    const auto summaryTotal = summary->totalValueLabel->text();
    if (checkoutPrice.empty() || summaryTotal.find(checkoutPrice) == std::string::npos) {
        throw Failure{detail + "; the summary's total reads \"" + summaryTotal + "\", the checkout priced " + checkoutPrice};
    }
    if (summary->deliveryAddressLabel->text().empty() || summary->deliveryTimeSlotLabel->text().empty()) {
        throw Failure{detail + "; the summary does not say where or when the order goes"};
    }
    stepScreens_.push_back(snap(currentStep_, "summary"));
    // No calls about missing products: a similar one is fine. The options are at the page's
    // end: the shopper scrolls down to them.
    auto& option = *summary->notContactAboutAlternativeVariantsButton;
    auto& summaryPage = *summary->scrollView;
    summaryPage.setContentOffset({0, std::max<ui::Float>(0, option.frame().maxY() + 8 - summaryPage.bounds().size.height)});
    settle(1);
    touch().tap(option);
    if (summary->selectedChoice() != OutOfStockChoice::notContactAboutAlternativeVariants) {
        throw Failure{detail + "; the summary's second out-of-stock option could not be chosen"};
    }
    detail += "; summary total " + summaryTotal;

    // The summary's button checks the slot and places the order; the finish card rises with
    // the order's number.
    touch().tap(*summary->bottomContinueButton);
    if (!waitFor([&] { return !summary->isLoading() && (pager->finishView || !summary->lastOrderMessage().empty()); },
                 20)) {
        throw Failure{detail + "; the order was not placed from the summary page"};
    }
    if (!pager->finishView) throw Failure{detail + "; placing the order was refused: " + summary->lastOrderMessage()};
    settle(2);
    const auto number = pager->finishView->middleTextlabel ? pager->finishView->middleTextlabel->text() : std::string();
    const auto external = model->externalOrderId.empty() ? orderId : model->externalOrderId;
    if (number.find(external) == std::string::npos) {
        throw Failure{detail + "; the finish card does not name order " + external + " (it says \"" + number + "\")"};
    }
    detail += "; placed, the finish card names " + external;

    // The backend lists the order with the basket's lines, at the price the checkout showed.
    const auto listed = backendOrders();
    if (!listed) throw Failure{detail + "; the backend's order list could not be read"};
    const Json* placed = nullptr;
    for (const auto& order : *listed) {
        if (order.is_object() && order.value("orderId", "") == orderId) placed = &order;
    }
    if (!placed) throw Failure{detail + "; the backend does not list order " + orderId};
    if (placed->value("notAvailableProductAction", "") != "notContactAboutAlternativeVariants") {
        throw Failure{detail + "; the backend's order does not carry the summary's out-of-stock choice"};
    }
    const auto ordered = orderLines(*placed);
    if (!sameLines(ordered, bought)) {
        throw Failure{detail + "; the backend's order holds " + linesText(ordered) + ", the basket " + linesText(bought)};
    }
    // What the shopper agreed to on the summary page: the started order's price.
    const auto agreedPrice = model->prices ? model->prices->final : std::string();
    const auto summaryPrice = placed->value("summaryPrice", Json::object());
    const auto amountOf = [&](const char* key) -> std::optional<double> {
        const auto value = summaryPrice.is_object() ? summaryPrice.value(key, Json()) : Json();
        if (value.is_number()) return value.get<double>();
        return value.is_string() ? DefaultCheckoutPriceObject::number(value.get<std::string>()) : std::nullopt;
    };
    const auto backendPrice = amountOf("finalPrice");
    const auto delivery = amountOf("delivery").value_or(0);
    const auto near = [](std::optional<double> left, std::optional<double> right) {
        return left && right && std::abs(*left - *right) <= 0.005;
    };
    char money[64];
    std::snprintf(money, sizeof money, "%.2f (%.2f of it delivery)", backendPrice.value_or(0), delivery);
    if (!near(backendPrice, DefaultCheckoutPriceObject::number(agreedPrice))) {
        throw Failure{detail + "; the backend's order costs " + money + ", the summary showed " +
                      (agreedPrice.empty() ? std::string("no price") : agreedPrice)};
    }
    // The checkout page priced the basket with its reserved slot: the order costs what it showed.
    if (!near(backendPrice, DefaultCheckoutPriceObject::number(checkoutPrice))) {
        throw Failure{detail + "; the backend's order costs " + money + ", but the checkout page priced it at " +
                      (checkoutPrice.empty() ? std::string("nothing") : checkoutPrice)};
    }
    detail += "; the backend lists it with the basket's " + std::to_string(bought.size()) + " lines at " + money;
    return detail;
}

ShelfViewController& DemoWalk::openShelf() {
    const auto shown = window();
    if (!shown) throw Failure{"the application shows no window"};
    if (screenOfType<ShelfViewController>(*shown)) return shownShelf();
    auto* home = screenOfType<HomePageController>(*shown);
    if (!home) {
        auto* top = topScreen(*shown);
        throw Failure{std::string("neither the home page nor the shelf is showing (showing ") +
                      (top ? top->typeName() : "nothing") + ")"};
    }
    if (!home->goShoppingView || !waitFor([&] { return home->goShoppingView->isUserInteractionEnabled(); }, 10)) {
        throw Failure{"the go-shopping button never turned on"};
    }
    touch().tap(*home->goShoppingView);
    if (!waitFor([&] { return screenOfType<ShelfViewController>(*shown) != nullptr; }, 10)) {
        throw Failure{"go shopping did not open the shelf"};
    }
    settle();
    return shownShelf();
}

ProfileViewController& DemoWalk::openProfile() {
    const auto shown = window();
    if (auto* open = shown ? screenOfType<ProfileViewController>(*shown) : nullptr) return *open;
    // The shopper's picture in the shelf's navigation bar opens her profile.
    // Her picture sits in the bar's user area, on the right in a right-to-left layout (where the
    // left one holds the logo, which leads home).
    auto& shelf = openShelf();
    if (!shelf.userProfileImageView) throw Failure{"the shelf's navigation bar has no user area"};
    touch().tap(*shelf.userProfileImageView);
    ProfileViewController* profile = nullptr;
    if (!waitFor([&] {
            profile = screenOfType<ProfileViewController>(*shown);
            return profile && profile->bottomBar && !profile->bottomBar->profileItems().empty() &&
                   profile->bottomBar->selectedItem();
        }, 10)) {
        auto* top = topScreen(*shown);
        throw Failure{std::string("the avatar did not open the profile (showing ") + (top ? top->typeName() : "nothing") + ")"};
    }
    letPicturesArrive();
    return *profile;
}

void DemoWalk::openProfileTab(ProfileViewController& profile, const std::string& key) {
    const auto items = profile.bottomBar->profileItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->accessibilityIdentifier() != key) continue;
        touch().tap(*profile.bottomBar->buttons()[i]);
        settle();
        const auto& pages = profile.pageControll->viewControllers();
        if (profile.bottomBar->selectedIndex() != static_cast<long>(i) || pages.empty() || pages.front() != profile.reorderVC[i]) {
            throw Failure{"the profile's " + key + " tab did not open"};
        }
        return;
    }
    throw Failure{"the profile has no " + key + " tab"};
}

bool DemoWalk::tapProfileButton(ProfileViewController& profile, std::string_view identifier) {
    // The layer's own bar buttons, where the shopper sees them, when it names them.
    auto* button = ui::finders::byIdentifier(profile.view(), identifier);
    if (!button) return false;
    touch().tap(button->convertPointTo({button->bounds().size.width / 2, button->bounds().size.height / 2}, nullptr));
    settle();
    return true;
}

ProfileSettingsViewController& DemoWalk::openSettings(ProfileViewController& profile) {
    // The menu button, else the layer's right item (its left one when the bar is reversed).
    if (!tapProfileButton(profile, "menuButton")) {
        const auto item = ShelfConstants::checkReversedNavigationBarItems() ? profile.leftButtonWindow : profile.rightButtonWindow;
        if (item) touch().tap(*item);
        settle();
    }
    auto* settings = screenOfType<ProfileSettingsViewController>(*window());
    if (!settings) throw Failure{"the navigation bar's item did not open the settings"};
    return *settings;
}

void DemoWalk::closeProfile(ProfileViewController& profile) {
    const auto shown = window();
    // The back button, else the layer's left item (its right one when the bar is reversed).
    if (!tapProfileButton(profile, "backButton")) {
        const auto item = ShelfConstants::checkReversedNavigationBarItems() ? profile.rightButtonWindow : profile.leftButtonWindow;
        if (item) touch().tap(*item);
        settle();
    }
    if (!waitFor([&] { return screenOfType<ShelfViewController>(*shown) != nullptr; }, 5)) {
        auto* top = topScreen(*shown);
        throw Failure{std::string("closing the profile showed ") + (top ? top->typeName() : "nothing")};
    }
    settle();
}

namespace {

// The order action of that kind on the details' strip, as a tap finds it: its cell.
ui::View* actionCell(OrderHistoryViewController& details, OrderHistoryActionType::Kind kind) {
    auto& strip = *details.orderHistoryHeader->actionsView->collectionView;
    strip.layoutIfNeeded();
    for (long item = 0; item < strip.numberOfItems(0); ++item) {
        auto* cell = dynamic_cast<ActionCellProtocol*>(strip.cellForItem({item, 0}));
        const auto action = cell ? std::dynamic_pointer_cast<OrderHistoryAction>(cell->action()) : nullptr;
        if (action && action->actionType.kind == kind) return strip.cellForItem({item, 0});
    }
    return nullptr;
}

std::string moneyText(const std::string& amount) {
    const auto value = DefaultCheckoutPriceObject::number(amount);
    if (!value) return amount;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", *value);
    return text;
}

}  // namespace

std::optional<Json> DemoWalk::backendOrders() {
    std::optional<Json> listed;
    std::optional<std::string> refused;
    auto history = HttpClient::shared().load(DefaultOrdersRequests::history()).start(rx::Observer<Json, KovaError>({
        .value = [&](const Json& orders) { listed = orders; },
        .failed = [&](const KovaError& error) { refused = error.message; },
    }));
    waitFor([&] { return listed || refused; }, 10);
    history->dispose();
    if (listed && !listed->is_array()) return std::nullopt;
    return listed;
}

std::optional<std::int64_t> DemoWalk::backendActiveAddress() {
    std::optional<Json> answer;
    std::optional<std::string> refused;
    auto profile = HttpClient::shared().load(DefaultProfileRequests::getFullProfile({"active"})).start(rx::Observer<Json, KovaError>({
        .value = [&](const Json& read) { answer = read; },
        .failed = [&](const KovaError& error) { refused = error.message; },
    }));
    waitFor([&] { return answer || refused; }, 10);
    profile->dispose();
    if (!answer || !answer->is_object()) return std::nullopt;
    const auto& active = answer->value("active", Json::object());
    const auto& address = active.is_object() ? active.value("address", Json()) : Json();
    if (address.is_number_integer()) return address.get<std::int64_t>();
    if (address.is_string()) return std::atoll(address.get<std::string>().c_str());
    return std::nullopt;
}

std::optional<Json> DemoWalk::backendCarts() {
    std::optional<Json> listed;
    std::optional<std::string> refused;
    auto carts = HttpClient::shared().load(DefaultCartRequests::getCarts()).start(rx::Observer<Json, KovaError>({
        .value = [&](const Json& answer) { listed = answer; },
        .failed = [&](const KovaError& error) { refused = error.message; },
    }));
    waitFor([&] { return listed || refused; }, 10);
    carts->dispose();
    if (listed && !listed->is_array()) return std::nullopt;
    return listed;
}

std::string DemoWalk::orders() {
    std::string detail = "launched again: " + secondLaunch();
    auto& profile = openProfile();
    detail += "; the profile of " + profile.userNameLabel->text();

    // The order placed at checkout, on top of the orders tab.
    openProfileTab(profile, "orders");
    letPicturesArrive();
    auto* list = dynamic_cast<OrderViewController*>(profile.pageControll->viewControllers().front().get());
    if (!list || !list->scalledCollection || !list->orderList || list->orderList->count() == 0) {
        throw Failure{detail + "; the orders tab lists no order"};
    }
    stepScreens_.push_back(snap(currentStep_, "orders-tab"));
    const auto& carousel = *list->scalledCollection->collectionView;
    std::shared_ptr<ReusebleCell> card;
    for (const auto& cell : carousel.visibleCells) {
        if (cell->index == carousel.centerIndex) card = cell;
    }
    if (!card) throw Failure{detail + "; no order card in the middle of the orders tab"};
    const auto onTop = (*list->orderList)[static_cast<std::size_t>(std::max(carousel.centerIndex, 0))];
    if (!placedOrderId_.empty() && onTop.orderId() != placedOrderId_) {
        throw Failure{detail + "; the orders tab shows order " + onTop.orderId() + " first, not " + placedOrderId_ +
                      ", the one placed at checkout"};
    }

    // Its details: the lines, the price and the status bar.
    touch().tap(*card);
    const auto shown = window();
    OrderHistoryViewController* details = nullptr;
    if (!waitFor([&] {
            details = screenOfType<OrderHistoryViewController>(*shown);
            return details && details->orderObject;
        }, 5)) {
        throw Failure{detail + "; a tap on the order's card opened nothing"};
    }
    settle();
    const auto order = *details->orderObject;
    const auto number = order.externalOrderId().value_or(order.orderId());
    const auto lines = order.products().count();
    if (details->tableView->numberOfRows(3) != static_cast<long>(lines) || lines == 0) {
        throw Failure{detail + "; the details of order " + number + " show " + std::to_string(details->tableView->numberOfRows(3)) +
                      " product rows for its " + std::to_string(lines) + " lines"};
    }
    const auto price = order.summaryPrice() ? moneyText(order.summaryPrice()->finalPrice()) : std::string();
    if (price.empty() || ui::finders::allContainingText(details->view(), price).empty()) {
        throw Failure{detail + "; the details of order " + number + " do not show its price " + price};
    }
    const auto points = details->orderHistoryHeader->orderStatusView->numberOfPoints();
    if (points < 2) throw Failure{detail + "; the status bar of the new order " + number + " has " + std::to_string(points) + " points"};
    // The status line names the status the backend gives the order just placed: it waits to be
    // processed.
    using StatusTexts = OrderHistoryLocalization::HeaderCell;
    auto& texts = ResourceManager::shared();
    const auto statusLine = [&] { return details->orderHistoryHeader->orderStatusLabel->attributedText().string(); };
    const auto backendStatus = [&]() -> std::string {
        for (const auto& entry : backendOrders().value_or(Json::array())) {
            if (entry.is_object() && entry.value("orderId", "") == order.orderId()) return entry.value("orderStatusName", "");
        }
        return "";
    };
    if (const auto placedStatus = backendStatus(); placedStatus != "WAITING_FOR_PROCESSING") {
        throw Failure{detail + "; the backend lists the new order " + number + " as \"" + placedStatus + "\", not waiting for processing"};
    }
    const auto waiting = texts.LocalizedStringBy(StatusTexts::statusText) + texts.LocalizedStringBy(StatusTexts::orderStatusWaitingForProcessing);
    if (statusLine() != waiting) {
        throw Failure{detail + "; the new order " + number + " says \"" + statusLine() + "\", not \"" + waiting + "\""};
    }
    if (details->orderHistoryHeader->orderStatusView->currentIndex() != 0) {
        throw Failure{detail + "; the new order " + number + " lights step " +
                      std::to_string(details->orderHistoryHeader->orderStatusView->currentIndex() + 1) + ", not the first"};
    }
    stepScreens_.push_back(snap(currentStep_, "orders-details"));
    detail += "; order " + number + " on top, its details with " + std::to_string(lines) + " lines, " + price + " and a " +
              std::to_string(points) + "-point status bar";

    // Cancelled through its action: the bubble asks, the shopper says yes, the backend answers.
    auto* cancel = actionCell(*details, OrderHistoryActionType::Kind::cancel);
    if (!cancel) throw Failure{detail + "; the order offers no cancellation"};
    touch().tap(*cancel);
    settle(0.5);
    const auto bubble = details->customizationLayer ? details->customizationLayer->confirmationPopTip : nullptr;
    if (!bubble || !bubble->isVisible()) throw Failure{detail + "; the cancel action asked nothing"};
    stepScreens_.push_back(snap(currentStep_, "orders-cancel-question"));
    touch().tap(*bubble->confirmationView().yesButton);
    if (!waitFor([&] { return !bubble->isVisible() && order.orderStatusName() == std::optional<std::string>("CANCELED"); }, 10)) {
        throw Failure{detail + "; saying yes did not cancel it (\"" + bubble->errorLabel().text() + "\")"};
    }
    settle();
    const auto cut = details->orderHistoryHeader->orderStatusView->numberOfPoints();
    if (cut != 1) throw Failure{detail + "; the cancelled order's status bar has " + std::to_string(cut) + " points"};
    const auto cancelled = texts.LocalizedStringBy(StatusTexts::statusText) + texts.LocalizedStringBy(StatusTexts::orderStatusCanceled);
    if (statusLine() != cancelled) {
        throw Failure{detail + "; the cancelled order " + number + " says \"" + statusLine() + "\", not \"" + cancelled + "\""};
    }
    // Nothing was charged: the summary does not call the total paid.
    const auto notCharged = texts.LocalizedStringBy(OrderHistoryLocalization::SummaryCell::totalCancelledLabel);
    const auto paid = texts.LocalizedStringBy(OrderHistoryLocalization::SummaryCell::totalLabel);
    details->tableView->layoutIfNeeded();
    if (ui::finders::allContainingText(details->view(), notCharged).empty() ||
        !ui::finders::allContainingText(details->view(), paid).empty()) {
        throw Failure{detail + "; the cancelled order's summary does not title its total \"" + notCharged + "\""};
    }
    const auto listed = backendOrders().value_or(Json::array());
    const Json* onBackend = nullptr;
    for (const auto& entry : listed) {
        if (entry.is_object() && entry.value("orderId", "") == order.orderId()) onBackend = &entry;
    }
    if (!onBackend || onBackend->value("orderStatusName", "") != "CANCELED") {
        throw Failure{detail + "; the backend does not list order " + number + " as cancelled"};
    }
    return detail + "; it said \"" + waiting + "\"; cancelled, it says \"" + cancelled + "\" and the backend lists it so";
}

std::string DemoWalk::reorder() {
    const auto shown = window();
    auto* details = shown ? screenOfType<OrderHistoryViewController>(*shown) : nullptr;
    if (!details || !details->orderObject) throw Failure{"the cancelled order's details are not showing"};
    const auto order = *details->orderObject;
    const auto number = order.externalOrderId().value_or(order.orderId());
    const auto before = DefaultActivationService().findActive();
    auto* again = actionCell(*details, OrderHistoryActionType::Kind::addToBasket);
    if (!again) throw Failure{"the cancelled order " + number + " offers no \"add to a new basket\""};
    touch().tap(*again);
    // The lines go into a new active basket, and the shelf opens it.
    std::optional<Cart> active;
    if (!waitFor([&] {
            active = DefaultActivationService().findActive();
            return active && (!before || active->uniqLocalId() != before->uniqLocalId()) &&
                   screenOfType<ShelfViewController>(*window()) != nullptr;
        }, 10)) {
        auto* top = topScreen(*window());
        throw Failure{std::string("adding order ") + number + " to a new basket " +
                      (active && before && active->uniqLocalId() == before->uniqLocalId() ? "kept the old active basket"
                                                                                            : "made no new active basket") +
                      " (showing " + (top ? top->typeName() : "nothing") + ")"};
    }
    auto& shelf = shownShelf();
    waitFor([&] { return shelf.currentState() == ShelfViewControllerState::cartViewState; }, 5);
    letPicturesArrive();
    OrderLines ordered;
    for (const auto& line : order.products()) {
        const auto product = Manager::DBGetProductByID(line.productId());
        const double step = product && product->productSaleStep() > 0 ? product->productSaleStep() : 1.0;
        const auto amount = DefaultOrderHistoryAction::basketQuantity(line, step);
        if (amount) ordered[line.productId()] += *amount * step;
    }
    const auto filled = basketLinesNow(shelf);
    if (!sameLines(filled, ordered)) {
        throw Failure{"the new basket holds " + linesText(filled) + ", the order " + linesText(ordered)};
    }
    // The backend hears of the new basket with the baskets' next synchronisation, at the next
    // start (checked when the first phone starts again).
    reordered_ = ReorderedBasket{std::to_string(active->uniqLocalId()), {}};
    for (const auto& line : active->products()) {
        if (!line.deleted()) reordered_->units[line.productId()] += line.quantity();
    }
    return "order " + number + " added to a new active basket \"" + active->name().value_or("") + "\" with its " +
           std::to_string(filled.size()) + " lines, opened on the shelf" +
           (shelf.currentState() == ShelfViewControllerState::cartViewState ? "'s basket panel" : "");
}

std::string DemoWalk::profile() {
    const auto shown = window();
    if (auto* details = shown ? screenOfType<OrderHistoryViewController>(*shown) : nullptr) {
        touch().tap(*details->backButton);
        waitFor([&] { return screenOfType<OrderHistoryViewController>(*shown) == nullptr; }, 5);
    }
    auto& profile = openProfile();
    std::string detail = "the profile of " + profile.userNameLabel->text() + " (" + profile.userEmailLabel->text() + ")";

    // Every tab, as the shopper taps through them; the pictures show each page.
    std::string keys;
    for (const auto& item : profile.bottomBar->profileItems()) {
        const auto key = item->accessibilityIdentifier();
        openProfileTab(profile, key);
        letPicturesArrive();
        // A carousel's neighbouring card peeks in at the screen's edge: its map is drawn as it comes.
        letDrawnPicturesArrive();
        stepScreens_.push_back(snap(currentStep_, "profile-" + key));
        keys += (keys.empty() ? "" : ", ") + key;
        // The addresses tab opens on her active address, the one the order went to.
        const auto& shownPages = profile.pageControll->viewControllers();
        if (auto* list = shownPages.empty() ? nullptr : dynamic_cast<AddressViewController*>(shownPages.front().get());
            list && orderAddressId_ != 0) {
            const auto centre = list->scalledCollection ? list->scalledCollection->collectionView->centerIndex : -1;
            const bool inList = list->addressesList && centre >= 0 && static_cast<std::size_t>(centre) < list->addressesList->count();
            const auto centred = inList ? std::optional<UserAddress>((*list->addressesList)[static_cast<std::size_t>(centre)]) : std::nullopt;
            if (!centred || centred->addressId() != orderAddressId_) {
                throw Failure{detail + "; the addresses tab opens on " + (centred ? addressLine(*centred) : std::string("no address")) +
                              ", not on the order's address, her active one"};
            }
            keys += " (on the order's address " + addressLine(*centred) + ")";
        }
        // The stores tab shows the favourite stores her account holds, which came with the user load.
        const auto& pages = profile.pageControll->viewControllers();
        if (const auto* stores = pages.empty() ? nullptr : dynamic_cast<AdditionalAddressViewController*>(pages.front().get())) {
            if (stores->stores().empty()) throw Failure{"the stores tab shows none of her favourite stores"};
            keys += " (" + std::to_string(stores->stores().size()) + " favourite stores)";
        }
    }
    detail += "; its tabs " + keys;

    // The settings under the navigation bar's menu, and back.
    auto* settings = &openSettings(profile);
    stepScreens_.push_back(snap(currentStep_, "profile-settings"));
    detail += "; the settings with " + std::to_string(settings->settingDataArray.size()) + " rows";
    // Their back button where the shopper sees it, at whichever end of the bar the language puts it.
    if (auto* back = ui::finders::byIdentifier(settings->view(), "ProfileSettingsViewController_backButton")) {
        touch().tap(back->convertPointTo({back->bounds().size.width / 2, back->bounds().size.height / 2}, nullptr));
    }
    settle();
    if (screenOfType<ProfileViewController>(*shown) != &profile) throw Failure{detail + "; the settings' back button stayed"};

    // The first name and a picture from the phone's library: the avatar opens the edit form,
    // and half a second later its picture dialog.
    if (photoLibrary_.empty()) {
        photoLibrary_ = std::filesystem::temp_directory_path() / ("kartova-walk-photos-" + std::to_string(::getpid()));
        std::string error;
        bool written = false;
        {
            const DemoWalkOwnWork walksOwn;
            written = media::writeSamplePhotoLibrary(photoLibrary_, &error);
        }
        if (!written) throw Failure{detail + "; no photo library: " + error};
        media::PhotoAssets::setLibraryFolder(photoLibrary_);
        // She allowed the application her photos (the phone asks once; the walk does not play
        // the system's question).
        media::PhotoLibrary::setAuthorizationStatus(media::AuthorizationStatus::authorized);
    }
    if (!profile.userImageView) throw Failure{detail + "; the profile shows no picture to tap"};
    touch().tap(*profile.userImageView);
    settle(2);
    auto* root = ui::rootViewController(*shown);
    auto* popup = root ? dynamic_cast<PopupViewController*>(root->presentedViewController()) : nullptr;
    const auto form = popup ? std::dynamic_pointer_cast<ProfileEditViewController>(popup->childVC) : nullptr;
    if (!form) throw Failure{detail + "; a tap on the picture opened no edit form"};
    if (!form->assetsPicker) throw Failure{detail + "; the edit form opened no picture dialog"};
    auto& sheet = *form->assetsPicker;
    // The library is read off the main queue: on a busy machine that takes a while.
    if (!waitFor([&] { return !sheet.assetsController().assets().empty(); }, 60)) {
        throw Failure{detail + "; the picture dialog shows none of the library's pictures"};
    }
    // The dialog's first cell is the front camera's live picture: the camera sees what is before
    // it (the library's square picture, a loaf on the counter), not an empty frame.
    settle(0.5);
    const auto front = capture::CaptureDevice::device(media::MediaType::video, capture::DevicePosition::front);
    const auto seen = ui::Image::fromFile(photoLibrary_ / "IMG_0103.jpg");
    if (front && seen) front->show(seen);
    settle(0.5);
    letPicturesArrive();
    stepScreens_.push_back(snap(currentStep_, "profile-picture-dialog"));
    // The second picture, a portrait, then the dialog's first option takes it.
    auto* photo = sheet.assetsController().collectionView().cellForItem(ui::IndexPath::forItem(1, 0));
    if (!photo) throw Failure{detail + "; the picture dialog shows no second picture"};
    touch().tap(*photo);
    settle(0.6);
    auto* take = sheet.optionsController().tableView().cellForRow(ui::IndexPath::forRow(0, 0));
    if (!take) throw Failure{detail + "; the picture dialog offers no option to take it"};
    touch().tap(*take);
    settle();
    // The picked photo is shrunk on the worker pool, behind the library's pages, and comes back
    // to the main queue: on a busy machine that outlasts any count of frames, so the clock waits
    // for the pool to finish first.
    dispatch::waitUntilBackgroundIdle(options_.stepWallSeconds);
    if (!waitFor([&] { return !form->isPlaceholderImage && form->getData().avatarImage; }, 60)) {
        throw Failure{detail + "; the picked picture does not show"};
    }
    const std::string firstName = options_.language == "he" ? "נעמה" : "Naama";
    ui::KeyboardDriver keyboard;
    touch().tap(*form->firstName);
    const auto old = form->firstName->text();
    const auto characters = std::count_if(old.begin(), old.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    if (characters > 0 && !keyboard.deleteBackward(static_cast<int>(characters))) throw Failure{detail + "; the first name takes no deleting"};
    if (!keyboard.type(firstName)) throw Failure{detail + "; the first name takes no typing"};
    // The form asks for what the registration did not: the identity number, the birth date (on
    // the field's date wheels, then Done) and the gender.
    if (form->userId && !form->userId->isHidden() && form->userId->text().empty()) {
        touch().tap(*form->userId);
        if (!keyboard.type("203948576")) throw Failure{detail + "; the identity number takes no typing"};
    }
    keyboard.dismiss();
    settle(0.5);
    if (form->birthdate && !form->birthdate->isHidden() && form->birthdate->text().empty()) {
        touch().tap(*form->birthdate);
        settle(0.5);
        auto* wheels = dynamic_cast<ui::DatePicker*>(form->birthdate->inputView().get());
        if (!wheels) throw Failure{detail + "; the birth date opens no date wheels"};
        wheels->selectDate(TextFieldDatePicker::addingYears(foundation::Date::now(), -31));
        // The wheels' toolbar rides on the keyboard, outside the window's views: its Done.
        TextFieldDatePicker::donePressed(*form->birthdate);
        settle(0.5);
    }
    if (form->genderStackView && !form->genderStackView->isHidden() && form->femaleGenderButton) {
        const auto frame = form->femaleGenderButton->convertRectTo(form->femaleGenderButton->bounds(), form->scrollView.get());
        const double bottom = frame.origin.y + frame.size.height - form->scrollView->bounds().size.height + 8;
        if (bottom > form->scrollView->contentOffset().y) form->scrollView->setContentOffset({0, bottom});
        settle(0.5);
        touch().tap(*form->femaleGenderButton);
        settle(0.5);
    }
    settle(0.5);
    stepScreens_.push_back(snap(currentStep_, "profile-edit"));
    const auto accept = popup->acceptButton.lock();
    if (!accept) throw Failure{detail + "; the edit form has no accept button"};
    touch().tap(*accept);
    if (!waitFor([&] { return root->presentedViewController() == nullptr; }, 20)) {
        throw Failure{detail + "; the edit form did not close after its accept"};
    }
    settle();
    // The backend holds both.
    const auto stored = backendUser();
    const auto held = stored.profile();
    const auto name = held ? held->firstName().value_or("") : std::string();
    const auto avatar = held ? held->avatar().value_or("") : std::string();
    if (name != firstName) throw Failure{detail + "; the backend's first name is \"" + name + "\", not \"" + firstName + "\""};
    if (avatar.find("/avatars/") == std::string::npos) throw Failure{detail + "; the backend holds no picture (\"" + avatar + "\")"};
    letPicturesArrive();
    return detail + "; the first name made \"" + firstName + "\" and a picture of the phone's library taken, the backend holds both (" +
           avatar.substr(avatar.rfind('/') + 1) + ")";
}

KartovaUser DemoWalk::backendUser() {
    std::optional<KartovaUser> fetched;
    bool answered = false;
    const auto layer = CustomizationLayer::current();
    const auto api = layer ? layer->apiCustomizationLayer() : nullptr;
    const auto profiles = api ? api->profileAPILayer() : nullptr;
    if (!profiles) throw Failure{"the application has no profile calls"};
    profiles->getUser([&](bool success, std::optional<KartovaUser> user, std::optional<PlatformError>) {
        answered = true;
        if (success) fetched = std::move(user);
    });
    if (!waitFor([&] { return answered; }, 10) || !fetched) throw Failure{"the backend's profile could not be read"};
    return *fetched;
}

std::string DemoWalk::addresses() {
    auto& profile = openProfile();
    openProfileTab(profile, "adresses");  // the tab's key, as the layer spells it
    letPicturesArrive();
    auto* page = dynamic_cast<AddressViewController*>(profile.pageControll->viewControllers().front().get());
    if (!page) throw Failure{"the addresses tab hosts no address list"};
    // Another house of the street the checkout's address is in.
    auto typed = options_.newAddress.value_or(NewAddress{"Tel", "Tel Aviv", "Di", "Dizengoff", "99"});
    typed.house = "120";
    const auto line = typeNewAddress(*page, typed, "addresses-new");
    // Its card, pressed long, makes it the active delivery address.
    std::optional<int> index;
    std::int64_t addressId = 0;
    if (page->addressesList) {
        for (std::size_t i = 0; i < page->addressesList->count(); ++i) {
            const auto address = (*page->addressesList)[i];
            if (address.street() == typed.street && address.house() == typed.house && address.city() == typed.city) {
                index = static_cast<int>(i);
                addressId = address.addressId();
            }
        }
    }
    if (!index) throw Failure{"the new address " + line + " was saved, but the list does not show it"};
    // The list comes back on the active card once saved; then the shopper swipes to the new one.
    auto& carousel = *page->scalledCollection->collectionView;
    settle(1);
    carousel.scrollToIndex(*index, false, false, false);
    settle(0.5);
    if (carousel.centerIndex != *index) {
        throw Failure{"the new address " + line + " was saved, but its card does not come to the middle"};
    }
    const auto card = carousel.cell(*index);
    if (!card) throw Failure{"the new address " + line + " is not on screen"};
    waitFor([&] { return !page->isActivating(); }, 10);
    // Below the profile's header the card runs under the tab bar: the finger holds its upper part.
    const auto top = card->convertPointTo({card->bounds().size.width / 2, std::min(120.0, card->bounds().size.height / 2)}, nullptr);
    touch().longPress(top);
    // The card shrinks under the finger, then the activation goes to the backend.
    waitFor([&] { return page->isActivating(); }, 2);
    if (!waitFor([&] { return !page->isActivating(); }, 10)) {
        throw Failure{"the new address " + line + " was saved, but its activation never ended"};
    }
    settle(1);
    letPicturesArrive();
    // The neighbouring card peeks in at the screen's edge: its map is drawn as it scrolls in.
    letDrawnPicturesArrive();
    // The backend keeps it, as the active one.
    const auto stored = backendUser();
    const auto active = stored.getActiveAddress();
    if (!active || active->addressId() != addressId) {
        throw Failure{"the new address " + line + " was saved, but a long press on its card did not make it the backend's active one (" +
                      (active ? std::to_string(active->addressId()) : std::string("none")) + " is)"};
    }
    const auto zip = active->zip().value_or("");
    return "the new address " + line + " typed with suggestions, checked" + (zip.empty() ? "" : " (zip " + zip + ")") +
           ", saved and made active; the backend holds it as the active one among " +
           std::to_string(stored.addresses().count()) + " addresses" +
           (suggestionsDrawn_ ? "; the street's suggestions drawn up under it" : "");
}

std::string DemoWalk::stores() {
    auto& profile = openProfile();
    const auto shown = window();
    openProfileTab(profile, "stores");
    letPicturesArrive();
    auto* page = dynamic_cast<AdditionalAddressViewController*>(profile.pageControll->viewControllers().front().get());
    if (!page || !page->scalledCollection || !page->scalledCollection->rightButton) {
        throw Failure{"the stores tab hosts no favourite stores page with an add button"};
    }
    // The store the shopper looks for: the catalogue's last active store with opening hours, not
    // yet a favourite. The phone stands a few hundred metres from the catalogue's first store, as
    // a shopper at home near her store does.
    const auto catalogue = db::Database::open();
    if (!catalogue) throw Failure{"the catalogue cannot be opened"};
    std::optional<Store> wanted, here;
    for (const auto& store : catalogue->objects<Store>()) {
        if (!store.storeIsActive() || store.storeLatitude() == 0) continue;
        if (!here) here = store;
        if (!store.storeOpeningHours().empty() && !KartovaUser::getFavoriteStore(store.storeId())) wanted = store;
    }
    if (!wanted || !here) throw Failure{"the catalogue has no store with opening hours to look for"};
    location::LocationManager::setDeviceLocation(
        location::Location(here->storeLatitude() - 0.003, here->storeLongitude() + 0.002));

    // The add button opens the store picker (once the location question is answered).
    touch().tap(*page->scalledCollection->rightButton);
    settle();
    if (location::LocationManager::hasPendingAuthorizationRequest()) {
        location::LocationManager::answerAuthorizationRequest(location::AuthorizationStatus::authorizedWhenInUse);
    }
    StorePickerViewController* picker = nullptr;
    if (!waitFor([&] {
            picker = screenOfType<StorePickerViewController>(*shown);
            return picker && !picker->isLoading();
        }, 20)) {
        auto* top = topScreen(*shown);
        throw Failure{std::string("the add button opened no store picker (showing ") + (top ? top->typeName() : "nothing") + ")"};
    }
    settle(1);
    letPicturesArrive();
    stepScreens_.push_back(snap(currentStep_, "stores-picker"));

    // Found by name in the list's search bar; its row opens the description with its hours.
    const auto list = picker->viewWithShopList;
    if (!list || !list->searchBar) throw Failure{"the store picker has no list to search"};
    const auto name = wanted->storeName();
    // The word after the brand's ("Brenmoor HaAtzmaut": "HaAtzmaut").
    std::istringstream words(name);
    std::string word, next;
    words >> word;
    if (words >> next) word = next;
    ui::KeyboardDriver keyboard;
    touch().tap(*list->searchBar);
    settle(1);
    if (!keyboard.type(word)) throw Failure{"the store list's search takes no typing"};
    settle(1);
    const auto& found = list->shownStores();
    const auto row = std::find_if(found.begin(), found.end(), [&](const auto& entry) { return entry.shop.storeId() == wanted->storeId(); });
    if (row == found.end()) {
        throw Failure{"searching the stores for \"" + word + "\" listed " + std::to_string(found.size()) + " stores, not " + name};
    }
    stepScreens_.push_back(snap(currentStep_, "stores-search"));
    keyboard.dismiss();
    settle(0.5);
    const auto index = ui::IndexPath::forRow(row - found.begin(), 0);
    list->tableView->scrollToRow(index, 0, false);
    list->tableView->layoutIfNeeded();
    auto* cell = list->tableView->cellForRow(index);
    if (!cell) throw Failure{"the row of " + name + " is not on screen"};
    touch().tap(*cell);
    // The map flies to the store, then its description slides up.
    const auto describing = [&] {
        const auto& described = picker->viewWithShopDescr ? picker->viewWithShopDescr->selectedShop() : std::nullopt;
        return picker->isDescrViewOpen && described && described->storeId() == wanted->storeId();
    };
    std::string how = "its row";
    if (!waitFor(describing, 3)) {
        // The map flew to it: the shopper taps its pin (a group's pin until the store stands alone).
        how = "its row, then its pin";
        std::shared_ptr<ShopAnnotation> shop;
        for (const auto& candidate : picker->annotationsArray()) {
            if (candidate->storeId == wanted->storeId()) shop = candidate;
        }
        if (!shop) throw Failure{"a tap on the row of " + name + " did not open its description, and it has no pin"};
        for (int round = 0; round < 8 && !describing(); ++round) {
            const auto cluster = picker->mapView->clusterManager().clusterContaining(*shop);
            const auto pin = cluster ? picker->mapView->viewFor(*cluster) : nullptr;
            if (!pin) break;
            touch().tap(*pin);
            waitFor(describing, 2);
        }
    }
    if (!describing()) throw Failure{"neither the row nor the pin of " + name + " opened its description"};
    settle(1);
    std::string hours;
    for (auto* day : ui::finders::allOfType<NewCellWithTime>(*picker->viewWithShopDescr)) {
        if (!day->timeLabel->text().empty() && hours.empty()) hours = day->dayNameLabel->text() + " " + day->timeLabel->text();
    }
    // Brenmoor's description has rows of its own.
    for (auto* day : ui::finders::allOfType<BrenmoorStorePickerOpeningHourCell>(*picker->viewWithShopDescr)) {
        if (!day->timeLabel->text().empty() && hours.empty()) hours = day->dayLabel->text() + " " + day->timeLabel->text();
    }
    if (hours.empty()) throw Failure{"the description of " + name + " shows no opening hours"};
    stepScreens_.push_back(snap(currentStep_, "stores-description"));

    // Chosen, it becomes the active favourite, back on the profile.
    auto* choose = ui::finders::byIdentifier(*picker->viewWithShopDescr, "StorePicker_chooseButton");
    if (!choose) {
        // A retailer's description may have no way to choose the store.
        throw StopsShort{"the picker opened from the favourite stores page, \"" + word + "\" found " + name + ", " + how +
                         " showed its hours (" + hours + "); its description offers no way to make it a favourite"};
    }
    touch().tap(*choose);
    if (!waitFor([&] { return screenOfType<ProfileViewController>(*shown) == &profile; }, 10)) {
        throw Failure{"choosing " + name + " did not go back to the profile"};
    }
    settle(1);
    letPicturesArrive();
    // The device makes it the active favourite; the backend keeps it among her favourite stores.
    const auto user = Manager::DBGetCurrentUser(false);
    const auto active = user ? user->getActiveFavoriteStore() : std::nullopt;
    if (!active || active->favoriteStoreID() != wanted->storeId()) {
        throw Failure{"choosing " + name + " did not make it the active favourite store"};
    }
    const auto stored = backendUser();
    const auto favourites = stored.getFavoriteStores();
    bool held = false;
    for (std::size_t i = 0; i < favourites.count(); ++i) held = held || favourites[i].favoriteStoreID() == wanted->storeId();
    if (!held) throw Failure{"the backend does not list " + name + " among her favourite stores"};
    return "the picker opened from the favourite stores page, \"" + word + "\" found " + name + ", " + how + " showed its hours (" + hours +
           "), chosen as the active favourite; the backend lists it among her " + std::to_string(favourites.count()) + " favourite stores";
}

std::string DemoWalk::registration() {
    // A second, new shopper on her own phone: a fresh device, whose first launch downloads the
    // catalogue, and the sign-in road to registration by e-mail.
    firstPhone_ = foundation::FileLocations::root();
    const auto secondPhone = firstPhone_ / "second-phone";
    std::error_code ignored;
    std::filesystem::remove_all(secondPhone, ignored);
    lastPercent_ = -1;
    relaunch(secondPhone);
    std::string detail = "on a second phone: " + startUp();
    const Shopper second = options_.language == "he" ? Shopper{"יעל", "כהן", "yael.cohen@brenmoor.co.il", "Boker2025"}
                                                     : Shopper{"Yael", "Cohen", "yael.cohen@brenmoor.co.il", "Boker2025"};
    detail += "; " + signIn("0543918627", second, false);
    detail += "; " + homePage();
    // The step ends where her registration lands her, on her home page.
    stepPicture_ = snap(currentStep_, "registration-home");
    const auto stored = backendUser();
    const auto held = stored.profile();
    const auto email = held ? held->email().value_or("") : std::string();
    const auto name = held ? held->firstName().value_or("") : std::string();
    if (email != second.email || name != second.firstName) {
        throw Failure{detail + "; the backend's signed-in shopper is \"" + name + "\" <" + email + ">, not " + second.firstName +
                      " <" + second.email + ">"};
    }
    return detail + "; the backend holds " + name + " <" + email + ">";
}

std::string DemoWalk::reorderedOnBackend() {
    // The start synchronises the baskets: the re-ordered one reaches the backend with its lines.
    const auto idText = [](const Json& id) {
        return id.is_string() ? id.get<std::string>() : id.is_number_integer() ? std::to_string(id.get<std::int64_t>()) : std::string();
    };
    std::string held = "no such basket";
    for (int attempt = 0; attempt < 10; ++attempt) {
        const auto carts = backendCarts().value_or(Json::array());
        for (const auto& cart : carts) {
            if (!cart.is_object() || idText(cart.value("uniqLocalId", Json())) != reordered_->localId) continue;
            std::map<std::string, std::int64_t> listed;
            for (const auto& line : cart.value("products", Json::array())) {
                const auto& quantity = line.value("quantity", Json("0"));
                listed[line.value("productId", "")] += quantity.is_string() ? std::atoll(quantity.get<std::string>().c_str())
                                                                            : quantity.get<std::int64_t>();
            }
            if (listed == reordered_->units) {
                return "her re-ordered basket synchronised to the backend with its " + std::to_string(listed.size()) + " lines";
            }
            held = std::to_string(listed.size()) + " lines";
        }
        settle(1);
    }
    throw Failure{"back on the first phone, the re-ordered basket did not reach the backend with its " + std::to_string(reordered_->units.size()) +
                  " lines (it holds " + held + ")"};
}

std::string DemoWalk::stackedRowsShown(MultiShelfViewController& stacked, const std::string& opener, const std::string& product) {
    // What the shopper reads: the title names the shelf's category, and every row on screen is a
    // category of its own, titled with its name and showing that category's products.
    const auto openedOn = Manager::DBGetCategoryByPrimaryKey(db::Value(opener));
    if (!openedOn) throw Failure{"the shelf opened the stacked shelves on no category (\"" + opener + "\")"};
    const auto title = stacked.titleLabel ? stacked.titleLabel->text() : std::string();
    if (title != openedOn->categoryName()) {
        throw Failure{"the stacked shelves are titled \"" + title + "\", not \"" + openedOn->categoryName() + "\", the shelf's category"};
    }
    std::set<std::string> categories;
    std::set<std::string> titles;
    bool productShown = false;
    for (auto* cell : stacked.tableView->visibleCells()) {
        auto* row = dynamic_cast<MultiShelfTableViewCell*>(cell);
        if (!row) continue;
        const auto category = Manager::DBGetCategoryByPrimaryKey(db::Value(row->categoryID));
        if (!category) throw Failure{"a stacked row shows no category (\"" + row->categoryID + "\")"};
        const auto shown = row->categyNameLabel ? row->categyNameLabel->text() : std::string();
        if (shown != category->categoryName()) {
            throw Failure{"the row of " + row->categoryID + " is titled \"" + shown + "\", not \"" + category->categoryName() + "\""};
        }
        if (row->prds() != MultiShelfHelper::rowProducts(*category)) {
            throw Failure{"the row \"" + shown + "\" does not show its own category's products"};
        }
        const auto own = category->getAvailableProductsPromoFirstIds();
        for (const auto& id : row->prds()) {
            if (id == emptyStringID || id == product) continue;
            if (std::find(own.begin(), own.end(), id) == own.end()) {
                throw Failure{"the row \"" + shown + "\" shows product " + id + " of another category"};
            }
        }
        if (row->categoryID == opener && std::find(row->prds().begin(), row->prds().end(), product) != row->prds().end()) {
            productShown = true;
        }
        categories.insert(row->categoryID);
        titles.insert(shown);
    }
    if (categories.size() < 3 || titles.size() != categories.size()) {
        throw Failure{std::to_string(categories.size()) + " categories under " + std::to_string(titles.size()) +
                      " titles on the stacked shelves' screen, not one row per category"};
    }
    if (!productShown) throw Failure{"no row of \"" + title + "\" shows the shelf's product " + product};
    return "titled \"" + title + "\" with " + std::to_string(categories.size()) + " rows of their own categories on screen";
}

std::string DemoWalk::multiShelf() {
    const auto shown = window();
    auto& shelf = openShelf();
    // Still the newly registered shopper on her phone: the shelf shows her, not the first
    // shopper. She gave no picture, so the avatar is the placeholder, and her basket is her own,
    // made for her and empty.
    const auto user = Manager::DBGetCurrentUser(false);
    const auto profile = user ? user->profile() : std::nullopt;
    const auto who = profile ? profile->firstName().value_or("") : std::string();
    if (!profile || profile->email().value_or("") == Shopper{}.email) {
        throw Failure{"the shelf after the registration is the first shopper's, not the new shopper's"};
    }
    if (const auto picture = profile->avatar(); picture && !picture->empty()) {
        throw Failure{"the new shopper " + who + " gave no picture, but her profile holds one (" + *picture + ")"};
    }
    const auto panel = shelf.cartView.lock();
    if (!panel || !panel->focusedBasket()) throw Failure{"the new shopper " + who + " has no basket"};
    if (basketLines(shelf) != 0 || basketCounterText(*panel) != "0") {
        throw Failure{"the new shopper " + who + "'s basket holds " + std::to_string(basketLines(shelf)) +
                      " lines and its bar reads \"" + basketCounterText(*panel) + "\", before she put anything in"};
    }
    std::string detail = "as " + who + " on her phone, the avatar's placeholder and her own empty basket; ";
    if (!shelf.multiShelfButton) throw Failure{detail + "the shelf has no multi-shelf button"};
    const auto onShelf = shelf.getCentralProductID();
    touch().tap(*shelf.multiShelfButton);
    MultiShelfViewController* stacked = nullptr;
    if (!waitFor([&] {
            stacked = screenOfType<MultiShelfViewController>(*shown);
            return stacked && stacked->tableView && stacked->tableView->numberOfRows(0) > 0;
        }, 10)) {
        auto* top = topScreen(*shown);
        throw Failure{std::string("the multi-shelf button did not open the stacked shelves (showing ") +
                      (top ? top->typeName() : "nothing") + ")"};
    }
    settle(1.5);
    // A row the lists did not prepare shows its spinner until its products arrive.
    const auto rowsLoading = [&] {
        for (auto* cell : stacked->tableView->visibleCells()) {
            const auto* row = dynamic_cast<MultiShelfTableViewCell*>(cell);
            if (row && row->isLoading()) return true;
        }
        return false;
    };
    // They are read on a thread of their own: the clock waits for them as the shopper looks.
    const auto rowsBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (rowsLoading() && std::chrono::steady_clock::now() < rowsBy) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        dispatch::MainQueue::shared().drain();
    }
    if (rowsLoading()) throw Failure{"a stacked row still reads its products after 30 s"};
    letPicturesArrive();
    const auto rows = stacked->tableView->numberOfRows(0);
    const auto focused = stacked->focusedPRD;
    stepScreens_.push_back(snap(currentStep_, "multi-shelf-stacked"));
    detail += "the stacked shelves opened on " + focused + " with " + std::to_string(rows) + " rows";
    if (focused != onShelf) throw Failure{detail + ", not on " + onShelf + ", the shelf's product"};
    {
        // Reading every shown row's category whole is the walk's check, not the screen's work.
        const DemoWalkOwnWork walksCheck;
        detail += ", " + stackedRowsShown(*stacked, shelf.multishelfCategory, onShelf);
    }
    // Its jump button goes back to the shelf.
    touch().tap(*stacked->multiShelfButton);
    if (!waitFor([&] { return screenOfType<ShelfViewController>(*shown) == &shelf; }, 5)) {
        throw Failure{detail + "; its jump button did not go back to the shelf"};
    }
    settle(1.5);

    // A rich content page over the shelf, its article read full size, then the panel closed.
    detail += "; back on the shelf, " + readArticle(shelf);
    const auto topBar = shelf.richContentVC->topBar;
    if (!topBar || !topBar->closeButton) throw Failure{detail + "; the panel's bar has no close button"};
    touch().tap(*topBar->closeButton);
    settle(2);
    if (shelf.currentState() != ShelfViewControllerState::normalState) {
        throw Failure{detail + std::string("; the close button left the shelf in its ") + shelfStateName(shelf.currentState()) + " state"};
    }
    return detail + "; closed";
}

std::string DemoWalk::signOut() {
    // Back on the first shopper's phone, which she signs out of: its start synchronises her
    // baskets, the re-ordered one among them.
    std::string back;
    if (!firstPhone_.empty() && foundation::FileLocations::root() != firstPhone_) {
        back = "back on the first phone: " + secondLaunch(firstPhone_);
        const auto user = Manager::DBGetCurrentUser(false);
        const auto profile = user ? user->profile() : std::nullopt;
        if (!profile || profile->email().value_or("") != Shopper{}.email) {
            throw Failure{back + "; the first shopper is not signed in there"};
        }
        back += " with " + profile->firstName().value_or("?") + " signed in";
        if (reordered_) back += ", " + reorderedOnBackend();
        stepScreens_.push_back(snap(currentStep_, "first-phone-home"));
        back += "; ";
    }
    const auto shown = window();
    auto& profile = openProfile();
    const auto user = Manager::DBGetCurrentUser(false);
    const auto held = user ? user->profile() : std::nullopt;
    const auto email = held ? held->email().value_or("") : std::string();
    const auto name = held ? held->firstName().value_or("") : std::string();
    if (email.empty()) throw Failure{"no shopper is signed in to sign out"};
    auto* settings = &openSettings(profile);
    const auto& rows = settings->settingDataArray;
    const auto row = std::find_if(rows.begin(), rows.end(), [](const SettingData& data) { return data.type == SettingType::logout; });
    if (row == rows.end()) throw Failure{"the settings have no sign-out row"};
    // A section per row.
    const auto index = ui::IndexPath::forRow(0, row - rows.begin());
    settings->tableView->scrollToRow(index, 0, false);
    settings->tableView->layoutIfNeeded();
    auto* cell = settings->tableView->cellForRow(index);
    if (!cell) throw Failure{"the sign-out row is not on screen"};
    touch().tap(*cell);
    settle(1);
    ui::AlertDriver alerts(shown);
    if (!alerts.isShowing()) throw Failure{"the sign-out row asked nothing"};
    stepScreens_.push_back(snap(currentStep_, "sign-out-question"));
    const auto ok = ResourceManager::shared().LocalizedStringBy("Profile.Logout.Ok");
    if (!alerts.tap(ok)) throw Failure{"the sign-out question has no \"" + ok + "\" button"};
    // The splash leads back to the sign-in walk-through.
    if (!waitFor([&] {
            passOnboarding();
            auto* login = screenOfType<LoginViewController>(*window());
            return login && std::dynamic_pointer_cast<LoginPhoneScreen>(login->currentPage()) != nullptr;
        }, 30)) {
        auto* top = topScreen(*window());
        throw Failure{std::string("signing out did not lead to the sign-in road (launch state ") + launchStateName() +
                      ", showing " + (top ? top->typeName() : "nothing") + ")"};
    }
    settle();
    std::string detail = back + "signed out from the settings, back on the sign-in road";

    // Nothing of her is left on the device: no user, no session, no records, no files naming her.
    // The walk's own look through every file (the catalogue's among them) is not the shopper's.
    const DemoWalkOwnWork walksCheck;
    if (const auto left = Manager::DBGetCurrentUser(true); left && left->profile()) {
        throw Failure{detail + ", but the device still holds a signed-in user"};
    }
    if (const auto token = Manager::getKeychain().get("userToken"); token && !token->empty()) {
        throw Failure{detail + ", but the keychain still holds her session"};
    }
    if (const auto records = Manager::getLocalDB(true)) {
        for (const char* kind : {"Order", "CartProduct", "UserAddress", "UserCreditCard"}) {
            if (const auto count = records->objects(kind).count(); count > 0) {
                throw Failure{detail + ", but the user database still holds " + std::to_string(count) + " " + kind + " records"};
            }
        }
    }
    const auto secondPhone = foundation::FileLocations::root() / "second-phone";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(foundation::FileLocations::root())) {
        if (!entry.is_regular_file() || entry.path().string().starts_with(secondPhone.string())) continue;
        const auto file = entry.path().string();
        if (file.ends_with("-wal") || file.ends_with("-shm") || file.ends_with("-journal")) continue;  // a database's own
        std::ifstream in(entry.path(), std::ios::binary);
        // Through the stream buffer at once: a character at a time cost seconds of a sanitized walk.
        std::ostringstream read;
        read << in.rdbuf();
        const std::string bytes = std::move(read).str();
        // A database keeps what it deleted in its free pages and its log until they are reused:
        // its records were asked above.
        if (bytes.starts_with("SQLite format 3")) continue;
        // Her e-mail anywhere, her name as a whole stored text (a short name may be part of other
        // text or of encoded data).
        auto at = bytes.find(email);
        if (at == std::string::npos && !name.empty()) at = bytes.find("\"" + name + "\"");
        if (at != std::string::npos) {
            // The key before the value says what was kept (not the value itself).
            const auto colon = bytes.rfind("\":", at);
            const auto keyEnd = colon;
            const auto keyStart = colon == std::string::npos || colon == 0 ? std::string::npos : bytes.rfind('"', colon - 1);
            const auto key = keyStart == std::string::npos ? std::string("?") : bytes.substr(keyStart + 1, keyEnd - keyStart - 1);
            throw Failure{detail + ", but " + entry.path().filename().string() + " still names her (under \"" + key + "\")"};
        }
    }
    return detail + "; nothing of " + name + " is left on the device (no user, session, orders, basket lines, addresses or cards, " +
           "and no file names her)";
}

std::string DemoWalk::secondLaunch(const std::optional<std::filesystem::path>& device) {
    lastPercent_ = -1;
    const double cpuStart = processCpuSeconds();
    const double catalogueStart = Manager::cataloguePreparationCpuSeconds();
    const double switchStart = Manager::storeSwitchCpuSeconds();
    relaunch(device);
    if (!waitFor([&] {
            const auto* current = window().get();
            auto* home = current ? screenOfType<HomePageController>(*window()) : nullptr;
            return home != nullptr && launchStateIs(LaunchState::inapp);
        }, 60)) {
        const auto current = window();
        auto* top = current ? topScreen(*current) : nullptr;
        throw Failure{"the second launch did not reach the home page (launch state " + launchStateName() +
                      ", showing " + (top ? top->typeName() : "nothing") + ")"};
    }
    const double cpu = processCpuSeconds() - cpuStart - (Manager::cataloguePreparationCpuSeconds() - catalogueStart) +
                       (Manager::storeSwitchCpuSeconds() - switchStart);
    settle();
    // Drawn as the shopper sees it a moment later, with the sections' pictures in.
    letPicturesArrive();
    if (lastPercent_ >= 0) throw Failure{"the second launch downloaded the catalogue again"};
    char figure[64];
    std::snprintf(figure, sizeof figure, "%.0f ms of CPU time", cpu * 1000);
    return std::string("straight to the home page with the cached catalogue of ") + std::to_string(productCount()) +
           " products, " + figure;
}

}  // namespace kartova::host

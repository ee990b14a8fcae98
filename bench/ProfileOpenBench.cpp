// Opening the profile screen of a shopper with 20 orders, 5 delivery addresses and 5 payment cards
// in the running Brenmoor application, beside opening the shelf in the same application: from the
// shopper's tap (the go-shopping button on the home page; the avatar in the shelf's navigation
// bar) to the first frame laid out with every answer the opening asked the backend for. The
// loopback demo backend runs in this process; CPU time of the whole process, median of the runs.
//
// `BM_AvatarUpload`: a new picture (1,080 by 1,440 pixels, a shrunk phone photo) sent through
// the profile API layer until the backend's answer is stored: the main thread's longest turn
// (`longest_turn_ms`, held to the 16 ms of one frame) beside scaling and encoding the request's
// picture alone (`encode_ms`, what the main thread did at the start before).
//
// `BM_SecondLaunchToOrderDetails`: a launch over the first one's files, then the shopper's road
// to an order: the home page's go-shopping button, the avatar on the shelf, the profile's orders
// tab and a tap on the order on top, until its details show: the main thread's longest turn after
// the launch's own (`longest_turn_ms`, held to the 16 ms of one frame). `fontsChanged:0` is a
// launch that registers the theme font files the last one did; `fontsChanged:1` its peer, the same
// launch after the files changed on disk, so every face and its metrics are loaded anew (as every
// launch in the process did before the registry kept them).
//
// `BM_ReorderToShelf`: an order of four lines added to a new basket from over the home page, as
// the order's "add to a new basket" does, until the new shelf shows that basket's panel laid out:
// the main thread's longest turn (`longest_turn_ms`, held to the 16 ms of one frame). `inParts:1`
// is the action's road (the shelf built a part per turn behind the screen, then shown);
// `inParts:0` its peer, the same basket and shelf built and shown in the tap's turn.
//
// `BM_SecondLaunchReorder`: the second launch's road to the details of the order on top (as
// `BM_SecondLaunchToOrderDetails`), then a tap on its "add to a new basket", until the new shelf
// shows that basket's panel and its opening has ended: the main thread's longest turn
// (`longest_turn_ms`, median of five, held to the 16 ms of one frame), and that of the turns
// before the new shelf's view is on the window (`build_turn_ms`: its build behind the details)
// and from then on (`shown_turn_ms`: the swap, the dissolve's end, the basket's opening).
// `inParts:1` is the action's road; `inParts:0` its peer, the same basket and shelf built and
// shown in one turn.
//
// `BM_OpenCheckout`: the buy action on the opened shelf with a basket of four lines, to the
// checkout page shown priced with its suggestions in: the main thread's longest turn
// (`longest_turn_ms`). `inParts:1` is the action's road (the purchase screen's data a turn before
// its push, once the shelf has faded); `inParts:0` its peer, the screen made and pushed in one turn.
//
// `BM_PlaceOrder`: a started order of four lines placed from the checkout over the opened shelf,
// from the call to the finish state shown with the shelf reset and its basket told: the main
// thread's longest turn (`longest_turn_ms`, held to the 16 ms of one frame). `inParts:1` is the
// placement's road (shelf strip, then search, categories and finish state, then the basket, each
// in a turn of its own); `inParts:0` its peer, the whole aftermath in the answer's turn.
//
// `BM_RoadBySize`: roads of the shopper's steps that are not about the catalogue, over 5,000 and
// over 200,000 products, each size in a process of its own (this program started again as a road
// worker, over its own first launch and backend): the profile opened from the shelf's avatar
// (`road:0`), the checkout opened from the shelf with a basket of four lines (`road:1`), a
// started order placed until its finish state shows (`road:2`), and another of the shopper's
// addresses made the active one by a long press on its card in the profile's addresses tab
// (`road:3`, an address of the same store). Each road's CPU time in its
// process, the demo backend's threads and the catalogue's own preparation left out (medians
// `small_cpu_ms` and `large_cpu_ms`), and `paired_ratio`: the median of each round's large over
// small, the two sizes run back to back.
#include "AppLaunch.hpp"
#include "BenchSupport.hpp"

#include "demobackend/OrderHistoryFixtures.hpp"
#include "demobackend/UserData.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/catalog/CataloguePreparationTime.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/carts/OrderAPILayerProtocol.hpp"
#include "kartova/carts/TimeSlot.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/checkout/views/PurchaseMainViewController.hpp"
#include "kartova/carts/DeliveryMethods.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/carts/CartsServiceProtocol.hpp"
#include "kartova/carts/DefaultActivationService.hpp"
#include "kartova/carts/DefaultOrdersAPILayer.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/orders/Action.hpp"
#include "kartova/orders/DefaultOrderHistoryHeader.hpp"
#include "kartova/orders/OrderHistoryAction.hpp"
#include "kartova/orders/OrderHistoryViewController.hpp"
#include "kartova/orders/OrderViewController.hpp"
#include "kartova/elements/reusable/ReusebleScrollView.hpp"
#include "kartova/elements/reusable/ScalledView.hpp"
#include "kartova/profile/AddressViewController.hpp"
#include "kartova/profile/PageViewController.hpp"
#include "foundation/FileLocations.hpp"
#include "kartova/common/ScreenStates.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "foundation/NotificationCenter.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/PageViewController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/app/Window.hpp"
#include "ui/views/CollectionView.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/api/DefaultProfileAPILayer.hpp"
#include "kartova/backend/ProfileAPILayerProtocol.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "dispatch/MainQueue.hpp"
#include "ui/images/Image.hpp"
#include "kartova/elements/widgets/StagedProgressButton.hpp"
#include "kartova/profile/ProfileBottomBar.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "net/TransfersInFlight.hpp"
#include "objectdb/RecordReads.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kartova;
using namespace kartova::bench;

constexpr int kProducts = 5000;
constexpr int kOrders = 20;
constexpr int kAddresses = 5;
constexpr int kCards = 5;
constexpr std::int64_t kFirstAddressId = 4101;
constexpr std::int64_t kLastAddressId = kFirstAddressId + kAddresses - 1;

/// The shopper's id on the backend, once her account is seeded.
std::int64_t& shopperId() {
    static std::int64_t id = 0;
    return id;
}

void seedAccount(demo::BackendState& state, std::int64_t userId) {
    shopperId() = userId;
    state.setLanguages("en,he");
    std::vector<std::string> products;
    for (int i = 0; i < 40; ++i) products.push_back(std::to_string(100000 + i));
    demo::addOrderHistory(state, userId, products, kOrders);
    const auto store = state.catalogue() ? state.catalogue()->defaultStoreId : std::string("1");
    state.updateUser(userId, [&](demo::DemoUser& user) {
        namespace data = demo::userdata;
        auto& profile = data::profileOf(user);
        profile["firstName"] = "Noa";
        profile["lastName"] = "Levi";
        const char* streets[] = {"Dizengoff", "Herzl", "Allenby", "Ben Yehuda", "Rothschild"};
        auto& addresses = data::section(user, data::kAddresses);
        for (int i = 0; i < kAddresses; ++i) {
            const auto now = data::timestamp();
            addresses.push_back({{"addressId", kFirstAddressId + i}, {"uid", user.id}, {"name", "Address " + std::to_string(i + 1)},
                                 {"city", "Tel Aviv"}, {"street", streets[i]}, {"house", std::to_string(10 + i)},
                                 {"zip", "6433222"}, {"floor", "2"}, {"apartment", "4"}, {"storeId", store},
                                 {"isDeliveryAvailable", true}, {"needUpdate", false}, {"deleted", false},
                                 {"createdAt", now}, {"updatedAt", now}});
        }
        data::activeOf(user)["address"] = kFirstAddressId;
        for (int i = 0; i < kCards; ++i) {
            auto& card = data::saveCard(user, 8101 + i);
            card["name"] = "Noa Levi";
            card["lastDigits"] = std::to_string(4242 + i);
        }
    });
}

/// The shopper's e-mail sign-in, in a launch of its own: later launches find her signed in, as a
/// returning shopper's device does.
void signIn() {
    startApplication();
    // As the sign-in screen does: the account's token, then its data.
    std::optional<bool> signedIn;
    const auto auth = CustomizationLayer::current()->authManager();
    const bool home = host::DemoWalk::pumpUntil(homePageLaidOut, 60, 60);
    if (home) {
        auth->login("bench@example.com", "secret-1", [&signedIn, auth](bool success, std::optional<KovaError>, std::optional<int>) {
            if (!success) {
                signedIn = false;
                return;
            }
            auth->loadRegisteredUserData([&signedIn](bool loaded, std::optional<KovaError>) { signedIn = loaded; });
        });
    }
    const bool registered = home && host::DemoWalk::pumpUntil([&] {
        const auto user = Manager::DBGetCurrentUser(false);
        return signedIn.has_value() && user && !user->anonymous() && cataloguePrepared();
    }, 600, 600);
    stopApplication();
    if (!registered || !*signedIn) throw std::runtime_error("the shopper could not sign in");
}

/// The catalogue size this process's launches run over: a road worker's own (see
/// `BM_RoadBySize`), or the benchmarks' 5,000.
int& launchProducts() {
    static int products = kProducts;
    return products;
}

FirstLaunch& launched() {
    static FirstLaunch first(launchProducts(), seedAccount);
    static const bool signedIn = (signIn(), true);
    (void)signedIn;
    return first;
}

std::shared_ptr<ui::Window> window() { return KartovaSDK::shared().window(); }

template <typename Screen>
Screen* shownScreen() {
    const auto shown = window();
    return shown ? dynamic_cast<Screen*>(host::DemoWalk::topScreen(*shown)) : nullptr;
}

/// Every request the opening made has its answer in and applied: the next frame shows them.
bool answered() { return net::waitUntilNoTransferInFlight(0); }

bool shelfShown() {
    auto* shelf = shownScreen<ShelfViewController>();
    if (!shelf || !shelf->isViewLoaded() || !answered()) return false;
    window()->layoutIfNeeded();
    return true;
}

bool profileShown() {
    auto* profile = shownScreen<ProfileViewController>();
    if (!profile || !profile->bottomBar || profile->bottomBar->profileItems().empty() || !profile->bottomBar->selectedItem() ||
        !answered()) {
        return false;
    }
    window()->layoutIfNeeded();
    return true;
}

/// A new launch over the first one's files, on its home page with nothing more to come in.
bool onHomePage() {
    launched();
    startApplication();
    return host::DemoWalk::pumpUntil([] { return homePageLaidOut() && cataloguePrepared() && answered(); }, 60, 60);
}

/// The home page's go-shopping button once the shopper can tap it (on, and no longer animating).
StagedProgressButton* goShoppingButton() {
    auto* home = shownScreen<HomePageController>();
    if (!home || !home->goShoppingView) return nullptr;
    const auto& button = *home->goShoppingView;
    const bool ready = host::DemoWalk::pumpUntil(
        [&button] { return button.isUserInteractionEnabled() && !button.isAnimatingWithoutInteraction(); }, 30, 30);
    return ready ? home->goShoppingView.get() : nullptr;
}

void tapAvatar(ui::TouchDriver& touch, ShelfViewController& shelf) {
    const auto& area = *shelf.leftButtonWindow;
    const double x = shelf.userAreaOnTheRight() ? area.bounds().size.width - 5 : 5;
    touch.tap(area.convertPointTo({x, area.bounds().size.height / 2}, nullptr));
}

void BM_OpenShelfFromHome(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto* button = onHomePage() ? goShoppingButton() : nullptr;
        ui::TouchDriver touch(window());
        state.ResumeTiming();
        const auto statementsBefore = db::statementsRunOnThisThread();
        const double appCpuBefore = appCpuMs();
        if (button) touch.tap(*button);
        if (!button || !host::DemoWalk::pumpUntil(shelfShown, 10, 60)) {
            stopApplication();
            state.SkipWithError("the shelf did not open from the home page");
            break;
        }
        state.counters["app_cpu_ms"] = appCpuMs() - appCpuBefore;
        // The SQL statements the main thread ran to the first frame (each its own read).
        state.counters["main_statements"] = static_cast<double>(db::statementsRunOnThisThread() - statementsBefore);
        state.PauseTiming();
        stopApplication();
        state.ResumeTiming();
    }
}

void BM_OpenProfileFromShelf(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto* button = onHomePage() ? goShoppingButton() : nullptr;
        ui::TouchDriver touch(window());
        if (button) touch.tap(*button);
        bool ready = button && host::DemoWalk::pumpUntil(shelfShown, 10, 60);
        // The shelf's opening animations end before the shopper reaches for the avatar.
        auto* shelf = shownScreen<ShelfViewController>();
        ready = ready && shelf && shelf->leftButtonWindow;
        if (ready) host::DemoWalk::pumpUntil([] { return false; }, 1.5, 30);
        state.ResumeTiming();
        if (!ready) {
            stopApplication();
            state.SkipWithError("the shelf did not open from the home page");
            break;
        }
        const double appCpuBefore = appCpuMs();
        tapAvatar(touch, *shelf);
        if (!host::DemoWalk::pumpUntil(profileShown, 10, 60)) {
            auto* top = host::DemoWalk::topScreen(*window());
            const auto why = std::string("the avatar did not open the profile (showing ") + (top ? top->typeName() : "nothing") + ")";
            stopApplication();
            state.SkipWithError(why.c_str());
            break;
        }
        state.counters["app_cpu_ms"] = appCpuMs() - appCpuBefore;
        state.PauseTiming();
        stopApplication();
        state.ResumeTiming();
    }
    state.counters["orders"] = kOrders;
    state.counters["addresses"] = kAddresses;
    state.counters["cards"] = kCards;
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) * 1e-6;
}

std::shared_ptr<const ui::Image> photo() {
    constexpr int kWidth = 1080, kHeight = 1440;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>((i * 7 + i / 4093) & 0xff);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return std::make_shared<ui::Image>(kWidth, kHeight, std::move(rgba));
}

void BM_AvatarUpload(benchmark::State& state) {
    constexpr double kFrameMs = 16.0;
    const auto picture = photo();
    if (!onHomePage()) {
        stopApplication();
        state.SkipWithError("the launch did not reach the home page");
        return;
    }
    const auto api = ActiveSlots::apiCustomizationLayer();
    const auto layer = api ? api->profileAPILayer() : nullptr;
    double longest = 0;
    for (auto _ : state) {
        if (!layer) {
            state.SkipWithError("no profile API layer");
            break;
        }
        std::optional<bool> stored;
        double last = threadCpuMs(), turn = 0;
        const auto observer = dispatch::MainQueue::shared().addTurnObserver([&] {
            const double now = threadCpuMs();
            turn = std::max(turn, now - last);
            last = now;
        });
        const auto upload = layer->updateUserAvatar(picture).startWithResult(
            [&](const rx::Result<std::string, KovaError>& result) { stored = result.isSuccess(); });
        const bool answered = host::DemoWalk::pumpUntil([&] { return stored.has_value(); }, 10, 60);
        turn = std::max(turn, threadCpuMs() - last);
        dispatch::MainQueue::shared().removeTurnObserver(observer);
        if (!answered || !*stored) {
            state.SkipWithError("the picture was not stored");
            break;
        }
        longest = std::max(longest, turn);
        if (turn > kFrameMs) {
            state.SkipWithError(("the upload took " + std::to_string(turn) + " ms of the main thread in one turn").c_str());
            break;
        }
    }
    state.counters["longest_turn_ms"] = longest;
    const double start = threadCpuMs();
    benchmark::DoNotOptimize(DefaultProfileRequests::setAvatar(picture));
    state.counters["encode_ms"] = threadCpuMs() - start;
    stopApplication();
}

/// The order the re-order road adds: four of the catalogue's products, two of them twice.
Order reorderBenchOrder() {
    Json lines = Json::array();
    for (const char* id : {"100001", "100002", "100003", "100004"}) lines.push_back({{"productId", id}, {"availableQuantity", "2"}});
    const auto order = DefaultOrdersAPILayer::createOrder(
        {{"orderId", "1"}, {"createdAt", "Sat Dec 19 10:00:00 UTC 2026"}, {"products", lines}});
    if (!order) throw std::runtime_error("the order did not parse");
    return *order;
}

/// The road before: the basket made and the new shelf built and shown in the tap's own turn.
void reorderWholeInOneTurn(const Order& order) {
    auto manager = CartsManager::current();
    if (!manager || !manager->service()) return;
    const auto cart = manager->service()->createCartLocally();
    if (auto api = manager->apiUtility()) api->create(cart).start();
    for (std::size_t i = 0; i < order.products().count(); ++i) {
        const auto line = order.products()[i];
        const auto quantity = DefaultOrderHistoryAction::basketQuantity(line, std::nullopt);
        if (quantity) manager->addCartProduct(line.productId(), cart, static_cast<std::int64_t>(*quantity));
    }
    DefaultActivationService().setActive(cart);
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
        ui::ScreenRegistry::shared().instantiateViewController("KartovaMain", "MainNavigation"));
    if (!navigation) return;
    appDelegate()->changeRootViewController(navigation, true, [](bool) {
        foundation::NotificationCenter::defaultCenter().post("OpenCartNotification");
    });
}

bool basketPanelShown() {
    auto* shelf = shownScreen<ShelfViewController>();
    if (!shelf || shelf->currentState() != ShelfViewControllerState::cartViewState) return false;
    window()->layoutIfNeeded();
    return true;
}

void BM_ReorderToShelf(benchmark::State& state) {
    constexpr double kFrameMs = 16.0;
    const bool inParts = state.range(0) != 0;
    const auto order = reorderBenchOrder();
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool home = onHomePage();
        state.ResumeTiming();
        if (!home) {
            stopApplication();
            state.SkipWithError("the launch did not reach the home page");
            break;
        }
        double last = threadCpuMs(), turn = 0;
        const auto observer = dispatch::MainQueue::shared().addTurnObserver([&] {
            const double now = threadCpuMs();
            turn = std::max(turn, now - last);
            last = now;
        });
        if (inParts) {
            DefaultOrderHistoryAction().addToBasket(order);
        } else {
            reorderWholeInOneTurn(order);
        }
        const bool shown = host::DemoWalk::pumpUntil(basketPanelShown, 10, 60);
        turn = std::max(turn, threadCpuMs() - last);
        dispatch::MainQueue::shared().removeTurnObserver(observer);
        state.PauseTiming();
        stopApplication();
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the new basket's shelf never showed its panel");
            break;
        }
        longest = std::max(longest, turn);
        if (inParts && turn > kFrameMs) {
            state.SkipWithError(("the re-order took " + std::to_string(turn) + " ms of the main thread in one turn").c_str());
            break;
        }
    }
    state.counters["longest_turn_ms"] = longest;
}

/// The profile's tab of that key opened by its bottom-bar button; its page, or null.
ui::ViewController* openProfileTab(ui::TouchDriver& touch, ProfileViewController& profile, const std::string& key) {
    const auto items = profile.bottomBar->profileItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->accessibilityIdentifier() != key) continue;
        touch.tap(*profile.bottomBar->buttons()[i]);
        const bool opened = host::DemoWalk::pumpUntil([&] {
            const auto& pages = profile.pageControll->viewControllers();
            return profile.bottomBar->selectedIndex() == static_cast<long>(i) && !pages.empty() && pages.front() == profile.reorderVC[i];
        }, 5, 30);
        return opened ? profile.pageControll->viewControllers().front().get() : nullptr;
    }
    return nullptr;
}

/// The second launch's road from the home page to the details of the order on top; why it
/// stopped short, or empty.
std::string homeToOrderDetails() {
    auto* button = goShoppingButton();
    if (!button) return "the home page offers no go-shopping button";
    ui::TouchDriver touch(window());
    touch.tap(*button);
    if (!host::DemoWalk::pumpUntil(shelfShown, 10, 60)) return "the shelf did not open from the home page";
    host::DemoWalk::pumpUntil([] { return false; }, 1.5, 30);
    auto* shelf = shownScreen<ShelfViewController>();
    if (!shelf || !shelf->leftButtonWindow) return "the shelf has no avatar";
    tapAvatar(touch, *shelf);
    if (!host::DemoWalk::pumpUntil(profileShown, 10, 60)) return "the avatar did not open the profile";
    host::DemoWalk::pumpUntil([] { return false; }, 1.5, 30);  // its opening animations end
    auto* profile = shownScreen<ProfileViewController>();
    auto* list = dynamic_cast<OrderViewController*>(openProfileTab(touch, *profile, "orders"));
    if (!list) {
        std::string keys;
        for (const auto& item : profile->bottomBar->profileItems()) keys += item->accessibilityIdentifier() + " ";
        return "the profile has no orders tab (" + keys + ")";
    }
    if (!host::DemoWalk::pumpUntil([&] { return list->orderList && list->orderList->count() > 0 && answered(); }, 10, 60)) {
        return "the orders tab lists " + std::string(list->orderList ? std::to_string(list->orderList->count()) : "no") + " orders";
    }
    host::DemoWalk::pumpUntil([] { return false; }, 1.5, 30);  // the carousel comes to rest
    std::shared_ptr<ReusebleCell> card;
    const auto& carousel = *list->scalledCollection->collectionView;
    for (const auto& cell : carousel.visibleCells) {
        if (cell->index == carousel.centerIndex) card = cell;
    }
    if (!card) return "no order card in the middle of the orders tab";
    touch.tap(*card);
    const bool details = host::DemoWalk::pumpUntil([] {
        auto* shown = shownScreen<OrderHistoryViewController>();
        return shown && shown->orderObject && answered();
    }, 10, 60);
    return details ? "" : "a tap on the order's card opened nothing";
}

/// Marks the theme's font files changed, as new files would be.
void touchFontFiles() {
    std::error_code ec;
    const auto folder = foundation::FileLocations::caches() / "Fonts";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::filesystem::last_write_time(entry.path(), std::filesystem::file_time_type::clock::now(), ec);
    }
}

void BM_SecondLaunchToOrderDetails(benchmark::State& state) {
    constexpr double kFrameMs = 16.0;
    const bool fontsChanged = state.range(0) != 0;
    launched();
    std::vector<double> turns;
    for (auto _ : state) {
        if (fontsChanged) touchFontFiles();
        startApplication();
        // The launch's own turn comes before its first frame: the turns are counted from there.
        double last = threadCpuMs(), turn = 0;
        const auto observer = dispatch::MainQueue::shared().addTurnObserver([&] {
            const double now = threadCpuMs();
            turn = std::max(turn, now - last);
            last = now;
        });
        std::string failed;
        if (!host::DemoWalk::pumpUntil([] { return homePageLaidOut() && answered(); }, 60, 60)) {
            failed = "the launch did not reach the home page";
        } else {
            failed = homeToOrderDetails();
        }
        turn = std::max(turn, threadCpuMs() - last);
        dispatch::MainQueue::shared().removeTurnObserver(observer);
        state.PauseTiming();
        stopApplication();
        state.ResumeTiming();
        if (!failed.empty()) {
            state.SkipWithError(failed.c_str());
            break;
        }
        turns.push_back(turn);
    }
    if (turns.empty()) return;
    std::sort(turns.begin(), turns.end());
    state.counters["longest_turn_ms"] = turns[turns.size() / 2];
    if (!fontsChanged && turns[turns.size() / 2] > kFrameMs) {
        state.SkipWithError(("the road to the order took " + std::to_string(turns[turns.size() / 2]) +
                             " ms of the main thread in one turn").c_str());
    }
}

/// The order action of that kind on the details' strip, as a tap finds it: its cell.
ui::View* orderActionCell(OrderHistoryViewController& details, OrderHistoryActionType::Kind kind) {
    if (!details.orderHistoryHeader || !details.orderHistoryHeader->actionsView) return nullptr;
    auto& strip = *details.orderHistoryHeader->actionsView->collectionView;
    strip.layoutIfNeeded();
    for (long item = 0; item < strip.numberOfItems(0); ++item) {
        auto* cell = dynamic_cast<ActionCellProtocol*>(strip.cellForItem({item, 0}));
        const auto action = cell ? std::dynamic_pointer_cast<OrderHistoryAction>(cell->action()) : nullptr;
        if (action && action->actionType.kind == kind) return strip.cellForItem({item, 0});
    }
    return nullptr;
}

void BM_SecondLaunchReorder(benchmark::State& state) {
    constexpr double kFrameMs = 16.0;
    const bool inParts = state.range(0) != 0;
    launched();
    // Per run: the longest turn, and that of the turns before the new root's view is on the
    // window (the shelf's build behind the details) and from then on (its swap and after).
    std::vector<double> turns, built, shown;
    for (auto _ : state) {
        state.PauseTiming();
        startApplication();
        std::string failed;
        if (!host::DemoWalk::pumpUntil([] { return homePageLaidOut() && answered(); }, 60, 60)) {
            failed = "the launch did not reach the home page";
        } else {
            failed = homeToOrderDetails();
        }
        auto* details = failed.empty() ? shownScreen<OrderHistoryViewController>() : nullptr;
        if (details) host::DemoWalk::pumpUntil([] { return false; }, 1.0, 30);  // its opening ends
        auto* again = details ? orderActionCell(*details, OrderHistoryActionType::Kind::addToBasket) : nullptr;
        if (failed.empty() && !again) failed = "the order's details offer no \"add to a new basket\"";
        state.ResumeTiming();
        double building = 0, showing = 0;
        if (failed.empty()) {
            const auto shownWindow = window();
            const ui::View* topBefore = shownWindow->subviews().empty() ? nullptr : shownWindow->subviews().back().get();
            double last = threadCpuMs();
            const auto turnEnded = [&] {
                const double now = threadCpuMs();
                const bool swapped = !shownWindow->subviews().empty() && shownWindow->subviews().back().get() != topBefore;
                double& longest = swapped ? showing : building;
                longest = std::max(longest, now - last);
                last = now;
            };
            const auto observer = dispatch::MainQueue::shared().addTurnObserver(turnEnded);
            if (inParts) {
                ui::TouchDriver(shownWindow).tap(*again);
            } else {
                reorderWholeInOneTurn(*details->orderObject);
            }
            if (!host::DemoWalk::pumpUntil(basketPanelShown, 10, 60)) failed = "the new basket's shelf never showed its panel";
            // The dissolve and the panel's opening run to their end.
            host::DemoWalk::pumpUntil([] { return false; }, 1.0, 30);
            turnEnded();
            dispatch::MainQueue::shared().removeTurnObserver(observer);
        }
        state.PauseTiming();
        stopApplication();
        state.ResumeTiming();
        if (!failed.empty()) {
            state.SkipWithError(failed.c_str());
            break;
        }
        turns.push_back(std::max(building, showing));
        built.push_back(building);
        shown.push_back(showing);
    }
    if (turns.empty()) return;
    const double longest = median(turns);
    state.counters["longest_turn_ms"] = longest;
    state.counters["build_turn_ms"] = median(built);
    state.counters["shown_turn_ms"] = median(shown);
    if (inParts && longest > kFrameMs) {
        state.SkipWithError(("the re-order from the order's details took " + std::to_string(longest) +
                             " ms of the main thread in one turn").c_str());
    }
}

/// The shelf opened from the home page with its opening animations over, as before the basket's
/// checkout is reached.
ShelfViewController* shelfOpenedFromHome() {
    auto* button = onHomePage() ? goShoppingButton() : nullptr;
    if (!button) return nullptr;
    ui::TouchDriver touch(window());
    touch.tap(*button);
    if (!host::DemoWalk::pumpUntil(shelfShown, 10, 60)) return nullptr;
    host::DemoWalk::pumpUntil([] { return false; }, 1.5, 30);
    return shownScreen<ShelfViewController>();
}

/// A checkout of the active basket with four lines, home delivery to the shopper's first address
/// in a slot reserved on the backend, started there: what the summary's accept button places.
std::shared_ptr<DefaultPurchaseCustomizationLayer> startedCheckout() {
    const auto manager = CartsManager::current();
    const auto cart = manager ? manager->fetchActiveCart() : std::nullopt;
    const auto purchase = DefaultPurchaseCustomizationLayer::current();
    const auto api = ActiveSlots::apiCustomizationLayer();
    const auto orders = api ? api->orderAPILayer() : nullptr;
    if (!cart || !purchase || !orders) return nullptr;
    for (const char* id : {"100001", "100002", "100003", "100004"}) manager->addCartProduct(id, *cart, 2);
    purchase->createPurchaseObject();
    const auto model = purchase->checkoutModel();
    if (!model || !model->shippingDetails) return nullptr;
    UserAddress address;
    address.set("addressId", kFirstAddressId);
    address.set("city", db::Value("Tel Aviv"));
    address.set("street", db::Value("Dizengoff"));
    model->shippingDetails->activeAddress = address;
    std::optional<std::vector<Json>> slots;
    const auto asked = orders->getTimeSlots(DeliveryMethods::homeDelivery, std::to_string(kFirstAddressId))
                           .startWithResult([&](const rx::Result<std::vector<Json>, KovaError>& result) {
                               slots = result.isSuccess() ? result.value() : std::vector<Json>{};
                           });
    if (!host::DemoWalk::pumpUntil([&] { return slots.has_value(); }, 10, 60) || slots->empty()) return nullptr;
    const Json first = slots->front();
    std::optional<bool> reserved;
    const auto reserving = orders->reserve(first).startWithResult(
        [&](const rx::Result<db::Date, KovaError>& result) { reserved = result.isSuccess(); });
    if (!host::DemoWalk::pumpUntil([&] { return reserved.has_value(); }, 10, 60) || !*reserved) return nullptr;
    auto slot = TimeSlot::fromTimeSlotParams(first);
    model->shippingDetails->timeslots = {slot};
    model->shippingDetails->activeTimeslot = slot;
    model->creditCard = ActivationUtility::findActive<UserCreditCard>();
    std::optional<bool> started;
    purchase->startOrder().start(rx::Observer<rx::Unit, KovaError>({
        .failed = [&](const KovaError&) { started = false; },
        .completed = [&] { started = true; },
    }));
    if (!host::DemoWalk::pumpUntil([&] { return started.has_value(); }, 10, 60) || !*started) return nullptr;
    return purchase;
}

/// The placement before: the shelf reset, the finish state and the basket's new list all in the
/// turn that took the backend's answer.
void placeWholeInOneTurn(const std::shared_ptr<DefaultPurchaseCustomizationLayer>& purchase,
                         const std::shared_ptr<bool>& placed) {
    const auto api = ActiveSlots::apiCustomizationLayer();
    const auto orders = api ? api->orderAPILayer() : nullptr;
    if (!orders) return;
    orders->continueOrder(purchase->checkoutModel()->orderBody())
        .observeOn(rx::QueueScheduler::main())
        .start(rx::Observer<rx::Unit, KovaError>({
            .completed =
                [purchase, placed] {
                    purchase->resetShelf();
                    purchase->initOrderProccessor();
                    purchase->showFinishView(FinishViewState::success);
                    purchase->updateCartSharing(Cart::ShareStatus::order);
                    foundation::NotificationCenter::defaultCenter().post("PurchasedProductsInList");
                    *placed = true;
                },
        }));
}

void BM_PlaceOrder(benchmark::State& state) {
    constexpr double kFrameMs = 16.0;
    const bool inParts = state.range(0) != 0;
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto* shelf = shelfOpenedFromHome();
        const auto purchase = shelf ? startedCheckout() : nullptr;
        state.ResumeTiming();
        if (!purchase) {
            stopApplication();
            state.SkipWithError("the checkout over the shelf did not start its order");
            break;
        }
        double last = threadCpuMs(), turn = 0;
        const auto observer = dispatch::MainQueue::shared().addTurnObserver([&] {
            const double now = threadCpuMs();
            turn = std::max(turn, now - last);
            last = now;
        });
        const auto placed = std::make_shared<bool>(false);
        if (inParts) {
            purchase->placeOrder();
        } else {
            placeWholeInOneTurn(purchase, placed);
        }
        const bool finished = host::DemoWalk::pumpUntil(
            [&] {
                return (inParts ? !purchase->isPlacingOrder().value() : *placed) && purchase->isFinishViewShown().value();
            },
            10, 60);
        turn = std::max(turn, threadCpuMs() - last);
        dispatch::MainQueue::shared().removeTurnObserver(observer);
        state.PauseTiming();
        stopApplication();
        state.ResumeTiming();
        if (!finished) {
            state.SkipWithError("the placed order never showed its finish state");
            break;
        }
        longest = std::max(longest, turn);
        if (inParts && turn > kFrameMs) {
            state.SkipWithError(("the placement took " + std::to_string(turn) + " ms of the main thread in one turn").c_str());
            break;
        }
    }
    state.counters["longest_turn_ms"] = longest;
}

/// The checkout page shown over the shelf, priced, with every answer its opening asked for in.
bool checkoutPageShown() {
    auto* pager = shownScreen<PurchaseMainViewController>();
    if (!pager || !pager->pageController || pager->pageController->viewControllers().empty()) return false;
    auto* page = dynamic_cast<PurchaseCheckoutViewController*>(pager->pageController->viewControllers().front().get());
    const auto model = page ? page->currentPurchase() : nullptr;
    if (!model || model->isCalculating() || !model->prices || !answered()) return false;
    window()->layoutIfNeeded();
    return true;
}

/// The road before: the purchase screen made, loaded and pushed over the shelf in one turn.
void openCheckoutInOneTurn(ShelfViewController& shelf) {
    const auto layer = CustomizationLayer::current();
    auto checkout = layer ? layer->getPurchaseViewController() : nullptr;
    if (auto* navigation = shelf.navigationController(); navigation && checkout) navigation->pushViewController(checkout, true);
}

/// The shelf opened from the home page with four lines in the active basket, the signed-in
/// shopper known: where the buy action opens the checkout; null when it did not get there.
ShelfViewController* shelfWithBasket() {
    auto* shelf = shelfOpenedFromHome();
    const auto manager = CartsManager::current();
    const auto cart = manager ? manager->fetchActiveCart() : std::nullopt;
    if (!shelf || !cart) return nullptr;
    for (const char* id : {"100001", "100002", "100003", "100004"}) manager->addCartProduct(id, *cart, 2);
    // The checkout's store outlives a launch in this process: each run starts it empty, as a
    // new process does.
    std::make_shared<DefaultCheckoutDataModel>()->clearRealm();
    // The buy action sends a shopper it does not know yet as signed in to the sign-in screen.
    const bool signedIn = host::DemoWalk::pumpUntil([] {
        const auto user = Manager::DBGetCurrentUser(false);
        return user && !user->anonymous();
    }, 10, 30);
    return signedIn ? shelf : nullptr;
}

/// The checkout page shown, then again once the answers that come in after it shows (its
/// suggestions) are in: all of the opening.
bool checkoutPageShownWithItsAnswers() {
    return host::DemoWalk::pumpUntil(checkoutPageShown, 10, 60) &&
           (host::DemoWalk::pumpUntil([] { return false; }, 1, 30), host::DemoWalk::pumpUntil(checkoutPageShown, 10, 60));
}

void BM_OpenCheckout(benchmark::State& state) {
    const bool inParts = state.range(0) != 0;
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* shelf = shelfWithBasket();
        state.ResumeTiming();
        if (!shelf) {
            stopApplication();
            state.SkipWithError("the shelf with a basket did not open for the signed-in shopper");
            break;
        }
        double last = threadCpuMs(), turn = 0;
        const auto observer = dispatch::MainQueue::shared().addTurnObserver([&] {
            const double now = threadCpuMs();
            turn = std::max(turn, now - last);
            last = now;
        });
        if (inParts) {
            shelf->goToMultiPurchase();
        } else {
            openCheckoutInOneTurn(*shelf);
        }
        const bool shown = checkoutPageShownWithItsAnswers();
        turn = std::max(turn, threadCpuMs() - last);
        dispatch::MainQueue::shared().removeTurnObserver(observer);
        state.PauseTiming();
        stopApplication();
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the purchase screen did not show the priced checkout page");
            break;
        }
        longest = std::max(longest, turn);
    }
    state.counters["longest_turn_ms"] = longest;
}

/// The app's own CPU time so far (ms), less the catalogue's preparation: that runs once per
/// catalogue load on threads of its own, whichever road it falls in.
double roadCpuMs() { return appCpuMs() - Manager::cataloguePreparationCpuSeconds() * 1000; }

/// A road's start reached in a new launch (not counted), then the shopper's action to its end:
/// the CPU time it took (`roadCpuMs`), or empty with why it stopped short.
using Road = std::optional<double> (*)(std::string& failed);

std::optional<double> profileRoad(std::string& failed) {
    auto* shelf = shelfOpenedFromHome();
    if (!shelf || !shelf->leftButtonWindow) {
        failed = "the shelf did not open from the home page";
        return std::nullopt;
    }
    ui::TouchDriver touch(window());
    const double before = roadCpuMs();
    tapAvatar(touch, *shelf);
    if (!host::DemoWalk::pumpUntil(profileShown, 10, 60)) {
        failed = "the avatar did not open the profile";
        return std::nullopt;
    }
    return roadCpuMs() - before;
}

std::optional<double> checkoutRoad(std::string& failed) {
    auto* shelf = shelfWithBasket();
    if (!shelf) {
        failed = "the shelf with a basket did not open for the signed-in shopper";
        return std::nullopt;
    }
    const double before = roadCpuMs();
    shelf->goToMultiPurchase();
    if (!checkoutPageShownWithItsAnswers()) {
        failed = "the purchase screen did not show the priced checkout page";
        return std::nullopt;
    }
    return roadCpuMs() - before;
}

std::optional<double> placeOrderRoad(std::string& failed) {
    const auto purchase = shelfOpenedFromHome() ? startedCheckout() : nullptr;
    if (!purchase) {
        failed = "the checkout over the shelf did not start its order";
        return std::nullopt;
    }
    const double before = roadCpuMs();
    purchase->placeOrder();
    if (!host::DemoWalk::pumpUntil([&] { return !purchase->isPlacingOrder().value() && purchase->isFinishViewShown().value(); },
                                   10, 60)) {
        failed = "the placed order never showed its finish state";
        return std::nullopt;
    }
    return roadCpuMs() - before;
}

/// The address the backend holds as the shopper's active one (0 for none).
std::int64_t backendActiveAddress() {
    auto user = launched().backend->state().user(shopperId());
    if (!user) return 0;
    const auto& active = demo::userdata::activeOf(*user);
    const auto address = active.find("address");
    return address != active.end() && address->is_number_integer() ? address->get<std::int64_t>() : 0;
}

std::optional<double> addressRoad(std::string& failed) {
    auto* shelf = shelfOpenedFromHome();
    if (!shelf || !shelf->leftButtonWindow) {
        failed = "the shelf did not open from the home page";
        return std::nullopt;
    }
    ui::TouchDriver touch(window());
    tapAvatar(touch, *shelf);
    auto* profile = host::DemoWalk::pumpUntil(profileShown, 10, 60) ? shownScreen<ProfileViewController>() : nullptr;
    if (!profile) {
        failed = "the avatar did not open the profile";
        return std::nullopt;
    }
    host::DemoWalk::pumpUntil([] { return false; }, 1.5, 30);  // its opening animations end
    auto* page = dynamic_cast<AddressViewController*>(openProfileTab(touch, *profile, "adresses"));
    const auto listed = [&] {
        return page && page->addressesList && page->addressesList->count() >= kAddresses && page->scalledCollection &&
               answered();
    };
    if (!host::DemoWalk::pumpUntil(listed, 10, 60)) {
        failed = "the profile's addresses tab does not list the shopper's addresses";
        return std::nullopt;
    }
    host::DemoWalk::pumpUntil([] { return false; }, 1.5, 30);
    // Each run makes another address the active one: the last, or back to the first. Both are
    // delivered from the shopper's store, as the demo's new address is.
    const std::int64_t wanted = backendActiveAddress() == kLastAddressId ? kFirstAddressId : kLastAddressId;
    std::optional<int> index;
    for (std::size_t i = 0; i < page->addressesList->count(); ++i) {
        if ((*page->addressesList)[i].addressId() == wanted) index = static_cast<int>(i);
    }
    auto& carousel = *page->scalledCollection->collectionView;
    if (index) carousel.scrollToIndex(*index, false, false, false);
    host::DemoWalk::pumpUntil([] { return false; }, 0.5, 30);
    const auto card = index && carousel.centerIndex == *index ? carousel.cell(*index) : nullptr;
    if (!card || !host::DemoWalk::pumpUntil([&] { return !page->isActivating(); }, 10, 30)) {
        failed = "the address to make active has no card in the middle of the list";
        return std::nullopt;
    }
    // As the shopper holds it: the card's upper part, clear of the tab bar.
    const auto held =
        card->convertPointTo({card->bounds().size.width / 2, std::min(120.0, card->bounds().size.height / 2)}, nullptr);
    const double before = roadCpuMs();
    touch.longPress(held);
    host::DemoWalk::pumpUntil([&] { return page->isActivating(); }, 2, 30);
    const bool ended = host::DemoWalk::pumpUntil([&] { return !page->isActivating(); }, 10, 60);
    // What the new active address sets going on the device comes in the second after.
    host::DemoWalk::pumpUntil([] { return false; }, 1, 30);
    host::DemoWalk::pumpUntil(answered, 10, 60);
    const double spent = roadCpuMs() - before;
    if (!ended || backendActiveAddress() != wanted) {
        failed = "a long press on the address's card did not make it the active one";
        return std::nullopt;
    }
    return spent;
}

constexpr std::array<Road, 4> kRoads{profileRoad, checkoutRoad, placeOrderRoad, addressRoad};
constexpr std::array<int, 2> kRoadSizes{kProducts, 200000};

/// A road worker: this program run over one catalogue size, its launches made once, then one road
/// run per command. It reads a road's number as a line on descriptor 3 and answers on
/// descriptor 4 with the CPU time the road took, or "!" and why it stopped short.
int roadWorker(int products) {
    launchProducts() = products;
    FILE* commands = ::fdopen(3, "r");
    FILE* answers = ::fdopen(4, "w");
    if (!commands || !answers) return 1;
    try {
        launched();
    } catch (const std::exception& error) {
        std::fprintf(answers, "!%s\n", error.what());
        std::fflush(answers);
        return 1;
    }
    std::fprintf(answers, "ready\n");
    std::fflush(answers);
    int road = 0;
    while (std::fscanf(commands, "%d", &road) == 1) {
        std::string failed = "no such road";
        std::optional<double> cpu;
        if (road >= 0 && road < static_cast<int>(kRoads.size())) {
            cpu = kRoads[static_cast<std::size_t>(road)](failed);
            stopApplication();
        }
        if (cpu) {
            std::fprintf(answers, "%.6f\n", *cpu);
        } else {
            std::fprintf(answers, "!%s\n", failed.c_str());
        }
        std::fflush(answers);
    }
    return 0;
}

/// A road worker of this program for one catalogue size, started with its output silenced.
class RoadWorker {
public:
    explicit RoadWorker(int products) : products_(products) {
        int toWorker[2], fromWorker[2];
        if (::pipe2(toWorker, O_CLOEXEC) != 0) throw std::runtime_error("no pipe to the road worker");
        if (::pipe2(fromWorker, O_CLOEXEC) != 0) {
            ::close(toWorker[0]);
            ::close(toWorker[1]);
            throw std::runtime_error("no pipe from the road worker");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toWorker[0], 3);
        posix_spawn_file_actions_adddup2(&actions, fromWorker[1], 4);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string size = std::to_string(products);
        char program[] = "/proc/self/exe";
        char flag[] = "--road-worker";
        std::vector<char> sizeText(size.begin(), size.end());
        sizeText.push_back('\0');
        char* argv[] = {program, flag, sizeText.data(), nullptr};
        const int spawned = ::posix_spawn(&pid_, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(toWorker[0]);
        ::close(fromWorker[1]);
        commands_ = ::fdopen(toWorker[1], "w");
        answers_ = ::fdopen(fromWorker[0], "r");
        if (!commands_) ::close(toWorker[1]);
        if (!answers_) ::close(fromWorker[0]);
        if (spawned != 0) pid_ = -1;
        const auto ready = commands_ && answers_ && pid_ > 0 ? answer() : std::string("it did not start");
        if (ready != "ready") {
            stop();
            const auto why = !ready.empty() && ready.front() == '!' ? ready.substr(1) : ready;
            throw std::runtime_error("the road worker at " + size + " products: " + (why.empty() ? "it ended" : why));
        }
    }
    ~RoadWorker() { stop(); }
    RoadWorker(const RoadWorker&) = delete;
    RoadWorker& operator=(const RoadWorker&) = delete;

    /// The road's CPU time in the worker, or empty with why it stopped short.
    std::optional<double> run(int road, std::string& failed) {
        std::fprintf(commands_, "%d\n", road);
        std::fflush(commands_);
        const auto line = answer();
        if (!line.empty() && line.front() != '!') return std::strtod(line.c_str(), nullptr);
        failed = "at " + std::to_string(products_) + " products, " + (line.empty() ? "the worker ended" : line.substr(1));
        return std::nullopt;
    }

private:
    void stop() {
        if (commands_) std::fclose(commands_);  // the worker's loop ends with its input
        if (answers_) std::fclose(answers_);
        commands_ = answers_ = nullptr;
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }

    std::string answer() {
        char buffer[512];
        if (!std::fgets(buffer, sizeof buffer, answers_)) return {};
        std::string line(buffer);
        while (!line.empty() && line.back() == '\n') line.pop_back();
        return line;
    }

    int products_ = 0;
    pid_t pid_ = -1;
    FILE* commands_ = nullptr;
    FILE* answers_ = nullptr;
};

void BM_RoadBySize(benchmark::State& state) {
    const int road = static_cast<int>(state.range(0));
    // One process per size, each a program of its own as on a device, made once for every road
    // before the rounds (the large catalogue's first launch takes a minute).
    static std::vector<std::unique_ptr<RoadWorker>> workers;
    try {
        while (workers.size() < kRoadSizes.size()) workers.push_back(std::make_unique<RoadWorker>(kRoadSizes[workers.size()]));
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    std::vector<double> small, large, ratios;
    std::string failed;
    for (auto _ : state) {
        // The two sizes back to back, the first of them in turn: a machine whose pace changes
        // sways both sides of a round alike.
        std::array<double, 2> spent{};
        for (std::size_t turn = 0; turn < 2 && failed.empty(); ++turn) {
            const std::size_t side = (turn + small.size()) % 2;
            if (const auto cpu = workers[side]->run(road, failed)) spent[side] = *cpu;
        }
        if (!failed.empty()) {
            state.SkipWithError(failed.c_str());
            break;
        }
        small.push_back(spent[0]);
        large.push_back(spent[1]);
        ratios.push_back(spent[1] / spent[0]);
    }
    if (ratios.empty()) return;
    state.counters["small_cpu_ms"] = median(small);
    state.counters["large_cpu_ms"] = median(large);
    state.counters["paired_ratio"] = median(ratios);
}

BENCHMARK(BM_OpenShelfFromHome)->Apply(appRuns);
BENCHMARK(BM_OpenProfileFromShelf)->Apply(appRuns);
BENCHMARK(BM_AvatarUpload)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ReorderToShelf)->ArgName("inParts")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_OpenCheckout)->ArgName("inParts")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_SecondLaunchToOrderDetails)->ArgName("fontsChanged")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_SecondLaunchReorder)->ArgName("inParts")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_PlaceOrder)->ArgName("inParts")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_RoadBySize)->ArgName("road")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--road-worker") return roadWorker(std::atoi(argv[2]));
    return kartova::bench::runBenchmarks(argc, argv);
}

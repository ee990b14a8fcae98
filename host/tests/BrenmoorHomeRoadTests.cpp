// The Brenmoor home page as a returning shopper meets it, headless: the application launched
// through its delegate, signed in, against the loopback demo backend that holds her account,
// her delivery address and her order history.
#include "support/SourceDir.hpp"

#include <nlohmann/json.hpp>  // before the headers that hold JSON values

#include "CatalogGenerator.hpp"
#include "demobackend/DemoBackend.hpp"
#include "demobackend/OrderHistoryFixtures.hpp"
#include "demobackend/UserData.hpp"
#include "foundation/FileLocations.hpp"
#include "DemoWalk.hpp"
#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/config/ManagerRelogin.hpp"
#include "kartova/backend/PlatformError.hpp"
#include "kartova/config/ManagerServerErrors.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/entry/AppDelegate.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/signin/LoginAccountScreen.hpp"
#include "kartova/signin/LoginLicenceScreen.hpp"
#include "kartova/signin/LoginOptionsScreen.hpp"
#include "kartova/signin/LoginPhoneScreen.hpp"
#include "kartova/signin/LoginSMSScreen.hpp"
#include "kartova/signin/LoginViewController.hpp"
#include "kartova/signin/RegistrationAccountScreen.hpp"
#include "kartova/signin/RegistrationAddressScreen.hpp"
#include "kartova/signin/RegistrationFinalScreen.hpp"
#include "kartova/signin/RegistrationPersonalDataScreen.hpp"
#include "kartova/slots/LaunchScreensProtocol.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "ui/testkit/AlertDriver.hpp"
#include "ui/testkit/KeyboardDriver.hpp"
#include "kartova/entry/KartovaSDK.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/reusable/ReusebleScrollView.hpp"
#include "kartova/home/HomePageController.hpp"
#include "kartova/orders/OrderViewController.hpp"
#include "kartova/profile/PageViewController.hpp"
#include "kartova/profile/ProfileBottomBar.hpp"
#include "kartova/profile/ProfileViewController.hpp"
// The shelf that the home page's go-shopping button opens.
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/elements/widgets/StagedProgressButton.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "retailers/brenmoor/shelf/BrenmoorBottomBar.hpp"
#include "retailers/brenmoor/shelf/BrenmoorMessagesManager.hpp"
#include "ui/testkit/Finders.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "objectdb/Database.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "net/Session.hpp"
#include "net/TransfersInFlight.hpp"
#include "render/PangoTextMeasurer.hpp"
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "retailers/brenmoor/home/BrenmoorGreetingsCell.hpp"
#include "retailers/brenmoor/home/BrenmoorHomepageOrderHistoryCell.hpp"
// The home page's sections and bar as the variant's layer shapes them.
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "ui/controls/ImageView.hpp"
#include "retailers/brenmoor/order/BrenmoorOrderCardFrameCell.hpp"
#include "security/Keychain.hpp"
#include "support/KartovaTest.hpp"
#include "HostAppTest.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/CollectionView.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace kartova::host {
namespace {

namespace gen = catalog_generator;

class BrenmoorHomeRoadTest : public HostAppTest {
protected:
    void SetUp() override {
        HostAppTest::SetUp();
        render::PangoTextMeasurer::install();
        const auto bundle = makeTempDir("bundle");
        const auto sources = kartova::test::sourceDir();
        for (const auto& folder : {sources / "host" / "Resources", sources / "tools" / "demo-backend" / "fixtures" / "files" / "Videos"}) {
            std::filesystem::copy(folder, bundle, std::filesystem::copy_options::recursive);
        }
        foundation::FileLocations::setBundleResources(bundle);
        const auto catalogueFolder = makeTempDir("catalogue");
        spec.products = 120;
        gen::writeCatalogueFolder(catalogueFolder, spec, 3);
        backend = std::make_unique<demo::DemoBackend>(demo::BackendOptions{
            .dataFolder = sources / "tools" / "demo-backend" / "fixtures", .catalogueFolder = catalogueFolder});
        // Noa has ordered before: her saved home address and her orders are on the server.
        const auto user = demo::addReturningShopper(backend->state(), "+972528463172", spec.defaultStoreId);
        ASSERT_TRUE(user);
        backend->state().updateUser(*user, [](demo::DemoUser& account) {
            demo::userdata::profileOf(account)["firstName"] = "Noa";
            demo::userdata::profileOf(account)["lastName"] = "Levi";
        });
        demo::addOrderHistory(backend->state(), *user, {"100001", "100002", "100003"});
        ASSERT_TRUE(backend->start());
        ::setenv("KARTOVA_BACKEND_HOST", backend->baseURL().c_str(), 1);
        // A later launch, signed in: a first one starts by emptying the keychain. The earlier
        // session left her account in the user database; the launch loads the rest.
        Manager::getKeychain().set(backend->state().issueToken(*user), "userToken");
        Manager::defaultsSave(Json(true), "LaunchedBefore", DataStorageIdentificators::staticData);
        CustomizationLayer::set(std::make_shared<BrenmoorCustomizationLayer>());
        localRealmWriterWithRealm([&](db::Database& database) {
            database.create("KartovaUser", Json{{"userID", *user}, {"anonymous", false}, {"active", Json::object()}},
                            db::UpdatePolicy::all);
        });
    }

    void TearDown() override {
        touch.reset();
        delegate.reset();
        HostAppTest::TearDown();
        backend.reset();
    }

    void launch() {
        KartovaSDK::shared().setCustomizationLayerFactory([] { return std::make_shared<BrenmoorCustomizationLayer>(); });
        delegate = std::make_shared<AppDelegate>();
        delegate->window = std::make_shared<ui::Window>();
        delegate->didFinishLaunching(Json());
    }

    HomePageController* home() const { return dynamic_cast<HomePageController*>(top()); }

    template <class Cell>
    Cell* sectionCell(HomePageController& page, SectionTypes type) {
        for (std::size_t i = 0; i < page.homePageElements.size(); ++i) {
            if (page.homePageElements[i].sectionType != type) continue;
            const ui::IndexPath path(0, static_cast<long>(i));
            page.collectionView->scrollToItem(path, ui::scrollPositionCenteredVertically, false);
            page.collectionView->layoutIfNeeded();
            return dynamic_cast<Cell*>(page.collectionView->cellForItem(path));
        }
        return nullptr;
    }

    /// The carousel's shown cards are all the variant's order cards, the centred one showing the
    /// newest order with its date.
    static void expectBrenmoorCards(OrderViewController& carousel) {
        const auto& cards = carousel.scalledCollection->collectionView->visibleCells;
        ASSERT_FALSE(cards.empty());
        for (const auto& cell : cards) {
            auto* card = dynamic_cast<BrenmoorOrderCardFrameCell*>(cell.get());
            ASSERT_NE(card, nullptr) << cell->typeName();
            ASSERT_TRUE(card->currentOrder);
            EXPECT_TRUE(card->currentOrder->isSameObject((*carousel.orderList)[static_cast<std::size_t>(cell->index)]));
            if (cell->index == 0) {
                EXPECT_EQ(card->label->text(), card->orderPlacedDateString().value_or("?"));
            }
        }
    }

    /// The screen on top of the window, presented ones first.
    ui::ViewController* shown() const {
        const auto window = KartovaSDK::shared().window();
        return window ? DemoWalk::topScreen(*window) : nullptr;
    }

    /// The sign-in walk-through's page now shown, once it is of that kind.
    template <class Page>
    std::shared_ptr<Page> signInPage() {
        std::shared_ptr<Page> page;
        const bool came = runUntilShown([&] {
            passOnboarding();
            auto* login = dynamic_cast<LoginViewController*>(shown());
            page = login ? std::dynamic_pointer_cast<Page>(login->currentPage()) : nullptr;
            return page != nullptr;
        });
        EXPECT_TRUE(came) << "showing " << (shown() ? shown()->typeName() : "nothing");
        advance(0.5);
        drain();
        return page;
    }

    /// Goes through an onboarding on screen by its next button; false when none shows.
    bool passOnboarding() {
        if (!dynamic_cast<OnboardingScreen*>(shown())) return false;
        for (int taps = 0; taps < 10 && dynamic_cast<OnboardingScreen*>(shown()); ++taps) {
            auto* next = ui::finders::firstOfType<LoadingButton>(shown()->view());
            if (!next) return false;
            touch->tap(*next);
            advance(1);
            drain();
        }
        return true;
    }

    /// A tap on `view` once a finger there lands on it (its page has stopped moving). The view's
    /// own window is asked: a page's continue button rides on the keyboard's.
    void tapShown(ui::View& view) {
        EXPECT_TRUE(runUntilShown([&] {
            auto* window = view.window();
            auto* hit = window ? window->hitTest(ui::TouchDriver::centerOf(view), nullptr) : nullptr;
            return hit && hit->isDescendantOf(&view);
        })) << view.typeName() << " " << view.accessibilityIdentifier() << " takes no finger";
        touch->tap(view);
    }

    void typeInto(ui::View& field, const std::string& text) {
        tapShown(field);
        EXPECT_TRUE(keyboard.type(text)) << text;
        advance(0.5);
        drain();
    }

    /// A new shopper on the sign-in walk-through: her mobile number, the SMS code, the terms, then
    /// registration by e-mail with her names, account and delivery address.
    void registerNewShopper(const std::string& phone, const std::string& firstName, const std::string& email) {
        auto number = signInPage<LoginPhoneScreen>();
        ASSERT_TRUE(number);
        typeInto(*number->numberField, phone);
        tapShown(*number->continueView().continueButton());
        ASSERT_TRUE(signInPage<LoginSMSScreen>());
        EXPECT_TRUE(keyboard.type(kSmsCode));
        auto terms = signInPage<LoginLicenceScreen>();
        ASSERT_TRUE(terms);
        tapShown(*terms->continueView().continueButton());
        auto options = signInPage<LoginOptionsScreen>();
        ASSERT_TRUE(options);
        tapShown(*options->loginEmailButton);
        auto account = signInPage<LoginAccountScreen>();
        ASSERT_TRUE(account);
        tapShown(*account->registrationButton);
        auto names = signInPage<RegistrationPersonalDataScreen>();
        ASSERT_TRUE(names);
        typeInto(*names->firstNameField, firstName);
        typeInto(*names->familyNameField, "Cohen");
        tapShown(*names->continueView().continueButton());
        auto credentials = signInPage<RegistrationAccountScreen>();
        ASSERT_TRUE(credentials);
        typeInto(*credentials->emailField, email);
        typeInto(*credentials->passwordField, "Boker2025");
        tapShown(*credentials->continueView().continueButton());
        auto address = signInPage<RegistrationAddressScreen>();
        ASSERT_TRUE(address && address->addressView);
        for (const auto& [field, text] : {std::pair{address->addressView->city, "Tel Aviv"},
                                          std::pair{address->addressView->street, "Dizengoff"},
                                          std::pair{address->addressView->house, "50"}}) {
            address->addressView->closeAutocompleteView();
            typeInto(*field, text);
        }
        address->addressView->closeAutocompleteView();
        keyboard.dismiss();
        ASSERT_TRUE(runUntilShown([&] {
            return !address->addressView->isCheckingAddress() && !address->isBusy() &&
                   address->state() == RegistrationAddressScreen::AddressState::valid;
        })) << "the address was not checked (state " << static_cast<int>(address->state()) << ")";
        advance(1);
        drain();
        tapShown(*address->continueView().continueButton());
        auto final = signInPage<RegistrationFinalScreen>();
        ASSERT_TRUE(final);
        advance(1);
        drain();
        tapShown(*final->continueView().continueButton());
    }

    static constexpr const char* kSmsCode = "2468";
    gen::CatalogSpec spec;
    std::unique_ptr<demo::DemoBackend> backend;
    std::shared_ptr<AppDelegate> delegate;
    std::unique_ptr<ui::TouchDriver> touch;
    ui::KeyboardDriver keyboard;
};

TEST_F(BrenmoorHomeRoadTest, TheSignedInShoppersHomeGreetsHerShowsHerOrderCardsAndHerGreetingOpensTheProfileWithThem) {
    launch();
    ASSERT_TRUE(runUntilShown([&] {
        auto* page = home();
        if (!page) return false;
        const auto& sections = page->homePageElements;
        return std::any_of(sections.begin(), sections.end(),
                           [](const HomePageElement& e) { return e.sectionType == SectionTypes::orders; });
    })) << "the home page with her orders did not appear (showing " << (top() ? top()->typeName() : "nothing") << ")";
    auto* page = home();
    ASSERT_TRUE(page);

    auto* greeting = sectionCell<BrenmoorGreetingsCell>(*page, SectionTypes::greetings);
    ASSERT_TRUE(greeting);
    // The demo platform speaks Hebrew first: "Hello Noa, good to see you".
    EXPECT_EQ(greeting->greetingsTextLabel->attributedText().string(),
              "\u05E9\u05DC\u05D5\u05DD Noa, \u05D8\u05D5\u05D1 \u05DC\u05E8\u05D0\u05D5\u05EA \u05D0\u05D5\u05EA\u05DA");

    auto* orders = sectionCell<BrenmoorHomepageOrderHistoryCell>(*page, SectionTypes::orders);
    ASSERT_TRUE(orders);
    ASSERT_TRUE(orders->orderHistoryVC());
    EXPECT_EQ(orders->orderHistoryVC()->numberOfItems(), 12) << "the twelve orders of her history";
    EXPECT_EQ(orders->superTitleLabel->text(), "\u05D4\u05D4\u05D6\u05DE\u05E0\u05D5\u05EA \u05E9\u05DC\u05DA");  // "Your orders"
    expectBrenmoorCards(*orders->orderHistoryVC());

    greeting = sectionCell<BrenmoorGreetingsCell>(*page, SectionTypes::greetings);
    ASSERT_TRUE(greeting);
    touch = std::make_unique<ui::TouchDriver>(KartovaSDK::shared().window());
    touch->tap(*greeting);
    ASSERT_TRUE(runUntilShown([&] { return dynamic_cast<ProfileViewController*>(top()) != nullptr; }))
        << "showing " << (top() ? top()->typeName() : "nothing");
    auto* profile = dynamic_cast<ProfileViewController*>(top());
    EXPECT_EQ(profile->userNameLabel->text(), "Noa Levi");

    // Her orders tab holds the same cards.
    const auto& items = profile->bottomBar->profileItems();
    std::size_t tab = items.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->accessibilityIdentifier() == "orders") tab = i;
    }
    ASSERT_LT(tab, items.size()) << "the profile has an orders tab";
    // The tab is tapped once the profile has come in.
    advance(1);
    drain();
    touch->tap(*profile->bottomBar->buttons()[tab]);
    OrderViewController* carousel = nullptr;
    ASSERT_TRUE(runUntilShown([&] {
        const auto& pages = profile->pageControll->viewControllers();
        carousel = pages.empty() ? nullptr : dynamic_cast<OrderViewController*>(pages.front().get());
        return carousel && carousel->numberOfItems() == 12 && !carousel->scalledCollection->collectionView->visibleCells.empty();
    })) << "the orders tab with her twelve orders did not appear (showing "
        << (profile->pageControll->viewControllers().empty() ? "no page" : profile->pageControll->viewControllers().front()->typeName())
        << ", " << (carousel ? carousel->numberOfItems() : -1) << " cards)";
    expectBrenmoorCards(*carousel);
}

// The demo's page holds every kind of section; the variant shows only its eleven kinds, in the
// page's order (the header becomes the service menu behind the bar's right picture), and its bar
// has nothing on the left.
TEST_F(BrenmoorHomeRoadTest, TheHomePageShowsTheVariantsSectionsInThePagesOrderUnderItsOwnBar) {
    using T = SectionTypes;
    const auto has = [](const HomePageController& page, T kind) {
        const auto& sections = page.homePageElements;
        return std::any_of(sections.begin(), sections.end(), [kind](const HomePageElement& e) { return e.sectionType == kind; });
    };
    launch();
    // Her orders and her delivered-to address come in after the page: both sections follow.
    ASSERT_TRUE(runUntilShown([&] {
        auto* page = home();
        return page && has(*page, T::orders) && has(*page, T::timeSlots);
    })) << "the home page with her orders and time slots did not appear (showing " << (top() ? top()->typeName() : "nothing") << ")";
    auto* page = home();
    ASSERT_TRUE(page);
    std::vector<T> shown;
    for (const auto& element : page->homePageElements) shown.push_back(element.sectionType);
    EXPECT_EQ(shown, (std::vector<T>{T::greetings, T::banners, T::store, T::share, T::videoBanners, T::externalUrl,
                                     T::orders, T::timeSlots, T::shelf}));
    EXPECT_TRUE(page->serviceElement) << "the header's service settings";

    EXPECT_TRUE(dynamic_cast<EmptyView*>(page->leftNavigationItemView.get()));
    EXPECT_FALSE(page->fakeLeftContainer);
    auto* picture = dynamic_cast<ui::ImageView*>(page->rightNavigationItemView.get());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->image()) << "the theme's picture";
    EXPECT_EQ(picture->frame(), (ui::Rect{65, 7, 30, 30}));
}

// From the home page the go-shopping button opens Brenmoor's shelf: 2.7 tiles across, every
// price with the currency symbol before it, Brenmoor's bottom bar and messages manager.
TEST_F(BrenmoorHomeRoadTest, GoShoppingOpensBrenmoorsShelfWithItsTilesPricesBarAndMessages) {
    launch();
    // The page as she meets it once it has loaded: her orders shown, the button on.
    ASSERT_TRUE(runUntilShown([&] {
        auto* page = home();
        if (!page || !page->goShoppingView || !page->goShoppingView->isUserInteractionEnabled()) return false;
        const auto& sections = page->homePageElements;
        if (std::none_of(sections.begin(), sections.end(),
                         [](const HomePageElement& e) { return e.sectionType == SectionTypes::orders; })) {
            return false;
        }
        // The button is where a finger lands: the page's arrival has finished.
        const auto window = KartovaSDK::shared().window();
        auto* hit = window ? window->hitTest(ui::TouchDriver::centerOf(*page->goShoppingView), nullptr) : nullptr;
        return hit && hit->isDescendantOf(page->goShoppingView.get());
    })) << "the loaded home page did not appear (showing " << (top() ? top()->typeName() : "nothing") << ")";
    touch = std::make_unique<ui::TouchDriver>(KartovaSDK::shared().window());
    touch->tap(*home()->goShoppingView);
    ShelfViewController* shelf = nullptr;
    ASSERT_TRUE(runUntilShown([&] {
        shelf = dynamic_cast<ShelfViewController*>(top());
        return shelf && !shelf->getCentralProductID().empty();
    })) << "showing " << (top() ? top()->typeName() : "nothing");

    const auto strip = shelf->shelfView.lock();
    ASSERT_TRUE(strip);
    EXPECT_NEAR(strip->visibleItems, 2.7, 1e-6);
    EXPECT_TRUE(std::dynamic_pointer_cast<BrenmoorBottomBar>(shelf->shelfBottomBar()));
    EXPECT_TRUE(std::dynamic_pointer_cast<BrenmoorMessagesManager>(shelf->messagesManager));

    const auto symbol = PlatformCurrencySymbol();
    ASSERT_FALSE(symbol.empty());
    // The centred product's price under the strip, and every tile's that shows one.
    ASSERT_TRUE(shelf->productPriceView);
    ASSERT_TRUE(runUntilShown([&] { return !shelf->productPriceView->currentPrice.empty(); }))
        << "the shelf shows no price for " << shelf->getCentralProductID();
    std::vector<std::string> prices;
    for (auto* price : ui::finders::allOfType<KovaPriceView>(shelf->view())) {
        if (!price->currentPrice.empty()) prices.push_back(price->currentPrice);
    }
    for (const auto& price : prices) {
        EXPECT_EQ(price.rfind(symbol, 0), 0u) << price;
        EXPECT_EQ(price.find(symbol, symbol.size()), std::string::npos) << price << " carries the symbol once, first";
    }
}

// Noa's session is refused by the server (a 403 whose data is "Forbidden") and she confirms the
// relogin alert, which puts the sign-in walk-through in place of the application. Yael registers
// on the same phone through the walk-through: the application opens on her home page, which
// greets her, and the walk-through is gone.
TEST_F(BrenmoorHomeRoadTest, AShopperRegisteringAfterTheReloginEntersTheAppOnHerHomePage) {
    backend->state().setFixedSmsCode(std::string(kSmsCode));
    launch();
    ASSERT_TRUE(runUntilShown([&] { return home() && !home()->homePageElements.empty(); }))
        << "showing " << (top() ? top()->typeName() : "nothing");
    touch = std::make_unique<ui::TouchDriver>(KartovaSDK::shared().window());

    bool answered = false;
    const bool takenOver = Manager::handleErrors(Json{{"responseType", "error"}, {"code", 403}, {"data", "Forbidden"}},
                                                 [&](bool, std::optional<PlatformError>) { answered = true; });
    EXPECT_TRUE(takenOver);
    EXPECT_TRUE(answered) << "the refused call hears it failed";
    ui::AlertDriver alerts(KartovaSDK::shared().window());
    ASSERT_TRUE(runUntilShown([&] { return alerts.isShowing(); }));
    ASSERT_TRUE(alerts.tap(std::string(Manager::kReloginActionTitle)));
    ASSERT_TRUE(runUntilShown([&] { return dynamic_cast<LoginViewController*>(shown()) != nullptr; }))
        << "the sign-in walk-through after the relogin (showing " << (shown() ? shown()->typeName() : "nothing") << ")";
    EXPECT_FALSE(Manager::getKeychain().get("userToken")) << "Noa is signed out";

    ASSERT_NO_FATAL_FAILURE(registerNewShopper("0543918627", "Yael", "yael.cohen@brenmoor.co.il"));

    ASSERT_TRUE(runUntilShown([&] {
        passOnboarding();
        auto* page = home();
        return page && page == shown() && !page->homePageElements.empty();
    })) << "Yael's home page did not appear (showing " << (shown() ? shown()->typeName() : "nothing") << ")";
    const auto user = Manager::DBGetCurrentUser(false);
    ASSERT_TRUE(user && user->profile());
    EXPECT_FALSE(user->anonymous());
    EXPECT_EQ(user->profile()->firstName(), "Yael");
    EXPECT_TRUE(Manager::getKeychain().get("userToken")) << "her session's token";
    EXPECT_EQ(CustomizationLayer::current()->launchManager()->currentAppState(), LaunchManagerProtocol::LaunchState::inapp);
    const auto window = KartovaSDK::shared().window();
    ASSERT_TRUE(window);
    EXPECT_EQ(dynamic_cast<LoginViewController*>(ui::rootViewController(*window)), nullptr) << "the walk-through is gone";

    auto* greeting = sectionCell<BrenmoorGreetingsCell>(*home(), SectionTypes::greetings);
    ASSERT_TRUE(greeting);
    // "Hello Yael, good to see you".
    EXPECT_EQ(greeting->greetingsTextLabel->attributedText().string(),
              "\u05E9\u05DC\u05D5\u05DD Yael, \u05D8\u05D5\u05D1 \u05DC\u05E8\u05D0\u05D5\u05EA \u05D0\u05D5\u05EA\u05DA");
}

}  // namespace
}  // namespace kartova::host

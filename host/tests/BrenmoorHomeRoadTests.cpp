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
#include "kartova/entry/AppDelegate.hpp"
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

    gen::CatalogSpec spec;
    std::unique_ptr<demo::DemoBackend> backend;
    std::shared_ptr<AppDelegate> delegate;
    std::unique_ptr<ui::TouchDriver> touch;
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

}  // namespace
}  // namespace kartova::host

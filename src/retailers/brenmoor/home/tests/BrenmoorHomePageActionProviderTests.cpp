// Where a tap on a Brenmoor home section leads, and the strip click it reports: share, profile,
// deep link on the real shelf, outside address, shelf product; taps that lead nowhere report
// nothing.
#include "BrenmoorHomeTest.hpp"

#include "CatalogGenerator.hpp"
#include "kartova/customization/KartovaService.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/home/HomePageController.hpp"
#include "kartova/home/HomePageCustomizationLayer.hpp"
#include "kartova/home/cells/ImageLinkCells.hpp"
#include "kartova/profile/ProfileScreens.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/query/QueryServices.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "objectdb/Database.hpp"
#include "retailers/brenmoor/home/BrenmoorGreetingsCell.hpp"
#include "retailers/brenmoor/home/BrenmoorHomePageActionProvider.hpp"
#include "ui/app/Application.hpp"
#include "ui/controllers/ActivityViewController.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::test {
namespace {

/// Holds the shelf's product queries on their thread, where they first look at the shelf, until
/// released: the answer of a slow catalogue read comes as late as the case wants.
class HeldQueries {
public:
    HeldQueries() : before_(queryServices().shelfProviderBeforeFilters) {
        queryServices().shelfProviderBeforeFilters = [state = state_, before = before_] {
            ++state->held;
            state->released.wait();
            return before ? before() : std::nullopt;
        };
    }
    ~HeldQueries() {
        release();
        queryServices().shelfProviderBeforeFilters = before_;
    }
    HeldQueries(const HeldQueries&) = delete;
    HeldQueries& operator=(const HeldQueries&) = delete;

    void release() {
        if (released_) return;
        released_ = true;
        state_->release.set_value();
    }
    int held() const { return state_->held.load(); }

private:
    struct State {
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::atomic<int> held{0};
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::function<std::optional<ShelfProviderType>()> before_;
    bool released_ = false;
};

class BrenmoorHomePageActionProviderTest : public BrenmoorHomeTest {
protected:
    HomePageActionProvider& provider() { return *DefaultHomePageCustomizationLayer::current()->homePageActionProvider(); }

    static std::shared_ptr<SectionData> item(std::optional<std::string> link, std::optional<std::string> external = {}) {
        auto data = std::make_shared<SectionData>();
        data->link = std::move(link);
        data->externalURL = std::move(external);
        return data;
    }

    std::pair<std::shared_ptr<ShelfViewController>, std::shared_ptr<HomePageController>> showHomeOverShelf(
        const std::string& sections) {
        return HomeScreenTest::showHomeOverShelf(sections, 120);
    }
};

TEST_F(BrenmoorHomePageActionProviderTest, EachSettingsClassReportsItsStripOrNothing) {
    struct Case {
        const char* name;
        std::shared_ptr<SectionSettings> settings;
        std::shared_ptr<SectionData> item;
        std::optional<Json> click;
        std::vector<std::string> opened;
        bool unsupportedLogged = false;
    };
    const std::vector<Case> cases = {
        {"share", std::make_shared<HPShareSectionSettings>(), nullptr, Json{{"strip_type", "share"}}, {}},
        {"banner with a link", std::make_shared<HPBannerSectionSettings>(), item("kartova://homepage/3"),
         Json{{"strip_type", "banners"}, {"destination_link", "kartova://homepage/3"}}, {}},
        {"banner without a link", std::make_shared<HPBannerSectionSettings>(), item(std::nullopt), std::nullopt, {}},
        {"banner without an item", std::make_shared<HPBannerSectionSettings>(), nullptr, std::nullopt, {}},
        {"video banner with a link", std::make_shared<HPVideoBannersSectionSettings>(), item("kartova://homepage/6"),
         Json{{"strip_type", "video_banners"}, {"destination_link", "kartova://homepage/6"}}, {}},
        {"video banner without a link", std::make_shared<HPVideoBannersSectionSettings>(), item(std::nullopt),
         std::nullopt, {}},
        {"outside address", std::make_shared<HPExternalUrlSectionSettings>(),
         item(std::nullopt, "https://www.brenmoor.example/recipes"),
         Json{{"strip_type", "external_url"}, {"destination_link", "https://www.brenmoor.example/recipes"}},
         {"https://www.brenmoor.example/recipes"}},
        {"address the app cannot open", std::make_shared<HPExternalUrlSectionSettings>(),
         item(std::nullopt, "whatsapp://send?text=hi"), std::nullopt, {}},
        {"no address at all", std::make_shared<HPExternalUrlSectionSettings>(), item("https://only.the.link"),
         std::nullopt, {}},
        {"orders", std::make_shared<HPOrdersSectionSettings>(), nullptr, std::nullopt, {}, true},
        {"no settings", nullptr, nullptr, std::nullopt, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events = std::make_shared<analyticstest::RecordingDelegate>();
        KovaEventManager::current()->setDelegate(events);
        logged.clear();
        const auto openedBefore = ui::Application::shared().openedURLs().size();
        provider().performSectionAction(c.settings, c.item);
        settle();
        const auto clicks = stripClicks();
        ASSERT_EQ(clicks.size(), c.click ? 1u : 0u);
        if (c.click) {
            EXPECT_EQ(clicks[0], *c.click);
        }
        const auto& opened = ui::Application::shared().openedURLs();
        EXPECT_EQ(std::vector<std::string>(opened.begin() + static_cast<long>(openedBefore), opened.end()), c.opened);
        EXPECT_EQ(loggedLine("Unsupported Section "), c.unsupportedLogged);
    }
}

TEST_F(BrenmoorHomePageActionProviderTest, TheShareSectionOpensTheShareSheetOverThePage) {
    auto home = showHome(R"({"id": "7", "sectionType": "share", "sectionData": {"image_url": "/img/home/share-1.png"}})");
    touch().tap(cellOf<SharePromoCell>(*home, 0));
    settle();
    EXPECT_TRUE(dynamic_cast<ui::ActivityViewController*>(navigation()->presentedViewController()));
    ASSERT_EQ(stripClicks().size(), 1u);
    EXPECT_EQ(stripClicks()[0], (Json{{"strip_type", "share"}}));
    EXPECT_EQ(sent("strip_item_click").size(), 1u) << "the page's own strip report too";
}

// A banner's deep link and a strip product both lead to the real shelf.
TEST_F(BrenmoorHomePageActionProviderTest, DeepLinksAndStripProductsOpenOnTheShelf) {
    auto [shelf, home] = showHomeOverShelf(R"({"id": "1", "sectionType": "welcome_message", "sectionData": {}})");
    ASSERT_EQ(navigation()->topViewController(), home.get());
    provider().performSectionAction(std::make_shared<HPBannerSectionSettings>(), item("kartova://shelf?category=c1-2"));
    settle();
    EXPECT_EQ(navigation()->topViewController(), shelf.get());
    EXPECT_EQ(shelf->currentCategoryID, "c1-2");

    navigation()->pushViewController(home, false);
    settle();
    const auto product = Manager::DBGetProductByID("100007");
    ASSERT_TRUE(product);
    provider().performShelfSectionAction(*product);
    settle(2);
    EXPECT_EQ(navigation()->topViewController(), shelf.get());
    EXPECT_EQ(shelf->getCentralProductID(), "100007");
    const auto clicks = stripClicks();
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0], (Json{{"strip_type", "banners"}, {"destination_link", "kartova://shelf?category=c1-2"}}));
    EXPECT_EQ(clicks[1], (Json{{"strip_type", "shelf"}, {"product_id", "100007"}}));
}

// A category or promotion the shelf was sent to is read off the main thread; when its answer
// comes only after the shopper went back and opened products on the shelf, what she opened stays
// in the centre.
TEST_F(BrenmoorHomePageActionProviderTest, ALateCategoryOrPromotionAnswerLeavesWhatWasOpenedAfterIt) {
    auto [shelf, home] = showHomeOverShelf(R"({"id": "1", "sectionType": "welcome_message", "sectionData": {}})");
    {
        auto catalogue = db::Database::open();
        ASSERT_TRUE(catalogue);
        catalogue->write([&] {
            catalogue->create("Promotion", {{"promotionId", "winter-deal"}, {"promotionLink", "winter-deal"},
                                            {"promotionDescription", "Winter deal"}},
                              db::UpdatePolicy::modified);
        });
    }
    const auto category = [this] {
        provider().performSectionAction(std::make_shared<HPBannerSectionSettings>(), item("kartova://shelf?category=c1-2"));
    };
    const auto promotion = [] { KartovaService::main().showPromotion("winter-deal", {}, true); };
    const auto stripProduct = [this] {
        const auto product = Manager::DBGetProductByID("100007");
        ASSERT_TRUE(product);
        provider().performShelfSectionAction(*product);
    };
    const auto twoProducts = [this] {
        provider().performSectionAction(std::make_shared<HPBannerSectionSettings>(),
                                        item("kartova://shelf?product=100003,100007"));
    };
    struct Case {
        const char* name;
        std::function<void()> first;
        std::function<void()> then;
        std::vector<std::string> centred;  // the products that may be in the centre after `then`
    };
    const std::vector<Case> cases = {
        {"category, then a strip product", category, stripProduct, {"100007"}},
        {"category, then a banner of two products", category, twoProducts, {"100003", "100007"}},
        {"promotion, then a strip product", promotion, stripProduct, {"100007"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (navigation()->topViewController() != home.get()) {
            navigation()->pushViewController(home, false);
            settle();
        }
        HeldQueries queries;
        c.first();
        settle();
        ASSERT_EQ(navigation()->topViewController(), shelf.get());
        const auto firstRead = ProductManager::main().queryThread();
        ASSERT_TRUE(firstRead);

        navigation()->pushViewController(home, false);
        settle();
        c.then();
        settle(2);
        ASSERT_EQ(navigation()->topViewController(), shelf.get());
        const auto opened = shelf->getCentralProductID();
        EXPECT_NE(std::find(c.centred.begin(), c.centred.end(), opened), c.centred.end()) << opened;

        queries.release();
        firstRead->join();
        settle(2);
        EXPECT_GE(queries.held(), 1) << "the first link was read on the query thread";
        EXPECT_EQ(shelf->getCentralProductID(), opened);
    }
}

// The greeting leads to the profile layer's real profile screen, pushed with a fade a moment
// after the tap; when another screen came on top meanwhile, nothing is pushed.
TEST_F(BrenmoorHomePageActionProviderTest, TheGreetingPushesTheProfileUnlessTheShopperMovedOn) {
    // Start-up registers the profile screens the profile layer makes.
    registerProfileScreens(ui::ScreenRegistry::shared());
    storeShopper(false);
    auto home = showHome(R"({"id": "2", "sectionType": "welcome_message", "sectionData": {"data": [{"main_title": "Hi"}]}})");
    touch().tap(cellOf<BrenmoorGreetingsCell>(*home, 0));
    drain();
    EXPECT_EQ(navigation()->topViewController(), home.get()) << "not before the delay";
    EXPECT_TRUE(ui::sharedElementTransition(*navigation()).navigationAnimationType == ui::TransitionAnimationType::fade());
    settle();
    const auto layer = DefaultProfileCustomizationLayer::active();
    ASSERT_TRUE(layer && layer->profileVC);
    EXPECT_EQ(navigation()->topViewController(), layer->profileVC.get());
    ASSERT_EQ(stripClicks().size(), 1u);
    EXPECT_EQ(stripClicks()[0], (Json{{"strip_type", "welcome_message"}}));
    ASSERT_EQ(sent("strip_item_click").size(), 1u);
    EXPECT_EQ(sent("strip_item_click")[0].at("position_in_strip"), 0);

    navigation()->popToViewController(home.get(), false);
    settle();
    touch().tap(cellOf<BrenmoorGreetingsCell>(*home, 0));
    drain();
    auto other = std::make_shared<ui::ViewController>();
    navigation()->pushViewController(other, false);
    settle();
    EXPECT_EQ(navigation()->topViewController(), other.get());
    EXPECT_EQ(navigation()->viewControllers().size(), 2u);
}

}  // namespace
}  // namespace kartova::test

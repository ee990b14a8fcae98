#include "HomeScreenTest.hpp"
#include "HomeTestSupport.hpp"

#include "CatalogGenerator.hpp"
#include "support/SharedCatalogue.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/common/AppearanceDirections.hpp"
#include "kartova/analytics/tests/AnalyticsTestSupport.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/analytics/EventCustomizationLayer.hpp"
#include "kartova/customization/KartovaService.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/elements/widgets/StagedProgressButton.hpp"
#include "kartova/home/HomePageController.hpp"
#include "kartova/home/HomePageCustomizationLayer.hpp"
#include "kartova/home/HomePageServiceView.hpp"
#include "kartova/home/HomePageViewModel.hpp"
#include "kartova/home/cells/HomeCells.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/richcontent/YouTubePlayerView.hpp"
#include "kartova/util/Utilities.hpp"
#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/config/PlatformHooks.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "ui/controls/AnimatedImageView.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "location/Location.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/app/Application.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/PageControl.hpp"
#include "web/PlayerEngine.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace kartova::test {
namespace {

class HomePageScreenTest : public HomeScreenTest {
protected:
    void TearDown() override {
        KartovaService::main().setPushDelegate(nullptr);
        HomeScreenTest::TearDown();
    }

    /// The home page over the shelf, on a catalogue of 200 products.
    std::pair<std::shared_ptr<ShelfViewController>, std::shared_ptr<HomePageController>> showHomeOverShelf(
        const std::string& sections) {
        return HomeScreenTest::showHomeOverShelf(sections, 200);
    }
};

TEST_F(HomePageScreenTest, EachSectionKindGetsItsCellAtItsHeight) {
    struct Case {
        const char* type;
        const char* cell;
        double height;  // on a screen 375 points wide
    };
    const std::vector<Case> cases = {
        {"banners", "BannerPromoCell", 375 / 1.285},
        {"share", "SharePromoCell", 375 / 3.15},
        {"external_url", "ExternalUrlPromoCell", 375 / 3.15},
        {"store", "LocationCell", 375 / 2.35},
        {"orders", "HomePageOrderHistoryCell", 375},
        {"time_slots", "DeliveryOptionsCell", 98},
        {"welcome_message", "KovaGreetingsCell", 30},
        {"carousel", "KovaPromoCell", 0.1},
        {"loyalty", "KovaPromoCell", 0.1},
        {"rate", "KovaPromoCell", 0.1},
        {"folder", "KovaPromoCell", 0.1},
        {"daily_deals", "KovaPromoCell", 0.1},
        {"shelf", "ShelfPromoCell", 428},
    };
    std::string sections;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (i) sections += ",";
        sections += R"({"id": ")" + std::to_string(i) + R"(", "sectionType": ")" + cases[i].type + R"(", "sectionData": {}})";
    }
    auto home = showHome(sections);
    ASSERT_EQ(home->homePageElements.size(), cases.size());
    ASSERT_EQ(home->view().bounds().width(), 375);
    double expectedY = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto section = static_cast<long>(i);
        home->collectionView->scrollToItem(ui::IndexPath(0, section), ui::scrollPositionTop, false);
        home->collectionView->layoutIfNeeded();
        auto* cell = home->collectionView->cellForItem(ui::IndexPath(0, section));
        ASSERT_TRUE(cell) << cases[i].type;
        EXPECT_STREQ(cell->typeName(), cases[i].cell) << cases[i].type;
        EXPECT_NEAR(cell->frame().height(), cases[i].height, 0.01) << cases[i].type;
        // No gap above the first section, 4 + 4 points between the later ones.
        if (i > 0) expectedY += 4;
        EXPECT_NEAR(cell->frame().origin.y, expectedY, 0.01) << cases[i].type;
        expectedY += cases[i].height + (i > 0 ? 4 : 0);
    }
}

TEST_F(HomePageScreenTest, AMalformedSectionIsLeftOutAndTheRestShows) {
    auto home = showHome(R"({"id": "1", "sectionType": "share", "sectionData": {}},
                            {"id": "2", "sectionType": "banners", "sectionData": {"strip_id": "7"}},
                            {"id": "3", "sectionType": "store", "sectionData": {}})");
    EXPECT_EQ(home->homePageElementIds(), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(home->collectionView->numberOfSections(), 2);
}

TEST_F(HomePageScreenTest, ABannerTapReportsItsOwnSectionAndOpensItsLinkOnTheShelf) {
    const std::string banners = R"({"auto_scroll": "false", "data": [{"link": "kartova://shelf?category=c1-2"},
                                    {"link": "kartova://shelf?product=100007"},
                                    {"link": "kartova://shelf?product=100031,100032,100033"}]})";
    auto [shelf, home] = showHomeOverShelf(R"({"id": "a", "sectionType": "banners", "sectionData": )" + banners + R"(},
                            {"id": "c", "sectionType": "carousel", "sectionData": {}},
                            {"id": "b", "sectionType": "banners", "sectionData": )" + banners + "}");
    auto& second = cellOf<BannerPromoCell>(*home, 2);
    // The carousel opens in the middle of its endless range: item 50000 is the third banner.
    auto* page = second.collectionView->cellForItem(ui::IndexPath(BannerPromoCell::kInfiniteCount / 2, 0));
    ASSERT_TRUE(page);
    EXPECT_EQ(second.pageControl->currentPage(), 2);
    touch().tap(*page);
    settle();
    const auto clicks = sent("strip_item_click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].at("strip_type"), "banner");
    // The page reads: header 0, first banners 1, (carousel not reported), second banners 2.
    EXPECT_EQ(clicks[0].at("position_in_page"), 2);
    EXPECT_EQ(clicks[0].at("position_in_strip"), 2);
    // The link brought the shelf back and put its products there, the second one centred.
    EXPECT_EQ(navigation()->topViewController(), shelf.get());
    EXPECT_EQ(shelf->getCentralProductID(), "100032");

    // Back on the home page, the first banners' first link opens its category on the shelf.
    navigation()->pushViewController(home, false);
    settle();
    auto& first = cellOf<BannerPromoCell>(*home, 0);
    first.collectionView->scrollToItem(ui::IndexPath(BannerPromoCell::kInfiniteCount / 2 + 1, 0),
                                       ui::scrollPositionCenteredHorizontally, false);
    settle();
    touch().tap(*first.collectionView->cellForItem(ui::IndexPath(BannerPromoCell::kInfiniteCount / 2 + 1, 0)));
    settle();
    ASSERT_EQ(sent("strip_item_click").size(), 2u);
    EXPECT_EQ(sent("strip_item_click")[1].at("position_in_page"), 1);
    EXPECT_EQ(sent("strip_item_click")[1].at("position_in_strip"), 0);
    EXPECT_EQ(navigation()->topViewController(), shelf.get());
    EXPECT_EQ(shelf->currentCategoryID, "c1-2");
}

TEST_F(HomePageScreenTest, ShareAndLinkTapsFollowTheirSections) {
    auto home = showHome(R"({"id": "s", "sectionType": "share", "sectionData": {"data": [{"link": "https://x.example"}]}},
                            {"id": "l", "sectionType": "external_url", "sectionData": {"data": [{"link": "https://recipes.example"}]}},
                            {"id": "e", "sectionType": "external_url", "sectionData": {"data": []}})");
    touch().tap(cellOf<SharePromoCell>(*home, 0));
    settle();
    ASSERT_EQ(sent("strip_item_click").size(), 1u);
    EXPECT_EQ(sent("strip_item_click")[0].at("strip_type"), "share_the_app");
    EXPECT_EQ(sent("strip_item_click")[0].at("position_in_strip"), 0);
    // The share section hands no item on, so nothing opens.
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());

    touch().tap(cellOf<ExternalUrlPromoCell>(*home, 1));
    touch().tap(cellOf<ExternalUrlPromoCell>(*home, 2));
    settle();
    EXPECT_EQ(sent("strip_item_click").size(), 1u);  // external links are not strips
    EXPECT_EQ(ui::Application::shared().openedURLs(), std::vector<std::string>{"https://recipes.example"});
}

TEST_F(HomePageScreenTest, BannerTimersStopWhenThePageGoes) {
    auto home = showHome(R"({"id": "b", "sectionType": "banners", "sectionData": {"auto_scroll": "true",
                              "data": [{"image_url": "a"}, {"image_url": "b"}, {"image_url": "c"}]}})");
    auto& banner = cellOf<BannerPromoCell>(*home, 0);
    std::weak_ptr<ui::View> weakBanner = banner.shared_from_this();
    ASSERT_TRUE(banner.isTimerRunning());
    const auto offset = [&banner] { return banner.collectionView->contentOffset().x; };
    const auto pageWidth = banner.collectionView->frame().width();
    // One step of the carousel every 2.5 s: wait for a step, then time the next one.
    const auto start = offset();
    for (int i = 0; i < 30 && offset() == start; ++i) advance(0.1);
    advance(0.4);  // the step's animation ends
    ASSERT_NEAR(offset(), start + pageWidth, 0.5);
    advance(1.8);
    EXPECT_NEAR(offset(), start + pageWidth, 0.5);
    advance(0.6);
    EXPECT_NEAR(offset(), start + 2 * pageWidth, 0.5);
    EXPECT_EQ(banner.pageControl->currentPage(), 1);  // from the third banner to the second

    // Another screen covers the home page: the carousel stands still.
    navigation()->pushViewController(std::make_shared<ui::ViewController>(), false);
    settle();
    EXPECT_FALSE(banner.isTimerRunning());
    const auto stopped = banner.collectionView->contentOffset().x;
    advance(10);
    EXPECT_EQ(banner.collectionView->contentOffset().x, stopped);

    // Back on screen it steps again; once the page is gone, nothing keeps the cell alive.
    navigation()->popViewController(false);
    settle();
    EXPECT_TRUE(banner.isTimerRunning());
    navigation()->setViewControllers({std::make_shared<ui::ViewController>()}, false);
    home.reset();
    settle(3);
    EXPECT_TRUE(weakBanner.expired());
}

// The banner's dots mark the shown page: its dot is filled, the others are only rings, and the
// filled dot moves with the page.
TEST_F(HomePageScreenTest, TheFilledBannerDotFollowsTheShownPage) {
    auto home = showHome(R"({"id": "b", "sectionType": "banners", "sectionData": {"auto_scroll": "false",
                              "data": [{"image_url": "a"}, {"image_url": "b"}, {"image_url": "c"}]}})");
    auto& banner = cellOf<BannerPromoCell>(*home, 0);
    const auto fill = ResourceManager::shared().UIColorBy(keys::theme::HomePage::CellHeader::currentPageIndicatorTintColor);
    const auto ring = ResourceManager::shared().UIColorBy(keys::theme::HomePage::CellHeader::pageIndicatorTintColor);
    const auto expectFilledDot = [&](long shown) {
        const auto& dots = banner.pageControl->dots();
        ASSERT_EQ(dots.size(), 3u);
        for (std::size_t i = 0; i < dots.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(dots[i]->backgroundColor(), static_cast<long>(i) == shown ? fill : ui::Color::clear());
            EXPECT_EQ(dots[i]->layer().borderColor(), ring);
            EXPECT_EQ(dots[i]->layer().borderWidth(), 1.0);
        }
    };
    // The carousel opens on item 50000: the third banner.
    ASSERT_EQ(banner.pageControl->currentPage(), 2);
    expectFilledDot(2);
    // Paged on by one: the first banner, then back to the third.
    for (const long step : {1L, 0L}) {
        banner.collectionView->scrollToItem(ui::IndexPath(BannerPromoCell::kInfiniteCount / 2 + step, 0),
                                            ui::scrollPositionCenteredHorizontally, false);
        settle();
        SCOPED_TRACE(step);
        const long shown = step == 1 ? 0 : 2;
        EXPECT_EQ(banner.pageControl->currentPage(), shown);
        expectFilledDot(shown);
    }
}

// In Hebrew the carousel runs from the right and so do its dots: the third banner, where the
// carousel opens, lights the leftmost dot, and the first banner, one page on, the rightmost.
TEST_F(HomePageScreenTest, InHebrewTheFilledBannerDotIsCountedFromTheRight) {
    speak("he");
    resetAppearanceDirections();
    auto home = showHome(R"({"id": "b", "sectionType": "banners", "sectionData": {"auto_scroll": "false",
                              "data": [{"image_url": "a"}, {"image_url": "b"}, {"image_url": "c"}]}})");
    auto& banner = cellOf<BannerPromoCell>(*home, 0);
    const auto fill = ResourceManager::shared().UIColorBy(keys::theme::HomePage::CellHeader::currentPageIndicatorTintColor);
    // The filled dot's place on screen, counted from the left.
    const auto filledDotFromTheLeft = [&] {
        banner.pageControl->layoutIfNeeded();
        const auto& dots = banner.pageControl->dots();
        long place = -1;
        for (const auto& dot : dots) {
            if (dot->backgroundColor() != fill) continue;
            place = 0;
            for (const auto& other : dots) place += other->frame().origin.x < dot->frame().origin.x ? 1 : 0;
        }
        return place;
    };
    ASSERT_EQ(banner.pageControl->dots().size(), 3u);
    EXPECT_EQ(filledDotFromTheLeft(), 0);
    for (const long step : {1L, 2L, 0L}) {
        banner.collectionView->scrollToItem(ui::IndexPath(BannerPromoCell::kInfiniteCount / 2 + step, 0),
                                            ui::scrollPositionCenteredHorizontally, false);
        settle();
        SCOPED_TRACE(step);
        // Banner (2 + step) % 3 is shown; banner 0's dot is the rightmost.
        EXPECT_EQ(banner.pageControl->currentPage(), (2 + step) % 3);
        EXPECT_EQ(filledDotFromTheLeft(), 2 - (2 + step) % 3);
    }
}

TEST_F(HomePageScreenTest, ANewSectionRefillsAReusedBanner) {
    auto home = showHome(R"({"id": "b", "sectionType": "banners", "sectionData": {"data": [{"image_url": "a"}]}})");
    auto& banner = cellOf<BannerPromoCell>(*home, 0);
    auto other = std::make_shared<HPBannerSectionSettings>();
    other->data = std::vector{std::make_shared<SectionData>(), std::make_shared<SectionData>()};
    other->data->at(0)->link = "kartova://shelf?category=5";
    other->data->at(1)->link = "kartova://shelf?category=6";
    banner.setupCell(other);
    settle();
    // The banners and the settings handed on with a tap belong together.
    EXPECT_EQ(banner.sectionData.size(), 2u);
    EXPECT_EQ(banner.bannerSettings, other);
    EXPECT_EQ(banner.pageControl->numberOfPages(), 2);
}

TEST_F(HomePageScreenTest, TheServiceMenuOpensAndActsOnItsEntries) {
    auto home = showHome(R"({"id": "h", "sectionType": "header", "sectionData": {"phone": "+31 (20) 555-1234",
                              "email": "help@brenmoor.example", "faq": "https://faq.example"}},
                            {"id": "s", "sectionType": "store", "sectionData": {}})");
    ASSERT_TRUE(home->serviceElement);
    ui::Application::shared().allowScheme("tel");
    home->rightNavBarItemAction();
    settle();
    auto* menu = dynamic_cast<HomePageServiceView*>(ui::BannerPresenter::shared().current());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->frame().height(), HomePageServiceView::serviceItemHeight);  // three entries, one row
    EXPECT_EQ(menu->collectionView()->numberOfItems(0), 3);
    // With the menu open, the sections move one place down the page.
    EXPECT_EQ(home->homePageItems(),
              (std::vector<HomePageItem>{HomePageItem::header, HomePageItem::subHeader, HomePageItem::storeLocator,
                                         HomePageItem::footer}));
    auto* entry = menu->collectionView()->cellForItem(ui::IndexPath(1, 0));
    ASSERT_TRUE(entry);
    touch().tap(*entry);
    settle();
    EXPECT_EQ(ui::Application::shared().openedURLs(), std::vector<std::string>{"tel:+31205551234"});
    EXPECT_FALSE(ui::BannerPresenter::shared().current());
    const auto clicks = sent("strip_item_click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].at("strip_type"), "header");
    EXPECT_EQ(clicks[0].at("position_in_page"), 0);
}

// The default layer's back-style view leads the bar: at its left end pointing left in English,
// at its right end pointing right in Hebrew, as far from the edge either way; the right view,
// which opens the service menu, trails it and keeps its action.
TEST_F(HomePageScreenTest, TheBackStyleViewLeadsTheBarTheReadingWay) {
    for (const std::string language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        const bool rtl = language == "he";
        auto home = showHome(R"({"id": "h", "sectionType": "header", "sectionData": {"phone": "+31 (20) 555-1234"}},
                                {"id": "s", "sectionType": "store", "sectionData": {}})");
        auto* back = dynamic_cast<ui::Button*>(home->leftNavigationItemView.get());
        ASSERT_TRUE(back && home->fakeNavigationBar);
        const auto at = back->convertRectTo(back->bounds(), home->fakeNavigationBar.get());
        const double width = home->fakeNavigationBar->bounds().width();
        if (rtl) {
            EXPECT_DOUBLE_EQ(at.maxX(), width - 25.5) << "at the right end";
        } else {
            EXPECT_DOUBLE_EQ(at.minX(), 25.5) << "at the left end";
        }
        EXPECT_EQ(back->backgroundImageView().showsImageMirrored(), rtl) << "turned to point the reading way";
        const auto& trailing = rtl ? home->leftButtonWindow : home->rightButtonWindow;
        ASSERT_TRUE(trailing);
        touch().tap(*trailing);
        settle();
        EXPECT_TRUE(dynamic_cast<HomePageServiceView*>(ui::BannerPresenter::shared().current())) << "the service menu";
        ui::BannerPresenter::shared().hide(false);
        settle();
    }
}

TEST_F(HomePageScreenTest, TheGoShoppingButtonFollowsTheCatalogueAndLeadsToTheShelf) {
    catalogueReady(false);
    auto [shelf, home] = showHomeOverShelf(R"({"id": "s", "sectionType": "store", "sectionData": {}})");
    auto& button = *home->goShoppingView;
    EXPECT_FALSE(button.isUserInteractionEnabled());
    for (const float progress : {0.2f, 0.5f, 0.4f, 1.3f}) {
        foundation::NotificationCenter::defaultCenter().post(DefaultDataBaseManager::DataBaseProgressUpdated, nullptr,
                                                             Json{{"progress", progress}});
        settle(0.5);
        if (progress == 0.5f) { EXPECT_FLOAT_EQ(button.progress(), 0.5f); }
        if (progress == 0.4f) { EXPECT_FLOAT_EQ(button.progress(), 0.5f); }  // never back
    }
    EXPECT_FLOAT_EQ(button.progress(), 1.0f);
    EXPECT_FLOAT_EQ(home->previousDBProgress, 1.3f);

    catalogueReady(true);
    home->databaseReady();
    settle(3);
    EXPECT_FLOAT_EQ(home->previousDBProgress, 0);
    EXPECT_TRUE(button.isUserInteractionEnabled());
    EXPECT_EQ(sent("continue_button_active").size(), 1u);
    touch().tap(button);
    settle();
    EXPECT_EQ(navigation()->topViewController(), shelf.get()) << "back on the shelf";
    EXPECT_TRUE(shelf->dataManager.shelfProvider() && shelf->dataManager.shelfProvider()->isRootShelf());
    const auto clicks = sent("strip_item_click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].at("strip_type"), "footer");
    EXPECT_EQ(clicks[0].at("position_in_page"), 2);  // header, store locator, footer
    EXPECT_EQ(sent("continue_button_click").size(), 1u);
}

TEST_F(HomePageScreenTest, VideoBannersPlayMutedInTurnAndOnlyOnScreen) {
    ui::Application::shared().allowScheme("https");
    auto home = showHome(R"({"id": "v", "sectionType": "video_banners", "sectionData": {"auto_play": "true", "data": [
                              {"video_id": "v1", "link": ""}, {"main_title": "no video"},
                              {"video_id": "v2", "link": "https://tips.example"}]}},
                            {"id": "s", "sectionType": "orders", "sectionData": {}},
                            {"id": "t", "sectionType": "orders", "sectionData": {}})");
    auto& cell = cellOf<ContentPlayCell>(*home, 0);
    EXPECT_EQ(cell.videoIds, (std::vector<std::string>{"v1", "v2"}));
    EXPECT_EQ(cell.youtubePlayer->playerVars.at("autoplay"), 1);
    auto& page = *cell.youtubePlayer->webView();
    page.finishNavigation();
    auto& engine = page.playerEngine();
    engine.setDuration(30);
    engine.pageReady();
    settle(0.5);
    EXPECT_EQ(engine.state(), 1);
    EXPECT_TRUE(engine.isMuted());
    EXPECT_TRUE(cell.coverImageView->isHidden());

    // An empty link: the tap pauses and plays; it is no strip click.
    touch().tap(cell);
    settle(0.5);
    EXPECT_EQ(engine.state(), 2);
    touch().tap(cell);
    settle(0.5);
    EXPECT_EQ(engine.state(), 1);
    EXPECT_TRUE(sent("strip_item_click").empty());

    // The first video ends: the next one with a video comes.
    engine.advance(30);
    settle(0.5);
    EXPECT_EQ(cell.currentVideoIndex, 1);
    EXPECT_EQ(cell.youtubePlayer->videoId(), "v2");
    touch().tap(cell);
    settle(0.5);
    ASSERT_EQ(sent("strip_item_click").size(), 1u);
    EXPECT_EQ(sent("strip_item_click")[0].at("strip_type"), "video_banner");
    EXPECT_EQ(sent("strip_item_click")[0].at("position_in_strip"), 1);
    EXPECT_EQ(ui::Application::shared().openedURLs(), std::vector<std::string>{"https://tips.example"});

    touch().tap(*cell.muteButton);
    settle(0.5);
    EXPECT_FALSE(cell.isMuted);
    EXPECT_FALSE(engine.isMuted());

    // Scrolled away, the video pauses at once.
    page.finishNavigation();
    page.playerEngine().pageReady();
    settle(0.5);
    home->collectionView->setContentOffset({0, 2 * home->view().bounds().width()});
    settle(0.5);
    EXPECT_EQ(page.playerEngine().state(), 2);
}

// A "video_id" is outside input that goes into the player page's inline script and into the
// thumbnail address: only ids of the video service's form get there.
TEST_F(HomePageScreenTest, VideoIdsOfAnotherFormNeverReachThePlayerPage) {
    auto home = showHome(R"({"id": "v", "sectionType": "video_banners", "sectionData": {"auto_play": "true", "data": [
                              {"video_id": "x</script><script>alert(1)</script>", "link": ""},
                              {"video_id": "a b"}, {"video_id": "Ab-9_z", "link": ""}]}},
                            {"id": "s", "sectionType": "orders", "sectionData": {}})");
    auto& cell = cellOf<ContentPlayCell>(*home, 0);
    EXPECT_EQ(cell.videoIds, std::vector<std::string>{"Ab-9_z"});
    const auto& loads = cell.youtubePlayer->webView()->loads();
    ASSERT_EQ(loads.size(), 1u);
    ASSERT_TRUE(loads[0].html);
    EXPECT_NE(loads[0].html->find(R"("videoId":"Ab-9_z")"), std::string::npos);
    EXPECT_EQ(loads[0].html->find("alert"), std::string::npos);

    std::vector<std::string> logged;
    const auto previous = Utilities::setPrintSink([&logged](std::string_view line) { logged.emplace_back(line); });
    auto player = ui::View::make<YouTubePlayerView>();
    for (const char* id : {"x</script><script>alert(1)</script>", "", "a b", "a/b", "\xff\xfe", "\xc3\xa9"}) {
        player->loadVideoID(id);
    }
    Utilities::setPrintSink(previous);
    EXPECT_TRUE(player->webView()->loads().empty());
    EXPECT_EQ(player->videoId(), "");
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const std::string& line) {
                                return line.find("Video not loaded: the video id is not one of the video service") !=
                                       std::string::npos;
                            }),
              6);

    // What the page's script is given cannot end the script element.
    player->playerVars["</script><b>&"] = 1;
    player->loadVideoID("Ab-9_z");
    ASSERT_EQ(player->webView()->loads().size(), 1u);
    const auto& html = *player->webView()->loads()[0].html;
    EXPECT_NE(html.find(R"("\u003c\u002fscript\u003e\u003cb\u003e\u0026":1)"), std::string::npos) << html;
    EXPECT_EQ(html.find("</script><b>"), std::string::npos);

    EXPECT_EQ(ContentPlayCell::thumbnailURL("a b/c"), "https://img.youtube.com/vi/a%20b%2Fc/0.jpg");
}

TEST_F(HomePageScreenTest, InHebrewTheButtonAndTitlesReadRightToLeft) {
    speak("he");
    auto home = showHome(R"({"id": "s", "sectionType": "shelf", "sectionData": {}},
                            {"id": "l", "sectionType": "store", "sectionData": {}})");
    home->databaseReady();
    settle(3);
    EXPECT_EQ(home->goShoppingView->titleForState(ui::controlStateNormal).value_or(""), "לקניות");
    EXPECT_EQ(home->goShoppingView->titleLabel().text(), "לקניות");
    auto& shelf = cellOf<ShelfPromoCell>(*home, 0);
    EXPECT_EQ(shelf.topLabel->textAlignment(), ui::TextAlignment::right);
    auto& store = cellOf<LocationCell>(*home, 1);
    EXPECT_EQ(store.headerLabel->textAlignment(), ui::TextAlignment::right);
}

// The video banner's mute button keeps to the corner away from where the cover's words start:
// bottom right in English, bottom left in Hebrew.
TEST_F(HomePageScreenTest, TheVideoBannersMuteButtonSitsInTheReadersTrailingCorner) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto home = showHome(R"({"id": "v", "sectionType": "video_banners", "sectionData": {"data": [{"video_id": "v1"}]}})");
        settle(0.5);
        auto& cell = cellOf<ContentPlayCell>(*home, 0);
        const auto frame = cell.muteButton->frame();
        const auto width = cell.contentView()->bounds().width();
        ASSERT_GT(width, 100);
        EXPECT_EQ(frame.maxY(), cell.contentView()->bounds().height() - 10);
        EXPECT_EQ(frame.minX(), std::string(language) == "he" ? 10 : width - frame.width() - 10);
    }
}

// The "Popular now" strip fills its cell with the category's products in both languages (the
// right-to-left strip is mirrored by a transform); tiles whose pictures cannot be loaded show
// the theme's picture for that, never the error image.
TEST_F(HomePageScreenTest, ThePopularStripShowsItsProductsInEitherLanguage) {
    // As start-up wires it.
    PlatformHooks::setThemeImageProvider(
        [](std::string_view key) { return ResourceManager::shared().UIImageBy(key, true); });
    catalog_generator::CatalogSpec spec;
    spec.products = 60;
    const auto file = makeTempDir("catalogue") / "catalogue.kdb";
    test::writeSharedCatalogue(spec, file);
    Manager::platformRealmConfigurator(file);
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto home = showHome(R"({"id": "s", "sectionType": "shelf",
                                 "sectionData": {"data": [{"content": "kartova://shelf?category=c1-1"}]}})");
        settle(1);
        auto& cell = cellOf<ShelfPromoCell>(*home, 0);
        auto& strip = *cell.shelfView;
        EXPECT_DOUBLE_EQ(strip.bounds().size.width, cell.bounds().size.width);
        EXPECT_GT(strip.bounds().size.height, 0);
        EXPECT_NE(cell.productNameLabel->text(), "");
        const auto tiles = strip.visibleProductViews();
        ASSERT_FALSE(tiles.empty());
        int onScreen = 0;
        for (const auto& tile : tiles) {
            if (tile->isHidden() || !tile->frame().intersects(strip.bounds())) continue;
            ++onScreen;
            const auto picture = tile->imageView->image();
            ASSERT_NE(picture, nullptr);
            EXPECT_GT(picture->pixelWidth(), 1) << "the error image";
        }
        EXPECT_GE(onScreen, 2);
    }
}

TEST_F(HomePageScreenTest, TheStoreCardAsksForLocationAccessUntilItIsGranted) {
    location::LocationManager::setAuthorizationStatus(location::AuthorizationStatus::denied);
    auto home = showHome(R"({"id": "l", "sectionType": "store", "sectionData": {}})");
    auto& card = cellOf<LocationCell>(*home, 0);
    EXPECT_EQ(card.shopName->text(), ResourceManager::shared().LocalizedStringBy("HomePage.Cells.Location.NearestStoreLabel"));
    EXPECT_EQ(card.shopAddress->text(), ResourceManager::shared().LocalizedStringBy("HomePage.Cells.Location.AllowAccess"));
    EXPECT_EQ(card.snapShotImageView->frame().width(), 0);
    EXPECT_EQ(card.shopName->frame().width() + 28, card.bounds().width());
    // Granted, without any store near or far: the card keeps what it shows.
    location::LocationManager::setAuthorizationStatus(location::AuthorizationStatus::authorizedWhenInUse);
    settle();
    EXPECT_FALSE(card.nearestShop);
    EXPECT_EQ(card.snapShotImageView->frame().width(), card.bounds().width() / 2);
    EXPECT_EQ(LocationCell::getCity(Json::parse(R"({"street": "Dam 1", "city": "Amsterdam"})")), "Amsterdam");
    EXPECT_EQ(LocationCell::getCity(Json::parse(R"({"street": "Dam 1"})")), " ");
    EXPECT_EQ(LocationCell::getCity(Json::parse(R"("Amsterdam")")), " ");
}

TEST_F(HomePageScreenTest, TheScrollHintEndsForGoodOnceTheListScrolls) {
    auto home = showHome(R"({"id": "1", "sectionType": "orders", "sectionData": {}},
                            {"id": "2", "sectionType": "orders", "sectionData": {}})");
    ASSERT_TRUE(home->scrollIndicatorView);
    EXPECT_FALSE(home->scrollIndicatorView->isHidden());
    home->collectionView->setContentOffset({0, home->collectionView->frame().width() / 2 - 1});
    settle();
    EXPECT_FALSE(home->scrollIndicatorView->isHidden());
    home->collectionView->setContentOffset({0, home->collectionView->frame().width() / 2 + 1});
    settle();
    EXPECT_TRUE(home->scrollIndicatorView->isHidden());
    EXPECT_TRUE(Manager::defaultsGetBool(HomePageController::kScrollIndicatorShowedKey, DataStorageIdentificators::data, false));
    auto again = show(std::make_shared<HomePageController>(), Container::navigation);
    settle();
    EXPECT_FALSE(again->scrollIndicatorView);
}

// The hint's arrows stand over the page's white wherever the list leaves it bare: drawn, they
// must stand out from it, not be a white chevron only its faint shadow shows.
TEST_F(HomePageScreenTest, TheScrollHintsArrowsShowOnThePagesWhite) {
    auto home = showHome(R"({"id": "1", "sectionType": "orders", "sectionData": {}},
                            {"id": "2", "sectionType": "orders", "sectionData": {}})");
    ASSERT_TRUE(home->scrollIndicatorView);
    const auto luminance = [](const ui::Color& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
    };
    const double page = luminance(home->view().backgroundColor().value_or(ui::Color::white()));
    ASSERT_EQ(home->scrollIndicatorView->subviews().size(), 2u);
    for (const auto& view : home->scrollIndicatorView->subviews()) {
        const auto* arrow = dynamic_cast<const ui::ImageView*>(view.get());
        ASSERT_TRUE(arrow && arrow->image());
        const auto& image = *arrow->image();
        // The arrow's own ink: its most contrasting opaque pixel against the page.
        double best = 1;
        for (int y = 0; y < image.pixelHeight(); ++y) {
            for (int x = 0; x < image.pixelWidth(); ++x) {
                const auto pixel = image.pixel(x, y);
                if (pixel.alpha < 0.9) continue;
                const double ink = luminance(pixel);
                best = std::max(best, (std::max(ink, page) + 0.05) / (std::min(ink, page) + 0.05));
            }
        }
        EXPECT_GE(best, 3.0);
    }
}

// Without a retailer's greeting the page's first row still greets: the plain welcome, read from
// the reader's side, not an empty band under the bar.
TEST_F(HomePageScreenTest, TheGreetingRowWelcomesTheShopperInEitherLanguage) {
    for (const auto& [language, text, alignment] :
         {std::tuple{"en", "Welcome to Brenmoor", ui::TextAlignment::left},
          std::tuple{"he", "\u05D1\u05E8\u05D5\u05DB\u05D9\u05DD \u05D4\u05D1\u05D0\u05D9\u05DD "
                           "\u05DC\u05D1\u05E8\u05E0\u05DE\u05D5\u05E8",
                     ui::TextAlignment::right}}) {
        SCOPED_TRACE(language);
        speak(language);
        auto home = showHome(R"({"id": "1", "sectionType": "welcome_message", "sectionData": {}},
                                {"id": "2", "sectionType": "share", "sectionData": {}})");
        auto& cell = cellOf<KovaGreetingsCell>(*home, 0);
        ASSERT_TRUE(cell.welcomeLabel);
        EXPECT_EQ(cell.welcomeLabel->text(), text);
        EXPECT_EQ(cell.welcomeLabel->textAlignment(), alignment);
        EXPECT_TRUE(cell.bounds().contains(cell.welcomeLabel->frame().center()));
    }
}

// Scrolled to its end, the list shows its last cell whole above the scroll hint, which stays
// over the list's own room below it, and both clear of the button.
TEST_F(HomePageScreenTest, TheListsLastCellEndsAboveTheScrollHint) {
    auto home = showHome(R"({"id": "1", "sectionType": "banners", "sectionData": {}},
                            {"id": "2", "sectionType": "share", "sectionData": {}},
                            {"id": "3", "sectionType": "store", "sectionData": {}},
                            {"id": "4", "sectionType": "external_url", "sectionData": {}})");
    ASSERT_TRUE(home->scrollIndicatorView);
    auto& list = *home->collectionView;
    list.setContentOffset(list.maximumContentOffset());
    list.layoutIfNeeded();
    auto* last = list.cellForItem(ui::IndexPath(0, 3));
    ASSERT_TRUE(last);
    const auto cell = last->convertRectTo(last->bounds(), &home->view());
    const auto hint = home->scrollIndicatorView->frame();
    const auto button = home->goShoppingView->frame();
    EXPECT_EQ(list.convertRectTo(list.bounds(), &home->view()).maxY(), button.minY());
    EXPECT_LE(cell.maxY(), hint.minY() - 16);
    EXPECT_LE(hint.maxY(), button.minY() - 16);
}

TEST_F(HomePageScreenTest, TheBestSellerStripSnapsAnItemToTheCentre) {
    auto strip = ui::View::make<BestSellerCell>();
    strip->setFrame(ui::Rect{0, 0, 300, 100});
    strip->dataless = true;
    for (int i = 0; i < 8; ++i) strip->bestSellerDataLess.push_back({Json{{"link", "l" + std::to_string(i)}}, nullptr});
    strip->itemHeight = 100;
    strip->layoutIfNeeded();
    strip->collectionView->reloadData();
    strip->collectionView->layoutIfNeeded();
    struct Case {
        double targetX;
        double velocity;
        double offset;
    };
    // Items are 300 wide with 20 between them: item n is centred at n * 320.
    const std::vector<Case> cases = {{650, 0.2, 960}, {650, 0.9, 640}, {650, -0.9, 640}, {10, 0, 320}, {960 + 10, 0.45, 1280}};
    for (const auto& c : cases) {
        ui::Point target{c.targetX, 50};
        strip->scrollViewWillEndDragging(*strip->collectionView, ui::Point{c.velocity, 0}, target);
        EXPECT_DOUBLE_EQ(target.x, c.offset) << c.targetX << " " << c.velocity;
        EXPECT_EQ(target.y, 50);
    }
    // An empty endless strip reports no items.
    strip->bestSellerDataLess.clear();
    strip->isInfiniteScroll = true;
    EXPECT_EQ(strip->numberOfItemsInSection(*strip->collectionView, 0), 0);
}

TEST_F(HomePageScreenTest, HeaderPagesTakeTheirPictureRatio) {
    struct Case {
        const char* ratio;
        double multiplier;
    };
    for (const auto& c : std::vector<Case>{{"16:9", 0.5625}, {"x:9", 9}, {"169", 1}, {"0:9", 1}}) {
        auto page = ui::View::make<HeaderPromoInnerCell>();
        page->setFrame(ui::Rect{0, 0, 300, 200});
        page->changeImageSizeForAspectRatio(c.ratio);
        EXPECT_DOUBLE_EQ(page->imageHeightMultiplier, c.multiplier) << c.ratio;
    }
    // Before the catalogue is ready a tap shows the loading veil instead of a report.
    catalogueReady(false);
    auto header = ui::View::make<HeaderPromoCell>();
    header->setFrame(ui::Rect{0, 0, 375, 200});
    header->fill({std::make_shared<SectionData>()}, "header", false);
    header->didSelectItemAt(*header->collectionView, ui::IndexPath(0, 0));
    EXPECT_TRUE(header->loadingView);
}

}  // namespace
}  // namespace kartova::test

namespace kartova::test {
namespace {

/// An event manager that keeps the strip reports it is told of.
class HomeStripEvents : public KovaEventManager {
public:
    void bannerClick(const Json& data) override { clicks.push_back(data); }
    void bannerSwipe(const Json& data) override { swipes.push_back(data); }
    std::vector<Json> clicks;
    std::vector<Json> swipes;
};

class HomeStripEventsLayer : public DefaultCustomizationLayer {
public:
    class Slot : public EventCustomizationLayerProtocol {
    public:
        explicit Slot(std::shared_ptr<HomeStripEvents> made) : events(std::move(made)) {}
        std::string getPrefixForUserId() const override { return {}; }
        std::shared_ptr<KovaEventManager> getCustomEventManager() const override { return events; }
        std::shared_ptr<HomeStripEvents> events;
    };
    HomeStripEventsLayer() { eventMangerCustomizationLayer_ = std::make_shared<Slot>(events); }
    std::shared_ptr<HomeStripEvents> events = std::make_shared<HomeStripEvents>();
};

class HomeStripEventsTest : public BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        layer = std::make_shared<HomeStripEventsLayer>();
        CustomizationLayer::set(layer);
        ASSERT_EQ(KovaEventManager::current(), layer->events);
        ready(true);
    }
    void ready(bool prepared) {
        layer->dataBaseManager()->dbState =
            prepared ? DefaultDataBaseManager::DataBaseState::prepared : DefaultDataBaseManager::DataBaseState::loadingDB;
    }
    std::shared_ptr<HomeStripEventsLayer> layer;
};

// A header page tap reports the strip type and the tapped page's own link (empty without one);
// a drag stops the carousel and reports one swipe; before the catalogue is ready a tap only
// shows the loading veil.
TEST_F(HomeStripEventsTest, HeaderPagesReportTapsAndSwipes) {
    auto header = ui::View::make<HeaderPromoCell>();
    header->setFrame(ui::Rect{0, 0, 375, 200});
    auto linked = std::make_shared<SectionData>();
    linked->link = "kartova://shelf?category=c1-1";
    header->fill({linked, std::make_shared<SectionData>()}, "header", true);
    header->layoutIfNeeded();
    header->didSelectItemAt(*header->collectionView, ui::IndexPath(0, 0));
    header->didSelectItemAt(*header->collectionView, ui::IndexPath(3, 0));  // the second page again
    ASSERT_EQ(layer->events->clicks.size(), 2u);
    EXPECT_EQ(layer->events->clicks[0], (Json{{"strip_type", "header"}, {"destination_link", "kartova://shelf?category=c1-1"}}));
    EXPECT_EQ(layer->events->clicks[1], (Json{{"strip_type", "header"}, {"destination_link", ""}}));
    EXPECT_FALSE(header->loadingView);

    header->scrollViewWillBeginDragging(*header->collectionView);
    EXPECT_FALSE(header->isTimerRunning());
    ASSERT_EQ(layer->events->swipes.size(), 1u);
    EXPECT_EQ(layer->events->swipes[0], (Json{{"strip_type", "header"}}));

    ready(false);
    header->didSelectItemAt(*header->collectionView, ui::IndexPath(0, 0));
    EXPECT_EQ(layer->events->clicks.size(), 2u);
    EXPECT_TRUE(header->loadingView);
}

// A best-seller item tap reports the strip type and the item's link; a drag reports a swipe.
TEST_F(HomeStripEventsTest, BestSellerItemsReportTapsAndSwipes) {
    auto strip = ui::View::make<BestSellerCell>();
    strip->setFrame(ui::Rect{0, 0, 300, 100});
    strip->bannerType = "carousel";
    strip->dataless = true;
    for (int i = 0; i < 3; ++i) strip->bestSellerDataLess.push_back({Json{{"link", "l" + std::to_string(i)}}, nullptr});
    strip->itemHeight = 100;
    strip->layoutIfNeeded();
    strip->collectionView->reloadData();
    strip->collectionView->layoutIfNeeded();
    strip->didSelectItemAt(*strip->collectionView, ui::IndexPath(0, 0));
    ASSERT_EQ(layer->events->clicks.size(), 1u);
    EXPECT_EQ(layer->events->clicks[0], (Json{{"strip_type", "carousel"}, {"destination_link", "l0"}}));
    strip->scrollViewWillBeginDragging(*strip->collectionView);
    ASSERT_EQ(layer->events->swipes.size(), 1u);
    EXPECT_EQ(layer->events->swipes[0], (Json{{"strip_type", "carousel"}}));

    ready(false);
    strip->didSelectItemAt(*strip->collectionView, ui::IndexPath(0, 0));
    EXPECT_EQ(layer->events->clicks.size(), 1u);
    EXPECT_TRUE(strip->loadingView);
}

}  // namespace
}  // namespace kartova::test

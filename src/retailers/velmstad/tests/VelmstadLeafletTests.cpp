// The Velmstad leaflet: its shop links turned into the shelf's own navigation, the page and
// zoom it comes back to, and the leaflet page of the rich content pager over the shelf.
#include "kartova/shelf/tests/ShelfCatalogueEdits.hpp"
#include "kartova/shelf/tests/ShelfScreenTest.hpp"

#include "kartova/common/ScreenStates.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/KartovaService.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/richcontent/RichContentViewController.hpp"
#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "retailers/velmstad/VelmstadCustomizationLayer.hpp"
#include "retailers/velmstad/leaflet/FolderWebView.hpp"
#include "retailers/velmstad/leaflet/VelmstadRichContentView.hpp"

#include "CatalogGenerator.hpp"
#include "support/SharedCatalogue.hpp"
#include "demobackend/DemoBackend.hpp"
#include "demobackend/TestBackend.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/ScrollView.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kartova::test {
namespace {

constexpr const char* kRoot = "https://leaflet.velmstadmedia.example/";
constexpr const char* kPage3 = "https://leaflet.velmstadmedia.example/page/3";
constexpr const char* kReadTransform = "$('.current').find('.content').css('transform')";
constexpr const char* kZoom = "matrix(2, 0, 0, 2, -40, -10)";

class VelmstadLeafletTest : public ShelfScreenTest {
protected:
    /// The leaflet view shows `url` as the site serves it.
    static void open(FolderWebView& view, const std::string& url, int page) {
        web::URLRequest request;
        request.url = url;
        view.load(request);
        if (!view.isLoading()) return;
        view.commitNavigation(demo::velmstadLeafletPageHTML(page));
        view.finishNavigation();
    }
    static long countOf(const web::WebView& view, const std::string& script) {
        return std::count(view.evaluatedScripts().begin(), view.evaluatedScripts().end(), script);
    }
};

TEST_F(VelmstadLeafletTest, ShopLinksOpenOnTheShelfAndNeverLoadInTheLeaflet) {
    auto made = std::make_shared<ShelfViewController>();
    made->alreadySet = true;
    made->dataManager.setProducts(made->createShelfProvider(ShelfProviderType::Category,
                                                            std::vector<std::string>{"100010", "100011", "100012"}),
                                  false);
    const auto shelf = show(made, Container::navigation);
    settle();
    ASSERT_TRUE(KartovaService::main().pushDelegate());
    auto leaflet = ui::View::make<FolderWebView>(ui::Rect{0, 0, 375, 600});
    open(*leaflet, kRoot, 1);
    // The leaflet hands the shelf the first two pieces of a promotion page's path, and the shelf
    // finds the promotion whose link holds them; the other one holds a later part of the path.
    catalogueUpsert("Promotion", {{"promotionId", "weekly"},
                                  {"promotionLink", "https://shop.velmstad.example/a/weekly"},
                                  {"promotionDescription", "Weekly offers"}});
    catalogueUpsert("Promotion", {{"promotionId", "offers-more"},
                                  {"promotionLink", "https://shop.velmstad.example/weekly/offers/more"},
                                  {"promotionDescription", "More offers"}});

    struct Case {
        const char* link;
        bool loads;
        const char* centred;       // the product the shelf then shows, when one
        const char* searchedFor;   // the search the shelf then runs, when one
        const char* promotion = nullptr;  // the promotion the shelf then shows, by its title
    };
    const std::vector<Case> cases{
        {"https://shop.velmstad.example/p/100003?ref=leaflet", false, "100003", nullptr},
        {"http://shop.velmstad.example/p/100007", false, "100007", nullptr},
        {"https://shop.velmstad.example/p/999999", false, "100007", nullptr},  // not in the catalogue: nothing
        {"https://shop.velmstad.example/search?text=pitta+bread", false, nullptr, "pitta bread"},
        {"https://shop.velmstad.example/a/weekly/offers/more?ref=leaflet", false, nullptr, nullptr, "Weekly offers"},
        {"https://www.example.org/recipes", true, nullptr, nullptr},
        {"about:blank", false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        web::URLRequest request;
        request.url = c.link;
        EXPECT_EQ(leaflet->shouldStartLoad(request), c.loads);
        settle();
        if (c.centred) {
            EXPECT_EQ(shelf->getCentralProductID(), c.centred);
        }
        if (c.searchedFor) {
            // The search runs on the query thread; the shelf shows its result when it is done.
            EXPECT_TRUE(runUntil([&] {
                drain();
                const auto provider = shelf->dataManager.shelfProvider();
                return provider && provider->type == ShelfProviderType::Search && provider->searchText == c.searchedFor;
            }, 10));
        }
        if (c.promotion) {
            // The promotion's products come from the query thread under the promotion's title.
            EXPECT_TRUE(runUntil([&] {
                drain();
                const auto provider = shelf->dataManager.shelfProvider();
                return provider && provider->type == ShelfProviderType::Promotion && provider->title == c.promotion;
            }, 10));
            EXPECT_EQ(shelf->titleLabel->text(), c.promotion);
        }
    }
    // The shop writes search texts percent-escaped, Hebrew ones too.
    EXPECT_EQ(FolderWebView::searchTextOfLink("https://shop.velmstad.example/search?text=%D7%9C%D7%97%D7%9D+%D7%98%D7%A8%D7%99"),
              "\u05DC\u05D7\u05DD \u05D8\u05E8\u05D9");
    EXPECT_EQ(FolderWebView::searchTextOfLink("https://shop.velmstad.example/search?text=a%2Bb+c"), "a+b c");
    EXPECT_EQ(FolderWebView::searchTextOfLink("https://shop.velmstad.example/search?text=100%"), "100%");
}

TEST_F(VelmstadLeafletTest, ReopeningTheLeafletLandsOnThePageSeenLastWithItsZoom) {
    {
        auto first = ui::View::make<FolderWebView>(ui::Rect{0, 0, 375, 600});
        open(*first, kRoot, 1);
        EXPECT_FALSE(first->loaded) << "the root does not count";
        open(*first, kPage3, 3);
        EXPECT_TRUE(first->loaded);
        first->setScriptResult(kReadTransform, std::string(kZoom));
        first->saveCurrentPageAndScroll();
    }
    EXPECT_EQ(VelmstadFolderManager::main().lastPageURL, kPage3);
    EXPECT_EQ(VelmstadFolderManager::main().offset, kZoom);

    auto again = ui::View::make<FolderWebView>(ui::Rect{0, 0, 375, 600});
    web::URLRequest root;
    root.url = kRoot;
    again->load(root);
    ASSERT_TRUE(again->isLoading());
    EXPECT_EQ(again->request()->url, kPage3) << "the root is refused for the page seen last";
    again->setScriptResult(kReadTransform, std::string("none"));
    again->commitNavigation(demo::velmstadLeafletPageHTML(3));
    again->finishNavigation();
    EXPECT_EQ(countOf(*again, std::string("$('.current').find('.content').css('transform', '") + kZoom + "')"), 1);

    // Asking again for the page shown only restores the zoom, 0.05 s later.
    web::URLRequest same;
    same.url = kPage3;
    EXPECT_FALSE(again->shouldStartLoad(same));
    advance(0.05);
    EXPECT_EQ(countOf(*again, std::string("$('.current').find('.content').css('transform', '") + kZoom + "')"), 2);
}

TEST_F(VelmstadLeafletTest, ZoomAttemptsStopAMinuteAfterThePageFailedToShowItsContent) {
    VelmstadFolderManager::main().offset = kZoom;
    auto view = ui::View::make<FolderWebView>(ui::Rect{0, 0, 375, 600});
    view->applySavedOffset();
    advance(30);
    const auto midway = countOf(*view, kReadTransform);
    EXPECT_NEAR(midway, 30 / 0.15, 3);
    advance(40);
    const auto after = countOf(*view, kReadTransform);
    EXPECT_NEAR(after, 60 / 0.15, 3);
    advance(10);
    EXPECT_EQ(countOf(*view, kReadTransform), after) << "no attempts after the minute";
    // A later finished load tries once and starts no new window.
    view->applySavedOffset();
    advance(5);
    EXPECT_EQ(countOf(*view, kReadTransform), after + 1);
}

class VelmstadPagesTest : public ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        openPages();
    }
    void openPages() {
        CustomizationLayer::set(std::make_shared<VelmstadCustomizationLayer>());
        addRichContent(1, "Winter soups", "https://content.brenmoor.example/articles/winter-soups.html", {"100020"});
        catalogueUpsert("Content", {{"contentId", 7},
                                    {"contentType", "magazine"},
                                    {"contentTitle", "This week's leaflet"},
                                    {"contentBodyUrl", kRoot},
                                    {"contentProducts", Json::array()}});
        ContentManager::main().loadedContent.reset();
        shelf = showShelf({"100010", "100011", "100012"});
        ASSERT_TRUE(shelf->richContentVC);
    }
    /// The leaflet's page, opened at partial height.
    std::shared_ptr<VelmstadRichContentView> leafletPage() {
        shelf->showHideRichContent(false, 0, false, true, false);
        settle();
        auto& pager = *shelf->richContentVC->viewPager;
        // Sorted by type: the article, then the leaflet.
        pager.scrollView->setContentOffset({pager.scrollView->bounds().size.width * 2, 0});
        pager.scrollViewDidEndDecelerating(*pager.scrollView);
        settle();
        return std::dynamic_pointer_cast<VelmstadRichContentView>(shelf->richContentVC->getCurrentRichContentView());
    }
    std::shared_ptr<ShelfViewController> shelf;
};

// The cover's texts stand on the reading side: 16 points in from the left in English, from the
// right in Hebrew, as on the home page's banners.
class VelmstadLeafletCoverTest : public VelmstadPagesTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        speak(GetParam());
        openPages();
    }
};

TEST_P(VelmstadLeafletCoverTest, TheCoversTextsStandOnTheReadingSide) {
    const auto page = leafletPage();
    ASSERT_TRUE(page);
    ASSERT_FALSE(page->folderOverlayInfoView->isHidden());
    const bool hebrew = std::string(GetParam()) == "he";
    const auto width = page->folderOverlayInfoView->bounds().width();
    const auto& labels = page->folderOverlayInfoView->subviews();
    ASSERT_EQ(labels.size(), 3u);
    for (const auto& view : labels) {
        const auto label = std::dynamic_pointer_cast<ui::Label>(view);
        ASSERT_TRUE(label);
        SCOPED_TRACE(label->text());
        EXPECT_FALSE(label->text().empty());
        const auto frame = label->frame();
        if (hebrew) {
            EXPECT_DOUBLE_EQ(frame.maxX(), width - 16);
        } else {
            EXPECT_DOUBLE_EQ(frame.minX(), 16);
        }
    }
    png(std::string("velmstad-leaflet-cover-") + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Languages, VelmstadLeafletCoverTest, ::testing::Values("en", "he"));

TEST_F(VelmstadPagesTest, TheLeafletPageShowsItsCoverAtPartialHeightAndTheLeafletFullSize) {
    const auto page = leafletPage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->object);
    EXPECT_EQ(page->object->contentType(), "magazine");
    EXPECT_TRUE(std::dynamic_pointer_cast<FolderWebView>(page->bottomWebView)) << "a leaflet page has the leaflet view";
    EXPECT_FALSE(page->imageView->isHidden());
    EXPECT_FALSE(page->folderOverlayInfoView->isHidden());
    EXPECT_FALSE(page->closeFolderButton->isHidden());
    for (const auto& label : page->folderOverlayInfoView->subviews()) {
        EXPECT_DOUBLE_EQ(label->frame().size.width, 0.6 * page->folderOverlayInfoView->frame().size.width - 32);
    }
    png("velmstad-leaflet-partial");

    shelf->openFullSize();
    settle();
    ASSERT_EQ(shelf->currentState(), ShelfViewControllerState::richContentFullViewState);
    EXPECT_TRUE(page->imageView->isHidden());
    EXPECT_TRUE(page->folderOverlayInfoView->isHidden());
    EXPECT_FALSE(page->closeFolderButton->isHidden());
    EXPECT_EQ(page->bottomWebView->request()->url, kRoot);

    // The close-leaflet button takes the shelf back from full size and closes the pages.
    page->closeFolderButton->sendActionsForControlEvents(ui::touchUpInside);
    settle();
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::normalState);

    // The same page reused for the article gets a plain web view again.
    page->setData(*Manager::DBGetRichContentByID(1), false);
    EXPECT_FALSE(std::dynamic_pointer_cast<FolderWebView>(page->bottomWebView));
    EXPECT_TRUE(page->closeFolderButton->isHidden());
}

// The generated catalogue's leaflet, served by the demo backend: its page opens the leaflet from
// the backend's address, and the leaflet comes back to the page seen last there too.
class VelmstadGeneratedLeafletTest : public ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        Constants::setURL_API(backend->apiURL());
        catalog_generator::CatalogSpec spec;
        spec.products = 200;
        spec.richContents = true;
        spec.leaflet = true;
        test::writeSharedCatalogue(spec, root() / "leaflet-catalogue.kdb");
        Manager::platformRealmConfigurator(root() / "leaflet-catalogue.kdb");
        CustomizationLayer::set(std::make_shared<VelmstadCustomizationLayer>());
        ContentManager::main().loadedContent.reset();
    }
    demo::TestBackend backend;
};

TEST_F(VelmstadGeneratedLeafletTest, TheLeafletPageOpensTheBackendsLeafletAndRemembersThePageSeenThere) {
    auto shelf = showShelf({"100010", "100011", "100012"});
    ASSERT_TRUE(shelf->richContentVC);
    shelf->showHideRichContent(false, 0, false, true, false);
    settle();
    const auto& contents = ContentManager::main().loadedContent;
    ASSERT_TRUE(contents);
    std::optional<std::size_t> leafletIndex;
    for (std::size_t i = 0; i < contents->count(); ++i) {
        if ((*contents)[i].contentType() == "magazine") leafletIndex = i;
    }
    ASSERT_TRUE(leafletIndex) << "the generated catalogue carries the leaflet";
    shelf->richContentVC->richContentScrollToIndex(static_cast<int>(*leafletIndex) + 1);
    settle(1);
    const auto page = std::dynamic_pointer_cast<VelmstadRichContentView>(shelf->richContentVC->getCurrentRichContentView());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->object);
    ASSERT_EQ(page->object->contentType(), "magazine");
    EXPECT_FALSE(page->folderOverlayInfoView->isHidden());
    const auto folder = std::dynamic_pointer_cast<FolderWebView>(page->bottomWebView);
    ASSERT_TRUE(folder);
    const std::string leaflet = page->object->contentBodyUrl();
    EXPECT_TRUE(leaflet.starts_with("http://127.0.0.1:") && leaflet.ends_with("/leaflet/")) << leaflet;
    EXPECT_EQ(folder->leafletRoot, leaflet);

    shelf->openFullSize();
    settle();
    ASSERT_TRUE(folder->request());
    EXPECT_EQ(folder->request()->url, leaflet);
    struct Case {
        std::string address;
        bool root, ofTheLeaflet;
    };
    const std::string origin = leaflet.substr(0, leaflet.size() - std::string("/leaflet/").size());
    for (const auto& c : {Case{leaflet, true, true}, Case{origin + "/leaflet", true, true},
                          Case{origin + "/leaflet/page/3", false, true}, Case{origin + "/leaflets/page/3", false, false},
                          Case{origin + "/content/articles/winter-soups.html", false, false},
                          Case{kRoot, true, true}, Case{kPage3, false, true}}) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(folder->isLeafletRoot(c.address), c.root);
        EXPECT_EQ(folder->isLeafletAddress(c.address), c.ofTheLeaflet);
    }
    // The backend's pages as the shopper turns them: the first page does not count, the third
    // is remembered, and the leaflet opened again lands on it.
    const auto serve = [](FolderWebView& view, int number) {
        view.commitNavigation(demo::velmstadLeafletPageHTML(number));
        view.finishNavigation();
    };
    serve(*folder, 1);
    EXPECT_FALSE(folder->loaded);
    web::URLRequest third;
    third.url = origin + "/leaflet/page/3";
    folder->load(third);
    ASSERT_TRUE(folder->isLoading());
    serve(*folder, 3);
    EXPECT_TRUE(folder->loaded);
    folder->saveCurrentPageAndScroll();
    EXPECT_EQ(VelmstadFolderManager::main().lastPageURL, *third.url);
    auto again = ui::View::make<FolderWebView>(ui::Rect{0, 0, 375, 600});
    again->leafletRoot = leaflet;
    web::URLRequest first;
    first.url = leaflet;
    again->load(first);
    ASSERT_TRUE(again->isLoading());
    EXPECT_EQ(again->request()->url, third.url) << "the leaflet's first page is refused for the page seen last";
}

}  // namespace
}  // namespace kartova::test

// The rich content pages over the running shelf: the pager's numbering and its pool of three
// pages, the wrap jump, swipe reports and the direction it names in each language, the empty
// state, the top bar's voice look-up, likes, back states and microphone/share switch, the
// article's link rule and height, and the video's product follower on the clock.
#include "kartova/shelf/tests/ShelfCatalogueEdits.hpp"
#include "kartova/shelf/tests/ShelfScreenTest.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/tests/AnalyticsTestSupport.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/richcontent/PageScrollView.hpp"
#include "kartova/richcontent/RichContentEmptyView.hpp"
#include "kartova/richcontent/RichContentTopView.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/util/Utilities.hpp"
#include "kartova/richcontent/RichContentViewController.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/shelfparts/BackButtonManager.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "foundation/NotificationCenter.hpp"
#include "ui/images/Image.hpp"

#include "CatalogGenerator.hpp"
#include "demobackend/DemoBackend.hpp"
#include "speech/AudioSession.hpp"
#include "speech/SpeechRecognizer.hpp"
#include "speech/AudioEngine.hpp"
#include "ui/controls/ActivityIndicatorView.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/controls/PageControl.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/app/Window.hpp"
#include "ui/testkit/Finders.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/Bidi.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/ScrollView.hpp"
#include "web/PlayerEngine.hpp"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <utility>
#include <cstdint>
#include <string>
#include <vector>

namespace kartova::test {
namespace {

using RS = ShelfViewControllerState;

/// A shoppable video of `products`; `marks` are (second, product id) of its first video.
void addVideoContent(std::int64_t id, const std::string& title, const std::vector<std::string>& products,
                     const std::vector<std::pair<int, std::string>>& marks) {
    Json entries = Json::array();
    std::int64_t order = 0;
    for (const auto& product : products) {
        entries.push_back({{"contentProductId", id * 100 + order}, {"contentProduct", {{"productId", product}}},
                           {"contentProductOrder", order}});
        ++order;
    }
    Json videoMarks = Json::array();
    for (const auto& [second, product] : marks) {
        videoMarks.push_back({{"videoProductId", id * 1000 + second}, {"product", {{"productId", product}}},
                              {"productTime", second}});
    }
    catalogueUpsert("Content", {{"contentId", id},
                                {"contentType", "video"},
                                {"contentTitle", title},
                                {"contentBodyUrl", ""},
                                {"contentProducts", entries},
                                {"contentVideos", Json::array({{{"videoId", "Kt5mBrk7Qx0"}, {"videoProducts", videoMarks}}})}});
    ContentManager::main().loadedContent.reset();
}

class RichContentPagesTest : public ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        addRichContent(1, "Winter soups", "https://content.brenmoor.example/articles/winter-soups.html", {"100020", "100021"});
        addRichContent(2, "Quick picks", "", {"100011", "100030"});
        addRichContent(3, "Breakfast ideas", "https://content.brenmoor.example/articles/breakfast-ideas.html", {"100040"});
        shelf = showShelf({"100010", "100011", "100012"});
        ASSERT_TRUE(shelf->richContentVC);
    }

    RichContentViewController& pages() { return *shelf->richContentVC; }
    InfinitePageScrollView& pager() { return *pages().viewPager; }

    void openPanel() {
        shelf->showHideRichContent(false, 0, false, true, false);
        settle();
        ASSERT_EQ(shelf->currentState(), RS::richContentViewState);
    }
    /// The pager's offset at page `page`, as a drag leaves it.
    void dragTo(int page) {
        pager().scrollView->setContentOffset({pager().scrollView->bounds().size.width * page, 0});
        drain();
    }
    /// A swipe that decelerates onto page `page`.
    void swipeTo(int page) {
        dragTo(page);
        pager().scrollViewDidEndDecelerating(*pager().scrollView);
        settle();
    }
    std::string shownTitle() { return pages().topBar->titleLabel->text(); }
    static std::int64_t idOn(const std::shared_ptr<ui::View>& view) {
        const auto page = std::dynamic_pointer_cast<RichContentView>(view);
        return page && page->object ? page->object->contentId() : -1;
    }

    std::shared_ptr<ShelfViewController> shelf;
};

TEST_F(RichContentPagesTest, PagesNumberTheContentsWithARepeatAtEachEndFromAPoolOfThree) {
    // Contents 1...n are on the catalogue; page 0 repeats the last, page n + 1 the first.
    for (const int n : {1, 2, 5}) {
        SCOPED_TRACE(n);
        ContentManager::main().loadedContent.reset();
        auto catalogue = db::Database::open();
        catalogue->write([&] { catalogue->deleteAll("Content"); });
        for (int id = 1; id <= n; ++id) addRichContent(id, "Content " + std::to_string(id), "", {"100020"});
        pages().reloadContentAndScroll(std::nullopt);
        settle();
        ASSERT_EQ(pager().numberOfItems, n + 2);
        ASSERT_EQ(pages().vcArray.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(pages().vcArray[static_cast<std::size_t>(i)]->tag(), 1000 + i);
        // The trailing repeat, the leading one, then the contents' own pages.
        std::vector<int> order{n + 1, 0};
        for (int page = 1; page <= n; ++page) order.push_back(page);
        for (const int page : order) {
            SCOPED_TRACE(page);
            dragTo(page);
            const int expected = page == 0 ? n : page == n + 1 ? 1 : page;
            const auto& slot = pager().itemViews.at(page % 3);
            EXPECT_EQ(slot, pages().vcArray[static_cast<std::size_t>(page % 3)]) << "page p is pool element p mod 3";
            EXPECT_EQ(idOn(slot), expected);
            EXPECT_EQ(ContentManager::main().focusedContent->contentId(), expected);
        }
    }
}

TEST_F(RichContentPagesTest, ASwipeOntoARepeatPageJumpsToThePageItCopies) {
    openPanel();
    swipeTo(4);  // the repeat of the first content
    EXPECT_EQ(pager().currentPosition, 1);
    EXPECT_DOUBLE_EQ(pager().scrollView->contentOffset().x, pager().scrollView->bounds().size.width);
    EXPECT_EQ(shownTitle(), "Winter soups");

    swipeTo(0);  // the repeat of the last content
    EXPECT_EQ(pager().currentPosition, 3);
    EXPECT_DOUBLE_EQ(pager().scrollView->contentOffset().x, 3 * pager().scrollView->bounds().size.width);
    EXPECT_EQ(shownTitle(), "Breakfast ideas");
    // The shelf shows the centred content's products.
    EXPECT_EQ(shelf->getCentralProductID(), "100040");
}

// Asked for a page outside its own numbering (the leading repeat, past the end), the pager stays
// where it is; a page of its own is centred at once with its content's title.
TEST_F(RichContentPagesTest, ScrollingToAPageOutsideTheNumberingLeavesThePagerWhereItIs) {
    openPanel();
    swipeTo(2);
    ASSERT_EQ(shownTitle(), "Quick picks");
    const double width = pager().scrollView->bounds().size.width;
    for (const int page : {0, -1, pager().numberOfItems + 1}) {
        SCOPED_TRACE(page);
        pager().scrollToPage(page, false);
        settle();
        EXPECT_EQ(pager().currentPosition, 2);
        EXPECT_EQ(pager().pageControl->currentPage(), 2);
        EXPECT_DOUBLE_EQ(pager().scrollView->contentOffset().x, 2 * width);
        EXPECT_EQ(shownTitle(), "Quick picks");
    }
    pager().scrollToPage(3, false);
    settle();
    EXPECT_EQ(pager().currentPosition, 3);
    EXPECT_EQ(pager().centerIndex, 3);
    EXPECT_DOUBLE_EQ(pager().scrollView->contentOffset().x, 3 * width);
    EXPECT_EQ(shownTitle(), "Breakfast ideas");
}

// A swipe reports the content it started on and the one centred as it lets go, once per swipe.
TEST_F(RichContentPagesTest, ASwipeReportsTheContentItLeftAndTheOneItReached) {
    auto recorder = std::make_shared<analyticstest::RecordingDelegate>();
    KovaEventManager::current()->setDelegate(recorder);
    openPanel();
    swipeTo(1);
    const auto swipes = [&] {
        std::vector<std::string> found;
        for (const auto& call : recorder->calls()) {
            if (call.rfind("typed content_swipe ", 0) == 0) found.push_back(call);
        }
        return found;
    };
    ASSERT_TRUE(swipes().empty());
    pager().scrollViewWillBeginDragging(*pager().scrollView);
    dragTo(2);
    pager().scrollViewWillBeginDecelerating(*pager().scrollView);
    pager().scrollViewDidEndDecelerating(*pager().scrollView);
    settle();
    ASSERT_EQ(swipes().size(), 1u);
    const auto params = Json::parse(swipes()[0].substr(std::string("typed content_swipe ").size()));
    EXPECT_EQ(params.value("focused_content_id", ""), "1");
    EXPECT_EQ(params.value("new_content_id", ""), "2");
}

// A swipe released while moving reports the content it left and the one centred as it lets go;
// a drag brought back and released at rest reports nothing.
TEST_F(RichContentPagesTest, OnlyASwipeThatGoesOnMovingIsReported) {
    auto recorder = std::make_shared<analyticstest::RecordingDelegate>();
    KovaEventManager::current()->setDelegate(recorder);
    openPanel();
    swipeTo(1);
    const auto swipes = [&] {
        std::vector<Json> found;
        for (const auto& call : recorder->calls()) {
            if (call.rfind("typed content_swipe ", 0) == 0) found.push_back(Json::parse(call.substr(20)));
        }
        return found;
    };
    // The panel shows the pager's top part above the shelf; the finger goes there.
    const auto middle = pager().convertPointTo({pager().bounds().size.width / 2, 60}, nullptr);
    ASSERT_EQ(window().hitTest(middle) != nullptr && window().hitTest(middle)->isDescendantOf(&pager()), true);

    // The strip follows the finger from the first move on, so coming back to that first point
    // brings the page back to where it was.
    auto finger = touch().down(middle);
    for (const double dx : {-30.0, -80.0, -120.0, -80.0, -30.0}) {
        touch().wait(ui::TouchDriver::kFrame);
        touch().move(finger, {middle.x + dx, middle.y});
    }
    touch().wait(0.3);
    ASSERT_DOUBLE_EQ(pager().scrollView->contentOffset().x, pager().scrollView->bounds().size.width);
    touch().up(finger);
    settle();
    EXPECT_TRUE(swipes().empty());
    EXPECT_EQ(pager().currentPosition, 1);

    // Released past the middle of the next page, still moving.
    touch().fling({middle.x + 150, middle.y}, {middle.x - 150, middle.y});
    settle();
    ASSERT_EQ(swipes().size(), 1u);
    EXPECT_EQ(swipes()[0].value("focused_content_id", ""), "1");
    EXPECT_EQ(swipes()[0].value("new_content_id", ""), "2");
    EXPECT_EQ(pager().currentPosition, 2);
    EXPECT_EQ(shownTitle(), "Quick picks");
}

/// Hears what a pager tells its data source of centre changes.
class CentreRecorder : public PageScrollViewDataSource {
public:
    int numberOfViews() override { return 3; }
    std::shared_ptr<ui::View> viewAtIndex(PageScrollView&, int, std::shared_ptr<ui::View> view) override {
        return view ? view : ui::View::make<ui::View>();
    }
    void didChangeCenter(int newCenter, ShelfScrollVector vector) override { centres.emplace_back(newCenter, vector); }
    void pauseVideos() override {}
    void tapForFullOpen() override {}
    std::vector<std::pair<int, ShelfScrollVector>> centres;
};

// Forward is towards the higher pages. The endless pager names the direction as the shopper
// reads: in Hebrew a move forward is from left to right. The plain pager never turns it round.
TEST_F(RichContentPagesTest, TheEndlessPagerTurnsTheDirectionRoundInHebrewThePlainOneDoesNot) {
    using V = ShelfScrollVector;
    struct Case {
        const char* language;
        bool endless;
        V forward;
        V backward;
    };
    for (const auto& c : {Case{"en", true, V::fromLeftToRight, V::fromRightToLeft},
                          Case{"he", true, V::fromRightToLeft, V::fromLeftToRight},
                          Case{"en", false, V::fromLeftToRight, V::fromRightToLeft},
                          Case{"he", false, V::fromLeftToRight, V::fromRightToLeft}}) {
        SCOPED_TRACE(std::string(c.language) + (c.endless ? " endless" : " plain"));
        speak(c.language);
        ASSERT_EQ(Utilities::isRTL(), std::string(c.language) == "he");
        const ui::Rect frame{0, 0, 300, 200};
        std::shared_ptr<PageScrollView> view = c.endless ? std::static_pointer_cast<PageScrollView>(ui::View::make<InfinitePageScrollView>(frame))
                                                         : ui::View::make<PageScrollView>(frame);
        auto source = std::make_shared<CentreRecorder>();
        view->dataSource = source;
        view->reloadData();
        view->layoutIfNeeded();
        drain();
        view->scrollView->setContentOffset({300, 0});
        drain();
        source->centres.clear();
        view->scrollView->setContentOffset({600, 0});
        view->scrollView->setContentOffset({300, 0});
        drain();
        ASSERT_GE(source->centres.size(), 2u);
        EXPECT_EQ(source->centres[0], std::make_pair(2, c.forward));
        EXPECT_EQ(source->centres[1], std::make_pair(1, c.backward));
        view->dataSource.reset();
    }
}

TEST_F(RichContentPagesTest, ACentredContentWithoutABodyHidesTheMaximiseButton) {
    openPanel();
    swipeTo(2);
    EXPECT_EQ(shownTitle(), "Quick picks");
    EXPECT_EQ(pages().topBar->titleLabel->alpha(), 1);
    EXPECT_EQ(pages().topBar->maximizeMinimizeButton->alpha(), 0);
    swipeTo(3);
    EXPECT_EQ(pages().topBar->maximizeMinimizeButton->alpha(), 1);
    // The centred page alone carries the automation identifier.
    for (const auto& page : pages().vcArray) {
        EXPECT_EQ(page->youtubePlayer->accessibilityIdentifier() == "currentRichContent_web",
                  page == pages().getCurrentRichContentView());
    }
}

TEST_F(RichContentPagesTest, NoContentsShowTheEmptyViewInPlaceOfThePager) {
    auto catalogue = db::Database::open();
    catalogue->write([&] { catalogue->deleteAll("Content"); });
    pages().reloadContentAndScroll(std::nullopt);
    settle();
    EXPECT_TRUE(pager().isHidden());
    EXPECT_FALSE(pages().emptyView->isHidden());
    EXPECT_EQ(pages().emptyView->titleLabel()->text(),
              ResourceManager::shared().LocalizedStringBy("Shelf.RichContent.EmptyView.EmptyTitleText"));
    EXPECT_EQ(pages().emptyView->mainStackView()->frame().size.width, RichContentEmptyView::widthTotal);
}

// ---- The top bar's voice look-up ---------------------------------------------------------------

TEST_F(RichContentPagesTest, ASpokenTitleTurnsToItsPageWithAToast) {
    speech::AudioSession::sharedInstance().setRecordPermission(speech::AudioSession::RecordPermission::granted);
    speech::SpeechRecognizer::setAuthorizationStatus(speech::SpeechAuthorizationStatus::authorized);
    openPanel();
    const auto& resources = ResourceManager::shared();
    struct Case {
        const char* heard;
        int page;
        std::string toast;
    };
    const std::vector<Case> cases{
        // Direction marks around the words, as recognisers of right-to-left languages add them.
        {"\u200Fbreakfast ideas\u200E", 3, resources.LocalizedStringBy("Shelf.RichContent.ToastDidFind") + " :\"breakfast ideas\""},
        {"\u200Fpancakes", 3, resources.LocalizedStringBy("Shelf.RichContent.ToastDidNotFind") + " \"\u200Fpancakes\""},
        {"winter soups", 1, resources.LocalizedStringBy("Shelf.RichContent.ToastDidFind") + " :\"winter soups\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heard);
        speech::Microphone::shared().speak(0.5, 0.5);
        speech::SpeechRecognizer::scriptUtterance({{{0.3, c.heard}}, std::nullopt});
        touch().tap(*pages().topBar->microphoneButton);
        advance(0.5);
        drain();
        EXPECT_EQ(pager().currentPosition, c.page);
        EXPECT_FALSE(ui::finders::allContainingText(pager(), c.toast).empty()) << ui::finders::describe(pager());
        advance(2.5);  // the recording ends in silence, the toast goes
        settle();
        EXPECT_FALSE(pages().topBar->microphoneButtonIsAnimating);
    }
}

// The like of a content is kept in the shopper's favourite contents: a second like takes it back,
// and the other contents are left as they were.
TEST_F(RichContentPagesTest, ALikeKeepsTheContentAmongTheFavouritesAndASecondOneTakesItBack) {
    openPanel();
    swipeTo(2);
    auto& bar = *pages().topBar;
    const auto liked = [] {
        std::vector<std::int64_t> ids;
        for (const std::int64_t id : {1, 2, 3}) {
            if (KartovaUser::isFavorite(id)) ids.push_back(id);
        }
        return ids;
    };
    ASSERT_TRUE(liked().empty());
    bar.likeUnlikeContent(2);
    EXPECT_EQ(liked(), std::vector<std::int64_t>{2});
    bar.likeUnlikeContent(3);
    EXPECT_EQ(liked(), (std::vector<std::int64_t>{2, 3}));
    bar.likeUnlikeContent(2);
    EXPECT_EQ(liked(), std::vector<std::int64_t>{3});
    // Centring another content reads its like again and changes none.
    swipeTo(3);
    EXPECT_EQ(liked(), std::vector<std::int64_t>{3});
}

// The shelf's back state: the arrow down on the enabled button while the back step closes the
// pages, the back arrow otherwise; anything else as the state leaves the button as it is.
TEST_F(RichContentPagesTest, TheBackStatePicksTheBackButtonsPictureAndWhetherItWorks) {
    openPanel();
    auto& back = *pages().topBar->backButton;
    const auto pixels = [](const std::shared_ptr<const ui::Image>& image) {
        return image ? image->pixels() : std::vector<std::uint8_t>{};
    };
    const auto themed = [&](const char* key) { return pixels(ResourceManager::shared().UIImageBy(key, false)); };
    const auto arrowDown = themed(keys::theme::BottomBar::arrowDownImage);
    const auto backArrow = themed(keys::theme::BottomBar::backButtonImage);
    ASSERT_FALSE(arrowDown.empty());
    ASSERT_FALSE(backArrow.empty());
    ASSERT_NE(arrowDown, backArrow);
    const auto post = [this](std::any payload) {
        foundation::NotificationCenter::defaultCenter().post(foundation::Notification(
            std::string(BackButtonManager::updateBackButtonStateNotification), nullptr, Json::object(), std::move(payload)));
        drain();
    };
    struct Case {
        const char* name;
        BackButtonState state;
        bool enabled;
        const std::vector<std::uint8_t>* picture;
    };
    for (const auto& c : {Case{"close down", BackButtonState::closeDown, true, &arrowDown},
                          Case{"disabled", BackButtonState::disabled, false, &backArrow},
                          Case{"close down again", BackButtonState::closeDown, true, &arrowDown},
                          Case{"enabled", BackButtonState::enabled, true, &backArrow}}) {
        SCOPED_TRACE(c.name);
        post(c.state);
        EXPECT_EQ(back.isEnabled(), c.enabled);
        EXPECT_EQ(pixels(back.imageForState(ui::controlStateNormal)), *c.picture);
    }
    post(BackButtonState::closeDown);
    post(std::string("closeDown"));
    EXPECT_TRUE(back.isEnabled());
    EXPECT_EQ(pixels(back.imageForState(ui::controlStateNormal)), arrowDown);
}

// Full size puts the share button in the microphone's place; back to the panel the microphone
// returns. Each change is a quarter-second cross-fade.
TEST_F(RichContentPagesTest, FullSizeSwapsTheMicrophoneForTheShareButtonAndBack) {
    openPanel();
    swipeTo(1);
    auto& bar = *pages().topBar;
    ASSERT_TRUE(bar.microphoneButton && bar.shareButton && bar.maximizeMinimizeButton);
    EXPECT_EQ(bar.microphoneButton->alpha(), 1);
    EXPECT_EQ(bar.shareButton->alpha(), 0);
    EXPECT_EQ(bar.shareButton->frame(), bar.microphoneButton->frame());

    touch().tap(*bar.maximizeMinimizeButton);
    for (const auto* button : {bar.shareButton.get(), bar.microphoneButton.get()}) {
        const auto fade = button->layer().animation("opacity");
        ASSERT_TRUE(fade);
        EXPECT_DOUBLE_EQ(fade->duration, 0.25);
    }
    settle();
    ASSERT_EQ(shelf->currentState(), RS::richContentFullViewState);
    EXPECT_EQ(bar.microphoneButton->alpha(), 0);
    EXPECT_EQ(bar.shareButton->alpha(), 1);

    touch().tap(*bar.maximizeMinimizeButton);
    settle();
    ASSERT_EQ(shelf->currentState(), RS::richContentViewState);
    EXPECT_EQ(bar.microphoneButton->alpha(), 1);
    EXPECT_EQ(bar.shareButton->alpha(), 0);
}

// ---- Article page ----------------------------------------------------------------------------

TEST_F(RichContentPagesTest, TheArticleBodyLoadsItsOwnSiteAndTheValidLinksOnly) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const std::string body = "https://content.brenmoor.example/articles/winter-soups.html";
    const std::vector<std::string> valid{"https://recipes.brenmoor.example", "partners.example"};
    const std::vector<Case> cases{
        {"https://content.brenmoor.example/articles/farm.html", true},   // the article's own site
        {"https://recipes.brenmoor.example/soup", true},                 // a valid link's host
        {"https://www.partners.example/offer", true},                    // a subdomain of a valid host
        {"/articles/farm.html", true},                                   // relative: the article's own site
        {"about:blank", true},
        {"https://evil.example/?recipes.brenmoor.example", false},       // a valid host only in the query
        {"https://recipes.brenmoor.example.evil.example/", false},        // a valid host as a prefix
        {"https://notpartners.example/", false},
        {"javascript:alert(1)", false},
        // Read as a browser reads them, these load from another host.
        {"//evil.example/x", false},                                      // network-path: another host
        {"\\\\evil.example/x", false},
        {"/\\evil.example/x", false},
        {"https:///evil.example/x", false},
        {"http:evil.example/x", false},
        {" //evil.example/x", false},
        {"/\t/evil.example/x", false},
        {"https://evil.example\\@content.brenmoor.example/x", false},   // a backslash ends the host
        {"https://content.brenmoor.example@evil.example/x", false},       // the user part, then the host
        {"https://#", false},                                             // no host at all
        {"https://", false},
        {"file://content.brenmoor.example/x", false},
        // ... and these from the article's own site or a valid one.
        {"https:farm.html", true},
        {"../farm.html", true},
        {"https://user@content.brenmoor.example/x", true},
        {"https://recipes.brenmoor.example\\@evil.example/x", true},   // the path is "/@evil.example/x"
        {"https://%72ecipes.brenmoor.example/soup", true},
        {"HTTPS://RECIPES.brenmoor.example:443/soup", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(RichContentView::isAllowedArticleLink(c.url, body, valid), c.allowed);
    }
}

TEST_F(RichContentPagesTest, AnArticleAtANumericHostLoadsThatAddressOnly) {
    // A numeric host is one address however it is written, and an address has no subdomains.
    struct Case {
        const char* body;
        const char* url;
        bool allowed;
        std::vector<std::string> valid = {};
    };
    const std::vector<Case> cases{
        {"http:1", "//1.1", false},
        {"http://127.1:8080/articles/a.html", "http://10.127.1:8080/x.html", false},
        {"http://127.1:8080/articles/a.html", "http://1.127.1:8080/x.html", false},
        {"http://127.1:8080/articles/a.html", "http://127.0.0.1:8080/b.html", true},
        {"http://127.1:8080/articles/a.html", "http://0x7f.0.0.1:8080/b.html", true},
        {"http://127.1:8080/articles/a.html", "http://2130706433:8080/b.html", true},
        {"http://127.1:8080/articles/a.html", "/b.html", true},
        {"http://1/a.html", "http://0.0.0.1/b.html", true},
        {"http://1/a.html", "http://2.1/b.html", false},
        {"http://1/a.html", "http://example.1/b.html", false},  // no host a browser loads
        {"https://content.example/a.html", "http://10.0.0.1/x", false, {"0.1"}},
        {"https://content.example/a.html", "http://10.0.0.1/x", false, {"http://1"}},
        {"https://content.example/a.html", "http://10.0.0.1/x", true, {"10.1"}},
        {"https://content.example/a.html", "http://10.0.0.1/x", true, {"https://0xa.0.0.1/"}},
        {"https://content.example/a.html", "https://www.partners.example/x", true, {"PARTNERS.example"}},
        {"https://content.example/a.html", "https://1.partners.example/x", true, {"partners.example"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " from " + c.body);
        EXPECT_EQ(RichContentView::isAllowedArticleLink(c.url, c.body, c.valid), c.allowed);
    }
}

TEST_F(RichContentPagesTest, FullSizeLoadsTheArticleAndSizesThePageToItsHeight) {
    openPanel();
    swipeTo(1);
    shelf->openFullSize();
    settle();
    ASSERT_EQ(shelf->currentState(), RS::richContentFullViewState);
    const auto page = pages().getCurrentRichContentView();
    auto& web = *page->bottomWebView;
    ASSERT_TRUE(web.isLoading());
    EXPECT_EQ(web.request()->url, "https://content.brenmoor.example/articles/winter-soups.html");
    // The page is the body's delegate: a link out of the article's site does not load.
    EXPECT_FALSE(web.navigate("https://evil.example/?content.brenmoor.example"));

    web.commitNavigation(demo::richContentArticleHTML("winter-soups"));
    web.finishNavigation();
    const double height = web.documentHeight();
    ASSERT_GT(height, 300);
    EXPECT_DOUBLE_EQ(page->scrollView->contentSize().height, page->imageView->frame().maxY() + height + page->closeButtonHeight);
    EXPECT_DOUBLE_EQ(web.frame().size.height, height) << "the whole body, none of it cut";
    EXPECT_TRUE(page->scrollView->isScrollEnabled());
    EXPECT_TRUE(web.isUserInteractionEnabled());
    EXPECT_FALSE(ui::finders::allContainingText(web, "Winter soups").empty());
    png("rich-content-article");

    // Back at partial height the page is at its top and still.
    page->scrollView->setContentOffset({0, 120});
    shelf->openFullSize();
    settle();
    EXPECT_EQ(page->scrollView->contentOffset().y, 0);
    EXPECT_FALSE(page->scrollView->isScrollEnabled());
}

// ---- Video page ------------------------------------------------------------------------------

class RichContentVideoTest : public RichContentPagesTest {
protected:
    void SetUp() override {
        RichContentPagesTest::SetUp();
        // The shelf opens on the second of its products; the video shows the third at second 10
        // and the first at second 20.
        addVideoContent(4, "Kitchen tips", {"100050", "100051", "100052"}, {{10, "100052"}, {20, "100050"}});
        pages().reloadContentAndScroll(std::nullopt);
        settle();
        openPanel();
        swipeTo(4);
        ASSERT_EQ(shownTitle(), "Kitchen tips");
        page = pages().getCurrentRichContentView();
        engine = &page->youtubePlayer->webView()->playerEngine();
        page->youtubePlayer->webView()->finishNavigation();
        engine->setDuration(60);
        engine->pageReady();
    }
    /// Plays `seconds` of the video in quarter-second steps on the test clock.
    void play(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.25) {
            engine->advance(0.25);
            advance(0.25);
        }
    }
    std::shared_ptr<RichContentView> page;
    web::PlayerEngine* engine = nullptr;
};

// Ready, the video page shows what the embedded player shows: the video's poster, a play control
// and the progress bar with the video's length, where the content's picture stood with a spinner;
// while it plays the controls hide, and a pause brings them back at its time.
TEST_F(RichContentVideoTest, TheReadyPlayerShowsItsPosterAPlayControlAndItsProgressUntilItPlays) {
    using ui::finders::isVisible;
    settle();
    auto* player = page->youtubePlayer.get();
    EXPECT_FALSE(isVisible(*page->imageView)) << "the content's picture stood in only while loading";
    EXPECT_FALSE(isVisible(*page->activityIndicator));
    auto* playControl = ui::finders::byIdentifier(*player, "videoPlayer_play");
    auto* progress = ui::finders::byIdentifier(*player, "videoPlayer_progress");
    auto* time = dynamic_cast<ui::Label*>(ui::finders::byIdentifier(*player, "videoPlayer_time"));
    auto* poster = dynamic_cast<ui::ImageView*>(ui::finders::byIdentifier(*player, "videoPlayer_poster"));
    ASSERT_TRUE(playControl && progress && time && poster);
    const auto area = player->convertRectTo(player->bounds(), nullptr);
    const auto control = playControl->convertRectTo(playControl->bounds(), nullptr);
    EXPECT_TRUE(isVisible(*playControl));
    EXPECT_NEAR(control.midX(), area.midX(), 1) << "the play control in the video's middle";
    EXPECT_NEAR(control.midY(), area.midY(), 1);
    EXPECT_TRUE(isVisible(*progress));
    EXPECT_LT(progress->convertRectTo(progress->bounds(), nullptr).maxY(), control.minY())
        << "the bar along the top, clear of the shelf's bottom bar";
    EXPECT_TRUE(isVisible(*time));
    EXPECT_EQ(time->text(), ui::leftToRightIsolate("0:00 / 1:00"));

    const auto frame = ui::Image::filled({16, 9}, ui::Color::blueColor());
    engine->setPoster(frame);
    EXPECT_TRUE(isVisible(*poster));
    EXPECT_EQ(poster->image(), frame);

    page->handleTapGesture();
    drain();
    ASSERT_EQ(page->youtubePlayer->playerState(), YouTubePlayerState::Playing);
    EXPECT_FALSE(isVisible(*playControl));
    EXPECT_FALSE(isVisible(*progress));

    play(15);
    page->pauseVideoIfNeeded();
    settle();
    EXPECT_TRUE(isVisible(*playControl));
    EXPECT_TRUE(isVisible(*progress));
    EXPECT_EQ(time->text(), ui::leftToRightIsolate("0:15 / 1:00"));
}

TEST_F(RichContentVideoTest, ThePlayingVideoMovesTheShelfToItsProductOneSecondAfterItShows) {
    page->handleTapGesture();
    drain();
    ASSERT_EQ(page->youtubePlayer->playerState(), YouTubePlayerState::Playing);
    // Its first play put the content's products on the shelf.
    EXPECT_EQ(shelf->getCentralProductID(), "100051");
    struct Step {
        double videoSecond;
        const char* centred;
    };
    const std::vector<Step> steps{
        {9.75, "100051"},
        {10.75, "100051"},  // shown at second 10, the shelf waits a second
        {12.0, "100052"},
        {20.75, "100052"},
        {22.0, "100050"},
    };
    double now = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.videoSecond);
        play(step.videoSecond - now);
        now = step.videoSecond;
        EXPECT_EQ(shelf->getCentralProductID(), step.centred);
    }
    // Back at second 10 the product is announced again.
    page->youtubePlayer->evaluate("player.seekTo(10, true);");
    play(2);
    EXPECT_EQ(shelf->getCentralProductID(), "100052");
}

TEST_F(RichContentVideoTest, APauseOrAStopDropsTheShelfMoveThatWasDue) {
    page->handleTapGesture();
    drain();
    play(10.25);  // second 10 announced; the move is due a second later
    EXPECT_EQ(page->lastContentId, "100052");
    page->pauseVideoIfNeeded();
    drain();
    ASSERT_EQ(page->youtubePlayer->playerState(), YouTubePlayerState::Paused);
    advance(2);
    EXPECT_EQ(shelf->getCentralProductID(), "100051") << "a paused video moves no shelf";
}

// A video asked to play that has not reported playing yet has no follower timer: closing the
// panel stops it all the same, and it neither plays on nor moves the shelf later.
TEST_F(RichContentVideoTest, ClosingThePanelStopsAVideoThatNeverReachedPlaying) {
    ASSERT_FALSE(page->timer) << "never played";
    page->youtubePlayer->play();  // the player reports playing after this turn
    shelf->showHideRichContent(true, 0, false, true, false);
    settle();
    EXPECT_EQ(shelf->currentState(), RS::normalState);
    play(12);
    EXPECT_NE(engine->state(), 1) << "stopped, not playing out of sight";
    EXPECT_EQ(page->lastContentId, "") << "no product announced";
}

// The pager leaves a playing video without a drag (the voice search, the back stack, the home
// page's content cell all jump): the video stops and its shelf move that was due is dropped.
TEST_F(RichContentVideoTest, AJumpAwayFromAPlayingVideoStopsItAndDropsItsShelfMove) {
    page->handleTapGesture();
    drain();
    play(10.25);  // second 10 announced; the move is due a second later
    ASSERT_EQ(page->lastContentId, "100052");
    pages().richContentScrollToIndex(3);
    drain();
    ASSERT_EQ(pager().currentPosition, 3);
    ASSERT_NE(pages().getCurrentRichContentView(), page) << "the video's page stays loaded beside the centre";
    const auto before = shelf->getCentralProductID();  // the shelf follows the content now centred
    play(12);  // past the due move and the next product mark
    EXPECT_NE(engine->state(), 1) << "the video left behind does not play on";
    EXPECT_EQ(page->lastContentId, "100052") << "no later mark announced";
    EXPECT_EQ(shelf->getCentralProductID(), before) << "no move from the page left behind";
}

TEST_F(RichContentVideoTest, AFreezeHoldsAPlayingVideoAndTheReleaseResumesIt) {
    page->handleTapGesture();
    drain();
    page->toggleFreeze(true);
    drain();
    EXPECT_EQ(page->youtubePlayer->playerState(), YouTubePlayerState::Paused);
    page->toggleFreeze(false);
    drain();
    EXPECT_EQ(page->youtubePlayer->playerState(), YouTubePlayerState::Playing);
    // A video the shopper paused is not resumed by a release.
    page->pauseVideoIfNeeded();
    drain();
    page->toggleFreeze(false);
    drain();
    EXPECT_EQ(page->youtubePlayer->playerState(), YouTubePlayerState::Paused);
}

// The pages' bar reads the language's way: back and the microphone on the reading side, close
// and maximise at its end, the title between them; a hidden maximise gives its place to the
// title at the title's end.
TEST_F(RichContentPagesTest, TheBarsRowRunsTheLanguagesWay) {
    struct Case {
        const char* language;
        bool mirrored;
    };
    for (const auto& c : {Case{"en", false}, Case{"he", true}}) {
        SCOPED_TRACE(c.language);
        speak(c.language);
        const double w = 390;
        auto bar = ui::View::make<RichContentTopView>(ui::Rect{0, 0, w, 60});
        bar->setupUI();
        const double h = bar->frame().size.height;
        // Each frame as a left-to-right bar lays it, seen from the reading side's edge.
        const auto fromReadingEdge = [&](const ui::View& view) {
            auto f = view.frame();
            if (c.mirrored) f.origin.x = w - f.maxX();
            return f;
        };
        EXPECT_EQ(fromReadingEdge(*bar->backButton), (ui::Rect{8, 0, h, h}));
        EXPECT_EQ(fromReadingEdge(*bar->microphoneButton), (ui::Rect{h + 16, 0, h, h}));
        EXPECT_EQ(fromReadingEdge(*bar->shareButton), (ui::Rect{h + 16, 0, h, h}));
        EXPECT_EQ(fromReadingEdge(*bar->closeButton), (ui::Rect{w - h - 8, 0, h, h}));
        EXPECT_EQ(fromReadingEdge(*bar->maximizeMinimizeButton), (ui::Rect{w - 2 * h - 16, 0, h, h}));
        const double inset = 2 * h + 24;
        EXPECT_EQ(fromReadingEdge(*bar->titleLabel), (ui::Rect{inset, 0, w - 2 * inset, h}));
        // The back picture points the way back: to the right in a right-to-left bar.
        EXPECT_EQ(bar->backButton->imageView().showsImageMirrored(), c.mirrored);

        bar->hideMaximizeButton();
        settle();
        EXPECT_EQ(fromReadingEdge(*bar->titleLabel), (ui::Rect{inset, 0, w - 2 * inset + h + 8, h}));
        bar->showMaximizeButton();
        settle();
        EXPECT_EQ(fromReadingEdge(*bar->titleLabel), (ui::Rect{inset, 0, w - 2 * inset, h}));
    }
}

}  // namespace
}  // namespace kartova::test

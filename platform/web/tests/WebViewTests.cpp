#include "web/PlayerEngine.hpp"
#include "web/WebView.hpp"
#include "ui/text/Label.hpp"

#include "support/KartovaTest.hpp"
#include "ui/views/ScrollView.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace kartova::web {
namespace {

// Logs every callback of both delegate kinds as one line each, in order.
struct Recorder : WebNavigationDelegate, WebViewDelegate {
    std::vector<std::string> log;
    NavigationActionPolicy policy = NavigationActionPolicy::allow;
    bool holdDecisions = false;
    std::vector<std::function<void(NavigationActionPolicy)>> held;
    bool shouldStart = true;

    static std::string id(const Navigation& n) { return std::to_string(n.id); }

    void webViewDecidePolicyFor(WebView&, const NavigationAction& action,
                                std::function<void(NavigationActionPolicy)> handler) override {
        log.push_back("decide " + action.request.url.value_or("-"));
        if (holdDecisions) {
            held.push_back(std::move(handler));
        } else {
            handler(policy);
        }
    }
    void webViewDidStartProvisionalNavigation(WebView&, const Navigation& n) override { log.push_back("start " + id(n)); }
    void webViewDidReceiveServerRedirectForProvisionalNavigation(WebView&, const Navigation& n) override {
        log.push_back("redirect " + id(n));
    }
    void webViewDidFailProvisionalNavigation(WebView&, const Navigation& n, const WebError& e) override {
        log.push_back("failProvisional " + id(n) + " " + std::to_string(e.code));
    }
    void webViewDidCommit(WebView&, const Navigation& n) override { log.push_back("commit " + id(n)); }
    void webViewDidFinish(WebView&, const Navigation& n) override { log.push_back("finish " + id(n)); }
    void webViewDidFail(WebView&, const Navigation& n, const WebError& e) override {
        log.push_back("fail " + id(n) + " " + std::to_string(e.code));
    }
    void webViewWebContentProcessDidTerminate(WebView&) override { log.push_back("terminated"); }

    bool webViewShouldStartLoadWith(WebView&, const URLRequest& request, NavigationType) override {
        log.push_back("shouldStart " + request.url.value_or("-"));
        return shouldStart;
    }
    void webViewDidStartLoad(WebView&) override { log.push_back("didStartLoad"); }
    void webViewDidFinishLoad(WebView&) override { log.push_back("didFinishLoad"); }
    void webViewDidFailLoadWithError(WebView&, const WebError& e) override {
        log.push_back("didFailLoad " + std::to_string(e.code));
    }
};

class WebViewTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        view = std::make_shared<WebView>(ui::Rect{0, 0, 320, 480});
        recorder = std::make_shared<Recorder>();
        view->setNavigationDelegate(recorder);
        view->setDelegate(recorder);
    }
    std::shared_ptr<WebView> view;
    std::shared_ptr<Recorder> recorder;
    using Log = std::vector<std::string>;
};

TEST_F(WebViewTest, NavigationRunsPolicyStartRedirectCommitFinishInOrder) {
    WebViewConfiguration configuration;
    configuration.userContentController.addUserScript({"viewport()", UserScriptInjectionTime::atDocumentEnd, true});
    view = std::make_shared<WebView>(ui::Rect{0, 0, 320, 480}, configuration);
    view->setNavigationDelegate(recorder);
    view->setDelegate(recorder);

    URLRequest request;
    request.url = "https://shop.example/cards";
    request.cachePolicy = URLRequestCachePolicy::reloadIgnoringLocalAndRemoteCacheData;
    request.timeoutInterval = 10;
    const auto navigation = view->load(request);
    ASSERT_TRUE(navigation);
    EXPECT_TRUE(view->isLoading());
    EXPECT_FALSE(view->url()) << "nothing is shown before the commit";
    view->redirectNavigation("https://shop.example/cards/v2");
    view->commitNavigation();
    EXPECT_EQ(view->url(), "https://shop.example/cards/v2");
    EXPECT_TRUE(view->evaluatedScripts().empty()) << "end-of-document scripts wait for the finish";
    view->finishNavigation();
    EXPECT_FALSE(view->isLoading());

    const std::string n = std::to_string(navigation->id);
    EXPECT_EQ(recorder->log, (Log{"shouldStart https://shop.example/cards", "decide https://shop.example/cards",
                                  "start " + n, "didStartLoad", "redirect " + n, "commit " + n, "finish " + n,
                                  "didFinishLoad"}));
    EXPECT_EQ(view->evaluatedScripts(), Log{"viewport()"});
    ASSERT_EQ(view->loads().size(), 1u);
    EXPECT_EQ(view->loads()[0].request.timeoutInterval, 10);
    EXPECT_EQ(view->loads()[0].request.cachePolicy, URLRequestCachePolicy::reloadIgnoringLocalAndRemoteCacheData);
    EXPECT_FALSE(view->loads()[0].html);
}

TEST_F(WebViewTest, FinishCommitsFirstAndFailureKindFollowsTheCommit) {
    auto first = view->navigate("https://a.example/");
    view->finishNavigation();
    auto second = view->navigate("https://b.example/");
    view->failNavigation({WebError::kTimedOut, "timed out"});
    auto third = view->navigate("https://c.example/");
    view->commitNavigation();
    view->failNavigation({WebError::kCannotFindHost, "no host"});
    ASSERT_TRUE(first && second && third);
    const auto id = [](const std::optional<Navigation>& n) { return std::to_string(n->id); };
    EXPECT_EQ(recorder->log,
              (Log{"shouldStart https://a.example/", "decide https://a.example/", "start " + id(first), "didStartLoad",
                   "commit " + id(first), "finish " + id(first), "didFinishLoad",
                   "shouldStart https://b.example/", "decide https://b.example/", "start " + id(second), "didStartLoad",
                   "failProvisional " + id(second) + " -1001", "didFailLoad -1001",
                   "shouldStart https://c.example/", "decide https://c.example/", "start " + id(third), "didStartLoad",
                   "commit " + id(third), "fail " + id(third) + " -1003", "didFailLoad -1003"}));
    EXPECT_EQ(view->url(), "https://c.example/") << "a committed page stays after its failure";
}

TEST_F(WebViewTest, RefusedNavigationsNeverStart) {
    struct Case {
        const char* name;
        bool shouldStart;
        NavigationActionPolicy policy;
        Log log;
    };
    const Case cases[] = {
        {"should-start hook refuses", false, NavigationActionPolicy::allow, {"shouldStart https://x.example/"}},
        {"policy cancels", true, NavigationActionPolicy::cancel,
         {"shouldStart https://x.example/", "decide https://x.example/"}},
    };
    for (const auto& c : cases) {
        recorder->log.clear();
        recorder->shouldStart = c.shouldStart;
        recorder->policy = c.policy;
        EXPECT_FALSE(view->navigate("https://x.example/")) << c.name;
        EXPECT_FALSE(view->isLoading()) << c.name;
        EXPECT_EQ(recorder->log, c.log) << c.name;
    }
}

TEST_F(WebViewTest, LateDecisionStartsOnceAndANewNavigationCancelsTheRunningOne) {
    recorder->holdDecisions = true;
    EXPECT_FALSE(view->navigate("https://slow.example/")) << "waits for the decision";
    ASSERT_EQ(recorder->held.size(), 1u);
    recorder->held[0](NavigationActionPolicy::allow);
    recorder->held[0](NavigationActionPolicy::allow);  // a second answer is ignored
    ASSERT_TRUE(view->runningNavigation());
    const auto slow = std::to_string(view->runningNavigation()->id);

    recorder->holdDecisions = false;
    const auto next = view->navigate("https://next.example/");
    ASSERT_TRUE(next);
    EXPECT_EQ(recorder->log,
              (Log{"shouldStart https://slow.example/", "decide https://slow.example/", "start " + slow, "didStartLoad",
                   "shouldStart https://next.example/", "decide https://next.example/",
                   "failProvisional " + slow + " -999", "didFailLoad -999", "start " + std::to_string(next->id),
                   "didStartLoad"}));

    // A handler kept past the view's life does nothing.
    recorder->holdDecisions = true;
    view->navigate("https://late.example/");
    auto handler = recorder->held.back();
    view.reset();
    handler(NavigationActionPolicy::allow);
}

TEST_F(WebViewTest, OwnSchemeLinksAreAskedAboutThenFailWithoutTouchingThePage) {
    view->loadHTMLString("<p>hi</p>", "https://base.example/");
    view->finishNavigation();
    recorder->log.clear();
    EXPECT_FALSE(view->navigate("myapp://open?x=1", NavigationType::other));
    EXPECT_EQ(recorder->log, (Log{"shouldStart myapp://open?x=1", "decide myapp://open?x=1",
                                  "failProvisional " + std::to_string(2) + " -1002", "didFailLoad -1002"}));
    EXPECT_EQ(view->url(), "https://base.example/");
    EXPECT_EQ(view->html(), "<p>hi</p>");
}

TEST_F(WebViewTest, HtmlLoadsDefaultToBlankBaseAndStopCancels) {
    view->loadHTMLString("<html/>", std::nullopt);
    ASSERT_EQ(view->loads().size(), 1u);
    EXPECT_EQ(view->loads()[0].request.url, "about:blank");
    EXPECT_EQ(view->loads()[0].html, "<html/>");
    view->stopLoading();
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(recorder->log.back(), "didFailLoad -999");
    EXPECT_FALSE(view->url());

    URLRequest none;
    EXPECT_FALSE(view->load(none)) << "a request without an address starts nothing";
    EXPECT_EQ(view->loads().size(), 2u);
}

TEST_F(WebViewTest, ScriptsAreAnsweredFromTheTableAndRecorded) {
    view->setScriptResult("document.body.offsetHeight;", "812");
    view->setScriptResult("navigator.userAgent", std::nullopt);  // the table wins over the engine
    std::optional<std::string> height;
    view->evaluateJavaScript("document.body.offsetHeight;", [&](auto r) { height = r; });
    EXPECT_EQ(height, "812");
    EXPECT_EQ(view->stringByEvaluatingJavaScript("unknown();"), "");
    bool called = false;
    view->evaluateJavaScript("navigator.userAgent", [&](auto r) {
        called = true;
        EXPECT_FALSE(r);
    });
    EXPECT_TRUE(called);
    EXPECT_EQ(view->evaluatedScripts(), (Log{"document.body.offsetHeight;", "unknown();", "navigator.userAgent"}));

    WebView fresh;
    fresh.setCustomUserAgent("Custom/1");
    EXPECT_EQ(fresh.stringByEvaluatingJavaScript("navigator.userAgent"), "Custom/1");
    fresh.setCustomUserAgent(std::nullopt);
    WebView::setEngineUserAgent("Engine/2");
    EXPECT_EQ(fresh.stringByEvaluatingJavaScript("navigator.userAgent"), "Engine/2");
}

TEST_F(WebViewTest, IsAViewWithItsOwnScrollView) {
    const auto scroll = view->scrollView();
    EXPECT_EQ(scroll->superview(), view.get());
    view->setFrame({0, 0, 200, 300});
    view->layoutIfNeeded();
    EXPECT_EQ(scroll->frame().size.height, 300);
    scroll->setScrollEnabled(false);
    EXPECT_FALSE(view->scrollView()->isScrollEnabled());
}

class PlayerEngineTest : public WebViewTest {
protected:
    // Only the page's event links, as the player view sees them.
    Log events() const {
        Log out;
        for (const auto& line : recorder->log) {
            if (line.rfind("shouldStart ytplayer://", 0) == 0) out.push_back(line.substr(12));
        }
        return out;
    }
    void showPlayer() {
        view->loadHTMLString("<div id=player></div>", "about:blank");
        view->finishNavigation();
        recorder->log.clear();
    }
};

TEST_F(PlayerEngineTest, ReadyAndQualityEventsReachTheShouldStartHook) {
    showPlayer();
    auto& engine = view->playerEngine();
    engine.pageReady();
    engine.changeQuality("hd720");
    engine.sendEvent("onPlayerError", "150");
    EXPECT_EQ(events(), (Log{"ytplayer://onYouTubeIframeAPIReady", "ytplayer://onReady",
                             "ytplayer://onPlaybackQualityChange?data=hd720", "ytplayer://onPlayerError?data=150"}));
    EXPECT_EQ(view->url(), "about:blank") << "events do not replace the page";
    EXPECT_FALSE(view->isLoading());
}

TEST_F(PlayerEngineTest, CommandsChangeThePlayerAndReportStatesAfterTheTurn) {
    showPlayer();
    auto& engine = view->playerEngine();
    engine.setDuration(30);
    EXPECT_EQ(view->stringByEvaluatingJavaScript("player.playVideo();"), "");
    EXPECT_TRUE(events().empty()) << "the page reports after the current turn";
    drain();
    EXPECT_EQ(events(), Log{"ytplayer://onStateChange?data=1"});

    engine.advance(12.5);
    EXPECT_EQ(view->stringByEvaluatingJavaScript("player.getCurrentTime();"), "12.5");
    view->stringByEvaluatingJavaScript("player.seekTo(20, true);");
    EXPECT_EQ(engine.currentTime(), 20);
    view->stringByEvaluatingJavaScript("player.mute();");
    EXPECT_TRUE(engine.isMuted());
    view->stringByEvaluatingJavaScript("player.unMute();");
    EXPECT_FALSE(engine.isMuted());
    view->stringByEvaluatingJavaScript("player.pauseVideo();");
    engine.advance(5);  // paused: time stands
    EXPECT_EQ(engine.currentTime(), 20);
    view->stringByEvaluatingJavaScript("player.playVideo();");
    drain();
    engine.advance(60);  // runs to the end
    EXPECT_EQ(view->stringByEvaluatingJavaScript("player.getCurrentTime();"), "30");
    drain();
    EXPECT_EQ(events(), (Log{"ytplayer://onStateChange?data=1", "ytplayer://onStateChange?data=2",
                             "ytplayer://onStateChange?data=1", "ytplayer://onStateChange?data=0"}));
    EXPECT_EQ(engine.commands(), (Log{"playVideo", "getCurrentTime", "seekTo(20, true)", "mute", "unMute",
                                      "pauseVideo", "playVideo", "getCurrentTime"}));
}

TEST_F(PlayerEngineTest, NoPlayerOnAnAddressPageAndNoReportAfterTheViewIsGone) {
    view->navigate("https://shop.example/");
    view->finishNavigation();
    EXPECT_EQ(view->stringByEvaluatingJavaScript("player.getCurrentTime();"), "");
    EXPECT_TRUE(view->playerEngine().commands().empty());

    showPlayer();
    view->stringByEvaluatingJavaScript("player.playVideo();");
    view.reset();
    drain();  // the pending state report finds the view gone
    EXPECT_TRUE(events().empty());
}

// A page committed with its HTML shows the text of its body, one block per heading,
// paragraph or list item, and answers the document scripts pages are asked.
TEST(WebViewDocumentTest, TheBodysTextIsLaidOutAndMeasured) {
    using Kind = WebView::TextBlock::Kind;
    const auto blocks = WebView::textBlocksOfHTML(
        "<html><head><title>Not shown</title><style>p{color:red}</style></head><body><h1>Soups &amp; stews</h1>"
        "<p>Warm\n   bowls&nbsp;for &#1500;&#x5D7;</p><script>var x = '<p>no</p>';</script><ul><li>Leeks</li>"
        "<li>Carrots</li></ul><h2>Method</h2><div>Simmer <b>gently</b>.</div></body></html>");
    const std::vector<std::pair<Kind, std::string>> expected{
        {Kind::heading, "Soups & stews"}, {Kind::paragraph, "Warm bowls for \u05DC\u05D7"}, {Kind::listItem, "Leeks"},
        {Kind::listItem, "Carrots"},      {Kind::subheading, "Method"},                    {Kind::paragraph, "Simmer gently."}};
    ASSERT_EQ(blocks.size(), expected.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].kind, expected[i].first) << i;
        EXPECT_EQ(blocks[i].text, expected[i].second) << i;
    }
    EXPECT_TRUE(WebView::textBlocksOfHTML("no body here").empty());

    auto view = std::make_shared<WebView>(ui::Rect{0, 0, 320, 480});
    URLRequest request;
    request.url = "https://content.example/article.html";
    view->load(request);
    EXPECT_EQ(view->stringByEvaluatingJavaScript("document.body.offsetHeight"), "") << "nothing shown yet";
    view->commitNavigation("<html><body><h1>Title</h1><p>One paragraph of text.</p></body></html>");
    view->finishNavigation();
    EXPECT_EQ(view->documentBlocks().size(), 2u);
    const double height = view->documentHeight();
    EXPECT_GT(height, 40);
    EXPECT_EQ(view->stringByEvaluatingJavaScript("(document.height !== undefined) ? document.height : document.body.offsetHeight;"),
              std::to_string(static_cast<long long>(std::lround(height))));
    EXPECT_EQ(view->stringByEvaluatingJavaScript("document.URL"), "https://content.example/article.html");
    // A narrower view wraps the text onto more lines.
    view->setFrame({0, 0, 120, 480});
    EXPECT_GT(view->documentHeight(), height);
}


// A payment page's form reads as a form: captions over outlined fields showing their
// placeholders (a typed value first), and a filled button; hidden inputs show nothing.
TEST(WebViewDocumentTest, AFormShowsItsFieldsAndButtons) {
    using Kind = WebView::TextBlock::Kind;
    const auto blocks = WebView::textBlocksOfHTML(
        "<html dir=\"rtl\"><body><h1>Pay</h1><form action=\"/pay\"><label for=\"n\">Card number</label>"
        "<input id=\"n\" type=\"text\" placeholder=\"0000 0000 0000 0000\"><input type=\"hidden\" value=\"secret\">"
        "<label>Holder</label><input type='text' value='Dana &amp; Co' placeholder='Name'>"
        "<button type=\"submit\" style=\"color: #fff; background-color:#0A6E4F;\">Pay <b>12.50</b></button>"
        "<button>Cancel</button></form><p>Secured.</p></body></html>");
    struct Expected {
        Kind kind;
        std::string text;
        std::optional<std::string> fill;
    };
    const std::vector<Expected> expected{{Kind::heading, "Pay", std::nullopt},
                                         {Kind::fieldCaption, "Card number", std::nullopt},
                                         {Kind::field, "0000 0000 0000 0000", std::nullopt},
                                         {Kind::fieldCaption, "Holder", std::nullopt},
                                         {Kind::field, "Dana & Co", std::nullopt},
                                         {Kind::button, "Pay 12.50", "#0a6e4f"},
                                         {Kind::button, "Cancel", std::nullopt},
                                         {Kind::paragraph, "Secured.", std::nullopt}};
    ASSERT_EQ(blocks.size(), expected.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].kind, expected[i].kind) << i;
        EXPECT_EQ(blocks[i].text, expected[i].text) << i;
        EXPECT_EQ(blocks[i].fill, expected[i].fill) << i;
    }

    auto view = std::make_shared<WebView>(ui::Rect{0, 0, 320, 600});
    URLRequest request;
    request.url = "https://pay.example/card";
    view->load(request);
    view->commitNavigation("<html dir=\"rtl\"><body><label>Card number</label><input placeholder=\"0000\">"
                           "<button style=\"background:#0a6e4f\">Pay</button></body></html>");
    view->finishNavigation();
    view->layoutSubviews();
    const auto& shown = view->scrollView()->subviews();
    ASSERT_EQ(shown.size(), 3u);
    const auto* caption = dynamic_cast<const ui::Label*>(shown[0].get());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->textAlignment(), ui::TextAlignment::right) << "a right-to-left page";
    const auto& field = *shown[1];
    EXPECT_EQ(field.frame().size.height, 44);
    EXPECT_EQ(field.frame().origin.y, shown[0]->frame().maxY() + 4) << "the caption sits close over its field";
    EXPECT_EQ(field.layer().borderWidth(), 1);
    ASSERT_EQ(field.subviews().size(), 1u);
    const auto* placeholder = dynamic_cast<const ui::Label*>(field.subviews().front().get());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->text(), "0000");
    EXPECT_EQ(placeholder->textAlignment(), ui::TextAlignment::right);
    EXPECT_EQ(placeholder->frame().size.height, 44);
    const auto& button = *shown[2];
    EXPECT_EQ(button.frame().size.height, 48);
    EXPECT_EQ(button.backgroundColor(), ui::Color::fromHex("#0a6e4f"));
    const auto* title = dynamic_cast<const ui::Label*>(button.subviews().front().get());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Pay");
    EXPECT_EQ(title->textAlignment(), ui::TextAlignment::center);
    EXPECT_EQ(title->textColor(), ui::Color::white());
    EXPECT_EQ(view->documentHeight(), button.frame().maxY() + 8);
}

}  // namespace
}  // namespace kartova::web

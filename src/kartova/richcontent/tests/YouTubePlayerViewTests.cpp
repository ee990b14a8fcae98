// The embedded player: what its page's event links do, what its parameters carry into the page,
// and which links the linkless player refuses.
#include "kartova/richcontent/YouTubePlayerView.hpp"

#include "support/KartovaTest.hpp"
#include "web/PlayerEngine.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kartova::test {
namespace {

class PlayerRecorder : public YouTubePlayerDelegate {
public:
    void playerReady(YouTubePlayerView&) override { calls.push_back("ready"); }
    void playerStateChanged(YouTubePlayerView&, YouTubePlayerState state) override {
        calls.push_back(std::string("state ") + toString(state));
    }
    void playerQualityChanged(YouTubePlayerView&, YouTubePlaybackQuality quality) override {
        calls.push_back(std::string("quality ") + toString(quality));
    }
    std::vector<std::string> calls;
};

class YouTubePlayerViewTest : public KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        player = ui::View::make<YouTubePlayerViewLinkless>();
        player->delegate = &recorder;
        player->loadVideoID("Kt5mBrk7Qx0");
    }
    void TearDown() override {
        player->delegate = nullptr;
        KartovaTest::TearDown();
    }
    PlayerRecorder recorder;
    std::shared_ptr<YouTubePlayerViewLinkless> player;
};

TEST_F(YouTubePlayerViewTest, EventLinksSetTheStateAndTellTheDelegate) {
    struct Case {
        const char* url;
        std::vector<std::string> calls;
        YouTubePlayerState state;
        YouTubePlaybackQuality quality;
        bool ready;
    };
    using S = YouTubePlayerState;
    using Q = YouTubePlaybackQuality;
    const std::vector<Case> cases{
        {"ytplayer://onStateChange?data=1", {"state 1"}, S::Playing, Q::Small, false},
        {"ytplayer://onStateChange?data=9", {}, S::Unstarted, Q::Small, false},       // no such state
        {"ytplayer://onStateChange", {}, S::Unstarted, Q::Small, false},              // no value
        {"ytplayer://onStateChange?data=1&data=2", {"state 2"}, S::Paused, Q::Small, false},  // the later pair wins
        {"ytplayer://onStateChange?data=3=0", {"state 3"}, S::Buffering, Q::Small, false},    // parts after the second dropped
        {"ytplayer://onPlaybackQualityChange?data=hd720", {"quality hd720"}, S::Unstarted, Q::HD720, false},
        {"ytplayer://onPlaybackQualityChange?data=4k", {}, S::Unstarted, Q::Small, false},
        {"ytplayer://onYouTubeIframeAPIReady", {}, S::Unstarted, Q::Small, true},     // ready, nobody told
        {"ytplayer://onReady", {"ready"}, S::Unstarted, Q::Small, false},             // told, not marked ready
        {"ytplayer://onPlayerError?data=150", {}, S::Unstarted, Q::Small, false},
        {"ytplayer://?data=1", {}, S::Unstarted, Q::Small, false},                    // malformed: no event
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto view = ui::View::make<YouTubePlayerView>();
        PlayerRecorder heard;
        view->delegate = &heard;
        view->loadVideoID("Kt5mBrk7Qx0");
        view->webView()->navigate(c.url);
        EXPECT_EQ(heard.calls, c.calls);
        EXPECT_EQ(view->playerState(), c.state);
        EXPECT_EQ(view->playbackQuality(), c.quality);
        EXPECT_EQ(view->ready(), c.ready);
        view->delegate = nullptr;
    }
}

TEST_F(YouTubePlayerViewTest, ThePlayerPageReportsThroughItsLinksAndTakesCommands) {
    auto& engine = player->webView()->playerEngine();
    player->webView()->finishNavigation();
    engine.setDuration(30);
    engine.pageReady();
    EXPECT_TRUE(player->ready());
    player->play();
    drain();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"ready", "state 1"}));
    engine.advance(12.7);
    EXPECT_EQ(player->getCurrentTime(), "12.7");
    player->pause();
    drain();
    EXPECT_EQ(player->playerState(), YouTubePlayerState::Paused);
}

TEST_F(YouTubePlayerViewTest, TheParametersGoIntoTheSdksPlayerPageAsInertJson) {
    player->playerVars["autoplay"] = 1;
    player->playerVars["</script><b>&"] = 0;
    player->loadVideoID("Ab-9_z");
    const auto& html = *player->webView()->loads().back().html;
    EXPECT_NE(html.find("new YT.Player('player', {"), std::string::npos) << "the bundled page, its mark replaced";
    EXPECT_EQ(html.find("%@"), std::string::npos);
    for (const char* part : {R"("videoId":"Ab-9_z")", R"("height":"101%")", R"("width":"100%")", R"("autoplay":1)",
                             R"("onError":"onPlayerError")", R"("onReady":"onReady")"}) {
        EXPECT_NE(html.find(part), std::string::npos) << part;
    }
    // Catalogue text cannot end the page's script.
    EXPECT_EQ(html.find("</script><b>"), std::string::npos);
    EXPECT_NE(html.find(R"("\u003c\u002fscript\u003e\u003cb\u003e\u0026":0)"), std::string::npos);
}

TEST_F(YouTubePlayerViewTest, TheLinklessPlayerStaysOnItsPage) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const std::vector<Case> cases{
        {"https://www.youtube.com/watch?v=Kt5mBrk7Qx0", false},
        {"https://www.youtube.com/WATCH?v=Kt5mBrk7Qx0", false},  // any letter case
        {"https://accounts.example.com/signin?continue=x", false},
        {"https://www.facebook.com/sharer", false},
        {"https://TWITTER.com/intent", false},
        {"https://www.youtube.com/embed/Kt5mBrk7Qx0?origin=facebook", true},  // only a query mentions it
        {"about:blank", true},
        {"https://www.youtube.com/embed/Kt5mBrk7Qx0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        web::URLRequest request;
        request.url = c.url;
        EXPECT_EQ(player->webViewShouldStartLoadWith(*player->webView(), request, web::NavigationType::linkClicked), c.allowed);
    }
    EXPECT_FALSE(player->webViewShouldStartLoadWith(*player->webView(), web::URLRequest{}, web::NavigationType::other));
    // An event link is handled, then allowed.
    web::URLRequest event;
    event.url = "ytplayer://onStateChange?data=2";
    EXPECT_TRUE(player->webViewShouldStartLoadWith(*player->webView(), event, web::NavigationType::other));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"state 2"}));
}

}  // namespace
}  // namespace kartova::test

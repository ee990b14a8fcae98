#include "HomeTestSupport.hpp"

#include "demobackend/TestBackend.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/common/PlatformId.hpp"
#include "kartova/home/HomePageService.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/tests/EmptySettingsBundle.hpp"
#include "support/KartovaTest.hpp"
#include "support/LoopbackServer.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace kartova::test {
namespace {

using hometest::ServiceRecorder;

/// How one run of a producer ended.
struct HomePageServiceRun {
    std::atomic<bool> ended{false};
    std::atomic<bool> completed{false};
    std::atomic<std::int64_t> errorCode{0};
};

class HomePageServiceTest : public KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        installEmptySettingsBundle(makeTempDir("bundle"));
        ExtractedLogic::setPlatformID(PlatformId::brenmoor);
        Constants::setURL_API(server.url("/api/"));
    }

    void answer(const Json& part, int status = 200) {
        server.on("POST", "/api/app-config/parts/10042", Reply::json(Json{{"data", part}}.dump(), status));
    }

    /// Starts a load and waits for its end.
    std::shared_ptr<HomePageServiceRun> load() {
        auto run = std::make_shared<HomePageServiceRun>();
        HomePageService::sharedInstance().loadHomePageData().start(rx::Observer<rx::Unit, KovaError>({
            .failed =
                [run](const KovaError& error) {
                    run->errorCode = error.code;
                    run->ended = true;
                },
            .completed =
                [run] {
                    run->completed = true;
                    run->ended = true;
                },
            .interrupted = [run] { run->ended = true; },
        }));
        EXPECT_TRUE(runUntil([&] { return run->ended.load(); }, 20));
        return run;
    }

    LoopbackServer server;
};

TEST_F(HomePageServiceTest, ALoadStoresTheListAndOnlyTheStoredListIsPublished) {
    ServiceRecorder published;
    HomePageService::sharedInstance().fetchStoredElements().start();
    ASSERT_EQ(published.count(), 1u);  // before any load: the empty list
    EXPECT_TRUE(published.updates()[0].elements.empty());

    answer(hometest::samplePage());
    EXPECT_TRUE(load()->completed);
    EXPECT_EQ(hometest::idsOf(HomePageService::sharedInstance().homepageElements()),
              (std::vector<std::string>{"h", "b", "s"}));
    EXPECT_EQ(published.count(), 1u);  // a load alone publishes nothing
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/api/app-config/parts/10042");
    EXPECT_EQ(Json::parse(requests[0].body), Json::parse(R"({"applicationId": 10042, "sections": ["homepage"]})"));
}

TEST_F(HomePageServiceTest, AnUnreadableDocumentIsPublishedAsAValueAndLaterListsStillArrive) {
    answer(hometest::samplePage());
    ASSERT_TRUE(load()->completed);
    ServiceRecorder published;

    answer(Json{{"other", 1}});
    const auto failed = load();
    EXPECT_EQ(failed->errorCode.load(), 100500);
    ASSERT_EQ(published.count(), 1u);
    ASSERT_TRUE(published.updates()[0].failure);
    EXPECT_EQ(published.updates()[0].failure->message, "The JSON response was corrupted");
    // The failed load keeps the list it found.
    EXPECT_EQ(HomePageService::sharedInstance().homepageElements().size(), 3u);

    // The stream is still alive for the next good document.
    answer(Json::parse(R"({"homepage": [{"id": "x", "sectionType": "store", "sectionData": {}}]})"));
    std::atomic<bool> done{false};
    HomePageService::sharedInstance().fetchHomePageElements().start(
        rx::Observer<std::vector<HomePageElement>, KovaError>({.completed = [&done] { done = true; }}));
    ASSERT_TRUE(runUntil([&] { return done.load(); }, 20));
    ASSERT_EQ(published.count(), 2u);
    EXPECT_FALSE(published.updates()[1].failure);
    EXPECT_EQ(hometest::idsOf(published.updates()[1].elements), std::vector<std::string>{"x"});
}

TEST_F(HomePageServiceTest, AServerFailureReachesTheCallerOnly) {
    ServiceRecorder published;
    answer(nullptr, 500);
    std::atomic<std::int64_t> code{0};
    HomePageService::sharedInstance().fetchHomePageElements().start(rx::Observer<std::vector<HomePageElement>, KovaError>(
        {.failed = [&code](const KovaError& error) { code = error.code; }}));
    ASSERT_TRUE(runUntil([&] { return code.load() != 0; }, 20));
    EXPECT_EQ(code.load(), 500);
    drain();
    EXPECT_EQ(published.count(), 0u);
}

TEST_F(HomePageServiceTest, TheApplicationIdFollowsTheBuild) {
    EXPECT_EQ(HomePageService::applicationId(), 10042);
    ExtractedLogic::setPlatformID(PlatformId::halvessa);
    EXPECT_EQ(HomePageService::applicationId(), 10197);
    ExtractedLogic::setPlatformID(PlatformId::unknown);
    EXPECT_EQ(HomePageService::applicationId(), -999);
    Manager::defaultsSave(77, "platformData.platform_id", DataStorageIdentificators::platform);
    EXPECT_EQ(HomePageService::applicationId(), 77);
}

TEST_F(HomePageServiceTest, TheDemoBackendServesAPageOfEverySectionKind) {
    demo::TestBackend backend;
    Constants::setURL_API(backend->apiURL());
    ASSERT_TRUE(load()->completed);
    const auto elements = HomePageService::sharedInstance().homepageElements();
    std::set<SectionTypes> kinds;
    for (const auto& element : elements) {
        kinds.insert(element.sectionType);
        // Every registered kind arrives with its own settings class.
        if (element.sectionType != SectionTypes::maintenance) {
            EXPECT_TRUE(element.sectionData) << element.id;
        }
    }
    EXPECT_EQ(kinds.size(), 15u);
    const auto banners = std::find_if(elements.begin(), elements.end(),
                                      [](const HomePageElement& e) { return e.sectionType == SectionTypes::banners; });
    ASSERT_NE(banners, elements.end());
    const auto settings = banners->settingsAs<HPBannerSectionSettings>();
    ASSERT_TRUE(settings && settings->data);
    EXPECT_EQ(settings->data->front()->imageURL, backend->baseURL() + "/img/home/banner-1.png");
}

}  // namespace
}  // namespace kartova::test

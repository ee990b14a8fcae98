#include "HomeTestSupport.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "foundation/UserDefaults.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/ServerErrorCode.hpp"
#include "kartova/home/HomePageCustomizationLayer.hpp"
#include "kartova/home/HomePageViewModel.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/tests/EmptySettingsBundle.hpp"
#include "support/KartovaTest.hpp"
#include "support/LoopbackServer.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/common/PlatformId.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace kartova::test {
namespace {

class HomePageViewModelTest : public KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        installEmptySettingsBundle(makeTempDir("bundle"));
        const auto layer = DefaultHomePageCustomizationLayer::current();
        ASSERT_TRUE(layer);
        model = layer->viewModel();
        elementsSubscription = model->elementsSignal().observeValues([this](const HomePageElementsUpdate& update) {
            elements.push_back(update);
            onMain.push_back(dispatch::isMainThread());
        });
        serviceSubscription = model->serviceSignal().observeValues(
            [this](const HomePageServiceDataUpdate& update) { services.push_back(update); });
        collection = ui::View::make<ui::CollectionView>(ui::Rect{0, 0, 375, 600},
                                                        std::make_shared<ui::CollectionViewFlowLayout>());
    }
    void TearDown() override {
        elementsSubscription->dispose();
        serviceSubscription->dispose();
        KartovaTest::TearDown();
    }

    /// Makes `page` the stored home page and has the service publish it.
    void publish(const std::string& sections) {
        HomePageService::sharedInstance().storeConfiguration(Json::parse(R"({"homepage": [)" + sections + "]}"));
        HomePageService::sharedInstance().fetchStoredElements().start();
        drain();
    }

    std::shared_ptr<HomePageViewModel> model;
    std::shared_ptr<ui::CollectionView> collection;
    std::vector<HomePageElementsUpdate> elements;
    std::vector<bool> onMain;
    std::vector<HomePageServiceDataUpdate> services;
    rx::DisposablePtr elementsSubscription, serviceSubscription;
};

TEST_F(HomePageViewModelTest, NothingIsPublishedBeforeTheScreenBinds) {
    publish(R"({"id": "1", "sectionType": "store", "sectionData": {}})");
    EXPECT_TRUE(elements.empty());
    EXPECT_TRUE(services.empty());
}

TEST_F(HomePageViewModelTest, TheShownListDropsHeadersAndUnsupportedSectionsInServerOrder) {
    model->setupData(collection);
    drain();
    publish(R"({"id": "s", "sectionType": "shelf", "sectionData": {}},
               {"id": "h1", "sectionType": "header", "sectionData": {"phone": "+31 20 1234"}},
               {"id": "u", "sectionType": "poster"},
               {"id": "b", "sectionType": "banners", "sectionData": {}},
               {"id": "h2", "sectionType": "header", "sectionData": {"phone": "999"}})");
    ASSERT_FALSE(elements.empty());
    EXPECT_FALSE(elements.back().error);
    EXPECT_EQ(hometest::idsOf(elements.back().elements), (std::vector<std::string>{"s", "b"}));
    ASSERT_FALSE(services.empty());
    ASSERT_TRUE(services.back().settings);
    EXPECT_EQ(services.back().settings->phone, "+31 20 1234");  // the first header's
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey(HomePageViewModel::kContactTelKey), "+31 20 1234");
    for (const bool main : onMain) EXPECT_TRUE(main);
}

TEST_F(HomePageViewModelTest, FailuresArriveAsValuesAndTheNextListStillShows) {
    model->setupData(collection);
    drain();
    // The replay of an empty store: nothing to show, said as a value.
    ASSERT_EQ(elements.size(), 1u);
    ASSERT_TRUE(elements[0].error);
    EXPECT_EQ(elements[0].error->reason, HomePageViewModel::kNoElementsReason);
    ASSERT_EQ(services.size(), 1u);
    EXPECT_EQ(services[0].error->reason, HomePageViewModel::kNoServiceReason);

    // Only a header: no sections, yet its service settings.
    publish(R"({"id": "h", "sectionType": "header", "sectionData": {"email": "a@b"}})");
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[1].error->reason, HomePageViewModel::kNoElementsReason);
    ASSERT_TRUE(services.back().settings);

    publish(R"({"id": "x", "sectionType": "store", "sectionData": {}})");
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_FALSE(elements[2].error);
    EXPECT_EQ(hometest::idsOf(elements[2].elements), std::vector<std::string>{"x"});
}

TEST_F(HomePageViewModelTest, AnUnreadableDocumentIsSaidAndTheNextLoadStillShows) {
    LoopbackServer server;
    ExtractedLogic::setPlatformID(PlatformId::brenmoor);
    Constants::setURL_API(server.url("/api/"));
    server.onSequence("POST", "/api/app-config/parts/10042",
                      {Reply::json(R"({"data": {"homepage": 3}})"), Reply::json(Json{{"data", hometest::samplePage()}}.dump())});
    model->setupData(collection);
    drain();
    elements.clear();
    model->fetchHomePageElements();
    ASSERT_TRUE(runUntil([&] {
        drain();
        return !elements.empty();
    }, 20));
    ASSERT_TRUE(elements[0].error);
    EXPECT_EQ(elements[0].error->reason, HomePageViewModel::kUnparsableReason);
    model->fetchHomePageElements();
    ASSERT_TRUE(runUntil([&] {
        drain();
        return elements.size() == 2;
    }, 20));
    EXPECT_FALSE(elements[1].error);
    EXPECT_EQ(hometest::idsOf(elements[1].elements), (std::vector<std::string>{"b", "s"}));
}

TEST_F(HomePageViewModelTest, MaintenancePutsItsSectionFirst) {
    Manager::defaultsSave(true, Platform::Data::Maintenance::enabled, DataStorageIdentificators::platform);
    model->setupData(collection);
    drain();
    ASSERT_EQ(elements.size(), 1u);
    ASSERT_FALSE(elements[0].error);  // the maintenance section alone is something to show
    ASSERT_EQ(elements[0].elements.size(), 1u);
    EXPECT_EQ(elements[0].elements[0].id, "0");
    EXPECT_EQ(elements[0].elements[0].sectionType, SectionTypes::maintenance);
    EXPECT_FALSE(elements[0].elements[0].sectionData);

    publish(R"({"id": "b", "sectionType": "banners", "sectionData": {}}, {"id": "m", "sectionType": "maintenance"})");
    EXPECT_EQ(hometest::idsOf(elements.back().elements), (std::vector<std::string>{"0", "b", "m"}));
}

TEST_F(HomePageViewModelTest, AHeaderWithoutAPhoneLeavesNoNumberToDial) {
    foundation::UserDefaults::standard().setString(HomePageViewModel::kContactTelKey, "old");
    model->setupData(collection);
    drain();
    // No header at all: the stored number stays.
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey(HomePageViewModel::kContactTelKey), "old");
    for (const auto* header : {R"({"id": "h", "sectionType": "header", "sectionData": {"email": "a@b"}})",
                               R"({"id": "h", "sectionType": "header", "sectionData": {"phone": ""}})"}) {
        foundation::UserDefaults::standard().setString(HomePageViewModel::kContactTelKey, "old");
        publish(header);
        EXPECT_FALSE(foundation::UserDefaults::standard().contains(HomePageViewModel::kContactTelKey)) << header;
    }
}

TEST_F(HomePageViewModelTest, ListsSentFromAnotherThreadAreHandledOnMain) {
    model->setupData(collection);
    drain();
    HomePageService::sharedInstance().storeConfiguration(hometest::samplePage());
    std::thread sender([] { HomePageService::sharedInstance().fetchStoredElements().start(); });
    sender.join();
    ASSERT_TRUE(runUntil([&] {
        drain();
        return elements.size() == 2;
    }));
    EXPECT_EQ(hometest::idsOf(elements[1].elements), (std::vector<std::string>{"b", "s"}));
    for (const bool main : onMain) EXPECT_TRUE(main);
}

}  // namespace
}  // namespace kartova::test

namespace kartova::test {
namespace {

// Bound twice, the model still loads once per maintenance change, and each load adds or drops
// the maintenance section as the platform now says.
TEST_F(HomePageViewModelTest, AMaintenanceChangeLoadsThePageAgainWithOrWithoutItsSection) {
    LoopbackServer server;
    ExtractedLogic::setPlatformID(PlatformId::brenmoor);
    Constants::setURL_API(server.url("/api/"));
    server.on("POST", "/api/app-config/parts/10042", Reply::json(Json{{"data", hometest::samplePage()}}.dump()));
    model->setupData(collection);
    model->setupData(collection);
    drain();
    elements.clear();

    struct Step {
        bool maintenance;
        std::vector<std::string> ids;
    };
    const std::vector<Step> steps = {{true, {"0", "b", "s"}}, {false, {"b", "s"}}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        Manager::defaultsSave(steps[i].maintenance, Platform::Data::Maintenance::enabled, DataStorageIdentificators::platform);
        foundation::NotificationCenter::defaultCenter().post(std::string(maintenanceModeChanged));
        ASSERT_TRUE(runUntil([&] {
            drain();
            return elements.size() == i + 1;
        }, 20));
        ASSERT_FALSE(elements.back().error);
        EXPECT_EQ(hometest::idsOf(elements.back().elements), steps[i].ids);
        EXPECT_EQ(server.count("/api/app-config/parts/10042"), i + 1);
    }
    drain();
    EXPECT_EQ(elements.size(), steps.size());
}

}  // namespace
}  // namespace kartova::test

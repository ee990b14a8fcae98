#include "ApiTestSupport.hpp"

#include "foundation/NotificationCenter.hpp"
#include "foundation/PreferredLanguages.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/api/DefaultAppConfigAPILayer.hpp"
#include "kartova/api/DefaultPlatformAPILayer.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "web/WebView.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using apitest::runAndWait;

class PlatformLayerTest : public apitest::DemoBackendTest {};

TEST_F(PlatformLayerTest, ListsTheBackendsPlatforms) {
    const auto run = runAndWait(layer->apiCustomizationLayer()->platformAPILayer()->getAllPlatforms());
    ASSERT_EQ(run.values.size(), 1u);
    EXPECT_EQ(run.completed, 1);
    const auto& platforms = run.values[0];
    ASSERT_EQ(platforms.size(), 8u);
    EXPECT_EQ(platforms[0].platformName(), "Brenmoor");
    EXPECT_EQ(platforms[0].platformId(), 10042);
    EXPECT_EQ(platforms[0].logoUrl(), "https://cdn.brenmoor.example/brand/logo.png");
    EXPECT_EQ(platforms[1].platformId(), 55);
    const auto sent = backend->requests("/api/platforms");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_TRUE(sent[0].query.empty());
    EXPECT_TRUE(sent[0].body.empty());
    EXPECT_FALSE(sent[0].header("Session-Id").empty());
}

class PlatformAnswerTest : public apitest::BackendTest {
protected:
    apitest::Run<std::vector<PlatformPreview>> load(test::Reply reply) {
        server.on("GET", "/api/platforms", std::move(reply));
        return runAndWait(DefaultPlatformAPILayer().getAllPlatforms());
    }
};

TEST_F(PlatformAnswerTest, EntriesKeepTheirOrderAndInitialValues) {
    const auto run = load(test::Reply::json(R"({"data":[
        {"platformName":"A","platformId":7},
        {"platformName":"B","iconUrl":"i"},
        {"platformName":"C","platformId":7,"other":1}]})"));
    ASSERT_EQ(run.values.size(), 1u);
    const auto& list = run.values[0];
    ASSERT_EQ(list.size(), 3u);  // the same id twice is kept twice
    EXPECT_EQ(list[0].logoUrl(), "");
    EXPECT_EQ(list[1].platformId(), -999);
    EXPECT_EQ(list[1].iconUrl(), "i");
    EXPECT_EQ(list[2].platformName(), "C");
    EXPECT_EQ(list[2].platformId(), 7);
}

TEST_F(PlatformAnswerTest, AnswersThatAreNoList) {
    const auto empty = load(test::Reply::json(R"({"data":[]})"));
    ASSERT_EQ(empty.values.size(), 1u);
    EXPECT_TRUE(empty.values[0].empty());
    for (const char* body : {R"({"data":{}})", R"({"data":[1]})", R"({"data":null})"}) {
        const auto run = load(test::Reply::json(body));
        ASSERT_TRUE(run.error) << body;
        EXPECT_EQ(run.error->code, 100500) << body;
    }
    const auto failed = load(test::Reply::json(R"({"message":"x"})", 500));
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->code, 500);
}

/// Records the configuration notifications and the caller's failure in the order they came.
class Order {
public:
    Order() {
        auto& center = foundation::NotificationCenter::defaultCenter();
        for (auto name : {versionServiceCheck, PlatformConfigUpdated}) {
            observers_.push_back(center.addObserver(std::string(name), [this, name](const foundation::Notification&) {
                add(std::string(name));
            }));
        }
    }
    void add(std::string entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    std::vector<std::string> entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
    std::vector<foundation::NotificationObserver> observers_;
};

class AppConfigLayerTest : public apitest::DemoBackendTest {
protected:
    std::shared_ptr<AppConfigAPILayerProtocol> appConfig() { return layer->apiCustomizationLayer()->appConfigAPILayer(); }
};

TEST_F(AppConfigLayerTest, WholeConfigurationIsLoadedWithTheApplicationHeadersAndSaved) {
    foundation::setPreferredLanguages(std::vector<std::string>{"he-IL", "en-US"});
    web::WebView::setEngineUserAgent("TestEngine/1.0");
    ExtractedLogic::setShortVersionNumber("4.12.0");
    const auto run = runAndWait(appConfig()->loadAllAppConfig(10042));
    EXPECT_EQ(run.values, std::vector<bool>{true});
    EXPECT_EQ(run.completed, 1);
    // Saved by the time the value arrives.
    EXPECT_EQ(Manager::defaultsGetInt("platformData.platform_id", DataStorageIdentificators::platform), 10042);

    const auto sent = backend->requests("/api/app-config/10042");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].query, "applicationId=10042");
    EXPECT_EQ(sent[0].header("X-App-Version"), "4.12.0");
    EXPECT_EQ(sent[0].header("Accept-Language"), "he");
    EXPECT_EQ(sent[0].header("Accept"), "application/json");
    EXPECT_EQ(sent[0].header("User-Agent"), "TestEngine/1.0");
    EXPECT_FALSE(sent[0].header("Session-Id").empty());
}

TEST_F(AppConfigLayerTest, SectionsAreHandedOverUnsaved) {
    const auto run = runAndWait(appConfig()->loadAppConfig({"modules", "config"}, 10042));
    ASSERT_EQ(run.values.size(), 1u);
    EXPECT_TRUE(run.values[0].at("modules").is_object());
    EXPECT_TRUE(run.values[0].at("config").is_object());
    EXPECT_EQ(Manager::defaultsGetInt("platformData.platform_id", DataStorageIdentificators::platform), -999);
    const auto sent = backend->requests("/api/app-config/parts/10042");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(Json::parse(sent[0].body), (Json{{"applicationId", 10042}, {"sections", {"modules", "config"}}}));
}

TEST_F(AppConfigLayerTest, HeaderTextsBeforeTheLaunchAndOncePerProcess) {
    struct Case {
        std::vector<std::string> languages;
        std::optional<std::string> engine;
        const char* language;
        const char* agent;
    };
    const char* fallback =
        "Mozilla/5.0 (iPhone; CPU iPhone OS 12_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Mobile/15E148";
    for (const auto& c : std::vector<Case>{{{"zh-Hans-CN"}, std::nullopt, "zh", fallback},
                                           {{}, std::string(), "en", fallback},
                                           {{"fr"}, std::string("E/2"), "fr", "E/2"}}) {
        foundation::resetSharedInstances();  // a new process's first use
        foundation::setPreferredLanguages(c.languages);
        web::WebView::setEngineUserAgent(c.engine);
        const auto headers = *DefaultAppConfigRequests::loadAllAppConfig(1).headers();
        EXPECT_EQ(headers.at("Accept-Language"), c.language);
        EXPECT_EQ(headers.at("User-Agent"), c.agent);
        EXPECT_EQ(headers.at("X-App-Version"), "");
        // Later changes do not reach the texts of this process.
        foundation::setPreferredLanguages(std::vector<std::string>{"de"});
        web::WebView::setEngineUserAgent("Other/9");
        const auto again = *DefaultAppConfigRequests::loadAppConfig({}, 1).headers();
        EXPECT_EQ(again.at("Accept-Language"), c.language);
        EXPECT_EQ(again.at("User-Agent"), c.agent);
    }
}

class AppConfigAnswerTest : public apitest::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        test::installEmptySettingsBundle(makeTempDir("bundle"));
        Platform::saveToPlist(Json{{"platformData", {{"platform_id", 77}}}});
        drain();
    }
};

TEST_F(AppConfigAnswerTest, FailedLoadsTellTheListenersAndKeepTheStoredConfiguration) {
    for (const auto& reply : {test::Reply::json(R"({"message":"down"})", 500), test::Reply::text("", 200),
                              test::Reply::json(R"({"data":{}})"), test::Reply::json(R"({"data":[1,2]})"),
                              test::Reply::json(R"({"data":"x"})")}) {
        SCOPED_TRACE(reply.body + " " + std::to_string(reply.status));
        server.on("GET", "/api/app-config/77", reply);
        Order order;
        std::optional<KovaError> failure;
        const auto run = runAndWait(DefaultAppConfigAPILayer().loadAllAppConfig(77).on(
            {.failed = [&](const KovaError&) { order.add("failed"); }}));
        ASSERT_TRUE(run.error);
        EXPECT_EQ(run.error->code, reply.status == 500 ? 500 : 100500);
        EXPECT_EQ(order.entries(),
                  (std::vector<std::string>{std::string(versionServiceCheck), std::string(PlatformConfigUpdated),
                                            "failed"}));
        EXPECT_EQ(Manager::defaultsGetInt("platformData.platform_id", DataStorageIdentificators::platform), 77);
    }
}

TEST_F(AppConfigAnswerTest, NoAnswerPostsNothing) {
    server.stop();
    Order order;
    const auto run = runAndWait(DefaultAppConfigAPILayer().loadAllAppConfig(77));
    EXPECT_EQ(run.interrupted, 1);
    EXPECT_TRUE(order.entries().empty());
}

TEST_F(AppConfigAnswerTest, SectionsThatAreNoObject) {
    server.on("POST", "/api/app-config/parts/77", test::Reply::json(R"({"data":[]})"));
    const auto run = runAndWait(DefaultAppConfigAPILayer().loadAppConfig({"homepage"}, 77));
    ASSERT_TRUE(run.error);
    EXPECT_EQ(run.error->code, 100500);
}

}  // namespace
}  // namespace kartova

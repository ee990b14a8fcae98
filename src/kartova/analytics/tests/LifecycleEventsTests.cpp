#include "AnalyticsTestSupport.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/LifecycleEvents.hpp"
#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using analyticstest::RecordingDelegate;
using Kind = LoaderEvent::Kind;
using State = LoaderEvent::State;

class LifecycleEventsTest : public analyticstest::AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        receiver = std::make_shared<RecordingDelegate>();
        KovaEventManager::current()->setDelegate(receiver);
    }
    static LoaderEvent loader(Kind kind, State state, std::optional<AnalyticsEvent::Screen> screen = std::nullopt) {
        return LoaderEvent(KovaEventInfo("ID", "1", screen), {kind, state});
    }
    std::shared_ptr<RecordingDelegate> receiver;
    LoaderEventReporter reporter;
};

TEST_F(LifecycleEventsTest, EventNamesAndParameters) {
    const auto info = KovaEventInfo("ID", "1");
    const Json infoOnly{{"event_id", "ID"}, {"event_timestamp", "1"}};
    auto withInfo = [&](Json parameters) {
        for (auto& [key, value] : infoOnly.items()) parameters[key] = value;
        return parameters;
    };
    auto check = [&](const AnalyticsEventProtocol& event, const std::string& name, const Json& expected) {
        EXPECT_EQ(event.name(), name);
        EXPECT_EQ(event.toParameters(), expected) << name;
    };
    check(loader(Kind::preLoader, State::start), "preloader_start", withInfo({{"is_modal", false}}));
    check(loader(Kind::preLoader, State::finish), "preloader_finish", withInfo({{"is_modal", false}}));
    check(loader(Kind::progressBar, State::start), "progress_bar_start", withInfo({{"is_modal", false}}));
    check(loader(Kind::progressBar, State::finish), "progress_bar_finish", withInfo({{"is_modal", false}}));
    check(SplashErrorEvent(info, "No connection"), "splash_error", withInfo({{"error_message_content", "No connection"}}));
    check(FirstOpenEvent(info), "first_open", infoOnly);
    check(ApplicationLifecycleEvent(info, ApplicationLifecycleEvent::State::didBecomeActive), "application_focus_gained",
          infoOnly);
    check(ApplicationLifecycleEvent(info, ApplicationLifecycleEvent::State::didEnterBackground),
          "application_focus_lost", infoOnly);
    EXPECT_EQ(loader(Kind::preLoader, State::finish).identifier(), "preLoader");
    EXPECT_EQ(loader(Kind::progressBar, State::start).identifier(), "progressBar");
}

TEST_F(LifecycleEventsTest, LoaderFinishCarriesTheDurationSinceItsStart) {
    auto start = loader(Kind::preLoader, State::start);
    reporter.reportLoadingEvent(start);
    EXPECT_TRUE(receiver->calls().empty()) << "a timed start is not delivered";
    clock().advance(0.8);
    auto finish = loader(Kind::preLoader, State::finish, AnalyticsEvent::Screen::storePicker);
    reporter.reportLoadingEvent(finish);
    const auto calls = receiver->calls();
    ASSERT_EQ(calls.size(), 1u);
    const std::string prefix = "typed preloader_finish ";
    ASSERT_EQ(calls[0].rfind(prefix, 0), 0u) << calls[0];
    const Json parameters = Json::parse(calls[0].substr(prefix.size()));
    EXPECT_NEAR(parameters["duration"].get<double>(), 0.8, 1e-6);
    EXPECT_EQ(parameters["is_modal"], false);
    EXPECT_EQ(parameters["screen_class_name"], "Store picker screen");
}

TEST_F(LifecycleEventsTest, ForegroundChangesAreReportedWithoutScreen) {
    AppLifecycleAnalyticsReporter lifecycle;
    lifecycle.applicationDidEnterBackground();
    lifecycle.applicationDidBecomeActive();
    const auto calls = receiver->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].rfind("typed application_focus_lost {", 0), 0u);
    EXPECT_EQ(calls[1].rfind("typed application_focus_gained {", 0), 0u);
    EXPECT_EQ(calls[0].find("screen_class_name"), std::string::npos);
}

}  // namespace
}  // namespace kartova

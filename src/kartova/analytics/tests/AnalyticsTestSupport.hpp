#pragma once

#include "kartova/storage/tests/EmptySettingsBundle.hpp"

#include "foundation/FileLocations.hpp"
#include "kartova/analytics/AnalyticsEvent.hpp"
#include "support/KartovaTest.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kartova::analyticstest {

/// Each test gets empty settings lists ("Data", "Platform", ...) in its own bundle folder.
class AnalyticsTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        test::installEmptySettingsBundle(makeTempDir("bundle"));
    }
};

/// A typed event with a name, optional parameters and its information record.
class TestEvent : public OngoingAnalyticsEvent {
public:
    TestEvent(std::string name, std::optional<Json> params, KovaEventInfo info, std::string identifier = "preLoader")
        : name_(std::move(name)), info_(std::move(info)), identifier_(std::move(identifier)) {
        if (params) params_ = std::make_shared<KovaEventParams>(std::move(*params));
    }
    std::string name() const override { return name_; }
    std::shared_ptr<const AnalyticsEventParams> params() const override { return params_; }
    const AnalyticsEventInfo& info() const override { return info_; }
    void setDuration(double seconds) override { duration = seconds; }
    std::string identifier() const override { return identifier_; }

    std::optional<double> duration;

private:
    std::string name_;
    std::shared_ptr<const AnalyticsEventParams> params_;
    KovaEventInfo info_;
    std::string identifier_;
};

/// A receiver that writes down every call as one line, in order.
class RecordingDelegate : public EventManagerDelegate {
public:
    void sendEvent(const std::string& name, const Json& params) override {
        record("named " + name + " " + params.dump());
    }
    void sendEvent(const AnalyticsEventProtocol& event) override {
        record("typed " + event.name() + " " + event.toParameters().dump());
    }
    void sendUserIDToProvider(const std::string& value) override { record("user_id " + value); }
    void sendUserProperties(const std::optional<std::string>& value, const std::string& name) override {
        record("property " + name + "=" + value.value_or("<none>"));
    }
    void resetAnalyticsData() override { record("reset"); }

    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    /// The parameters of the typed events of one name, as sent.
    std::vector<Json> typed(const std::string& name) const {
        std::vector<Json> found;
        const std::string prefix = "typed " + name + " ";
        for (const auto& line : calls()) {
            if (line.starts_with(prefix)) found.push_back(Json::parse(line.substr(prefix.size())));
        }
        return found;
    }

private:
    void record(std::string line) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(line));
    }
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

/// Keeps the names of the screens reported, in order, and nothing else.
class ScreenNameRecorder : public EventManagerDelegate {
public:
    void sendEvent(const std::string&, const Json&) override {}
    void sendEvent(const AnalyticsEventProtocol&) override {}
    void sendUserIDToProvider(const std::string&) override {}
    void sendUserProperties(const std::optional<std::string>&, const std::string&) override {}
    void resetAnalyticsData() override {}
    void sendScreenName(const Json& params) override { names.push_back(params.value("screenName", "")); }
    std::vector<std::string> names;
};

}  // namespace kartova::analyticstest

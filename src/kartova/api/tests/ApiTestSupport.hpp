#pragma once

#include "foundation/Log.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/AuthAPILayerProtocol.hpp"
#include "kartova/api/DefaultAuthAPILayer.hpp"
#include "kartova/backend/HttpClient.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/util/URLRequestParameters.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "support/WallTime.hpp"
#include "kartova/customization/login/LoginViewsCustomizationVariants.hpp"
#include "net/TransfersInFlight.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/storage/tests/EmptySettingsBundle.hpp"
#include "kartova/util/Utilities.hpp"
#include "demobackend/TestBackend.hpp"
#include "support/KartovaTest.hpp"
#include "support/LoopbackServer.hpp"

#include "ProducerRecorder.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kartova::apitest {

/// A backend call as an API layer would declare it.
class TestRequest : public URLRequestParameters {
public:
    TestRequest(net::HttpMethod method, std::string path, Json parameters = nullptr)
        : method_(method), path_(std::move(path)), parameters_(std::move(parameters)) {}

    std::string requestBaseURL() const override { return base_ ? *base_ : URLRequestParameters::requestBaseURL(); }
    std::string path() const override { return path_; }
    net::HttpMethod requestMethod() const override { return method_; }
    Json parameters() const override { return parameters_; }
    std::optional<std::map<std::string, std::string>> headers() const override { return headers_; }

    TestRequest& withBase(std::string base) {
        base_ = std::move(base);
        return *this;
    }
    TestRequest& withHeaders(std::map<std::string, std::string> headers) {
        headers_ = std::move(headers);
        return *this;
    }

private:
    net::HttpMethod method_;
    std::string path_;
    Json parameters_;
    std::optional<std::string> base_;
    std::optional<std::map<std::string, std::string>> headers_;
};

/// What one run of a producer sent, in order, with a wait for its end.
struct Outcome {
    std::vector<Json> values;
    std::optional<KovaError> error;
    int completed = 0;
    int interrupted = 0;
    int failed = 0;

    int terminals() const { return completed + interrupted + failed; }
};

class Recorder {
public:
    explicit Recorder(const rx::SignalProducer<Json, KovaError>& producer) : recorder_(producer) {}

    /// Waits (real time) for the terminal event.
    Outcome wait(double seconds = 10) {
        const auto run = recorder_.wait(seconds);
        Outcome outcome;
        outcome.values = run.values;
        outcome.error = run.error;
        outcome.completed = run.completed;
        outcome.interrupted = run.interrupted;
        outcome.failed = run.error ? 1 : 0;
        return outcome;
    }

private:
    ProducerRecorder<Json, KovaError> recorder_;
};

template <std::derived_from<URLRequestParameters> R>
Outcome loadAndWait(const R& request) {
    Recorder recorder(HttpClient::shared().load(request));
    return recorder.wait();
}

class RecordingLoginViews : public DefaultLoginViewsCustomizationVariant {
public:
    RecordingLoginViews() : DefaultLoginViewsCustomizationVariant("", "", true, NavigationTitleType::image) {}
    void showSessionsExpiredView(SessionType type) override { shown.push_back(type); }
    std::vector<SessionType> shown;  // main thread only
};

class RecordingProfileLayer : public DefaultProfileCustomizationLayer {
public:
    void logout() override { ++logouts; }
    int logouts = 0;  // main thread only
};

/// The default variant with recording screens, as a retailer layer would fill its slots.
class TestCustomizationLayer : public DefaultCustomizationLayer {
public:
    TestCustomizationLayer() {
        loginViews = std::make_shared<RecordingLoginViews>();
        profile = std::make_shared<RecordingProfileLayer>();
        loginViewsCustomizationLayer_ = loginViews;
        profileCustomizationLayer_ = profile;
    }
    std::shared_ptr<RecordingLoginViews> loginViews;
    std::shared_ptr<RecordingProfileLayer> profile;
};

/// Collects every line of the SDK log and of the platform log while it lives.
class LogCapture {
public:
    LogCapture() : lines_(std::make_shared<Lines>()) {
        previousPrint_ = Utilities::setPrintSink([lines = lines_](std::string_view line) { lines->add(line); });
        previousLog_ =
            foundation::setLogSink([lines = lines_](foundation::LogLevel, std::string_view line) { lines->add(line); });
    }
    ~LogCapture() {
        Utilities::setPrintSink(previousPrint_);
        foundation::setLogSink(previousLog_);
    }
    std::vector<std::string> lines() const {
        std::lock_guard lock(lines_->mutex);
        return lines_->lines;
    }

private:
    struct Lines {
        void add(std::string_view line) {
            std::lock_guard lock(mutex);
            lines.emplace_back(line);
        }
        std::mutex mutex;
        std::vector<std::string> lines;
    };
    std::shared_ptr<Lines> lines_;
    Utilities::PrintSink previousPrint_;
    foundation::LogSink previousLog_;
};

/// A fixture with a loopback backend at "<server>/api/" as the REST base address.
class BackendTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        layer = std::make_shared<TestCustomizationLayer>();
        CustomizationLayer::set(layer);
        Constants::setURL_API(server.url("/api/"));
    }

    test::LoopbackServer server;
    std::shared_ptr<TestCustomizationLayer> layer;
};

/// What one run of a producer of any value type sent.
template <class V>
struct Run {
    std::vector<V> values;
    std::optional<KovaError> error;
    int completed = 0;
    int interrupted = 0;
    int terminals() const { return completed + interrupted + (error ? 1 : 0); }
};

/// Starts `producer` and waits for its terminal event; events arrive on any queue. `seconds` of
/// real time bound the wait only while no request of any session is in flight.
template <class V>
Run<V> runAndWait(const rx::SignalProducer<V, KovaError>& producer, double seconds = 10) {
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        Run<V> run;
        int events = 0;
    };
    auto state = std::make_shared<State>();
    auto disposable = producer.start(rx::Observer<V, KovaError>([state](const rx::Event<V, KovaError>& event) {
        using Kind = typename rx::Event<V, KovaError>::Kind;
        std::lock_guard lock(state->mutex);
        switch (event.kind()) {
            case Kind::value: state->run.values.push_back(event.value()); break;
            case Kind::failed: state->run.error = event.error(); break;
            case Kind::completed: ++state->run.completed; break;
            case Kind::interrupted: ++state->run.interrupted; break;
        }
        state->changed.notify_all();
    }));
    // The ceiling runs only while no request is in flight: an answer a busy machine is still
    // bringing is waited for, however slow the loopback server, and only a producer that stands
    // still with nothing on its way runs out of time.
    const auto ceiling = std::chrono::duration<double>(test::wallTime(seconds));
    std::chrono::duration<double> idle{0};
    std::unique_lock lock(state->mutex);
    while (state->run.terminals() == 0 && idle < ceiling) {
        const auto before = std::chrono::steady_clock::now();
        if (state->changed.wait_for(lock, std::chrono::milliseconds(20), [&] { return state->run.terminals() > 0; })) break;
        lock.unlock();
        const bool answerOnItsWay = !net::waitUntilNoTransferInFlight(0);
        lock.lock();
        if (!answerOnItsWay) idle += std::chrono::steady_clock::now() - before;
    }
    return state->run;
}

/// A fixture whose REST base address is the demo backend's, with recording screens.
class DemoBackendTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        test::installEmptySettingsBundle(makeTempDir("bundle"));
        layer = std::make_shared<TestCustomizationLayer>();
        CustomizationLayer::set(layer);
        Constants::setURL_API(backend->apiURL());
    }

    demo::TestBackend backend;
    std::shared_ptr<TestCustomizationLayer> layer;
};

}  // namespace kartova::apitest

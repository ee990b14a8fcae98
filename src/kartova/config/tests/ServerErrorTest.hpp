#pragma once

#include "ConfigTest.hpp"

#include "foundation/NotificationCenter.hpp"
#include "kartova/api/tests/AnswerWait.hpp"
#include "kartova/backend/PlatformError.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/ManagerMaintenance.hpp"
#include "kartova/config/ServerErrorCode.hpp"
#include "kartova/config/ServerErrorHooks.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "support/LoopbackServer.hpp"
#include "ui/app/Window.hpp"
#include "ui/components/InAppBanner.hpp"
#include "ui/controllers/ViewController.hpp"

#include <atomic>
#include <set>
#include <string>
#include <vector>

namespace kartova::test {

/// A loopback backend as the REST base address (the probe goes there), the "Brenmoor" build,
/// a count of "MaintenanceModeChainged" posts and of the probe's answers.
class ServerErrorTest : public ConfigTest {
protected:
    static constexpr const char* kProbePath = "/api/platforms/noauth/10042";

    void SetUp() override {
        ConfigTest::SetUp();
        CustomizationLayer::set(std::make_shared<DefaultCustomizationLayer>());
        Constants::setURL_API(server.url("/api/"));
        ExtractedLogic::setPlatformID(PlatformId::brenmoor);
        observer_ = foundation::NotificationCenter::defaultCenter().addObserver(
            std::string(maintenanceModeChanged), [this](const foundation::Notification&) {
                ++posts;
                probeRunningAtPost.push_back(Manager::isMaintenanceProbeRunning());
            });
        inner_ = Utilities::setPrintSink([this](std::string_view line) {
            if (line.find("Maintenance probe answered") != std::string_view::npos) ++probeAnswers;
            lines.emplace_back(line);
            if (inner_) inner_(line);
        });
    }

    void TearDown() override {
        Utilities::setPrintSink(inner_);
        inner_ = nullptr;
        observer_ = {};
        ConfigTest::TearDown();
    }

    /// Waits until the server saw `n` probes and the main queue handled their answers.
    void awaitProbes(std::size_t n) {
        // Pumps the main queue meanwhile: a probe may be sent from there.
        ASSERT_TRUE(apitest::runUntilAnswered(mainQueue(), [&] { return probeAnswers.load() >= static_cast<int>(n); }, 5))
            << "probe " << n << " never answered; the server saw " << probes();
        EXPECT_EQ(probes(), n);
    }

    std::size_t probes() const { return server.count(kProbePath); }

    static PlatformError errorWith(std::int64_t code, Json body = nullptr) {
        PlatformError error;
        error.code = code;
        if (!body.is_null()) error.userInfo["data"] = std::move(body);
        return error;
    }

    LoopbackServer server;
    int posts = 0;
    std::vector<bool> probeRunningAtPost;
    std::atomic<int> probeAnswers{0};
    std::vector<std::string> lines;  // main thread only

private:
    foundation::NotificationObserver observer_;
    Utilities::PrintSink inner_;
};

/// Marks which controllers count as the SDK's base screens.
class BaseScreens {
public:
    BaseScreens() {
        ServerErrorHooks::setBaseScreenCheck([this](const ui::ViewController& screen) { return screens.contains(&screen); });
    }
    std::set<const ui::ViewController*> screens;
};

}  // namespace kartova::test

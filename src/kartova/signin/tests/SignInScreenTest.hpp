#pragma once

#include "kartova/elements/tests/BrenmoorScreenTest.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/DefaultAuthAPILayer.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/common/LoginCustomization.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/customization/DefaultLaunchManager.hpp"
#include "kartova/customization/login/LoginViewsCustomizationFactory.hpp"
#include "kartova/signin/KovaLoginScreen.hpp"
#include "kartova/signin/SignInPageScreens.hpp"
#include "kartova/signin/SignInScreens.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "kartova/elements/tests/WindowShell.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace kartova::test {

/// A walk-through page without looks of its own, standing for the pages other parts build.
class StubLoginPage : public KovaLoginScreen {
public:
    explicit StubLoginPage(LoginScreens screen) : screen_(screen) {}
    const char* typeName() const override { return "StubLoginPage"; }
    LoginScreens screen() const override { return screen_; }
    void continueViewDidTouch() override { ++touches; }
    void backButtonDidPressed() override {
        if (const auto container = delegate.lock()) container->previousScreen(*this);
    }
    int touches = 0;

private:
    LoginScreens screen_;
};

/// The launch manager as start-up makes it, recording the two calls that end the walk-through.
class RecordingLaunchManager : public DefaultLaunchManager {
public:
    RecordingLaunchManager() : DefaultLaunchManager(nullptr, nullptr) {}
    bool launchAsAnonymous() override {
        ++anonymousLaunches;
        return inApplication;
    }
    void openApp() override { ++appOpenings; }
    /// What launchAsAnonymous answers: the shopper is in the application already.
    bool inApplication = false;
    int anonymousLaunches = 0;
    int appOpenings = 0;
};

/// The guest sign-in answers as the test says.
class ScriptedGuestAuth : public DefaultAuthAPILayer {
public:
    rx::SignalProducer<rx::Unit, KovaError> signinAsGuest() override {
        ++guestSignIns;
        const bool succeed = succeeds;
        return rx::SignalProducer<rx::Unit, KovaError>([succeed](const rx::Observer<rx::Unit, KovaError>& out,
                                                                 const rx::Lifetime&) {
            if (succeed) {
                out.sendCompleted();
            } else {
                out.sendFailed(KovaError("Guest", "The guest session was refused", 500));
            }
        });
    }
    bool succeeds = true;
    int guestSignIns = 0;
};

/// Analytics events by name and screen.
class RecordingEvents : public EventManagerDelegate {
public:
    void sendEvent(const std::string& name, const Json&) override { events.push_back(name); }
    void sendEvent(const AnalyticsEventProtocol& event) override {
        const auto screen = event.info().screen();
        events.push_back(event.name() + (screen ? "@" + std::string(toString(*screen)) : ""));
    }
    void sendUserIDToProvider(const std::string&) override {}
    void sendUserProperties(const std::optional<std::string>&, const std::string&) override {}
    void resetAnalyticsData() override {}
    void sendScreenName(const Json& params) override { screens.push_back(params.value("screenName", "")); }
    std::vector<std::string> events;
    std::vector<std::string> screens;
};

/// The walk-through's world: the Brenmoor looks and texts, a customization layer with the chosen
/// login variant, the recording launch manager and guest sign-in, the real pages registered (and
/// stubs for the pages no part builds yet, unless a test asks for none) and the SDK's log and
/// analytics recorded.
class SignInScreenTest : public BrenmoorScreenTest {
protected:
    class Layer : public DefaultCustomizationLayer {
    public:
        Layer(std::shared_ptr<LoginViewsCustomizationProtocol> views, std::shared_ptr<LaunchManagerProtocol> launch,
              std::shared_ptr<AuthAPILayerProtocol> auth) {
            loginViewsCustomizationLayer_ = std::move(views);
            launchManager_ = std::move(launch);
            apiCustomizationLayer_->setAuthAPILayer(std::move(auth));
        }
    };

    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        auto& registry = ui::ScreenRegistry::shared();
        registerSignInScreens(registry);
        registerSignInPageScreens(registry);
        if (withStubPages()) {
            for (int i = 0; i < static_cast<int>(LoginScreens::None); ++i) {
                const auto screen = static_cast<LoginScreens>(i);
                const std::string name(toString(screen));
                if (registry.hasScreen(name, name)) continue;
                registry.registerScreen(name, name, [screen] { return std::make_shared<StubLoginPage>(screen); });
            }
        }
        KovaEventManager::current()->setDelegate(events);
        previousSink_ = Utilities::setPrintSink([this](std::string_view line) { log.emplace_back(line); });
        useVariant("variant2");
    }

    void TearDown() override {
        Utilities::setPrintSink(previousSink_);
        setAppDelegate(nullptr);
        BrenmoorScreenTest::TearDown();
    }

    /// Whether the pages no part builds yet stand in as stubs (the real pages always are real).
    virtual bool withStubPages() const { return true; }

    /// Makes `name` ("variant1", "variant2", "variant3") the active login variant.
    void useVariant(const std::string& name) {
        LoginCustomization settings;
        settings.loginVariant = name;
        ExtractedLogic::setLoginCustomization(settings);
        CustomizationLayer::set(std::make_shared<Layer>(LoginViewsCustomizationFactory::main().makeCustomization(settings),
                                                        launch, auth));
    }

    /// Lets the launch manager replace the test window's root.
    void installShell() { setAppDelegate(std::make_shared<WindowShell>(windowPtr())); }

    bool logged(std::string_view text) const {
        for (const auto& line : log) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::shared_ptr<RecordingLaunchManager> launch = std::make_shared<RecordingLaunchManager>();
    std::shared_ptr<ScriptedGuestAuth> auth = std::make_shared<ScriptedGuestAuth>();
    std::shared_ptr<RecordingEvents> events = std::make_shared<RecordingEvents>();
    std::vector<std::string> log;

private:
    Utilities::PrintSink previousSink_;
};

}  // namespace kartova::test

#pragma once

// The phone, SMS code and options pages as the login variant makes them, shown in a window with
// the Brenmoor theme and texts, talking to the demo backend on loopback.

#include "demobackend/TestBackend.hpp"
#include "kartova/signin/tests/BrenmoorPhone.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/tests/AnalyticsTestSupport.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "kartova/elements/base/Toast.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/signin/KovaLoginScreen.hpp"
#include "kartova/signin/SignInPageScreens.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"
#include "foundation/Device.hpp"
#include "ui/components/InAppBanner.hpp"
#include "ui/components/MessageView.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kartova::signintest {

/// The walk-through container: writes down what the page asked of it.
class RecordingWalkThrough : public LoginViewDelegate {
public:
    struct Request {
        std::string kind;  // "next", "previous", "forgot", "forward"
        LoginScreenData with;
    };
    void nextScreen(KovaLoginScreen& /*from*/, const LoginScreenData& with) override {
        requests.push_back({"next", with});
    }
    void previousScreen(KovaLoginScreen& /*from*/) override { requests.push_back({"previous", {}}); }
    void moveToForgotPasswordScreen(KovaLoginScreen& /*from*/) override { requests.push_back({"forgot", {}}); }
    void goForward(std::shared_ptr<KovaLoginScreen> to) override {
        requests.push_back({"forward", {}});
        forwarded.push_back(std::move(to));
    }
    std::size_t count(const std::string& kind) const {
        std::size_t n = 0;
        for (const auto& request : requests) n += request.kind == kind ? 1 : 0;
        return n;
    }
    std::vector<Request> requests;
    std::vector<std::shared_ptr<KovaLoginScreen>> forwarded;
};

/// Every event the pages hand to the analytics receivers, by name.
class EventNames : public analyticstest::RecordingDelegate {
public:
    using RecordingDelegate::sendEvent;
    void sendEvent(const AnalyticsEventProtocol& event) override { names.push_back(event.name()); }
    void sendScreenName(const Json& params) override { screens.push_back(params.value("screenName", "")); }
    std::vector<std::string> names;
    std::vector<std::string> screens;
};

/// Every line the SDK logs while it lives.
class PrintedLines {
public:
    PrintedLines() : lines_(std::make_shared<Lines>()) {
        previous_ = Utilities::setPrintSink([lines = lines_](std::string_view line) {
            std::lock_guard lock(lines->mutex);
            lines->text += std::string(line) + "\n";
        });
    }
    ~PrintedLines() { Utilities::setPrintSink(previous_); }
    PrintedLines(const PrintedLines&) = delete;
    PrintedLines& operator=(const PrintedLines&) = delete;
    std::string text() const {
        std::lock_guard lock(lines_->mutex);
        return lines_->text;
    }

private:
    struct Lines {
        std::mutex mutex;
        std::string text;
    };
    std::shared_ptr<Lines> lines_;
    Utilities::PrintSink previous_;
};

class SignInPageTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        test::useBrenmoorPhone(backend->apiURL());
        events = std::make_shared<EventNames>();
        KovaEventManager::current()->setDelegate(events);
        registerSignInPageScreens(ui::ScreenRegistry::shared());
    }

    /// The page as the login variant makes it (from its storyboard, then set up), linked to the
    /// recording container and shown.
    template <class Page>
    std::shared_ptr<Page> open(const std::string& name,
                               std::shared_ptr<LoginScreensCustomisationDataSource> options = nullptr) {
        auto page = ui::ScreenRegistry::shared().instantiate<Page>(name, name);
        EXPECT_NE(page, nullptr);
        page->setupUI();
        if (!options) options = CustomizationLayer::current()->loginViewsCustomizationLayer();
        page->setDelegate(walkThrough, options);
        show(page);
        settle();
        return page;
    }

    /// Title and message of the banner on screen; none when no banner shows.
    static std::optional<std::pair<std::string, std::string>> banner() {
        const auto* shown = ui::InAppBanner::current();
        if (!shown) return std::nullopt;
        auto* message = dynamic_cast<ui::MessageView*>(shown->window().subviews().front().get());
        if (!message) return std::nullopt;
        return std::make_pair(message->titleLabel().text(), message->bodyLabel().text());
    }

    static std::string text(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }
    static Json staticSetting(const char* key) {
        return Manager::defaultsGetAny(key, DataStorageIdentificators::staticData).value_or(Json());
    }
    static Json dataSetting(const char* key) {
        return Manager::defaultsGetAny(key, DataStorageIdentificators::data).value_or(Json());
    }

    /// Pumps the main queue (and the clock, for the pages' short delays) until `predicate`.
    bool waitFor(const std::function<bool()>& predicate) {
        return runUntil([&] {
            advance(0.05);
            return predicate();
        }, 10);
    }

    /// Taps the field and types into it, then lets the content settle where the keyboard put it.
    void typeInto(ui::TextField& field, std::string_view typed) {
        touch().tap(field);
        ASSERT_TRUE(field.isFirstResponder());
        ASSERT_TRUE(keyboard().type(typed));
        settle(0.5);
    }
    /// The message of the toast shown over `host`; none without one.
    static std::optional<std::string> toastText(const ui::View& host) {
        for (const auto& toast : Toast::activeToasts(host)) {
            std::vector<const ui::View*> open{toast.get()};
            while (!open.empty()) {
                const auto* view = open.back();
                open.pop_back();
                if (const auto* label = dynamic_cast<const ui::Label*>(view); label && !label->text().empty()) {
                    return label->text();
                }
                for (const auto& child : view->subviews()) open.push_back(child.get());
            }
        }
        return std::nullopt;
    }
    /// How often the view shakes (0 when it does not).
    static int shakes(const ui::View& view) {
        const auto shake = const_cast<ui::View&>(view).layer().animation("position");
        return shake ? static_cast<int>(shake->repeatCount) : 0;
    }
    /// The e-mail sign-in's status events so far.
    std::vector<std::string> loginEvents() const {
        std::vector<std::string> found;
        for (const auto& name : events->names) {
            if (name.starts_with("customer_system_login")) found.push_back(name);
        }
        return found;
    }
    /// The walk-through's registration form in the auth manager.
    static const Json& form() { return CustomizationLayer::current()->authManager()->registrationData(); }

    demo::TestBackend backend;
    std::shared_ptr<RecordingWalkThrough> walkThrough = std::make_shared<RecordingWalkThrough>();
    std::shared_ptr<EventNames> events;
};

}  // namespace kartova::signintest

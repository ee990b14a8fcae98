#include "kartova/util/AlertUtil.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/PermissionSettings.hpp"
#include "kartova/util/Utilities.hpp"
#include "kartova/util/tests/LogCapture.hpp"

#include "foundation/Device.hpp"
#include "foundation/UserDefaults.hpp"
#include "haptics/Feedback.hpp"
#include "location/Location.hpp"
#include "media/Authorization.hpp"
#include "support/KartovaTest.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/components/InAppBanner.hpp"
#include "ui/components/MessageView.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"

#include <functional>
#include <thread>

namespace kartova {
namespace {

using Strings = std::vector<std::string>;

class AlertsTest : public test::KartovaTest {
protected:
    std::size_t settingsOpened() const {
        std::size_t count = 0;
        for (const auto& url : ui::Application::shared().openedURLs())
            if (url == ui::Application::openSettingsURLString) ++count;
        return count;
    }
};

TEST_F(AlertsTest, BannersShowOnALaterMainTurnWithTheirTextsAndNoButton) {
    AlertUtil::showError("Oops", "Payment failed");
    EXPECT_EQ(ui::InAppBanner::current(), nullptr);
    drain();
    const auto* banner = ui::InAppBanner::current();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->style(), ui::InAppBanner::Style::danger);
    EXPECT_EQ(banner->options().windowLevel, ui::InAppBanner::kStatusBarWindowLevel);
    auto* message = dynamic_cast<ui::MessageView*>(banner->window().subviews().front().get());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->titleLabel().text(), "Oops");
    EXPECT_EQ(message->bodyLabel().text(), "Payment failed");
    EXPECT_TRUE(message->button().isHidden());
    EXPECT_EQ(message->theme(), ui::MessageView::Theme::error);

    std::thread([] { AlertUtil::showSuccess("Saved", "Your address was added"); }).join();
    drain();
    ASSERT_NE(ui::InAppBanner::current(), nullptr);
    EXPECT_EQ(ui::InAppBanner::current()->style(), ui::InAppBanner::Style::success);
}

TEST_F(AlertsTest, PermissionStatesAreLoggedAndOnlyGrantedOnesStayOutOfSettings) {
    using media::AuthorizationStatus;
    using Location = location::AuthorizationStatus;
    struct Case {
        std::function<void()> script;
        std::function<void()> call;
        std::string line;
        bool opensSettings;
    };
    const auto camera = [](AuthorizationStatus s) {
        return [s] { media::CaptureDevice::setAuthorizationStatus(media::MediaType::video, s); };
    };
    const auto photos = [](AuthorizationStatus s) { return [s] { media::PhotoLibrary::setAuthorizationStatus(s); }; };
    const auto where = [](Location s) { return [s] { location::LocationManager::setAuthorizationStatus(s); }; };
    const std::vector<Case> cases = {
        {camera(AuthorizationStatus::notDetermined), openSettingsForCameraPerm, "Video capture: notDetermined", true},
        {camera(AuthorizationStatus::denied), openSettingsForCameraPerm, "Video capture: denied", true},
        {camera(AuthorizationStatus::authorized), openSettingsForCameraPerm, "Video capture: authorized", false},
        {photos(AuthorizationStatus::restricted), openSettingsForPhotosPerm, "Photos library: restricted", true},
        {photos(AuthorizationStatus::authorized), openSettingsForPhotosPerm, "Photos library: authorized", false},
        {where(Location::denied), openSettingsForLocationPerm, "location status: denied", true},
        {where(Location::authorizedAlways), openSettingsForLocationPerm, "location status: authorizedAlways", false},
        {where(Location::authorizedWhenInUse), openSettingsForLocationPerm, "location status: authorizedWhenInUse",
         false},
    };
    for (const auto& c : cases) {
        test::LogCapture log;
        c.script();
        const auto before = settingsOpened();
        c.call();
        ASSERT_EQ(log.lines().size(), 1u) << c.line;
        EXPECT_NE(log.lines().front().find(c.line), std::string::npos) << log.lines().front();
        EXPECT_EQ(settingsOpened() - before, c.opensSettings ? 1u : 0u) << c.line;
    }
}

TEST_F(AlertsTest, ModalAlertGoesOnTheRootControllerOrIsDroppedWithALogLine) {
    auto alert = ui::AlertController::make("Title", "Message", ui::AlertController::Style::alert);
    {
        test::LogCapture log;
        bool ran = false;
        Utilities::showAlert(alert, [&] { ran = true; });
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines().front().find("show alert, ViewController not exist"), std::string::npos);
        drain();
        EXPECT_FALSE(ran);
    }
    auto window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    auto root = ui::ViewController::make<ui::ViewController>();
    ui::setRootViewController(*window, root);
    bool ran = false;
    Utilities::showAlert(alert, [&] { ran = true; });
    advance(ui::AlertController::kFadeDuration);
    EXPECT_TRUE(ran);
    EXPECT_EQ(root->presentedViewController(), alert.get());
}

class FeedbackTest : public test::KartovaTest {
protected:
    static void enable(bool hapticEnabled) {
        Manager::setRoughFeedbackTurnOff(false);
        foundation::UserDefaults::standard().setBool("hapticEnabled", hapticEnabled);
    }
    static void setModel(const char* model) {
        auto profile = foundation::Device::profile();
        profile.modelIdentifier = model;
        foundation::Device::setProfile(profile);
    }
};

TEST_F(FeedbackTest, NothingPlaysWhileSwitchedOffOrDisabled) {
    foundation::UserDefaults::standard().setBool("hapticEnabled", true);
    EXPECT_TRUE(Manager::roughFeedbackTurnOff());
    Manager::generateFeedback(FeedbackType::heavy);
    EXPECT_TRUE(haptics::playedFeedback().empty());

    enable(false);
    Manager::generateFeedback(FeedbackType::heavy);
    EXPECT_TRUE(haptics::playedFeedback().empty());
}

TEST_F(FeedbackTest, GeneratorsOrSoundsByKind) {
    struct Case {
        FeedbackType type;
        Strings generators;
        Strings sounds;  // on the iPhone 6s class
    };
    const std::vector<Case> cases = {
        {FeedbackType::light, {"impact light prepare", "impact light", "impact light prepare"}, {"sound 1519"}},
        {FeedbackType::medium, {"impact medium prepare", "impact medium", "impact medium prepare"}, {"sound 1519"}},
        {FeedbackType::heavy, {"impact heavy prepare", "impact heavy", "impact heavy prepare"}, {"sound 1520"}},
        {FeedbackType::error, {"notification prepare", "notification error", "notification prepare"}, {"sound 1107"}},
        {FeedbackType::success, {"notification prepare", "notification success"}, {"sound 1519"}},
        {FeedbackType::warning, {"notification prepare", "notification warning", "notification prepare"},
         {"sound 1102"}},
        {FeedbackType::cancelled, {"sound 1521"}, {"sound 1521"}},
    };
    enable(true);
    for (const auto& c : cases) {
        setModel("iPhone9,3");
        auto before = haptics::playedFeedback().size();
        Manager::generateFeedback(c.type);
        auto played = haptics::playedFeedback();
        EXPECT_EQ(Strings(played.begin() + static_cast<long>(before), played.end()), c.generators);

        setModel("iPhone8,2");
        before = haptics::playedFeedback().size();
        Manager::generateFeedback(c.type);
        played = haptics::playedFeedback();
        EXPECT_EQ(Strings(played.begin() + static_cast<long>(before), played.end()), c.sounds);
    }
}

}  // namespace
}  // namespace kartova

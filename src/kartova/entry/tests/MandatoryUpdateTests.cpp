// The mandatory update screen: its texts from the platform configuration with the language
// files behind them, the one button that opens the store page, and that it is shown once and
// covered by nothing.
#include "kartova/config/Platform.hpp"
#include "kartova/elements/extensions/WindowExtensions.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/entry/StartUpWiring.hpp"
#include "kartova/entry/VersionService.hpp"
#include "kartova/launch/LaunchScreens.hpp"
#include "kartova/launch/MandatoryUpdateViewController.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/SdkBundleInfo.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

namespace kartova {
namespace {

class MandatoryUpdateTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        // As the SDK starts: the configuration's texts fall back to the language files.
        installStartUpHooks();
    }
    static void setPlatformText(std::string_view key, std::optional<std::string> text) {
        if (text) {
            Manager::defaultsSave(Json(*text), key, DataStorageIdentificators::platform);
        } else {
            Manager::defaultsRemove(key, DataStorageIdentificators::platform);
        }
    }
    std::shared_ptr<MandatoryUpdateViewController> showUpdate() {
        return show(std::make_shared<MandatoryUpdateViewController>());
    }
};

struct UpdateTextCase {
    const char* name;
    std::optional<std::string> stored;  // the same for title, message and action
    const char* title;
    const char* message;
    const char* action;
};

class MandatoryUpdateTextTest : public MandatoryUpdateTest, public ::testing::WithParamInterface<UpdateTextCase> {};

TEST_P(MandatoryUpdateTextTest, PlatformTextsElseTheLanguageFiles) {
    const auto& c = GetParam();
    for (const auto key : {Platform::Mandatory::Messages::title, Platform::Mandatory::Messages::message,
                           Platform::Mandatory::Messages::cta}) {
        setPlatformText(key, c.stored ? std::optional<std::string>(*c.stored + " " + std::string(key)) : c.stored);
    }
    const auto screen = showUpdate();
    EXPECT_EQ(screen->titleLabel->text(), c.title);
    EXPECT_EQ(screen->descriptionLabel->text(), c.message);
    ASSERT_NE(screen->continueButton, nullptr);
    EXPECT_EQ(screen->continueButton->currentTitle(), c.action);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MandatoryUpdateTextTest,
    ::testing::Values(UpdateTextCase{"FromThePlatform", "Backend", "Backend mandatory.messages.title",
                                     "Backend mandatory.messages.message", "Backend mandatory.messages.cta"},
                      UpdateTextCase{"Missing", std::nullopt, "Time to update",
                                     "This version of the app is no longer supported. Please update to go on shopping.",
                                     "Update"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MandatoryUpdateTest, AnEmptyPlatformTitleFallsBackToTheLanguageFile) {
    setPlatformText(Platform::Mandatory::Messages::title, "");
    setPlatformText(Platform::Mandatory::Messages::message, "Please update now");
    const auto screen = showUpdate();
    EXPECT_EQ(screen->titleLabel->text(), "Time to update");
    EXPECT_EQ(screen->descriptionLabel->text(), "Please update now");
}

TEST_F(MandatoryUpdateTest, TheButtonIsACapsuleThatOpensTheStorePageAndTheScreenStays) {
    sdkbundle::setInfoValue("TrackIdentifier", Json("987654"));
    // A device with the store application.
    ui::Application::shared().allowScheme("itms-apps");
    ui::Application::shared().allowScheme("itms-beta");
    const auto screen = showUpdate();
    auto& button = *screen->continueButton;
    EXPECT_EQ(button.frame().size, MandatoryUpdateViewController::kContinueButtonSize);
    EXPECT_EQ(button.layer().cornerRadius(), 20);
    EXPECT_EQ(button.superview(), screen->stackView.get()) << "the last arranged view of the column";
    EXPECT_EQ(screen->stackView->arrangedSubviews().back().get(), &button);

    touch().tap(button);
    settle();
    ASSERT_EQ(ui::Application::shared().openedURLs().size(), 1u);
    EXPECT_EQ(ui::Application::shared().openedURLs().front(), StoreLinks::newApplicationVersionLink());
    EXPECT_NE(ui::Application::shared().openedURLs().front().find("987654"), std::string::npos);
    EXPECT_EQ(topViewController(window()), screen.get()) << "no way past it";
}

TEST_F(MandatoryUpdateTest, TheVersionServicePresentsOneAndItsOwnAppearanceAddsNone) {
    show(std::make_shared<ui::ViewController>());
    VersionService::shared();
    Manager::defaultsSave(Json(true), Platform::Mandatory::mandatory, DataStorageIdentificators::platform);
    for (int check = 0; check < 3; ++check) {
        foundation::NotificationCenter::defaultCenter().post(std::string(versionServiceCheck));
        settle();
    }
    auto* top = topViewController(window());
    ASSERT_NE(dynamic_cast<MandatoryUpdateViewController*>(top), nullptr);
    ASSERT_NE(top->presentingViewController(), nullptr);
    EXPECT_EQ(top->presentingViewController()->presentingViewController(), nullptr) << "not stacked";
    EXPECT_TRUE(top->view().window() != nullptr);
}

// A retailer layout with its own button keeps it as made; one without a description label gets
// the run-time button without its fixed size.
class OwnButtonUpdateScreen : public MandatoryUpdateViewController {
protected:
    void buildLayout() override {
        MandatoryUpdateViewController::buildLayout();
        continueButton = ui::View::make<ui::Button>(ui::Button::ButtonType::custom);
        continueButton->setTitle("Own", ui::controlStateNormal);
        stackView->addArrangedSubview(continueButton);
    }
};

class NoDescriptionUpdateScreen : public MandatoryUpdateViewController {
protected:
    void buildLayout() override {
        MandatoryUpdateViewController::buildLayout();
        descriptionLabel->removeFromSuperview();
        descriptionLabel.reset();
    }
};

TEST_F(MandatoryUpdateTest, ALayoutsOwnButtonIsKeptAndNoDescriptionMeansNoFixedSize) {
    const auto own = show(std::make_shared<OwnButtonUpdateScreen>());
    EXPECT_EQ(own->continueButton->currentTitle(), "Own");
    EXPECT_EQ(own->stackView->arrangedSubviews().size(), 4u) << "no second button";
    EXPECT_TRUE(own->continueButton->gestureRecognizers().empty());

    const auto plain = show(std::make_shared<NoDescriptionUpdateScreen>());
    ASSERT_NE(plain->continueButton, nullptr);
    EXPECT_EQ(plain->continueButton->currentTitle(), "Update");
    EXPECT_NE(plain->continueButton->frame().size, MandatoryUpdateViewController::kContinueButtonSize);
}

}  // namespace
}  // namespace kartova

#include "kartova/entry/VersionService.hpp"
#include "kartova/customization/tests/RecordingEventsTest.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/elements/extensions/WindowExtensions.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/SdkBundleInfo.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/TabBarController.hpp"
#include "ui/controllers/WindowRoot.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class VersionServiceTest : public test::RecordingEventsTest {
protected:
    void SetUp() override {
        RecordingEventsTest::SetUp();
        const std::string name(VersionService::screenName);
        ui::ScreenRegistry::shared().registerScreen(name, name, [this] {
            ++made;
            return ui::ViewController::make<ui::ViewController>();
        });
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
        root = ui::ViewController::make<ui::ViewController>();
        ui::setRootViewController(*window, root);
        VersionService::shared();
    }
    static void loadResources() {
        test::writeDocument(ResourceDirectories::themes, "Light", R"({"Card": {"Back": "#ff0000"}})");
        test::writeDocument(ResourceDirectories::languages, "Acme-en", R"({"Titles": {"Home": "Home"}})");
        ResourceManager::shared().registerAndAddTheme("Light", 0, true);
        ResourceManager::shared().registerAndAddLanguage("Acme-en", 0);
        ThemeManager::switchTheme(*RegisteredThemes::theme("Light"), false);
        LocalizeManager::switchLanguage(*RegisteredLanguages::getLanguage("Acme-en"), false);
    }
    static void setMandatory(bool mandatory) {
        Manager::defaultsSave(Json(mandatory), Platform::Mandatory::mandatory, DataStorageIdentificators::platform);
    }
    void check() {
        foundation::NotificationCenter::defaultCenter().post(std::string(versionServiceCheck));
        drain();
        advance(1);
    }
    std::string topName() const {
        const auto* top = topViewController(*window);
        return top ? top->restorationIdentifier() : "none";
    }

    int made = 0;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
};

TEST_F(VersionServiceTest, NothingWithoutTheMandatoryFlag) {
    loadResources();
    check();
    setMandatory(false);
    check();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(made, 0);
}

TEST_F(VersionServiceTest, NothingBeforeThemesAndLanguagesAndNothingRememberedForLater) {
    setMandatory(true);
    check();
    loadResources();
    drain();
    advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(made, 0);
}

TEST_F(VersionServiceTest, CoversTheTopScreenOnceAndNeverStacksASecond) {
    loadResources();
    setMandatory(true);
    auto navigation = ui::ViewController::make<ui::NavigationController>(ui::ViewController::make<ui::ViewController>());
    root->present(navigation, false);
    drain();
    check();
    const auto* screen = topViewController(*window);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->restorationIdentifier(), VersionService::screenName);
    EXPECT_EQ(screen->modalPresentationStyle(), ui::ModalPresentationStyle::fullScreen);
    EXPECT_EQ(made, 1);
    check();
    EXPECT_EQ(made, 1);
}

TEST_F(VersionServiceTest, NothingWithoutAWindowOrARegisteredScreen) {
    loadResources();
    setMandatory(true);
    ui::ScreenRegistry::shared().reset();
    check();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    window->setHidden(true);
    window.reset();
    check();  // no key window: nothing happens, nothing crashes
}

TEST_F(VersionServiceTest, TopScreenFollowsPresentationsAndContainers) {
    EXPECT_EQ(topViewController(ui::Window()), nullptr);
    EXPECT_EQ(topViewController(*window), root.get());
    auto first = ui::ViewController::make<ui::ViewController>();
    auto second = ui::ViewController::make<ui::ViewController>();
    auto tabs = ui::ViewController::make<ui::TabBarController>();
    tabs->setViewControllers({first, second}, false);
    tabs->setSelectedIndex(1);
    auto navigation = ui::ViewController::make<ui::NavigationController>(tabs);
    root->present(navigation, false);
    drain();
    EXPECT_EQ(topViewController(*window), second.get());
    auto sheet = ui::ViewController::make<ui::ViewController>();
    second->present(sheet, false);
    drain();
    EXPECT_EQ(topViewController(*window), sheet.get());
}

// --- Store links ----------------------------------------------------------------------------------

class StoreLinksTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        ui::Application::shared().allowScheme("itms-apps");
        ui::Application::shared().allowScheme("itms-beta");
    }
};

TEST_F(StoreLinksTest, OnlyAStoreReceiptCountsAsAStoreInstallation) {
    struct Case {
        std::optional<std::string> receipt;
        bool fromStore;
    };
    const Case cases[] = {
        {std::nullopt, false},
        {"/var/app/StoreKit/receipt", true},
        {"/var/app/StoreKit/sandboxReceipt", false},
        {"/Users/x/CoreSimulator/Devices/1/receipt", false},
        {"/Users/x/CoreSimulator/Devices/1/sandboxReceipt", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StoreLinks::isStoreReceiptPath(c.receipt), c.fromStore) << c.receipt.value_or("none");
    }
    // Worked out once for the process, from the bundle's receipt.
    sdkbundle::setStoreReceiptPath("/var/app/StoreKit/receipt");
    EXPECT_TRUE(StoreLinks::isFromAppStore());
    sdkbundle::setStoreReceiptPath("/var/app/StoreKit/sandboxReceipt");
    EXPECT_TRUE(StoreLinks::isFromAppStore());
}

TEST_F(StoreLinksTest, TargetNameAndTrackIdAreTextsOnly) {
    sdkbundle::setInfoValue("TargetName", Json("Brenmoor Store App"));
    EXPECT_EQ(StoreLinks::getTargetName(), "Brenmoor_Store_App");
    sdkbundle::setInfoValue("TargetName", Json(12));
    EXPECT_EQ(StoreLinks::getTargetName(), std::nullopt);
    sdkbundle::setInfoValue("TargetName", std::nullopt);
    EXPECT_EQ(StoreLinks::getTargetName(), std::nullopt);
    sdkbundle::setInfoValue("TrackIdentifier", Json(123));
    EXPECT_EQ(StoreLinks::appTrackId(), std::nullopt);
    sdkbundle::setInfoValue("TrackIdentifier", Json("123"));
    EXPECT_EQ(StoreLinks::appTrackId(), "123");
}

TEST_F(StoreLinksTest, TestInstallationOpensTheBetaPageAndNothingWithoutATrackId) {
    auto& application = ui::Application::shared();
    sdkbundle::setInfoValue("TrackIdentifier", std::nullopt);
    StoreLinks::openNewApplicationVersionLocation();
    EXPECT_TRUE(application.openedURLs().empty());

    sdkbundle::setInfoValue("TrackIdentifier", Json("987"));
    StoreLinks::openNewApplicationVersionLocation();
    ASSERT_EQ(application.openedURLs().size(), 1u);
    EXPECT_EQ(application.openedURLs()[0], "itms-beta://" + sdkbundle::betaStoreAppURL() + "987");

    // A track id that makes no valid address opens nothing.
    sdkbundle::setInfoValue("TrackIdentifier", Json("9 87"));
    StoreLinks::openNewApplicationVersionLocation();
    EXPECT_EQ(application.openedURLs().size(), 1u);
}

TEST_F(StoreLinksTest, StoreInstallationOpensTheStorePage) {
    sdkbundle::setInfoValue("TrackIdentifier", Json("987"));
    sdkbundle::setStoreReceiptPath("/var/app/StoreKit/receipt");
    StoreLinks::openNewApplicationVersionLocation();
    const auto& opened = ui::Application::shared().openedURLs();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "itms-apps://" + sdkbundle::storeAppPageURL() + "987");
}

}  // namespace
}  // namespace kartova

#include "kartova/util/DeviceExtensions.hpp"
#include "kartova/elements/extensions/LocalizationManager.hpp"

#include "foundation/Device.hpp"
#include "foundation/NotificationCenter.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/tests/ResourceTestSupport.hpp"
#include "support/KartovaTest.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/Switch.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

namespace kartova {
namespace {

ui::DeviceProfile screen(double width, double height, double bottomInset) {
    auto profile = ui::DeviceProfile::standard();
    profile.screenSize = {width, height};
    profile.safeAreaInsets = {bottomInset > 0 ? 44.0 : 0.0, 0, bottomInset, 0};
    return profile;
}

TEST(DeviceExtensions, SizeClassComesFromTheScreenAndItsSafeArea) {
    struct Case {
        ui::DeviceProfile device;
        DeviceTypes expected;
    };
    const Case cases[] = {
        {screen(320, 568, 0), DeviceTypes::iphone5},
        {screen(375, 667, 0), DeviceTypes::iphone6},
        {screen(414, 736, 0), DeviceTypes::iphonePlus},
        {screen(375, 812, 34), DeviceTypes::iphoneX},
        {screen(390, 844, 34), DeviceTypes::iphoneX},  // a width no model table knew
        {screen(393, 852, 34), DeviceTypes::iphoneX},
        {screen(414, 896, 34), DeviceTypes::iphoneXSMAX},
        {screen(430, 932, 34), DeviceTypes::iphoneXSMAX},
        {screen(812, 375, 21), DeviceTypes::iphoneX},  // landscape: the shorter side counts
        {ui::DeviceProfile::tall(), DeviceTypes::iphoneX},
        {ui::DeviceProfile::large(), DeviceTypes::iphoneXSMAX},
        {ui::DeviceProfile::medium(), DeviceTypes::iphoneX},
        {ui::DeviceProfile::compact(), DeviceTypes::iphone5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceExtensions::sizeClass(c.device), c.expected)
            << c.device.screenSize.width << "x" << c.device.screenSize.height;
        const bool notched = c.expected == DeviceTypes::iphoneX || c.expected == DeviceTypes::iphoneXSMAX;
        EXPECT_EQ(DeviceExtensions::isNotched(c.device), notched)
            << c.device.screenSize.width << "x" << c.device.screenSize.height;
    }
}

class DeviceExtensionsTest : public test::KartovaTest {
protected:
    void TearDown() override {
        ui::Screen::main().reset();
        KartovaTest::TearDown();
    }
};

TEST_F(DeviceExtensionsTest, ModelNameFollowsTheMainScreenAndSixSIsByIdentifier) {
    ui::Screen::main().setProfile(ui::DeviceProfile::tall());
    EXPECT_EQ(DeviceExtensions::modelName(), "iphoneX");
    EXPECT_EQ(Utilities::checkIPhoneFromUIDevice(DeviceExtensions::modelName()), DeviceTypes::iphoneX);
    ui::Screen::main().setProfile(ui::DeviceProfile::standard());
    EXPECT_EQ(DeviceExtensions::modelName(), "iphone6");

    auto device = foundation::Device::profile();
    for (const auto& [identifier, sixS] : {std::pair{"iPhone8,1", true}, std::pair{"iPhone8,2", true},
                                           std::pair{"iPhone8,4", false}, std::pair{"iPhone10,3", false}}) {
        device.modelIdentifier = identifier;
        foundation::Device::setProfile(device);
        EXPECT_EQ(DeviceExtensions::modelIdentifier(), identifier);
        EXPECT_EQ(isIphone6Stype(), sixS) << identifier;
    }
}

class PlainScreen : public ui::ViewController {
public:
    const char* typeName() const override { return "BaseScreen"; }
    void viewDidLoad() override {
        baseLabel = ui::View::make<ui::Label>();
        view().addSubview(baseLabel);
        KARTOVA_OUTLET(baseLabel);
    }
    std::shared_ptr<ui::Label> baseLabel;
};

class DeviceFormScreen : public PlainScreen {
public:
    const char* typeName() const override { return "FormScreen"; }
    void viewDidLoad() override {
        PlainScreen::viewDidLoad();
        titleLabel = ui::View::make<ui::Label>();
        delegate = ui::View::make<ui::Button>();
        toggle = ui::View::make<ui::Switch>();
        for (const auto& view : std::vector<std::shared_ptr<ui::View>>{titleLabel, delegate, toggle}) {
            this->view().addSubview(view);
        }
        KARTOVA_OUTLET(titleLabel);
        KARTOVA_OUTLET(delegate);
        KARTOVA_OUTLET(toggle);
    }
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Button> delegate;
    std::shared_ptr<ui::Switch> toggle;
};

TEST_F(DeviceExtensionsTest, AccessibilityIdentifiersOutsideStoreBuildsOnly) {
    auto store = std::make_shared<DeviceFormScreen>();
    store->loadViewIfNeeded();
    DeviceExtensions::setAccessibilityIdentifiers(*store, true);
    EXPECT_EQ(store->titleLabel->accessibilityIdentifier(), "");
    EXPECT_FALSE(store->titleLabel->isAccessibilityElement());

    auto test = std::make_shared<DeviceFormScreen>();
    test->loadViewIfNeeded();
    DeviceExtensions::setAccessibilityIdentifiers(*test, false);
    EXPECT_EQ(test->titleLabel->accessibilityIdentifier(), "FormScreen_titleLabel");
    EXPECT_TRUE(test->titleLabel->isAccessibilityElement());
    EXPECT_EQ(test->delegate->accessibilityIdentifier(), "");  // named delegate
    EXPECT_EQ(test->toggle->accessibilityIdentifier(), "");    // not a kind that gets one
    EXPECT_EQ(test->baseLabel->accessibilityIdentifier(), "");  // declared by the base type
}

// --- Language picker managers ----------------------------------------------------------------

class LocalizationManagerTest : public test::ResourceTest {};

TEST_F(LocalizationManagerTest, BasicManagerSwitchesToTheChosenLanguageAndSlidesThePopupAway) {
    RegisteredLanguage hebrew;
    hebrew.languageName = "Hebrew";
    hebrew.languageFileName = "strings-he";
    hebrew.languageCode = LanguageCodes::Hebrew;
    RegisteredLanguages::add(hebrew);
    std::vector<std::string> updates;
    auto observer = foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(LocalizeManager::languageUpdateNotification), [&](const foundation::Notification&) {
            updates.push_back(PlatformActiveUILanguageCode());
        });

    auto manager = std::make_shared<BasicLocalizationManager>();
    manager->vc = std::make_shared<ui::ViewController>();
    manager->vc->view().setFrame({0, 0, 375, 667});
    manager->popupView = ui::View::make<ui::View>(ui::Rect{0, 100, 375, 400});
    manager->didChooseLanguage("il");  // the popup lists flags: Israel's is Hebrew
    advance(2);
    drain();
    EXPECT_EQ(PlatformActiveUILanguageCode(), "he");
    EXPECT_EQ(updates, (std::vector<std::string>{"he"}));
    EXPECT_EQ(manager->popupView->frame().origin.y, 667);
    EXPECT_TRUE(manager->popupView->frame().size == (ui::Size{375, 400}));

    manager->didChooseLanguage("xx");  // nothing registered: the active language stays
    drain();
    EXPECT_EQ(PlatformActiveUILanguageCode(), "he");
    EXPECT_EQ(updates.size(), 1u);
}

TEST_F(LocalizationManagerTest, BaseManagerChangesNothing) {
    RegisteredLanguage hebrew;
    hebrew.languageName = "Hebrew";
    hebrew.languageFileName = "strings-he";
    hebrew.languageCode = LanguageCodes::Hebrew;
    RegisteredLanguages::add(hebrew);
    const auto before = PlatformActiveUILanguageCode();
    auto manager = std::make_shared<KovaLocalizationManager>();
    manager->vc = std::make_shared<ui::ViewController>();
    manager->vc->view().setFrame({0, 0, 375, 667});
    manager->popupView = ui::View::make<ui::View>(ui::Rect{0, 100, 375, 400});
    manager->didChooseLanguage("he");
    advance(2);
    drain();
    EXPECT_EQ(PlatformActiveUILanguageCode(), before);
    EXPECT_EQ(manager->popupView->frame().origin.y, 100);
    EXPECT_EQ(manager->viewForLanguagePickerPopup(), nullptr);
}

}  // namespace
}  // namespace kartova

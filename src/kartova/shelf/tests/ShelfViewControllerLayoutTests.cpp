#include "ShelfScreenTest.hpp"

#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/shelf/DefaultShelfCustomizationLayer.hpp"
#include "kartova/shelf/strip/ShelfIndicatorView.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "ui/app/Window.hpp"
#include "ui/controls/ImageView.hpp"
#include "kartova/shelfparts/tile/DefaultShelfIndicatorViewCustomizationLayer.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/FileContents.hpp"

#include "render/FontRegistry.hpp"
#include "support/LoopbackServer.hpp"
#include "support/SourceDir.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/layout/LayoutConstraint.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kartova::test {
namespace {

struct LayoutCase {
    const char* name;
    ui::DeviceProfile device;
    double carousel;
    double barcode;  // factor of the height
    double barcodeExtra;
    double bubbles;
    double topOffset;
};

ui::DeviceProfile notchedPhone(double width, double height) {
    auto profile = ui::DeviceProfile::tall();
    profile.name = "notched";
    profile.screenSize = {width, height};
    return profile;
}

// Sizes follow the screen's shape (size and safe-area insets), also on phones that no table of
// model names knows.
class ShelfLayout : public ShelfScreenTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ShelfLayout, ConstraintsFollowTheScreenShape) {
    const auto& c = GetParam();
    useDevice(c.device);
    auto shelf = showShelf({"100001", "100002", "100003"});
    const double height = c.device.screenSize.height;
    EXPECT_NEAR(shelf->shelfHeightConstants->constant(), c.carousel * height, 1e-6);
    EXPECT_NEAR(shelf->barCodeHeight->constant(), c.barcode * height + c.barcodeExtra, 1e-6);
    EXPECT_NEAR(shelf->bubblesHeightConstraint->constant(), c.bubbles * height, 1e-6);
    EXPECT_EQ(shelf->cartToShelfMin->constant(), c.topOffset);
    EXPECT_EQ(shelf->shelfToPriceLayout->constant(), c.topOffset);
    EXPECT_NEAR(shelf->bubblesToBottomDistance->constant(),
                c.topOffset + LayoutConstants::bottomBarHeight() + ShelfConstants::basketViewHeight, 1e-6);
    EXPECT_NEAR(shelf->plusButtonPositionFromCenter->constant(), 0.2 * c.device.screenSize.width, 1e-6);
    EXPECT_NEAR(shelf->minusButtonPositionFromCenter->constant(), -0.2 * c.device.screenSize.width, 1e-6);
    EXPECT_NEAR(shelf->bottomBarPosition->constant(), LayoutConstants::bottomBarHeight(), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ShelfLayout,
    ::testing::Values(LayoutCase{"compact", ui::DeviceProfile::compact(), 0.324, 0.33, 0, 0.125, 4},
                      LayoutCase{"standard", ui::DeviceProfile::standard(), 0.324, 0.33, 0, 0.125, 8},
                      LayoutCase{"tall", ui::DeviceProfile::tall(), 0.317, 0.24, 20, 0.13, 16},
                      LayoutCase{"large", ui::DeviceProfile::large(), 0.317, 0.24, 20, 0.135, 24},
                      LayoutCase{"notched390", notchedPhone(390, 844), 0.317, 0.24, 20, 0.13, 16},
                      LayoutCase{"notched430", notchedPhone(430, 932), 0.317, 0.24, 20, 0.135, 24}),
    [](const auto& info) { return std::string(info.param.name); });

// The plus and minus are drawn where the strip takes their taps: inside its button band (its
// vertical middle) and inside their zones on either side of the middle tile.
TEST_P(ShelfLayout, PlusAndMinusAreDrawnInsideTheStripsTapZones) {
    const auto& c = GetParam();
    useDevice(c.device);
    auto shelf = showShelf({"100001", "100002", "100003"});
    const auto strip = shelf->shelfView.lock();
    ASSERT_TRUE(strip);
    const double width = c.device.screenSize.width;
    const double button = 0.21 * width;
    const double space = 0.2 * width;
    const double middle = strip->contentOffset().x + strip->frame().size.width / 2;
    const double bandMiddle = strip->frame().size.height / 2;
    struct Zone {
        std::shared_ptr<ui::ImageView> view;
        double from, to;
    };
    for (const auto& zone : {Zone{shelf->plusImageView.lock(), middle + space - 8, middle + space / 2 + button + 16},
                             Zone{shelf->minusImageView.lock(), middle - space / 2 - button - 8, middle - space + 8}}) {
        ASSERT_TRUE(zone.view);
        const auto& frame = zone.view->frame();
        const auto drawn = strip->convertPointFrom({frame.midX(), frame.midY()}, zone.view->superview());
        EXPECT_GT(drawn.x, zone.from);
        EXPECT_LT(drawn.x, zone.to);
        EXPECT_NEAR(drawn.y, bandMiddle, button / 1.5 - frame.size.height / 2);
        // A finger there reaches the view that carries the strip's tap.
        const auto inWindow = zone.view->superview()->convertPointTo({frame.midX(), frame.midY()}, nullptr);
        EXPECT_EQ(window().hitTest(inWindow), shelf->shelfFakeGesturesView.lock().get());
    }
}

TEST(ShelfLayoutGap, NameGapTable) {
    struct Case {
        double priceHeight;
        DeviceTypes type;
        double gap;
    };
    // H 800, tile 200 magnified 1.2, bar bottom 64.
    for (const auto& c : {Case{60, DeviceTypes::iphone6, 42}, Case{60, DeviceTypes::iphone5, 53},
                          Case{61, DeviceTypes::iphoneX, 42}, Case{62, DeviceTypes::iphonePlus, 41}}) {
        EXPECT_EQ(ShelfViewController::productNameGap(800, 200, 1.2, c.priceHeight, 64, c.type), c.gap)
            << c.priceHeight;
    }
}

class ShelfMaintenance : public ShelfScreenTest {
protected:
    static void setFlag(std::string_view key, bool on) {
        Manager::defaultsSave(Json(on), key, DataStorageIdentificators::platform);
    }
};

// The banner pushes the product name down by its height once, and takes it back once.
TEST_F(ShelfMaintenance, BannerMovesTheProductNameDownAndBack) {
    for (auto flag : {Platform::Data::Maintenance::enabled, Platform::Data::Overload::enabled}) {
        SCOPED_TRACE(std::string(flag));
        auto shelf = showShelf({"100001", "100002", "100003"});
        const double resting = shelf->productNameToTop->constant();

        shelf->hideMessageForMaintenanceMode(true);
        settle();
        EXPECT_EQ(shelf->productNameToTop->constant(), resting) << "no banner: nothing to hide";

        setFlag(flag, true);
        shelf->showMessageForMaintenanceMode(false);
        settle();
        ASSERT_TRUE(shelf->maintenanceModeView);
        const double banner = shelf->maintenanceModeView->bounds().size.height;
        EXPECT_EQ(shelf->productNameToTop->constant(), resting + banner);
        shelf->showMessageForMaintenanceMode(false);
        settle();
        EXPECT_EQ(shelf->productNameToTop->constant(), resting + banner) << "shown twice, moved once";

        setFlag(flag, false);
        shelf->hideMessageForMaintenanceMode(true);
        settle();
        EXPECT_EQ(shelf->productNameToTop->constant(), resting);
    }
}

TEST_F(ShelfMaintenance, NoFlagNoBanner) {
    auto shelf = showShelf({"100001", "100002"});
    const double resting = shelf->productNameToTop->constant();
    shelf->showMessageForMaintenanceMode(false);
    settle();
    EXPECT_FALSE(shelf->maintenanceModeView);
    EXPECT_EQ(shelf->productNameToTop->constant(), resting);
}

// A retailer's indicator: 2 pt high, 10 pt under the navigation bar, off-centre.
class ShelfLayoutRetailerIndicator : public DefaultShelfIndicatorViewCustomizationLayer {
public:
    double indicatorViewHeight() const override { return 2.0; }
    ui::EdgeInsets shelfIndicatorEdgeInsets() const override { return ui::EdgeInsets{10, 40, 0, 60}; }
};

class ShelfLayoutIndicatorSlot : public DefaultCustomizationLayer {
public:
    std::shared_ptr<ShelfCustomizationLayerProtocol> shelfCustomizationLayer() const override { return layer; }
    std::shared_ptr<DefaultShelfCustomizationLayer> layer = std::make_shared<DefaultShelfCustomizationLayer>();
};

class ShelfIndicatorPlacement : public ShelfScreenTest {};

// The position indicator sits where the active shelf layer's indicator layer puts it.
TEST_F(ShelfIndicatorPlacement, TheShelfLayerPlacesAndSizesTheIndicator) {
    const double width = ui::Screen::main().bounds().size.width;
    struct Case {
        const char* name;
        bool retailer;
        double top, left, right, height;
    };
    const std::vector<Case> cases{
        {"default", false, 5, 0.278 * width, 0.278 * width, 1},
        {"retailer", true, 10, 40, 60, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.retailer) {
            auto slot = std::make_shared<ShelfLayoutIndicatorSlot>();
            slot->layer->indicatorViewCustomizationLayer = std::make_shared<ShelfLayoutRetailerIndicator>();
            CustomizationLayer::set(slot);
        }
        auto shelf = showShelf({"100001", "100002", "100003"});
        ASSERT_TRUE(shelf->shelfIndicatorView);
        ASSERT_TRUE(shelf->fakeNavigationBar);
        const auto frame = shelf->shelfIndicatorView->frame();
        EXPECT_NEAR(frame.origin.y, shelf->fakeNavigationBar->frame().maxY() + c.top, 1e-6);
        EXPECT_NEAR(frame.origin.x, c.left, 1e-6);
        EXPECT_NEAR(shelf->view().bounds().size.width - frame.maxX(), c.right, 1e-6);
        EXPECT_NEAR(frame.size.height, c.height, 1e-6);
    }
}

// A screen that counts its layout passes.
class CountingScreen : public ui::View {
public:
    using ui::View::View;
    void layoutSubviews() override {
        ++passes;
        ui::View::layoutSubviews();
    }
    int passes = 0;
};

// On screen the bar moves within the update (a scroll animates it). Off screen, as on a shelf
// about to appear, the update only sets the bar's constraints: laying out there would lay out
// the whole screen before it has taken its data.
TEST_F(ShelfIndicatorPlacement, TheBarMovesAtOnceOnScreenAndInTheNextLayoutPassOffIt) {
    auto screen = ui::View::make<CountingScreen>(ui::Rect{0, 0, 400, 800});
    auto indicator = ui::View::make<ShelfIndicatorView>(ui::Rect{50, 100, 300, 2}, nullptr);
    screen->addSubview(indicator);
    screen->layoutIfNeeded();
    const int passes = screen->passes;
    screen->setNeedsLayout();
    indicator->update(0.5, 0.25, false);
    EXPECT_EQ(screen->passes, passes);
    screen->layoutIfNeeded();
    EXPECT_EQ(indicator->indicatorView->frame(), (ui::Rect{150, 0, 75, 2}));

    auto window = std::make_shared<ui::Window>();
    window->addSubview(screen);
    indicator->update(0.25, 0.5, false);
    EXPECT_EQ(indicator->indicatorView->frame(), (ui::Rect{75, 0, 150, 2}));
}

}  // namespace
}  // namespace kartova::test

namespace kartova::test {
namespace {

class ShelfSideButtons : public ShelfScreenTest {};

// The multi-shelf and voice buttons swap sides in a right-to-left language, as the navigation
// bar does; the inset constants keep meaning "in from the button's own screen edge".
TEST_F(ShelfSideButtons, MultiShelfAndVoiceButtonsMirrorInRightToLeft) {
    struct Case {
        const char* language;
        bool multiShelfOnTheRight;
    };
    for (const Case c : {Case{"en", false}, Case{"he", true}}) {
        SCOPED_TRACE(c.language);
        speak(c.language);
        auto shelf = showShelf({"100001", "100002", "100003"});
        ASSERT_TRUE(shelf->multiShelfButton && shelf->voiceButton);
        const double width = shelf->view().bounds().size.width;
        const double pad = ShelfConstants::multiShelfButtonPadding;
        const auto inset = [&](const ui::Rect& f, bool right) { return right ? width - f.maxX() : f.origin.x; };
        EXPECT_NEAR(inset(shelf->multiShelfButton->frame(), c.multiShelfOnTheRight), pad, 1e-6);
        EXPECT_NEAR(inset(shelf->voiceButton->frame(), !c.multiShelfOnTheRight), pad, 1e-6);

        // A negative inset moves each button out past its own edge.
        shelf->multiShelfLeading->setConstant(-100);
        shelf->microphoneButtonTralling->setConstant(-100);
        shelf->view().layoutIfNeeded();
        EXPECT_NEAR(inset(shelf->multiShelfButton->frame(), c.multiShelfOnTheRight), -100, 1e-6);
        EXPECT_NEAR(inset(shelf->voiceButton->frame(), !c.multiShelfOnTheRight), -100, 1e-6);
    }
}

// The theme's title face comes from the retailer's resource server, as on a first launch.
class ShelfTitle : public ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        std::string font;
        ASSERT_FALSE(readFileContents(
            kartova::test::sourceDir() / "tools/demo-backend/fixtures/files/Fonts/BrenmoorSans-Bold.ttf", font));
        server.on("GET", "/res/Fonts/BrenmoorSans-Bold.ttf", Reply{200, font, "application/octet-stream"});
        ExtractedLogic::setCurrentEnvironment(EnvironmentConfig{.resourcesBaseURL = server.url("/res")});
    }

    LoopbackServer server;
};

// The bar's title after a word search, in both languages: the title label keeps the width the
// bar leaves it, and the text fits it at rest, so it is not drawn cut off under the fade.
TEST_F(ShelfTitle, TheSearchResultTitleFitsTheBarsTitleLabel) {
    catalog_generator::CatalogSpec spec;
    spec.products = 200;
    const auto first = catalog_generator::generate(spec).products.front().name;
    const auto word = first.substr(0, first.find(' '));
    ASSERT_FALSE(word.empty());
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto shelf = showShelf({"100001", "100002", "100003"});
        ASSERT_TRUE(shelf->titleLabel);
        ASSERT_TRUE(runUntil([&] { return server.count("/res/Fonts/BrenmoorSans-Bold.ttf") > 0; }, 5));
        ASSERT_TRUE(runUntil([&] {
            const auto& face = shelf->titleLabel->font();
            return !face.isSystem() && render::FontRegistry::shared().hasFont(face.family);
        }, 5));
        // The catalogue search answers from a thread of its own.
        shelf->detectWord(word, false, false, {}, false, false, true, nullptr);
        ASSERT_TRUE(runUntil([&] { return shelf->shelfSearchResults; }, 3));
        settle();
        const auto& title = *shelf->titleLabel;
        EXPECT_EQ(title.text(), ResourceManager::shared().LocalizedStringBy(keys::text::NavigationBar::searchResult));
        EXPECT_NEAR(title.bounds().width(), shelf->view().bounds().size.width - 230, 1e-6);
        EXPECT_FALSE(title.labelShouldScroll()) << "\"" << title.text() << "\" is wider than "
                                                << title.bounds().width() << " pt at " << title.font().family << " "
                                                << title.font().pointSize;
    }
}

}  // namespace
}  // namespace kartova::test

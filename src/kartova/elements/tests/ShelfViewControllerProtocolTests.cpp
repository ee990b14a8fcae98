#include "kartova/elements/base/ShelfViewControllerProtocol.hpp"

#include "kartova/elements/tests/BaseScreenTestSupport.hpp"

#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "ui/controls/ImageView.hpp"

namespace kartova {
namespace {

class LogoScreen : public ShelfViewControllerProtocol {
public:
    std::shared_ptr<ui::ImageView> logoPlatformButton() const override { return logo; }
    void setLogoPlatformButton(std::shared_ptr<ui::ImageView> made) override {
        logo = std::move(made);
        ++built;
    }
    bool checkReversedNavigationBarItems() const override { return reversed; }
    std::shared_ptr<ui::ImageView> logo;
    bool reversed = false;
    int built = 0;
};

class ShelfLogoTest : public test::BaseScreenTest {
protected:
    static void rightToLeft(bool on) {
        Manager::defaultsSave(Json(true), "kartovaSimulateRTL", DataStorageIdentificators::data);
        Manager::defaultsSave(Json(on), "kartovaRTLNB", DataStorageIdentificators::data);
    }
};

TEST_F(ShelfLogoTest, LogoTakesTheSideAndAlignmentOfTheBarsLayout) {
    struct Case {
        bool reversed, rtl;
        ui::Rect frame;
        ui::ContentMode mode;
    };
    const Case cases[] = {
        {true, false, {0, 4, 100, 36}, ui::ContentMode::right},
        {true, true, {0, 4, 100, 36}, ui::ContentMode::right},
        {false, false, {10, 4, 100, 36}, ui::ContentMode::left},
        {false, true, {10, 4, 100, 36}, ui::ContentMode::right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "reversed " << c.reversed << " rtl " << c.rtl);
        rightToLeft(c.rtl);
        LogoScreen screen;
        screen.reversed = c.reversed;
        screen.initRightViewForNavigationBar();
        ASSERT_TRUE(screen.logo);
        EXPECT_EQ(screen.logo->frame(), c.frame);
        EXPECT_EQ(screen.logo->contentMode(), c.mode);
    }
}

TEST_F(ShelfLogoTest, LogoIsBuiltOnceAndCarriesItsAccessibilityId) {
    LogoScreen screen;
    screen.initRightViewForNavigationBar();
    screen.initRightViewForNavigationBar();
    EXPECT_EQ(screen.built, 1);
    ASSERT_TRUE(screen.logo);
    EXPECT_EQ(screen.logo->accessibilityIdentifier(), "logo_bar");
    EXPECT_TRUE(screen.logo->isAccessibilityElement());
}

}  // namespace
}  // namespace kartova

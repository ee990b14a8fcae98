#include "kartova/elements/base/BottomBar.hpp"

#include "support/ScreenTest.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/layout/LayoutConstraint.hpp"

namespace kartova {
namespace {

class BottomBarTest : public test::ScreenTest {
protected:
    // The bar at the bottom of a plain screen, as the shelf places it.
    std::shared_ptr<BottomBar> placeBar() {
        auto screen = show(std::make_shared<ui::ViewController>());
        auto bar = BottomBar::initXib();
        if (!bar) return nullptr;
        const auto size = device().screenSize;
        bar->setFrame({0, size.height - bar->frame().size.height, size.width, bar->frame().size.height});
        screen->view().addSubview(bar);
        settle();
        return bar;
    }
};

TEST_F(BottomBarTest, NibGivesABlackBarWhoseFillerCoversTheBottomSafeArea) {
    struct Case {
        ui::DeviceProfile device;
        ui::Float filler;
    };
    for (const auto& c : {Case{ui::DeviceProfile::standard(), 0}, Case{ui::DeviceProfile::tall(), 34},
                          Case{ui::DeviceProfile::large(), 34}, Case{ui::DeviceProfile::compact(), 0}}) {
        SCOPED_TRACE(c.device.name);
        useDevice(c.device);
        auto bar = placeBar();
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->bottomViewHeight->constant(), c.filler);
        EXPECT_EQ(bar->frame().size.height, BottomBar::kButtonsHeight + c.filler);
        EXPECT_EQ(bar->backgroundColor(), ui::Color::black());
        EXPECT_EQ(bar->searchBarView->backgroundColor(), ui::Color::black());
        EXPECT_EQ(bar->bottomViewForIphoneX->backgroundColor(), ui::Color::black());
        EXPECT_FALSE(bar->changeArrow);
        EXPECT_FALSE(bar->homeTapGesture);
        EXPECT_EQ(bar->catButton->accessibilityIdentifier(), "BottomBar_catButton");
        EXPECT_EQ(bar->arrowDown->accessibilityIdentifier(), "BottomBar_arrowDown");
    }
    png("bottom-bar");
}

TEST_F(BottomBarTest, HideShowFadesOnlyTheButtonWhichKeepsItsPlace) {
    auto bar = placeBar();
    ASSERT_TRUE(bar);
    using Op = void (BottomBar::*)(bool);
    const std::pair<Op, std::shared_ptr<ui::Button> BottomBar::*> ops[] = {
        {&BottomBar::hideShowSortButton, &BottomBar::sortButton},
        {&BottomBar::hideShowCategoriesButton, &BottomBar::catButton},
        {&BottomBar::hideShowStarButton, &BottomBar::starButton},
        {&BottomBar::hideShowFilterButton, &BottomBar::filterButton},
        {&BottomBar::hideShowBasketButton, &BottomBar::basketButton},
        {&BottomBar::hideShowFlashButton, &BottomBar::flashButton},
        {&BottomBar::hideShowMicroPhoneButton, &BottomBar::microPhoneButton},
        {&BottomBar::hideShowMignifierGlassButton, &BottomBar::magnifierGlassButton},
        {&BottomBar::hideShowHomeButton, &BottomBar::homeButton},
        {&BottomBar::hideShowArrowDownButton, &BottomBar::arrowDown},
    };
    for (const auto& [op, member] : ops) {
        auto& button = *((*bar).*member);
        SCOPED_TRACE(button.accessibilityIdentifier());
        const auto frame = button.frame();
        ((*bar).*op)(true);
        settle();
        EXPECT_EQ(button.alpha(), 0);
        EXPECT_FALSE(button.isHidden());
        EXPECT_EQ(button.frame(), frame) << "keeps its place in the bar";

        // Shown again within the fade: ends visible.
        ((*bar).*op)(false);
        advance(0.1);
        ((*bar).*op)(true);
        advance(0.1);
        ((*bar).*op)(false);
        settle();
        EXPECT_EQ(button.alpha(), 1);
    }
}

TEST_F(BottomBarTest, NibWhoseFirstViewIsNoBottomBarGivesNoBar) {
    ui::ScreenRegistry registry;
    EXPECT_FALSE(BottomBar::initXib(registry)) << "no nib";
    registry.registerNib(BottomBar::kNibName, [](std::any&) { return ui::View::make<ui::View>(); });
    EXPECT_FALSE(BottomBar::initXib(registry));
}

}  // namespace
}  // namespace kartova

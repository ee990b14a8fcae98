#include "kartova/elements/widgets/LayoutConstants.hpp"

#include "support/ScreenTest.hpp"
#include "ui/app/Application.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class LayoutConstantsTest : public test::ScreenTest {};

TEST_F(LayoutConstantsTest, ANotchedPhoneAddsTheBottomInsetAndFiller) {
    useDevice(ui::DeviceProfile::tall());  // 375 x 812, 44-point status bar, 34-point bottom inset
    EXPECT_EQ(LayoutConstants::mainScreenWidth(), 375);
    EXPECT_EQ(LayoutConstants::mainScreenHeight(), 812);
    const double bar = ui::Application::shared().statusBarFrame().size.height + 44;
    EXPECT_EQ(LayoutConstants::navigationBarHeight(), bar);
    EXPECT_DOUBLE_EQ(LayoutConstants::bottomBarHeight(), 375 * 0.133 + 34);
    EXPECT_EQ(LayoutConstants::bottomBarBottomViewHeight(), 20);
    EXPECT_DOUBLE_EQ(LayoutConstants::bottomBarHeightForTopState(), 812 * 0.08);
    EXPECT_DOUBLE_EQ(LayoutConstants::productInfoViewHeight(), (812 - bar) * 0.6);
    EXPECT_DOUBLE_EQ(LayoutConstants::productInfoViewMinimumHeight(), (812 - bar) * 0.6 * 0.75);
    EXPECT_DOUBLE_EQ(LayoutConstants::categoriesViewPartiallyOpenedHeight(), (812 - bar) * 0.4 - (375 * 0.133 + 34) + 20);
    EXPECT_DOUBLE_EQ(LayoutConstants::categoriesViewFullyOpenedHeight(), (812 - bar) * 0.6 - (375 * 0.133 + 34) + 20);
    EXPECT_EQ(LayoutConstants::purchaseViewPopUpHeight(), 240);
    EXPECT_EQ(LayoutConstants::bottomBarToCategories(), 0);
    EXPECT_EQ(LayoutConstants::bottomBarToBarCode(), 0);

    // Worked out once: a later screen change does not move them.
    useDevice(ui::DeviceProfile::standard());
    EXPECT_EQ(LayoutConstants::mainScreenHeight(), 812);
    EXPECT_DOUBLE_EQ(LayoutConstants::bottomBarHeight(), 375 * 0.133 + 34);
}

TEST_F(LayoutConstantsTest, AClassicPhoneHasNoInsetOrFiller) {
    ASSERT_EQ(device().name, "standard");  // 375 x 667, 20-point status bar
    EXPECT_EQ(LayoutConstants::navigationBarHeight(), 64);
    EXPECT_DOUBLE_EQ(LayoutConstants::bottomBarHeight(), 49.875);
    EXPECT_EQ(LayoutConstants::bottomBarBottomViewHeight(), 0);
    EXPECT_DOUBLE_EQ(LayoutConstants::productInfoViewHeight(), (667 - 64) * 0.6);
}

}  // namespace
}  // namespace kartova

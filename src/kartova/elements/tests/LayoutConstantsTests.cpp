#include "kartova/elements/widgets/LayoutConstants.hpp"

#include "kartova/elements/base/BottomBar.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "support/ScreenTest.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"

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

// Every profile: a screen with a bottom inset is notched whatever its width, so the constants,
// the search field and the bottom bar agree on the home indicator.
class LayoutConstantsDeviceTest : public test::ScreenTest, public ::testing::WithParamInterface<ui::DeviceProfile> {};

TEST_P(LayoutConstantsDeviceTest, TheBottomInsetDecidesTheBarFillerAndSearchField) {
    useDevice(GetParam());
    const double inset = GetParam().safeAreaInsets.bottom;
    const double width = GetParam().screenSize.width;
    ASSERT_EQ(window().safeAreaInsets().bottom, inset);
    const bool notched = inset > 0;
    const double bar = width * 0.133 + inset;
    EXPECT_DOUBLE_EQ(LayoutConstants::bottomBarHeight(), bar);
    EXPECT_EQ(LayoutConstants::bottomBarBottomViewHeight(), notched ? 20 : 0);

    const auto field = ui::View::make<ShelfViewControllerSearchTextField>(ui::Rect{0, 0, 300, 36});
    field->rightViewType = SearchFieldRightViewType::barcodeButton;
    const auto barcode = field->rightViewRectForBounds(field->bounds());
    EXPECT_DOUBLE_EQ(barcode.size.height, (bar - inset / 2) * 0.8);
    EXPECT_DOUBLE_EQ(barcode.size.width, 90);
    field->rightViewType = SearchFieldRightViewType::clearButton;
    EXPECT_DOUBLE_EQ(field->rightViewRectForBounds(field->bounds()).size.height, notched ? 36 : bar * 0.8);

    // The bar itself covers the same inset with its filler.
    const auto bottomBar = BottomBar::initXib();
    ASSERT_TRUE(bottomBar);
    EXPECT_EQ(bottomBar->bottomViewHeight->constant(), inset);
    EXPECT_EQ(bottomBar->frame().size.height, BottomBar::kButtonsHeight + inset);
}

INSTANTIATE_TEST_SUITE_P(Profiles, LayoutConstantsDeviceTest, ::testing::ValuesIn(ui::DeviceProfile::all()),
                         [](const auto& info) { return info.param.name; });

TEST_F(LayoutConstantsTest, A390PointPhoneWithAHomeIndicatorIsNotched) {
    useDevice(ui::DeviceProfile::medium());
    EXPECT_EQ(device().screenSize, (ui::Size{390, 844}));
    EXPECT_DOUBLE_EQ(LayoutConstants::bottomBarHeight(), 390 * 0.133 + 34);
    EXPECT_EQ(LayoutConstants::bottomBarBottomViewHeight(), 20);
}

}  // namespace
}  // namespace kartova

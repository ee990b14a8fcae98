// The delivery-method card's round mark: a circle fitted to the bounds at every layout, in the
// picker's inactive colour, with one check mark on top.
#include "kartova/checkout/popups/CheckMarkViewWithBackground.hpp"

#include "kartova/elements/base/CheckMarkView.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "ui/app/Window.hpp"
#include "ui/layers/ShapeLayers.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class CheckMarkWithBackgroundTest : public test::BrenmoorScreenTest {
protected:
    std::shared_ptr<CheckMarkViewWithBackground> place(ui::Rect frame) {
        auto view = std::make_shared<CheckMarkViewWithBackground>(frame);
        window().addSubview(view);
        return view;
    }
    static std::size_t circles(CheckMarkViewWithBackground& view) {
        std::size_t count = 0;
        for (const auto& layer : view.layer().sublayers()) count += layer == view.circleLayer() ? 1 : 0;
        return count;
    }
    static std::size_t marks(CheckMarkViewWithBackground& view) {
        std::size_t count = 0;
        for (const auto& child : view.subviews()) count += dynamic_cast<CheckMarkView*>(child.get()) ? 1 : 0;
        return count;
    }
};

TEST_F(CheckMarkWithBackgroundTest, TheCircleFollowsTheBoundsAndStaysSingle) {
    struct Case {
        ui::Rect start;
        ui::Size laidOut;
        ui::Float radius;
    };
    const Case cases[] = {
        {{0, 0, 20, 20}, {30, 30}, 15},
        {{0, 0, 0, 0}, {28, 28}, 14},   // made before constraints sized it
        {{0, 0, 20, 20}, {40, 20}, 10},  // a capsule holding an ellipse
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.laidOut.width << "x" << c.laidOut.height);
        auto view = place(c.start);
        view->setFrame({10, 10, c.laidOut.width, c.laidOut.height});
        // Sized later, as the card's layout does, and laid out again by both passes.
        view->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(view->layer().cornerRadius(), c.radius) << "the view's own pass rounds it";
        for (int pass = 0; pass < 2; ++pass) {
            view->layer().setNeedsLayout();
            drain();
        }
        const auto& circle = view->circleLayer();
        ASSERT_TRUE(circle->path().has_value());
        const auto box = circle->path()->bounds();
        EXPECT_NEAR(box.size.width, c.laidOut.width, 0.01);
        EXPECT_NEAR(box.size.height, c.laidOut.height, 0.01);
        EXPECT_NEAR(box.origin.x, 0, 0.01);
        EXPECT_NEAR(box.origin.y, 0, 0.01);
        EXPECT_EQ(circle->frame(), view->bounds());
        EXPECT_DOUBLE_EQ(circle->lineWidth(), CheckMarkViewWithBackground::borderLineWidth);
        EXPECT_DOUBLE_EQ(view->layer().cornerRadius(), c.radius);
        EXPECT_EQ(circles(*view), 1u);
        EXPECT_EQ(marks(*view), 1u);
        EXPECT_DOUBLE_EQ(view->checkVarkView()->lineWidth, 2);
        view->removeFromSuperview();
    }
}

TEST_F(CheckMarkWithBackgroundTest, TheCircleTakesThePickersInactiveColour) {
    auto themed = place({0, 0, 24, 24});
    const auto expected = ResourceManager::shared().UIColorBy(PurchaseTheme::MethodPicker::inactiveCheckMarkColor);
    EXPECT_EQ(themed->circleLayer()->strokeColor(), expected);
    EXPECT_NE(expected, *ui::Color::fromHex("#00ff00")) << "the Brenmoor theme names the colour";
}

}  // namespace
}  // namespace kartova

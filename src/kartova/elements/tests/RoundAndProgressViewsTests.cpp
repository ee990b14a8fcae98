#include "BrenmoorScreenTest.hpp"

#include "kartova/elements/widgets/ProgressBarView.hpp"
#include "kartova/elements/widgets/RoundImageView.hpp"
#include "ui/app/Window.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/ShapeLayers.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace kartova {
namespace {

class RoundAndProgressViewsTest : public test::BrenmoorScreenTest {};

// The circle a view is masked to, as its mask path's bounds; nullopt without a mask.
std::optional<ui::Rect> maskCircle(const ui::View& view) {
    const auto* mask = dynamic_cast<const ui::ShapeLayer*>(view.layer().mask().get());
    if (!mask || !mask->path()) return std::nullopt;
    return mask->path()->bounds();
}

void expectNear(const ui::Rect& actual, const ui::Rect& expected, const char* what) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 0.01) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 0.01) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, 0.01) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 0.01) << what;
}

TEST_F(RoundAndProgressViewsTest, CentredCircleViewsAreMaskedToTheLargestCircleOrRoundedWhenSquare) {
    using Make = std::function<std::shared_ptr<ui::View>(ui::Rect)>;
    const struct {
        const char* what;
        Make make;
    } kinds[] = {
        {"image view", [](ui::Rect r) { return std::make_shared<RoundImageView>(r); }},
        {"container", [](ui::Rect r) { return std::make_shared<RoundView>(r); }},
        {"button", [](ui::Rect r) { return std::make_shared<RoundButton>(r); }},
    };
    for (const auto& kind : kinds) {
        auto wide = kind.make({0, 100, 120, 80});
        window().addSubview(wide);
        wide->setNeedsLayout();
        wide->layoutIfNeeded();
        ASSERT_TRUE(maskCircle(*wide)) << kind.what;
        expectNear(*maskCircle(*wide), {20, 0, 80, 80}, kind.what);

        auto tall = kind.make({0, 200, 80, 120});
        window().addSubview(tall);
        tall->setNeedsLayout();
        tall->layoutIfNeeded();
        ASSERT_TRUE(maskCircle(*tall)) << kind.what;
        expectNear(*maskCircle(*tall), {0, 20, 80, 80}, kind.what);
        EXPECT_TRUE(maskCircle(*tall)->contains({40, 60}));

        auto square = kind.make({0, 350, 80, 80});
        window().addSubview(square);
        square->setNeedsLayout();
        square->layoutIfNeeded();
        EXPECT_FALSE(maskCircle(*square)) << kind.what;
        EXPECT_EQ(square->layer().cornerRadius(), 40) << kind.what;
        EXPECT_TRUE(square->layer().masksToBounds()) << kind.what;
    }
}

TEST_F(RoundAndProgressViewsTest, TheSimpleRoundImageViewUsesHalfItsWidthAndRoundsAgainAtOnce) {
    auto view = std::make_shared<SimpleRoundImageView>(ui::Rect{0, 100, 100, 100});
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(view->layer().cornerRadius(), 50);
    EXPECT_TRUE(view->layer().masksToBounds());
    view->setBounds({0, 0, 100, 40});
    EXPECT_EQ(view->layer().cornerRadius(), 50) << "half the width, not the height, and without waiting for a pass";
    view->setBounds({0, 0, 60, 60});
    EXPECT_EQ(view->layer().cornerRadius(), 30);

    // The centred-circle image view and container round again as soon as they change too.
    auto round = std::make_shared<RoundImageView>(ui::Rect{0, 100, 100, 100});
    round->setBounds({0, 0, 100, 50});
    ASSERT_TRUE(maskCircle(*round));
    expectNear(*maskCircle(*round), {25, 0, 50, 50}, "re-masked");
    round->setImage(ui::Image::filled({10, 10}, ui::Color::redColor()));
    EXPECT_TRUE(maskCircle(*round));
    auto container = std::make_shared<RoundView>(ui::Rect{0, 100, 90, 30});
    container->addSubview(std::make_shared<ui::View>(ui::Rect{0, 0, 10, 10}));
    ASSERT_TRUE(maskCircle(*container));
    expectNear(*maskCircle(*container), {30, 0, 30, 30}, "masked on adding a subview");
}

TEST_F(RoundAndProgressViewsTest, TheProgressLineSlidesAcrossAndReentersFromTheLeadingEdge) {
    auto bar = std::make_shared<ProgressBarView>(ui::Rect{0, 100, 300, 4});
    window().addSubview(bar);
    bar->stopAnimation();  // before any start: nothing happens
    const auto& line = *bar->lineView();
    EXPECT_EQ(line.frame(), (ui::Rect{0, 0, 150, 4}));
    EXPECT_EQ(line.backgroundColor(), ui::Color::blueColor());
    bar->setLineColor(ui::Color::redColor());
    EXPECT_EQ(line.backgroundColor(), ui::Color::redColor());

    bar->startAnimation();
    bar->startAnimation();  // one timer, not two
    // A hair over the interval, so no tick is missed to rounding of the summed clock.
    const double tick = bar->speed * 1.0001;
    for (int i = 0; i < 150; ++i) advance(tick);
    EXPECT_DOUBLE_EQ(line.frame().origin.x, 300) << "2 points per tick";
    advance(tick);
    EXPECT_DOUBLE_EQ(line.frame().origin.x, -149) << "past the end: back in from the left";
    for (int i = 0; i < 225; ++i) advance(tick);
    EXPECT_DOUBLE_EQ(line.frame().origin.x, -149) << "a full cycle takes 225 moves";
    EXPECT_EQ(line.frame().size.width, 150);

    bar->stopAnimation();
    advance(1);
    EXPECT_DOUBLE_EQ(line.frame().origin.x, -149);
    EXPECT_FALSE(bar->isAnimating());
}

}  // namespace
}  // namespace kartova

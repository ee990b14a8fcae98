#include "kartova/elements/widgets/LPButton.hpp"
#include "kartova/elements/widgets/VerticallyButton.hpp"
#include "support/ScreenTest.hpp"
#include "ui/app/Window.hpp"
#include "ui/images/Image.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartova {
namespace {

using State = ui::GestureRecognizer::State;

class LPButtonTest : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        button = std::make_shared<LPButton>(ui::Rect{40, 200, 120, 44});
        button->setTitle("More");
        window().addSubview(button);
        button->addTarget([this](ui::GestureRecognizer&) { heard.push_back("tap"); }, LPButton::GestureType::tap);
        button->addTarget([this](ui::GestureRecognizer& r) { heard.push_back(std::string("long ") + ui::toString(r.state())); },
                          LPButton::GestureType::longPress);
        button->addTarget(this, [this](ui::Control&) { heard.push_back("touch up"); }, ui::touchUpInside);
        settle();
    }
    std::shared_ptr<LPButton> button;
    std::vector<std::string> heard;
};

TEST_F(LPButtonTest, ATapAndALongPressReachOnlyTheirOwnActions) {
    touch().tap(*button);
    EXPECT_EQ(heard, (std::vector<std::string>{"tap"})) << "the tap recogniser takes the touch from the control";

    heard.clear();
    touch().longPress(*button, 0.8);
    EXPECT_EQ(heard, (std::vector<std::string>{"long began", "long ended"})) << "a long press is no tap";
}

TEST_F(LPButtonTest, TheMinimumPressDurationDecidesWhatAPressIs) {
    EXPECT_EQ(button->longPressMinimumPressDuration(), 0.5);
    button->setLongPressMinimumPressDuration(1.0);
    EXPECT_EQ(button->longGesture()->minimumPressDuration(), 1.0);

    touch().longPress(*button, 0.8);
    EXPECT_EQ(heard, (std::vector<std::string>{"tap"}));
    heard.clear();
    touch().longPress(*button, 1.2);
    EXPECT_EQ(heard, (std::vector<std::string>{"long began", "long ended"}));
}

TEST_F(LPButtonTest, WakingFromANibAttachesTheRecognisersOnce) {
    button->awakeFromNib();
    EXPECT_EQ(button->gestureRecognizers().size(), 2u);
    EXPECT_EQ(button->tapGesture()->numberOfTapsRequired(), 1);
    touch().tap(*button);
    EXPECT_EQ(heard, (std::vector<std::string>{"tap"})) << "one recogniser, one call";
}

class VerticallyButtonTest : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        button = std::make_shared<VerticallyButton>(ui::Rect{20, 100, 160, 120});
        button->setTitle("Scan");
        button->setImage(ui::Image::filled({30, 20}, ui::Color::black()));
        window().addSubview(button);
        button->layoutIfNeeded();
    }
    std::shared_ptr<VerticallyButton> button;
};

TEST_F(VerticallyButtonTest, TheImageSitsAboveTheTitleWithTheGapBetween) {
    const ui::Size title = button->titleLabel().frame().size;
    ASSERT_GT(title.width, 0);
    EXPECT_EQ(button->imageEdgeInsets(), (ui::EdgeInsets{-(title.height + 4), 0, 4, -title.width}));
    EXPECT_EQ(button->titleEdgeInsets(), (ui::EdgeInsets{0, -30, -(20 + 4), 0}));

    const ui::Rect image = button->imageView().frame();
    const ui::Rect text = button->titleLabel().frame();
    EXPECT_LT(image.maxY(), text.minY()) << "the image above the title";
    EXPECT_NEAR(image.midX(), text.midX(), 0.01) << "both centred on one line";
    EXPECT_NEAR(image.midX(), button->bounds().midX(), 0.01);

    button->setVerticallySpacing(10);
    button->setVerticallyPoint({6, 2});
    button->layoutIfNeeded();
    EXPECT_EQ(button->imageEdgeInsets(), (ui::EdgeInsets{-(title.height + 10) - 2, -6, 12, 6 - title.width}));
    EXPECT_EQ(button->titleEdgeInsets(), (ui::EdgeInsets{-2, -36, 2 - 30, 6}));
}

TEST_F(VerticallyButtonTest, ASecondaryImageLendsItsSizeOnlyInItsOwnState) {
    const ui::EdgeInsets titleBefore = button->titleEdgeInsets();
    button->setSecondaryImage(ui::Image::filled({50, 40}, ui::Color::redColor()));
    button->layoutIfNeeded();
    EXPECT_EQ(button->imageEdgeInsets(), (ui::EdgeInsets{-(40 + 4), 0, 4, 0}));
    EXPECT_EQ(button->titleEdgeInsets(), titleBefore) << "the title keeps its insets";

    // Highlighted without a highlighted secondary image: the views' own sizes count.
    button->setHighlighted(true);
    button->layoutIfNeeded();
    const ui::Size title = button->titleLabel().frame().size;
    EXPECT_EQ(button->imageEdgeInsets(), (ui::EdgeInsets{-(title.height + 4), 0, 4, -title.width}));

    button->setSecondaryHighlightedImage(ui::Image::filled({10, 12}, ui::Color::redColor()));
    button->layoutIfNeeded();
    EXPECT_EQ(button->imageEdgeInsets(), (ui::EdgeInsets{-(12 + 4), 0, 4, 0}));
}

TEST_F(VerticallyButtonTest, TurnedOffItLeavesTheInsetsItWasGiven) {
    button->setVerticallyAlign(false);
    button->setImageEdgeInsets({1, 2, 3, 4});
    button->setTitleEdgeInsets({5, 6, 7, 8});
    button->layoutIfNeeded();
    EXPECT_EQ(button->imageEdgeInsets(), (ui::EdgeInsets{1, 2, 3, 4}));
    EXPECT_EQ(button->titleEdgeInsets(), (ui::EdgeInsets{5, 6, 7, 8}));
}

}  // namespace
}  // namespace kartova

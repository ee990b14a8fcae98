#include "BrenmoorScreenTest.hpp"

#include "kartova/elements/base/SteppedProgressBar.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/app/Window.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/ShapeLayers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kartova {
namespace {

// Logs the bar's calls; refuses the steps in `refused`; gives every step an image.
class StepRecorder : public SteppedProgressBarDelegate {
public:
    void progressBarWillSelectItemAtIndex(SteppedProgressBar&, int index) override {
        log.push_back("will " + std::to_string(index));
    }
    void progressBarDidSelectItemAtIndex(SteppedProgressBar&, int index) override {
        log.push_back("did " + std::to_string(index));
    }
    bool progressBarCanSelectItemAtIndex(SteppedProgressBar&, int index) override {
        return std::find(refused.begin(), refused.end(), index) == refused.end();
    }
    std::shared_ptr<const ui::Image> progressBarImageAtIndex(SteppedProgressBar&, int) override {
        ++imageRequests;
        return image;
    }
    std::vector<std::string> log;
    std::vector<int> refused;
    int imageRequests = 0;
    std::shared_ptr<ui::Image> image = ui::Image::filled({10, 10}, ui::Color::redColor());
};

class SteppedProgressBarTest : public test::BrenmoorScreenTest {
protected:
    std::shared_ptr<SteppedProgressBar> makeBar(int points, ui::Rect frame = {0, 100, 300, 30}) {
        auto bar = std::make_shared<SteppedProgressBar>(frame);
        bar->setNumberOfPoints(points);
        bar->delegate = recorder;
        window().addSubview(bar);
        drain();
        return bar;
    }
    // The mask's right edge (the far side of the current step's circle): how far the selected
    // shape shows.
    static double revealedTo(const SteppedProgressBar& bar) {
        const auto path = std::get<ui::Path>(bar.maskLayer().presentationValue("path"));
        return path.bounds().maxX();
    }
    std::shared_ptr<StepRecorder> recorder = std::make_shared<StepRecorder>();
};

TEST_F(SteppedProgressBarTest, AutomaticSizesComeFromTheHeightAndSetSizesAreCappedByIt) {
    auto bar = makeBar(3);
    EXPECT_EQ(bar->effectiveRadius(), 15);
    EXPECT_EQ(bar->effectiveLineHeight(), 12);
    EXPECT_EQ(bar->effectiveProgressRadius(), 15);
    EXPECT_EQ(bar->effectiveProgressLineHeight(), 12);
    EXPECT_EQ(bar->centerPoints(), (std::vector<ui::Point>{{15, 15}, {150, 15}, {285, 15}}));

    const struct {
        const char* what;
        void (SteppedProgressBar::*set)(ui::Float);
        ui::Float value;
        ui::Float (SteppedProgressBar::*effective)() const;
        ui::Float expected;
    } cases[] = {
        {"radius above half the height", &SteppedProgressBar::setRadius, 20, &SteppedProgressBar::effectiveRadius, 15},
        {"radius that fits", &SteppedProgressBar::setRadius, 9, &SteppedProgressBar::effectiveRadius, 9},
        {"line above the height", &SteppedProgressBar::setLineHeight, 40, &SteppedProgressBar::effectiveLineHeight, 12},
        {"line that fits", &SteppedProgressBar::setLineHeight, 8, &SteppedProgressBar::effectiveLineHeight, 8},
        {"progress line above the line", &SteppedProgressBar::setProgressLineHeight, 10,
         &SteppedProgressBar::effectiveProgressLineHeight, 8},
        {"progress radius that fits", &SteppedProgressBar::setProgressRadius, 6,
         &SteppedProgressBar::effectiveProgressRadius, 6},
    };
    for (const auto& c : cases) {
        ((*bar).*c.set)(c.value);
        EXPECT_EQ(((*bar).*c.effective)(), c.expected) << c.what;
    }
}

TEST_F(SteppedProgressBarTest, OneStepIsACentredImageWithoutShapes) {
    auto bar = makeBar(1);
    EXPECT_EQ(bar->centerPoints(), (std::vector<ui::Point>{{150, 15}}));
    EXPECT_FALSE(bar->backgroundLayer().path());
    EXPECT_FALSE(bar->progressLayer().path());
    const auto image = bar->textLayer(0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->frame(), (ui::Rect{135, 0, 30, 30})) << "a square as high as the bar";
    EXPECT_EQ(image->contents(), recorder->image);
}

TEST_F(SteppedProgressBarTest, StepsAreCirclesOnABarAndTheirImagesShowWithAutomaticSizes) {
    auto bar = makeBar(4);
    ASSERT_TRUE(bar->backgroundLayer().path());
    const auto& shape = *bar->backgroundLayer().path();
    EXPECT_TRUE(shape.contains({15, 15})) << "first circle";
    EXPECT_TRUE(shape.contains({285, 15})) << "last circle";
    EXPECT_TRUE(shape.contains({57, 15})) << "the bar between the circles";
    EXPECT_FALSE(shape.contains({57, 4})) << "above the bar";
    EXPECT_EQ(bar->backgroundLayer().fillColor(), ui::Color::rgb255(166, 160, 151, 0.8));
    EXPECT_EQ(bar->progressLayer().fillColor(), ui::Color::rgb255(150, 24, 33));
    // With the automatic radius the image layers still get a visible square.
    for (int i = 0; i < 4; ++i) {
        const auto image = bar->textLayer(i);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->bounds().size, (ui::Size{15, 15})) << i;
        EXPECT_EQ(image->position(), bar->centerPoints()[static_cast<std::size_t>(i)]);
        EXPECT_EQ(image->contentsGravity(), ui::ContentsGravity::resizeAspect);
    }
    EXPECT_EQ(recorder->imageRequests, 4) << "asked once per step";
    bar->setBackgroundShapeColor(ui::Color::blueColor());
    drain();
    EXPECT_EQ(recorder->imageRequests, 4) << "a shown image is not asked for again";
    EXPECT_EQ(bar->textLayer(0)->transform(), ui::Transform3D());
}

TEST_F(SteppedProgressBarTest, AMirroredBarMirrorsItsStepImages) {
    auto bar = std::make_shared<SteppedProgressBar>(ui::Rect{0, 100, 300, 30});
    bar->isRTL = true;
    bar->delegate = recorder;
    window().addSubview(bar);
    drain();
    EXPECT_EQ(bar->textLayer(2)->transform(), ui::Transform3D::scale(-1, 1, 1));
}

TEST_F(SteppedProgressBarTest, TheBarIsDrawnOncePerChangeAndFollowsItsSize) {
    auto bar = makeBar(3);
    EXPECT_FALSE(bar->needsRedraw());
    const auto draws = bar->drawCount();
    settle(1);
    EXPECT_EQ(bar->drawCount(), draws) << "no redraw on every display cycle";

    bar->setFrame({0, 100, 200, 20});
    drain();
    EXPECT_EQ(bar->drawCount(), draws + 1);
    EXPECT_EQ(bar->centerPoints().back(), (ui::Point{190, 10}));
    EXPECT_TRUE(bar->backgroundLayer().path()->contains({190, 10}));
    EXPECT_FALSE(bar->backgroundLayer().path()->contains({285, 15})) << "the old shape is gone";
}

TEST_F(SteppedProgressBarTest, MovingTwoStepsRevealsOverTwiceTheStepTimeAndSendsDidSelectOnce) {
    auto bar = makeBar(3);
    EXPECT_NEAR(revealedTo(*bar), 30, 0.05) << "step 0 and its circle revealed";
    bar->setCurrentIndex(2);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"will 2"}));
    drain();
    const auto reveal = std::dynamic_pointer_cast<ui::BasicAnimation>(bar->maskLayer().animation("progressAnimation"));
    ASSERT_TRUE(reveal);
    EXPECT_NEAR(reveal->duration, 0.8, 1e-9);
    settle(0.4);
    const double halfway = revealedTo(*bar);
    EXPECT_GT(halfway, 30);
    EXPECT_LT(halfway, 285);
    EXPECT_EQ(recorder->log.size(), 1u) << "not yet";
    settle(0.5);
    EXPECT_NEAR(revealedTo(*bar), 300, 0.05);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"will 2", "did 2"}));
    settle(1);
    EXPECT_EQ(recorder->log.size(), 2u);
}

// A card makes a new bar and gives it its step before the bar is first drawn: the reveal grows
// from the first step instead of showing nothing until it ends.
TEST_F(SteppedProgressBarTest, ABarGivenItsStepBeforeItsFirstDrawingRevealsFromItsFirstStep) {
    auto bar = std::make_shared<SteppedProgressBar>(ui::Rect{0, 100, 300, 30});
    bar->setNumberOfPoints(3);
    bar->setCurrentIndex(2);
    window().addSubview(bar);
    drain();
    EXPECT_NEAR(revealedTo(*bar), 30, 0.05) << "the first step shows at once";
    settle(0.4);
    const double halfway = revealedTo(*bar);
    EXPECT_GT(halfway, 30);
    EXPECT_LT(halfway, 285);
    settle(0.5);
    EXPECT_NEAR(revealedTo(*bar), 300, 0.05);
}

TEST_F(SteppedProgressBarTest, IndexesOutsideTheStepsRevealAllOrLeaveTheMask) {
    auto bar = makeBar(3);
    bar->stepAnimationDuration = 0;
    bar->setCurrentIndex(7);
    settle(0.1);
    EXPECT_NEAR(revealedTo(*bar), 300, 0.05);
    bar->setCurrentIndex(-1);
    settle(0.1);
    EXPECT_NEAR(revealedTo(*bar), 300, 0.05) << "unchanged";
}

// A step past the last point shows as the last point, revealed over the steps the bar has: a
// delivered order's step 3 on a two-point bar is whole after one step's time, as an order on its
// way (step 2) is.
TEST_F(SteppedProgressBarTest, AStepPastTheLastPointRevealsOverTheStepsShown) {
    auto bar = makeBar(2);
    bar->setCurrentIndex(3);
    drain();
    const auto reveal = std::dynamic_pointer_cast<ui::BasicAnimation>(bar->maskLayer().animation("progressAnimation"));
    ASSERT_TRUE(reveal);
    EXPECT_NEAR(reveal->duration, bar->stepAnimationDuration, 1e-9);
    settle(bar->stepAnimationDuration + 0.1);
    EXPECT_NEAR(revealedTo(*bar), 300, 0.05);
}

TEST_F(SteppedProgressBarTest, TapsSelectTheNearestStepUnlessRefused) {
    auto bar = makeBar(3);
    bar->stepAnimationDuration = 0;
    const auto at = [&](double x) { return bar->convertPointTo({x, 15}, nullptr); };

    touch().tap(at(20));
    EXPECT_TRUE(recorder->log.empty()) << "the current step";
    touch().tap(at(200));
    settle(0.1);
    EXPECT_EQ(bar->currentIndex(), 1);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"will 1", "did 1"}));
    touch().tap(at(82.5));  // as near to step 0 as to step 1
    settle(0.1);
    EXPECT_EQ(bar->currentIndex(), 0) << "a tie goes to the lower step";

    recorder->log.clear();
    recorder->refused = {2};
    touch().tap(at(280));
    settle(0.1);
    EXPECT_EQ(bar->currentIndex(), 0);
    EXPECT_TRUE(recorder->log.empty()) << "refused: no will, no did";
    bar->setCurrentIndex(2);
    settle(0.1);
    EXPECT_EQ(bar->currentIndex(), 2) << "code is not refused";
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"will 2", "did 2"}));
}

}  // namespace
}  // namespace kartova

#include "BrenmoorScreenTest.hpp"

#include "foundation/UserDefaults.hpp"
#include "haptics/Feedback.hpp"
#include "kartova/elements/widgets/EmojiRatingView.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "ui/app/Window.hpp"
#include "ui/images/Image.hpp"
#include "ui/views/ViewTransition.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kartova {
namespace {

// Everything the row tells its owner and its bubble, in order.
class RatingRecorder : public EmojiRatingViewDelegate, public UpdateBubblesWithRatingDelegate {
public:
    void saveRating(EmojiRatingView& /*ratingView*/, int rating) override { log.push_back("save " + std::to_string(rating)); }
    void setScrollingBlock(bool block) override { log.push_back(block ? "block" : "unblock"); }
    void updateBubbleWithRating(const RatingImage& image) override {
        bubbles.push_back(image);
        log.push_back(image ? "bubble" : "no bubble");
    }
    std::vector<std::string> saves() const {
        std::vector<std::string> out;
        std::copy_if(log.begin(), log.end(), std::back_inserter(out), [](const auto& l) { return l.rfind("save", 0) == 0; });
        return out;
    }
    std::vector<std::string> log;
    std::vector<RatingImage> bubbles;
};

std::shared_ptr<ui::Image> colourImage(double red) { return ui::Image::filled({20, 20}, ui::Color::rgba(red, 0.2, 0.6)); }

class EmojiRatingViewTest : public test::BrenmoorScreenTest {
protected:
    // A row of five distinct images, 300 x 100, at y 100 of the window.
    std::shared_ptr<EmojiRatingView> makeRow(bool range, bool rtl = false) {
        auto row = std::make_shared<EmojiRatingView>(ui::Rect{0, 100, 300, 100});
        row->rangeFromFirstSelection = range;
        row->isRTL = rtl;
        row->delegate = recorder;
        row->bubbleDelegate = recorder;
        for (int i = 0; i < 5; ++i) images.push_back(colourImage(0.1 + 0.2 * i));
        row->setImage1(images[0]);
        row->setImage2(images[1]);
        row->setImage3(images[2]);
        row->setImage4(images[3]);
        row->setImage5(images[4]);
        window().addSubview(row);
        drain();
        return row;
    }
    ui::Point centerOf(const EmojiRatingView& row, int index) {
        return row.convertPointTo(row.ratingButtons().at(static_cast<std::size_t>(index))->center(), nullptr);
    }
    // Window x between two neighbouring buttons, clear of both.
    double gapX(const EmojiRatingView& row, int left) {
        const auto a = row.ratingButtons().at(static_cast<std::size_t>(left))->frame();
        const auto b = row.ratingButtons().at(static_cast<std::size_t>(left + 1))->frame();
        const auto& first = a.maxX() < b.minX() ? a : b;
        const auto& second = a.maxX() < b.minX() ? b : a;
        return row.frame().minX() + (first.maxX() + second.minX()) / 2;
    }
    std::vector<bool> selection(const EmojiRatingView& row) {
        std::vector<bool> out;
        for (const auto& button : row.ratingButtons()) out.push_back(button->isSelected());
        return out;
    }
    static int lightImpacts() {
        const auto played = haptics::playedFeedback();
        return static_cast<int>(std::count(played.begin(), played.end(), "impact light"));
    }
    static void enableHaptics() {
        Manager::setRoughFeedbackTurnOff(false);
        foundation::UserDefaults::standard().setBool("hapticEnabled", true);
    }

    std::shared_ptr<RatingRecorder> recorder = std::make_shared<RatingRecorder>();
    std::vector<std::shared_ptr<ui::Image>> images;
};

TEST_F(EmojiRatingViewTest, ANewRowHasNoRatingAndNoButtonsUntilItHasImages) {
    enableHaptics();
    auto row = std::make_shared<EmojiRatingView>(ui::Rect{0, 100, 300, 100});
    EXPECT_EQ(row->rating(), -1);
    EXPECT_EQ(row->selectedScale, 1.3);
    EXPECT_EQ(row->spacing, 12);
    EXPECT_TRUE(row->automiticSize);
    EXPECT_FALSE(row->rangeFromFirstSelection);
    window().addSubview(row);
    row->setRating(2);
    drain();
    EXPECT_TRUE(row->ratingButtons().empty());
    EXPECT_EQ(row->rating(), -1) << "no image, no index to hold";
    EXPECT_EQ(lightImpacts(), 0);

    // Images join the list in the order they are assigned, not by their numbers.
    const auto a = colourImage(0.1), b = colourImage(0.5), c = colourImage(0.9);
    row->setImage3(c);
    row->setImage1(a);
    row->setImage4(nullptr);
    row->setImage2(b);
    EXPECT_EQ(row->emoji(), (std::vector<RatingImage>{c, a, b}));
}

TEST_F(EmojiRatingViewTest, AutomaticSizingLeavesRoomForAGrownButtonAndGreysTheDeselectedLook) {
    auto row = makeRow(false);
    ASSERT_EQ(row->ratingButtons().size(), 5u);
    const double width = 300 / 5.9;
    EXPECT_NEAR(row->autoButtonsWidth(), width, 1e-9);
    EXPECT_NEAR(row->intrinsicContentSize().width, width, 1e-9);
    EXPECT_NEAR(row->intrinsicContentSize().height, width, 1e-9);
    const double gap = 0.15 * width;
    for (int k = 0; k < 5; ++k) {
        const auto& button = *row->ratingButtons()[static_cast<std::size_t>(k)];
        EXPECT_NEAR(button.center().x, width / 2 + gap + k * (width + gap), 1e-9) << k;
        EXPECT_NEAR(button.center().y, 50, 1e-9);
        EXPECT_NEAR(button.bounds().size.width, width, 1e-9);
        EXPECT_FALSE(button.isUserInteractionEnabled());
        // Normal look: the selected image in grey at half opacity.
        const auto normal = button.backgroundImageForState(ui::controlStateNormal);
        ASSERT_TRUE(normal);
        const auto pixel = normal->pixel(5, 5);
        EXPECT_NEAR(pixel.red, pixel.blue, 0.02) << "grey";
        EXPECT_NEAR(pixel.alpha, 0.5, 0.02);
        EXPECT_EQ(button.backgroundImageForState(ui::controlStateSelected), images[static_cast<std::size_t>(k)]);
    }
    EXPECT_NEAR(row->ratingButtons()[0]->center().x, 33.05, 0.01);

    // Mirrored: button 0 on the right.
    auto mirrored = makeRow(false, true);
    EXPECT_NEAR(mirrored->ratingButtons()[0]->center().x, row->ratingButtons()[4]->center().x, 1e-9);

    // Later lists reach the buttons only when their length matches.
    row->setDeselectedImage1(colourImage(0.3));
    EXPECT_EQ(row->deselectedEmoji().size(), 1u);
    EXPECT_FALSE(row->ratingButtons()[0]->imageForState(ui::controlStateNormal));
    const std::vector<RatingImage> fresh = {colourImage(0), colourImage(0.2), colourImage(0.4), colourImage(0.6), colourImage(0.8)};
    row->setEmoji(fresh);
    for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(row->ratingButtons()[k]->imageForState(ui::controlStateSelected), fresh[k]);
}

// The rating is an index of the buttons: an assignment past the last one is held at the last one,
// so a report never names a button the row does not have.
TEST_F(EmojiRatingViewTest, TheRatingStaysAnIndexOfTheButtons) {
    enableHaptics();
    auto row = makeRow(false);
    const struct {
        int assigned;
        int stored;
    } cases[] = {{9, 4}, {5, 4}, {4, 4}, {0, 0}, {-1, -1}, {-7, -1}};
    for (const auto& c : cases) {
        row->setRating(c.assigned);
        EXPECT_EQ(row->rating(), c.stored) << c.assigned;
    }
    row->setRating(9);
    drain();
    EXPECT_EQ(selection(*row), (std::vector<bool>{false, false, false, false, true})) << "the last button shows";
    // Tapping the shown last button withdraws it; tapping it again reports the highest rating.
    touch().tap(centerOf(*row, 4));
    touch().tap(centerOf(*row, 4));
    EXPECT_EQ(recorder->saves(), (std::vector<std::string>{"save 0", "save 5"}));
}

TEST_F(EmojiRatingViewTest, TheHapticPlaysWhenTheShownRatingChangesNotOnEveryLayoutPass) {
    enableHaptics();
    auto row = makeRow(true);
    EXPECT_EQ(lightImpacts(), 0);
    row->setRating(2);
    drain();
    EXPECT_EQ(lightImpacts(), 1);
    for (int pass = 0; pass < 3; ++pass) {
        row->setNeedsLayout();
        row->layoutIfNeeded();
    }
    EXPECT_EQ(lightImpacts(), 1) << "the same rating again is no news";
    touch().tap(centerOf(*row, 4));
    EXPECT_EQ(lightImpacts(), 2);
}

TEST_F(EmojiRatingViewTest, SingleModeTapsSelectOneButtonAndTapsAgainOrOffTheRowWithdraw) {
    auto row = makeRow(false);
    touch().tap({gapX(*row, 1), 150});
    EXPECT_TRUE(recorder->saves().empty()) << "a tap in a gap without a rating reports nothing";

    touch().tap(centerOf(*row, 2));
    EXPECT_EQ(selection(*row), (std::vector<bool>{false, false, true, false, false}));
    touch().tap(centerOf(*row, 2));
    EXPECT_EQ(selection(*row), (std::vector<bool>(5, false)));
    touch().tap(centerOf(*row, 1));
    touch().tap({gapX(*row, 2), 150});
    EXPECT_EQ(row->rating(), -1);
    EXPECT_EQ(recorder->saves(), (std::vector<std::string>{"save 3", "save 0", "save 2", "save 0"}));
}

TEST_F(EmojiRatingViewTest, RangeModeSelectsFromTheFirstButtonAndWithdrawsBeforeIt) {
    auto row = makeRow(true);
    touch().tap(centerOf(*row, 3));
    EXPECT_EQ(selection(*row), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_TRUE(row->ratingButtons()[0]->layer().animation(ui::kViewTransitionKey)) << "a cross-dissolve";
    touch().tap(centerOf(*row, 3));
    EXPECT_EQ(selection(*row), (std::vector<bool>(5, false)));

    row->setRating(3);
    drain();
    touch().tap(centerOf(*row, 1));
    EXPECT_EQ(selection(*row), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(recorder->saves(), (std::vector<std::string>{"save 4", "save 0", "save 2"}));

    // A finger before the first button reports a cleared rating at once, and again when it
    // lifts there (with no button grown over the margin).
    row->setRating(-1);
    drain();
    recorder->log.clear();
    auto finger = touch().down({2, 150});
    EXPECT_EQ(recorder->saves(), (std::vector<std::string>{"save 0"}));
    touch().up(finger);
    EXPECT_EQ(recorder->saves(), (std::vector<std::string>{"save 0", "save 0"}));

    // Past the last button: all five.
    touch().tap({298, 150});
    EXPECT_EQ(row->rating(), 4);
    EXPECT_EQ(recorder->saves().back(), "save 5");
}

TEST_F(EmojiRatingViewTest, MirroredRangeModeTreatsTheRightEdgeAsTheStart) {
    auto row = makeRow(true, true);
    touch().tap({2, 150});  // beyond the last button, on its far side
    EXPECT_TRUE(recorder->saves().empty());
    EXPECT_EQ(row->rating(), -1);
    touch().tap({298, 150});  // before the first button: cleared on touch-down and on lift
    EXPECT_EQ(recorder->saves(), (std::vector<std::string>{"save 0", "save 0"}));
    touch().tap(centerOf(*row, 2));
    EXPECT_EQ(selection(*row), (std::vector<bool>{true, true, true, false, false}));
}

TEST_F(EmojiRatingViewTest, ADragSelectsAsItGoesAndReportsOnceWhenTheFingerLifts) {
    auto row = makeRow(true);
    auto finger = touch().down(centerOf(*row, 0));
    for (int k = 1; k <= 4; ++k) {
        touch().move(finger, centerOf(*row, k));
        EXPECT_EQ(row->rating(), k);
    }
    EXPECT_TRUE(recorder->saves().empty()) << "nothing reported while dragging";
    EXPECT_EQ(std::count(recorder->log.begin(), recorder->log.end(), "block"), 4);
    touch().up(finger);
    EXPECT_EQ(recorder->saves(), (std::vector<std::string>{"save 5"}));
    EXPECT_EQ(recorder->log.back(), "unblock");

    // Back to the reported button and lifting there: no new report.
    recorder->log.clear();
    finger = touch().down(centerOf(*row, 4));
    touch().move(finger, centerOf(*row, 2));
    touch().move(finger, centerOf(*row, 4));
    touch().up(finger);
    EXPECT_TRUE(recorder->saves().empty());
    EXPECT_EQ(recorder->log.back(), "unblock");
}

TEST_F(EmojiRatingViewTest, AReportSavesThenFeedsTheBubbleThenUnblocksScrolling) {
    auto row = makeRow(false);
    touch().tap(centerOf(*row, 1));
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"save 2", "bubble", "unblock"}));
    EXPECT_EQ(recorder->bubbles.back(), images[1]);
    recorder->log.clear();
    touch().tap(centerOf(*row, 1));
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"save 0", "no bubble", "unblock"}));
}

TEST_F(EmojiRatingViewTest, ASelectedButtonGrowsToTheScaleAndShrinksBack) {
    auto row = makeRow(false);
    row->setRating(1);
    drain();
    const auto& button = *row->ratingButtons()[1];
    EXPECT_EQ(button.transform(), ui::AffineTransform::scale(1.3, 1.3));
    const auto grow = button.layer().animationKeys();
    EXPECT_FALSE(grow.empty()) << "the growth is animated";
    settle(0.25);
    EXPECT_FALSE(button.layer().hasAnimations());
    row->setRating(-1);
    drain();
    EXPECT_EQ(button.transform(), ui::AffineTransform());
    settle(0.15);
    EXPECT_FALSE(button.layer().hasAnimations()) << "shrinking takes 0.1 s";
}

}  // namespace
}  // namespace kartova

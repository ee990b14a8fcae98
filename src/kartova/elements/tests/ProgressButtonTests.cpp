#include "BrenmoorScreenTest.hpp"

#include "kartova/elements/widgets/StagedProgressButton.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "ui/app/Window.hpp"
#include "ui/layers/Layer.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace kartova {
namespace {

bool isBouncing(const ProgressButton& button) {
    const auto keys = button.titleLabel().layer().animationKeys();
    return std::find(keys.begin(), keys.end(), ProgressButton::kBounceAnimationKey) != keys.end();
}

class ProgressButtonTest : public test::BrenmoorScreenTest {
protected:
    template <typename T>
    std::shared_ptr<T> makeButton() {
        auto made = std::make_shared<T>(ui::Rect{20, 300, 300, 50});
        made->setTitle("Shop");
        window().addSubview(made);
        settle();
        return made;
    }
    ui::Color themeFill() const {
        return ResourceManager::shared().UIColorBy(keys::theme::HomePage::goShoppingViewDisabledBackgroundColor);
    }
    std::string title(const ProgressButton& button) const { return button.currentTitle().value_or("<none>"); }
};

TEST_F(ProgressButtonTest, TheFillGrowsFromTheLeadingEdgeInTheThemeColour) {
    auto button = makeButton<ProgressButton>();
    const auto& fill = *button->progressView();
    EXPECT_EQ(fill.alpha(), 0) << "invisible until the first progress";
    EXPECT_TRUE(button->clipsToBounds());

    button->changeProgress(0.25f, true);
    EXPECT_EQ(fill.alpha(), 1);
    EXPECT_EQ(fill.frame(), (ui::Rect{0, 0, 75, 50}));
    EXPECT_EQ(fill.backgroundColor(), themeFill());

    button->changeProgressColor(ui::Color::blueColor());
    EXPECT_EQ(fill.backgroundColor(), ui::Color::blueColor());
    button->changeProgress(1.5f, false);
    EXPECT_EQ(button->progress(), 1.0f) << "clamped from above";
    EXPECT_EQ(fill.frame().width(), 300);
    EXPECT_EQ(fill.backgroundColor(), themeFill()) << "every progress puts the theme's colour back";

    speak("he");
    button->changeProgress(0.25f, false);
    EXPECT_EQ(fill.frame(), (ui::Rect{225, 0, 75, 50})) << "from the right edge in Hebrew";
}

TEST_F(ProgressButtonTest, FinishingFadesTheFillAndPulsesTheTitleUntilTheNextProgress) {
    auto button = makeButton<ProgressButton>();
    button->changeProgress(1, false);
    button->finishDownloading();
    settle();
    EXPECT_TRUE(button->progressView()->isHidden());
    EXPECT_EQ(button->progressView()->alpha(), 0);
    ASSERT_TRUE(isBouncing(*button));
    double peak = 0;
    for (int i = 0; i < 14; ++i) {  // one 1.4 s cycle
        settle(0.1);
        const auto scale = button->titleLabel().layer().presentationValue("transform.scale");
        if (std::holds_alternative<double>(scale)) peak = std::max(peak, std::get<double>(scale));
    }
    EXPECT_NEAR(peak, 1.05, 0.01) << "the title grows to 1.05 once a cycle";
    EXPECT_TRUE(isBouncing(*button)) << "it repeats";

    button->changeProgress(0.1f, false);
    EXPECT_FALSE(isBouncing(*button));
    EXPECT_FALSE(button->progressView()->isHidden());

    button->isBounceTextAnimationEnabled = false;
    button->finishDownloading();
    settle();
    EXPECT_FALSE(isBouncing(*button));
}

TEST_F(ProgressButtonTest, AnimatedTitleChangesFadeAndAlwaysComplete) {
    auto button = makeButton<ProgressButton>();
    int completions = 0;
    button->changeTitle("Go", ui::Color::greenColor(), true, [&] { ++completions; });
    settle(0.5);
    EXPECT_EQ(title(*button), "Shop") << "the old title is still fading out";
    EXPECT_LT(button->titleLabel().alpha(), 1);
    settle();
    EXPECT_EQ(title(*button), "Go");
    EXPECT_EQ(button->titleLabel().alpha(), 1);
    EXPECT_EQ(button->backgroundColor(), ui::Color::greenColor());
    EXPECT_EQ(completions, 1);

    button->changeTitle("Go", std::nullopt, true, [&] { ++completions; });
    settle(0.35);
    EXPECT_EQ(completions, 2) << "the same title only runs the show step";

    button->setTitle("");
    button->changeTitle("Ready", std::nullopt, true, [&] { ++completions; });
    settle();
    EXPECT_EQ(title(*button), "Ready") << "an empty title is replaced too";
    EXPECT_EQ(completions, 3);

    button->changeTitle("Now", std::nullopt, false, [&] { ++completions; });
    EXPECT_EQ(title(*button), "Now");
    EXPECT_EQ(completions, 4);
}

TEST_F(ProgressButtonTest, StagesShowTheHighestReachedAndQuickStagesOnlyTheLast) {
    auto button = makeButton<StagedProgressButton>();
    button->configure({{0.334f, "Prices"}, {0, "Products"}, {1.0f, "Ready"}, {0.667f, "Offers"}, {0.667f, "Deals"}});
    std::vector<std::string> order;
    for (const auto& stage : button->stages()) order.push_back(stage.title);
    EXPECT_EQ(order, (std::vector<std::string>{"Ready", "Offers", "Deals", "Prices", "Products"}));
    EXPECT_EQ(button->progressView()->frame(), (ui::Rect{0, 46, 0, 4})) << "a bar along the bottom edge";

    button->changeProgress(0.25f, false);
    drain();
    settle(1);
    EXPECT_EQ(title(*button), "Products") << "the first stage comes at once";
    EXPECT_EQ(button->progressView()->frame(), (ui::Rect{0, 46, 75, 4}));

    button->changeProgress(0.5f, false);
    settle(1.5);
    button->changeProgress(0.7f, false);
    EXPECT_EQ(button->currentStage()->title, "Offers");
    settle(1.9);
    EXPECT_EQ(title(*button), "Products") << "nothing within 2 s of the last stage";
    settle(1);
    EXPECT_EQ(title(*button), "Offers") << "the passed stage never showed";

    button->changeProgress(0.68f, false);
    settle(3);
    EXPECT_EQ(title(*button), "Offers") << "the same threshold changes nothing";
    EXPECT_FALSE(button->hasPendingTitleChange());

    button->changeProgress(1.2f, false);
    EXPECT_EQ(button->currentStage()->title, "Ready");
    button->dispose();
    settle(3);
    EXPECT_EQ(title(*button), "Offers") << "a disposed stage title never comes";
}

TEST_F(ProgressButtonTest, ProgressFromAnotherThreadIsAppliedOnTheMainQueue) {
    auto button = makeButton<StagedProgressButton>();
    button->configure({{0, "Products"}});
    std::thread worker([&] { button->changeProgress(0.5f, false); });
    worker.join();
    EXPECT_EQ(button->progress(), 0);
    drain();
    EXPECT_EQ(button->progress(), 0.5f);
    settle();
    EXPECT_EQ(title(*button), "Products");
}

// The home page's road: the catalogue becomes ready while a stage title is on its way (waiting
// its 2 s, or fading the old title out and its own in), and the button's final title is set as
// the home screen sets it. Wherever the stage title is, it never lands after the final one.
TEST_F(ProgressButtonTest, AStageTitleOnItsWayNeverLandsAfterTheFinalTitle) {
    for (const double into : {-1.0, -0.3, 0.0, 0.2, 0.59, 0.65, 0.8}) {
        SCOPED_TRACE(into);
        auto button = makeButton<StagedProgressButton>();
        button->configure({{0, "Products"}, {0.5f, "Stocking the shelves"}});
        button->changeProgress(0.1f, false);
        settle(1);
        ASSERT_EQ(title(*button), "Products");
        button->changeProgress(0.6f, false);
        // From the 2 s mark the old title fades out (0.6 s), then the stage's fades in (0.3 s).
        settle(StagedProgressButton::kStageTitleDelay + into);
        int done = 0;
        button->changeProgress(1.0f, true);
        button->changeTitle("Go shopping", ui::Color::greenColor(), true, [&, button] {
            ++done;
            button->dispose();
            button->finishDownloading();
        });
        for (int i = 0; i < 40; ++i) settle(0.1);
        EXPECT_EQ(title(*button), "Go shopping");
        EXPECT_EQ(button->titleLabel().alpha(), 1);
        EXPECT_EQ(button->backgroundColor(), ui::Color::greenColor());
        EXPECT_EQ(done, 1);
        button->removeFromSuperview();
    }
}

}  // namespace
}  // namespace kartova

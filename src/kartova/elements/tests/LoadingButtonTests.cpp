#include "BrenmoorScreenTest.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/tests/AnalyticsTestSupport.hpp"
#include "kartova/elements/base/DotsIndicatorView.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "dispatch/Timer.hpp"
#include "ui/app/Window.hpp"
#include "ui/controls/ActivityIndicatorView.hpp"
#include "ui/images/Image.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class LoadingButtonTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        receiver = std::make_shared<analyticstest::RecordingDelegate>();
        KovaEventManager::current()->setDelegate(receiver);
        button = std::make_shared<LoadingButton>(ui::Rect{20, 100, 200, 44});
        button->setTitle("Pay");
        button->setImage(ui::Image::filled({10, 10}, ui::Color::black()));
        window().addSubview(button);
        button->layoutIfNeeded();
    }
    std::string title() const { return button->currentTitle().value_or("<none>"); }
    bool imageShown() const { return button->imageView().superview() == button.get(); }
    // The event names the receiver heard, in order.
    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const auto& call : receiver->calls()) names.push_back(call.substr(0, call.find(' ', 6)));
        return names;
    }
    Json lastParameters() const {
        const auto call = receiver->calls().back();
        return Json::parse(call.substr(call.find('{')));
    }

    std::shared_ptr<analyticstest::RecordingDelegate> receiver;
    std::shared_ptr<LoadingButton> button;
};

TEST_F(LoadingButtonTest, TheTitleComesBackAfterRepeatedStarts) {
    struct Case {
        const char* name;
        std::function<void(LoadingButton&)> start;
        std::function<void(LoadingButton&)> stop;
    };
    const Case cases[] = {
        {"dots", [](LoadingButton& b) { b.dotsStartAnimation(); }, [](LoadingButton& b) { b.dotsStopAnimation(); }},
        {"spinner", [](LoadingButton& b) { b.showLoading(true, true); }, [](LoadingButton& b) { b.hideLoading(true, true); }},
        {"check mark", [](LoadingButton& b) { b.showCheckMark(CheckMarkState::success, false, true); },
         [](LoadingButton& b) { b.hideCheckMark(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.start(*button);
        EXPECT_EQ(button->titleLabel().text(), "");
        c.start(*button);
        settle();
        c.stop(*button);
        settle();
        EXPECT_EQ(title(), "Pay");
        EXPECT_EQ(button->originalButtonText, "Pay");
        EXPECT_TRUE(imageShown());
        EXPECT_TRUE(button->isUserInteractionEnabled());
    }
}

TEST_F(LoadingButtonTest, ATitleSetWhileHiddenIsTheOneRestored) {
    button->dotsStartAnimation();
    button->setTitle("Paid");
    button->dotsStopAnimation();
    settle();
    EXPECT_EQ(title(), "Paid");
}

TEST_F(LoadingButtonTest, DotsTakeTheTitleImageAndTouchesUntilTheDeferredStop) {
    button->dotsStartAnimation();
    EXPECT_FALSE(button->isUserInteractionEnabled());
    EXPECT_FALSE(imageShown());
    ASSERT_TRUE(button->activityIndicatorDots());
    EXPECT_EQ(button->activityIndicatorDots()->frame(), (ui::Rect{0, 0, 200, 44}));
    EXPECT_EQ(button->activityIndicatorDots()->color, button->titleLabel().textColor());
    settle(0.5);
    EXPECT_EQ(button->activityIndicatorDots()->alpha(), button->dotsAlpha);
    EXPECT_EQ(button->titleLabel().alpha(), 0);

    button->dotsStopAnimation();
    EXPECT_FALSE(button->isUserInteractionEnabled()) << "the stop runs on a later main-queue turn";
    button->dotsStartAnimation();  // overtaken by the deferred stop
    settle();
    EXPECT_TRUE(button->isUserInteractionEnabled());
    EXPECT_FALSE(button->activityIndicatorDots()->isAnimating());
    EXPECT_EQ(button->titleLabel().alpha(), 1);

    // The dots keep the size the button had when they were first needed.
    button->setFrame({20, 100, 300, 60});
    button->dotsStartAnimation();
    EXPECT_EQ(button->activityIndicatorDots()->frame(), (ui::Rect{0, 0, 200, 44}));
}

TEST_F(LoadingButtonTest, TheSpinnerIsCentredByOnePairOfConstraints) {
    for (int i = 0; i < 3; ++i) {
        button->showLoading(false, false);
        button->hideLoading(false, false);
    }
    button->showLoading(false, false);
    ASSERT_TRUE(button->activityIndicator());
    EXPECT_TRUE(button->activityIndicator()->isAnimating());
    EXPECT_EQ(button->constraints().size(), 2u);
    button->layoutIfNeeded();
    EXPECT_EQ(button->activityIndicator()->center(), (ui::Point{100, 22}));
    EXPECT_EQ(title(), "Pay") << "without deleteTitle the title stays";
    button->hideLoading(false, false);
    EXPECT_TRUE(button->activityIndicator()->isHidden()) << "hidden when stopped";
}

TEST_F(LoadingButtonTest, LoaderEvents) {
    button->analyticsContext = AnalyticsContext{AnalyticsEvent::Screen::storePicker};
    button->showLoading(true, false);
    ASSERT_EQ(eventNames(), (std::vector<std::string>{"typed preloader_start"})) << "a spinner's start is sent at once";
    EXPECT_EQ(lastParameters()["screen_class_name"], "Store picker screen");
    clock().advance(1);
    button->hideLoading(true, false);
    ASSERT_EQ(eventNames().size(), 2u);
    EXPECT_EQ(eventNames()[1], "typed preloader_finish");
    EXPECT_FALSE(lastParameters().contains("duration")) << "the spinner's start was not timed";
    EXPECT_EQ(lastParameters()["is_modal"], false);

    button->dotsStartAnimation();
    EXPECT_EQ(eventNames().size(), 2u) << "a dots start is only timed";
    settle(0.4);
    button->dotsStopAnimation();
    settle();
    ASSERT_EQ(eventNames().size(), 3u);
    EXPECT_EQ(eventNames()[2], "typed preloader_finish");
    EXPECT_GE(lastParameters()["duration"].get<double>(), 0.4);
}

TEST_F(LoadingButtonTest, CheckMarkEmptiesTheTitleWhateverRemoveTitleSays) {
    bool completed = false;
    button->showCheckMark(CheckMarkState::success, false, false, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(button->titleLabel().text(), "");
    EXPECT_EQ(button->checkMarkView()->state(), CheckMarkState::success);
    const ui::Rect mark = button->checkMarkView()->frame();
    EXPECT_NEAR(mark.origin.x, 88, 1e-9);
    EXPECT_NEAR(mark.origin.y, 15.4, 1e-9);
    EXPECT_NEAR(mark.size.width, 24, 1e-9);
    EXPECT_NEAR(mark.size.height, 13.2, 1e-9);
    button->showCheckMark(CheckMarkState::empty, false, true);
    EXPECT_EQ(title(), "Pay");

    button->showCheckMark(CheckMarkState::warning, true, true);
    settle();
    bool hidden = false;
    button->hideCheckMark(true, [&] { hidden = true; });
    EXPECT_EQ(title(), "Pay");
    settle();
    EXPECT_TRUE(hidden);
    EXPECT_EQ(button->checkMarkView()->state(), CheckMarkState::empty);
}

TEST_F(LoadingButtonTest, TheTogglingVariantAlternatesDotsAndItsText) {
    button->showDotsAnimationForCustomButtonType(3.0, std::string("Almost there"));
    settle(0.5);
    ASSERT_TRUE(button->timer());
    EXPECT_EQ(title(), "Almost there");
    EXPECT_EQ(button->activityIndicatorDots()->tag(), 1);
    EXPECT_TRUE(button->isUserInteractionEnabled());
    advance(3.0);
    settle(0.7);
    EXPECT_EQ(button->activityIndicatorDots()->tag(), 0);
    EXPECT_EQ(button->activityIndicatorDots()->alpha(), 0);
    EXPECT_EQ(button->titleLabel().alpha(), 1);
    advance(2.5);
    settle(0.7);
    EXPECT_EQ(button->activityIndicatorDots()->tag(), 1);
    EXPECT_EQ(button->titleLabel().alpha(), 0);

    button->dotsStopAnimation();
    settle();
    EXPECT_FALSE(button->timer()->isValid());
    EXPECT_EQ(title(), "Almost there") << "the variant's text became the saved title";
}

// An answer that comes before the dots have faded in stops them for good: the fade's end starts
// no dots, no text and no timer.
TEST_F(LoadingButtonTest, TheTogglingVariantStoppedWhileFadingInStaysStopped) {
    button->showDotsAnimationForCustomButtonType(3.0, std::string("Almost there"));
    advance(0.1);
    button->dotsStopAnimation();
    settle();
    EXPECT_FALSE(button->timer() && button->timer()->isValid());
    EXPECT_EQ(title(), "Pay");
    EXPECT_EQ(button->activityIndicatorDots()->alpha(), 0);
    EXPECT_EQ(button->titleLabel().alpha(), 1);
    advance(3.5);
    settle();
    EXPECT_EQ(button->activityIndicatorDots()->alpha(), 0);
    EXPECT_EQ(title(), "Pay");
}

}  // namespace
}  // namespace kartova

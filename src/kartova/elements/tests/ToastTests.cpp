#include "kartova/elements/base/Toast.hpp"

#include "support/ScreenTest.hpp"
#include "ui/app/Window.hpp"
#include "ui/controls/ActivityIndicatorView.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace kartova {
namespace {

using ui::Point;

class ToastTest : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        useDevice(ui::DeviceProfile::tall());
        host = std::make_shared<ui::View>(window().bounds());
        window().addSubview(host);
    }
    void toast(const std::string& message, double duration, ToastPosition position = ToastPosition::bottom,
               ToastCompletion completion = nullptr) {
        Toast::makeToast(*host, message, duration, position, std::nullopt, nullptr, ToastManager::shared().style,
                         std::move(completion));
    }
    std::shared_ptr<ui::View> builtBox(const std::optional<std::string>& message, const std::optional<std::string>& title,
                                       std::shared_ptr<const ui::Image> image) {
        auto built = Toast::toastViewForMessage(*host, message, title, std::move(image), ToastStyle{});
        EXPECT_TRUE(std::holds_alternative<std::shared_ptr<ui::View>>(built));
        return std::get<std::shared_ptr<ui::View>>(built);
    }
    std::shared_ptr<ui::View> host;
};

const ui::Label* labelWith(const ui::View& box, const std::string& text) {
    for (const auto& view : box.subviews()) {
        if (const auto* label = dynamic_cast<const ui::Label*>(view.get()); label && label->text() == text) return label;
    }
    return nullptr;
}

TEST_F(ToastTest, TheBoxEnclosesItsContentWithThePaddings) {
    const auto image = ui::Image::filled({40, 40}, ui::Color::white());
    {
        const auto box = builtBox("Saved to your list", std::nullopt, nullptr);
        const auto* message = labelWith(*box, "Saved to your list");
        ASSERT_TRUE(message);
        const ui::Size fits = message->sizeThatFits({375 * 0.8, 812 * 0.8});
        EXPECT_EQ(message->frame(), (ui::Rect{10, 10, fits.width, fits.height}));
        EXPECT_EQ(box->frame().size, (ui::Size{fits.width + 20, fits.height + 20}));
        EXPECT_EQ(box->layer().cornerRadius(), 10);
        EXPECT_EQ(box->backgroundColor(), ui::Color::black().withAlpha(0.8));
    }
    {
        const auto box = builtBox(std::nullopt, std::nullopt, image);
        EXPECT_EQ(box->frame().size, (ui::Size{100, 100}));
        ASSERT_EQ(box->subviews().size(), 1u);
        EXPECT_EQ(box->subviews()[0]->frame(), (ui::Rect{10, 10, 80, 80}));
    }
    {
        const auto box = builtBox(std::nullopt, "Offline", nullptr);
        const auto* title = labelWith(*box, "Offline");
        ASSERT_TRUE(title);
        EXPECT_EQ(box->frame().size.height, title->frame().size.height + 20);
        EXPECT_EQ(title->font(), ToastStyle{}.titleFont);
    }
    {
        const auto box = builtBox("Two lines of text that run on", "Heads up", image);
        const auto* title = labelWith(*box, "Heads up");
        const auto* message = labelWith(*box, "Two lines of text that run on");
        ASSERT_TRUE(title && message);
        EXPECT_EQ(message->frame().origin.x, 100) << "10 + 80 + 10";
        EXPECT_EQ(message->frame().origin.y, title->frame().maxY() + 10);
        EXPECT_EQ(title->frame().size.width, message->frame().size.width) << "both take the longer width";
        EXPECT_EQ(box->frame().size.height, std::max(message->frame().maxY() + 10, 100.0));
    }
    EXPECT_TRUE(std::holds_alternative<ToastError>(
        Toast::toastViewForMessage(*host, std::nullopt, std::nullopt, nullptr, ToastStyle{})));
}

TEST_F(ToastTest, PositionsKeepClearOfTheSafeArea) {
    ui::View box(ui::Rect{0, 0, 100, 40});
    const ui::EdgeInsets insets = host->safeAreaInsets();
    ASSERT_EQ(insets.top, 44);
    ASSERT_EQ(insets.bottom, 34);
    EXPECT_EQ(Toast::centerPoint(ToastPosition::top, box, *host), (Point{187.5, 20 + 10 + 44}));
    EXPECT_EQ(Toast::centerPoint(ToastPosition::center, box, *host), (Point{187.5, 406}));
    EXPECT_EQ(Toast::centerPoint(ToastPosition::bottom, box, *host), (Point{187.5, 812 - 20 - 10 - 34}));

    toast("Hello", 2);
    ASSERT_EQ(Toast::activeToasts(*host).size(), 1u);
    const auto shown = Toast::activeToasts(*host)[0];
    EXPECT_EQ(shown->frame().maxY(), 812 - 10 - 34) << "its bottom edge 10 points above the safe area";
}

TEST_F(ToastTest, ShownForItsDurationAfterTheFadeIn) {
    std::vector<bool> completions;
    toast("Hello", 2, ToastPosition::bottom, [&](bool tapped) { completions.push_back(tapped); });
    const auto shown = Toast::activeToasts(*host).at(0);
    EXPECT_EQ(shown->superview(), host.get());
    EXPECT_EQ(shown->alpha(), 1) << "the model value; it fades in on screen";
    advance(0.2 + 1.9);
    EXPECT_EQ(Toast::activeToasts(*host).size(), 1u) << "the time counts from the end of the fade-in";
    advance(0.15);
    EXPECT_TRUE(completions.empty()) << "fading out";
    advance(0.2);
    EXPECT_EQ(completions, (std::vector<bool>{false}));
    EXPECT_TRUE(Toast::activeToasts(*host).empty());
    EXPECT_EQ(shown->superview(), nullptr);
}

TEST_F(ToastTest, WithoutTheQueueToastsShowTogetherTheNewestInFront) {
    toast("First", 2);
    toast("Second", 2);
    const auto active = Toast::activeToasts(*host);
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(host->subviews().back(), active[1]);
    EXPECT_TRUE(Toast::queuedToasts(*host).empty());
}

TEST_F(ToastTest, WithTheQueueTheNextWaitsForTheFadeOutAndKeepsItsOwnDurationAndPoint) {
    ToastManager::shared().isQueueEnabled = true;
    std::vector<std::string> done;
    toast("First", 1, ToastPosition::bottom, [&](bool) { done.push_back("First"); });
    toast("Second", 3, ToastPosition::top, [&](bool) { done.push_back("Second"); });
    ASSERT_EQ(Toast::activeToasts(*host).size(), 1u);
    ASSERT_EQ(Toast::queuedToasts(*host).size(), 1u);
    const auto second = Toast::queuedToasts(*host)[0];
    advance(0.2 + 1 + 0.25);
    EXPECT_EQ(done, (std::vector<std::string>{"First"}));
    ASSERT_EQ(Toast::activeToasts(*host), (std::vector<std::shared_ptr<ui::View>>{second}));
    EXPECT_EQ(second->center(), Toast::centerPoint(ToastPosition::top, *second, *host));
    advance(0.2 + 2.9);
    EXPECT_EQ(done.size(), 1u);
    advance(0.4);
    EXPECT_EQ(done, (std::vector<std::string>{"First", "Second"}));
}

TEST_F(ToastTest, ATapHidesAtOnceUnlessTapToDismissIsOff) {
    std::vector<bool> completions;
    toast("Tap me", 5, ToastPosition::center, [&](bool tapped) { completions.push_back(tapped); });
    settle(0.3);
    touch().tap(*Toast::activeToasts(*host).at(0));
    settle(0.3);
    EXPECT_EQ(completions, (std::vector<bool>{true}));
    EXPECT_TRUE(Toast::activeToasts(*host).empty());

    ToastManager::shared().isTapToDismissEnabled = false;
    toast("Stays", 5, ToastPosition::center, [&](bool tapped) { completions.push_back(tapped); });
    settle(0.3);
    touch().tap(Point{187.5, 406});
    settle(1);
    EXPECT_EQ(Toast::activeToasts(*host).size(), 1u);
    settle(5);
    EXPECT_EQ(completions, (std::vector<bool>{true, false}));
}

TEST_F(ToastTest, HideAllAndClearQueue) {
    ToastManager::shared().isQueueEnabled = true;
    int completions = 0;
    auto count = [&](bool) { ++completions; };
    toast("One", 5, ToastPosition::bottom, count);
    toast("Two", 5, ToastPosition::bottom, count);
    toast("Three", 5, ToastPosition::bottom, count);
    Toast::makeToastActivity(*host, ToastPosition::center);
    Toast::clearToastQueue(*host);
    EXPECT_TRUE(Toast::queuedToasts(*host).empty());
    toast("Four", 5, ToastPosition::bottom, count);
    Toast::hideAllToasts(*host, true, true);
    settle(0.5);
    EXPECT_EQ(completions, 1) << "dropped toasts never complete";
    EXPECT_TRUE(Toast::activeToasts(*host).empty());
    EXPECT_FALSE(Toast::activityView(*host));
    EXPECT_TRUE(host->subviews().empty());
}

TEST_F(ToastTest, HideToastTakesTheOldestOrOnlyAnActiveOne) {
    toast("Old", 5);
    toast("New", 5);
    const auto active = Toast::activeToasts(*host);
    Toast::hideToast(*host, std::make_shared<ui::View>());
    Toast::hideToast(*host);
    settle(0.3);
    EXPECT_EQ(Toast::activeToasts(*host), (std::vector<std::shared_ptr<ui::View>>{active[1]}));
}

TEST_F(ToastTest, OneActivityToastAtATime) {
    Toast::hideToastActivity(*host);  // nothing to hide
    Toast::makeToastActivity(*host, ToastPosition::center);
    Toast::makeToastActivity(*host, ToastPosition::top);
    const auto activity = Toast::activityView(*host);
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->frame(), (ui::Rect{137.5, 356, 100, 100}));
    int spinners = 0;
    for (const auto& view : host->subviews()) spinners += view == activity;
    EXPECT_EQ(spinners, 1);
    const auto* spinner = dynamic_cast<const ui::ActivityIndicatorView*>(activity->subviews().at(0).get());
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(spinner->center(), (Point{50, 50}));

    Toast::hideToastActivity(*host);
    Toast::makeToastActivityAt(*host, {10, 10});
    EXPECT_EQ(Toast::activityView(*host), activity) << "still attached while it fades out";
    settle(0.3);
    EXPECT_FALSE(Toast::activityView(*host));
    EXPECT_EQ(activity->superview(), nullptr);
}

TEST_F(ToastTest, MissingContentShowsNothing) {
    bool called = false;
    testing::internal::CaptureStdout();
    Toast::makeToast(*host, std::nullopt, 2, ToastPosition::bottom, std::nullopt, nullptr, ToastStyle{},
                     [&](bool) { called = true; });
    Toast::makeToastAt(*host, std::nullopt, 2, {0, 0}, std::nullopt, nullptr, ToastStyle{}, [&](bool) { called = true; });
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "Error: message, title, and image are all nil\nError: message, title, and image cannot all be nil\n");
    settle(5);
    EXPECT_FALSE(called);
    EXPECT_TRUE(host->subviews().empty());
}

TEST(ToastStyleShares, AreKeptBetweenZeroAndOne) {
    ToastStyle style;
    style.maxWidthPercentage = 1.5;
    style.maxHeightPercentage = 0.5;
    style.shadowOpacity = -0.2F;
    EXPECT_EQ(double(style.maxWidthPercentage), 1.0);
    EXPECT_EQ(double(style.maxHeightPercentage), 0.5);
    EXPECT_EQ(float(style.shadowOpacity), 0.0F);
}

}  // namespace
}  // namespace kartova

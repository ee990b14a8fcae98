#include "UiTest.hpp"

#include "ui/app/Window.hpp"
#include "ui/testkit/CallLog.hpp"
#include "ui/testkit/Finders.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/views/ScrollView.hpp"

namespace kartova::ui {
namespace {

class CaptionView : public View {
public:
    CaptionView(const Rect& frame, std::string text) : View(frame), text_(std::move(text)) {}
    std::string visibleText() const override { return text_; }

private:
    std::string text_;
};

class TestKitTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<Window>(Rect{0, 0, 375, 667});
        window->makeKeyAndVisible();
    }
    std::shared_ptr<Window> window;
};

TEST_F(TestKitTest, FindersSeeOnlyWhatTheShopperSees) {
    auto list = std::make_shared<ScrollView>(Rect{0, 0, 375, 667});
    list->setAccessibilityIdentifier("shelf");
    window->addSubview(list);
    auto visible = std::make_shared<CaptionView>(Rect{0, 0, 100, 20}, "Apples");
    auto hidden = std::make_shared<CaptionView>(Rect{0, 30, 100, 20}, "Pears");
    auto offscreen = std::make_shared<CaptionView>(Rect{0, 2000, 100, 20}, "Plums");
    auto parentHidden = View::make(Rect{0, 60, 100, 20});
    auto insideHidden = std::make_shared<CaptionView>(Rect{0, 0, 100, 20}, "Figs");
    hidden->setHidden(true);
    parentHidden->setAlpha(0);
    parentHidden->addSubview(insideHidden);
    for (auto v : {std::static_pointer_cast<View>(visible), std::static_pointer_cast<View>(hidden),
                   std::static_pointer_cast<View>(offscreen), parentHidden}) {
        list->addSubview(v);
    }
    EXPECT_EQ(finders::byIdentifier(*window, "shelf"), list.get());
    EXPECT_EQ(finders::byText(*window, "Apples"), visible.get());
    EXPECT_EQ(finders::byText(*window, "Pears"), nullptr);
    EXPECT_EQ(finders::byText(*window, "Plums"), nullptr);
    EXPECT_EQ(finders::byText(*window, "Figs"), nullptr);
    list->setContentSize({375, 3000});
    list->setContentOffset({0, 1900});
    EXPECT_EQ(finders::byText(*window, "Plums"), offscreen.get());
    EXPECT_EQ(finders::allOfType<ScrollView>(*window).size(), 1u);
    EXPECT_EQ(finders::allOfType<CaptionView>(*window).size(), 4u);
    EXPECT_EQ(finders::allContainingText(*window, "lum").size(), 1u);
    EXPECT_NE(finders::describe(*window).find("#shelf"), std::string::npos);
}

TEST_F(TestKitTest, CallLogCollapsesRepeatsAndRecorders) {
    CallLog log;
    auto scrolled = log.recorder("didScroll");
    log.record("begin");
    scrolled();
    scrolled();
    log.record("end");
    EXPECT_EQ(log.collapsed(), (std::vector<std::string>{"begin", "didScroll", "end"}));
    EXPECT_EQ(log.count("didScroll"), 2u);
    EXPECT_EQ(log.joined(), "begin, didScroll, didScroll, end");
    EXPECT_EQ(log.take().size(), 4u);
    EXPECT_TRUE(log.empty());
}

TEST_F(TestKitTest, TouchDriverTapsTheViewWhereItIsOnScreen) {
    CallLog log;
    struct Tappable : View {
        using View::View;
        CallLog* log = nullptr;
        void touchesEnded(const TouchSet& touches, const Event&) override {
            const Point p = touches.front()->locationIn(this);
            log->record("tap at " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
        }
    };
    auto container = View::make(Rect{100, 100, 200, 200});
    auto target = std::make_shared<Tappable>(Rect{20, 20, 40, 40});
    target->log = &log;
    window->addSubview(container);
    container->addSubview(target);
    TouchDriver driver(window);
    driver.tap(*target);
    EXPECT_EQ(log.entries(), (std::vector<std::string>{"tap at 20,20"}));
    EXPECT_EQ(TouchDriver::centerOf(*target), (Point{140, 140}));
}

TEST_F(TestKitTest, ExclusiveTouchKeepsOtherViewsOut) {
    CallLog log;
    struct Logger : View {
        Logger(const Rect& f, std::string n, CallLog* l) : View(f), name(std::move(n)), log(l) {}
        std::string name;
        CallLog* log;
        void touchesBegan(const TouchSet&, const Event&) override { log->record(name + ".began"); }
    };
    auto a = std::make_shared<Logger>(Rect{0, 0, 100, 100}, "a", &log);
    auto b = std::make_shared<Logger>(Rect{200, 0, 100, 100}, "b", &log);
    window->addSubview(a);
    window->addSubview(b);
    a->setExclusiveTouch(true);
    TouchDriver driver(window);
    auto first = driver.down({50, 50});
    auto second = driver.down({250, 50});
    driver.up(first);
    driver.up(second);
    EXPECT_EQ(log.entries(), (std::vector<std::string>{"a.began"}));
}

}  // namespace
}  // namespace kartova::ui

#include "UiTest.hpp"

#include "ui/app/Window.hpp"
#include "ui/controllers/ActivityViewController.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/testkit/CallLog.hpp"
#include "ui/testkit/Finders.hpp"

#include <algorithm>

namespace kartova::ui {
namespace {

using Entries = std::vector<std::string>;

class LoggingActivity : public Activity {
public:
    LoggingActivity(std::string type, bool takesLinksOnly, CallLog* log)
        : type_(std::move(type)), takesLinksOnly_(takesLinksOnly), log_(log) {}
    std::string activityType() const override { return type_; }
    std::string activityTitle() const override { return "Send with " + type_; }
    bool canPerform(const std::vector<ActivityItem>& items) const override {
        return !takesLinksOnly_ || std::any_of(items.begin(), items.end(),
                                               [](const auto& i) { return i.kind == ActivityItem::Kind::url; });
    }
    void perform(const std::vector<ActivityItem>& items) override {
        log_->record("perform " + type_ + " with " + std::to_string(items.size()));
    }

private:
    std::string type_;
    bool takesLinksOnly_;
    CallLog* log_;
};

class ActivitySheetTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        screen = ViewController::make();
        setRootViewController(*window, screen);
    }

    std::shared_ptr<ActivityViewController> sheet(std::vector<ActivityItem> items) {
        auto made = ViewController::make<ActivityViewController>(
            std::move(items), std::vector<std::shared_ptr<Activity>>{
                                  std::make_shared<LoggingActivity>("mail", false, &log), nullptr,
                                  std::make_shared<LoggingActivity>("links", true, &log)});
        made->setCompletionWithItemsHandler([this](std::optional<std::string> type, bool completed) {
            log.record("completion " + type.value_or("none") + (completed ? " done" : " cancelled"));
        });
        return made;
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<ViewController> screen;
    CallLog log;
};

TEST_F(ActivitySheetTest, OffersTheActivitiesThatTakeTheItemsAndReportsAfterItIsGone) {
    auto withLink = sheet({ActivityItem::makeURL("https://shop.example/app"), ActivityItem::makeText("Hi")});
    EXPECT_EQ(withLink->applicationActivities().size(), 2u);  // the empty one is dropped
    EXPECT_EQ(withLink->offeredActivities().size(), 2u);
    auto withoutItems = sheet({});
    ASSERT_EQ(withoutItems->offeredActivities().size(), 1u);
    EXPECT_EQ(withoutItems->offeredActivities()[0]->activityType(), "mail");
    EXPECT_FALSE(withoutItems->chooseActivity("links"));

    screen->present(withLink, true);
    advance(0.3);
    ASSERT_EQ(screen->presentedViewController(), withLink.get());
    EXPECT_EQ(screen->view().window(), window.get());  // the presenter stays on screen
    EXPECT_EQ(withLink->activityItems()[0], ActivityItem::makeURL("https://shop.example/app"));
    ASSERT_TRUE(withLink->chooseActivity("links"));
    EXPECT_TRUE(log.take().empty());  // the sheet is still leaving
    advance(0.3);
    EXPECT_EQ(log.take(), (Entries{"perform links with 2", "completion links done"}));
    EXPECT_EQ(screen->presentedViewController(), nullptr);

    screen->present(withoutItems, false);
    withoutItems->cancelButton()->sendActionsForControlEvents(touchUpInside);
    advance(0.3);
    EXPECT_EQ(log.take(), (Entries{"completion none cancelled"}));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(ActivitySheetTest, ATapWhileTheSheetSlidesInTakesEffectOnceItIsUp) {
    struct Case {
        const char* name;
        const char* button;
        Entries expected;
    };
    const Case cases[] = {
        {"cancel", "activity.cancel", {"completion none cancelled"}},
        {"activity", "activity.mail", {"perform mail with 1", "completion mail done"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto made = sheet({ActivityItem::makeText("Hi")});
        screen->present(made, true);
        advance(0.1);
        ASSERT_TRUE(made->isBeingPresented());
        auto* button = dynamic_cast<Control*>(finders::byIdentifier(made->view(), c.button));
        ASSERT_NE(button, nullptr);
        button->sendActionsForControlEvents(touchUpInside);
        button->sendActionsForControlEvents(touchUpInside);  // a second tap changes nothing
        EXPECT_TRUE(log.take().empty());
        advance(0.2);  // the sheet is up and leaves again at once
        EXPECT_TRUE(made->isBeingDismissed());
        advance(0.3);
        EXPECT_EQ(log.take(), c.expected);
        EXPECT_EQ(screen->presentedViewController(), nullptr);
        EXPECT_EQ(made->view().window(), nullptr);
    }
}

TEST_F(ActivitySheetTest, AnExcludedTypeIsNotOffered) {
    auto made = sheet({ActivityItem::makeURL("https://shop.example/app")});
    made->setExcludedActivityTypes({"links", ActivityType::print});
    ASSERT_EQ(made->offeredActivities().size(), 1u);
    EXPECT_EQ(made->offeredActivities()[0]->activityType(), "mail");
    EXPECT_FALSE(made->chooseActivity("links"));
}

}  // namespace
}  // namespace kartova::ui

#include "UiTest.hpp"

#include "ui/app/Window.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/testkit/AlertDriver.hpp"
#include "ui/testkit/CallLog.hpp"

namespace kartova::ui {
namespace {

using Entries = std::vector<std::string>;

class Screen : public ViewController {
public:
    explicit Screen(CallLog* log) : log_(log) {}
    void viewWillDisappear(bool) override { log_->record("screen.willDisappear"); }

private:
    CallLog* log_;
};

class AlertTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        screen = ViewController::make<Screen>(&log);
        setRootViewController(*window, screen);
        driver = std::make_unique<AlertDriver>(window);
    }

    std::shared_ptr<AlertAction> action(const std::string& title, AlertAction::Style style) {
        return AlertAction::make(title, style, [this, title](AlertAction&) { log.record("handler:" + title); });
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<Screen> screen;
    std::unique_ptr<AlertDriver> driver;
    CallLog log;
};

TEST_F(AlertTest, ActionsDismissThroughThePresenterThenRunTheirHandler) {
    auto alert = AlertController::make("Remove item?", "It leaves your basket.", AlertController::Style::alert);
    alert->addAction(action("Remove", AlertAction::Style::destructive));
    alert->addAction(action("Keep", AlertAction::Style::cancel));
    bool shown = false;
    screen->present(alert, true, [&] { shown = true; });
    EXPECT_FALSE(driver->isShowing());  // still fading in
    advance(AlertController::kFadeDuration);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(driver->isShowing());
    EXPECT_EQ(driver->title(), "Remove item?");
    EXPECT_EQ(driver->message(), "It leaves your basket.");
    // Two actions sit side by side, cancel on the left.
    EXPECT_EQ(driver->buttonTitles(), (Entries{"Keep", "Remove"}));
    alert->view().layoutIfNeeded();
    EXPECT_EQ(alert->buttonFor(*alert->actions()[1])->frame().minX(), 0);
    EXPECT_EQ(screen->view().window(), window.get());  // the screen stays on screen

    ASSERT_TRUE(driver->tap("Remove"));
    EXPECT_EQ(log.take(), Entries{"handler:Remove"});
    EXPECT_FALSE(driver->isShowing());
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(alert->view().superview(), nullptr);
}

TEST_F(AlertTest, DisabledActionsAndTextFields) {
    auto alert = AlertController::make("Voucher", std::nullopt, AlertController::Style::alert);
    auto apply = action("Apply", AlertAction::Style::defaultStyle);
    apply->setEnabled(false);
    alert->addAction(apply);
    alert->addAction(action("Cancel", AlertAction::Style::cancel));
    alert->addAction(action("Cancel again", AlertAction::Style::cancel));  // refused
    alert->addTextField([](TextField& f) { f.setPlaceholder("Code"); });
    screen->present(alert, false);
    EXPECT_EQ(alert->actions().size(), 2u);
    EXPECT_TRUE(alert->textFields()[0]->isFirstResponder());

    EXPECT_FALSE(driver->tap("Apply"));
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(driver->type(0, "SAVE10"));
    apply->setEnabled(true);
    EXPECT_TRUE(alert->buttonFor(*apply)->isEnabled());
    ASSERT_TRUE(driver->tap("Apply"));
    EXPECT_EQ(log.take(), Entries{"handler:Apply"});
    EXPECT_EQ(alert->textFields()[0]->text(), "SAVE10");
    EXPECT_FALSE(alert->textFields()[0]->isFirstResponder());
}

TEST_F(AlertTest, ActionSheetsStackWithCancelLastAndTakeNoTextFields) {
    auto sheet = AlertController::make(std::nullopt, std::nullopt, AlertController::Style::actionSheet);
    sheet->addAction(action("Cancel", AlertAction::Style::cancel));
    sheet->addAction(action("Camera", AlertAction::Style::defaultStyle));
    sheet->addAction(action("Library", AlertAction::Style::defaultStyle));
    sheet->addTextField();
    EXPECT_TRUE(sheet->textFields().empty());
    screen->present(sheet, true);
    advance(AlertController::kFadeDuration);
    EXPECT_EQ(driver->buttonTitles(), (Entries{"Camera", "Library", "Cancel"}));
    sheet->view().layoutIfNeeded();
    // At the bottom of the 667-point screen: 3 x 44 buttons plus the 8-point cancel gap.
    EXPECT_EQ(sheet->card().frame(), (Rect{8, 667 - 8 - 140, 359, 140}));
    ASSERT_TRUE(driver->tap("Cancel"));
    EXPECT_EQ(log.take(), Entries{"handler:Cancel"});
}

}  // namespace
}  // namespace kartova::ui

#include "UiTest.hpp"

#include "ui/app/Window.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/SearchBar.hpp"
#include "ui/testkit/CallLog.hpp"
#include "ui/testkit/KeyboardDriver.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/TextField.hpp"

#include <string>
#include <vector>

namespace kartova::ui {
namespace {

using Entries = std::vector<std::string>;

class LoggingSearchDelegate : public SearchBarDelegate {
public:
    explicit LoggingSearchDelegate(CallLog* log) : log_(log) {}
    bool searchBarShouldBeginEditing(SearchBar&) override { return say("shouldBegin", allowBegin); }
    void searchBarTextDidBeginEditing(SearchBar&) override { log_->record("didBegin"); }
    bool searchBarShouldEndEditing(SearchBar&) override { return say("shouldEnd", true); }
    void searchBarTextDidEndEditing(SearchBar&) override { log_->record("didEnd"); }
    bool searchBarShouldChangeText(SearchBar&, TextRange range, const std::string& s) override {
        return say("shouldChange(" + std::to_string(range.location) + ",'" + s + "')", s != "#");
    }
    void searchBarTextDidChange(SearchBar&, const std::string& text) override { log_->record("didChange(" + text + ")"); }
    void searchBarSearchButtonClicked(SearchBar& bar) override { log_->record("search(" + bar.text() + ")"); }
    void searchBarCancelButtonClicked(SearchBar&) override { log_->record("cancel"); }

    bool allowBegin = true;

private:
    bool say(const std::string& what, bool answer) {
        log_->record(what);
        return answer;
    }
    CallLog* log_;
};

class SearchBarTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        bar = View::make<SearchBar>();
        bar->setFrame({0, 100, 375, SearchBar::kHeight});
        bar->setDelegate(&delegate);
        window->addSubview(bar);
        window->layoutIfNeeded();
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<SearchBar> bar;
    CallLog log;
    LoggingSearchDelegate delegate{&log};
    KeyboardDriver keys;
};

TEST_F(SearchBarTest, TheInnerFieldsEventsReachTheDelegateInOrder) {
    TouchDriver(window).tap(bar->searchTextField());
    EXPECT_EQ(log.take(), (Entries{"shouldBegin", "didBegin"}));

    keys.type("a#b");
    EXPECT_EQ(log.take(), (Entries{"shouldChange(0,'a')", "didChange(a)", "shouldChange(1,'#')", "shouldChange(1,'b')",
                                   "didChange(ab)"}));
    keys.deleteBackward();
    keys.paste("cd");
    EXPECT_EQ(log.take(), (Entries{"shouldChange(1,'')", "didChange(a)", "shouldChange(1,'cd')", "didChange(acd)"}));

    // The search key reports and keeps editing.
    keys.pressReturn();
    EXPECT_EQ(log.take(), (Entries{"search(acd)"}));
    EXPECT_TRUE(bar->searchTextField().isEditing());

    // The clear button is a change of the shopper's; text from code is not.
    TouchDriver(window).tap(bar->searchTextField().clearButton());
    EXPECT_EQ(log.take(), (Entries{"didChange()"}));
    bar->setText("milk");
    EXPECT_TRUE(log.empty());

    ASSERT_TRUE(bar->resignFirstResponder());
    EXPECT_EQ(log.take(), (Entries{"shouldEnd", "didEnd"}));
}

TEST_F(SearchBarTest, ShouldBeginCanKeepTheBarFromEditing) {
    delegate.allowBegin = false;
    EXPECT_FALSE(bar->becomeFirstResponder());
    EXPECT_EQ(log.take(), (Entries{"shouldBegin"}));
    EXPECT_FALSE(bar->searchTextField().isEditing());
    EXPECT_FALSE(keys.type("x"));
}

TEST_F(SearchBarTest, CancelButtonShowsBesideTheFieldAndOnlyReports) {
    EXPECT_TRUE(bar->cancelButton().isHidden());
    EXPECT_EQ(bar->searchTextField().frame(), (Rect{8, 8, 359, 40}));

    bar->setShowsCancelButton(true, true);
    EXPECT_FALSE(bar->cancelButton().isHidden());
    EXPECT_EQ(bar->searchTextField().frame(), (Rect{8, 8, 295, 40}));
    EXPECT_EQ(bar->cancelButton().frame(), (Rect{303, 8, SearchBar::kCancelButtonWidth, 40}));

    bar->becomeFirstResponder();
    keys.type("eggs");
    log.clear();
    advance(0.3);
    TouchDriver(window).tap(bar->cancelButton());
    EXPECT_EQ(log.take(), (Entries{"cancel"}));
    EXPECT_EQ(bar->text(), "eggs");
    EXPECT_TRUE(bar->searchTextField().isEditing());

    bar->setShowsCancelButton(false);
    window->layoutIfNeeded();
    EXPECT_TRUE(bar->cancelButton().isHidden());
    EXPECT_EQ(bar->searchTextField().frame(), (Rect{8, 8, 359, 40}));
}

// An empty bar without a placeholder still shows its field: a filled, rounded field with the
// magnifying glass at its leading end (the right end, right to left), the text kept clear of it.
TEST_F(SearchBarTest, AnEmptyFieldShowsItsGroundAndTheGlassAtItsLeadingEnd) {
    auto& field = bar->searchTextField();
    ASSERT_FALSE(bar->placeholder());
    const auto ground = field.backgroundColor();
    ASSERT_TRUE(ground);
    EXPECT_GT(ground->alpha, 0) << "the field has a ground of its own";
    EXPECT_GT(field.layer().cornerRadius(), 0);
    ASSERT_TRUE(field.leftView());
    EXPECT_EQ(field.leftViewMode(), TextFieldViewMode::always);
    EXPECT_FALSE(field.leftView()->subviews().empty()) << "the glass draws something";
    struct Case {
        SemanticContentAttribute direction;
        bool glassAtLeft;
    };
    for (const auto& c : {Case{SemanticContentAttribute::forceLeftToRight, true},
                          Case{SemanticContentAttribute::forceRightToLeft, false}}) {
        SCOPED_TRACE(c.glassAtLeft ? "left to right" : "right to left");
        field.setSemanticContentAttribute(c.direction);
        field.setNeedsLayout();
        field.layoutIfNeeded();
        const Rect glass = field.leftView()->frame();
        const Rect text = field.textRectForBounds(field.bounds());
        EXPECT_GT(glass.width(), 0);
        EXPECT_TRUE(field.bounds().contains(glass));
        if (c.glassAtLeft) {
            EXPECT_EQ(glass.minX(), 0);
            EXPECT_GE(text.minX(), glass.maxX());
        } else {
            EXPECT_EQ(glass.maxX(), field.bounds().maxX());
            EXPECT_LE(text.maxX(), glass.minX());
        }
    }
}

}  // namespace
}  // namespace kartova::ui

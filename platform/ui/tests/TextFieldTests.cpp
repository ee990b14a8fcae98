#include "UiTest.hpp"

#include "foundation/NotificationCenter.hpp"
#include "ui/app/Window.hpp"
#include "ui/testkit/CallLog.hpp"
#include "ui/core/GraphicsContext.hpp"
#include "ui/testkit/KeyboardDriver.hpp"
#include "ui/testkit/RecordingGraphicsContext.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/Keyboard.hpp"
#include "ui/text/TextField.hpp"
#include "ui/text/TextView.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kartova::ui {
namespace {

using Entries = std::vector<std::string>;

// Logs every delegate call; refuses what it is told to.
class LoggingDelegate : public TextFieldDelegate {
public:
    explicit LoggingDelegate(CallLog* log) : log_(log) {}
    bool textFieldShouldBeginEditing(TextField&) override { return say("shouldBegin", allowBegin); }
    void textFieldDidBeginEditing(TextField&) override { log_->record("didBegin"); }
    bool textFieldShouldEndEditing(TextField&) override { return say("shouldEnd", allowEnd); }
    void textFieldDidEndEditing(TextField&, TextFieldDidEndEditingReason r) override {
        log_->record(r == TextFieldDidEndEditingReason::committed ? "didEnd(committed)" : "didEnd(cancelled)");
    }
    bool shouldChangeCharacters(TextField&, TextRange range, const std::string& s) override {
        return say("shouldChange(" + std::to_string(range.location) + "," + std::to_string(range.length) + ",'" + s +
                       "')",
                   s != refuse);
    }
    bool textFieldShouldClear(TextField&) override { return say("shouldClear", true); }
    bool textFieldShouldReturn(TextField&) override { return say("shouldReturn", true); }

    bool allowBegin = true;
    bool allowEnd = true;
    std::string refuse = "#";

private:
    bool say(const std::string& what, bool answer) {
        log_->record(what);
        return answer;
    }
    CallLog* log_;
};

class TextFieldTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        field = View::make<TextField>(Rect{20, 100, 200, 30});
        field->setDelegate(&delegate);
        window->addSubview(field);
        auto& center = foundation::NotificationCenter::defaultCenter();
        for (const char* name : {TextField::textDidBeginEditingNotification, TextField::textDidChangeNotification,
                                 TextField::textDidEndEditingNotification, Keyboard::willShowNotification,
                                 Keyboard::didShowNotification, Keyboard::willHideNotification,
                                 Keyboard::didHideNotification}) {
            observers.push_back(center.addObserver(name, [this](const foundation::Notification& n) {
                log.record(n.name());
                if (n.name().rfind("Keyboard", 0) == 0) keyboard.push_back({n.name(), now(), n.userInfo()});
            }));
        }
        field->addTarget(this, [this](Control&) { log.record("editingChanged"); }, editingChanged);
        field->addTarget(this, [this](Control&) { log.record("editingDidBegin"); }, editingDidBegin);
        field->addTarget(this, [this](Control&) { log.record("editingDidEnd"); }, editingDidEnd);
    }

    void TearDown() override {
        observers.clear();
        UiTest::TearDown();
    }

    struct KeyboardPost {
        std::string name;
        double at;
        Json info;
    };

    std::shared_ptr<Window> window;
    std::shared_ptr<TextField> field;
    CallLog log;
    LoggingDelegate delegate{&log};
    KeyboardDriver keys;
    std::vector<foundation::NotificationObserver> observers;
    std::vector<KeyboardPost> keyboard;
};

TEST_F(TextFieldTest, BeginTypeDeleteAndEndInThePlatformsOrder) {
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(log.take(), (Entries{"shouldBegin", "didBegin", "editingDidBegin",
                                   TextField::textDidBeginEditingNotification, Keyboard::willShowNotification}));

    ASSERT_TRUE(keys.type("ab"));
    EXPECT_EQ(log.take(), (Entries{"shouldChange(0,0,'a')", "editingChanged", TextField::textDidChangeNotification,
                                   "shouldChange(1,0,'b')", "editingChanged", TextField::textDidChangeNotification}));
    ASSERT_TRUE(keys.deleteBackward());
    EXPECT_EQ(log.take(), (Entries{"shouldChange(1,1,'')", "editingChanged", TextField::textDidChangeNotification}));
    ASSERT_TRUE(keys.paste("cde"));
    EXPECT_EQ(log.take(), (Entries{"shouldChange(1,0,'cde')", "editingChanged", TextField::textDidChangeNotification}));
    EXPECT_EQ(field->text(), "acde");

    ASSERT_TRUE(keys.dismiss());
    EXPECT_EQ(log.take(), (Entries{"shouldEnd", "didEnd(committed)", "editingDidEnd",
                                   TextField::textDidEndEditingNotification, Keyboard::willHideNotification}));
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(keys.type("x"));
}

TEST_F(TextFieldTest, RefusedChangesAndCodeChangesLeaveNoTrace) {
    field->becomeFirstResponder();
    log.clear();
    keys.type("a#b");
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(log.count("editingChanged"), 2u);
    EXPECT_TRUE(log.contains("shouldChange(1,0,'#')"));

    log.clear();
    field->setText("from code");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(field->selectedRange(), (TextRange{9, 0}));

    // A selection is replaced as a whole; deleting a surrogate pair takes both units.
    field->setText("x\xF0\x9F\x98\x80");
    keys.deleteBackward();
    EXPECT_EQ(field->text(), "x");
    field->setText("hello");
    field->setSelectedRange({1, 3});
    keys.type("E");
    EXPECT_EQ(field->text(), "hEo");
    EXPECT_EQ(field->selectedRange(), (TextRange{2, 0}));
}

TEST_F(TextFieldTest, RefusalsToBeginOrEndAreHonouredUnlessForced) {
    delegate.allowBegin = false;
    EXPECT_FALSE(field->becomeFirstResponder());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_TRUE(keyboard.empty());

    delegate.allowBegin = true;
    field->becomeFirstResponder();
    delegate.allowEnd = false;
    EXPECT_FALSE(endEditing(*window, false));
    EXPECT_TRUE(field->isEditing());
    log.clear();
    EXPECT_TRUE(endEditing(*window, true));
    // Asked once more, refused, and ended anyway.
    EXPECT_EQ(log.take(), (Entries{"shouldEnd", "didEnd(committed)", "editingDidEnd",
                                   TextField::textDidEndEditingNotification, Keyboard::willHideNotification}));
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(TextFieldTest, KeyboardNotificationsCarryFramesAndComeAQuarterSecondApart) {
    field->becomeFirstResponder();
    ASSERT_EQ(keyboard.size(), 1u);
    advance(0.24);
    EXPECT_EQ(keyboard.size(), 1u);
    advance(0.01);
    ASSERT_EQ(keyboard.size(), 2u);
    EXPECT_EQ(keyboard[1].name, Keyboard::didShowNotification);
    EXPECT_DOUBLE_EQ(keyboard[1].at - keyboard[0].at, 0.25);
    // The standard profile: 375 x 667 with a 260-point keyboard.
    const Json& info = keyboard[0].info;
    EXPECT_EQ(info[Keyboard::frameBeginKey], Json::parse("[0, 667, 375, 260]"));
    EXPECT_EQ(info[Keyboard::frameEndKey], Json::parse("[0, 407, 375, 260]"));
    EXPECT_EQ(info[Keyboard::durationKey], 0.25);
    EXPECT_EQ(info[Keyboard::curveKey], 7);
    EXPECT_TRUE(Keyboard::shared().isVisible());

    field->resignFirstResponder();
    ASSERT_EQ(keyboard.size(), 3u);
    EXPECT_EQ(keyboard[2].info[Keyboard::frameEndKey], Json::parse("[0, 667, 375, 260]"));
    advance(0.25);
    EXPECT_EQ(keyboard.back().name, Keyboard::didHideNotification);
}

TEST_F(TextFieldTest, AccessoryViewsAddToTheKeyboardAndFocusMovesKeepItUp) {
    field->setInputAccessoryView(View::make<View>(Rect{0, 0, 375, 44}));
    auto other = View::make<TextField>(Rect{20, 200, 200, 30});
    window->addSubview(other);
    field->becomeFirstResponder();
    EXPECT_EQ(keyboard[0].info[Keyboard::frameEndKey], Json::parse("[0, 363, 375, 304]"));

    // Switching fields: no hide; the keyboard shows again for the new field.
    keyboard.clear();
    other->becomeFirstResponder();
    advance(0.3);
    std::vector<std::string> names;
    for (auto& k : keyboard) names.push_back(k.name);
    EXPECT_EQ(names, (Entries{Keyboard::willShowNotification, Keyboard::didShowNotification}));
    EXPECT_FALSE(field->isEditing());
    EXPECT_TRUE(other->isEditing());
    // A hide right after a show cancels the pending did-show.
    keyboard.clear();
    other->becomeFirstResponder();
    other->resignFirstResponder();
    advance(0.3);
    names.clear();
    for (auto& k : keyboard) names.push_back(k.name);
    EXPECT_EQ(names, (Entries{Keyboard::willHideNotification, Keyboard::didHideNotification}));
}

TEST_F(TextFieldTest, ReturnClearAndClearsOnBeginEditing) {
    field->setText("old");
    field->setClearsOnBeginEditing(true);
    field->becomeFirstResponder();
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(log.contains("shouldClear"));

    keys.type("ok");
    log.clear();
    keys.pressReturn();
    EXPECT_EQ(log.take(), Entries{"shouldReturn"});
    EXPECT_TRUE(field->isEditing());  // nobody listens for did-end-on-exit
    int exits = 0;
    field->addTarget(this, [&](Control&) { ++exits; }, editingDidEndOnExit);
    keys.pressReturn();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(field->isEditing());

    field->setClearButtonMode(TextFieldViewMode::always);
    field->layoutIfNeeded();
    EXPECT_FALSE(field->clearButton().isHidden());
    TouchDriver(window).tap(field->clearButton());
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->clearButton().isHidden());
}

TEST_F(TextFieldTest, RectsMakeRoomForSideViewsAndPlaceholdersShowWhenEmpty) {
    field->setBorderStyle(TextFieldBorderStyle::roundedRect);
    field->setLeftView(View::make<View>(Rect{0, 0, 20, 20}));
    field->setLeftViewMode(TextFieldViewMode::always);
    field->setRightView(View::make<View>(Rect{0, 0, 30, 10}));
    field->setRightViewMode(TextFieldViewMode::whileEditing);
    field->setPlaceholder("Search");
    field->layoutIfNeeded();
    const Rect b = field->bounds();
    EXPECT_EQ(field->leftViewRectForBounds(b), (Rect{0, 5, 20, 20}));
    EXPECT_EQ(field->textRectForBounds(b), (Rect{27, 0, 166, 30}));
    EXPECT_TRUE(field->rightView()->isHidden());
    EXPECT_EQ(field->textLabel().text(), "Search");
    EXPECT_EQ(field->visibleText(), "");

    field->becomeFirstResponder();
    field->layoutIfNeeded();
    EXPECT_FALSE(field->rightView()->isHidden());
    EXPECT_EQ(field->textRectForBounds(b), (Rect{27, 0, 136, 30}));
    keys.type("pw");
    field->setSecureTextEntry(true);
    EXPECT_EQ(field->visibleText(), "\u2022\u2022");
    EXPECT_EQ(field->text(), "pw");
}

// The left view is the leading one: right to left it sits at the right edge, and the right view
// and the clear button beside it at the left; the text keeps clear of both wherever they are.
TEST_F(TextFieldTest, SideViewsAndTheClearButtonSwapSidesRightToLeft) {
    struct Case {
        SemanticContentAttribute direction;
        Rect left, right, clear, editing;
    };
    const Case cases[] = {
        {SemanticContentAttribute::forceLeftToRight, {0, 5, 20, 20}, {170, 10, 30, 10}, {146, 5.5, 19, 19}, {20, 0, 126, 30}},
        {SemanticContentAttribute::forceRightToLeft, {180, 5, 20, 20}, {0, 10, 30, 10}, {35, 5.5, 19, 19}, {54, 0, 126, 30}},
    };
    field->setLeftView(View::make<View>(Rect{0, 0, 20, 20}));
    field->setLeftViewMode(TextFieldViewMode::always);
    field->setRightView(View::make<View>(Rect{0, 0, 30, 10}));
    field->setRightViewMode(TextFieldViewMode::always);
    field->setClearButtonMode(TextFieldViewMode::always);
    field->setText("milk");
    field->becomeFirstResponder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction == SemanticContentAttribute::forceRightToLeft ? "right to left" : "left to right");
        field->setSemanticContentAttribute(c.direction);
        field->setNeedsLayout();
        field->layoutIfNeeded();
        EXPECT_EQ(field->leftView()->frame(), c.left);
        EXPECT_EQ(field->rightView()->frame(), c.right);
        EXPECT_FALSE(field->clearButton().isHidden());
        EXPECT_EQ(field->clearButton().frame(), c.clear);
        EXPECT_EQ(field->textLabel().frame(), c.editing);
    }
    // A right-to-left superview is enough: the field follows its effective direction.
    field->setSemanticContentAttribute(SemanticContentAttribute::unspecified);
    window->setSemanticContentAttribute(SemanticContentAttribute::forceRightToLeft);
    field->setNeedsLayout();
    field->layoutIfNeeded();
    EXPECT_EQ(field->leftView()->frame(), cases[1].left);
    window->setSemanticContentAttribute(SemanticContentAttribute::unspecified);
}

// A placeholder too long for its field ends in an ellipsis, as the platform draws it; the typed
// text is clipped instead, since the field scrolls it while it is edited.
TEST_F(TextFieldTest, ALongPlaceholderEndsInAnEllipsisATypedTextIsClipped) {
    field->setPlaceholder("Type the thirteen digits of the card's number here");
    field->layoutIfNeeded();
    EXPECT_EQ(field->textLabel().lineBreakMode(), LineBreakMode::byTruncatingTail);
    field->setText("1234567890123456789012345678901234567890");
    field->layoutIfNeeded();
    EXPECT_EQ(field->textLabel().lineBreakMode(), LineBreakMode::byClipping);
    field->setText("");
    field->layoutIfNeeded();
    EXPECT_EQ(field->textLabel().lineBreakMode(), LineBreakMode::byTruncatingTail);
}

// The field being edited draws its caret where the next letter goes: after a Latin text, before
// the left end of a Hebrew one, at the placeholder's start when empty; a field not edited draws none.
// The text stands where the label draws it: a natural alignment takes the field's side.
TEST_F(TextFieldTest, AnEditedFieldDrawsItsCaretWhereTheNextLetterGoes) {
    struct Case {
        const char* what;
        std::string text;
        TextAlignment alignment;
        bool rightToLeftField;
        bool textAtLeft;
        bool caretAtLeftOfText;
    };
    const Case cases[] = {
        {"empty, left", "", TextAlignment::left, false, true, false},
        {"empty, right", "", TextAlignment::right, false, false, false},
        {"Latin, left", "milk", TextAlignment::left, false, true, false},
        {"Latin, right", "milk", TextAlignment::right, false, false, false},
        {"Hebrew, right", "\u05D7\u05DC\u05D1", TextAlignment::right, true, false, true},
        // A natural alignment follows the field, not the text: an address in a Hebrew field
        // stands at its right edge, and the next letter goes at the address's right end.
        {"Latin, natural, right to left", "noa@example.com", TextAlignment::natural, true, false, false},
        {"empty, natural, right to left", "", TextAlignment::natural, true, false, true},
        // Digits have no direction: a phone number stands on the field's line, from its right
        // edge, and the next digit goes at its right end.
        {"digits, natural, right to left", "052 8463172", TextAlignment::natural, true, false, false},
        {"digits, natural, left to right", "052 8463172", TextAlignment::natural, false, true, false},
    };
    const auto drawn = [&] {
        RecordingGraphicsContext context;
        GraphicsContextScope scope(context);
        field->draw(field->bounds());
        return context.filledRects;
    };
    field->setPlaceholder("Type here");
    field->layoutIfNeeded();
    EXPECT_TRUE(drawn().empty()) << "not edited: no caret";
    field->becomeFirstResponder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        field->setSemanticContentAttribute(c.rightToLeftField ? SemanticContentAttribute::forceRightToLeft
                                                              : SemanticContentAttribute::forceLeftToRight);
        field->setText(c.text);
        field->setTextAlignment(c.alignment);
        field->setNeedsLayout();
        field->layoutIfNeeded();
        const auto rects = drawn();
        ASSERT_EQ(rects.size(), 1u);
        const Rect caret = rects.front();
        EXPECT_EQ(caret, field->caretRect());
        const Rect box = field->textLabel().frame();
        EXPECT_GT(caret.height(), 10);
        EXPECT_NEAR(caret.midY(), box.midY(), 0.5);
        const double textWidth = c.text.empty() ? 0 : field->textLabel().sizeThatFits({1e6, box.height()}).width;
        const double textLeft = c.textAtLeft ? box.minX() : box.maxX() - textWidth;
        // Beside the text, never over its first or last letter: right to left the caret ends
        // where the text begins.
        const double expected = c.caretAtLeftOfText ? textLeft - caret.width() : textLeft + textWidth;
        EXPECT_NEAR(caret.minX(), std::clamp(expected, box.minX(), box.maxX() - caret.width()), 1.0);
        if (!c.text.empty() && c.caretAtLeftOfText) {
            EXPECT_TRUE(caret.maxX() <= textLeft + 0.5 || caret.minX() >= textLeft + textWidth - 0.5)
                << "caret " << caret.minX() << "-" << caret.maxX() << " over the text " << textLeft << "-" << textLeft + textWidth;
        }
    }
    field->setSemanticContentAttribute(SemanticContentAttribute::unspecified);
    field->resignFirstResponder();
    EXPECT_TRUE(drawn().empty()) << "editing ended: the caret goes";
}

TEST_F(TextFieldTest, TappingAFieldStartsEditing) {
    TouchDriver(window).tap(*field);
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(KeyboardDriver::currentInput(), field.get());
}

class TextViewLog : public TextViewDelegate {
public:
    explicit TextViewLog(CallLog* log) : log_(log) {}
    bool shouldChangeText(TextView&, TextRange range, const std::string& s) override {
        log_->record("shouldChange(" + std::to_string(range.location) + ",'" + (s == "\n" ? "\\n" : s) + "')");
        return true;
    }
    void textViewDidChange(TextView&) override { log_->record("didChange"); }
    void textViewDidBeginEditing(TextView&) override { log_->record("didBegin"); }
    void textViewDidEndEditing(TextView&) override { log_->record("didEnd"); }

private:
    CallLog* log_;
};

TEST_F(TextFieldTest, TextViewsEditThroughTheirDelegateAndScrollToRanges) {
    auto textView = View::make<TextView>(Rect{0, 0, 110, 50});
    window->addSubview(textView);
    TextViewLog tvLog(&log);
    textView->setDelegate(&tvLog);
    textView->setFont(Font::system(10));
    log.clear();
    textView->setText("one two three four five six");
    EXPECT_TRUE(log.empty());
    // 100 points of line (110 minus two 5-point paddings): 20 characters.
    textView->layoutIfNeeded();
    EXPECT_EQ(textView->textLabel().frame(), (Rect{5, 8, 100, 24}));
    EXPECT_EQ(textView->contentSize(), (Size{110, 40}));

    textView->setTextContainerInset({8, 0, 8, 0});
    textView->setText("a\nb\nc\nd\ne\nf");  // six lines of 12: content 88 high, 50 shown
    textView->layoutIfNeeded();
    textView->scrollRangeToVisible({10, 1});  // "f", on the sixth line: y 68...80
    EXPECT_EQ(textView->contentOffset(), (Point{0, 30}));

    textView->becomeFirstResponder();
    keys.pressReturn();
    keys.type("g");
    EXPECT_EQ(textView->text(), "a\nb\nc\nd\ne\nf\ng");
    EXPECT_EQ(log.take(), (Entries{"didBegin", Keyboard::willShowNotification, "shouldChange(11,'\\n')", "didChange",
                                   "shouldChange(12,'g')", "didChange"}));
    keys.dismiss();
    EXPECT_EQ(log.take(), (Entries{"didEnd", Keyboard::willHideNotification}));
}

}  // namespace
}  // namespace kartova::ui

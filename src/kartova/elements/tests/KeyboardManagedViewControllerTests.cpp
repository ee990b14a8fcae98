#include "kartova/elements/base/KeyboardManagedViewController.hpp"

#include "foundation/NotificationCenter.hpp"
#include "support/ScreenTest.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/text/Keyboard.hpp"
#include "ui/text/TextField.hpp"

#include <nlohmann/json.hpp>

#include <vector>

namespace kartova {
namespace {

constexpr ui::Float kFieldHeight = 30;

// A form whose content view moves by the offset, as a subclass's centring constraint would.
class KeyboardFormScreen : public KeyboardManagedViewController {
public:
    void viewDidLoad() override {
        KeyboardManagedViewController::viewDidLoad();
        content = ui::View::make<ui::View>(view().bounds());
        view().addSubview(content);
        for (ui::Float bottom : {383.0, 400.0, 403.0, 500.0, 600.0, 900.0}) {
            auto field = ui::View::make<ui::TextField>(ui::Rect{20, bottom - kFieldHeight, 300, kFieldHeight});
            content->addSubview(field);
            fields.push_back(field);
        }
    }
    ui::Float getConstraintConstant() const override { return offset; }
    void setConstraintConstant(ui::Float constant) override {
        offset = constant;
        ++moves;
        content->setFrame({0, constant, view().bounds().size.width, view().bounds().size.height});
    }
    std::shared_ptr<ui::View> content;
    std::vector<std::shared_ptr<ui::TextField>> fields;
    ui::Float offset = 0;
    int moves = 0;
};

class KeyboardManagedTest : public test::ScreenTest {
protected:
    // Standard screen: bottom 667, keyboard 260, gap 4: the limit is 403.
    std::shared_ptr<KeyboardFormScreen> showForm() { return show(std::make_shared<KeyboardFormScreen>()); }
    static void changeKeyboardFrame(ui::Float width, ui::Float height) {
        foundation::NotificationCenter::defaultCenter().post(
            ui::Keyboard::willChangeFrameNotification, nullptr,
            Json{{ui::Keyboard::frameEndKey, {0, 667 - height, width, height}}});
    }
};

TEST_F(KeyboardManagedTest, EditedFieldEndsAboveTheKeyboardAndNeverMovesDown) {
    struct Case {
        std::size_t field;
        ui::Float offset;
    };
    // Bottoms 383 and 400 lie above the limit, less than a status bar away: they stay.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, -97}, {4, -197}, {5, -260}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        auto screen = showForm();
        ASSERT_TRUE(screen->fields[c.field]->becomeFirstResponder());
        settle();
        EXPECT_TRUE(screen->keyboardShown());
        EXPECT_EQ(screen->activeField(), screen->fields[c.field]);
        ASSERT_TRUE(screen->keyboardSize());
        EXPECT_EQ(screen->keyboardSize()->height, 260);
        EXPECT_EQ(screen->offset, c.offset);
        EXPECT_LE(screen->offset, 0) << "never down onto the keyboard";
        screen->fields[c.field]->resignFirstResponder();
        settle();
    }
}

TEST_F(KeyboardManagedTest, MovingBetweenFieldsRecentresAndHidingReturnsToZeroOverAQuarterSecond) {
    auto screen = showForm();
    screen->fields[3]->becomeFirstResponder();
    settle();
    EXPECT_EQ(screen->offset, -97);
    screen->fields[4]->becomeFirstResponder();
    settle();
    EXPECT_EQ(screen->offset, -197);

    // Typing re-centres (on an unchanged layout it stays put).
    EXPECT_TRUE(keyboard().type("ab"));
    settle();
    EXPECT_EQ(screen->offset, -197);

    screen->fields[4]->resignFirstResponder();
    advance(0.1);
    EXPECT_EQ(screen->offset, 0) << "the model value changes at once";
    EXPECT_FALSE(screen->keyboardShown());
    EXPECT_FALSE(screen->activeField());
    EXPECT_EQ(screen->content->layer().animationKeys().empty(), false) << "animated";
    advance(0.2);
    EXPECT_TRUE(screen->content->layer().animationKeys().empty());
}

TEST_F(KeyboardManagedTest, OnlyItsOwnFieldsCount) {
    auto screen = showForm();
    screen->fields[3]->becomeFirstResponder();
    settle();
    ASSERT_EQ(screen->offset, -97);

    // A field of another screen's form begins, changes and ends editing meanwhile.
    auto elsewhere = ui::View::make<ui::TextField>(ui::Rect{0, 640, 100, 20});
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.post(ui::TextField::textDidBeginEditingNotification, elsewhere.get());
    center.post(ui::TextField::textDidChangeNotification, elsewhere.get());
    settle();
    EXPECT_EQ(screen->activeField(), screen->fields[3]) << "not taken over by someone else's field";
    EXPECT_EQ(screen->offset, -97);
    center.post(ui::TextField::textDidEndEditingNotification, elsewhere.get());
    EXPECT_EQ(screen->activeField(), screen->fields[3]);

    // Its own next field: the previous one's end does not clear the new one.
    screen->fields[4]->becomeFirstResponder();
    settle();
    EXPECT_EQ(screen->activeField(), screen->fields[4]);
    EXPECT_EQ(screen->offset, -197);
}

TEST_F(KeyboardManagedTest, StickToViewWinsOverTheEditedField) {
    auto screen = showForm();
    screen->fields[0]->becomeFirstResponder();
    settle();
    ASSERT_EQ(screen->offset, 0);
    screen->setStickToView(screen->fields[4]);
    settle();
    EXPECT_EQ(screen->offset, -197) << "set while the keyboard shows: placed at once";
    screen->fields[1]->becomeFirstResponder();
    settle();
    EXPECT_EQ(screen->offset, -197);
}

TEST_F(KeyboardManagedTest, KeyboardSizeChangesRecentreOnlyWhenTheSizeChanges) {
    auto screen = showForm();
    screen->fields[3]->becomeFirstResponder();
    settle();
    const int moves = screen->moves;
    changeKeyboardFrame(375, 260);
    settle();
    EXPECT_EQ(screen->moves, moves) << "same size: nothing";
    changeKeyboardFrame(375, 300);
    settle();
    EXPECT_EQ(screen->offset, -137);

    // Bad frames are ignored.
    foundation::NotificationCenter::defaultCenter().post(ui::Keyboard::willChangeFrameNotification, nullptr,
                                                         Json{{ui::Keyboard::frameEndKey, "tall"}});
    foundation::NotificationCenter::defaultCenter().post(ui::Keyboard::willChangeFrameNotification);
    settle();
    EXPECT_EQ(screen->keyboardSize()->height, 300);
}

TEST_F(KeyboardManagedTest, TargetEqualToTheCurrentOffsetOnceRoundedStartsNoAnimation) {
    auto screen = showForm();
    screen->fields[3]->becomeFirstResponder();
    settle();
    ASSERT_EQ(screen->offset, -97);
    // -96.6 and -97 round alike.
    screen->setConstraintConstant(-96.6);
    const int moves = screen->moves;
    screen->centerTextField();
    settle();
    EXPECT_EQ(screen->moves, moves);
}

TEST_F(KeyboardManagedTest, BaseControllerKeepsTheBookkeepingButMovesNothing) {
    auto screen = show(std::make_shared<KeyboardManagedViewController>(), Container::navigation);
    auto field = ui::View::make<ui::TextField>(ui::Rect{0, 600, 100, 30});
    screen->view().addSubview(field);
    field->becomeFirstResponder();
    settle();
    EXPECT_EQ(screen->activeField(), field);
    EXPECT_TRUE(screen->keyboardShown());
    EXPECT_EQ(field->frame().origin.y, 600);

    // Gone from screen: it no longer listens.
    field->resignFirstResponder();
    settle();
    EXPECT_FALSE(screen->activeField());
    navigation()->pushViewController(std::make_shared<ui::ViewController>(), false);
    settle();
    foundation::NotificationCenter::defaultCenter().post(ui::TextField::textDidBeginEditingNotification, field.get());
    EXPECT_FALSE(screen->activeField());
}

}  // namespace
}  // namespace kartova
